#include "waveform/SemiAutoTuning.h"

#include "driver/DriverWait.h"
#include "driver/MSCommDlg.h"
#include "driver/RvTypeMng.h"
#include "driver/WaitCursor.h"
#include "editdata/EditDataNumbers.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "waveform/SGainThurnDlg.h"

#include <QRegularExpression>
#include <QScopeGuard>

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
    // From the first exchange to the end the link is the test's, and its
    // waits keep the window painted.
    CDriverWait waiting(&m_link, m_hooks.owner, CLinkOperation::IDS_SEMI_AUTO);
    m_pWait = &waiting;
    const auto forget = qScopeGuard([this] { m_pWait = nullptr; });
    CSGainThurnDlg dlg(m_hooks.owner);
    CWaitCursor wait;
    if (m_hooks.identify)
        m_hooks.identify();
    if (!m_mng.IsTypeRpNvYp()) {
        Warn(4804);
        return;
    }

    for (;;) {
        dlg.m_nAngle = angle;
        dlg.m_dTime = seconds;
        const QString level = Exchange(QStringLiteral("L9 83"));
        if (level == u"0") {
            Warn(3078);
            return;
        }
        if (!m_mng.IsGainSwitchZero(&m_link)) {
            Warn(3079);
            return;
        }
        if (Exchange(QStringLiteral("L21")) == u"M5") {
            Warn(3097);
            return;
        }
        dlg.m_nServoGain = static_cast<int>(LeadingLong(level));
        dlg.m_strPrm80 = Exchange(QStringLiteral("L9M 80"));
        dlg.m_strPrm81 = Exchange(QStringLiteral("L9M 81"));
        dlg.m_strPrm82 = Exchange(QStringLiteral("L9M 82"));
        dlg.m_strDeviation = Exchange(QStringLiteral("L9M 18"));

        if (dlg.DoModal() == IDOK) {
            angle = dlg.m_nAngle;
            seconds = dlg.m_dTime;
            StartMove(dlg.m_nServoGain, angle, seconds);
        }
        // The program is closing: it closes once the test has returned.
        if (waiting.Ending() || AfxMessageBox(3005, MB_YESNO | MB_ICONQUESTION) == IDYES)
            return;
    }
}

void CSemiAutoTuning::StartMove(int servoGain, int angle, double seconds)
{
    const QString mode = Exchange(QStringLiteral("L21"));
    Exchange(QStringLiteral("M3"));
    Exchange(Format("L7 83 %d", servoGain));
    // The move and the move back are one: a close asked meanwhile waits for
    // both, and for the mode to go back.
    if (m_pWait)
        SetStatus(m_pWait->StatusText());
    CDriverWait::Pause(500);
    Exchange(MoveLine(angle, seconds, false));
    CDriverWait::Pause(MoveWaitMs(seconds));
    Exchange(MoveLine(angle, seconds, true));
    CDriverWait::Pause(MoveWaitMs(seconds));
    SetStatus(QString());
    // Only a mode command goes back: a refused or garbled reply is not a command.
    if (IsModeCommand(mode))
        Exchange(mode);
    if (m_pWait && m_pWait->Ending())
        return;

    const bool started = m_hooks.startMonitor ? m_hooks.startMonitor() : false;
    CDriverWait::Pause(500);
    const auto finished = [this] { return m_hooks.captureFinished && m_hooks.captureFinished(); };
    if (started) {
        // The speed page closes the box when the capture is in; OK before
        // that shows it again a little later. A capture already in (it came
        // during the wait) needs no box.
        for (int count = 0; !finished(); ++count) {
            AfxMessageBox(3004, MB_OK | MB_ICONINFORMATION);
            if (finished() || count > kMaxReceivingBoxes)
                break;
            Sleep(100);
        }
    }
    Sleep(100);
}

void CSemiAutoTuning::SetStatus(const QString& text)
{
    if (m_hooks.setStatus)
        m_hooks.setStatus(text);
}
