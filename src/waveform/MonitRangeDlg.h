#pragma once
// The length of a speed capture in seconds (1 to 10).
#include "platform/Dialog.h"

class CMonitRangeDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 191, IDC_SECONDS = 1217, IDC_SPIN = 1219 };
    // The lengths the dialog takes.
    static constexpr int kMinSeconds = 1;
    static constexpr int kMaxSeconds = 10;

    explicit CMonitRangeDlg(QWidget* parent = nullptr);
    ~CMonitRangeDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nSeconds = 2;
};
