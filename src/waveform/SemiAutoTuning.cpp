#include "waveform/SemiAutoTuning.h"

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
    CSGainThurnDlg dlg(m_hooks.owner);
    int angle = 90;
    double seconds = 0.5;

    while (!m_link.IsPortOpen()) {
        if (m_hooks.setStatus)
            m_hooks.setStatus(LoadStringId(4000));
        if (m_link.AskToOpen() != IDOK)
            return;
        if (m_hooks.reconnect)
            m_hooks.reconnect();
    }
    if (m_hooks.setStatus)
        m_hooks.setStatus(QString());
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
        if (AfxMessageBox(3005, MB_YESNO | MB_ICONQUESTION) == IDYES)
            return;
    }
}

void CSemiAutoTuning::StartMove(int servoGain, int angle, double seconds)
{
    const QString mode = Exchange(QStringLiteral("L21"));
    Exchange(QStringLiteral("M3"));
    Exchange(Format("L7 83 %d", servoGain));
    Sleep(500);
    Exchange(MoveLine(angle, seconds, false));
    Sleep(MoveWaitMs(seconds));
    Exchange(MoveLine(angle, seconds, true));
    Sleep(MoveWaitMs(seconds));
    // Only a mode command goes back: a refused or garbled reply is not a command.
    if (IsModeCommand(mode))
        Exchange(mode);

    const bool started = m_hooks.startMonitor ? m_hooks.startMonitor() : false;
    Sleep(500);
    if (started) {
        // The speed page closes the box when the capture is in; OK before
        // that shows it again a little later.
        for (int count = 0;; ++count) {
            AfxMessageBox(3004, MB_OK | MB_ICONINFORMATION);
            if ((m_hooks.captureFinished && m_hooks.captureFinished()) || count > kMaxReceivingBoxes)
                break;
            Sleep(100);
        }
    }
    Sleep(100);
}
