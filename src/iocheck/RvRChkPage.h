#pragma once
// The rules of the resolver check page, without its window: the sweep that
// steps the actuator from the start angle to the stop angle (one step per
// tick of timer 1), the position wait, the servo-off movement check, the
// resolver readings and their counts, the resolver kind detection, the
// driver identity step, the end of a sweep and the page's display options.
// The page hands its controls (by id) and its timers; tests hand a record of
// texts and timers on the virtual clock.
//
// A step, and the start's move to the start angle, runs through states: each
// state makes its exchanges and returns; a pause (500 ms after a position
// reading, the wait time of the moving check, the older types' settles) is
// timer 2, whose tick runs the next state. Nothing waits in place, so other
// windows work meanwhile; from its first exchange to its end the sweep has
// the link (CLinkOperation) and each state marks its exchanges as the
// sweep's own where it runs, so nothing outside its window exchanges and a
// box up elsewhere holds none of them. The next step begins on the first
// tick of timer 1 after the last one ended; a tick that comes while another
// exchange is under way, or while a run has the driver, waits.
//
// No command stops a move: Stop (and leaving the page) lets the step under
// way complete and count, then ends the sweep with its judgement. What must
// have the link (the close, Connect, a give-back, a driver command of the
// window) ends the sweep at once instead, without a judgement, switching the
// servo on again first when the step had switched it off (the D and Old types
// then settle for a second, as in a step, before anything else is sent).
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
        // Sets timer id to tick every ms (set again: from now), or kills it;
        // its ticks come back through OnTimer.
        std::function<void(quintptr id, UINT ms)> setTimer;
        std::function<void(quintptr id)> killTimer;
        // All views of the settings document are updated.
        std::function<void()> updateViews;
    };

    // One step per tick.
    static constexpr quintptr kTimerId = 1;
    // The end of a pause within a step or the start's move.
    static constexpr quintptr kPauseTimerId = 2;
    // "Stopping...", while Stop waits for the step under way.
    static constexpr UINT IDS_STOPPING = 62463;
    // The position a stopped sweep's move did not reach.
    static constexpr UINT IDS_NOT_REACHED = 62464;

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
    // The end by the user: at once between steps; during a step (or the
    // start's move) once it has completed.
    void OnStop();
    // The page-leave notice: wParam 0 while a sweep runs stops it.
    qintptr OnStopRequest(quintptr wParam, qintptr lParam);
    // Ends a running sweep at once, without a judgement: the servo is
    // switched on again when the step under way had switched it off. Called
    // from inside a state, it ends the sweep once that state has returned.
    void EndNow();
    // The page's window ends: a sweep still running ends at once.
    void OnWindowEnd();
    bool IsSweeping() const { return m_nTimerId != 0 || m_state != State::None; }
    // A step, or the start's move, is under way.
    bool IsInStep() const { return m_state != State::None; }
    // A state's exchanges are under way (the window must stay).
    bool IsInState() const { return m_bInState; }
    // Stop waits for the step under way.
    bool IsStopping() const { return m_bStopPending; }

    // Counts what the step's readings give.
    void CountToothOffset(int offset);
    void CountPhaseValues(int first, int second);
    // Sets the document's resolver kind; FALSE when the driver gave no answer.
    BOOL DetectResolverKind();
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
    // How a step ended.
    enum class StepEnd {
        Done,         // measured: it counts
        Failed,       // the driver gave no usable answer
        NotReached,   // the position was not reached within 100 readings
    };
    // Begins the step at angle; its states run from the timers and it ends
    // with EndStep.
    virtual void BeginStep(double angle);
    // The step under way has ended.
    void EndStep(StepEnd end);

    CMSCommDlg* Link() const;
    // Asks one command. FALSE when the link gave no answer ("Com Err") or,
    // with needValue, when the driver refused or answered nothing: the
    // answer cannot be read as a value then.
    BOOL Ask(const QString& command, QString& answer, bool needValue = true);

private:
    // The states of a step and of the start's move. Each makes its
    // exchanges and says what comes next, after a pause or at once.
    enum class State {
        None,
        Move,            // "M3" and the move
        Reading,         // a position reading
        ReadingChecked,  // 500 ms after it: in position, again, or given up
        ServoOff,        // "M5", then the settle
        MovingFirst,     // the moving check's first reading
        MovingSecond,    // its second reading: moving or settled
        ServoOn,         // the position after the settle, the movement, servo on
        Readings,        // the alarm and the resolver readings
        StartEnd,        // the start's move has arrived
        // Ends (after every other state).
        StepDone,
        StepFailed,
        StepNotReached,
        Started,
        StartStopped,
    };
    struct Next {
        State state;
        bool pause = false;
        DWORD pauseMs = 0;
    };
    Next RunState(State state);
    // Runs the states from the current one until one pauses or they end.
    void RunStates();
    void Pause(DWORD ms);
    // Another exchange is under way, or a run has the driver: a tick waits.
    bool IsLinkTaken() const;
    // The position wait of the start's move, towards target.
    void BeginStartMove(double target);
    // The start's last steps once the actuator is at the start angle.
    void StartSweep();
    bool IsDOrOldType() const;
    QString ServoOnCommand() const;
    BOOL ReadPosition(double& position);
    BOOL ReadKind2();
    BOOL ReadKind3();
    void Increment(int labelId);
    void KillSweepTimers();
    // The common end of a sweep: timers off, edits enabled, the current
    // movement hidden, the stop time and the histogram text stored.
    void EndSweep(const QString& stopTime);
    // The end by the user; notReached: the step under way never arrived.
    void StopSweep(bool notReached);
    void FailSweep();
    void EndAtOnce();
    // The start ended before the sweep began.
    void EndStart();
    void ShowError();
    void ShowNotReached();
    void ShowServoOffMoveGroup(bool show);
    void ShowWaitEdit(bool show);
    void EnableEdits(bool enable);

    CRvRChkDoc& m_doc;
    IControlView& m_controls;
    Hooks m_hooks;
    QWidget* m_pOwner = nullptr;
    CRvSuiteDoc* m_pSettings = nullptr;
    int m_nShowWait = 0;
    bool m_bStopPending = false;
    bool m_bEndNow = false;
    bool m_bInState = false;
    // The step's "M5" went out and its servo-on has not.
    bool m_bServoOff = false;
    // The states run the start's move, not a step.
    bool m_bStarting = false;
    State m_state = State::None;
    bool m_bPaused = false;
    double m_dTarget = 0.0;
    int m_nReadings = 0;
    double m_dPosition = 0.0;
    double m_dDifference = 0.0;
    double m_dFirstMoving = 0.0;
    int m_nMovingChecks = 0;
    CLinkOperation m_operation;
};
