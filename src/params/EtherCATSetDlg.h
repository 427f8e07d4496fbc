#pragma once
// The EtherCAT register: the device ID 0..65535 and whether it is also
// written into the Station Alias register (alias mode 0 or 1). The register
// texts follow the device ID and the alias choice.
#include "platform/Dialog.h"

#include <QString>
#include <cstdint>

class CNumberSpin;
class QLineEdit;

class CEtherCATSetDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 320 };
    explicit CEtherCATSetDlg(QWidget* parent = nullptr);
    ~CEtherCATSetDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void UpdateRegisterDisplay();
    void OnEnUpdateDeviceId() { UpdateRegisterDisplay(); }
    void OnNoAliasClicked();
    void OnSetAliasClicked();

    int m_nAliasMode = 1;
    QString m_strRegisterHex;
    QString m_strRegisterDec;
    UINT m_nDeviceId = 0;
    std::uint32_t m_nRegister = 0;
    int m_nIncomingAlias = 0;

private:
    QLineEdit* m_deviceId;
    CNumberSpin* m_spin;
};
