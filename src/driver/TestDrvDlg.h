#pragma once
// Trial-run options: disable the emergency-stop and servo-on inputs for now
// (0) or do not use them at all (1).
#include "platform/Dialog.h"

class CTestDrvDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 195 };
    explicit CTestDrvDlg(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nOption = 0;
};
