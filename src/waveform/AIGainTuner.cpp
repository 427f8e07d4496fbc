#include "waveform/AIGainTuner.h"

#include "driver/MSCommDlg.h"
#include "driver/PrmInfoNV.h"
#include "driver/PrmInfoRPRK.h"
#include "driver/PrmInfoYP.h"
#include "driver/RvTypeCodes.h"
#include "driver/WaitCursor.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/SerialPort.h"
#include "platform/StringTable.h"
#include "shell/ChildFrame.h"
#include "shell/common/Utilities.h"
#include "waveform/AIGainViewServices.h"
#include "waveform/RvSpeedDoc.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSamples = CAIGainSpeedRecord::kSamples;
// Longest sleep between two runs of the event pump while the driver moves.
constexpr DWORD kWaitSlice = 50;
// Parameters the motion-parameter restore writes back.
constexpr int kMotionParams[] = {1, 16, 17, 19, 89};
// Parameter 83 is the response level. RestoreParameters writes it only after the driver's own
// tuning has run, and then with the servo switched on.
constexpr int kResponseLevel = 83;

// Wraps Format so that command names used in failure texts, such as "L7M 83", are built the same
// way in every place.
QString Command(const char* format, int n) { return Format(format, n); }

// Gives the position of param in list, or -1 when param is not in it. For example, a parameter
// found in the third slot gives 2.
template <size_t N>
int IndexIn(const std::array<int, N>& list, int param)
{
    const auto it = std::find(list.begin(), list.end(), param);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int BackupIndex(int param) { return IndexIn(CAIGainTuneCondition::kBackupParams, param); }
int StoredBackupIndex(int param) { return IndexIn(CAIGainTuneCondition::kStoredBackupParams, param); }

// Gives a range checker for the RK, RP, NV and YP type codes and null for any other code. Callers
// treat null as "out of range" or skip the check.
std::unique_ptr<CPrmInfo> MakePrmInfo(int typeCode)
{
    switch (typeCode) {
    case RvType::RK:
    case RvType::RP: return std::make_unique<CPrmInfoRPRK>();
    case RvType::NV: return std::make_unique<CPrmInfoNV>();
    case RvType::YP: return std::make_unique<CPrmInfoYP>();
    default: return nullptr;
    }
}

// A null document gives type code 0, which MakePrmInfo maps to no checker.
int TypeCodeOf(CRvSpeedDoc* doc) { return doc ? doc->GetTypeMng().GetType() : 0; }

} // namespace

namespace {

// Every tuner of the program, to find what is owed to a driver.
std::vector<const CAIGainTuner*>& Tuners()
{
    // Holds every live tuner. The constructor adds the tuner and the destructor removes it, so
    // IsOwedElsewhere only sees tuners that still exist.
    static std::vector<const CAIGainTuner*> tuners;
    return tuners;
}

} // namespace

CAIGainTuner::CAIGainTuner() { Tuners().push_back(this); }

CAIGainTuner::~CAIGainTuner() { std::erase(Tuners(), this); }

// Returns TRUE when any other tuner still has a restore due on the same driver. A restore stays
// due until RestoreParameters finishes every write.
BOOL CAIGainTuner::IsOwedElsewhere(const DriverIdentity& driver) const
{
    for (const CAIGainTuner* other : Tuners())
        if (other != this && other->m_bRestoreDue && other->m_restoreOwner == driver)
            return TRUE;
    return FALSE;
}

void CAIGainTuner::SetFailure(int code, const QString& text)
{
    m_nFailure = code;
    m_strFailure = text;
}

void CAIGainTuner::ClearFailure() { SetFailure(kNoFailure, QString()); }

// The four failures listed here leave no measured result to show. Every other code, kNoFailure
// included, allows the result to be shown.
BOOL CAIGainTuner::CanShowResult() const
{
    switch (m_nFailure) {
    case kNoAutoTuning:
    case kAutoTuningDeclined:
    case kAutoTuningFailed:
    case kFileFailed: return FALSE;
    default: return TRUE;
    }
}

// Every listed failure restores the backed-up parameters except kAlarmPersists. For a command
// failure the restore runs before the message, so any warning from the restore appears first. For
// the PID, motor-stop and stable-cell failures the user sees the message before the restore runs.
void CAIGainTuner::ReportFailure(CRvSpeedDoc* /*doc*/, CMSCommDlg* comm)
{
    const UINT icon = MB_OK | MB_ICONERROR;
    auto abnormalEnd = [&](const QString& tail) {
        RvMessageBoxId(nullptr, 6043, LoadStringId(6043) + tail, QString(), icon);
    };
    switch (m_nFailure) {
    case kCancelled:
    case kNoAutoTuning:
    case kAutoTuningDeclined:
    case kAutoTuningFailed:
        RestoreParameters(comm);
        break;
    case kCommandFailed:
        RestoreParameters(comm);
        abnormalEnd(QStringLiteral("\nFailure : ") + m_strFailure);
        break;
    case kProgramNotStored:
    case kAutoCellOutOfRange:
        RestoreParameters(comm);
        abnormalEnd(QString());
        break;
    case kPidNotWritten:
        AfxMessageBox(6042, icon);
        RestoreParameters(comm);
        break;
    case kMotorNotStopped:
        AfxMessageBox(3118, icon);
        RestoreParameters(comm);
        break;
    case kNoStableCell:
        AfxMessageBox(6049, icon);
        RestoreParameters(comm);
        break;
    case kFileFailed:
        AfxMessageBox(QStringLiteral("Tmp file I/O failure"), icon);
        RestoreParameters(comm);
        abnormalEnd(QString());
        break;
    case kAlarmPersists:
        // The driver holds an alarm it could not reset: nothing is written to it.
        abnormalEnd(QStringLiteral("\nALM : ") + m_strFailure);
        break;
    default:
        break;
    }
}

// ---- waits -------------------------------------------------------------------

int CAIGainTuner::Pump()
{
    // An installed pump replaces the default event processing. A return of 1 from it is read as a
    // cancel in WaitWhileBusy.
    if (m_pump)
        return m_pump();
    PumpEvents();
    return 0;
}

void CAIGainTuner::Wait(DWORD ms)
{
    // Keeps the interface responsive during long waits by pumping events at least every 50 ms.
    WaitDispatching(ms, kWaitSlice, [this] { Pump(); });
}

void CAIGainTuner::ShowCommandFailed(CMSCommDlg* comm, const QString& command, UINT icon)
{
    QString text;
    comm->FormatCommandFailed(text, command);
    RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | icon);
}

// ---- parameters ----------------------------------------------------------------

BOOL CAIGainTuner::BackupParameters(CMSCommDlg* comm)
{
    // All reads must succeed before anything is copied into the condition. A failed read shows a
    // warning naming the command and leaves the earlier backup untouched.
    if (!comm)
        return FALSE;
    // Read into a copy: a backup cut short must not replace the one before.
    std::array<QString, CAIGainTuneCondition::kBackupCount> working;
    std::array<QString, CAIGainTuneCondition::kStoredBackupCount> stored;
    // L9M reads each working value of the backup list.
    for (size_t i = 0; i < working.size(); ++i) {
        const int param = CAIGainTuneCondition::kBackupParams[i];
        if (!comm->ReadParamM(param, working[i])) {
            ShowCommandFailed(comm, Command("L9M %d", param), MB_ICONWARNING);
            return FALSE;
        }
    }
    // L9 reads the stored value of each parameter in the stored-backup list.
    for (size_t i = 0; i < stored.size(); ++i) {
        const int param = CAIGainTuneCondition::kStoredBackupParams[i];
        if (!comm->Query(Command("L9 %d\r\n", param), stored[i])) {
            ShowCommandFailed(comm, Command("L9 %d", param), MB_ICONWARNING);
            return FALSE;
        }
    }
    for (size_t i = 0; i < working.size(); ++i)
        m_condition.SetBackup(static_cast<int>(i), working[i]);
    for (size_t i = 0; i < stored.size(); ++i)
        m_condition.SetStoredBackup(static_cast<int>(i), stored[i]);
    // The flag tells about the values of this backup.
    m_bStoredGainsChanged = false;
    return TRUE;
}

void CAIGainTuner::MarkRestoreDue(const DriverIdentity& driver)
{
    m_bRestoreDue = true;
    m_restoreOwner = driver;
}

// Each backed-up parameter gets its working value back. When the driver's own tuning has changed
// stored values, the stored value is written first. The first failure stops the loop and shows a
// warning. m_bRestoreDue then stays set, so other tuners still see the restore as owed.
BOOL CAIGainTuner::RestoreParameters(CMSCommDlg* comm)
{
    if (!comm)
        return FALSE;
    for (int i = 0; i < CAIGainTuneCondition::kBackupCount; ++i) {
        const int param = CAIGainTuneCondition::kBackupParams[static_cast<size_t>(i)];
        const int stored = StoredBackupIndex(param);
        QString failed;
        // The response level is written only when the driver's own tuning ran. Any other time its
        // backed-up values are left alone.
        if (param == kResponseLevel) {
            if (!m_bStoredGainsChanged)
                continue;
            failed = RestoreResponseLevel(comm, m_condition.GetStoredBackup(stored), m_condition.GetBackup(i));
        } else {
            // The stored value first: writing it may also set the working one.
            const bool storedDue = m_bStoredGainsChanged && stored >= 0;
            if (storedDue && !comm->WriteParam(param, m_condition.GetStoredBackup(stored), 0, 0))
                failed = Command("L7 %d", param);
            else if (!comm->WriteParamM(param, m_condition.GetBackup(i)))
                failed = Command("L7M %d", param);
        }
        if (!failed.isEmpty()) {
            ShowCommandFailed(comm, failed, MB_ICONWARNING);
            return FALSE;
        }
    }
    // These flags are cleared only after a full restore. A partial restore can therefore be
    // retried.
    m_bStoredGainsChanged = false;
    m_bRestoreDue = false;
    return TRUE;
}

// Returns the command text of the first write that fails, or an empty string on success. The L21
// reply "M5" is taken as servo off. In that case the servo is switched on for the two writes and
// switched off again, whether or not the writes succeed.
QString CAIGainTuner::RestoreResponseLevel(CMSCommDlg* comm, const QString& stored, const QString& working)
{
    const QString storedWrite = Command("L7 %d", kResponseLevel);
    QString mode;
    if (!comm->Query(QStringLiteral("L21\r\n"), mode))
        return storedWrite;
    const bool servoWasOff = mode == u"M5";
    if (servoWasOff && !comm->ServoOn(0))
        return storedWrite;
    QString failed;
    if (!comm->WriteParam(kResponseLevel, stored, 0, 0))
        failed = storedWrite;
    else if (!comm->WriteParamM(kResponseLevel, working))
        failed = Command("L7M %d", kResponseLevel);
    if (servoWasOff)
        comm->ServoOff(0);
    return failed;
}

// Writes back the working values of parameters 1, 16, 17, 19 and 89 from the backup. It stops at
// the first refused write.
BOOL CAIGainTuner::RestoreMotionParameters(CMSCommDlg* comm)
{
    if (!comm)
        return FALSE;
    for (int param : kMotionParams) {
        if (!comm->WriteParamM(param, m_condition.GetBackup(BackupIndex(param)))) {
            ShowCommandFailed(comm, Command("L7M %d", param), MB_ICONWARNING);
            return FALSE;
        }
    }
    return TRUE;
}

// Form 1 writes working values (L7M) and any other form writes stored values (L7). The cam curve
// goes to 1, the in-position range to 16, its sampling to 17, 2 to parameter 13 and 0 to parameter
// 47.
BOOL CAIGainTuner::WriteMotionParameters(CMSCommDlg* comm, int form)
{
    if (!comm)
        return FALSE;
    const QString prefix = form == 1 ? QStringLiteral("L7M") : QStringLiteral("L7");
    const std::pair<int, int> writes[] = {{1, m_condition.m_nCamCurve},
                                          {16, m_condition.m_nInPosRange},
                                          {17, m_condition.m_nInPosSampling},
                                          {13, 2},
                                          {47, 0}};
    for (const auto& [param, value] : writes) {
        const QString command = Format("%s %d %d", prefix, param, value);
        QString text = command + QStringLiteral("\r\n");
        if (!comm->QueryInPlace(text)) {
            ShowCommandFailed(comm, command, MB_ICONWARNING);
            return FALSE;
        }
    }
    return TRUE;
}

// which 1 writes the check-move deviation limit to parameter 19, and any other value writes the
// motor deviation limit. A refusal records kCommandFailed with no text.
BOOL CAIGainTuner::WriteDeviationLimit(CMSCommDlg* comm, int which)
{
    if (!comm) {
        SetFailure(kCommandFailed, QString());
        return FALSE;
    }
    const int limit = which == 1 ? m_condition.m_nCheckDeviation : m_condition.m_nMotorDeviation;
    const QString command = Format("L7M 19 %ld", limit);
    QString text = command + QStringLiteral("\r\n");
    if (comm->QueryInPlace(text))
        return TRUE;
    ShowCommandFailed(comm, command, MB_ICONWARNING);
    SetFailure(kCommandFailed, QString());
    return FALSE;
}

// Returns 1 when the motion parameters and the full scale (parameter 67) were both accepted.
// Otherwise it returns 0 after restoring the backup.
int CAIGainTuner::PrepareTuningDrive(CMSCommDlg* comm, CRvSpeedDoc* doc)
{
    if (!comm || !doc)
        return 0;
    // A refusal half-way leaves parameters of the run in the driver: they go
    // back before the run ends.
    if (!WriteMotionParameters(comm, 1)) {
        RestoreParameters(comm);
        return 0;
    }
    const QString command = Format("L7M 67 %ld", doc->GetTypeMng().GetFullScale());
    QString text = command + QStringLiteral("\r\n");
    if (comm->QueryInPlace(text))
        return 1;
    ShowCommandFailed(comm, command, MB_ICONINFORMATION);
    RestoreParameters(comm);
    return 0;
}

// ---- result table and programs ---------------------------------------------------

void CAIGainTuner::InitResultTable(CRvSpeedDoc* doc)
{
    // The table is reset even without a document, so no cells from an earlier run remain.
    m_table.Reset();
    if (!doc)
        return;
    CRvTypeSpeedMng& mng = doc->GetTypeMng();
    // For example, a full scale of 3000 gives the identity text "3000". The same scale and
    // time-factor texts are set as both the file identity and the tuned identity.
    const QString scale = Format("%ld", mng.GetFullScale());
    const QString factor = Format("%.1f", mng.GetTimeFactor(doc->m_strModel));
    m_table.SetFileIdentity(scale, factor);
    m_table.SetTunedIdentity(scale, factor);
}

int CAIGainTuner::PrepareResultFolder(CRvSpeedDoc* /*doc*/)
{
    // Returns 0 without touching the disk when the table has no folder.
    const QString folder = m_table.GetFolder();
    if (folder.isEmpty())
        return 0;
    return PrepareFolder(folder, TRUE);
}

// The table before the run is swapped into m_pKeptTable, leaving m_table empty, and the run writes
// into the "AIGainRun" subfolder of the work folder. A second call while a table is already kept
// does nothing, so the first kept table is never overwritten.
void CAIGainTuner::BeginRunTable(CRvSpeedDoc* doc)
{
    if (!doc || m_pKeptTable)
        return;
    m_pKeptTable = std::make_unique<CAIGainScoreMatrixTable>();
    m_table.Swap(*m_pKeptTable);
    m_table.SetFolder(CChildFrame::SubfolderOf(doc->GetWorkFolder(), "AIGainRun"));
}

BOOL CAIGainTuner::CommitRunTable(CRvSpeedDoc* doc)
{
    // Without a kept table there is no run table to commit, so this counts as success.
    if (!m_pKeptTable)
        return TRUE;
    // The table before the run goes only once the run's files have replaced
    // its own; until then DiscardRunTable can bring it back.
    const QString folder = doc ? doc->GetAIGainFolder() : QString();
    // On failure the kept table and the run folder both stay, so DiscardRunTable can still restore
    // the earlier state.
    if (!ReplaceFolderFiles(folder, m_table.GetFolder(), m_fileMove))
        return FALSE;
    m_pKeptTable.reset();
    m_table.SetFolder(folder);
    return TRUE;
}

// Puts the table from before the run back and deletes the run's folder tree. It does nothing when
// no table is kept.
void CAIGainTuner::DiscardRunTable()
{
    if (!m_pKeptTable)
        return;
    const QString run = m_table.GetFolder();
    m_table.Swap(*m_pKeptTable);
    m_pKeptTable.reset();
    if (!run.isEmpty())
        DeleteFolderTree(run);
}

BOOL CAIGainTuner::StoreProgram(CMSCommDlg* comm, CRvSpeedDoc* doc)
{
    if (!comm || !doc)
        return FALSE;
    // The monitor interval goes to the document, to parameter 1011 and to the sample period. For
    // example, an interval of 2 gives a sample period of 0.002 s.
    const int interval = m_condition.GetMonitorInterval();
    doc->m_dInterval1 = interval;
    // The traces are judged at this interval: a refused write would judge
    // them at the wrong one.
    QString command = Format("L7M 1011 %d\r\n", interval);
    if (!comm->QueryInPlace(command)) {
        SetFailure(kCommandFailed, QStringLiteral("L7M 1011"));
        return FALSE;
    }
    m_condition.m_dSamplePeriod = interval / 1000.0;

    QString reply;
    bool number = false;
    // Parameter 1014 must read back as a positive integer. ComputePeakSpeed divides by this value.
    const int pulses = comm->Query(QStringLiteral("L9M 1014 \r\n"), reply) ? reply.trimmed().toInt(&number) : 0;
    if (!number || pulses <= 0) {
        SetFailure(kCommandFailed, QStringLiteral("L9M 1014"));
        return FALSE;
    }
    m_condition.m_nPulsesPerRev = pulses;

    // The test move is stored under the program number. The check move uses the next number, so
    // the default 998 uses programs 998 and 999.
    if (!comm->StoreProgram(Format("%d", m_condition.m_nProgramNo), m_condition.GetTestMoveText())) {
        SetFailure(kProgramNotStored, QString());
        return FALSE;
    }
    return TRUE;
}

BOOL CAIGainTuner::StoreCheckProgram(CMSCommDlg* comm, CRvSpeedDoc* doc)
{
    if (!comm || !doc)
        return FALSE;
    if (!comm->StoreProgram(Format("%d", m_condition.m_nProgramNo + 1), m_condition.GetCheckMoveText())) {
        SetFailure(kProgramNotStored, QString());
        return FALSE;
    }
    return TRUE;
}

// Clears the results of earlier check moves and starts a fresh record for cell (6, 0), ready for
// the check move.
BOOL CAIGainTuner::PrepareCheckMove(CMSCommDlg* comm, CRvSpeedDoc* doc)
{
    if (!comm || !doc || !StoreCheckProgram(comm, doc))
        return FALSE;
    m_condition.ClearCheckResults();
    ResetRecord(6, 0);
    return TRUE;
}

BOOL CAIGainTuner::DeletePrograms(CMSCommDlg* comm)
{
    if (!comm)
        return FALSE;
    // The second delete runs only when the first one succeeds.
    return comm->DeleteProgram(Format("%d", m_condition.m_nProgramNo)) &&
                   comm->DeleteProgram(Format("%d", m_condition.m_nProgramNo + 1))
               ? TRUE
               : FALSE;
}

// ---- the cell and its gains ------------------------------------------------------

void CAIGainTuner::ResetRecord(int g1, int g2)
{
    // Replaces the whole record, so traces, score and alarm text from the previous cell do not
    // carry over.
    m_record = CAIGainSpeedRecord();
    m_record.m_nG1 = g1;
    m_record.m_nG2 = g2;
}

BOOL CAIGainTuner::ComputeCellGains(CRvSpeedDoc* doc)
{
    const int g1 = m_record.m_nG1;
    const int g2 = m_record.m_nG2;
    m_record.m_dP = m_condition.GetPGain(g1, g2);
    m_record.m_dI = m_condition.GetIGain(g1, g2);
    m_record.m_dD = m_condition.GetDGain(g1, g2);
    m_record.m_dIWritten = RoundToDecimals(m_record.m_dI * m_table.GetFileFactorText().toDouble(), 4);
    // Without a gain table there are no gains to write.
    const bool inRange = m_condition.GetPidTable() &&
                         CheckPidRangeForDriver(TypeCodeOf(doc), m_record.m_dIWritten, m_record.m_dP, m_record.m_dD,
                                                m_record.m_dI);
    // A cell out of range gets score 0 and m_nInRange 0, and its gains are not meant to be
    // written.
    if (inRange) {
        m_record.m_nInRange = 1;
        return TRUE;
    }
    m_record.m_nInRange = 0;
    m_record.m_nScore = 0;
    return FALSE;
}

BOOL CAIGainTuner::CheckPidRangeForDriver(int typeCode, double iWritten, double p, double d, double iRaw)
{
    const std::unique_ptr<CPrmInfo> info = MakePrmInfo(typeCode);
    return info ? CheckPidRange(info.get(), iWritten, p, d, iRaw) : FALSE;
}

BOOL CAIGainTuner::CheckPidRange(const CPrmInfo* info, double iWritten, double p, double d, double iRaw)
{
    if (!info)
        return FALSE;
    const bool i1 = info->IsInRealRange(80, iWritten);
    const bool i2 = info->IsInRealRange(80, iRaw);
    const bool pOk = info->IsInRealRange(81, p);
    const bool dOk = info->IsInRealRange(82, d);
    return i1 && i2 && pOk && dOk ? TRUE : FALSE;
}

BOOL CAIGainTuner::BeginCellRecord(CAIGainViewServices* services, CRvSpeedDoc* doc)
{
    // The same time-stamp caption goes to the document's caption slot 1, to the record and to the
    // view.
    const QString caption = GetTimeStampText(1);
    if (doc)
        doc->SetCaption(1, caption);
    m_record.m_strCaption = caption;
    if (services)
        services->ShowCellCaption(caption);
    return ComputeCellGains(doc);
}

BOOL CAIGainTuner::WritePidGains(CMSCommDlg* comm)
{
    if (!comm)
        return FALSE;
    QString p = Format("L7M 81 %.4f\r\n", m_record.m_dP);
    QString i = Format("L7M 80 %.4f\r\n", m_record.m_dIWritten);
    QString d = Format("L7M 82 %.4f\r\n", m_record.m_dD);
    // All three writes are sent even when an earlier one fails, and the result is TRUE only if all
    // three succeed.
    const bool pOk = comm->QueryInPlace(p);
    const bool iOk = comm->QueryInPlace(i);
    const bool dOk = comm->QueryInPlace(d);
    return pOk && iOk && dOk ? TRUE : FALSE;
}

BOOL CAIGainTuner::SelectProgram(CMSCommDlg* comm, int n)
{
    if (!comm)
        return FALSE;
    QString command = Format("L16 %d\r\n", n);
    return comm->QueryInPlace(command);
}

// Marks whether each unmeasured cell's gains would fall in the driver's range. Cell (0, 0) and
// measured cells keep their marks. Cells are checked the same way as in ComputeCellGains.
void CAIGainTuner::MarkGridByRange(CRvSpeedDoc* doc)
{
    const std::unique_ptr<CPrmInfo> info = MakePrmInfo(TypeCodeOf(doc));
    if (!info)
        return;
    const double factor = m_table.GetFileFactorText().toDouble();
    for (int g1 = 0; g1 < CAIGainScoreMatrixTable::kSide; ++g1) {
        for (int g2 = 0; g2 < CAIGainScoreMatrixTable::kSide; ++g2) {
            if ((g1 == 0 && g2 == 0) || m_table.IsMeasured(g1, g2))
                continue;
            const double p = m_condition.GetPGain(g1, g2);
            const double d = m_condition.GetDGain(g1, g2);
            const double iRaw = m_condition.GetIGain(g1, g2);
            const double iWritten = RoundToDecimals(iRaw * factor, 4);
            m_table.SetRangeCheck(g1, g2, CheckPidRange(info.get(), iWritten, p, d, iRaw));
        }
    }
}

// ---- moves and alarms --------------------------------------------------------------

int CAIGainTuner::QueryAlarm(CMSCommDlg* comm, CRvSpeedDoc* /*doc*/, QString& reply)
{
    // Returns 0 for no alarm, 1 when there is no link or no L22 reply, and 2 when an alarm is
    // present. On 2, the reply text holds the alarm.
    if (!comm || !comm->Query(QStringLiteral("L22\r\n"), reply))
        return 1;
    return IsNoAlarm(reply) ? 0 : 2;
}

BOOL CAIGainTuner::ReadPosition(CMSCommDlg* comm, double& position)
{
    QString reply;
    if (!comm->Query(QStringLiteral("L6\r\n"), reply))
        return FALSE;
    bool number = false;
    // A reply that is not a finite number counts as a failed reading.
    position = reply.trimmed().toDouble(&number);
    return number && std::isfinite(position) ? TRUE : FALSE;
}

BOOL CAIGainTuner::WaitMotorStop(CMSCommDlg* comm)
{
    if (!comm)
        return FALSE;
    // Up to 300 rounds of two readings taken 500 ms apart, which is about 300 s in all. The motor
    // counts as stopped once two readings differ by less than 0.05. Running out of rounds returns
    // FALSE without setting a failure.
    for (int round = 0; round < 300; ++round) {
        double a = 0.0, b = 0.0;
        Wait(500);
        const BOOL first = ReadPosition(comm, a);
        Wait(500);
        const BOOL second = ReadPosition(comm, b);
        // A reading that does not come is no sign that the motor stopped.
        if (!first || !second) {
            SetFailure(kCommandFailed, QStringLiteral("L6"));
            return FALSE;
        }
        if (std::abs(a - b) < 0.05)
            return TRUE;
    }
    return FALSE;
}

BOOL CAIGainTuner::IsMoving(CMSCommDlg* comm)
{
    if (!comm)
        return FALSE;
    double a = 0.0, b = 0.0;
    // Each call takes about 2 s. A difference above 0.01 counts as moving.
    Wait(1000);
    const BOOL first = ReadPosition(comm, a);
    Wait(1000);
    const BOOL second = ReadPosition(comm, b);
    // Motion either way counts; without readings the alarm query that
    // follows tells whether the driver is still there.
    return first && second && std::abs(a - b) > 0.01 ? TRUE : FALSE;
}

// When an alarm is present, its text is kept in the record and the code waits for the motor to
// stop. It then switches the servo off, resets the alarm with S7 and queries again. kAlarmCleared
// means the reset worked; kAlarmPersisting keeps the alarm text as the failure text.
int CAIGainTuner::CheckAlarm(CMSCommDlg* comm, CRvSpeedDoc* doc)
{
    QString reply;
    switch (QueryAlarm(comm, doc, reply)) {
    case 0: return kAlarmNone;
    case 1: SetFailure(kCommandFailed, QStringLiteral("L22")); return kAlarmQueryFailed;
    default: break;
    }
    m_record.m_strAlarm = reply;
    if (!WaitMotorStop(comm)) {
        // A position reading that failed has set its own failure.
        if (m_nFailure != kCommandFailed)
            SetFailure(kMotorNotStopped, QString());
        return kAlarmNotStopped;
    }
    comm->ServoOff(0);
    QString reset = QStringLiteral("S7\r\n");
    if (!comm->QueryInPlace(reset)) {
        SetFailure(kCommandFailed, QStringLiteral("S7"));
        return kAlarmResetRefused;
    }
    switch (QueryAlarm(comm, doc, reply)) {
    case 0: return kAlarmCleared;
    case 1: SetFailure(kCommandFailed, QStringLiteral("L22")); return kAlarmQueryFailedAfterReset;
    default: SetFailure(kAlarmPersists, reply); return kAlarmPersisting;
    }
}

// Callers check comm for null before calling. The servo is off while the deviation limit and gains
// are written, and a negative deviationLimit skips the limit write. 0 and 1 pick the limit as in
// WriteDeviationLimit.
BOOL CAIGainTuner::StartMove(CMSCommDlg* comm, int program, int deviationLimit)
{
    comm->ServoOff(0);
    if (deviationLimit >= 0 && !WriteDeviationLimit(comm, deviationLimit))
        return FALSE;
    if (!WritePidGains(comm)) {
        SetFailure(kPidNotWritten, QString());
        return FALSE;
    }
    comm->ServoOn(0);
    // A program that was not selected or not started has not moved: its
    // alarm check would judge a move that never ran.
    if (!SelectProgram(comm, program)) {
        SetFailure(kCommandFailed, QStringLiteral("L16"));
        return FALSE;
    }
    QString start = QStringLiteral("S1\r\n");
    if (!comm->QueryInPlace(start)) {
        SetFailure(kCommandFailed, QStringLiteral("S1"));
        return FALSE;
    }
    return TRUE;
}

BOOL CAIGainTuner::RunCheckMove(CMSCommDlg* comm, CRvSpeedDoc* doc, int& ok, int form)
{
    if (!comm || !doc)
        return FALSE;
    // Form 1 writes the check deviation limit; any other form writes no limit.
    if (!StartMove(comm, m_condition.m_nProgramNo + 1, form == 1 ? 1 : -1))
        return FALSE;
    // Waits twice the check time, rounded up to whole seconds. For example, 1.2 s gives ceil(2.4)
    // = 3, so 3000 ms.
    Wait(static_cast<DWORD>(std::ceil(2 * m_condition.m_dCheckTime)) * 1000);
    // ok is 1 only when no alarm came. A cleared alarm still returns TRUE with ok 0. A failed
    // first query leaves ok unchanged.
    switch (CheckAlarm(comm, doc)) {
    case kAlarmNone: ok = 1; return TRUE;
    case kAlarmCleared: ok = 0; return TRUE;
    case kAlarmQueryFailed: return FALSE;
    default: ok = 0; return FALSE;
    }
}

BOOL CAIGainTuner::RunTestMove(CMSCommDlg* comm, CRvSpeedDoc* doc, int form)
{
    if (!comm || !doc)
        return FALSE;
    // Form 1 writes the motor deviation limit before the test move.
    if (!StartMove(comm, m_condition.m_nProgramNo, form == 1 ? 0 : -1))
        return FALSE;
    const double seconds = m_condition.GetMonitorInterval() + m_condition.m_dMoveTime + GetAIGainWaitTime();
    // The wait is held between 0 and 60000 ms.
    Wait(static_cast<DWORD>(std::clamp(seconds * 1000, 0.0, 60000.0)));
    switch (CheckAlarm(comm, doc)) {
    case kAlarmNone:
    case kAlarmCleared: comm->ServoOff(0); return TRUE;
    default: return FALSE;
    }
}

BOOL CAIGainTuner::RunAutoTuning(CMSCommDlg* comm, CRvSpeedDoc* doc)
{
    if (!comm || !doc)
        return FALSE;
    CRvTypeSpeedMng& mng = doc->GetTypeMng();
    // Parameter 89 gets the sample period. A restore returns it through the backup.
    QString speed = Format("L7M 89 %d\r\n", mng.GetSamplePeriod());
    comm->QueryInPlace(speed);
    Wait(1500);
    // Writing the response level starts the driver's own tuning, which stores
    // the gains it finds: neither they nor the level hold the values backed up.
    QString level = Format("L7 83 %d\r\n", mng.GetChannelCount());
    // The flag is set before the write, so a restore puts the stored values back even when the
    // reply to the write does not come.
    m_bStoredGainsChanged = true;
    comm->QueryInPlace(level);
    Wait(6000);
    // After 6 s the driver is polled while it keeps moving, at most 100 polls of about 2 s each.
    for (int polls = 0; polls < 100 && IsMoving(comm); ++polls) {
    }
    QString alarm;
    // The run is judged only by whether the L1 reply reports no alarm.
    return comm->Query(QStringLiteral("L1\r\n"), alarm) && IsNoAlarm(alarm) ? TRUE : FALSE;
}

// ---- capture and judgement ---------------------------------------------------------

void CAIGainTuner::RequestFirstTrace(CMSCommDlg* comm)
{
    // Receive mode 3 with a recording time captures the trace requested by L80 66. WaitWhileBusy
    // waits for the receive mode to return to 0.
    comm->SetRecvMode(3);
    comm->SetRecordingTime(RecordingMs());
    comm->SendData(QStringLiteral("L80 66\r\n"));
}

void CAIGainTuner::RequestSecondTrace(CMSCommDlg* comm)
{
    comm->SetRecvMode(3);
    comm->SetRecordingTime(RecordingMs());
    comm->SendData(QStringLiteral("L80 67\r\n"));
}

// For example, a monitor interval of 2 gives 2000 ms. An interval of 0 or less still gives 1000
// ms.
DWORD CAIGainTuner::RecordingMs() const
{
    // The monitor interval in ms of 1000 samples is that many seconds.
    return static_cast<DWORD>(1000 * std::max(m_condition.GetMonitorInterval(), 1));
}

BOOL CAIGainTuner::WaitWhileBusy(CMSCommDlg* comm, const QString& command)
{
    // The recording may still be running, then 1001 lines come over the line.
    SerialSettings settings;
    SerialSettings::Parse(comm->Settings(), settings);
    // Allows for 1001 lines of 12 characters each. If BitsPerCharacter gives 10 at 9600 baud, that
    // is about 12512 ms. With an interval of 2, the limit is 2 × 12512 + 2000 + 5000, about 32025
    // ms.
    const double wireMs = 1001.0 * 12 * settings.BitsPerCharacter() * 1000.0 / std::max(settings.baud, 1);
    const double limit = 2 * wireMs + RecordingMs() + 5000;
    const DWORD start = GetTickCount();
    while (comm->GetRecvMode() != 0 && comm->IsPortOpen()) {
        // A pump return of 1 is a user cancel. It stops the receive and records kCancelled.
        if (Pump() == 1) {
            comm->SetRecvMode(0);
            SetFailure(kCancelled, QString());
            return FALSE;
        }
        // The pump may have let the receive finish, so the mode is checked again before the
        // timeout test.
        if (comm->GetRecvMode() == 0)
            break;
        if (GetTickCount() - start > limit) {
            comm->SetRecvMode(0);
            SetFailure(kCommandFailed, command);
            return FALSE;
        }
        comm->Comm().WaitForInput(20);
    }
    // A port that closed during the wait fails with the command as the failure text.
    if (!comm->IsPortOpen()) {
        SetFailure(kCommandFailed, command);
        return FALSE;
    }
    return TRUE;
}

void CAIGainTuner::TakeCapturedTrace(CMSCommDlg* comm, int which)
{
    CWaitCursor wait;
    // which 1 fills the first trace and any other value fills the second. The first trace is the
    // one that is scored and that gives the peak speed.
    CAIGainSpeedRecord::Trace& trace = which == 1 ? m_record.m_first : m_record.m_second;
    for (int i = 0; i < kSamples; ++i)
        trace[static_cast<size_t>(i)] = comm->m_pValues[i];
}

BOOL CAIGainTuner::CaptureCellRecord(CMSCommDlg* comm, CRvSpeedDoc* /*doc*/)
{
    if (!comm)
        return FALSE;
    // The traces are taken one after the other. Each request waits until its data arrive before
    // the next one is sent.
    RequestFirstTrace(comm);
    if (!WaitWhileBusy(comm, QStringLiteral("L80 66")))
        return FALSE;
    TakeCapturedTrace(comm, 1);
    RequestSecondTrace(comm);
    if (!WaitWhileBusy(comm, QStringLiteral("L80 67")))
        return FALSE;
    TakeCapturedTrace(comm, 0);
    // Judging comes before the record is stored, so the table gets the score. The measured cell
    // then becomes the condition's shown cell.
    JudgeSettling();
    m_record.m_nMeasured = 1;
    StoreCurrentRecord();
    m_condition.m_nShownG1 = m_record.m_nG1;
    m_condition.m_nShownG2 = m_record.m_nG2;
    return TRUE;
}

void CAIGainTuner::JudgeSettling()
{
    CAIGainSpeedRecord& r = m_record;
    // A record holding an alarm is scored -1 and its trace is not examined.
    if (!r.HasNoAlarm()) {
        r.m_nScore = -1;
        return;
    }
    // Judging starts at the sample count the record gives and runs for the judge window over the
    // integrated trace.
    const int start = r.CountSamples();
    const int window = m_condition.GetJudgeWindow();
    std::array<double, kSamples> x{};
    r.Integrate(x.data());

    std::array<_STCONDITIONSCORE, CAIGainTuneCondition::kConditions> rows{};
    for (int i = 0; i < CAIGainTuneCondition::kConditions; ++i)
        if (m_condition.IsConditionEnabled(i))
            rows[static_cast<size_t>(i)].band = m_condition.GetConditionBand(i);

    // Samples past the end of the trace are not examined.
    const int end = std::min(start + window, kSamples);
    // For each enabled condition, a count is added each time the trace moves from inside the band,
    // or from the other side, to above +band or below -band. The first sample adds no count. For
    // example, with band 1 and samples 0.5, 2, -2, 2, the count is 3.
    for (int j = start; j < end; ++j) {
        const double v = x[static_cast<size_t>(j)];
        for (int i = 0; i < CAIGainTuneCondition::kConditions; ++i) {
            if (!m_condition.IsConditionEnabled(i))
                continue;
            _STCONDITIONSCORE& row = rows[static_cast<size_t>(i)];
            const double b = row.band;
            if (-b <= v && v <= b) {
                row.zone = 2;
            } else if (j == start) {
                if (v > b)
                    row.zone = 3;
            } else if (v > b) {
                if (row.zone != 1)
                    ++row.count;
                row.zone = 1;
            } else {
                if (row.zone != 3)
                    ++row.count;
                row.zone = 3;
            }
        }
    }
    long long penalties = 0;
    for (int i = 0; i < CAIGainTuneCondition::kConditions; ++i) {
        _STCONDITIONSCORE& row = rows[static_cast<size_t>(i)];
        // A condition costs its minus points only when its count reaches its times setting.
        row.penalty = m_condition.IsConditionEnabled(i) && row.count >= m_condition.GetConditionTimes(i)
                          ? m_condition.GetConditionMinus(i)
                          : 0;
        penalties += row.penalty;
    }
    int t1 = 0, t2 = 0;
    ComputeTimePenalties(x.data(), start, window, t1, t2);
    // For example, t1 3, t2 5 and penalties of 10 give a score of 82.
    const long long score = 100LL - t2 - t1 - penalties;
    // Settings from the registry may hold any number: the score stays within 0..100.
    r.m_nScore = static_cast<int>(std::clamp<long long>(score, 0, 100));
}

void CAIGainTuner::ComputeTimePenalties(const double* x, int start, int window, int& t1, int& t2) const
{
    const double b1 = m_condition.GetStabilityBand(1);
    const double b2 = m_condition.GetStabilityBand(2);
    int k1 = -1, k2 = -1;
    // Scans backwards from the end of the window for the last sample whose size exceeds each
    // stability band. A band that is never exceeded costs nothing.
    const int last = std::min(start + window, kSamples - 1);
    for (int k = last; k >= start && (k1 < 0 || k2 < 0); --k) {
        const double v = std::abs(x[k]);
        if (k1 < 0 && v > b1)
            k1 = k;
        if (k2 < 0 && v > b2)
            k2 = k;
    }
    t1 = TimePenalty(k1, start, m_condition.m_dStab1Weight);
    t2 = TimePenalty(k2, start, m_condition.m_dStab2Weight);
}

int CAIGainTuner::TimePenalty(int k, int start, double weight) const
{
    if (k < 0)
        return 0;
    // Converts the number of samples from the start into ms and weights it. With a period of 0.002
    // s, 50 samples are 100 ms; a weight of 0.1 makes that 10 points.
    const double points = (k - start) * m_condition.m_dSamplePeriod * 1000 * weight;
    return std::isfinite(points) ? RoundToInt(std::clamp(points, -1e6, 1e6)) : 0;
}

double CAIGainTuner::ComputePeakSpeed(CRvSpeedDoc* doc) const
{
    CAIGainSpeedRecord::Trace v = m_record.m_first;
    // Each pass, up to 10, averages neighbouring samples. The last sample is never changed.
    const int passes = doc ? std::clamp(doc->m_nFilter1, 0, 10) : 0;
    for (int p = 0; p < passes; ++p)
        for (int k = 0; k < kSamples - 1; ++k)
            v[static_cast<size_t>(k)] = (v[static_cast<size_t>(k)] + v[static_cast<size_t>(k) + 1]) * 0.5;
    // The peak keeps its sign but is chosen by its size.
    double peak = v[0];
    for (int k = 1; k < kSamples; ++k)
        if (std::abs(v[static_cast<size_t>(k)]) > std::abs(peak))
            peak = v[static_cast<size_t>(k)];
    const int interval = m_condition.GetMonitorInterval();
    const int pulses = m_condition.m_nPulsesPerRev;
    if (interval <= 0 || pulses <= 0)
        return 0.0;
    // Converts the peak into rpm. For example, a peak of 100 with an interval of 2 and 1000 pulses
    // gives 100 / 2 × 60000 / 1000 = 3000.
    return peak / interval * 60000 / pulses;
}

QString CAIGainTuner::GetRpmScaleText(CRvSpeedDoc* doc) const { return RpmScaleTextForPeak(ComputePeakSpeed(doc)); }

QString CAIGainTuner::RpmScaleTextForPeak(double rpm)
{
    // The test move runs backwards first, so its peak is often negative: the
    // scale follows the peak's size.
    const double r = std::abs(rpm);
    static const struct {
        double bound;
        const char* text;
    } kScales[] = {{2, "10"}, {4, "9"},    {5, "8"},    {8, "7"},   {10, "6"},  {20, "5"},
                   {25, "4"}, {40, "3"},   {50, "2"},   {100, "1"}, {200, "0"}, {400, "-1"}};
    // The first bound at or above the size picks the text. For example, 30 gives "3", and anything
    // above 400 gives "-2".
    for (const auto& s : kScales)
        if (r <= s.bound)
            return QString::fromLatin1(s.text);
    return QStringLiteral("-2");
}

void CAIGainTuner::StoreCurrentRecord() { m_table.StoreRecord(m_record); }

void CAIGainTuner::ResetCurrentRecord() { m_record = CAIGainSpeedRecord(); }

void CAIGainTuner::StoreRecordAndReset()
{
    StoreCurrentRecord();
    ResetCurrentRecord();
}

// The condition lowers its G2 candidate before the record is stored and reset.
void CAIGainTuner::StoreRecordAndLowerCandidate()
{
    m_condition.LowerCandidateG2(1);
    StoreRecordAndReset();
}
