// A window's own operation on the driver is not cut into by its own pages:
// while its speed capture or FFT test mode runs, whatever of its pages would
// exchange with the driver is refused with one box naming the operation, and
// the operation ends as it would alone. No operation's tick exchanges while a
// run holds the driver. A run started from another page ends that page's
// sweep or recording first, as leaving the page does.
#include "IOCheckWindowsTestSupport.h"

#include "driver/DriverHold.h"
#include "driver/LinkOperation.h"
#include "iocheck/RvIOChkDoc.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkPage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "waveform/AIGainCommand.h"
#include "waveform/RvFFTWinDoc.h"
#include "waveform/RvFFTWinView.h"

#include <QPointer>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr int kOwn = CDriverHold::IDS_OWN_OPERATION;

class PageOperationsTest : public AllPagesWindowsTest {
protected:
    CRvSpeedDoc& SpeedOf(CChildFrame* window)
    {
        return *dynamic_cast<CRvSpeedDoc*>(window->GetActiveDocument()->m_subDocs.Speed());
    }
    // One refusal of a command of the window itself: a single box that names
    // the operation running there, and nothing sent or asked.
    void ExpectRefusedOwn(UINT operation, const QStringList& sentBefore, size_t dialogsBefore)
    {
        EXPECT_EQ(Boxes(), std::vector<int>{kOwn});
        if (!link->boxes().Records().empty()) {
            EXPECT_EQ(link->boxes().Records().front().text,
                      Format(LoadStringId(kOwn), LoadStringId(operation),
                             LoadStringId(CLinkOperation::HowToEndId(operation))));
        }
        EXPECT_EQ(link->Transcript(), sentBefore);
        EXPECT_EQ(dialogs.Records().size(), dialogsBefore);
        link->boxes().Clear();
    }
    // The AI gain run's start dialog chooses the three cells of Run.
    void ChooseRunCells(CChildFrame* window)
    {
        for (auto [g1, g2] : {std::pair{8, 6}, {9, 6}, {9, 7}})
            SpeedOf(window).m_cellMarks[static_cast<size_t>(g1)][static_cast<size_t>(g2)] = 1;
        dialogs.On<CAIGainTuneDlg>([](CAIGainTuneDlg& d) {
            d.CheckDlgButton(CAIGainTuneDlg::IDC_AREA, 1);
            d.CheckDlgButton(CAIGainTuneDlg::IDC_NO_AREA, 0);
            d.OnOK();
        });
    }
};

// An operation of the window, started and ticked as its page's timer would.
struct Operation {
    const char* name;
    UINT what;   // the operation's name in refusals
    std::function<void()> start;
    std::function<bool()> running;
    std::function<void()> tick;
};

struct Start {
    const char* name;
    std::function<void()> run;
};

// What the operation got, to compare with what it gets alone.
using Outcome = std::function<std::vector<double>()>;

TEST_F(PageOperationsTest, WhileAWindowsCaptureOrTestModeRunsItsOwnCommandsAreRefusedNamingIt)
{
    // A run whose table has closed: the score table command reads the
    // driver before it shows the table again.
    Run();
    Table().OnBnClickedCancel();
    ASSERT_FALSE(Speed().GetTuner().IsRestoreDue());
    const QPointer<CRvSpeedView> speed = Page<CRvSpeedView>(child, kPageSpeed);
    const QPointer<CRvFFTWinView> fft = Page<CRvFFTWinView>(child, kPageFFT);
    ASSERT_TRUE(speed && fft);
    CRvFFTWinDoc& fftDoc = *fft->GetFFTDoc();
    const auto ribbon = [this](UINT id) { return [this, id] { main->Commands().Execute(id); }; };

    const struct {
        Operation op;
        Outcome outcome;
        std::vector<Start> starts;
    } cases[] = {
        {{"speed capture", CLinkOperation::IDS_SPEED_CAPTURE,
          [&] {
              child->SwitchPage(kPageSpeed);
              speed->OnMonitorStart();
          },
          [&] { return speed->Capture().IsCapturing() != FALSE; },
          [&] {
              link->Advance(1000);
              speed->Capture().OnTimer(CSpeedCapture::kCaptureTimer);
          }},
         [&] {
             std::vector<double> wave(Speed().m_trace1First.begin(), Speed().m_trace1First.end());
             wave.insert(wave.end(), Speed().m_trace1Second.begin(), Speed().m_trace1Second.end());
             return wave;
         },
         {{"AI gain start", ribbon(IDC_RIBBON_BTN_GAIN_AISTART)},
          {"score table", ribbon(IDC_RIBBON_BTN_GAIN_POINTMAT)},
          {"Monitor Length", [&] { speed->OnMonitorLength(); }},
          {"Acquire Waveform", [&] { speed->FetchWaveform(); }},
          {"auto tuning", ribbon(IDM_SPD_AUTO_THURN)},
          {"semi-automatic test", ribbon(IDM_SGAIN_THURN)}}},
        {{"FFT test mode", CLinkOperation::IDS_TEST_MODE,
          [&] {
              // The test motion's response depends on where the last one
              // left the actuator: the driver sends a fixed stream instead.
              std::vector<int> stream(1000);
              for (size_t i = 0; i < stream.size(); ++i)
                  stream[i] = static_cast<int>(i % 50) - 25;
              link->engine().SetSpeedSamples(stream);
              link->engine().SetMode(1);
              child->SwitchPage(kPageFFT);
              fft->OnTestMode();
          },
          [&] { return fft->GetTimerId() != 0; },
          [&] {
              link->Advance(100);
              fft->OnTimer(fft->GetTimerId());
          }},
         [&] { return std::vector<double>(fftDoc.GetWave(1), fftDoc.GetWave(1) + CRvFFTWinDoc::kSamples); },
         {{"AI filter start", ribbon(IDC_RIBBON_BTN_FFT_AISTART)}, {"Set Filter", [&] { fft->OnSetFilter(); }}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        const auto runToEnd = [&] {
            for (int i = 0; i < 100 && c.op.running(); ++i)
                c.op.tick();
            EXPECT_FALSE(c.op.running());
        };
        // Alone first: nothing moves the actuator in between.
        Clear();
        c.op.start();
        runToEnd();
        const std::vector<double> alone = c.outcome();
        const QStringList aloneSent = link->Transcript();
        const std::vector<int> aloneBoxes = Boxes();
        Clear();

        c.op.start();
        ASSERT_TRUE(c.op.running());
        for (const Start& s : c.starts) {
            SCOPED_TRACE(s.name);
            const QStringList sentBefore = link->Transcript();
            const size_t dialogsBefore = dialogs.Records().size();
            s.run();
            ExpectRefusedOwn(c.op.what, sentBefore, dialogsBefore);
            ASSERT_TRUE(c.op.running());
        }
        EXPECT_FALSE(speed->ScoreDlg().isVisible());
        runToEnd();
        EXPECT_TRUE(c.outcome() == alone);
        EXPECT_EQ(link->Transcript(), aloneSent);
        EXPECT_EQ(Boxes(), aloneBoxes);
    }
}

// A table whose values outlived it (the port was closed when it closed)
// shows again without a read while the capture runs: its Re-acquire and Apply
// are the window's own commands and wait for the capture's end.
TEST_F(PageOperationsTest, AScoreTablesReacquireAndApplyAreRefusedWhileItsWindowsCaptureRuns)
{
    Run();
    link->dlg().DisConnect();
    link->boxes().Answer(IDCANCEL);
    Table().OnBnClickedCancel();
    ASSERT_EQ(Boxes(), std::vector<int>({3000, CAIGainCommand::IDS_VALUES_KEPT}));
    link->dlg().Reset();
    CRvSpeedView& speed = SpeedView();
    CSpeedCapture& capture = speed.Capture();
    const auto runToEnd = [&] {
        for (int i = 0; i < 100 && capture.IsCapturing(); ++i) {
            link->Advance(1000);
            capture.OnTimer(CSpeedCapture::kCaptureTimer);
        }
        ASSERT_FALSE(capture.IsCapturing());
    };
    capture.OnMonitorStart();
    runToEnd();
    const CRvSpeedDoc::Trace alone1 = Speed().GetTrace1(1);
    const CRvSpeedDoc::Trace alone2 = Speed().GetTrace2(1);
    Clear();

    capture.OnMonitorStart();
    main->Commands().Execute(IDC_RIBBON_BTN_GAIN_POINTMAT);
    ASSERT_TRUE(Table().isVisible());
    ASSERT_TRUE(capture.IsCapturing());
    const Start starts[] = {
        {"Re-acquire", [&] { Table().OnReacquire(); }},
        {"Apply", [&] { Table().OnBnClickedApply(); }},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        const QStringList sentBefore = link->Transcript();
        const size_t dialogsBefore = dialogs.Records().size();
        s.run();
        ExpectRefusedOwn(CLinkOperation::IDS_SPEED_CAPTURE, sentBefore, dialogsBefore);
        EXPECT_TRUE(Table().isVisible());
        EXPECT_TRUE(capture.IsCapturing());
    }
    runToEnd();
    EXPECT_TRUE(Speed().GetTrace1(1) == alone1);
    EXPECT_TRUE(Speed().GetTrace2(1) == alone2);
    EXPECT_EQ(Boxes(), std::vector<int>{CSpeedCapture::IDS_GOT_SPEED_DATA});
    // The table still owes the driver its values and gives them back.
    EXPECT_TRUE(Speed().GetTuner().IsRestoreDue());
    Table().OnBnClickedCancel();
    EXPECT_FALSE(Speed().GetTuner().IsRestoreDue());
}

// A tick that comes while a run holds the driver sends nothing and takes
// nothing the link received meanwhile; the first tick after the run goes on.
TEST_F(PageOperationsTest, AnOperationsTickWaitsWhileARunHoldsTheDriver)
{
    const QPointer<CRvSpeedView> speed = Page<CRvSpeedView>(child, kPageSpeed);
    const QPointer<CRvFFTWinView> fft = Page<CRvFFTWinView>(child, kPageFFT);
    const QPointer<CRvIOChkView> recorder = IOPage(child);
    const QPointer<CRvRChkView> sweep = ResolverPage(child);
    ASSERT_TRUE(speed && fft && recorder && sweep);
    CRvIOChkDoc& io = *recorder->GetIOChkDoc();

    const struct {
        Operation op;
        // What the operation took from the link so far.
        std::function<QString()> taken;
    } cases[] = {
        {{"speed capture", 0,
          [&] {
              child->SwitchPage(kPageSpeed);
              speed->OnMonitorStart();
          },
          [&] { return speed->Capture().IsCapturing() != FALSE; },
          [&] { speed->Capture().OnTimer(CSpeedCapture::kCaptureTimer); }},
         [&] { return QStringLiteral("%1 %2").arg(speed->GetCapturePhase()).arg(Speed().m_trace1First[500]); }},
        {{"FFT test mode", 0,
          [&] {
              child->SwitchPage(kPageFFT);
              fft->OnTestMode();
          },
          [&] { return fft->GetTimerId() != 0; }, [&] { fft->OnTimer(fft->GetTimerId()); }},
         [&] { return QStringLiteral("%1 %2").arg(fft->GetTimerId() != 0).arg(fft->GetFFTDoc()->GetWave(1)[500]); }},
        {{"I/O recording", 0,
          [&] {
              child->SwitchPage(kPageIOCheck);
              recorder->OnMonitorStart();
          },
          [&] { return recorder->Monitor().IsMonitoring(); },
          [&] { recorder->Monitor().OnTimer(CIOMonitor::kTimerId); }},
         [&] { return QString::number(io.m_nSampleCount); }},
        {{"resolver sweep", 0,
          [&] {
              child->SwitchPage(kPageResolverCheck);
              sweep->Page().OnStart();
          },
          [&] { return sweep->Page().IsSweeping(); },
          // Ten seconds of its timers' ticks.
          [&] { AdvanceUntil([] { return false; }, 10000); }},
         [&] { return QString::number(sweep->Page().Doc().m_nRowCount); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        c.op.start();
        ASSERT_TRUE(c.op.running());
        const QString before = c.taken();
        Clear();
        {
            CDriverHold run;
            run.Set(CDriverHold::Kind::Run);
            // What the driver sends comes in meanwhile.
            link->Advance(2000);
            c.op.tick();
            EXPECT_TRUE(link->Transcript().isEmpty()) << link->Transcript().join(u' ').toStdString();
            EXPECT_EQ(c.taken(), before);
            EXPECT_TRUE(Boxes().empty());
            EXPECT_TRUE(c.op.running());
        }
        c.op.tick();
        EXPECT_FALSE(link->Transcript().isEmpty());
        EXPECT_NE(c.taken(), before);
        // Ended as leaving its page ends it.
        child->SwitchPage(kPageListing);
        EXPECT_FALSE(c.op.running());
        Clear();
    }
}

// The ribbon's AI gain start shows the speed page: a sweep or a recording of
// the page left ends as leaving it ends it, and the run then has the driver
// alone. (This held before the pages' own refusals; it shows they are not in
// the way.)
TEST_F(PageOperationsTest, TheRibbonsAIGainStartEndsTheSweepOrRecordingOfThePageItLeaves)
{
    const QPointer<CRvRChkView> sweep = ResolverPage(child);
    const QPointer<CRvIOChkView> recorder = IOPage(child);
    SpeedView();
    ASSERT_TRUE(sweep && recorder);
    const struct {
        const char* name;
        std::function<void()> start;
        std::function<bool()> running;
        std::function<bool()> endedAsOnLeaving;
    } cases[] = {
        {"resolver sweep",
         [&] {
             child->SwitchPage(kPageResolverCheck);
             sweep->Page().OnStart();
             // Between the start's move and the first step: leaving the
             // page ends the sweep at once.
             AdvanceUntil([&] { return sweep->Page().m_nTimerId != 0 || !sweep->Page().IsSweeping(); });
         },
         [&] { return sweep->Page().IsSweeping(); },
         // What was measured is judged.
         [&] { return !sweep->Page().Doc().m_strJudgement.isEmpty(); }},
        {"I/O recording",
         [&] {
             child->SwitchPage(kPageIOCheck);
             recorder->OnMonitorStart();
         },
         [&] { return recorder->Monitor().IsMonitoring(); },
         // The driver's monitor is switched off.
         [&] { return !link->engine().IoMonitorOn(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        ASSERT_TRUE(c.running());
        Clear();
        // No command reaches the driver while both have it.
        bool together = false;
        link->engine().SetHandler([&](const QString&) -> std::optional<QByteArray> {
            together = together || (CDriverHold::IsRunning() && c.running());
            return std::nullopt;
        });
        ChooseRunCells(child);
        main->Commands().Execute(IDC_RIBBON_BTN_GAIN_AISTART);
        link->engine().SetHandler({});
        EXPECT_FALSE(c.running());
        EXPECT_TRUE(c.endedAsOnLeaving());
        EXPECT_FALSE(together);
        EXPECT_TRUE(Table().isVisible());
        const std::vector<int> boxes = Boxes();
        for (int id : {int(CDriverHold::IDS_LINK_ELSEWHERE), kOwn, int(CDriverHold::IDS_RUN_HOLDS)})
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), id), 0) << id;
        for (const MessageBoxRecord& r : link->boxes().Records())
            EXPECT_NE(r.text, QStringLiteral("ERROR !"));
        Table().OnBnClickedCancel();
        Clear();
    }
}

} // namespace
