#pragma once
// Chooses the COM port of the link and stores it ("PortNum"); the caller
// then connects with the stored port.
#include "platform/Dialog.h"

class QComboBox;

class CPortSetDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 164 };
    explicit CPortSetDlg(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    QComboBox* m_cbPort = nullptr;
};
