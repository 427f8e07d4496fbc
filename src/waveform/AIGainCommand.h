#pragma once
// The speed page's AI gain tuning: the command that runs one tuning run from
// the checks of the connected driver to the score table (6003), the score
// table command (6027) with the control states it sets in the score table,
// and the driver's side of the score table: taking a tuned cell's waves into
// channel 1, writing a chosen cell's gains to the driver, measuring a cell
// again, and closing the table (the backed-up parameters go back).
//
// The engine (CAIGainTuner, CAIGainSearch) does the measuring; this class
// strings its steps together on the page and tells the user what failed.
#include "driver/DriverHold.h"
#include "driver/LinkMark.h"
#include "platform/Types.h"
#include "waveform/AIGainScoreMatrixDlg.h"
#include "waveform/AIGainSearch.h"
#include "waveform/AIGainTuneDlg.h"
#include "waveform/AIGainTuner.h"

#include <QString>
#include <memory>
#include <optional>

class CMSCommDlg;
class CRvSpeedDoc;
class CRvSpeedView;

class CAIGainCommand : public CAIGainScoreMatrixDlg::Owner {
public:
    // Messages.
    static constexpr UINT IDS_NOT_ZERO = 3079;
    static constexpr UINT IDS_NOT_CLEARED = 6055;
    static constexpr UINT IDS_ALARM_NOT_RESET = 6045;
    static constexpr UINT IDS_RUNNING = 4857;
    static constexpr UINT IDS_APPLIED = 6032;
    static constexpr UINT IDS_OTHER_MODEL = 6038;
    static constexpr UINT IDS_COMMAND_FAILED = 3111;
    // Another driver answers than the one the run tuned: nothing is written.
    static constexpr UINT IDS_OTHER_DRIVER = 62411;
    // The port stays closed: the driver keeps the run's values.
    static constexpr UINT IDS_VALUES_KEPT = 62412;
    // A new run on another driver than the one that is still owed its values.
    static constexpr UINT IDS_GIVE_UP_OWED = 62413;
    // Another window still owes this driver its values from before a run.
    static constexpr UINT IDS_OWED_ELSEWHERE = 62414;
    // This window's score table of a run is still open.
    static constexpr UINT IDS_TABLE_OPEN = 62415;
    // A close meets values owed over a port that cannot be used: end anyway
    // (Yes) or keep the program (No, the default: it loses nothing).
    static constexpr UINT IDS_END_UNPAID = 62416;
    // Statuses of ReacquireCell: those of the search's cell measurement.
    static constexpr int kMeasured = CAIGainSearch::kMeasured;
    static constexpr int kOutOfRange = CAIGainSearch::kOutOfRange;
    static constexpr int kAlarm = CAIGainSearch::kCheckAlarm;
    static constexpr int kFailed = CAIGainSearch::kFailed;

    explicit CAIGainCommand(CRvSpeedView& view);
    ~CAIGainCommand() override;

    // Command 6003: one tuning run, ending in the score table or in nothing.
    void OnAIGainTuning();
    // Command 6027: the score table of the last run, or the stored one.
    void OnScoreTable();
    // The score table for a stored result: it can only be looked at.
    void SetScoreDlgViewOnly();
    // The score table for a run's result (1) or without one (0).
    void SetScoreDlgResult(int show);

    CAIGainScoreMatrixDlg& ScoreDlg();

    // The cell's waves into channel 1, stored as graph n.
    void TakeTunedWave(int g1, int g2, int n);

    // The page's window closes: values still owed go back to the tuned
    // driver, or one box says why not, and the debt goes with the window; a
    // score table still up then closes as its Cancel closes it. When the
    // driver cannot be reached (the port closed, or the driver silent) the
    // user may keep the program instead (FALSE: nothing closed, the table
    // and the debt stay).
    BOOL SettleBeforeClose();

    // CAIGainScoreMatrixDlg::Owner
    int ApplyTunedGains(int& g1, int& g2, int graph) override;
    int ReacquireCell(const QString& type, const QString& model, int& prepared) override;
    void OnScoreTableClosed() override;
    BOOL MayWriteToDriver() override;
    void OnScoreTableShownOrHidden() override;
    void EnablePageControls(BOOL enable) override;
    void UpdateViews() override;

private:
    // Who answers on the port: the driver expected, nobody (the port is
    // closed: the user did not open it, or the exchange timed out), or
    // another driver.
    enum class Reach { kTuned, kPortClosed, kOther };
    using DriverIdentity = CAIGainTuner::DriverIdentity;

    // While the link is closed: the status text and the question whether to
    // reopen it; FALSE when the user declines. Afterwards the status is empty.
    // The identity read after a reconnect is this command's own exchange.
    BOOL EnsureLinkUsable();
    // Steps 4 to 11 of a run: the driver's checks, the backup and the start
    // dialog. FALSE when the run does not start.
    BOOL PrepareRun(CRvSpeedDoc& doc, CMSCommDlg& link, int& areaChoice);
    void ShowCommandFailed(CMSCommDlg& link, const QString& command, UINT icon);
    void SwitchToSingleScope(CRvSpeedDoc& doc);
    // Tells the failure of a run or a re-measurement, the backed-up
    // parameters going back. A link lost on the way is first offered to be
    // opened again; the parameters go back only to the driver given (the
    // run's): when the port stays closed or another driver answers, nothing
    // is written and the user is told. Who answered is kept in m_reach.
    void ReportFailure(CRvSpeedDoc& doc, CMSCommDlg& link, const DriverIdentity& driver);
    // Whether the driver on the open port is the one given: its type, model
    // and reply to "L89" are read and compared as read. An exchange that
    // fails never counts as the driver: a time-out is kPortClosed, any other
    // failure kOther.
    static Reach WhoAnswers(CMSCommDlg& link, const DriverIdentity& driver);
    // Before apply and re-measuring write to the driver: TRUE when the driver
    // on the open port is the one the score table's run tuned and its values
    // from before are at hand to give back (owed to it, or read now); else
    // the user is told (62411 or 62412, or the refused read).
    BOOL ReachTunedDriver(CMSCommDlg& link);
    void TellNotWritten(Reach reach);
    // Another window owes the driver its values from before a run: this one
    // takes no backup of it (62414). TRUE when it was told.
    BOOL RefuseBackupOwedElsewhere(const DriverIdentity& driver);
    // The values owed go back to their driver when it answers (a closed port
    // is offered to be opened first, and a recording that keeps the link
    // ends as its Stop ends it); otherwise the user is told why not, unless
    // tellNotWritten is false. Who answered; kTuned also when nothing was owed.
    Reach GiveBackOwedValues(CRvSpeedDoc& doc, bool tellNotWritten = true);
    // Whether a run's score table is open and still owes the tuned driver.
    bool TableOwes();
    // The hold follows the runs and the table.
    void UpdateDriverHold();
    // The driver is this window's alone for a run, a measurement, an Apply
    // or a give-back; what it does words the refusals meanwhile. What the
    // code that holds it exchanges is its own (CLinkMark).
    class RunHold {
    public:
        RunHold(CAIGainCommand& command, CDriverHold::Doing doing)
            : m_command(command), m_previous(command.m_doing), m_mark(command.m_hold, CAIGainTuneDlg::IDS_AI_GAIN_TUNING)
        {
            ++command.m_nRuns;
            command.m_doing = doing;
            command.UpdateDriverHold();
        }
        ~RunHold()
        {
            --m_command.m_nRuns;
            m_command.m_doing = m_previous;
            m_command.UpdateDriverHold();
        }
        RunHold(const RunHold&) = delete;
        RunHold& operator=(const RunHold&) = delete;

    private:
        CAIGainCommand& m_command;
        CDriverHold::Doing m_previous;
        CLinkMark m_mark;
    };
    // Channel 1 shows its graph again once the tuning no longer shows cells.
    void ShowGraphOfChannel1(CRvSpeedDoc& doc);
    // A run that ends without a result: the programs go, the servo off.
    void EndWithoutResult(CRvSpeedDoc& doc, CMSCommDlg& link);
    CRvSpeedDoc* Doc();

    CRvSpeedView& m_view;
    // This window's hold on the driver: a run's while it runs or measures, a
    // table's while the score table of a run is open and still owes the
    // tuned driver its values.
    CDriverHold m_hold;
    int m_nRuns = 0;
    CDriverHold::Doing m_doing = CDriverHold::Doing::Measuring;
    std::unique_ptr<CAIGainScoreMatrixDlg> m_pScoreDlg;
    // A close has tried the give-back already: the table's Cancel that
    // follows neither tries nor tells again.
    bool m_bSettling = false;
    // The driver of the run in progress, and whether it can still be
    // written to.
    DriverIdentity m_run;
    Reach m_reach = Reach::kTuned;
    // The driver whose run the score table shows; nothing of that run is
    // written to another.
    std::optional<DriverIdentity> m_tuned;
};
