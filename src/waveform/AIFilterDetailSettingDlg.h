#pragma once
// The finer settings of AI filter tuning: the low-pass frequency, the band
// searched for a resonance, how the notch Q is chosen, how many filters are
// applied and how the notch frequency is judged. OK writes them into the
// tuner at once.
#include "platform/Dialog.h"

class CAIFilterTuner;

class CAIFilterDetailSettingDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 313 };

    CAIFilterDetailSettingDlg(QWidget* parent, CAIFilterTuner* tuner);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void LoadFromTuner();
    // The low-pass radios: a preset (1937 to 1939) or the specified value (1940).
    void OnBnClickedLowPassPreset();
    void OnBnClickedLowPassSpecified();
    void OnBnClickedQFixed();
    void OnBnClickedQAuto();

    CAIFilterTuner* m_pTuner;
    int m_nLowPassPreset = 0;
    int m_nLowPassHz = 100;
    int m_nBandUpper = 500;
    int m_nBandLower = 100;
    int m_nQMode = 0;
    double m_dQ = 1.0;
    int m_nCountLevel = 1;
    int m_nNotchMethod = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableLowPassEdit(bool on);
    void EnableQEdit(bool on);
};
