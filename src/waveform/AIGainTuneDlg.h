#pragma once
// Start of an AI gain tuning run: the test move (time and angle), the
// program number of the two tuning programs, whether an area of gain cells
// is tuned, and the graph the waveform data go to. "Details" opens the
// settings of the run, "Area selection" the choice of cells. OK asks the
// user to confirm, checks the driver for an alarm, writes the choices into
// the tuning condition and keeps its persistent part in the registry.
#include "platform/Dialog.h"

class CAIGainTuneCondition;
class CDriverHold;
class CRvSpeedDoc;
class QRadioButton;

class CAIGainTuneDlg : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 308,
        IDC_ANGLE = 1654,
        IDC_ANGLE_SPIN = 1656,
        IDC_TIME = 1657,
        IDC_TIME_SPIN = 1658,
        IDC_PROGRAM = 1744,
        IDC_NO_AREA = 2119,
        IDC_AREA = 2120,
        IDC_AREA_SELECT = 2121,
        IDC_GRAPH = 1919,
        IDC_DETAIL = 1741,
    };
    static constexpr UINT IDS_CONFIRM_START = 6036;
    static constexpr UINT IDS_ALARM_PRESENT = 6060;
    static constexpr UINT IDS_NO_AREA = 6062;
    static constexpr UINT IDS_REGISTRY_FAILED = 62410;
    // Names the run (AI gain tuning) for the wait on what it leaves owed.
    static constexpr UINT IDS_AI_GAIN_TUNING = 62458;

    // The area choice starts from the document's tuning area mode.
    CAIGainTuneDlg(QWidget* parent, CRvSpeedDoc* doc, int graph);
    ~CAIGainTuneDlg() override;

    // The run that shows the dialog holds the driver: OK's alarm check is the
    // run's own exchange.
    void SetRunHold(const CDriverHold* hold) { m_pRunHold = hold; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBnClickedDetail();
    void OnBnClickedAreaSelect();

    // Move, time and program number from the tuning condition into the controls.
    void LoadFromCondition();
    // The move cut to 0.1 degree and 0.01 s, its program text, the program
    // number, and the graph chosen for channel 1.
    void StoreToCondition();
    // The registry's values (ids 2 to 50) into the tuning condition.
    void LoadSettings();
    // The tuning condition's values into the registry; a failure is shown
    // and the rest is not written.
    void SaveSettings();

    double m_dMoveAngle = 90.0;
    double m_dMoveTime = 1.0;
    int m_nProgramNo = 998;
    int m_nAreaChoice = 0;   // 0 no area, 1 an area of cells
    int m_nGraph;
    CRvSpeedDoc* m_pDoc;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CAIGainTuneCondition* Condition() const;
    const CDriverHold* m_pRunHold = nullptr;
    // Button 2121 is offered exactly while "area specified" is chosen.
    void UpdateAreaButton();
};
