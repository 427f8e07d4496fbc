#include "waveform/AIGainCommand.h"

#include "driver/CommDlgAccess.h"
#include "driver/MSCommDlg.h"
#include "driver/RvTypeSpeedMng.h"
#include "driver/WaitCursor.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/WindowStack.h"
#include "shell/FrameUtilities.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/Utilities.h"
#include "waveform/AIGainTuneDlg.h"
#include "waveform/AIGainTuner.h"
#include "waveform/AIGainViewServices.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/RvSpeedView.h"

#include <QScopeGuard>
#include <QWidget>

namespace {

constexpr int kStatus = CRvSpeedView::IDC_STATUS;

using Step = CAIGainViewServices::ProgressStep;

const QString& TmpFileFailure()
{
    static const QString text = QStringLiteral("Tmp file I/O failure");
    return text;
}

} // namespace

CAIGainCommand::CAIGainCommand(CRvSpeedView& view) : m_view(view) {}

CAIGainCommand::~CAIGainCommand() = default;

CAIGainScoreMatrixDlg& CAIGainCommand::ScoreDlg()
{
    if (!m_pScoreDlg)
        m_pScoreDlg = std::make_unique<CAIGainScoreMatrixDlg>(this);
    return *m_pScoreDlg;
}

CRvSpeedDoc* CAIGainCommand::Doc() { return m_view.GetSpeedDoc(); }

BOOL CAIGainCommand::EnsureLinkUsable()
{
    if (!m_view.Capture().EnsureLinkUsable(TRUE, &m_hold))
        return FALSE;
    m_view.SetItemText(kStatus, QString());
    return TRUE;
}

void CAIGainCommand::ShowCommandFailed(CMSCommDlg& link, const QString& command, UINT icon)
{
    QString text;
    link.FormatCommandFailed(text, command);
    RvMessageBoxId(&m_view, IDS_COMMAND_FAILED, text, QString(), MB_OK | icon);
}

void CAIGainCommand::SwitchToSingleScope(CRvSpeedDoc& doc)
{
    if (!doc.m_bDoubleScope)
        return;
    doc.m_bDoubleScope = 0;
    m_view.ShowSingleScope();
    UpdateViews();
}

void CAIGainCommand::UpdateViews()
{
    if (CRvSuiteDoc* settings = m_view.GetDocument())
        settings->UpdateAllViews(nullptr);
}

void CAIGainCommand::EnablePageControls(BOOL enable) { m_view.LockPageControls(enable == FALSE); }

// ---------------------------------------------------------------------------
// Command 6003

BOOL CAIGainCommand::PrepareRun(CRvSpeedDoc& doc, CMSCommDlg& link, int& areaChoice)
{
    if (!doc.GetTypeMng().CheckNewGenType(1))
        return FALSE;
    CAIGainTuner& tuner = doc.GetTuner();
    // Another driver still waits for its values from before an earlier run:
    // this run's backup would replace the only record of them.
    if (tuner.IsRestoreDue() && tuner.RestoreOwner() != m_run) {
        if (RvMessageBoxId(&m_view, IDS_GIVE_UP_OWED, LoadStringId(IDS_GIVE_UP_OWED), QString(),
                           MB_YESNO | MB_ICONQUESTION)
            != IDYES)
            return FALSE;
        tuner.SettleRestore();
    }
    if (!doc.GetTypeMng().IsGainSwitchZero(&link)) {
        if (!doc.GetTypeMng().IsTypeNV()) {
            RvMessageBoxId(&m_view, IDS_NOT_ZERO, LoadStringId(IDS_NOT_ZERO), QString(), MB_OK | MB_ICONWARNING);
            return FALSE;
        }
        if (!doc.GetTypeMng().ClearGainSwitchPrms(&link)) {
            RvMessageBoxId(&m_view, IDS_NOT_CLEARED, LoadStringId(IDS_NOT_CLEARED), QString(), MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    }
    if (!link.ServoOff(1))
        return FALSE;
    QString alarm = QStringLiteral("L1\r\n");
    if (!link.QueryInPlace(alarm)) {
        ShowCommandFailed(link, QStringLiteral("L1"), MB_ICONWARNING);
        return FALSE;
    }
    if (!IsNoAlarm(alarm)) {
        QString reset = QStringLiteral("S7\r\n");
        if (!link.QueryInPlace(reset)) {
            RvMessageBoxId(&m_view, IDS_ALARM_NOT_RESET, LoadStringId(IDS_ALARM_NOT_RESET), QString(),
                           MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    }
    // Still owed to this driver, the backup stays: it holds the values from
    // before the earlier run, which are the ones to give back.
    if (!tuner.IsRestoreDue() && !tuner.BackupParameters(&link))
        return FALSE;
    m_view.ResetTuneCondition();

    CAIGainTuneDlg start(&m_view, &doc, m_view.GetSelectedGraph());
    start.SetRunHold(&m_hold);
    if (start.DoModal() != IDOK)
        return FALSE;
    // From here on the run writes to this driver, and to no other.
    tuner.MarkRestoreDue(m_run);
    if (!m_view.PrepareTuningDrive())
        return FALSE;
    m_view.SelectGraph(doc.m_nGraph1);
    areaChoice = start.m_nAreaChoice;
    doc.m_nTuneAreaMode = areaChoice;
    return TRUE;
}

void CAIGainCommand::OnAIGainTuning()
{
    CRvSpeedDoc* pDoc = Doc();
    if (!pDoc)
        return;
    // A second run would take its backup from the values of the run whose
    // table is still open here, and leave that table's Cancel nothing to give.
    if (m_pScoreDlg && m_pScoreDlg->isVisible() && m_pScoreDlg->GetTuningRunFlag() == 1) {
        RvMessageBoxId(&m_view, IDS_TABLE_OPEN, LoadStringId(IDS_TABLE_OPEN), QString(), MB_OK | MB_ICONWARNING);
        ShowInFront(*m_pScoreDlg);
        return;
    }
    if (!CDriverHold::CheckWriteAlone(&m_view, &m_hold) || !EnsureLinkUsable())
        return;
    CWaitCursor wait;
    CMSCommDlg* pLink = GetCommDlg();
    if (!pLink)
        return;
    CRvSpeedDoc& doc = *pDoc;
    CMSCommDlg& link = *pLink;
    CAIGainTuner& tuner = doc.GetTuner();
    CAIGainTuneCondition& condition = tuner.Condition();
    // From the first exchange to the table (or the end without one) the
    // driver is this run's alone.
    const RunHold running(*this, CDriverHold::Doing::Measuring);

    m_view.ReadDriverIdentity(&m_hold);
    QString serial = QStringLiteral("L89\r\n");
    link.QueryInPlace(serial);
    // A driver that fell silent is not another driver: the link has said so,
    // and nothing more is asked or tried. Its last serial number stays.
    if (!link.IsPortOpen() || serial == u"Com Err")
        return;
    doc.m_strSerialNo = serial;
    m_view.SetItemText(CRvSpeedView::IDC_SERIAL, serial);
    m_run = DriverIdentity{doc.m_strDriverType, doc.m_strModel, serial};
    m_reach = Reach::kTuned;
    if (RefuseBackupOwedElsewhere(m_run))
        return;

    int areaChoice = 0;
    if (!PrepareRun(doc, link, areaChoice))
        return;
    // The run's waits dispatch every event, before its progress box shows
    // too: the main window takes no input until the run ends.
    EnableMainWindow(&running, FALSE);
    const auto enable = qScopeGuard([&running] { EnableMainWindow(&running, TRUE); });
    // The drive preparation has written the run's parameters: every end
    // from here on gives the driver its own back.
    if (!condition.CreatePidTable(doc.m_strModel, doc.GetTypeMng().GetType()) || !condition.GetPidTable()) {
        RvMessageBox(&m_view, QStringLiteral("Gain table creation failure"), QString(), MB_OK | MB_ICONWARNING);
        tuner.RestoreParameters(&link);
        return;
    }
    SwitchToSingleScope(doc);

    tuner.ClearFailure();
    m_view.SetItemText(kStatus, LoadStringId(IDS_RUNNING));
    m_view.SetAbortFlag(0);
    bool failed = false;
    bool showResult = true;
    // The run's table replaces the one shown and stored so far only when the
    // run ends with a table to show.
    tuner.BeginRunTable(&doc);

    CAIGainSearch search(doc, &link, m_view);
    BOOL staged = FALSE;
    if (condition.m_bAutoTuning == 1) {
        doc.m_nTuneResultView = Step::kAutoTuning;
        staged = search.TuneWithAutoTuning();
    } else {
        doc.m_nTuneResultView = Step::kAlarmCheck;
        if (tuner.PrepareResultFolder(&doc) != 1)
            tuner.SetFailure(CAIGainTuner::kFileFailed, QString());
        else
            staged = areaChoice == 1 ? search.TuneSelectedArea() : search.TuneByScan();
    }
    if (!staged) {
        ReportFailure(doc, link, m_run);
        failed = true;
        showResult = false;
    }

    if (m_view.GetAbortFlag() == 0 && !failed && areaChoice == 0) {
        doc.m_nTuneResultView = condition.m_nTuningMode == 0 ? Step::kSpeedSearch2 : Step::kAdjustSearch2;
        condition.m_nStartG1 = condition.m_nCurrentG1;
        condition.m_nStartG2 = condition.m_nCurrentG2;
        tuner.Table().SetAdoptedCell(condition.m_nCurrentG1, condition.m_nCurrentG2);
        m_view.UpdateProgress(&doc);
        const BOOL found = condition.m_nTuningMode == 0 ? search.SearchGainArea() : search.SearchGainAreaNext();
        if (!found) {
            ReportFailure(doc, link, m_run);
            // The cells measured so far are another driver's result only
            // when that driver still answers.
            showResult = m_reach != Reach::kOther && tuner.CanShowResult() != FALSE;
        }
    }
    m_view.HideProgress();
    m_view.SetItemText(kStatus, QString());

    if (showResult) {
        tuner.MarkGridByRange(&doc);
        if (tuner.Table().Save(1) && tuner.CommitRunTable(&doc)) {
            CAIGainScoreMatrixDlg& dlg = ScoreDlg();
            if (dlg.GetTuningRunFlag() == 0)
                SetScoreDlgResult(1);
            dlg.SetTuningRunFlag(1);
            m_tuned = m_run;
            dlg.SetDocuments(&doc, &tuner.Table());
            dlg.ShowResult(m_run.type, m_run.model, m_run.serial, doc.m_nGraph1);
            dlg.ShowDialog();
            if (m_reach == Reach::kTuned)
                link.ServoOff(0);
            return;
        }
        // Nothing to show for the run: the driver gets its parameters back.
        RvMessageBox(&m_view, TmpFileFailure(), QString(), MB_OK | MB_ICONERROR);
        if (m_reach == Reach::kTuned)
            tuner.RestoreParameters(&link);
    }
    tuner.DiscardRunTable();
    EndWithoutResult(doc, link);
}

void CAIGainCommand::ReportFailure(CRvSpeedDoc& doc, CMSCommDlg& link, const DriverIdentity& driver)
{
    CAIGainTuner& tuner = doc.GetTuner();
    const int code = tuner.GetFailureCode();
    m_reach = Reach::kTuned;
    // The link was lost on the way: the driver would keep the run's values,
    // its stored gains among them, so the user is asked to open it again for
    // the restore, which goes only to the driver the run was tuning.
    if (!link.IsPortOpen() && code != CAIGainTuner::kNoFailure && code != CAIGainTuner::kAlarmPersists) {
        m_reach = EnsureLinkUsable() ? WhoAnswers(link, driver) : Reach::kPortClosed;
        if (m_reach != Reach::kTuned) {
            TellNotWritten(m_reach);
            return;
        }
    }
    tuner.ReportFailure(&doc, &link);
}

CAIGainCommand::Reach CAIGainCommand::WhoAnswers(CMSCommDlg& link, const DriverIdentity& driver)
{
    auto failed = [&link] { return link.IsPortOpen() ? Reach::kOther : Reach::kPortClosed; };
    if (!link.IsPortOpen())
        return Reach::kPortClosed;
    // Read apart from the page's identity, which keeps its texts when the
    // driver cannot be identified.
    CRvTypeSpeedMng probe;
    QString type, model, rom;
    double version = 0.0;
    if (!probe.IdentifyDriver(&link, type, model, rom, version))
        return failed();
    // A driver may refuse to tell its serial number: "*" is its answer.
    QString serial = QStringLiteral("L89\r\n");
    link.QueryInPlace(serial);
    if (!link.IsPortOpen() || serial == u"Com Err")
        return failed();
    return DriverIdentity{type, model, serial} == driver ? Reach::kTuned : Reach::kOther;
}

BOOL CAIGainCommand::ReachTunedDriver(CMSCommDlg& link)
{
    CAIGainTuner& tuner = Doc()->GetTuner();
    const Reach reach = m_tuned ? WhoAnswers(link, *m_tuned) : Reach::kOther;
    if (reach != Reach::kTuned) {
        TellNotWritten(reach);
        return FALSE;
    }
    if (tuner.IsRestoreDue()) {
        if (tuner.RestoreOwner() == *m_tuned)
            return TRUE;
        // The values owed belong to the driver of a later run: they must not
        // be written into this one.
        TellNotWritten(Reach::kOther);
        return FALSE;
    }
    // The table was shown while another driver answered: nothing was backed
    // up then.
    if (RefuseBackupOwedElsewhere(*m_tuned) || !tuner.BackupParameters(&link))
        return FALSE;
    tuner.MarkRestoreDue(*m_tuned);
    return TRUE;
}

void CAIGainCommand::TellNotWritten(Reach reach)
{
    if (reach == Reach::kOther)
        RvMessageBoxId(&m_view, IDS_OTHER_DRIVER, LoadStringId(IDS_OTHER_DRIVER), QString(), MB_OK | MB_ICONERROR);
    else if (reach == Reach::kPortClosed)
        RvMessageBoxId(&m_view, IDS_VALUES_KEPT, LoadStringId(IDS_VALUES_KEPT), QString(), MB_OK | MB_ICONWARNING);
}

BOOL CAIGainCommand::RefuseBackupOwedElsewhere(const DriverIdentity& driver)
{
    CRvSpeedDoc* doc = Doc();
    if (!doc || !doc->GetTuner().IsOwedElsewhere(driver))
        return FALSE;
    // A backup now would read the other run's values as the driver's own.
    RvMessageBoxId(&m_view, IDS_OWED_ELSEWHERE, LoadStringId(IDS_OWED_ELSEWHERE), QString(), MB_OK | MB_ICONWARNING);
    return TRUE;
}

void CAIGainCommand::ShowGraphOfChannel1(CRvSpeedDoc& doc)
{
    // The run wrote its cells' times into channel 1's caption and its own
    // interval, while the channel still holds a wave of before: it shows its
    // graph again, so the caption and the time axis describe the wave shown.
    doc.RestoreWave(doc.GetWaveFilePath(doc.m_nGraph1), 1);
    m_view.ShowCellCaption(doc.GetCaption(1));
}

void CAIGainCommand::EndWithoutResult(CRvSpeedDoc& doc, CMSCommDlg& link)
{
    doc.m_nTuneResultView = Step::kNoResult;
    ShowGraphOfChannel1(doc);
    // Only the run's own driver, and only over an open port.
    const bool write = m_reach == Reach::kTuned && link.IsPortOpen();
    if (write)
        doc.GetTuner().DeletePrograms(&link);
    if (CRvSuiteDoc* settings = m_view.GetDocument())
        settings->UpdateAllViews(&m_view, 0);
    if (write)
        link.ServoOff(0);
}

// ---------------------------------------------------------------------------
// Command 6027 and the score table's control states

void CAIGainCommand::OnScoreTable()
{
    CRvSpeedDoc* doc = Doc();
    if (!doc)
        return;
    CAIGainScoreMatrixDlg& dlg = ScoreDlg();
    dlg.SetGraphNumber(m_view.GetSelectedGraph());
    if (dlg.isVisible()) {
        ShowInFront(dlg);
        return;
    }
    CAIGainTuner& tuner = doc->GetTuner();
    // The close gives back what the tuned driver holds now, unless it is
    // still owed its values from before a run: that backup stays.
    if (dlg.GetTuningRunFlag() == 1 && !tuner.IsRestoreDue()) {
        if (!CDriverHold::CheckExchangeAlone(&m_view) || !EnsureLinkUsable())
            return;
        CMSCommDlg* link = GetCommDlg();
        if (!link)
            return;
        // Another driver's values would later be written into the tuned one:
        // with another driver on the port the table is only looked at.
        const Reach reach = m_tuned ? WhoAnswers(*link, *m_tuned) : Reach::kOther;
        if (reach == Reach::kPortClosed)
            return;   // the driver stopped answering; the link has said so
        if (reach == Reach::kTuned) {
            if (RefuseBackupOwedElsewhere(*m_tuned) || !tuner.BackupParameters(link))
                return;
            tuner.MarkRestoreDue(*m_tuned);
        }
    }
    SwitchToSingleScope(*doc);
    doc->m_nTuneResultView = Step::kFirstStageDone;
    if (dlg.GetTuningRunFlag() == 0) {
        tuner.Condition().CreatePidTable(doc->m_strModel, doc->GetTypeMng().GetType());
        dlg.SetDocuments(doc, &tuner.Table());
        dlg.ShowResult(doc->m_strDriverType, doc->m_strModel, doc->m_strSerialNo, doc->m_nGraph1);
        int rangeCheckDone = 0;
        if (tuner.Table().Open(tuner.GetFileScaleText(), tuner.GetFileFactorText(), rangeCheckDone, TRUE)) {
            // The grid shows the stored table just read, not what the table held before.
            dlg.FillGrid();
            dlg.ShowAdoptedValues(dlg.Browser().GetChosenG1(), dlg.Browser().GetChosenG2());
            SetScoreDlgViewOnly();
        } else {
            SetScoreDlgResult(0);
        }
    }
    dlg.ShowDialog();
    dlg.ClearFirstShowFlag();
    UpdateViews();
}

void CAIGainCommand::SetScoreDlgViewOnly()
{
    CAIGainScoreMatrixDlg& dlg = ScoreDlg();
    for (int id : {int(CAIGainScoreMatrixDlg::IDC_REACQUIRE), int(CAIGainScoreMatrixDlg::IDC_GRAPH), IDOK})
        dlg.GetDlgItem(id)->setEnabled(false);
    dlg.GetDlgItem(IDCANCEL)->hide();
    dlg.GetDlgItem(CAIGainScoreMatrixDlg::IDC_CLOSE)->show();
    dlg.GetDlgItem(CAIGainScoreMatrixDlg::IDC_CLOSE)->setEnabled(true);
    dlg.GetDlgItem(CAIGainScoreMatrixDlg::IDC_NOTE_NO_RUN)->show();
    dlg.GetDlgItem(CAIGainScoreMatrixDlg::IDC_NOTE_APPLY)->hide();
}

void CAIGainCommand::SetScoreDlgResult(int show)
{
    CAIGainScoreMatrixDlg& dlg = ScoreDlg();
    const bool on = show != 0;
    for (int id : {int(CAIGainScoreMatrixDlg::IDC_REACQUIRE), int(CAIGainScoreMatrixDlg::IDC_GRAPH), IDOK})
        dlg.GetDlgItem(id)->setEnabled(on);
    dlg.GetDlgItem(IDCANCEL)->setVisible(on);
    dlg.GetDlgItem(CAIGainScoreMatrixDlg::IDC_CLOSE)->setVisible(!on);
    dlg.GetDlgItem(CAIGainScoreMatrixDlg::IDC_CLOSE)->setEnabled(!on);
    dlg.GetDlgItem(CAIGainScoreMatrixDlg::IDC_NOTE_NO_RUN)->hide();
    dlg.GetDlgItem(CAIGainScoreMatrixDlg::IDC_NOTE_APPLY)->setVisible(on);
    for (int id : {CAIGainScoreMatrixDlg::IDC_PRM67_SPIN, CAIGainScoreMatrixDlg::IDC_PRM67,
                   CAIGainScoreMatrixDlg::IDC_PRM72_SPIN, CAIGainScoreMatrixDlg::IDC_PRM72,
                   CAIGainScoreMatrixDlg::IDC_SHOW_WAVE})
        dlg.GetDlgItem(id)->setEnabled(on);
    for (int id : {CAIGainScoreMatrixDlg::IDC_TYPE, CAIGainScoreMatrixDlg::IDC_MODEL, CAIGainScoreMatrixDlg::IDC_SERIAL,
                   CAIGainScoreMatrixDlg::IDC_G1, CAIGainScoreMatrixDlg::IDC_G2})
        dlg.GetDlgItem(id)->setVisible(on);
}

// ---------------------------------------------------------------------------
// The score table's side on the driver

void CAIGainCommand::TakeTunedWave(int g1, int g2, int n)
{
    m_view.SelectGraph(n);
    CRvSpeedDoc* doc = Doc();
    if (!doc)
        return;
    const CAIGainSpeedRecord* record = doc->GetTuner().Table().GetCellRecord(g1, g2);
    if (!record)
        return;
    doc->m_trace1Second = record->m_second;
    doc->m_trace1First = record->m_first;
    doc->SetCaption(1, record->m_strCaption);
    m_view.ShowCellCaption(record->m_strCaption);
    // The graph keeps the interval its samples were taken at: the tuning's
    // monitor interval, set before the graph is stored.
    doc->m_dInterval1 = doc->GetTuner().Condition().GetMonitorInterval();
    doc->StoreWave(doc->m_nGraph1, 1);
    doc->m_nTuneResultView = Step::kNoResult;
    UpdateViews();
    if (CRvSuiteDoc* settings = m_view.GetDocument())
        settings->SetModifiedFlag(TRUE);
}

int CAIGainCommand::ApplyTunedGains(int& g1, int& g2, int graph)
{
    // From the first exchange to the last the driver is this Apply's alone,
    // whether the table owed it anything or not.
    const RunHold applying(*this, CDriverHold::Doing::Applying);
    CRvSpeedDoc* doc = Doc();
    if (!doc || !EnsureLinkUsable())
        return 0;
    CMSCommDlg* link = GetCommDlg();
    if (!link)
        return 0;
    // A table shown while another driver answered owes from here on.
    const auto follow = qScopeGuard([this] { UpdateDriverHold(); });
    m_view.ReadDriverIdentity(&m_hold);
    // An apply that cannot write leaves the page and the document alone.
    if (!ReachTunedDriver(*link))
        return 0;
    doc->m_nGraph1 = graph;
    TakeTunedWave(g1, g2, graph);
    CAIGainTuner& tuner = doc->GetTuner();
    const CAIGainScoreMatrixTable& table = tuner.Table();
    const double p = table.GetP(g1, g2);
    const double i = table.GetI(g1, g2);
    const double d = table.GetD(g1, g2);
    const QString prm67 = tuner.GetFileScaleText();
    const QString prm72 = tuner.GetFileFactorText();
    const QString commands[] = {
        Format(QStringLiteral("L7 67 %s"), prm67), Format(QStringLiteral("L7 72 %s"), prm72),
        Format(QStringLiteral("L7 81 %.4f"), p),   Format(QStringLiteral("L7 80 %.4f"), i),
        Format(QStringLiteral("L7 82 %.4f"), d),
    };
    for (const QString& command : commands) {
        QString text = command + QStringLiteral("\r\n");
        if (!link->QueryInPlace(text)) {
            ShowCommandFailed(*link, command, MB_ICONWARNING);
            return 0;
        }
    }
    if (!tuner.RestoreMotionParameters(link) || !tuner.DeletePrograms(link))
        return 0;
    // The driver keeps the chosen gains: nothing of the run is owed any more.
    tuner.SettleRestore();
    const QString message = Format(LoadStringId(IDS_APPLIED), g1, g2, p, i, d, prm67, prm72);
    RvMessageBoxId(&m_view, IDS_APPLIED, message, QString(), MB_OK | MB_ICONINFORMATION);
    return 1;
}

int CAIGainCommand::ReacquireCell(const QString& type, const QString& model, int& prepared)
{
    const RunHold measuring(*this, CDriverHold::Doing::Measuring);
    CRvSpeedDoc* doc = Doc();
    if (!doc || !EnsureLinkUsable())
        return kFailed;
    CMSCommDlg* link = GetCommDlg();
    if (!link)
        return kFailed;
    m_view.ReadDriverIdentity(&m_hold);
    if (doc->m_strDriverType != type || doc->m_strModel != model) {
        RvMessageBoxId(&m_view, IDS_OTHER_MODEL, LoadStringId(IDS_OTHER_MODEL), QString(), MB_OK | MB_ICONERROR);
        return kFailed;
    }
    if (!ReachTunedDriver(*link))
        return kFailed;
    CAIGainTuner& tuner = doc->GetTuner();
    tuner.ClearFailure();
    // A cell measured under another integral limiter than its table's would
    // be stored as if it were the table's.
    if (!link->WriteParamM(67, tuner.GetFileScaleText())) {
        ShowCommandFailed(*link, QStringLiteral("L7M 67"), MB_ICONWARNING);
        return kFailed;
    }
    doc->m_nTuneResultView = Step::kReceiving;
    m_view.ShowProgress(doc);
    int status = kFailed;
    {
        CAIGainSearch search(*doc, link, m_view);
        if (prepared == 1) {
            status = search.MeasureCell();
        } else if (tuner.WriteMotionParameters(link, 1)) {
            if (tuner.StoreProgram(link, doc) && tuner.StoreCheckProgram(link, doc))
                status = search.MeasureCell();
            prepared = 1;
        }
    }
    m_view.HideProgress();
    if (status == kFailed && tuner.GetFailureCode() != CAIGainTuner::kNoFailure) {
        // Told as a run's failure; the driver got its parameters back (or is
        // not reached), so the next measurement prepares it again.
        ReportFailure(*doc, *link, tuner.RestoreOwner());
        prepared = 0;
    }
    return status;
}

void CAIGainCommand::OnScoreTableClosed()
{
    CRvSpeedDoc* doc = Doc();
    if (!doc)
        return;
    doc->m_nTuneResultView = Step::kNoResult;
    ShowGraphOfChannel1(*doc);
    GiveBackOwedValues(*doc);
    UpdateViews();
}

CAIGainCommand::Reach CAIGainCommand::GiveBackOwedValues(CRvSpeedDoc& doc, bool tellNotWritten)
{
    // A driver keeps a run's values until they go back to it: a closed port
    // is offered to be opened, and only the driver they belong to gets them.
    // With nothing owed (the table was shown while another driver answered)
    // there is nothing to write and nothing to say.
    CAIGainTuner& tuner = doc.GetTuner();
    CMSCommDlg* link = GetCommDlg();
    if (!tuner.IsRestoreDue() || !link || m_bSettling)
        return Reach::kTuned;
    // Its waits deliver the window system's close requests: no table's close
    // gives back again inside this give-back.
    const RunHold givingBack(*this, CDriverHold::Doing::GivingBack);
    Reach reach = Reach::kPortClosed;
    if (link->IsPortOpen() || EnsureLinkUsable()) {
        // Another window's operation (an I/O check recording, a sweep, a
        // capture) would share the link or leave every command unanswered:
        // it ends as its Stop ends it, so that a busy link is never taken
        // for another driver.
        link->EndOperations();
        reach = WhoAnswers(*link, tuner.RestoreOwner());
    }
    if (reach == Reach::kTuned) {
        tuner.RestoreParameters(link);
        tuner.DeletePrograms(link);
    } else if (tellNotWritten) {
        TellNotWritten(reach);
    }
    return reach;
}

BOOL CAIGainCommand::SettleBeforeClose()
{
    // The values owed go back first, the table still up. When the driver
    // cannot be reached (the port stays closed, will not open, or the driver
    // fell silent), the user chooses between ending now, the driver keeping
    // the run's values, and keeping the program to connect the driver again.
    // A port that will not open never keeps the program from ending.
    if (CRvSpeedDoc* doc = Doc()) {
        const Reach reach = GiveBackOwedValues(*doc, false);
        if (reach == Reach::kPortClosed
            && RvMessageBoxId(&m_view, IDS_END_UNPAID, LoadStringId(IDS_END_UNPAID), QString(),
                              MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2)
                   != IDYES) {
            if (m_pScoreDlg && m_pScoreDlg->isVisible())
                ShowInFront(*m_pScoreDlg);
            return FALSE;
        }
        if (reach != Reach::kTuned)
            TellNotWritten(reach);
    }
    // The table closes as its Cancel closes it, with nothing more to give.
    m_bSettling = true;
    if (m_pScoreDlg && m_pScoreDlg->isVisible())
        m_pScoreDlg->OnBnClickedCancel();
    m_bSettling = false;
    return TRUE;
}

BOOL CAIGainCommand::MayWriteToDriver() { return CDriverHold::CheckWriteAlone(&m_view, &m_hold) ? TRUE : FALSE; }

void CAIGainCommand::OnScoreTableShownOrHidden() { UpdateDriverHold(); }

bool CAIGainCommand::TableOwes()
{
    CRvSpeedDoc* doc = Doc();
    if (!m_pScoreDlg || !m_pScoreDlg->isVisible() || m_pScoreDlg->GetTuningRunFlag() != 1 || !m_tuned || !doc)
        return false;
    const CAIGainTuner& tuner = doc->GetTuner();
    return tuner.IsRestoreDue() && tuner.RestoreOwner() == *m_tuned;
}

void CAIGainCommand::UpdateDriverHold()
{
    using Kind = CDriverHold::Kind;
    m_hold.Set(m_nRuns > 0 ? Kind::Run : TableOwes() ? Kind::Table : Kind::None, m_doing);
}
