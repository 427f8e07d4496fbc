#include "waveform/SpeedCapture.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/DriverWait.h"
#include "driver/LinkMark.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "driver/RvTypeCodes.h"
#include "driver/WaitCursor.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/Utilities.h"
#include "waveform/MonitRangeDlg.h"
#include "waveform/MonitorIdentity.h"
#include "waveform/RvSpdGraphNumDlg.h"
#include "waveform/RvSpeedDoc.h"

#include <QScopeGuard>
#include <algorithm>

namespace {

int g_monitorStartCancelled = 0;

} // namespace

CSpeedCapture::CSpeedCapture(Page& page, QObject* parent) : QObject(parent), m_page(page) {}

CSpeedCapture::~CSpeedCapture() { UnwatchLink(); }

int CSpeedCapture::MonitorStartCancelled() { return g_monitorStartCancelled; }

int CSpeedCapture::IsMFormDriver(int typeCode, double version)
{
    switch (typeCode) {
    case RvType::QK:
    case RvType::RK:
    case RvType::RP:
    case RvType::NV:
    case RvType::YP:
        return 1;
    case RvType::QP:
        return version >= 3.64 ? 1 : 0;
    default:
        return 0;
    }
}

BOOL CSpeedCapture::EnsureLinkUsable(BOOL showStatus, const CDriverHold* writer)
{
    for (;;) {
        CMSCommDlg* link = GetCommDlg();
        if (!link)
            return FALSE;
        if (link->IsPortOpen())
            return TRUE;
        if (showStatus)
            SetStatus(LoadStringId(4000));
        if (link->AskToOpen() != IDOK)
            return FALSE;
        m_page.Reconnect(writer);
    }
}

void CSpeedCapture::ReadDriverIdentity(const CDriverHold* writer)
{
    CRvSpeedDoc* doc = m_page.GetSpeedDoc();
    if (!doc)
        return;
    CMonitorIdentity::Labels labels;
    labels.status = [this](const QString& t) { m_page.SetItemText(IDC_STATUS, t); };
    labels.identity = [this](const QString& t) { m_page.SetItemText(IDC_TYPE, t); };
    const CMonitorIdentity::Texts texts{&doc->m_strDriverType, &doc->m_strModel, &doc->m_strFirmVersion};
    double version = 0.0;
    if (!CMonitorIdentity::Read(GetCommDlg(), doc->GetTypeMng(), m_page.GetSettingsDoc(), m_page.GetOwner(), labels,
                                texts, CMonitorIdentity::NcOutputRule::DType, &version, writer)) {
        // A half-done identification may have changed the manager's type;
        // the page's type text still holds.
        doc->RefreshTypeMng();
        return;
    }
    // By the type code, so that the rule holds whatever language names the types.
    m_bMForm = IsMFormDriver(doc->GetTypeMng().GetType(), version);
}

void CSpeedCapture::Reconnect(const CDriverHold* writer)
{
    if (CMSCommDlg* link = GetCommDlg())
        link->Reset();
    ReadDriverIdentity(writer);
}

void CSpeedCapture::OnMonitorStart()
{
    if (!CDriverHold::CheckWrite(m_page.GetOwner()) || !EnsureLinkUsable(TRUE))
        return;
    SetStatus(QString());
    CRvSpeedDoc* doc = m_page.GetSpeedDoc();
    if (!doc)
        return;

    g_monitorStartCancelled = 0;
    CRvSpdGraphNumDlg dlg(m_page.GetOwner(), m_page.GetSelectedGraph());
    if (dlg.DoModal() != IDOK) {
        g_monitorStartCancelled = 1;
        return;
    }
    // A capture still running gives way to this one.
    if (IsCapturing())
        EndCapture(Stopped);
    // From the first exchange the link is the capture's; a start that ends
    // before the capture runs lets go.
    m_operation.Begin(
        GetCommDlg(), m_page.GetOwner(), [this] { return WindowName(); }, [this] { OnStopMonitor(0); },
        CLinkOperation::IDS_SPEED_CAPTURE);
    auto letGo = qScopeGuard([this] {
        if (!IsCapturing())
            m_operation.End();
    });
    const CLinkMark own(m_operation);

    doc->m_nGraph1 = dlg.m_nGraphNo;
    m_page.SelectGraph(dlg.m_nGraphNo);
    if (doc->m_bDoubleScope) {
        doc->m_bDoubleScope = 0;
        m_page.ShowSingleScope();
    }
    doc->m_nTuneResultView = 0;
    CWaitCursor wait;

    ReadDriverIdentity();
    doc->SetCaption(1, GetTimeStampText(1));
    m_page.SetItemText(IDC_CAPTION, doc->GetCaption(1));

    CMSCommDlg* link = GetCommDlg();
    // A failed exchange is no serial number: the last good one stays. A "*"
    // may be the link's refusal as well as the driver's.
    const QString serial = SendAndReceive(link, QStringLiteral("L89\r\n"));
    if (CMSCommDlg::IsSuccessReply(serial)) {
        doc->m_strSerialNo = serial;
        m_page.SetItemText(IDC_SERIAL, serial);
    }

    // An interval the driver does not give as a number is kept as 0; the
    // graph then leaves its traces out.
    if (m_bMForm)
        doc->m_dInterval1 = LeadingReal(SendAndReceive(link, QStringLiteral("L9M 1011\r\n")));
    else if (doc->GetTypeMng().GetType() == RvType::FY1st)
        doc->m_dInterval1 = LeadingReal(SendAndReceive(link, QStringLiteral("L9 32\r\n")));
    else
        doc->m_dInterval1 = 2.0;
    // The driver records for the capture's length before it sends: the
    // interval in ms of 1000 samples is that many seconds.
    const double seconds = doc->m_dInterval1 > 0 ? std::min(doc->m_dInterval1, kMaxCaptureSeconds) : 0.0;
    m_dwFirstLineWait = static_cast<DWORD>(seconds * 1000) + CMSCommDlg::kStreamLineWaitMs;

    m_nPhase = 0;
    SetStatus(LoadStringId(IDS_RECEIVING));
    m_nTimer1 = m_page.SetTimer(kCaptureTimer, m_nTimerInterval);
    WatchLink(link);
    emit captureStarted();
    StartPass(link);
}

void CSpeedCapture::StartPass(CMSCommDlg* link)
{
    if (!link)
        return;
    const CLinkMark own(m_operation);
    m_dwPassRequest = GetTickCount();
    // The driver records for the capture's length before it sends; lines
    // still coming when the capture ends stay owed to the link.
    link->SetRecordingTime(m_dwFirstLineWait - CMSCommDlg::kStreamLineWaitMs);
    if (m_bMForm) {
        link->SetRecvMode(3);
        link->SendData(m_nPhase == 0 ? QStringLiteral("L80 66\r\n") : QStringLiteral("L80 67\r\n"));
    } else {
        link->SetRecvMode(1);
        link->SendData(m_nPhase == 0 ? QStringLiteral("L20\r\n") : QStringLiteral("L15\r\n"));
    }
}

void CSpeedCapture::OnTimer(UINT event)
{
    if (event != 0 && event == m_nTimer2) {
        m_page.EnableMainWindow(TRUE);
        m_page.KillTimer(m_nTimer2);
        m_nTimer2 = 0;
        return;
    }
    if (event == 0 || event != m_nTimer1)
        return;

    CMSCommDlg* link = GetCommDlg();
    if (!link || !link->IsPortOpen()) {
        // The link closed half-way: what arrived is not a waveform.
        GiveUp(LinkLost);
        SetStatus(LoadStringId(4000));
        return;
    }
    // Another exchange is draining its command, or a run has the driver:
    // look again at the next tick.
    if (link->IsBusy() || CDriverHold::IsRunning())
        return;
    if (link->GetRecvMode() != 0) {
        // A driver that stops sending (a cable pulled behind an adapter that
        // does not hang up) is lost as if a reply never came.
        if (PassStalled(*link)) {
            GiveUp(LinkLost, link);
            SetStatus(LoadStringId(4000));
        }
        return;
    }

    m_page.KillTimer(m_nTimer1);
    m_nTimer1 = 0;
    CopyCapturedSamples();
    if (m_nPhase == 0) {
        m_nPhase = 1;
        StartPass(link);
        m_nTimer1 = m_page.SetTimer(kCaptureTimer, m_nTimerInterval);
        return;
    }

    UnwatchLink();
    m_operation.End();
    emit captureEnded(Received);
    RvMessageBoxId(m_page.GetOwner(), IDS_GOT_SPEED_DATA, LoadStringId(IDS_GOT_SPEED_DATA), QString(), MB_OK);
    SetStatus(QString());
    if (CRvSpeedDoc* doc = m_page.GetSpeedDoc())
        doc->StoreWave(doc->m_nGraph1, 1);
}

void CSpeedCapture::CopyCapturedSamples()
{
    CRvSpeedDoc* doc = m_page.GetSpeedDoc();
    CMSCommDlg* link = GetCommDlg();
    if (!doc || !link)
        return;
    CWaitCursor wait;
    CRvSpeedDoc::Trace& trace = m_nPhase == 0 ? doc->GetTrace1(1) : doc->GetTrace2(1);
    for (int i = 0; i < CRvSpeedDoc::kSamples; ++i)
        trace[static_cast<size_t>(i)] = static_cast<double>(link->m_pValues[i]);
    if (CRvSuiteDoc* settings = m_page.GetSettingsDoc()) {
        settings->SetModifiedFlag(TRUE);
        settings->UpdateAllViews(nullptr);
    }
}

void CSpeedCapture::FetchWaveform()
{
    if (!CDriverHold::CheckWriteAlone(m_page.GetOwner()) || !EnsureLinkUsable(TRUE))
        return;
    CMSCommDlg* link = GetCommDlg();
    CDriverWait wait(link, m_page.GetOwner(), CLinkOperation::IDS_ACQUIRING);
    link->SendData(QStringLiteral("L23\r\n"));
    m_page.EnableMainWindow(FALSE);
    SetStatus(LoadStringId(IDS_ACQUIRING));
    // The driver answers at once and again when its recording is complete:
    // after the recording's length, which is at most what the length dialog
    // sets unless the page read a longer one, and the time of a reply.
    const double known = std::min(m_page.GetSpeedDoc() ? m_page.GetSpeedDoc()->m_dInterval1 : 0.0, kMaxCaptureSeconds);
    const double seconds = std::max(known, static_cast<double>(CMonitRangeDlg::kMaxSeconds));
    const DWORD limit = static_cast<DWORD>(seconds * 1000) + CMSCommDlg::kStreamLineWaitMs;
    // The second answer is owed from the first on, also to whatever comes
    // after a wait cut short.
    const auto started = [&] {
        if (link->RecvData() != u"MONITOR START")
            return false;
        link->Owe(1, limit - CMSCommDlg::kStreamLineWaitMs);
        return true;
    };
    if (started() && wait.ReceiveLong(limit) == u"MONITOR STOP") {
        SetStatus(QString());
        m_nTimer2 = m_page.SetTimer(kEnableTimer, kEnableDelayMs);
        return;
    }
    if (wait.Ending()) {
        // The program is closing: it goes on once this has returned.
        SetStatus(QString());
        m_page.EnableMainWindow(TRUE);
        return;
    }
    RvMessageBoxId(m_page.GetOwner(), IDS_ACQUIRE_FAILED, LoadStringId(IDS_ACQUIRE_FAILED), QString(),
                   MB_OK | MB_ICONWARNING);
    SetStatus(QString());
    m_page.EnableMainWindow(TRUE);
}

void CSpeedCapture::OnMonitorLength()
{
    if (!CDriverHold::CheckWriteAlone(m_page.GetOwner()) || !EnsureLinkUsable(FALSE))
        return;
    ReadDriverIdentity();
    CMSCommDlg* link = GetCommDlg();
    CMonitRangeDlg dlg(m_page.GetOwner());
    // Parameter 1011 is the sample interval in ms, so the seconds of a 1000-sample capture.
    dlg.m_nSeconds = LeadingInt(SendAndReceive(link, QStringLiteral("L9M 1011\r\n")));
    if (dlg.DoModal() != IDOK)
        return;
    const QString command = Format(QStringLiteral("L7M 1011 %d"), dlg.m_nSeconds);
    if (!CMSCommDlg::IsSuccessReply(SendAndReceive(link, command + QStringLiteral("\r\n")))) {
        // A length the driver refused is not in force.
        QString text;
        if (link)
            link->FormatCommandFailed(text, command);
        RvMessageBoxId(m_page.GetOwner(), 3111, text, QString(), MB_OK | MB_ICONWARNING);
    }
}

void CSpeedCapture::OnStopMonitor(quintptr wParam)
{
    if (wParam != 0 || !IsCapturing())
        return;
    GiveUp(Stopped);
    SetStatus(QString());
}

QString CSpeedCapture::WindowName()
{
    CRvSuiteDoc* settings = m_page.GetSettingsDoc();
    return settings ? settings->GetTitle() : QString();
}

bool CSpeedCapture::PassStalled(CMSCommDlg& link) const
{
    // The driver records for the capture's length before the first line.
    return GetTickCount() - m_dwPassRequest >= m_dwFirstLineWait && link.IsStreamStalled();
}

void CSpeedCapture::GiveUp(int ending, CMSCommDlg* timedOut)
{
    EndCapture(ending);
    // The page shows the stored graph again before the link's message, which
    // waits for its answer.
    if (CRvSpeedDoc* doc = m_page.GetSpeedDoc()) {
        doc->RestoreWave(doc->GetWaveFilePath(doc->m_nGraph1), 1);
        m_page.SetItemText(IDC_CAPTION, doc->GetCaption(1));
        if (CRvSuiteDoc* settings = m_page.GetSettingsDoc())
            settings->UpdateAllViews(nullptr);
    }
    if (timedOut)
        timedOut->ShowTimeOut();
}

void CSpeedCapture::EndCapture(int ending)
{
    if (m_nTimer1 != 0) {
        m_page.KillTimer(m_nTimer1);
        m_nTimer1 = 0;
        // Nobody takes the samples now: the link files no more of them, and
        // what the driver still sends stays owed to it.
        if (CMSCommDlg* link = GetCommDlg(); link && (link->GetRecvMode() == 1 || link->GetRecvMode() == 3))
            link->SetRecvMode(0);
    }
    UnwatchLink();
    m_operation.End();
    emit captureEnded(ending);
}

void CSpeedCapture::WatchLink(CMSCommDlg* link)
{
    UnwatchLink();
    if (!link)
        return;
    m_watched = link;
    // Runs after the link has filed what arrived.
    m_watch = connect(&link->Comm(), &CMSComm::OnComm, this, &CSpeedCapture::OnLinkEvent);
}

void CSpeedCapture::UnwatchLink()
{
    if (m_watch)
        disconnect(m_watch);
    m_watch = {};
    m_watched = nullptr;
}

void CSpeedCapture::OnLinkEvent()
{
    if (!IsCapturing() || m_bCompletionQueued || !m_watched)
        return;
    if (m_watched->IsPortOpen() && m_watched->GetRecvMode() != 0)
        return;
    // The pass is complete (or the link closed): take it now rather than
    // at the next tick, outside the receive handling.
    m_bCompletionQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bCompletionQueued = false;
            if (IsCapturing())
                OnTimer(m_nTimer1);
        },
        Qt::QueuedConnection);
}
