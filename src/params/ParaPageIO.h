#pragma once
// The wizard's third step: the functions of the assignable I/O points,
// parameters 52 to 60. The older series (K, QK, P, QP) have fixed functions
// for them; the NV series fixes parameter 53.
#include "params/ParaPageBase.h"

class CParaPageIO : public CParaPageBase {
    Q_OBJECT
public:
    explicit CParaPageIO(CParaWizardModel& model);
    ~CParaPageIO() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Fills the drop-down lists with the series' functions.
    void FillAssignmentCombos();

protected:
    void CreateControls() override;

private:
    bool m_bActivated = false;
};
