#pragma once
// The tuning dialog of the RP and YP types: the response level 1 to 32 on a
// painted scale, stepped by its spin or the arrow keys; friction load and
// oscillation angle take their sliders' positions at once.
#include "waveform/AutoThurnDlg.h"

class CAutoThurnRPTypeDlg : public CAutoThurnDlg {
    Q_OBJECT
public:
    explicit CAutoThurnRPTypeDlg(QWidget* parent = nullptr);
    ~CAutoThurnRPTypeDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void SetDefaults() override;
    int OnSpinDelta(int delta) override;

protected:
    // Initialisation of the response scale, shared with the NV type.
    void InitScale();
    BOOL StepByKey(int controlId, int step) override;
    void UpdateMarkers() override;
    // Moves a level one step within its limits; TRUE when it is a level edit.
    virtual BOOL StepLevel(int controlId, int step);
    // Members, edits and scales follow a changed level.
    void Refresh();
};
