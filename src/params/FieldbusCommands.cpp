/*
 * Carries out the listing view's fieldbus commands over the serial link. PrepareLink opens and
 * prepares the port, and ReadParam and WriteParam exchange "L9" and "L7" commands with the driver.
 * The command loops pass values between the driver, the edit data's parameter texts and a modal
 * dialog. A successful read that differs from the edit data updates it and flags both documents
 * modified.
 */
#include "params/FieldbusCommands.h"

#include "driver/DriverOperation.h"
#include "driver/DriverWait.h"
#include "driver/MSCommDlg.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "params/CCLinkSetDlg.h"
#include "params/DeviceNetSetDlg.h"
#include "params/EtherCATSetDlg.h"
#include "params/EtherNetIPSetDlg.h"
#include "params/FieldbusCodec.h"
#include "params/PROFIBUS_SetDlg.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "shell/RvSuiteDoc.h"

namespace {
constexpr int kFieldbusParam = 61;
} // namespace

CFieldbusCommands::CFieldbusCommands(CMSCommDlg& link, CSBookWinDoc& doc, CSBookViewServices& view,
                                     CRvSuiteDoc* settings)
    : CSBookTransferBase(link, doc, view), m_settings(settings)
{
}

BOOL CFieldbusCommands::PrepareLink()
{
    CSBookLinkPrep prep(m_link, m_doc, m_view);
    if (!prep.RunPortOpenLoop())
        return FALSE;
    prep.PrepareDriverTransfer(0, 0, 0);
    // The listing is rebuilt only after the port was opened and prepared.
    m_view.BuildListing();
    return TRUE;
}

void CFieldbusCommands::MarkModified()
{
    m_doc.SetModifiedFlag(TRUE);
    if (m_settings)
        m_settings->SetModifiedFlag(TRUE);
}

QString CFieldbusCommands::ReadParam(int number)
{
    const QString reply = Exchange(Format("L9 %d\r\n", number));
    // A failed reply leaves the edit data untouched, and an identical reply marks nothing
    // modified.
    if (!IsFailedReply(reply) && m_doc.m_strParam[number] != reply) {
        m_doc.m_strParam[number] = reply;
        MarkModified();
    }
    return reply;
}

BOOL CFieldbusCommands::WriteParam(int number, std::uint32_t value)
{
    const QString reply = Exchange(Format("L7 %d %lu\r\n", number, value));
    // The pause follows every write, refused or not, so the next read comes after the driver has
    // had its time with the value.
    CDriverWait::Pause(kRegisterWaitMs, &m_link);
    if (!IsFailedReply(reply))
        return TRUE;
    QString text;
    // The failure message names the command and parameter, as in "L7 61", without the value.
    m_link.FormatCommandFailed(text, Format("L7 %d", number));
    ViewBoxText(3111, text, MB_OK | MB_ICONWARNING);
    return FALSE;
}

template <class Dlg> void CFieldbusCommands::RunRegisterLoop(Bus bus)
{
    // One dialog object serves every round; its members are overwritten from the register before
    // each DoModal.
    Dlg dlg;
    if (!PrepareLink())
        return;
    // The command ends here when CheckNewGenType(1) returns false.
    if (!m_doc.m_typeMng.CheckNewGenType(1))
        return;
    // CC-Link completes with message 3042, PROFIBUS with 3057 and DeviceNet with 3048.
    const UINT completion = bus == Bus::CCLink ? 3042 : bus == Bus::Profibus ? 3057 : 3048;
    for (;;) {
        ReadParam(kFieldbusParam);
        // A refused read shows what the edit data already held.
        const std::uint32_t value = CFieldbusCodec::ParseRegister(m_doc.m_strParam[kFieldbusParam]);
        // Each bus decodes the same parameter-61 value by its own layout, and its warnings are
        // shown one by one before the dialog opens.
        const CFieldbusCodec::Fields f = bus == Bus::CCLink     ? CFieldbusCodec::DecodeCCLink(value)
                                         : bus == Bus::Profibus ? CFieldbusCodec::DecodeProfibus(value)
                                                                : CFieldbusCodec::DecodeDeviceNet(value);
        for (UINT id : f.warnings)
            ViewBox(id, MB_OK | MB_ICONWARNING);
        // The raw value is passed in alongside the decoded fields.
        dlg.m_nRegister = value;
        dlg.m_nStation = static_cast<UINT>(f.station);
        dlg.m_nBaudIndex = f.baud;
        dlg.m_nIoSizeIndex = f.ioSize;
        // Only Set goes round again: anything else, a window that could not
        // open included, ends the command.
        if (dlg.DoModal() != IDOK)
            return;
        WaitCursor wait(m_view);
        // A refused write shows its failure inside WriteParam and skips the completion message;
        // either way the loop reads the register again.
        if (WriteParam(kFieldbusParam, dlg.m_nRegister))
            ViewBox(completion, MB_OK);
    }
}

void CFieldbusCommands::OnCCLinkSet() { RunRegisterLoop<CCCLinkSetDlg>(Bus::CCLink); }

void CFieldbusCommands::OnProfibusSet() { RunRegisterLoop<CPROFIBUS_SetDlg>(Bus::Profibus); }

void CFieldbusCommands::OnDeviceNetSet() { RunRegisterLoop<CDeviceNetSetDlg>(Bus::DeviceNet); }

void CFieldbusCommands::OnEtherCATSet()
{
    CEtherCATSetDlg dlg;
    if (!PrepareLink())
        return;
    if (!m_doc.m_typeMng.IsTypeRkRpYp())
        return;
    for (;;) {
        // Unlike the other buses, a refused read opens with an empty register.
        const QString reply = ReadParam(kFieldbusParam);
        const std::uint32_t value = IsFailedReply(reply) ? 0 : CFieldbusCodec::ParseRegister(reply);
        // Value 0 decodes to device ID 0 with alias mode 0.
        const CFieldbusCodec::Fields f = CFieldbusCodec::DecodeEtherCAT(value);
        dlg.m_nRegister = value;
        // The alias mode travels in the baud field of Fields.
        dlg.m_nIncomingAlias = f.baud;
        dlg.m_nDeviceId = static_cast<UINT>(f.station);
        if (dlg.DoModal() != IDOK)
            return;
        WaitCursor wait(m_view);
        if (WriteParam(kFieldbusParam, dlg.m_nRegister))
            ViewBox(3204, MB_OK);
    }
}

void CFieldbusCommands::OnEtherNetIPSet()
{
    CEtherNetIPSetDlg dlg;
    if (!PrepareLink())
        return;
    if (!m_doc.m_typeMng.IsTypeRkRpYp())
        return;
    // The pointers let one loop fill and write parameters 103, 104 and 105 in order: IP address,
    // subnet mask and gateway.
    std::uint32_t* const members[] = {&dlg.m_nIpAddress, &dlg.m_nSubnetMask, &dlg.m_nGateway};
    for (;;) {
        for (int i = 0; i < 3; ++i) {
            const int n = 103 + i;
            ReadParam(n);
            *members[i] = CFieldbusCodec::ParseRegister(m_doc.m_strParam[n]);
        }
        if (dlg.DoModal() != IDOK)
            return;
        WaitCursor wait(m_view);
        bool written = true;
        // A refused address stops the writes: the rest would not make a
        // consistent setting without it.
        for (int i = 0; i < 3 && written; ++i)
            written = WriteParam(103 + i, *members[i]) != FALSE;
        // The completion message 3206 appears only when all three writes were accepted.
        if (written)
            ViewBox(3206, MB_OK);
    }
}

void CFieldbusCommands::OnOriginPosOffset()
{
    if (!PrepareLink())
        return;
    // The origin offset needs no type check or loop: it is one call once the link is prepared,
    // given the edit data's driver type text.
    CDriverOperation().SetHomeOffset(&m_link, m_doc.m_strDriverType);
}
