#pragma once
// The wizard's second step: parameters 21 to 23, 26 to 29, 33 to 39, 42, 45
// to 48, 50 and 51; the rows the series does not offer are hidden. Parameter
// 21 has the box "Deceleration with maximum torque", which stands for the
// special rate 999 (9999 for the YP series).
#include "params/ParaPageBase.h"

class CParaPage2 : public CParaPageBase {
    Q_OBJECT
public:
    explicit CParaPage2(CParaWizardModel& model);
    ~CParaPage2() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Box 1186 clicked.
    void OnMaxTorqueDecelClicked();

    static const std::vector<Row>& Rows();

protected:
    void CreateControls() override;

private:
    void ShowMaxTorqueDecel(bool ticked);
};
