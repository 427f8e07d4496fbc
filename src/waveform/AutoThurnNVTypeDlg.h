#pragma once
// The tuning dialog of the NV type: as the RP type's, plus the Manual method,
// in which the gain switch G1 (1 to 15) and G2 (0 to 15) are set and stored
// into the driver's parameters 101 and 102. The before pair is what the driver
// holds, the after pair what the user chose. Auto shows the driver's stored
// gains, Manual its working gains (the two sets trade places).
#include "waveform/AutoThurnRPTypeDlg.h"

class CAutoThurnNVTypeDlg : public CAutoThurnRPTypeDlg {
    Q_OBJECT
public:
    explicit CAutoThurnNVTypeDlg(QWidget* parent = nullptr);
    ~CAutoThurnNVTypeDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void SetGainSelection(int g1, int g2) override;
    void CommitGainPair() override;
    void SetGainPair(int g1, int g2) override;
    void SetAfterValues(int g1, int g2) override;
    void MarkStored() override;
    int IsManualMethod() override;

    // Radios "Auto" (0) and "Manual" (1).
    void OnMethod(int method);
    // Spins 1524 and 1525 (negative: one up).
    void OnG1Spin(int delta);
    void OnG2Spin(int delta);
    void ShowGroups(bool showAuto, bool showManual, bool repaint);

    int m_bStored = 0;

protected:
    void UpdateMarkers() override;
    BOOL StepLevel(int controlId, int step) override;
};
