#pragma once
// The listing view's commands on the connected driver's fieldbus settings:
// the CC-Link, PROFIBUS, DeviceNet and EtherCAT register (parameter 61), the
// EtherNet/IP address registers (parameters 103 to 105), and the origin
// offset. Each makes sure the link is open and prepared, then reads the
// register, shows its dialog and, on Set, writes it, waits for the driver
// and reads it back into the dialog again until the user closes it.
#include "editdata/SBookTransferBase.h"

#include <cstdint>

class CRvSuiteDoc;

class CFieldbusCommands : public CSBookTransferBase {
public:
    // settings: the settings document holding the edit data; null for none.
    CFieldbusCommands(CMSCommDlg& link, CSBookWinDoc& doc, CSBookViewServices& view, CRvSuiteDoc* settings);

    void OnCCLinkSet();
    void OnProfibusSet();
    void OnDeviceNetSet();
    void OnEtherCATSet();
    void OnEtherNetIPSet();
    void OnOriginPosOffset();

    // The driver's time to take a register before it is read again.
    static constexpr DWORD kRegisterWaitMs = 1500;

private:
    enum class Bus { CCLink, Profibus, DeviceNet };

    // The port-open loop, the preparation and the listing; FALSE when the
    // user declined to open the port.
    BOOL PrepareLink();
    template <class Dlg> void RunRegisterLoop(Bus bus);
    // "L9 n" into the edit data's text of n when the driver answered; the reply.
    QString ReadParam(int number);
    // "L7 n value", the wait, and the failure message when it was refused.
    BOOL WriteParam(int number, std::uint32_t value);
    void MarkModified();

    CRvSuiteDoc* m_settings;
};
