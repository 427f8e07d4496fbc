#pragma once
// AI filter tuning: which filters to tune and the graph slot that receives
// the measurements; "Detail" opens the finer settings, which go into the
// tuner at once when confirmed there.
#include "platform/Dialog.h"

class CAIFilterTuner;

class CAIFilterSettingDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 311 };

    CAIFilterSettingDlg(QWidget* parent, CAIFilterTuner* tuner, int slot);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBnClickedDetail();

    CAIFilterTuner* m_pTuner;
    int m_nSlot;
    int m_nPattern = 0;   // 0 low-pass and notch, 1 low-pass only, 2 notch only

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
