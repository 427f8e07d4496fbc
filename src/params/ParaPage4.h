#pragma once
// The wizard's last step: the filter values, the auto-tuning results and the
// gain values read from the driver, each group stored as a whole or not, and
// the two values edited here, the integral limiter (67) and the integral gain
// magnification (72). It carries the Finish button.
#include "params/ParaPageBase.h"

class CNumberSpin;

class CParaPage4 : public CParaPageBase {
    Q_OBJECT
public:
    explicit CParaPage4(CParaWizardModel& model);
    ~CParaPage4() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Hides the auto-tuning rows, their box and their group.
    void HideTuningRows();

protected:
    void CreateControls() override;

private:
    void HideGainRows();

    CNumberSpin* m_spin67 = nullptr;
};
