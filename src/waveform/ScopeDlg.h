#pragma once
// "Scope": the form (wave, gain, phase) and the axis (time, log Hz, linear
// Hz) of each of the two graphs. Form and axis are kept consistent: the wave
// goes with the time axis, a spectrum with a frequency axis.
#include "platform/Dialog.h"

class CScopeDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 133 };
    enum Form { kWave = 0, kGain = 1, kPhase = 2 };
    enum Axis { kTime = 0, kLogHz = 1, kLinear = 2 };

    explicit CScopeDlg(QWidget* parent = nullptr);

    // Graph codes: 0 wave, 1 gain, 2 gain in dB over log Hz, 3 phase, 4 phase over log Hz.
    static int CodeFromIndexes(int form, int axis);
    static void IndexesFromCode(int code, int& form, int& axis);

    // A form or axis radio of graph 1 or 2 was chosen.
    void OnFormChosen(int graph, int form);
    void OnAxisChosen(int graph, int axis);

    int m_nAxis1 = 0;
    int m_nForm1 = 0;
    int m_nAxis2 = 0;
    int m_nForm2 = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
