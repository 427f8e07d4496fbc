#pragma once
// The rules of the resolver check page, without its window: the sweep that
// steps the actuator from the start angle to the stop angle (one step per
// tick of timer 1), the position wait, the servo-off movement check, the
// resolver readings and their counts, the resolver kind detection, the
// driver identity step, the end of a sweep and the page's display options.
// The page hands its controls (by id) and its timer; tests hand a record of
// texts and call OnTimer themselves.
//
// A step waits in place, as a step always has: each position reading waits
// 500 ms, each moving check two wait times. The waits keep the window
// painted (CDriverWait); of what is pressed meanwhile only the page's Stop
// and the program's close count. A Stop while the actuator goes to its angle
// (the start's first move too) ends the wait and the sweep; a Stop during
// the rest of a step ends the sweep once the step has returned. A close ends
// a step's move too, and the window's end then ends the sweep. A tick that
// arrives during a step is dropped; one that arrives while another exchange
// is under way, or while a run has the driver, waits for the next one. From
// its first exchange to its end the sweep has the link (CLinkOperation):
// nothing outside its window exchanges meanwhile.
#include "driver/LinkOperation.h"
#include "platform/Types.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class CMSCommDlg;
class CRvRChkDoc;
class CRvSuiteDoc;
class IControlView;
class QWidget;

class CRvRChkPage {
public:
    struct Hooks {
        // The form's data exchange into the sweep state; FALSE when a value
        // was refused (its message has been shown).
        std::function<BOOL()> takeSettings;
        std::function<void(UINT ms)> startTimer;
        std::function<void()> stopTimer;
        // All views of the settings document are updated.
        std::function<void()> updateViews;
        // The page's Stop, which works while a step waits.
        QWidget* stopButton = nullptr;
    };

    static constexpr quintptr kTimerId = 1;

    CRvRChkPage(CRvRChkDoc& doc, IControlView& controls);
    virtual ~CRvRChkPage();
    CRvRChkPage(const CRvRChkPage&) = delete;
    CRvRChkPage& operator=(const CRvRChkPage&) = delete;

    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The window that owns the page's message boxes (may be null).
    void SetOwner(QWidget* owner) { m_pOwner = owner; }
    // The settings document that takes the driver type after identification;
    // its title names the page's window.
    void SetSettingsDoc(CRvSuiteDoc* doc) { m_pSettings = doc; }
    CRvRChkDoc& Doc() const { return m_doc; }

    // ---- sweep ----
    void OnStart();
    void OnTimer(quintptr id);
    void OnStop();
    // The page-leave notice: wParam 0 while a sweep runs stops it.
    qintptr OnStopRequest(quintptr wParam, qintptr lParam);
    // The page's window ends: a sweep still running ends between its steps
    // as Stop ends it, but is not judged; a window going away asks nothing.
    void OnWindowEnd();
    bool IsSweeping() const { return m_nTimerId != 0 || m_bInStep || m_bStarting; }
    bool IsInStep() const { return m_bInStep; }

    // One step at the angle; 1 on success, 0 on failure.
    virtual BOOL MeasureStep(double angle);
    BOOL MoveAndWaitForPosition(double target);
    // alarm: the step's alarm text ("NO ALARM" when none). FALSE when the
    // link failed on the way.
    BOOL CheckServoOffMove(QString& alarm);
    BOOL IsStillMoving(BOOL& moving);
    // Sets the document's resolver kind; FALSE when the driver gave no answer.
    BOOL DetectResolverKind();
    void CountToothOffset(int offset);
    void CountPhaseValues(int first, int second);
    QString SendCommand(const QString& text);

    // ---- identity ----
    BOOL ReadDriverIdentity();
    void Reconnect();

    // ---- display ----
    // The page shows the document: times and serial number, then a stored
    // result, or for a new document the connected driver's identity.
    void OnInitialUpdate();
    void ResetResultDisplay();
    // Shows the stored result of a document loaded from a container.
    void ShowStoredResult();
    void OnCoggingOption();
    void OnWaitSetting();
    // The display settings dialog's choice.
    void ApplyDisplaySettings(int showServoOffMove, int showWait);
    int GetWaitDisplay() const { return m_nShowWait; }
    // Whether the model shows the servo-off movement (third character "5"
    // and the series letter "Q" or "R").
    static bool IsServoOffMoveModel(const QString& model);

    // ---- sweep state (the form's values) ----
    double m_dStep = 1.0;
    double m_dStart = -180.0;
    double m_dStop = 180.0;
    int m_nWait = 100;
    int m_nInterval = 500;
    double m_dCurrent = 0.0;
    int m_nStop = 0;
    int m_nAlarmCount = 0;
    int m_nRow = 0;
    quintptr m_nTimerId = 0;

protected:
    CMSCommDlg* Link() const;
    // Asks one command. FALSE when the link gave no answer ("Com Err") or,
    // with needValue, when the driver refused or answered nothing: the
    // answer cannot be read as a value then.
    BOOL Ask(const QString& command, QString& answer, bool needValue = true);

private:
    bool IsDOrOldType() const;
    BOOL ReadPosition(double& position);
    BOOL ReadKind2();
    BOOL ReadKind3();
    void Increment(int labelId);
    void KillSweepTimer();
    // The common end of a sweep: timer off, edits enabled, the current
    // movement hidden, the stop time and the histogram text stored.
    void EndSweep(const QString& stopTime);
    void StopSweep();
    void FailSweep();
    void ShowError();
    void ShowServoOffMoveGroup(bool show);
    void ShowWaitEdit(bool show);
    void EnableEdits(bool enable);

    CRvRChkDoc& m_doc;
    IControlView& m_controls;
    Hooks m_hooks;
    QWidget* m_pOwner = nullptr;
    CRvSuiteDoc* m_pSettings = nullptr;
    int m_nShowWait = 0;
    bool m_bInStep = false;
    bool m_bStarting = false;
    bool m_bStopPending = false;
    CLinkOperation m_operation;
};
