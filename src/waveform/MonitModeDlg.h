#pragma once
// What the speed graph shows: per scope the speed and movement traces and
// the smoothing passes (0 to 10), the maximum mark, and the acceleration
// trace (its check box is hidden).
#include "platform/Dialog.h"

class CMonitModeDlg : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 140,
        IDC_ACCEL = 1018,
        IDC_SPEED1 = 1968,
        IDC_MOVE1 = 1969,
        IDC_SPEED2 = 1970,
        IDC_MOVE2 = 1971,
        IDC_FILTER1 = 1974,
        IDC_FILTER2 = 1975,
        IDC_SPIN1 = 1976,
        IDC_SPIN2 = 1977,
        IDC_MAXIMUM = 1979,
        IDC_SCOPE1 = -1,   // group frames without ids of their own
        IDC_SCOPE2 = -2,
    };

    explicit CMonitModeDlg(QWidget* parent = nullptr);
    ~CMonitModeDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bAccel = 0;
    int m_bMove1 = 0;
    int m_bSpeed1 = 0;
    int m_nFilter1 = 0;
    int m_nFilter2 = 0;
    int m_bMove2 = 0;
    int m_bSpeed2 = 0;
    int m_bMaximum = 1;
};
