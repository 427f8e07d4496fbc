#include "waveform/SemiAutoTuning.h"

#include "driver/DriverWait.h"
#include "driver/MSCommDlg.h"
#include "driver/RvTypeMng.h"
#include "driver/WaitCursor.h"
#include "editdata/EditDataNumbers.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "waveform/SGainThurnDlg.h"

#include <QRegularExpression>

namespace {

constexpr int kMaxReceivingBoxes = 200;

} // namespace

CSemiAutoTuning::CSemiAutoTuning(CMSCommDlg& link, CRvTypeMng& mng, Hooks hooks)
    : m_link(link), m_mng(mng), m_hooks(std::move(hooks))
{
}

QString CSemiAutoTuning::MoveLine(int angle, double seconds, bool back)
{
    return Format(back ? "%s%sA%df%1.1f" : "%s%sA-%df%1.1f", "S3 G91.1", "G105G11", angle, seconds);
}

DWORD CSemiAutoTuning::MoveWaitMs(double seconds) { return static_cast<DWORD>(seconds * 1000.0) + 100; }

bool CSemiAutoTuning::IsModeCommand(const QString& reply)
{
    static const QRegularExpression mode(QStringLiteral("^M([1-6]|10)$"));
    return mode.match(reply).hasMatch();
}

QString CSemiAutoTuning::Exchange(const QString& command)
{
    m_link.SendData(command + QStringLiteral("\r\n"));
    return m_link.RecvData();
}

void CSemiAutoTuning::Warn(UINT id) { RvMessageBoxId(m_hooks.owner, id, LoadStringId(id), QString(), MB_ICONWARNING); }

void CSemiAutoTuning::Run()
{
    int angle = 90;
    double seconds = 0.5;

    while (!m_link.IsPortOpen()) {
        SetStatus(LoadStringId(4000));
        if (m_link.AskToOpen() != IDOK)
            return;
        if (m_hooks.reconnect)
            m_hooks.reconnect();
    }
    SetStatus(QString());
    CSGainThurnDlg dlg(m_hooks.owner);
    CWaitCursor wait;
    for (bool first = true;; first = false) {
        dlg.m_nAngle = angle;
        dlg.m_dTime = seconds;
        if (!ReadPass(dlg, first))
            return;
        // The dialog and the question wait for the user with the link free.
        if (dlg.DoModal() == IDOK) {
            angle = dlg.m_nAngle;
            seconds = dlg.m_dTime;
            // The program is closing: it closes once the test has returned.
            if (!StartMove(dlg.m_nServoGain, angle, seconds))
                return;
        }
        if (AfxMessageBox(3005, MB_YESNO | MB_ICONQUESTION) == IDYES)
            return;
    }
}

bool CSemiAutoTuning::ReadPass(CSGainThurnDlg& dlg, bool first)
{
    CDriverWait waiting(&m_link, m_hooks.owner, CLinkOperation::IDS_SEMI_AUTO);
    if (first) {
        if (m_hooks.identify)
            m_hooks.identify();
        if (!m_mng.IsTypeRpNvYp()) {
            Warn(4804);
            return false;
        }
    }
    const QString level = Exchange(QStringLiteral("L9 83"));
    if (level == u"0") {
        Warn(3078);
        return false;
    }
    if (!m_mng.IsGainSwitchZero(&m_link)) {
        Warn(3079);
        return false;
    }
    if (Exchange(QStringLiteral("L21")) == u"M5") {
        Warn(3097);
        return false;
    }
    dlg.m_nServoGain = static_cast<int>(LeadingLong(level));
    dlg.m_strPrm80 = Exchange(QStringLiteral("L9M 80"));
    dlg.m_strPrm81 = Exchange(QStringLiteral("L9M 81"));
    dlg.m_strPrm82 = Exchange(QStringLiteral("L9M 82"));
    dlg.m_strDeviation = Exchange(QStringLiteral("L9M 18"));
    return !waiting.Ending();
}

bool CSemiAutoTuning::StartMove(int servoGain, int angle, double seconds)
{
    // From the move to the capture of its waveform the link is the test's,
    // and its waits keep the window painted.
    CDriverWait waiting(&m_link, m_hooks.owner, CLinkOperation::IDS_SEMI_AUTO);
    const QString mode = Exchange(QStringLiteral("L21"));
    Exchange(QStringLiteral("M3"));
    Exchange(Format("L7 83 %d", servoGain));
    // The move and the move back are one: a close asked meanwhile waits for
    // both, and for the mode to go back.
    SetStatus(waiting.StatusText());
    waiting.Wait(500);
    Exchange(MoveLine(angle, seconds, false));
    waiting.Wait(MoveWaitMs(seconds));
    Exchange(MoveLine(angle, seconds, true));
    waiting.Wait(MoveWaitMs(seconds));
    SetStatus(QString());
    // Only a mode command goes back: a refused or garbled reply is not a command.
    if (IsModeCommand(mode))
        Exchange(mode);
    if (waiting.Ending())
        return false;

    const bool started = m_hooks.startMonitor ? m_hooks.startMonitor() : false;
    if (!waiting.Wait(500))
        return false;
    const auto finished = [this] { return m_hooks.captureFinished && m_hooks.captureFinished(); };
    if (started) {
        // The speed page closes the box when the capture is in; OK before
        // that shows it again a little later. A capture already in (it came
        // during the wait) needs no box. While the box is up the capture has
        // the link as its own operation, not the test.
        for (int count = 0; !finished(); ++count) {
            AfxMessageBox(3004, MB_OK | MB_ICONINFORMATION);
            if (finished() || count > kMaxReceivingBoxes)
                break;
            if (!waiting.Wait(100))
                return false;
        }
    }
    return waiting.Wait(100);
}

void CSemiAutoTuning::SetStatus(const QString& text)
{
    if (m_hooks.setStatus)
        m_hooks.setStatus(text);
}
