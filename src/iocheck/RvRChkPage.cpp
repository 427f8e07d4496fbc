/*
 * Runs a resolver check sweep against the driver over the serial link, filling a CRvRChkDoc and
 * the page's controls. OnStart identifies the driver, detects the resolver kind, resets the
 * display and either moves to the start angle first or starts the timer at once. Each timer tick
 * begins one step: RunStates drives RunState through move, position polling, servo off, movement
 * polling, servo on and readings. It pauses between states on a second timer, so the window stays
 * responsive. EndStep records the row and advances the angle; the sweep ends by reaching the stop
 * angle, a user stop, a failure or EndNow. m_bInState, m_bStopPending and m_bEndNow are shared by
 * these paths to keep them from overlapping.
 */
#include "iocheck/RvRChkPage.h"

#include "driver/CommDlgAccess.h"
#include "driver/ControlView.h"
#include "driver/DriverHold.h"
#include "driver/DriverWait.h"
#include "driver/LinkMark.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "driver/WaitCursor.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkJudge.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/Utilities.h"
#include "waveform/MonitorIdentity.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

namespace {

// Controls of the page.
constexpr int kStatus = 1001;
constexpr int kIdentity = 1002;
constexpr int kSerial = 1021;
constexpr int kStartTime = 1043;
constexpr int kStopTime = 1044;
constexpr int kAlarmCount = 1076;
constexpr int kPosition = 1077;
constexpr int kTarget = 1078;
constexpr int kFirstReading = 1088;
constexpr int kSecondReading = 1089;
constexpr int kMean1 = 1090;
constexpr int kDeviation1 = 1091;
constexpr int kAlarmText = 1092;
constexpr int kToothShift = 1094;
constexpr int kMean2 = 1129;
constexpr int kDeviation2 = 1130;
constexpr int kMoveGroup = 1000;
constexpr int kMove = 1155;
constexpr int kMoveMax = 1156;
constexpr int kMoveCaption = 1157;
constexpr int kMoveMaxCaption = 1158;
constexpr int kWaitEdit = 1162;
constexpr int kWaitCaption = 1163;
constexpr int kEdits[] = {1074, 1071, 1073, kWaitEdit};

const QString kNoAlarm = QStringLiteral("NO ALARM");

// "Waiting for the driver (%s)...", with the sweep's name.
constexpr UINT kWaitingFor = 62455;
// A pause that ends while another exchange is under way, or while a run has
// the driver, ends this much later.
constexpr DWORD kRetryMs = 100;
// The D and Old types settle this long after the servo comes on.
constexpr DWORD kServoOnSettleMs = 1000;

// Text of the current time, used for the start and stop time labels and document fields.
QString Now() { return GetTimeStampText(1); }

// A position difference beyond three quarters of a turn is the short way round.
double Fold(double d)
{
    // Example: target 179.9 and position -179.9 give 359.8, which becomes -0.2.
    if (d > 270.0)
        return d - 360.0;
    if (d < -270.0)
        return d + 360.0;
    return d;
}

} // namespace

// The page keeps references only; the document and control view must outlive it.
CRvRChkPage::CRvRChkPage(CRvRChkDoc& doc, IControlView& controls) : m_doc(doc), m_controls(controls) {}

CRvRChkPage::~CRvRChkPage() = default;

CMSCommDlg* CRvRChkPage::Link() const { return GetCommDlg(); }

QString CRvRChkPage::SendCommand(const QString& text)
{
    // Ended at once from inside a state: the state sends nothing more.
    if (m_bEndNow)
        return QStringLiteral("Com Err");
    // SendAndReceive is given the link even when GetCommDlg returns none.
    return SendAndReceive(Link(), text);
}

BOOL CRvRChkPage::Ask(const QString& command, QString& answer, bool needValue)
{
    // needValue asks that the reply also pass IsFailedReply's test; commands whose reply is not
    // used pass false.
    answer = SendCommand(command);
    // A dead link reads as zeros otherwise, and zeros look like a good resolver.
    if (answer == u"Com Err")
        return FALSE;
    return !needValue || !IsFailedReply(answer);
}

bool CRvRChkPage::IsDOrOldType() const
{
    return m_doc.m_strDriverType == u"D type" || m_doc.m_strDriverType == u"Old type";
}

bool CRvRChkPage::IsServoOffMoveModel(const QString& model)
{
    // Third character '5' and last character 'Q' or 'R'. An empty model fails the size test, so
    // back() is never reached on it.
    return model.size() >= 3 && model[2] == u'5' && (model.back() == u'Q' || model.back() == u'R');
}

// ---------------------------------------------------------------------------
// Start, ticks and the end of a sweep

void CRvRChkPage::OnStart()
{
    // A second start would run a sweep over the one under way.
    if (IsSweeping() || m_bInState || !CDriverHold::CheckWrite(m_pOwner))
        return;
    // Loops until the link's port is open. Each time it asks the user to open it, then resets the
    // link and rereads the identity; declining ends the start.
    for (;;) {
        CMSCommDlg* link = Link();
        if (link && link->IsPortOpen())
            break;
        m_controls.SetText(kStatus, LoadStringId(4000));
        if (!link || link->AskToOpen() != IDOK)
            return;
        Reconnect();
    }

    // From the first exchange the link is the sweep's; a start that ends
    // before the sweep runs lets go. What must have the link ends it at once.
    m_operation.Begin(
        Link(), m_pOwner, [this] { return m_pSettings ? m_pSettings->GetTitle() : QString(); }, [this] { EndNow(); },
        CLinkOperation::IDS_SWEEP);
    // If the sweep timer was never set, the scope guard releases the link operation when OnStart
    // returns on any path.
    auto letGo = qScopeGuard([this] {
        if (!IsSweeping())
            m_operation.End();
    });
    const CLinkMark own(m_operation);
    // Clears the stop and end flags left over from an earlier sweep before any command is sent.
    m_nStop = 0;
    m_bStopPending = false;
    m_bEndNow = false;
    CWaitCursor wait;
    // The identity sets m_strDriverType and the type manager, which the YP test and the kind
    // detection below depend on.
    ReadDriverIdentity();
    // YP types are refused with message 3200; no sweep commands have been sent yet.
    if (m_doc.m_typeMng.IsTypeYP()) {
        wait.Restore();
        RvMessageBoxId(m_pOwner, 3200, LoadStringId(3200), QString(), MB_OK);
        return;
    }
    // A failed detection shows the error box; a code it does not know keeps the previous kind and
    // still goes on.
    if (!DetectResolverKind()) {
        wait.Restore();
        ShowError();
        return;
    }
    // Runs after detection, so the kind groups shown match the kind just found.
    ResetResultDisplay();

    m_doc.m_strStartTime = Now();
    m_doc.m_strStopTime.clear();
    // From here the document holds this check's result: closing without
    // saving asks first.
    if (m_pSettings)
        m_pSettings->SetModifiedFlag(TRUE);
    m_controls.SetText(kStartTime, m_doc.m_strStartTime);
    m_controls.SetText(kStopTime, m_doc.m_strStopTime);
    // No answer is no serial number: the last one read stays. A "*" may be
    // the link's refusal as well as the driver's.
    if (const QString serial = SendCommand(QStringLiteral("L89\r\n")); CMSCommDlg::IsSuccessReply(serial)) {
        m_doc.m_strSerialNo = serial;
        m_controls.SetText(kSerial, m_doc.m_strSerialNo);
    }

    // The hook may refuse to take the settings; the start then ends with its times already
    // written.
    if (m_hooks.takeSettings && !m_hooks.takeSettings())
        return;

    // Setup commands; their replies are not checked.
    for (const char* command : {"M3\r\n", "L7M 1 5\r\n", "L7M 2 1\r\n", "S3 G105G10\r\n", "S3 G92.1A0\r\n"})
        SendCommand(QString::fromLatin1(command));

    // A start angle other than -180 is moved to directly, and the start move then starts the
    // sweep.
    if (m_dStart != -180.0) {
        SendCommand(Format("S3 G90.1A%5.3fF2\r\n", m_dStart));
        BeginStartMove(m_dStart);
        return;
    }
    // The first step comes to -180 from -170, from the same side every time.
    double position = 0.0;
    // A failed position read ends the start before any movement command.
    if (!ReadPosition(position)) {
        wait.Restore();
        ShowError();
        return;
    }
    // Farther than 5 from -170, it moves there first. StartEnd then starts the sweep at m_dStart
    // (-180), so the first step arrives from -170.
    if (std::fabs(position - -170.0) > 5.0) {
        SendCommand(QStringLiteral("S3 G90A-170F2\r\n"));
        BeginStartMove(-170.0);
        return;
    }
    // Already near -170: the same command StartEnd sends precedes the sweep.
    SendCommand(QStringLiteral("L7M 2 0.3\r\n"));
    StartSweep();
}

// Runs the states from Reading with m_bStarting set, so a reached target leads to StartEnd and no
// row is written beyond the target and measured slots.
void CRvRChkPage::BeginStartMove(double target)
{
    m_bStarting = true;
    EnableEdits(false);
    m_controls.SetText(kStatus, Format(LoadStringId(kWaitingFor), LoadStringId(CLinkOperation::IDS_SWEEP)));
    m_dTarget = target;
    m_controls.SetText(kTarget, Format("%5.3f", target));
    m_nReadings = 0;
    // Polling begins at once without a move command; the caller has already sent it.
    m_state = State::Reading;
    RunStates();
}

// Turns a finished start move into a running sweep. The ticks of timer kTimerId, every
// m_nInterval, each begin one step at m_dCurrent.
void CRvRChkPage::StartSweep()
{
    m_bStarting = false;
    m_state = State::None;
    EnableEdits(false);
    m_controls.SetText(kStatus, Format(LoadStringId(kWaitingFor), LoadStringId(CLinkOperation::IDS_SWEEP)));
    // The first step is at m_dStart and the row counter restarts at 0, so earlier rows are
    // overwritten.
    m_dCurrent = m_dStart;
    m_nStop = 0;
    m_nAlarmCount = 0;
    m_nRow = 0;
    m_bStopPending = false;
    m_doc.m_fCogMax = 0.0f;
    m_doc.m_nRowCount = 0;
    // m_nTimerId is set even without the hook; OnTimer tests it before beginning a step.
    if (m_hooks.setTimer)
        m_hooks.setTimer(kTimerId, static_cast<UINT>(m_nInterval));
    m_nTimerId = kTimerId;
}

bool CRvRChkPage::IsLinkTaken() const
{
    // Inside another exchange each command would be refused as nested; a
    // run has the driver to itself.
    CMSCommDlg* link = Link();
    return (link && link->IsBusy()) || CDriverHold::IsRunning();
}

void CRvRChkPage::OnTimer(quintptr id)
{
    // The pause timer continues the state machine. A tick with no pause pending is ignored; one
    // that is late is retried after kRetryMs.
    if (id == kPauseTimerId) {
        if (!m_bPaused)
            return;
        if (m_hooks.killTimer)
            m_hooks.killTimer(kPauseTimerId);
        m_bPaused = false;
        if (m_bInState || IsLinkTaken()) {
            Pause(kRetryMs);
            return;
        }
        RunStates();
        return;
    }
    // A sweep tick begins a step only when no step or state is running and the link is free; a
    // skipped tick waits for the next one.
    if (id != kTimerId || m_nTimerId == 0 || IsInStep() || m_bInState || IsLinkTaken())
        return;
    BeginStep(m_dCurrent);
}

void CRvRChkPage::Pause(DWORD ms)
{
    m_bPaused = true;
    if (m_hooks.setTimer)
        m_hooks.setTimer(kPauseTimerId, ms);
}

// Without a step running, the sweep stops at once and is judged.
void CRvRChkPage::OnStop()
{
    if (!IsSweeping())
        return;
    if (IsInStep()) {
        // The actuator completes the move it was given; the step counts.
        m_bStopPending = true;
        m_controls.SetText(kStatus, LoadStringId(IDS_STOPPING));
        return;
    }
    StopSweep(false);
}

qintptr CRvRChkPage::OnStopRequest(quintptr wParam, qintptr)
{
    // Only a request with wParam 0 stops the sweep.
    if (wParam == 0 && IsSweeping())
        OnStop();
    return 0;
}

// EndNow comes from the link operation's callback and from window end. It ends without judging the
// sweep.
void CRvRChkPage::EndNow()
{
    if (!IsSweeping())
        return;
    if (m_bInState) {
        // The state under way sends nothing more; the sweep ends when it returns.
        m_bEndNow = true;
        return;
    }
    EndAtOnce();
}

void CRvRChkPage::OnWindowEnd() { EndNow(); }

void CRvRChkPage::EndAtOnce()
{
    m_bEndNow = false;
    // Sends servo-on before the stop time is written. Its reply does not matter to the end; the
    // sweep ends whatever it is.
    if (m_bServoOff) {
        // The actuator is not left without its servo.
        m_bServoOff = false;
        QString answer;
        const CLinkMark own(m_operation);
        if (Ask(ServoOnCommand(), answer, false) && IsDOrOldType()) {
            // The older types need the settle a step gives them before the
            // driver takes its next command, whoever sends it. The window
            // stays and no tick begins a step meanwhile.
            const QScopedValueRollback<bool> inState(m_bInState, true);
            CDriverWait::Pause(kServoOnSettleMs, Link());
        }
    }
    // Stop time and m_nStop are set as in StopSweep, but no judgement or box follows.
    const QString now = Now();
    m_controls.SetText(kStopTime, now);
    m_nStop = 1;
    EndSweep(now);
}

// notReached is true when a stop was pending while the actuator did not arrive; the warning names
// m_dTarget.
void CRvRChkPage::StopSweep(bool notReached)
{
    const QString now = Now();
    m_controls.SetText(kStopTime, now);
    m_nStop = 1;
    EndSweep(now);
    if (notReached)
        ShowNotReached();
    // Judges after EndSweep, which has already stored the histogram text that JudgeAndReport
    // expects.
    CRvRChkJudge::JudgeAndReport(m_controls, m_doc, m_nAlarmCount, m_pOwner);
}

void CRvRChkPage::FailSweep()
{
    // Keeps the stop time of the last completed step as the document's stop time; no judgement is
    // made.
    EndSweep(m_controls.GetText(kStopTime));
    ShowError();
}

// Ends a failed start move; the document's times and histogram are left as OnStart set them.
void CRvRChkPage::EndStart()
{
    KillSweepTimers();
    EnableEdits(true);
    m_controls.SetText(kStatus, QString());
}

void CRvRChkPage::EndSweep(const QString& stopTime)
{
    KillSweepTimers();
    EnableEdits(true);
    m_controls.Show(kMoveCaption, false);
    m_controls.Show(kMove, false);
    m_controls.SetText(kStatus, QString());
    m_doc.m_strStopTime = stopTime;
    // Stores the labels' counts into the document whatever the reason for ending.
    CRvRChkJudge::StoreHistogramText(m_controls, m_doc);
}

// Resets every step and start flag, so a later OnStart or tick sees no sweep under way, and
// releases the link operation.
void CRvRChkPage::KillSweepTimers()
{
    if (m_hooks.killTimer) {
        m_hooks.killTimer(kTimerId);
        m_hooks.killTimer(kPauseTimerId);
    }
    m_nTimerId = 0;
    m_bPaused = false;
    m_bStarting = false;
    m_bStopPending = false;
    m_bEndNow = false;
    m_bServoOff = false;
    m_state = State::None;
    m_operation.End();
}

void CRvRChkPage::ShowError()
{
    RvMessageBox(m_pOwner, QStringLiteral("ERROR !"), LoadStringId(3072), MB_OK | MB_ICONERROR);
}

void CRvRChkPage::ShowNotReached()
{
    RvMessageBoxId(m_pOwner, IDS_NOT_REACHED, Format(LoadStringId(IDS_NOT_REACHED), Format("%5.3f", m_dTarget)),
                   LoadStringId(3072), MB_OK | MB_ICONWARNING);
}

// Edit controls 1074, 1071, 1073 and the wait edit are disabled while the link is in use.
void CRvRChkPage::EnableEdits(bool enable)
{
    for (int id : kEdits)
        m_controls.Enable(id, enable);
}

// ---------------------------------------------------------------------------
// One step

void CRvRChkPage::BeginStep(double angle)
{
    // Each step starts with the move to its angle.
    m_dTarget = angle;
    m_state = State::Move;
    RunStates();
}

// Rows are counted only for completed steps. A failure ends the sweep with the error box and no
// judgement.
void CRvRChkPage::EndStep(StepEnd end)
{
    m_state = State::None;
    if (end == StepEnd::NotReached && m_bStopPending) {
        // Stopped while the actuator did not arrive: the step does not count.
        StopSweep(true);
        return;
    }
    if (end != StepEnd::Done) {
        FailSweep();
        return;
    }
    // Once m_nRow reaches kStoredRows it stops growing, so later steps rewrite row 999 through the
    // clamp in RunState.
    if (m_nRow < CRvRChkDoc::kStoredRows) {
        ++m_nRow;
        m_doc.m_nRowCount = m_nRow;
    }
    const QString now = Now();
    m_controls.SetText(kStopTime, now);
    // Example: start -180, step 1, stop 180 run 361 steps; after the one at 180, the angle 181 is
    // beyond the stop and the sweep ends.
    m_dCurrent += m_dStep;
    if (m_dCurrent > m_dStop) {
        EndSweep(now);
        CRvRChkJudge::JudgeAndReport(m_controls, m_doc, m_nAlarmCount, m_pOwner);
        return;
    }
    // A stop requested during a completed step takes effect once the step is counted.
    if (m_bStopPending)
        StopSweep(false);
}

void CRvRChkPage::RunStates()
{
    // A box a state shows dispatches ticks: the state under way goes on.
    if (m_bInState || m_state == State::None)
        return;
    {
        const QScopedValueRollback<bool> inState(m_bInState, true);
        // Marked here, where the state runs: whatever a box dispatches
        // meanwhile is not the sweep's.
        const CLinkMark own(m_operation);
        CWaitCursor wait;
        // States follow one another in this loop until a state asks for a pause or a terminal
        // state (StepDone onward) is reached. The pause timer resumes the loop.
        while (!m_bEndNow) {
            const Next next = RunState(m_state);
            m_state = next.state;
            if (m_state >= State::StepDone)
                break;
            if (next.pause) {
                Pause(next.pauseMs);
                break;
            }
        }
    }
    // An EndNow that arrived during a state is carried out only after the rollback clears
    // m_bInState.
    if (m_bEndNow) {
        EndAtOnce();
        return;
    }
    switch (m_state) {
    case State::Started: StartSweep(); break;
    case State::StartStopped: StopSweep(false); break;
    case State::StepDone: EndStep(StepEnd::Done); break;
    case State::StepFailed:
    case State::StepNotReached:
        // During the start move, a failure or miss ends the start with the error box. Only a miss
        // with a stop pending stops and judges the sweep.
        if (!m_bStarting) {
            EndStep(m_state == State::StepFailed ? StepEnd::Failed : StepEnd::NotReached);
        } else if (m_state == State::StepNotReached && m_bStopPending) {
            StopSweep(true);
        } else {
            EndStart();
            ShowError();
        }
        break;
    default: break;
    }
}

CRvRChkPage::Next CRvRChkPage::RunState(State state)
{
    const auto then = [](State s) { return Next{s}; };
    const auto after = [](DWORD ms, State s) { return Next{s, true, ms}; };
    const Next failed{State::StepFailed};
    // A negative wait setting is treated as no wait.
    const DWORD wait = static_cast<DWORD>(std::max(0, m_nWait));
    // row is the slot this step writes; the clamp keeps it inside the kRows arrays.
    const int row = std::clamp(m_nRow, 0, CRvRChkDoc::kRows - 1);
    QString answer;
    switch (state) {
    // Both commands must be answered, or the step fails before the target is shown.
    case State::Move:
        if (!Ask(QStringLiteral("M3\r\n"), answer, false)
            || !Ask(Format("S3 G90.1A%5.3fF2\r\n", m_dTarget), answer, false))
            return failed;
        m_controls.SetText(kTarget, Format("%5.3f", m_dTarget));
        m_nReadings = 0;
        return then(State::Reading);

    case State::Reading:
        if (!ReadPosition(m_dPosition))
            return failed;
        // Folding keeps a target near ±180 from reading as a full turn away.
        m_dDifference = Fold(m_dTarget - m_dPosition);
        ++m_nReadings;
        // Readings are 500 apart, so up to 100 readings give about 50 seconds to arrive.
        return after(500, State::ReadingChecked);

    case State::ReadingChecked:
        // The 101st reading is not looked at: 100 readings may arrive.
        if (m_nReadings > 100)
            return then(State::StepNotReached);
        // Within 0.05 of the target counts as arrived; otherwise it reads again.
        if (std::fabs(m_dDifference) > 0.05)
            return then(State::Reading);
        m_doc.m_pTarget[row] = m_dTarget;
        m_doc.m_pMeasured[row] = m_dPosition;
        // The reached position is stored before servo-off; ServoOn later replaces it and measures
        // the movement from it.
        return then(m_bStarting ? State::StartEnd : State::ServoOff);

    case State::StartEnd:
        // Stopped on the way to the start angle: nothing more is sent.
        if (m_bStopPending)
            return then(State::StartStopped);
        SendCommand(QStringLiteral("L7M 2 0.3\r\n"));
        return then(State::Started);

    case State::ServoOff:
        // Set before M5 is sent, so an EndNow from here on turns the servo back on.
        m_bServoOff = true;
        if (!Ask(QStringLiteral("M5\r\n"), answer, false))
            return failed;
        // D and Old types wait a fixed 1000 and skip the movement polling.
        if (IsDOrOldType())
            return after(1000, State::ServoOn);
        m_nMovingChecks = 0;
        return after(wait, State::MovingFirst);

    // Movement polling: two position readings wait apart; a difference above 0.01 counts as still
    // moving.
    case State::MovingFirst:
        if (!Ask(QStringLiteral("L6\r\n"), answer))
            return failed;
        m_dFirstMoving = LeadingReal(answer);
        return after(wait, State::MovingSecond);

    case State::MovingSecond: {
        if (!Ask(QStringLiteral("L6\r\n"), answer))
            return failed;
        // The reply is checked with needValue, so a rejected reply fails the step rather than
        // reading as zero.
        const bool moving = std::fabs(m_dFirstMoving - LeadingReal(answer)) > 0.01;
        ++m_nMovingChecks;
        // The first check, and at most 100 more while it says moving.
        if (moving && m_nMovingChecks <= 100)
            return after(wait, State::MovingFirst);
        return then(State::ServoOn);
    }

    case State::ServoOn: {
        double position = 0.0;
        if (!ReadPosition(position))
            return failed;
        // Example: stored 10.000 and now 9.750 give a movement of 0.250; m_fCogMax keeps the
        // largest absolute movement of the sweep.
        const double move = Fold(m_doc.m_pMeasured[row] - position);
        m_doc.m_pMeasured[row] = position;
        m_doc.m_pMove[row] = Format("%5.3f", move);
        m_controls.SetText(kMove, m_doc.m_pMove[row]);
        m_doc.m_fCogMax = std::max(m_doc.m_fCogMax, static_cast<float>(std::fabs(move)));
        m_controls.SetText(kMoveMax, Format("%5.3f", m_doc.m_fCogMax));
        // Cleared before servo-on is sent, so EndAtOnce does not send it again.
        m_bServoOff = false;
        if (!Ask(ServoOnCommand(), answer, false))
            return failed;
        // The D and Old types get their settle time before the readings are taken.
        if (IsDOrOldType())
            return after(kServoOnSettleMs, State::Readings);
        return then(State::Readings);
    }

    case State::Readings: {
        QString alarm;
        if (!Ask(QStringLiteral("L1\r\n"), alarm, false))
            return failed;
        // Other types also ask a second value; a nonzero leading number makes the row's alarm "ALM
        // F".
        if (!IsDOrOldType()) {
            if (!Ask(QStringLiteral("L9m 90\r\n"), answer, false))
                return failed;
            if (LeadingInt(answer) != 0)
                alarm = QStringLiteral("ALM F");
        }
        // The label shows the reply as received; only the document's copy turns "ALM7 " into "NO
        // ALARM".
        m_controls.SetText(kAlarmText, alarm);
        if (alarm == u"ALM7 ")
            alarm = kNoAlarm;
        m_doc.m_pAlarm[row] = alarm;
        // An empty alarm text and a no-alarm text are not counted.
        if (!alarm.isEmpty() && !IsNoAlarm(alarm)) {
            ++m_nAlarmCount;
            m_controls.SetText(kAlarmCount, Format("%d", m_nAlarmCount));
        }
        // A position read between the alarm and the resolver readings must also succeed, though
        // its value is unused.
        if (!Ask(QStringLiteral("L6\r\n"), answer))
            return failed;
        // A kind other than 2 or 3 takes no readings and counts nothing, yet the step still
        // completes.
        if (m_doc.m_nResolverKind == 2 && !ReadKind2())
            return failed;
        if (m_doc.m_nResolverKind == 3 && !ReadKind3())
            return failed;
        return then(State::StepDone);
    }

    default: return then(State::None);
    }
}

QString CRvRChkPage::ServoOnCommand() const
{
    // FY types and new-generation types use M10; all others use M1.
    const bool newServoOn = m_doc.m_strDriverType.contains(QLatin1String("FY")) || m_doc.m_typeMng.CheckNewGenType(0);
    return newServoOn ? QStringLiteral("M10\r\n") : QStringLiteral("M1\r\n");
}

// A failed read leaves position unchanged and the position label as it was.
BOOL CRvRChkPage::ReadPosition(double& position)
{
    QString answer;
    if (!Ask(QStringLiteral("L6\r\n"), answer))
        return FALSE;
    position = LeadingReal(answer);
    m_controls.SetText(kPosition, Format("%5.3f", position));
    return TRUE;
}

BOOL CRvRChkPage::ReadKind2()
{
    // D and Old types read the two values with L9; other types use L9M.
    const bool old = IsDOrOldType();
    QString xText, yText;
    if (!Ask(old ? QStringLiteral("L9 48\r\n") : QStringLiteral("L9M 92\r\n"), xText)
        || !Ask(old ? QStringLiteral("L9 49\r\n") : QStringLiteral("L9M 95\r\n"), yText))
        return FALSE;
    const int x = LeadingInt(xText);
    const int y = LeadingInt(yText);
    const int row = std::clamp(m_nRow, 0, CRvRChkDoc::kRows - 1);
    m_doc.m_pFirst[row] = x;
    m_doc.m_pSecond[row] = y;
    m_controls.SetText(kFirstReading, Format("%d", x));
    m_controls.SetText(kSecondReading, Format("%d", y));

    const QString& type = m_doc.m_strDriverType;
    int offset = 0;
    // For NV types only the first reading is used: its low three bits, with 5 .. 7 taken as -3 ..
    // -1; for example x = 13 gives 5, then -3.
    if (type.contains(QLatin1String("NV"))) {
        offset = x & 7;
        if (offset > 4)
            offset -= 8;
    } else {
        const bool fy = type.contains(QLatin1String("FY"));
        // Other types compare a scaled first reading with a scaled second one. Example: a = 1 and
        // b = 7 give 6, then -2. A large b can give an offset that lands in the tooth-shift label.
        const int a = fy ? (x / 2) & 7 : (x / 4) & 7;
        const int b = fy ? y / 8192 : y / 512;
        offset = std::abs(a - b);
        if (offset > 4)
            offset -= 8;
    }
    // Offsets -3 .. 4 go to labels 1079 .. 1086; any other offset goes to the tooth-shift label.
    CountToothOffset(offset);
    return TRUE;
}

BOOL CRvRChkPage::ReadKind3()
{
    const bool old = IsDOrOldType();
    QString first, second;
    if (!Ask(old ? QStringLiteral("L9 47\r\n") : QStringLiteral("L9M 94\r\n"), first)
        || !Ask(old ? QStringLiteral("L9 48\r\n") : QStringLiteral("L9M 92\r\n"), second))
        return FALSE;
    // Each reading is divided by 4096, truncating toward zero, before it is stored and counted.
    const int r1 = LeadingInt(first) / 4096;
    const int r2 = LeadingInt(second) / 4096;
    const int row = std::clamp(m_nRow, 0, CRvRChkDoc::kRows - 1);
    m_doc.m_pFirst[row] = r1;
    m_doc.m_pSecond[row] = r2;
    m_controls.SetText(kFirstReading, Format("%d", r1));
    m_controls.SetText(kSecondReading, Format("%d", r2));
    CountPhaseValues(r1, r2);
    return TRUE;
}

// The label's number plus one; a label that holds no number starts again from 1.
void CRvRChkPage::Increment(int labelId)
{
    m_controls.SetText(labelId, Format("%d", CRvRChkJudge::LabelCount(m_controls, labelId) + 1));
}

void CRvRChkPage::CountToothOffset(int offset)
{
    Increment(offset >= -3 && offset <= 4 ? 1082 + offset : kToothShift);
}

void CRvRChkPage::CountPhaseValues(int first, int second)
{
    // First readings -8 .. 7 go to 1095 .. 1110, and second readings to 1111 .. 1126. A value
    // outside its range adds one to the tooth-shift count instead, so one step can add two.
    Increment(first >= -8 && first <= 7 ? 1103 + first : kToothShift);
    Increment(second >= -8 && second <= 7 ? 1119 + second : kToothShift);
}

BOOL CRvRChkPage::DetectResolverKind()
{
    const QString& type = m_doc.m_strDriverType;
    QString answer;
    int code = 0;
    // These types report the kind through L9M; all other types are read through an L2 word chosen
    // by ROM version.
    const bool reportsKind = type == u"FY1st type" || type == u"QP type" || type == u"QK type" || type == u"RP type"
                          || type == u"RK type" || m_doc.m_typeMng.IsTypeNV() || m_doc.m_typeMng.IsTypeYP();
    if (reportsKind) {
        if (!Ask(QStringLiteral("L9M 1009\r\n"), answer))
            return FALSE;
        // The code is the number after the reply's first 14 characters.
        code = LeadingInt(answer.mid(14));
        if (!Ask(QStringLiteral("L9M 97\r\n"), answer, false))
            return FALSE;
    } else {
        if (!Ask(QStringLiteral("L88\r\n"), answer))
            return FALSE;
        // The version is the number after the reply's first three characters. Example: 3.2 selects
        // the middle word and then also sends the second command.
        const double version = LeadingReal(answer.mid(3));
        const QString word = version < 3.0   ? QStringLiteral("L2 0007FF8\r\n")
                           : version < 3.5 ? QStringLiteral("L2 A007FF8\r\n")
                                           : QStringLiteral("L2 0203FF8\r\n");
        if (!Ask(word, answer))
            return FALSE;
        // Only the low byte of the hexadecimal reply is the code.
        code = LeadingHex(answer) & 0xFF;
        if (version >= 3.0
            && !Ask(version < 3.5 ? QStringLiteral("L2 A007FFE\r\n") : QStringLiteral("L2 0203FFE\r\n"), answer, false))
            return FALSE;
    }
    // Codes 0 and 255 mean kind 2, and 1 and 2 mean kind 3; any other code leaves the kind as it
    // was.
    if (code == 0 || code == 255)
        m_doc.m_nResolverKind = 2;
    else if (code == 1 || code == 2)
        m_doc.m_nResolverKind = 3;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Identity

BOOL CRvRChkPage::ReadDriverIdentity()
{
    // The identity reader reports progress to the status label and the identity to the identity
    // label.
    const CMonitorIdentity::Labels labels{[this](const QString& t) { m_controls.SetText(kStatus, t); },
                                          [this](const QString& t) { m_controls.SetText(kIdentity, t); }};
    const CMonitorIdentity::Texts texts{&m_doc.m_strDriverType, &m_doc.m_strModel, &m_doc.m_strRomVersion};
    const BOOL identified = CMonitorIdentity::Read(Link(), m_doc.m_typeMng, m_pSettings, m_pOwner, labels, texts,
                                                   CMonitorIdentity::NcOutputRule::DAndOldType);
    // Only a successful read updates the document's type; a failed one leaves the earlier type in
    // place.
    if (identified)
        m_doc.UpdateType();
    return identified;
}

void CRvRChkPage::Reconnect()
{
    if (CMSCommDlg* link = Link())
        link->Reset();
    ReadDriverIdentity();
}

// ---------------------------------------------------------------------------
// Display

void CRvRChkPage::ShowServoOffMoveGroup(bool show)
{
    for (int id : {kMoveGroup, kMoveCaption, kMoveMaxCaption, kMove, kMoveMax})
        m_controls.Show(id, show);
}

void CRvRChkPage::ShowWaitEdit(bool show)
{
    if (show)
        m_controls.SetText(kWaitEdit, Format("%d", m_nWait));
    m_controls.Show(kWaitEdit, show);
    m_controls.Show(kWaitCaption, show);
}

namespace {

// Kind 2 shows its 8 count labels and 1131 and 1132, and hides the kind 3 counts and second
// statistics. Kind 3 does the reverse, and other kinds change nothing.
void ShowKindGroups(IControlView& controls, int kind)
{
    if (kind != 2 && kind != 3)
        return;
    const bool two = kind == 2;
    for (int id : {1131, 1132})
        controls.Show(id, two);
    for (int id = 1079; id <= 1086; ++id)
        controls.Show(id, two);
    for (int id : {1127, 1128, 1129, 1130})
        controls.Show(id, !two);
    for (int id = 1095; id <= 1126; ++id)
        controls.Show(id, !two);
}

} // namespace

void CRvRChkPage::OnInitialUpdate()
{
    m_controls.SetText(kStartTime, m_doc.m_strStartTime);
    m_controls.SetText(kStopTime, m_doc.m_strStopTime);
    m_controls.SetText(kSerial, m_doc.m_strSerialNo);
    // A result loaded from the container is shown without contacting the driver.
    if (m_doc.m_nLoaded)
        ShowStoredResult();
    else
        ReadDriverIdentity();
}

void CRvRChkPage::ResetResultDisplay()
{
    const QString zero = QStringLiteral("0");
    m_controls.SetText(kMove, zero);
    m_controls.SetText(kMoveMax, zero);
    // The servo-off movement controls are shown only for models that IsServoOffMoveModel accepts.
    m_doc.m_nShowServoOffMove = IsServoOffMoveModel(m_doc.m_strModel) ? 1 : 0;
    ShowServoOffMoveGroup(m_doc.m_nShowServoOffMove == 1);
    for (int id : {kToothShift, kAlarmCount, kFirstReading, kSecondReading})
        m_controls.SetText(id, zero);
    m_controls.SetText(kAlarmText, QStringLiteral("ALARM"));
    for (int id = 1079; id <= 1086; ++id)
        m_controls.SetText(id, zero);
    for (int id = 1095; id <= 1126; ++id)
        m_controls.SetText(id, zero);
    for (int id : {kMean1, kMean2, kDeviation1, kDeviation2})
        m_controls.SetText(id, zero);
    ShowKindGroups(m_controls, m_doc.m_nResolverKind);
}

void CRvRChkPage::ShowStoredResult()
{
    m_controls.SetText(kIdentity, m_doc.m_strModel + u'[' + m_doc.m_strDriverType + u']');
    CRvRChkJudge::RestoreHistogramText(m_controls, m_doc);
    const int rows = m_doc.m_nRowCount;
    // Rows outside 1 .. kRows leave the reading and alarm labels as they are.
    if (rows >= 1 && rows <= CRvRChkDoc::kRows) {
        m_controls.SetText(kFirstReading, Format("%d", m_doc.m_pFirst[rows - 1]));
        m_controls.SetText(kSecondReading, Format("%d", m_doc.m_pSecond[rows - 1]));
        m_controls.SetText(kAlarmText, m_doc.m_pAlarm[rows - 1]);
    }
    m_controls.SetText(kMean1, m_doc.m_strMean[0]);
    m_controls.SetText(kDeviation1, m_doc.m_strDeviation[0]);
    if (m_doc.m_nResolverKind == 3) {
        m_controls.SetText(kMean2, m_doc.m_strMean[1]);
        m_controls.SetText(kDeviation2, m_doc.m_strDeviation[1]);
    }
    m_controls.SetText(kToothShift, m_doc.m_strToothShift);
    m_controls.SetText(kAlarmCount, Format("%d", m_doc.m_nAlarmCount));
    // The stored kind's histograms are the ones with counts, so they are the
    // ones shown; the largest movement waits behind the movement option.
    ShowKindGroups(m_controls, m_doc.m_nResolverKind);
    m_controls.SetText(kMoveMax, Format("%5.3f", m_doc.m_fCogMax));
}

// Each call flips the servo-off movement group between shown and hidden.
void CRvRChkPage::OnCoggingOption()
{
    m_doc.m_nShowServoOffMove = m_doc.m_nShowServoOffMove ? 0 : 1;
    ShowServoOffMoveGroup(m_doc.m_nShowServoOffMove == 1);
    if (m_hooks.updateViews)
        m_hooks.updateViews();
}

// Shows or hides the wait edit, refilling it from m_nWait when shown.
void CRvRChkPage::OnWaitSetting()
{
    m_nShowWait = m_nShowWait ? 0 : 1;
    ShowWaitEdit(m_nShowWait == 1);
    if (m_hooks.updateViews)
        m_hooks.updateViews();
}

// Only a value of 1 shows either group; any other value hides it.
void CRvRChkPage::ApplyDisplaySettings(int showServoOffMove, int showWait)
{
    m_doc.m_nShowServoOffMove = showServoOffMove;
    m_nShowWait = showWait;
    ShowServoOffMoveGroup(m_doc.m_nShowServoOffMove == 1);
    ShowWaitEdit(m_nShowWait == 1);
    if (m_hooks.updateViews)
        m_hooks.updateViews();
}
