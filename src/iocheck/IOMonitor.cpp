#include "iocheck/IOMonitor.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/LinkMark.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "driver/WaitCursor.h"
#include "iocheck/IOCheckStrings.h"
#include "iocheck/IOMonitorLine.h"
#include "iocheck/RvIOChkDoc.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"
#include "waveform/MonitorIdentity.h"

#include <QScopeGuard>
#include <algorithm>
#include <climits>

namespace {

QString Number(int n) { return Format(QStringLiteral("%d"), n); }

} // namespace

CIOMonitor::CIOMonitor(Host& host) : m_host(host) {}

CIOMonitor::~CIOMonitor() = default;

void CIOMonitor::OnMonitorStart()
{
    CMSCommDlg* link = GetCommDlg();
    if (link && link->GetRecvMode() == 2 && m_operation.IsRunning())
        return;
    if (!CDriverHold::CheckWrite(m_host.Owner()))
        return;
    while (!IsLinkOpen(link)) {
        m_host.SetLabel(1001, LoadStringId(4000));
        // Without a link there is nothing to open.
        if (!link || link->AskToOpen() != IDOK)
            return;
        Reconnect();
        link = GetCommDlg();
    }
    CRvIOChkDoc* doc = m_host.IOChkDoc();
    if (!doc)
        return;

    m_host.SetLabel(1001, QString());
    CWaitCursor wait;
    int repeats = 1;
    if (m_host.AskRepeats(repeats) != IDOK)
        return;
    // From the first exchange the link is the recording's; a start that
    // ends before it records lets go.
    m_operation.Begin(link, m_host.Owner(), [this] { return m_host.WindowName(); }, [this] { OnMonitorStop(); },
                      CLinkOperation::IDS_RECORDING);
    auto letGo = qScopeGuard([this] { m_operation.End(); });
    const CLinkMark own(m_operation);
    ReadDriverIdentity();
    ReadIOParameters(link);

    m_nRepeatsLeft = repeats;
    m_nCapturesDone = 0;
    m_host.SetLabel(1046, Number(repeats));
    m_host.SetLabel(1047, Number(0));

    doc->m_strStartTime = GetTimeStampText(1);
    doc->m_strStopTime.clear();
    m_host.SetLabel(1043, doc->m_strStartTime);
    m_host.SetLabel(1044, doc->m_strStopTime);

    // No answer is no serial number: the last one read stays. A "*" may be
    // the link's refusal as well as the driver's, so it is no answer either.
    const QString serial = SendAndReceive(link, QStringLiteral("L89\r\n"));
    if (CMSCommDlg::IsSuccessReply(serial)) {
        doc->m_strSerialNo = serial;
        m_host.SetLabel(1021, doc->m_strSerialNo);
    }

    const QString alarm = SendAndReceive(link, QStringLiteral("L1\r\n"));
    if (alarm == u"Com Err")
        return;
    if (!IsNoAlarm(alarm))
        SendAndReceive(link, QStringLiteral("S7\r\n"));

    doc->m_nSampleCount = 0;
    doc->m_nScrollPos = 100;
    SendAndReceive(link, QStringLiteral("L80 2\r\n"));
    link->SetRecvMode(2);
    m_bRecording = true;
    letGo.dismiss();
    m_nLastLineCount = link->GetSampleCount();
    m_dwLastLineTick = GetTickCount();
    link->SendData(QStringLiteral("L81\r\n"));
    m_nTimeBase = 0;
    m_bTimeBaseTaken = false;
    m_host.SetLabel(1001, LoadStringId(IDS_IOCHK_RECEIVING));
    m_nTimerId = m_host.SetTimer(kTimerId, kTimerIntervalMs);
}

void CIOMonitor::OnTimer(UINT nIDEvent)
{
    if (nIDEvent == 0 || nIDEvent != m_nTimerId)
        return;
    CMSCommDlg* link = GetCommDlg();
    // A tick that comes while an exchange drains, or while a run has the
    // driver, waits for the next one.
    if ((link && link->IsBusy()) || CDriverHold::IsRunning())
        return;
    if (!IsLinkOpen(link) || link->GetRecvMode() != 2) {
        OnLinkLost();
        return;
    }
    ProcessReceivedSamples();
    if (m_bRecording && LinesStalled(*link)) {
        // A driver gone silent (a cable pulled behind an adapter that does
        // not hang up) is lost as if a reply never came. What came is kept;
        // switching its monitor off would only wait for another time-out.
        EndRecording(false);
        link->ShowTimeOut();
        return;
    }
    m_host.DocumentChanged(true);
    const CLinkMark own(m_operation);
    link->SendData(QStringLiteral("L81\r\n"));
}

bool CIOMonitor::LinesStalled(CMSCommDlg& link)
{
    const DWORD now = GetTickCount();
    const int count = link.GetSampleCount();
    if (count != m_nLastLineCount) {
        m_nLastLineCount = count;
        // The link's idle time runs from its last line or its last "L81",
        // whichever came later: never before the line that moved the count.
        m_dwLastLineTick = now - std::min(link.GetLineIdleTime(), now - m_dwLastLineTick);
        return false;
    }
    return now - m_dwLastLineTick >= CMSCommDlg::kStreamLineWaitMs;
}

void CIOMonitor::DecodeLine(CRvIOChkDoc& doc, const QString& line)
{
    const CIOMonitorLine sample = CIOMonitorLine::Parse(line);
    // The first sample of a capture gives the time base, whatever its time.
    if (!m_bTimeBaseTaken) {
        m_nTimeBase = sample.time;
        m_bTimeBaseTaken = true;
    }
    const int i = doc.m_nSampleCount;
    doc.SampleWords()[i] = CIOMonitorLine::PackWord(sample.inputs, sample.outputs);
    const long long t = static_cast<long long>(sample.time) - m_nTimeBase;
    doc.SampleTimes()[i] = static_cast<std::int32_t>(std::clamp<long long>(t, INT_MIN, INT_MAX));
    doc.AuxValues()[i] = sample.aux;
    doc.m_nSampleCount = i + 1;
}

bool CIOMonitor::CaptureComplete(CRvIOChkDoc& doc)
{
    if (m_nRepeatsLeft != kEndless)
        --m_nRepeatsLeft;
    ++m_nCapturesDone;
    m_host.SetLabel(1047, Number(m_nCapturesDone));
    if (m_nRepeatsLeft < 1) {
        OnMonitorStop();
        return false;
    }
    doc.m_strStartTime = GetTimeStampText(1);
    m_host.SetLabel(1043, doc.m_strStartTime);
    doc.m_nSampleCount = 0;
    m_nTimeBase = 0;
    m_bTimeBaseTaken = false;
    return true;
}

void CIOMonitor::ProcessReceivedSamples()
{
    CMSCommDlg* link = GetCommDlg();
    CRvIOChkDoc* doc = m_host.IOChkDoc();
    if (!link || !doc || !link->m_pLines)
        return;
    constexpr int kRing = CMSCommDlg::kLineRingSize;
    static_assert(kRing <= CRvIOChkDoc::kMaxSamples, "a capture fills at most the document's arrays");
    doc->m_nSampleCount = doc->ValidSampleCount();
    if (link->GetSampleCount() < doc->m_nSampleCount) {
        // The ring wrapped since the last tick: the lines up to the wrap
        // still belong to this capture.
        while (doc->m_nSampleCount < kRing)
            DecodeLine(*doc, link->m_pLines[doc->m_nSampleCount]);
        if (!CaptureComplete(*doc))
            return;
    }
    while (doc->m_nSampleCount < std::min(link->GetSampleCount(), kRing))
        DecodeLine(*doc, link->m_pLines[doc->m_nSampleCount]);
}

bool CIOMonitor::SwitchOff(bool tellDriver)
{
    // Capture mode 2 may be another window's recording: only the page that
    // records switches the driver's monitor off.
    if (!m_bRecording)
        return false;
    m_bRecording = false;
    if (m_nTimerId != 0)
        m_host.KillTimer(m_nTimerId);
    m_nTimerId = 0;
    // A capture mode 2 that another page's recording has taken since this
    // one lost its link is that page's to end.
    const bool own = m_operation.IsRunning();
    m_operation.End();
    if (CMSCommDlg* link = GetCommDlg()) {
        if (own && link->GetRecvMode() == 2) {
            // Mode 2 would drop the command that switches the monitor off.
            link->SetRecvMode(0);
            if (tellDriver)
                SendAndReceive(link, QStringLiteral("L80 0\r\n"));
        }
    }
    // A recording whose link has gone ends all the same; there is nothing
    // left to switch off.
    m_host.SetLabel(1001, QString());
    return true;
}

void CIOMonitor::OnMonitorStop() { EndRecording(true); }

void CIOMonitor::EndRecording(bool tellDriver)
{
    if (!SwitchOff(tellDriver))
        return;
    if (CRvIOChkDoc* doc = m_host.IOChkDoc()) {
        doc->m_strStopTime = GetTimeStampText(1);
        m_host.SetLabel(1044, doc->m_strStopTime);
    }
    m_host.DocumentChanged(false);
}

void CIOMonitor::OnLinkLost()
{
    if (!IsMonitoring())
        return;
    // The lines that came before the link went belong to the recording.
    ProcessReceivedSamples();
    if (IsMonitoring())
        OnMonitorStop();
}

void CIOMonitor::OnStopRequest(quintptr wParam)
{
    if (wParam == 0 && m_bRecording)
        OnMonitorStop();
}

void CIOMonitor::OnDestroy() { SwitchOff(); }

BOOL CIOMonitor::ReadDriverIdentity()
{
    CRvIOChkDoc* doc = m_host.IOChkDoc();
    if (!doc)
        return FALSE;
    CMonitorIdentity::Labels labels;
    labels.status = [this](const QString& text) { m_host.SetLabel(1001, text); };
    labels.identity = [this](const QString& text) { m_host.SetLabel(1002, text); };
    CMonitorIdentity::Texts texts;
    texts.type = &doc->m_strDriverType;
    texts.model = &doc->m_strModel;
    texts.rom = &doc->m_strRomVersion;
    return CMonitorIdentity::Read(GetCommDlg(), doc->GetTypeMng(), m_host.SettingsDoc(), m_host.Owner(), labels,
                                  texts);
}

void CIOMonitor::ReadIOParameters(CMSCommDlg* link)
{
    CRvIOChkDoc* doc = m_host.IOChkDoc();
    if (!link || !doc)
        return;
    auto read = [&](const QString& command) -> std::int16_t {
        const QString answer = SendAndReceive(link, command);
        if (IsFailedReply(answer))
            return 0;
        return static_cast<std::int16_t>(std::clamp(LeadingInt(answer), -32768, 32767));
    };
    if (doc->GetTypeMng().CheckNewGenType(0)) {
        for (int i = 0; i < CRvIOChkDoc::kIOParamCount; ++i)
            doc->m_nIOParams[i] = read(Format(QStringLiteral("L9M %d\r\n"), CRvIOChkDoc::kIOParams[i]));
    } else {
        doc->m_nIOParams[0] = read(QStringLiteral("L9 36\r\n"));
        std::fill(doc->m_nIOParams + 1, doc->m_nIOParams + CRvIOChkDoc::kIOParamCount, std::int16_t{0});
    }
}

void CIOMonitor::Reconnect()
{
    if (CMSCommDlg* link = GetCommDlg())
        link->Reset();
    ReadDriverIdentity();
    CMSCommDlg* link = GetCommDlg();
    if (CRvIOChkDoc* doc = m_host.IOChkDoc())
        doc->m_pLink = link;
    ReadIOParameters(link);
}
