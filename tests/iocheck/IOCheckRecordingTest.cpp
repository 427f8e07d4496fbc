// One window's I/O check page records while another window starts something
// that needs the driver: the start is refused before any exchange, with a box
// that names the recording window, and the recording goes on untouched.
#include "IOCheckWindowsTestSupport.h"

#include "driver/DriverHold.h"
#include "waveform/RvFFTWinView.h"
#include "waveform/RvSpdGraphNumDlg.h"
#include "waveform/TestModeDlg.h"

#include <QPointer>
#include <algorithm>
#include <functional>

namespace {

constexpr int kRecordingElsewhere = CDriverHold::IDS_LINK_ELSEWHERE;

class IOCheckRecordingTest : public IOCheckWindowsTest {
protected:
    void SetUp() override
    {
        IOCheckWindowsTest::SetUp();
        // The dialogs a start shows once it goes ahead: answered, so that a
        // start that is not refused reaches the driver.
        dialogs.OnEvery<CRvSpdGraphNumDlg>([](CRvSpdGraphNumDlg& d) { d.OnOK(); });
        dialogs.OnEvery<CTestModeDlg>([](CTestModeDlg& d) { d.OnOK(); });
    }
    static QString Title(CChildFrame* window) { return window->GetActiveDocument()->GetTitle(); }
    void Clear()
    {
        link->boxes().Clear();
        link->ClearTranscript();
    }
    // The recorder's next request and the lines that answer it.
    void Tick(CRvIOChkView* recorder)
    {
        link->Advance(1000);
        recorder->Monitor().OnTimer(CIOMonitor::kTimerId);
    }
    void StartRecording(CRvIOChkView* recorder)
    {
        recorder->OnMonitorStart();
        Tick(recorder);
        ASSERT_TRUE(recorder->Monitor().IsMonitoring());
        ASSERT_EQ(link->dlg().GetRecvMode(), 2);
        ASSERT_TRUE(link->engine().IoMonitorOn());
        Clear();
    }
    // Each case meets the recorder recording, whatever a failed case
    // before it left.
    void KeepRecording(CRvIOChkView* recorder)
    {
        if (recorder->Monitor().IsMonitoring() && link->dlg().GetRecvMode() == 2)
            return;
        recorder->OnMonitorStop();
        link->dlg().EndOperations();
        ASSERT_NO_FATAL_FAILURE(StartRecording(recorder));
    }
    // A start was refused with one box naming the recording window, and
    // nothing else was asked or sent: the recording keeps going.
    void ExpectRefused(CChildFrame* recordingWindow, CRvIOChkView* recorder, size_t dialogsBefore)
    {
        EXPECT_EQ(Boxes(), std::vector<int>{kRecordingElsewhere});
        if (!link->boxes().Records().empty()) {
            const QString text = link->boxes().Records().front().text;
            EXPECT_TRUE(text.contains(u'"' + Title(recordingWindow) + u'"')) << text.toStdString();
        }
        EXPECT_EQ(dialogs.Records().size(), dialogsBefore);
        ExpectRecordingGoesOn(recorder);
    }
    void ExpectRecordingGoesOn(CRvIOChkView* recorder)
    {
        const int lines = link->dlg().GetSampleCount();
        Tick(recorder);
        Tick(recorder);
        EXPECT_TRUE(recorder->Monitor().IsMonitoring());
        EXPECT_EQ(link->dlg().GetRecvMode(), 2);
        EXPECT_TRUE(link->engine().IoMonitorOn());
        EXPECT_NE(link->dlg().GetSampleCount(), lines);
        // Only the recorder's requests reached the driver.
        const QStringList sent = link->Transcript();
        EXPECT_EQ(sent.count(QStringLiteral("L81\r\n")), 2) << sent.join(u' ').toStdString();
        EXPECT_EQ(sent.size(), 2) << sent.join(u' ').toStdString();
        Clear();
    }
    // The recorder's Stop switches the driver's monitor off first.
    void StopRecording(CRvIOChkView* recorder)
    {
        link->ClearTranscript();
        recorder->OnMonitorStop();
        ASSERT_FALSE(link->Transcript().isEmpty());
        EXPECT_EQ(link->Transcript().front(), QStringLiteral("L80 0\r\n"));
        EXPECT_FALSE(recorder->Monitor().IsMonitoring());
        EXPECT_EQ(link->dlg().GetRecvMode(), 0);
        EXPECT_FALSE(link->engine().IoMonitorOn());
        Clear();
    }
};

TEST_F(IOCheckRecordingTest, StartsOfAnotherWindowAreRefusedNamingTheRecordingWindow)
{
    CChildFrame* a = child;
    // A's pages are made (and read the driver) before anything records.
    const QPointer<CRvSpeedView> speedA = Page<CRvSpeedView>(a, kPageSpeed);
    const QPointer<CRvFFTWinView> fftA = Page<CRvFFTWinView>(a, kPageFFT);
    const QPointer<CRvIOChkView> ioA = IOPage(a);
    NewWindow();
    CChildFrame* b = child;
    const QPointer<CRvIOChkView> recorder = IOPage(b);
    ASSERT_TRUE(speedA && fftA && ioA && recorder);
    ASSERT_NE(Title(a), Title(b));
    ASSERT_NO_FATAL_FAILURE(StartRecording(recorder));

    const struct {
        const char* name;
        std::function<void()> start;
    } cases[] = {
        {"speed page Monitor Start", [&] { speedA->OnMonitorStart(); }},
        {"speed page Acquire Waveform", [&] { speedA->FetchWaveform(); }},
        {"speed page Monitor Length", [&] { speedA->OnMonitorLength(); }},
        {"auto tuning", [&] { speedA->OnAutoTuning(); }},
        {"semi-auto test", [&] { speedA->OnSemiAutoTuning(); }},
        {"FFT page Test Mode", [&] { fftA->OnTestMode(); }},
        {"FFT page Set Filter", [&] { fftA->OnSetFilter(); }},
        {"AI filter start", [&] { fftA->OnAIFilterStart(); }},
        {"AI gain start", [&] {
             Front(a);
             a->SwitchPage(kPageSpeed);
             main->Commands().Execute(IDC_RIBBON_BTN_GAIN_AISTART);
         }},
        {"I/O check page Monitor Start", [&] { ioA->OnMonitorStart(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(KeepRecording(recorder));
        const size_t dialogsBefore = dialogs.Records().size();
        c.start();
        ExpectRefused(b, recorder, dialogsBefore);
        EXPECT_FALSE(ioA->Monitor().IsMonitoring());
    }

    // The recording page's own second start neither asks nor sends.
    {
        SCOPED_TRACE("the recording page's own start");
        const size_t dialogsBefore = dialogs.Records().size();
        recorder->OnMonitorStart();
        EXPECT_EQ(Boxes(), std::vector<int>{});
        EXPECT_EQ(dialogs.Records().size(), dialogsBefore);
        ExpectRecordingGoesOn(recorder);
    }

    // Stopped in B, A's start goes to the driver and records there.
    ASSERT_NO_FATAL_FAILURE(StopRecording(recorder));
    ioA->OnMonitorStart();
    EXPECT_EQ(Boxes(), std::vector<int>{});
    EXPECT_TRUE(link->Transcript().contains(QStringLiteral("L80 2\r\n")));
    EXPECT_TRUE(ioA->Monitor().IsMonitoring());
    EXPECT_TRUE(link->dlg().HasOperations());
    // B's start is now the one refused, naming A.
    Clear();
    const size_t dialogsBefore = dialogs.Records().size();
    recorder->OnMonitorStart();
    ExpectRefused(a, ioA, dialogsBefore);
    EXPECT_FALSE(recorder->Monitor().IsMonitoring());
    StopRecording(ioA);
}

// The ribbon's commands that write to the driver go to the active window:
// refused while another window records, left to themselves under the active
// window's own recording.
TEST_F(IOCheckRecordingTest, RibbonWritersOfAnotherWindowAreRefusedNamingTheRecordingWindow)
{
    CChildFrame* a = child;
    NewWindow();
    CChildFrame* b = child;
    const QPointer<CRvIOChkView> recorder = IOPage(b);
    ASSERT_TRUE(recorder);
    ASSERT_NO_FATAL_FAILURE(StartRecording(recorder));
    for (UINT id : {IDC_RIBBON_BTN_SRV_ONOFF, IDC_RIBBON_BTN_ALM_RESET, IDC_RIBBON_BTN_ROT_INIT,
                    IDC_RIBBON_BTN_TEST_DRV, IDC_RIBBON_BTN_ORIJINPOS_OFFSET, IDM_CCLINK_SET}) {
        SCOPED_TRACE(id);
        ASSERT_NO_FATAL_FAILURE(KeepRecording(recorder));
        Front(a);
        const size_t dialogsBefore = dialogs.Records().size();
        main->Commands().Execute(id);
        ExpectRefused(b, recorder, dialogsBefore);
    }

    ASSERT_NO_FATAL_FAILURE(KeepRecording(recorder));
    Front(b);
    main->Commands().Execute(IDC_RIBBON_BTN_SRV_ONOFF);
    const std::vector<int> boxes = Boxes();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kRecordingElsewhere), 0);
    Clear();
    recorder->OnMonitorStop();
}

TEST_F(IOCheckRecordingTest, AScoreTableThatHoldsNothingWritesNothingWhileAnotherWindowRecords)
{
    CChildFrame* a = child;
    NewWindow();
    CChildFrame* b = child;
    const QPointer<CRvIOChkView> recorder = IOPage(b);
    ASSERT_TRUE(recorder);
    Front(a);
    ASSERT_NO_FATAL_FAILURE(Run());
    CAIGainScoreMatrixDlg& table = Table();
    // Cancelled, the values went back; shown again while another driver
    // answers, the table owes nothing and holds nothing.
    table.OnBnClickedCancel();
    link->engine().SetSerial(QStringLiteral("SNRP-0002"));
    main->Commands().Execute(IDC_RIBBON_BTN_GAIN_POINTMAT);
    link->engine().SetSerial(QStringLiteral("SNRP-0001"));
    ASSERT_TRUE(table.isVisible());
    ASSERT_FALSE(CDriverHold::IsHeld());

    ASSERT_NO_FATAL_FAILURE(StartRecording(recorder));
    const struct {
        const char* name;
        std::function<void()> press;
    } cases[] = {
        {"Re-acquire", [&] { table.OnReacquire(); }},
        {"Apply", [&] { table.OnBnClickedApply(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(KeepRecording(recorder));
        const size_t dialogsBefore = dialogs.Records().size();
        c.press();
        ExpectRefused(b, recorder, dialogsBefore);
        EXPECT_TRUE(table.isVisible());
    }

    // Closed, the table owes nothing to give back; shown again it would
    // first read the driver and take its values.
    {
        SCOPED_TRACE("the score table command after Cancel");
        ASSERT_NO_FATAL_FAILURE(KeepRecording(recorder));
        const size_t dialogsBefore = dialogs.Records().size();
        table.OnBnClickedCancel();
        EXPECT_FALSE(table.isVisible());
        main->Commands().Execute(IDC_RIBBON_BTN_GAIN_POINTMAT);
        ExpectRefused(b, recorder, dialogsBefore);
        EXPECT_FALSE(table.isVisible());
    }

    // Stopped in B, the table shows again and its Re-acquire asks its question.
    ASSERT_NO_FATAL_FAILURE(StopRecording(recorder));
    main->Commands().Execute(IDC_RIBBON_BTN_GAIN_POINTMAT);
    ASSERT_TRUE(table.isVisible());
    EXPECT_FALSE(link->Transcript().isEmpty());
    Clear();
    link->boxes().Answer(IDNO);
    table.OnReacquire();
    EXPECT_EQ(Boxes(), std::vector<int>{CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION});
    EXPECT_TRUE(link->Transcript().isEmpty());
    table.OnBnClickedCancel();
}

} // namespace
