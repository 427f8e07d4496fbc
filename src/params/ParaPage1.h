#pragma once
// The wizard's first step: parameters 1 to 17 and 19, and 20 shown only.
// Parameter 3 can be typed only while its store box is ticked; parameter 11
// has the box "Infinity", which stands for the answer time 999.
#include "params/ParaPageBase.h"

class CParaPage1 : public CParaPageBase {
    Q_OBJECT
public:
    explicit CParaPage1(CParaWizardModel& model);
    ~CParaPage1() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The sheet's opening: edit 1146 follows the store flag of parameter 3,
    // and an infinite answer time shows edit 1207 in place of 1153.
    void EnableHomeOffset(bool enable);
    void ShowInfinity(bool infinity);

    // Box 1161 (store parameter 3) and box 1206 "Infinity" clicked.
    void OnHomeOffsetStoreClicked();
    void OnInfinityClicked();

    static const std::vector<Row>& Rows();

protected:
    void CreateControls() override;

private:
    bool m_bActivated = false;
};
