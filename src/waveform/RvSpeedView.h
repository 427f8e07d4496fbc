#pragma once
// The speed page's control strip (page 4, left pane): the driver's identity
// and serial number, monitor start, length and display content, waveform
// acquisition, the time, rpm, pulse and cursor spins, single or double
// scope and the graph numbers of the two scopes; printing of the page.
//
// The rules are CSpeedCapture's (the driver side) and CSpeedDisplay's; this
// view holds the controls, the window timers and the commands.
//
// The driver's auto tuning (32816) and the semi-automatic gain test (32796)
// run here (CSpeedPageTuning), AI gain tuning (6003) and its score table
// (6027) through CAIGainCommand. What the tuning commands build on: Capture() runs and announces
// the speed capture (captureEnded closes whatever waits for it), its
// OnMonitorStart, GetCapturePhase and MonitorStartCancelled; Reconnect and
// ReadDriverIdentity; SetScaleText sets a spin's text as the user would.
#include "shell/View.h"
#include "waveform/AIGainProgressDlg.h"
#include "waveform/AIGainViewServices.h"
#include "waveform/SpeedCapture.h"
#include "waveform/SpeedDisplay.h"

#include <QBasicTimer>
#include <map>
#include <memory>

class CAIGainCommand;
class CAIGainScoreMatrixDlg;
class CRvSpeedDoc;
class CScaleSpin;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPrinter;
class QRadioButton;

class CRvSpeedView : public CView, public CSpeedCapture::Page, public CAIGainViewServices {
    Q_OBJECT
public:
    enum {
        IDD = 101,
        IDC_STATUS = 1001,
        IDC_TYPE = 1002,
        IDC_TIME_SPIN = 1005,
        IDC_TIME_EDIT = 1009,
        IDC_RPM_SPIN = 1010,
        IDC_RPM_EDIT = 1011,
        IDC_MONITOR_MODE = 1015,
        IDC_MONITOR_LENGTH = 1016,
        IDC_MONITOR_START = 1020,
        IDC_SERIAL = 1021,
        IDC_CURSOR_EDIT = 1025,
        IDC_CURSOR_SPIN = 1026,
        IDC_CAPTION = 1027,
        IDC_PULSE_EDIT = 1028,
        IDC_PULSE_SPIN = 1029,
        IDC_SINGLE_SCOPE = 2106,
        IDC_DOUBLE_SCOPE = 2107,
        IDC_SCOPE1 = 2108,
        IDC_SCOPE2 = 2109,
        IDC_GRAPH1 = 2110,
        IDC_GRAPH2 = 2111,
        IDC_FETCH_WAVEFORM = 2118,
    };
    // Commands of the page's menu entries and printing.
    static constexpr UINT ID_SHOW_MAXIMUM = 32777;
    static constexpr UINT ID_ABOUT_SPEED = 32781;
    static constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
    static constexpr UINT IDS_PRINT_FONT = 4565;

    explicit CRvSpeedView(QWidget* parent = nullptr);
    ~CRvSpeedView() override;

    // Reopens the link and reads the driver's identity again (every link
    // check of the page goes through here).
    void Reconnect(const CDriverHold* writer) override;
    void ReadDriverIdentity(const CDriverHold* writer = nullptr) { m_capture.ReadDriverIdentity(writer); }

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnPageLeave(quintptr wParam, qintptr lParam) override;
    // A capture still running ends with its window as it ends with its page.
    void OnWindowEnd() override;
    BOOL SettleBeforeClose() override;
    // A run or a score table (of this window or another) holds the driver:
    // the controls that start a capture or write to the driver wait for its end.
    void OnDriverHold(BOOL held) override;
    // The command lock of this page's score table: the page's monitor and
    // graph controls wait for its end.
    void LockPageControls(bool locked);

    void OnMonitorStart() { m_capture.OnMonitorStart(); }
    void OnMonitorLength() { m_capture.OnMonitorLength(); }
    void FetchWaveform() { m_capture.FetchWaveform(); }
    void CopyCapturedSamples() { m_capture.CopyCapturedSamples(); }
    void OnMonitorMode();
    // Commands 32816 (the driver's auto tuning) and 32796 (semi-automatic gain test).
    void OnAutoTuning();
    void OnSemiAutoTuning();
    void OnSelectGraph1();
    void OnSelectGraph2();
    void OnSingleScope();
    void OnDoubleScope();
    void OnCursorSpin();
    // A spin's buddy text, as a step of the spin writes it; its change
    // handler runs (also when the text was already there).
    void SetScaleText(int editId, const QString& text);

    // AI gain tuning (CAIGainCommand): the run (6003), the score table (6027)
    // with its control states, and the driver's side of the score table.
    void OnAIGainTuning();
    void OnScoreTable();
    void SetScoreDlgViewOnly();
    void SetScoreDlgResult(int show);
    int ReacquireCell(const QString& type, const QString& model, int& prepared);
    void OnScoreTableClosed();
    CAIGainCommand& AIGainCommand();
    CAIGainScoreMatrixDlg& ScoreDlg();

    // Printing: setup dialog and print dialog; the printer as it is; preview.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // The page on a printer: the print scale, then the page. FALSE when the
    // printer cannot be painted on.
    BOOL PrintPage(QPrinter* printer);
    int GetPrintScale() const { return m_nPrintScale; }

    CSpeedCapture& Capture() { return m_capture; }
    int GetCapturePhase() const { return m_capture.GetCapturePhase(); }

    // CSpeedCapture::Page
    CRvSuiteDoc* GetSettingsDoc() override { return GetDocument(); }
    CRvSpeedDoc* GetSpeedDoc() override;
    QWidget* GetOwner() override { return this; }
    void SetItemText(int id, const QString& text) override;
    int GetSelectedGraph() override;
    void SelectGraph(int n) override;
    void ShowSingleScope() override;
    UINT SetTimer(UINT event, UINT elapse) override;
    void KillTimer(UINT event) override;
    void EnableMainWindow(BOOL enable) override;

    // AI gain tuning (RvSpeedViewAIGain.cpp): the page's side of the tuning
    // engine, its progress box and the abort flag the box sets.
    int CaptureSpeedRecord(CRvSpeedDoc* doc) override;
    // Time scale 1, pulse scale 0.25 and the rpm scale of the record's peak speed.
    void SetScalesForRecord(CRvSpeedDoc* doc);
    // The tuning condition takes the defaults of the connected type; 1.
    int ResetTuneCondition();
    // The motion parameters and parameter 67 of a run; 1, or 0 after a
    // refusal (shown, and the backed-up parameters written back).
    int PrepareTuningDrive();
    void ShowCellCaption(const QString& caption) override;
    void ShowProgress(CRvSpeedDoc* doc) override;
    void UpdateProgress(CRvSpeedDoc* doc) override;
    int PumpMessages() override;
    int GetAbortFlag() const override { return m_nAbort; }
    void SetAbortFlag(int flag) { m_nAbort = flag; }
    void HideProgress();
    CAIGainProgressDlg& ProgressDlg();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void BuildForm();
    void MapCommands();
    void OnScaleChange(CSpeedDisplay::Scale scale, int editId);
    void UpdateAll();
    // The status line follows the link's port as it opens and closes.
    void FollowLink();
    // Each control is enabled unless one of the states that hold it is on:
    // a running capture, this page's command lock, a score table holding
    // the program.
    void UpdateControlStates();
    QString Text(int id, const QString& fallback) const;

    CSpeedCapture m_capture;
    int m_nScopeRadio = 0;
    int m_nPrintScale = 1;
    std::map<UINT, QBasicTimer> m_timers;
    std::unique_ptr<CAIGainCommand> m_pAIGainCommand;
    QMetaObject::Connection m_linkWatch;

    CScaleSpin* m_timeSpin = nullptr;
    CScaleSpin* m_rpmSpin = nullptr;
    CScaleSpin* m_pulseSpin = nullptr;
    CScaleSpin* m_cursorSpin = nullptr;
    QComboBox* m_graph1 = nullptr;
    QComboBox* m_graph2 = nullptr;
    QRadioButton* m_single = nullptr;
    QRadioButton* m_double = nullptr;

    int m_nAbort = 0;
    std::unique_ptr<CAIGainProgressDlg> m_pProgressDlg;
    bool m_bCapturing = false;
    bool m_bPageLocked = false;
    bool m_bDriverHeld = false;
};
