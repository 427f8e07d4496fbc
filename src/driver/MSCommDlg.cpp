#include "driver/MSCommDlg.h"

#include "driver/DriverHold.h"
#include "driver/DriverWait.h"
#include "driver/LinkMark.h"
#include "driver/LinkOperation.h"
#include "driver/OfflineState.h"
#include "platform/Clock.h"
#include "platform/CommandWait.h"
#include "platform/EventPump.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcLink, "rv.link", QtWarningMsg)

namespace {

const QString kComErr = QStringLiteral("Com Err");
const QString kSection = QStringLiteral("SerialPortSetting");

// Why a port did not open, with what to do about it.
constexpr UINT kNoPermissionId = 62420;
constexpr UINT kNoDeviceId = 62421;
constexpr UINT kBusyId = 62422;
constexpr UINT kBusyHolderId = 62423;
constexpr UINT kStopBitsId = 62424;
constexpr UINT kOpenFailedId = 62425;
constexpr UINT kAskAdministratorId = 62427;
constexpr UINT kTerminalHolderId = 62428;
constexpr UINT kTerminalId = 62429;

// "Waiting for the driver to finish sending (%s)...", and what names an
// operation that does not say what it is.
constexpr UINT kOwedWaitId = 62457;
constexpr UINT kDriverOperationId = 62456;
// A streamed line with its line end, at most: a sample, an I/O monitor line.
constexpr int kCharsPerLine = 24;
// Lines a burst of unknown length is given time for.
constexpr int kBurstLines = 1000;

// Signed decimal at the start of a line: blanks, a sign, digits.
std::int32_t LeadingInt(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    long long v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        v = std::min<long long>(v * 10 + (s[i].unicode() - u'0'), 1LL << 32);
    v = negative ? -v : v;
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Keeps a counter above zero for the lifetime of a scope.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
private:
    int& m_depth;
};

} // namespace

CMSCommDlg::CMSCommDlg(QObject* parent)
    : QObject(parent),
      m_pLines(new QString[kLineRingSize]),
      m_pValues(new std::int32_t[kValueCount]()),
      m_strSettings(QStringLiteral("9600,o,7,1"))
{
    connect(&m_comm, &CMSComm::OnComm, this, &CMSCommDlg::OnMscomm);
}

CMSCommDlg::~CMSCommDlg()
{
    // Close without touching the offline mark: the program is ending.
    try {
        if (m_comm.GetPortOpen())
            m_comm.SetPortOpen(FALSE);
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::~CMSCommDlg");
    }
}

void CMSCommDlg::ReportCommException(const std::exception& e, int line, const char* operation) const
{
    qCDebug(lcLink, "MSCommDlg:%d %s: %.512s", line, operation, e.what());
}

QString CMSCommDlg::ReadSettingsText(const QString& iniPath)
{
    static const char* const kBauds[] = {"4800", "9600", "14400", "19200", "38400",
                                         "57600", "115200", "230400", "460800", "921600"};
    const UINT baud = GetPrivateProfileInt(kSection, QStringLiteral("BaudRate"), 2, iniPath);
    const UINT parity = GetPrivateProfileInt(kSection, QStringLiteral("Parity"), 2, iniPath);
    const UINT data = GetPrivateProfileInt(kSection, QStringLiteral("Data"), 1, iniPath);
    const UINT stop = GetPrivateProfileInt(kSection, QStringLiteral("StopBit"), 1, iniPath);

    const QString baudText = QString::fromLatin1(baud >= 1 && baud <= 10 ? kBauds[baud - 1] : "9600");
    QString parityText = QStringLiteral("o");
    switch (parity) {
    case 1: parityText = QStringLiteral("n"); break;
    case 3: parityText = QStringLiteral("e"); break;
    case 4: parityText = QStringLiteral("m"); break;
    case 5: parityText = QStringLiteral("s"); break;
    default: break;
    }
    const QString dataText = data == 2 ? QStringLiteral("8") : QStringLiteral("7");
    const QString stopText = stop == 2 ? QStringLiteral("1.5") : stop == 3 ? QStringLiteral("2") : QStringLiteral("1");
    return baudText + u',' + parityText + u',' + dataText + u',' + stopText;
}

BOOL CMSCommDlg::OnInitDialog()
{
    QString iniPath;
    GetSettingIniPath(iniPath);
    m_strSettings = ReadSettingsText(iniPath);

    int port = 0;
    if (LoadLastComPort(port) != 0 || port == 0)
        port = static_cast<int>(FindLowestComPort());
    if (port != 0)
        Connect(port);
    else
        DisConnect();
    return TRUE;
}

void CMSCommDlg::OnDestroy() { DisConnect(); }

void CMSCommDlg::Connect(int nPort)
{
    Settle();
    DisConnect();
    // A port number the control refuses leaves its port as it was; the
    // settings text still applies to whatever port opens next.
    try {
        m_comm.SetCommPort(static_cast<short>(std::clamp(nPort, 0, 32767)));
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::Connect");
    }
    try {
        m_comm.SetSettings(m_strSettings);
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::Connect");
    }
}

void CMSCommDlg::Reset()
{
    // An operation that had the link would go on over the port opened again
    // as if nothing had happened, taking other replies for its own; what the
    // driver still sends would come in on the port opened again.
    Settle();
    DisConnect();
    try {
        if (!m_comm.GetPortOpen())
            m_comm.SetPortOpen(TRUE);
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::Reset");
    }
    if (m_comm.GetPortOpen())
        emit portStateChanged();
}

void CMSCommDlg::DisConnect()
{
    const bool wasOpen = m_comm.GetPortOpen();
    try {
        if (m_comm.GetPortOpen()) {
            m_comm.SetPortOpen(FALSE);
            TheOfflineState().SetOffline(1);
        }
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::DisConnect");
    }
    m_strRecvBuf.clear();
    m_nRecvMode = 0;
    // Whatever a closed port was owed, nobody will see it.
    m_owed = {};
    m_dwNextRecording = 0;
    if (wasOpen && !m_comm.GetPortOpen())
        emit portStateChanged();
}

BOOL CMSCommDlg::IsPortOpen() { return m_comm.GetPortOpen(); }

void CMSCommDlg::ClearRecvBuffer()
{
    try {
        // Lines the driver still owes, thrown away unseen, would be waited
        // for in vain: what the port holds is read and counted off first.
        const QString input = m_comm.GetInput();
        NoteInput(input);
        CountOff(static_cast<int>(input.count(u'\n')));
        if (!IsOwed())
            m_comm.SetInBufferCount(0);
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::ClearRecvBuffer");
    }
}

bool CMSCommDlg::IsSingleCommandLine(const QString& text)
{
    QString body = text;
    if (body.endsWith(QStringLiteral("\r\n")))
        body.chop(2);
    else if (body.endsWith(u'\n') || body.endsWith(u'\r'))
        body.chop(1);
    return !body.contains(u'\r') && !body.contains(u'\n');
}

bool CMSCommDlg::IsSuccessReply(const QString& reply)
{
    return !reply.isEmpty() && reply != u"*" && reply != kComErr;
}

void CMSCommDlg::SendData(const QString& strData)
{
    if (m_nRecvMode == 2 && strData != u"L81\r\n")
        return;
    if (m_nPumpDepth > 0) {
        qCDebug(lcLink, "nested send refused: %s", qPrintable(strData.trimmed()));
        return;
    }
    m_bSendRefused = false;
    if (!MayExchangeNow()) {
        // Not the running operation's: it would cut into its exchanges.
        qCDebug(lcLink, "send outside the operation that has the link refused: %s", qPrintable(strData.trimmed()));
        m_bSendRefused = true;
        return;
    }
    try {
        // A closed port answers "Com Err" whatever the command holds.
        if (!m_comm.GetPortOpen())
            return;
        if (!IsSingleCommandLine(strData)) {
            qCWarning(lcLink, "command with an embedded line end refused");
            m_bSendRefused = true;
            return;
        }
        // Lines still coming from before would be taken as this command's
        // answer or as its samples; the ring of mode 2 takes them itself. A
        // driver that stopped sending has closed the port.
        if (m_nRecvMode != 2 && !WaitOutOwed())
            return;
        DepthGuard busy(m_nPumpDepth);
        // Receive notices still queued are handled before the command goes
        // out, so lines nobody waited for (a reply's extra lines) are filed
        // or dropped and never read as this command's reply.
        PumpEvents(QEventLoop::ExcludeUserInputEvents);
        if (m_nRecvMode == 0)
            DropCompleteLines();
        if (!m_comm.GetPortOpen())
            return;
        m_comm.SetOutBufferCount(0);
        m_dwLastActivity = GetTickCount();
        m_dwLastLine = m_dwLastActivity;
        m_comm.SetOutput(strData);
        OweFromCommand(strData);

        // Dispatch events while the command drains, within a limit: twice
        // its wire time and a second more.
        SerialSettings settings;
        SerialSettings::Parse(m_strSettings, settings);
        const double wireMs = strData.size() * settings.BitsPerCharacter() * 1000.0 / std::max(settings.baud, 1);
        const DWORD limit = static_cast<DWORD>(std::ceil(2.0 * wireMs)) + 1000;
        const DWORD start = GetTickCount();
        while (m_comm.GetOutBufferCount() != 0) {
            PumpEvents(QEventLoop::ExcludeUserInputEvents);
            if (!m_comm.GetPortOpen())
                break;
            if (GetTickCount() - start > limit) {
                qCWarning(lcLink, "output did not drain; discarded");
                m_comm.SetOutBufferCount(0);
                break;
            }
        }
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::SendData");
    }
}

void CMSCommDlg::NoteInput(const QString& input)
{
    if (input.isEmpty())
        return;
    m_dwLastChar = GetTickCount();
    // A burst is timed from its first character.
    if (m_owed.burst)
        m_owed.started = true;
}

void CMSCommDlg::ReadInput()
{
    const QString input = m_comm.GetInput();
    NoteInput(input);
    m_strRecvBuf += input;
}

void CMSCommDlg::CountOff(int lines)
{
    if (lines <= 0)
        return;
    // A line, taken or dropped, shows the driver still sends.
    m_dwLastLine = GetTickCount();
    m_owed.lines = std::max(0, m_owed.lines - lines);
}

void CMSCommDlg::DropCompleteLines()
{
    ReadInput();
    const qsizetype lf = m_strRecvBuf.lastIndexOf(u'\n');
    if (lf < 0)
        return;
    CountOff(static_cast<int>(std::count(m_strRecvBuf.cbegin(), m_strRecvBuf.cbegin() + lf + 1, u'\n')));
    m_strRecvBuf.remove(0, lf + 1);
}

void CMSCommDlg::FileCompleteLines()
{
    ReadInput();
    QString line;
    while (!m_strRecvBuf.isEmpty() && TakeLine(line))
        FileLine(line);
    if (m_strRecvBuf.size() > kMaxPartialLine)
        m_strRecvBuf.clear();
}

bool CMSCommDlg::TakeLine(QString& line)
{
    const qsizetype lf = m_strRecvBuf.indexOf(u'\n');
    if (lf < 0)
        return false;
    // The character before the line feed is the carriage return.
    line = m_strRecvBuf.left(std::max<qsizetype>(lf - 1, 0));
    m_strRecvBuf.remove(0, lf + 1);
    CountOff(1);
    return true;
}

void CMSCommDlg::WaitPoll(DWORD ms)
{
    // A poll lasts its full time unless a line feed arrives: the give-up
    // times stay those of fixed sleeps, a reply is taken as it completes.
    const DWORD start = GetTickCount();
    for (;;) {
        if (m_strRecvBuf.contains(u'\n'))
            return;
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms || !m_comm.GetPortOpen())
            return;
        m_comm.WaitForInput(ms - elapsed);
        ReadInput();
    }
}

void CMSCommDlg::ShowTimeOut()
{
    DisConnect();
    RvMessageBoxId(nullptr, 3018, LoadStringId(3018), LoadStringId(3053), MB_OK | MB_ICONERROR);
}

bool CMSCommDlg::ReceiveRefused(QString& reply)
{
    if (m_nRecvMode == 2) {
        reply = kComErr;
        return true;
    }
    if (m_nPumpDepth > 0) {
        qCDebug(lcLink, "nested receive refused");
        reply = kComErr;
        return true;
    }
    if (m_bSendRefused) {
        m_bSendRefused = false;
        reply = QStringLiteral("*");
        return true;
    }
    if (!MayExchangeNow()) {
        reply = QStringLiteral("*");
        return true;
    }
    return false;
}

QString CMSCommDlg::RecvData()
{
    if (QString reply; ReceiveRefused(reply))
        return reply;
    int counter = 0;
    try {
        while (m_comm.GetPortOpen()) {
            ReadInput();
            if ((counter > 100 && m_strRecvBuf.isEmpty()) || counter > 2000) {
                ShowTimeOut();
                return kComErr;
            }
            WaitPoll(m_strRecvBuf.isEmpty() ? 100 : 10);
            QString line;
            const bool complete = TakeLine(line);
            ++counter;
            if (complete)
                return line;
        }
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::RecvData");
        ShowTimeOut();
    }
    return kComErr;
}

QString CMSCommDlg::RecvLongReply(DWORD limitMs, const std::function<bool(DWORD)>& pause)
{
    if (QString reply; ReceiveRefused(reply))
        return reply;
    // Busy: nothing else exchanges while the events are dispatched, and the
    // receive notices leave the lines to this reply.
    DepthGuard busy(m_nPumpDepth);
    const QScopedValueRollback<bool> awaiting(m_bAwaitingReply, true);
    const DWORD start = GetTickCount();
    try {
        while (m_comm.GetPortOpen()) {
            ReadInput();
            QString line;
            if (TakeLine(line))
                return line;
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= limitMs) {
                ShowTimeOut();
                return kComErr;
            }
            if (!pause(std::min<DWORD>(limitMs - elapsed, 100)))
                return kComErr;
        }
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::RecvLongReply");
        ShowTimeOut();
    }
    return kComErr;
}

void CMSCommDlg::SetRecvMode(int nMode)
{
    // A capture mode files every line that comes: what an earlier request
    // still sends is nobody's any more and is waited out first, dropped.
    if (nMode >= 1 && nMode <= 3 && m_nPumpDepth == 0 && m_comm.GetPortOpen()) {
        m_nRecvMode = 0;
        if (!WaitOutOwed())
            return;
    }
    m_nRecvMode = nMode;
    if (nMode == 1 || nMode == 3)
        m_nValueCount = 0;
    else if (nMode == 2)
        m_nLineCount = 0;
}

void CMSCommDlg::AddOperation(CLinkOperation* operation)
{
    if (operation && !HasOperation(operation))
        m_operations.push_back(operation);
}

void CMSCommDlg::RemoveOperation(const CLinkOperation* operation) { std::erase(m_operations, operation); }

bool CMSCommDlg::HasOperation(const CLinkOperation* operation) const
{
    return operation && std::find(m_operations.begin(), m_operations.end(), operation) != m_operations.end();
}

const CLinkOperation* CMSCommDlg::OperationOutside(const QWidget* window) const
{
    for (const CLinkOperation* operation : m_operations)
        if (!operation->IsWithin(window))
            return operation;
    return nullptr;
}

const CLinkOperation* CMSCommDlg::OperationWithin(const QWidget* window) const
{
    for (const CLinkOperation* operation : m_operations)
        if (operation->IsWithin(window))
            return operation;
    return nullptr;
}

BOOL CMSCommDlg::EndOperations(const QWidget* window)
{
    const BOOL recording = m_nRecvMode == 2 ? TRUE : FALSE;
    // Each stop may end others or begin again: one at a time, from a fresh
    // look at the list, and each once.
    std::vector<const CLinkOperation*> stopped;
    for (;;) {
        const auto next = std::find_if(m_operations.begin(), m_operations.end(), [&](const CLinkOperation* o) {
            return (!window || o->IsWithin(window)) && std::find(stopped.begin(), stopped.end(), o) == stopped.end();
        });
        if (next == m_operations.end())
            break;
        const CLinkOperation* operation = *next;
        stopped.push_back(operation);
        operation->Stop();
        RemoveOperation(operation);
    }
    // A capture mode nobody captures in would file the next command's
    // answer; what the driver still sends stays owed.
    if (m_operations.empty() && (m_nRecvMode == 2 || (!stopped.empty() && !CDriverHold::IsRunning())))
        SetRecvMode(0);
    return recording;
}

void CMSCommDlg::Settle()
{
    EndOperations();
    WaitOutOwed(Silent::Quietly);
}

bool CMSCommDlg::MayExchangeNow() const
{
    if (m_operations.empty() && !CDriverHold::IsRunning())
        return true;
    return CLinkMark::Admits(*this);
}

void CMSCommDlg::Owe(int lines, DWORD recordingMs) { OweFromNow(std::max(lines, 0), false, recordingMs); }

void CMSCommDlg::OweFromNow(int lines, bool burst, DWORD recordingMs)
{
    // The recording, the lines' time on the wire, and a reply's time.
    SerialSettings settings;
    SerialSettings::Parse(m_strSettings, settings);
    const double wireMs = static_cast<double>(burst ? kBurstLines : lines) * kCharsPerLine
                        * settings.BitsPerCharacter() * 1000.0 / std::max(settings.baud, 1);
    const DWORD limitMs = recordingMs + static_cast<DWORD>(std::ceil(wireMs)) + kStreamLineWaitMs;
    UINT what = 0;
    CLinkMark::Admits(*this, &what);
    m_owed = {lines, burst, false, GetTickCount(), limitMs, recordingMs, what};
}

void CMSCommDlg::OweFromCommand(const QString& command)
{
    const DWORD recording = std::exchange(m_dwNextRecording, 0);
    if (m_nRecvMode == 1 || m_nRecvMode == 3) {
        // Mode 1 files 1000 lines; mode 3 reads one more before it ends.
        OweFromNow(m_nRecvMode == 1 ? kValueCount : kValueCount + 1, false, recording);
    } else if (m_nRecvMode == 2 && command == u"L81\r\n") {
        OweFromNow(0, true, recording);
    }
}

bool CMSCommDlg::IsOwed()
{
    if (!m_comm.GetPortOpen()) {
        m_owed = {};
        return false;
    }
    if (m_owed.burst) {
        // Over once quiet for a while after its first character; a burst
        // that never starts is waited for as long as a reply.
        const DWORD now = GetTickCount();
        const bool over = m_owed.started ? now - m_dwLastChar >= kBurstQuietMs
                                         : now - m_owed.since >= m_owed.recordingMs + kStreamLineWaitMs;
        if (over)
            m_owed = {};
    } else if (m_owed.lines <= 0) {
        m_owed = {};
    }
    return m_owed.burst || m_owed.lines > 0;
}

bool CMSCommDlg::Pause(DWORD ms)
{
    DepthGuard busy(m_nPumpDepth);
    return CCommandWait::Pause(ms);
}

bool CMSCommDlg::WaitOutOwed(Silent silent)
{
    // What came meanwhile is counted before anything is judged owed.
    if (m_owed.lines > 0 || m_owed.burst)
        ReceiveNow();
    if (!IsOwed())
        return true;
    bool received = false;
    {
        // Busy: polls skip and nothing else exchanges meanwhile; the windows
        // are painted, input is dropped and a close is kept for later.
        DepthGuard busy(m_nPumpDepth);
        CCommandWait input;
        emit waitStatusChanged(
            Format(LoadStringId(kOwedWaitId), LoadStringId(m_owed.what ? m_owed.what : kDriverOperationId)));
        try {
            received = ReceiveOwed(input);
        } catch (const std::exception& e) {
            ReportCommException(e, __LINE__, "CMSCommDlg::WaitOutOwed");
        }
        emit waitStatusChanged(QString());
    }
    if (received)
        return true;
    qCWarning(lcLink, "the driver stopped sending before it had sent what it owed");
    m_owed = {};
    if (silent == Silent::Quietly)
        return true;
    ShowTimeOut();
    return false;
}

bool CMSCommDlg::ReceiveOwed(CCommandWait& input)
{
    for (;;) {
        ReceiveNow();
        if (!IsOwed())
            return true;
        const DWORD now = GetTickCount();
        const DWORD elapsed = now - m_owed.since;
        if (m_owed.burst) {
            // A burst ends by its quiet (IsOwed); one that never does is
            // given up at its limit.
            if (elapsed >= m_owed.limitMs)
                return false;
        } else {
            // Counted lines end by their count; the driver has stopped only
            // when no line came since its recording ended or its last line.
            const DWORD recorded = m_owed.since + m_owed.recordingMs;
            const DWORD quietSince = static_cast<std::int32_t>(m_dwLastLine - recorded) > 0 ? m_dwLastLine : recorded;
            // quietSince lies ahead while the driver still records.
            const auto quietMs = static_cast<std::int32_t>(now - quietSince);
            if (quietMs >= static_cast<std::int32_t>(kStreamLineWaitMs))
                return false;
        }
        input.Wait(CCommandWait::kSliceMs);
    }
}

void CMSCommDlg::ReceiveNow()
{
    // A reply awaited while events are dispatched is the waiter's; else the
    // lines are filed by mode (mode 0 drops them), each counted.
    if (m_bAwaitingReply && m_nRecvMode == 0) {
        ReadInput();
        return;
    }
    FileCompleteLines();
}

DWORD CMSCommDlg::GetIdleTime() const { return GetTickCount() - m_dwLastActivity; }

DWORD CMSCommDlg::GetLineIdleTime() const { return GetTickCount() - m_dwLastLine; }

QString CMSCommDlg::OpenFailureText() const
{
    if (m_comm.GetPortOpen())
        return QString();
    const PortOpenFailure& f = m_comm.LastOpenFailure();
    switch (f.kind) {
    case PortOpenFailure::Permission:
        // Joining a group that may not read and write the device, or root's
        // group, would not help or would give far too much.
        if (f.groupMayUse)
            return LoadStringId(kNoPermissionId).arg(f.device, f.group);
        return LoadStringId(kAskAdministratorId)
            .arg(f.device, f.owner, f.group, QStringLiteral("%1").arg(f.mode, 4, 8, QLatin1Char('0')));
    case PortOpenFailure::NoDevice:
        return LoadStringId(kNoDeviceId).arg(f.device);
    case PortOpenFailure::Busy:
        if (f.holderPid > 0 && !f.holder.isEmpty())
            return LoadStringId(kBusyHolderId).arg(f.device, f.holder, QString::number(f.holderPid));
        return LoadStringId(kBusyId).arg(f.device);
    case PortOpenFailure::StopBits:
        return LoadStringId(kStopBitsId);
    case PortOpenFailure::Terminal:
        if (f.holderPid > 0 && !f.holder.isEmpty())
            return LoadStringId(kTerminalHolderId).arg(f.device, f.holder, QString::number(f.holderPid));
        return LoadStringId(kTerminalId).arg(f.device);
    case PortOpenFailure::System:
        return LoadStringId(kOpenFailedId).arg(f.device, f.systemText);
    case PortOpenFailure::None:
        break;
    }
    return QString();
}

QString CMSCommDlg::OpenFailureMessage(UINT id) const
{
    const QString reason = OpenFailureText();
    return reason.isEmpty() ? LoadStringId(id) : LoadStringId(id) + u'\n' + reason;
}

int CMSCommDlg::AskToOpen(QWidget* owner, UINT type) const
{
    return RvMessageBoxId(owner, 3000, OpenFailureMessage(3000), QString(), type);
}

void CMSCommDlg::FileLine(const QString& line)
{
    switch (m_nRecvMode) {
    case 1:
        if (m_nValueCount >= 0 && m_nValueCount < kValueCount)
            m_pValues[m_nValueCount] = LeadingInt(line);
        if (++m_nValueCount >= kValueCount) {
            m_nValueCount = 0;
            m_nRecvMode = 0;
        }
        break;
    case 2:
        if (m_nLineCount < 0 || m_nLineCount >= kLineRingSize)
            m_nLineCount = 0;
        m_pLines[m_nLineCount] = line;
        if (++m_nLineCount >= kLineRingSize)
            m_nLineCount = 0;
        break;
    case 3:
        if (m_nValueCount >= 0 && m_nValueCount < kValueCount)
            m_pValues[m_nValueCount] = LeadingInt(line);
        if (++m_nValueCount > kValueCount) {
            m_nValueCount = 0;
            m_nRecvMode = 0;
        }
        break;
    default:
        break;   // nobody waits for it
    }
}

void CMSCommDlg::OnMscomm()
{
    try {
        const short event = m_comm.GetCommEvent();
        if (event == CommEvent::Receive) {
            // A notice that was queued before the port closed has nothing to read.
            if (!m_comm.GetPortOpen())
                return;
            m_dwLastActivity = GetTickCount();
            ReceiveNow();
        } else if (event == CommEvent::DeviceLost) {
            // The device went away (unplugged, hung up): the link is lost as
            // after a time-out, and the user is told once.
            if (m_comm.GetPortOpen())
                ShowTimeOut();
        } else if (event > 1000) {
            qCDebug(lcLink, "communication error event %d", event);
            DisConnect();
        }
    } catch (const CDeviceLostException& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::OnMscomm");
        if (m_comm.GetPortOpen())
            ShowTimeOut();
    } catch (const std::exception& e) {
        ReportCommException(e, __LINE__, "CMSCommDlg::OnMscomm");
        DisConnect();
    }
}

// ---------------------------------------------------------------------------
// Command operations

BOOL CMSCommDlg::Query(const QString& strCommand, QString& strReply)
{
    SendData(strCommand);
    strReply = RecvData();
    return IsSuccessReply(strReply) ? TRUE : FALSE;
}

BOOL CMSCommDlg::QueryInPlace(QString& strText)
{
    const QString command = strText;
    return Query(command, strText);
}

void CMSCommDlg::FormatCommandFailed(QString& strOut, const QString& strCommand)
{
    strOut = Format(LoadStringId(3111), strCommand);
}

BOOL CMSCommDlg::QueryWithMessage(const QString& strCommand, int nShowMessage)
{
    QString reply;
    if (Query(strCommand, reply))
        return TRUE;
    if (nShowMessage == 1) {
        QString text;
        FormatCommandFailed(text, strCommand);
        RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONWARNING);
    }
    return FALSE;
}

BOOL CMSCommDlg::ChangeMode(const QString& mode, int nShowMessage, UINT failId, DWORD waitMs)
{
    QString current;
    if (!Query(QStringLiteral("L21\r\n"), current)) {
        if (nShowMessage == 1) {
            QString text;
            FormatCommandFailed(text, QStringLiteral("L21"));
            RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONWARNING);
        }
        return FALSE;
    }
    if (current == mode)
        return TRUE;
    QString command = mode + QStringLiteral("\r\n");
    if (QueryInPlace(command)) {
        if (waitMs)
            CDriverWait::Pause(waitMs, this);
        return TRUE;
    }
    if (nShowMessage == 1) {
        if (failId) {
            RvMessageBoxId(nullptr, failId, LoadStringId(failId), QString(), MB_OK | MB_ICONWARNING);
        } else {
            QString text;
            FormatCommandFailed(text, mode);
            RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONWARNING);
        }
    }
    return FALSE;
}

BOOL CMSCommDlg::ServoOn(int nShowMessage) { return ChangeMode(QStringLiteral("M1"), nShowMessage, 3107, 500); }

BOOL CMSCommDlg::ServoOff(int nShowMessage) { return ChangeMode(QStringLiteral("M5"), nShowMessage, 3108, 500); }

BOOL CMSCommDlg::SelectMdiMode(int nShowMessage) { return ChangeMode(QStringLiteral("M3"), nShowMessage, 0, 0); }

BOOL CMSCommDlg::ProgramExists(const QString& strNumber, BOOL& bExists)
{
    bExists = FALSE;
    QString reply;
    if (!Query(QStringLiteral("L13\r\n"), reply)) {
        QString text;
        FormatCommandFailed(text, QStringLiteral("L13"));
        RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (reply.size() < 6)
        return TRUE;
    const QStringList words = reply.split(u' ', Qt::SkipEmptyParts);
    bExists = words.contains(strNumber) ? TRUE : FALSE;
    return TRUE;
}

BOOL CMSCommDlg::StoreProgram(const QString& strNumber, const QString& strProgram)
{
    auto fail = [this](const char* shortName) {
        QString text;
        FormatCommandFailed(text, QString::fromLatin1(shortName));
        RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    };
    // A line end inside the number or the program would send further
    // commands to the driver: refuse before any traffic.
    auto hasLineBreak = [](const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); };
    if (hasLineBreak(strNumber) || hasLineBreak(strProgram))
        return fail("L11");

    BOOL exists = FALSE;
    if (!ProgramExists(strNumber, exists))
        return FALSE;
    if (exists) {
        QString remove = QStringLiteral("L17 ") + strNumber + QStringLiteral("\r\n");
        if (!QueryInPlace(remove))
            return fail("L17");
    }
    QString store = QStringLiteral("L11 O") + strNumber + u';' + strProgram + QStringLiteral("\r\n");
    if (QueryInPlace(store))
        return TRUE;
    return fail("L11");
}

BOOL CMSCommDlg::DeleteProgram(const QString& strNumber)
{
    BOOL exists = FALSE;
    if (!ProgramExists(strNumber, exists))
        return FALSE;
    if (!exists)
        return TRUE;
    QString remove = QStringLiteral("L17 ") + strNumber + QStringLiteral("\r\n");
    if (QueryInPlace(remove))
        return TRUE;
    QString text;
    FormatCommandFailed(text, QStringLiteral("L17"));
    RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONINFORMATION);
    return FALSE;
}

BOOL CMSCommDlg::WriteParamM(int nParam, const QString& strValue)
{
    QString command = Format("L7M %d %s\r\n", nParam, strValue);
    return QueryInPlace(command);
}

BOOL CMSCommDlg::WriteParam(int nParam, const QString& strValue, int nMForm, int nShowMessage)
{
    const QString command = Format(nMForm == 1 ? "L7M %d %s\r\n" : "L7 %d %s\r\n", nParam, strValue);
    QString reply;
    if (Query(command, reply))
        return TRUE;
    if (nShowMessage == 1) {
        QString text;
        FormatCommandFailed(text, command);
        RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONWARNING);
    }
    return FALSE;
}

BOOL CMSCommDlg::ReadParamM(int nParam, QString& strReply)
{
    return Query(Format("L9M %d\r\n", nParam), strReply);
}
