// What the driver still sends when a page or a command has ended (a capture's
// recording and samples, Test Mode's samples, an I/O monitor burst, a
// recording's late answer) is waited out before the next command of any page
// and dropped: the next command's replies are its own.
#include "IOCheckWindowsTestSupport.h"

#include "driver/TermSession.h"
#include "editdata/SBookCommandIds.h"
#include "platform/Dialog.h"
#include "support/TerminalInput.h"
#include "support/WindowSystemInput.h"
#include "waveform/MonitRangeDlg.h"
#include "waveform/RvFFTWinView.h"

#include <QPointer>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace {

class OwedLinesTest : public AllPagesWindowsTest {
protected:
    // A slow line: every line of a stream or a burst takes 10 ms.
    void SlowLine() { link->backend().SetLinePacing(10); }
};

// A speed capture left by its page while the driver records and while it
// sends; then Read all reads the driver's own values, without a failure.
TEST_F(OwedLinesTest, ReadAllAfterTheSpeedPageWasLeftDuringACapture)
{
    const QPointer<CRvSpeedView> speed = Page<CRvSpeedView>(child, kPageSpeed);
    child->SwitchPage(kPageListing);
    // The second read asks before it replaces what the first read.
    main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
    Clear();
    main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
    const std::vector<int> alone = Boxes();
    const QStringList aloneSent = link->Transcript();

    SlowLine();
    for (DWORD into : {500u, 5000u}) {
        SCOPED_TRACE(into);
        child->SwitchPage(kPageSpeed);
        speed->OnMonitorStart();
        link->Advance(into);
        ASSERT_TRUE(speed->Capture().IsCapturing());
        child->SwitchPage(kPageListing);
        EXPECT_FALSE(speed->Capture().IsCapturing());
        EXPECT_TRUE(link->dlg().IsOwed());
        Clear();
        Watch();
        main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
        EXPECT_TRUE(Late().isEmpty()) << Late().join(u',').toStdString();
        EXPECT_EQ(Boxes(), alone);
        EXPECT_EQ(link->Transcript(), aloneSent);
        EXPECT_TRUE(link->dlg().IsPortOpen());
    }
}

// Monitor Start again while the driver still sends the capture before: the
// new capture's samples are all its own (a ramp would show an old one).
TEST_F(OwedLinesTest, AMonitorStartDuringACaptureTakesNoSampleOfTheOneBefore)
{
    std::vector<int> ramp(1000);
    std::iota(ramp.begin(), ramp.end(), 0);
    link->engine().SetSpeedSamples(ramp);
    SlowLine();
    CRvSpeedView& speed = SpeedView();
    speed.OnMonitorStart();
    link->Advance(5000);
    ASSERT_TRUE(speed.Capture().IsCapturing());
    Watch();
    speed.OnMonitorStart();
    for (int i = 0; i < 100 && speed.Capture().IsCapturing(); ++i) {
        link->Advance(1000);
        speed.Capture().OnTimer(CSpeedCapture::kCaptureTimer);
    }
    ASSERT_FALSE(speed.Capture().IsCapturing());
    EXPECT_TRUE(Late().isEmpty()) << Late().join(u',').toStdString();
    for (size_t i = 0; i < ramp.size(); ++i) {
        ASSERT_EQ(Speed().m_trace1First[i], ramp[i]) << i;
        ASSERT_EQ(Speed().m_trace1Second[i], ramp[i]) << i;
    }
}

// The FFT page left while the driver sends Test Mode's samples, an I/O check
// recording stopped in the middle of a burst: Alarm reset then gets its own
// answer.
TEST_F(OwedLinesTest, AlarmResetAfterTheFFTPageOrAnIORecordingEndedMidStream)
{
    const QPointer<CRvFFTWinView> fft = Page<CRvFFTWinView>(child, kPageFFT);
    const QPointer<CRvIOChkView> io = IOPage(child);
    ASSERT_TRUE(fft && io);
    SlowLine();
    link->engine().SetIoMonitorLinesPerRequest(40);
    const struct {
        const char* name;
        std::function<void()> endMidStream;
    } cases[] = {
        {"FFT page left", [&] {
             child->SwitchPage(kPageFFT);
             fft->OnTestMode();
             link->Advance(2000);
             ASSERT_NE(fft->GetTimerId(), 0);
             child->SwitchPage(kPageListing);
             ASSERT_EQ(fft->GetTimerId(), 0);
         }},
        {"I/O recording stopped", [&] {
             child->SwitchPage(kPageIOCheck);
             io->OnMonitorStart();
             link->Advance(1000);
             io->Monitor().OnTimer(CIOMonitor::kTimerId);
             link->Advance(100);
             io->OnMonitorStop();
             ASSERT_FALSE(io->Monitor().IsMonitoring());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watch();
        c.endMidStream();
        Clear();
        main->Commands().Execute(IDC_RIBBON_BTN_ALM_RESET);
        EXPECT_TRUE(Late().isEmpty()) << Late().join(u',').toStdString();
        EXPECT_EQ(link->Transcript(), QStringList{"S7\r\n"});
        EXPECT_EQ(Boxes(), std::vector<int>{3105});
    }
}

// Acquire Waveform's wait ended by the program's close, the close cancelled
// at its question: Monitor Length's identity read takes the driver's answer,
// not the recording's late "MONITOR STOP", and the type stays.
TEST_F(OwedLinesTest, MonitorLengthAfterAcquireWaveformWasCutShortByACloseReadsTheRightType)
{
    CRvSpeedView& speed = SpeedView();
    const QString type = Speed().m_strDriverType;
    ASSERT_EQ(type, QStringLiteral("RP type"));
    child->GetActiveDocument()->SetModifiedFlag(TRUE);
    // The recording takes 5 s; the close comes a second into it.
    link->engine().SetMParam(1011, QStringLiteral("5"));
    bool armed = false;
    DWORD closeAt = 0;
    link->engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
        if (command == u"L23") {
            armed = true;
            closeAt = GetTickCount() + 1000;
        }
        return std::nullopt;
    });
    link->clock().AddSleepHook([&](DWORD tick) {
        if (armed && tick >= closeAt) {
            armed = false;
            QueueClose(main.get());
        }
    });
    speed.FetchWaveform();
    link->engine().SetHandler({});
    ASSERT_TRUE(link->dlg().IsOwed());
    // The close goes on once the command has returned; Cancel at the save question.
    link->boxes().Answer(IDCANCEL);
    link->Pump();
    ASSERT_TRUE(main->isVisible());

    Clear();
    Watch();
    dialogs.Reply<CMonitRangeDlg>(IDCANCEL);
    speed.OnMonitorLength();
    EXPECT_TRUE(Late().isEmpty()) << Late().join(u',').toStdString();
    EXPECT_EQ(Speed().m_strDriverType, type);
    EXPECT_FALSE(link->dlg().IsOwed());
    EXPECT_TRUE(Boxes().empty());
}

// Connect while the driver sends a capture: the port opens again once the
// driver has sent it all, and what Connect reads is its own.
TEST_F(OwedLinesTest, ConnectDuringAStreamOpensThePortOnceTheDriverIsDone)
{
    // Connect belongs to the information page, made before.
    child->SwitchPage(kPageInformation);
    SlowLine();
    CRvSpeedView& speed = SpeedView();
    speed.OnMonitorStart();
    link->Advance(4000);
    ASSERT_TRUE(speed.Capture().IsCapturing());
    const int opens = link->backend().OpenCount();
    Clear();
    Watch();
    main->Commands().Execute(IDC_RSCHK);
    EXPECT_FALSE(speed.Capture().IsCapturing());
    EXPECT_EQ(link->backend().OpenCount(), opens + 1);
    EXPECT_FALSE(link->dlg().IsOwed());
    EXPECT_TRUE(Late().isEmpty()) << Late().join(u',').toStdString();
    EXPECT_FALSE(link->Transcript().isEmpty());
    EXPECT_EQ(Boxes(), std::vector<int>{3037});
}

// The capture's window, the program's last, closed during the stream; then a
// command from the terminal, sent at once or after the program was held (the
// lines it missed meanwhile wait in the port): it goes out once the driver
// has sent the rest and gets its own answer, without a communication error.
TEST_F(OwedLinesTest, ATerminalCommandAfterTheCapturesLastWindowClosedGetsItsOwnAnswer)
{
    for (DWORD held : {0u, 1600u}) {
        SCOPED_TRACE(held);
        if (!child)
            NewWindow();
        const std::unique_ptr<CTermDlg> terminal = MakeTerminal(link->dlg());
        SlowLine();
        CRvSpeedView& speed = SpeedView();
        speed.OnMonitorStart();
        link->Advance(4000);
        ASSERT_TRUE(speed.Capture().IsCapturing());
        child->GetActiveDocument()->SetModifiedFlag(FALSE);
        main->Commands().Execute(ID_FILE_CLOSE);
        RunDeferredDeletes();
        child = nullptr;
        ASSERT_EQ(main->MDIGetActive(), nullptr);
        ASSERT_TRUE(link->dlg().IsOwed());
        // Held: the clock goes on, nothing is read.
        link->clock().Advance(held);
        Clear();
        Watch();
        SendToTerminal(*terminal, QStringLiteral("L1"));
        EXPECT_TRUE(Late().isEmpty()) << Late().join(u',').toStdString();
        EXPECT_EQ(link->Transcript(), QStringList{QStringLiteral("L1\r\n")});
        EXPECT_EQ(ControlText(FindDlgItem(terminal.get(), CTermSession::IDC_REPLY)), QStringLiteral("NO ALARM"));
        EXPECT_TRUE(Boxes().empty());
        EXPECT_TRUE(link->dlg().IsPortOpen());
        EXPECT_FALSE(link->dlg().IsOwed());
    }
}

} // namespace
