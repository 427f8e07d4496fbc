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
#include "platform/Types.h"
#include "waveform/AIGainScoreMatrixDlg.h"
#include "waveform/AIGainSearch.h"

#include <QString>
#include <memory>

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

    // CAIGainScoreMatrixDlg::Owner
    void TakeTunedWave(int g1, int g2, int n) override;
    int ApplyTunedGains(int& g1, int& g2) override;
    int ReacquireCell(const QString& type, const QString& model, int& prepared) override;
    void OnScoreTableClosed() override;
    void EnablePageControls(BOOL enable) override;
    void UpdateViews() override;

private:
    // While the link is closed: the status text and the question whether to
    // reopen it; FALSE when the user declines. Afterwards the status is empty.
    BOOL EnsureLinkUsable();
    // Steps 4 to 11 of a run: the driver's checks, the backup and the start
    // dialog. FALSE when the run does not start.
    BOOL PrepareRun(CRvSpeedDoc& doc, CMSCommDlg& link, int& areaChoice);
    void ShowCommandFailed(CMSCommDlg& link, const QString& command, UINT icon);
    void SwitchToSingleScope(CRvSpeedDoc& doc);
    // Tells the failure of a run or a re-measurement, the backed-up
    // parameters going back; a link lost on the way is first offered to be
    // opened again.
    void ReportFailure(CRvSpeedDoc& doc, CMSCommDlg& link);
    // Channel 1 shows its graph again once the tuning no longer shows cells.
    void ShowGraphOfChannel1(CRvSpeedDoc& doc);
    // A run that ends without a result: the programs go, the servo off.
    void EndWithoutResult(CRvSpeedDoc& doc, CMSCommDlg& link);
    CRvSpeedDoc* Doc();

    CRvSpeedView& m_view;
    std::unique_ptr<CAIGainScoreMatrixDlg> m_pScoreDlg;
};
