#pragma once
// The AI gain tuning engine, held by the speed document: the failure state
// of the last run, the score table, the working record of the cell being
// measured and the tuning condition, and what it takes to measure and score
// one gain cell: the parameter backup, the test programs, the check and test
// moves with their alarm handling, the two captured traces and the settling
// judgement. The searches over the grid are CAIGainSearch.
//
// Every driver exchange goes through the link passed in ("comm"); a command
// counts as accepted when the link's query succeeds. Waits go through the
// program's clock in short slices; between slices the event pump runs, so
// the progress box stays alive. The capture waits have a time limit and end
// early when the pump reports a confirmed Cancel.
#include "platform/Types.h"
#include "waveform/AIGainScoreMatrixTable.h"
#include "waveform/AIGainSpeedRecord.h"
#include "waveform/AIGainTuneCondition.h"

#include <QString>
#include <functional>
#include <memory>

class CAIGainViewServices;
class CMSCommDlg;
class CPrmInfo;
class CRvSpeedDoc;

class CAIGainTuner {
public:
    // Which driver answers: its type and model texts and its reply to "L89",
    // each as read ("*" included: a driver may refuse to tell its serial
    // number, and two such units of one model cannot be told apart).
    struct DriverIdentity {
        QString type;
        QString model;
        QString serial;
        bool operator==(const DriverIdentity&) const = default;
    };

    static constexpr int kNoFailure = -1;
    // Failure codes (SetFailure); ReportFailure tells the user by these.
    enum Failure {
        kCancelled = 0,         // Cancel confirmed during a search
        kCommandFailed = 1,     // a command refused or the link failed; text = the command
        kNoAutoTuning = 2,      // the driver type has no auto tuning
        kAutoTuningDeclined = 3,
        kAutoTuningFailed = 4,
        kProgramNotStored = 5,
        kAutoCellOutOfRange = 6,
        kPidNotWritten = 7,
        kMotorNotStopped = 8,
        kNoStableCell = 9,
        kFileFailed = 10,       // the result folder or a result file could not be written
        kAlarmPersists = 11,    // text = the alarm reply; the parameters are not restored
    };
    // CheckAlarm results.
    enum AlarmCheck {
        kAlarmNone = 0,
        kAlarmQueryFailed = 1,
        kAlarmNotStopped = 3,
        kAlarmCleared = 4,
        kAlarmQueryFailedAfterReset = 5,
        kAlarmPersisting = 6,
        kAlarmResetRefused = 7,
    };

    CAIGainTuner();
    ~CAIGainTuner();
    CAIGainTuner(const CAIGainTuner&) = delete;
    CAIGainTuner& operator=(const CAIGainTuner&) = delete;

    void SetFailure(int code, const QString& text);
    void ClearFailure();
    int GetFailureCode() const { return m_nFailure; }
    QString GetFailureText() const { return m_strFailure; }
    // Tells the user by the failure code, restoring the backed-up parameters
    // where the code asks for it.
    void ReportFailure(CRvSpeedDoc* doc, CMSCommDlg* comm);
    // FALSE for the codes that leave no result to show (2, 3, 4, 10).
    BOOL CanShowResult() const;

    CAIGainScoreMatrixTable& Table() { return m_table; }
    const CAIGainScoreMatrixTable& Table() const { return m_table; }
    CAIGainSpeedRecord& Record() { return m_record; }
    const CAIGainSpeedRecord& Record() const { return m_record; }
    CAIGainTuneCondition& Condition() { return m_condition; }
    const CAIGainTuneCondition& Condition() const { return m_condition; }

    // The pump the waits run between their slices; it returns the abort flag.
    // Without one the waits dispatch events and never abort.
    void SetEventPump(std::function<int()> pump) { m_pump = std::move(pump); }
    const std::function<int()>& EventPump() const { return m_pump; }

    // ---- parameters --------------------------------------------------------
    // Reads every parameter of the backup list, then the stored values of the
    // gains and the response level; the first refused read shows "command
    // [L9M n] failed" (or "[L9 n]") and gives FALSE. The backup and its
    // stored-gains flag are replaced only when every read went through.
    BOOL BackupParameters(CMSCommDlg* comm);
    // Writes the backup back in the same order; the first refused write shows
    // "command [L7M n] failed" and gives FALSE. When the auto tuning stored
    // its gains and response level, their stored values go back too ("L7"),
    // each before its working value. The response level (83) is written only
    // then, and with the servo on, because writing it with the servo off
    // starts the driver's own auto tuning. Until a restore has gone through
    // the stored values stay due, so a restore after a lost link can be
    // repeated once the link is back. A restore that went through settles
    // the debt (IsRestoreDue).
    BOOL RestoreParameters(CMSCommDlg* comm);
    // The driver of the backup owes nothing until a run or a score table
    // starts writing to it; from then until a restore or an applied cell
    // gives its values back, the backup is its driver's only record of them
    // and no other backup may replace it.
    void MarkRestoreDue(const DriverIdentity& driver);
    BOOL IsRestoreDue() const { return m_bRestoreDue ? TRUE : FALSE; }
    const DriverIdentity& RestoreOwner() const { return m_restoreOwner; }
    // The values were given back another way (an applied cell), or the user
    // gave them up.
    void SettleRestore() { m_bRestoreDue = false; }
    // Whether another tuner (another window's) owes the driver its values
    // from before a run. The port and the driver are shared: what a driver
    // is owed is one record for the program, so no second backup may take
    // the run's values for the driver's own.
    BOOL IsOwedElsewhere(const DriverIdentity& driver) const;
    // The same for parameters 1, 16, 17, 19 and 89.
    BOOL RestoreMotionParameters(CMSCommDlg* comm);
    // Cam curve, in-position range and sampling, 13 := 2 and 47 := 0; form 1
    // writes the working values ("L7M"), any other the stored ones ("L7").
    BOOL WriteMotionParameters(CMSCommDlg* comm, int form);
    // Parameter 19 := the check deviation limit (which = 1) or the motor one;
    // a refusal is shown and is failure code 1.
    BOOL WriteDeviationLimit(CMSCommDlg* comm, int which);
    // The drive preparation of a run: the motion parameters and parameter 67
    // at the type's full scale. 1 done; 0 after a refusal, which has been
    // shown, and the backed-up parameters written back.
    int PrepareTuningDrive(CMSCommDlg* comm, CRvSpeedDoc* doc);

    // ---- result table and programs -----------------------------------------
    // Fresh cells; both identity pairs := the type's full scale ("%ld") and
    // the model's time factor ("%.1f").
    void InitResultTable(CRvSpeedDoc* doc);
    // Empties and makes again the folder the table writes its files to: the
    // AI gain folder of the document's window, or the run's own folder while
    // a run builds its table apart; 1 ready.
    int PrepareResultFolder(CRvSpeedDoc* doc);
    // A run builds its table apart: the table shown and stored so far is set
    // aside with its files, and the run's table writes to a folder of its own.
    void BeginRunTable(CRvSpeedDoc* doc);
    // The run ends with a table to show: it and its files replace the ones
    // set aside. FALSE when its files could not be moved into the AI gain
    // folder: the table and files before the run stay, and DiscardRunTable
    // brings the table back.
    BOOL CommitRunTable(CRvSpeedDoc* doc);
    // The run ends without one: the table set aside comes back as it was and
    // the run's files go.
    void DiscardRunTable();
    // How CommitRunTable moves one file into the AI gain folder (a rename
    // when empty); tests make it fail.
    void SetFileMove(std::function<bool(const QString&, const QString&)> move) { m_fileMove = std::move(move); }
    // Monitor interval (parameter 1011), pulses per revolution ("L9M 1014 ")
    // and the test program n.
    BOOL StoreProgram(CMSCommDlg* comm, CRvSpeedDoc* doc);
    // The check program n + 1.
    BOOL StoreCheckProgram(CMSCommDlg* comm, CRvSpeedDoc* doc);
    // The check program stored, the stable flags cleared, the working record at (6, 0).
    BOOL PrepareCheckMove(CMSCommDlg* comm, CRvSpeedDoc* doc);
    BOOL DeletePrograms(CMSCommDlg* comm);

    // ---- the cell and its gains --------------------------------------------
    QString GetFileScaleText() const { return m_table.GetFileScaleText(); }
    QString GetFileFactorText() const { return m_table.GetFileFactorText(); }
    void ResetRecord(int g1, int g2);
    // P, raw I and D of the working record's cell from the gain table, I
    // written := raw I times the PRM72 value under test (4 decimals); FALSE
    // (in range 0, score 0) when a gain lies outside the driver's limits.
    BOOL ComputeCellGains(CRvSpeedDoc* doc);
    static BOOL CheckPidRangeForDriver(int typeCode, double iWritten, double p, double d, double iRaw);
    static BOOL CheckPidRange(const CPrmInfo* info, double iWritten, double p, double d, double iRaw);
    // The time of the measurement becomes the captions (channel 1, the record,
    // the page's label when services are given); then ComputeCellGains.
    BOOL BeginCellRecord(CAIGainViewServices* services, CRvSpeedDoc* doc);
    // Parameters 81 (P), 80 (I written), 82 (D): all three are sent; TRUE
    // only when all three were accepted.
    BOOL WritePidGains(CMSCommDlg* comm);
    BOOL SelectProgram(CMSCommDlg* comm, int n);
    // The range check of every cell not measured, into the table.
    void MarkGridByRange(CRvSpeedDoc* doc);

    // ---- moves and alarms --------------------------------------------------
    // 0 no alarm, 1 the query failed, 2 an alarm (reply holds it).
    int QueryAlarm(CMSCommDlg* comm, CRvSpeedDoc* doc, QString& reply);
    // TRUE once two position readings half a second apart agree within 0.05.
    BOOL WaitMotorStop(CMSCommDlg* comm);
    // TRUE when two position readings a second apart differ by more than 0.01.
    BOOL IsMoving(CMSCommDlg* comm);
    int CheckAlarm(CMSCommDlg* comm, CRvSpeedDoc* doc);
    // The alarm-check move (program n + 1); ok := 1 when it ran without alarm.
    BOOL RunCheckMove(CMSCommDlg* comm, CRvSpeedDoc* doc, int& ok, int form);
    // The test move (program n).
    BOOL RunTestMove(CMSCommDlg* comm, CRvSpeedDoc* doc, int form);
    // The driver's own auto tuning; TRUE when it ended without alarm.
    BOOL RunAutoTuning(CMSCommDlg* comm, CRvSpeedDoc* doc);

    // ---- capture and judgement ---------------------------------------------
    void RequestFirstTrace(CMSCommDlg* comm);
    void RequestSecondTrace(CMSCommDlg* comm);
    // How long the driver records a trace before it sends it.
    DWORD RecordingMs() const;
    // Waits until the link has collected the trace. FALSE, with the capture
    // stopped, when it did not complete in time or the link closed (failure
    // code 1 with the command) or Cancel was confirmed (code 0).
    BOOL WaitWhileBusy(CMSCommDlg* comm, const QString& command);
    // The link's 1000 samples into the first trace (which = 1) or the second.
    void TakeCapturedTrace(CMSCommDlg* comm, int which);
    // Both traces, the judgement, the record marked measured, stored in the
    // table and made the displayed cell. FALSE when a trace did not arrive.
    BOOL CaptureCellRecord(CMSCommDlg* comm, CRvSpeedDoc* doc);
    // The working record's score: -1 for an alarm, else 100 minus the two
    // settling-time penalties and the failed conditions' points, at least 0.
    void JudgeSettling();
    // The two settling-time penalties of a deviation trace (1000 samples).
    void ComputeTimePenalties(const double* x, int start, int window, int& t1, int& t2) const;
    int TimePenalty(int k, int start, double weight) const;
    // Peak of the first trace (smoothed as scope 1 is shown) in rpm, with its sign.
    double ComputePeakSpeed(CRvSpeedDoc* doc) const;
    // Rpm spin position for the record: "-2" to "10" by the peak's magnitude.
    QString GetRpmScaleText(CRvSpeedDoc* doc) const;
    static QString RpmScaleTextForPeak(double rpm);

    void StoreCurrentRecord();
    void ResetCurrentRecord();
    void StoreRecordAndReset();
    void StoreRecordAndLowerCandidate();

private:
    // Waits ms on the clock, running the pump between slices.
    void Wait(DWORD ms);
    int Pump();
    void ShowCommandFailed(CMSCommDlg* comm, const QString& command, UINT icon);
    // Writes the response level's stored and working values back with the
    // servo on; the command that could not be done, or an empty text.
    QString RestoreResponseLevel(CMSCommDlg* comm, const QString& stored, const QString& working);
    // Servo off, parameter 19 (WriteDeviationLimit's which; -1 leaves it),
    // the cell's gains, servo on, then program n selected and started.
    BOOL StartMove(CMSCommDlg* comm, int program, int deviationLimit);
    // An "L6" reading in degrees; FALSE when the query failed or gave no number.
    BOOL ReadPosition(CMSCommDlg* comm, double& position);

    int m_nFailure = kNoFailure;
    QString m_strFailure;
    CAIGainScoreMatrixTable m_table;
    CAIGainSpeedRecord m_record;
    CAIGainTuneCondition m_condition;
    std::function<int()> m_pump;
    std::unique_ptr<CAIGainScoreMatrixTable> m_pKeptTable;   // set aside while a run builds its own
    std::function<bool(const QString&, const QString&)> m_fileMove;
    bool m_bStoredGainsChanged = false;   // the auto tuning stored parameters 80 to 83
    bool m_bRestoreDue = false;
    DriverIdentity m_restoreOwner;
};
