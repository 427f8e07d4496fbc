// One operation on the driver at a time across windows. While window B's
// resolver sweep, speed capture, FFT test mode or I/O recording has the link,
// whatever window A or a driver dialog starts is refused before anything is
// sent, with one box that names B; B's operation ends as it would alone. An
// AI gain run keeps everything else off the driver from its first exchange,
// without a box that waits stopping it.
#include "IOCheckWindowsTestSupport.h"

#include "driver/DriverHold.h"
#include "driver/SetonDlg.h"
#include "driver/TermDlg.h"
#include "driver/TermSession.h"
#include "editdata/SBookCommandIds.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkPage.h"
#include "iocheck/RvRChkView.h"
#include "platform/Clock.h"
#include "platform/Dialog.h"
#include "platform/StringTable.h"
#include "shell/RvSettingView.h"
#include "support/TerminalInput.h"
#include "waveform/RvFFTWinView.h"
#include "waveform/RvThuningView.h"

#include <QComboBox>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int kElsewhere = CDriverHold::IDS_LINK_ELSEWHERE;
const QString kError = QStringLiteral("ERROR !");

class LinkOperationsTest : public AllPagesWindowsTest {
protected:
    std::unique_ptr<CTermDlg> Terminal() { return MakeTerminal(link->dlg()); }
    static void Send(CTermDlg& terminal, const QString& code) { SendToTerminal(terminal, code); }
    void Tick(CRvIOChkView* recorder)
    {
        link->Advance(1000);
        recorder->Monitor().OnTimer(CIOMonitor::kTimerId);
    }
    long Count(int id) const
    {
        const std::vector<int> boxes = Boxes();
        return std::count(boxes.begin(), boxes.end(), id);
    }
    static QString Reply(CTermDlg& terminal) { return ControlText(FindDlgItem(&terminal, CTermSession::IDC_REPLY)); }

    // One refusal of a start from another window: a single box that names
    // the window that has the link, and nothing sent or asked.
    void ExpectRefusedNaming(CChildFrame* busy, size_t dialogsBefore)
    {
        EXPECT_EQ(Boxes(), std::vector<int>{kElsewhere});
        if (!link->boxes().Records().empty()) {
            const QString text = link->boxes().Records().front().text;
            EXPECT_TRUE(text.contains(u'"' + Title(busy) + u'"')) << text.toStdString();
        }
        EXPECT_TRUE(link->Transcript().isEmpty()) << link->Transcript().join(u' ').toStdString();
        EXPECT_EQ(dialogs.Records().size(), dialogsBefore);
        Clear();
    }
};

// B's operation, started and ticked as its page's timer would tick it.
struct Operation {
    const char* name;
    std::function<void()> start;
    std::function<bool()> running;
    std::function<void()> tick;
    // What it got is what it would have got alone.
    std::function<void()> check;
};

TEST_F(LinkOperationsTest, WhileOneWindowsOperationHasTheLinkEveryStartOfAnotherWindowIsRefusedNamingIt)
{
    CChildFrame* a = child;
    // A's pages are made (and read the driver) before anything runs.
    const QPointer<CRvSpeedView> speedA = Page<CRvSpeedView>(a, kPageSpeed);
    const QPointer<CRvFFTWinView> fftA = Page<CRvFFTWinView>(a, kPageFFT);
    Page<CView>(a, kPageListing);
    NewWindow();
    CChildFrame* b = child;
    const QPointer<CRvSpeedView> speedB = Page<CRvSpeedView>(b, kPageSpeed);
    const QPointer<CRvFFTWinView> fftB = Page<CRvFFTWinView>(b, kPageFFT);
    const QPointer<CRvRChkView> sweepB = ResolverPage(b);
    ASSERT_TRUE(speedA && fftA && speedB && fftB && sweepB);
    const std::unique_ptr<CTermDlg> terminal = Terminal();

    auto capture = [&] {
        Page<CRvSpeedView>(b, kPageSpeed);
        speedB->Capture().OnMonitorStart();
    };
    auto captureTick = [&] {
        link->Advance(1000);
        speedB->Capture().OnTimer(CSpeedCapture::kCaptureTimer);
    };
    // B's capture alone, to compare the one among refusals with: nothing
    // moves the actuator in between.
    capture();
    while (speedB->Capture().IsCapturing())
        captureTick();
    CRvSpeedDoc& speedDocB = *dynamic_cast<CRvSpeedDoc*>(b->GetActiveDocument()->m_subDocs.Speed());
    const CRvSpeedDoc::Trace alone1 = speedDocB.GetTrace1(1);
    const CRvSpeedDoc::Trace alone2 = speedDocB.GetTrace2(1);
    ASSERT_EQ(Boxes(), std::vector<int>{CSpeedCapture::IDS_GOT_SPEED_DATA});
    Clear();

    const Operation operations[] = {
        {"speed capture", capture, [&] { return speedB->Capture().IsCapturing() != FALSE; }, captureTick,
         [&] {
             EXPECT_TRUE(speedDocB.GetTrace1(1) == alone1);
             EXPECT_TRUE(speedDocB.GetTrace2(1) == alone2);
         }},
        {"resolver sweep",
         [&] {
             Page<CRvRChkView>(b, kPageResolverCheck);
             sweepB->Page().OnStart();
         },
         [&] { return sweepB->Page().IsSweeping(); },
         // A second of its timers' ticks.
         [&] { AdvanceUntil([&] { return !sweepB->Page().IsSweeping(); }, 1000); },
         [&] { EXPECT_EQ(sweepB->Page().Doc().m_nRowCount, 3); }},
        {"FFT test mode",
         [&] {
             Page<CRvFFTWinView>(b, kPageFFT);
             fftB->OnTestMode();
         },
         [&] { return fftB->GetTimerId() != 0; },
         [&] {
             link->Advance(100);
             fftB->OnTimer(fftB->GetTimerId());
         },
         [&] {
             ASSERT_FALSE(link->boxes().Records().empty());
             EXPECT_EQ(link->boxes().Records().front().text, QStringLiteral("Get Speed Data!"));
         }},
    };
    const struct {
        const char* name;
        std::function<void()> start;
    } starts[] = {
        {"AI gain start", [&] {
             Front(a);
             main->Commands().Execute(IDC_RIBBON_BTN_GAIN_AISTART);
         }},
        {"AI filter start", [&] { fftA->OnAIFilterStart(); }},
        {"speed page Monitor Start", [&] { speedA->OnMonitorStart(); }},
        {"Read all", [&] {
             Front(a);
             main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
         }},
        {"a terminal command", [&] { Send(*terminal, QStringLiteral("L9 16")); }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        Front(b);
        op.start();
        ASSERT_TRUE(op.running());
        Clear();
        for (const auto& s : starts) {
            SCOPED_TRACE(s.name);
            const size_t dialogsBefore = dialogs.Records().size();
            s.start();
            ExpectRefusedNaming(b, dialogsBefore);
            ASSERT_TRUE(op.running());
        }
        EXPECT_NE(Reply(*terminal), QStringLiteral("Com Err"));
        for (int i = 0; i < 100 && op.running(); ++i)
            op.tick();
        EXPECT_FALSE(op.running());
        for (const MessageBoxRecord& r : link->boxes().Records())
            EXPECT_NE(r.text, kError);
        op.check();
        EXPECT_EQ(Count(kElsewhere), 0);
        Clear();
        // The link is free again for A.
        EXPECT_TRUE(CDriverHold::MayExchange(a));
    }
}

// The program's close is always allowed: it ends the operation that has the
// link as leaving its page would, and asks nothing for it.
TEST_F(LinkOperationsTest, TheProgramsCloseEndsTheOperationThatHasTheLink)
{
    const struct {
        const char* name;
        int page;
        std::function<void(CView*)> start;
    } cases[] = {
        {"resolver sweep", kPageResolverCheck,
         [this](CView* v) {
             auto* page = dynamic_cast<CRvRChkView*>(v);
             for (auto [id, text] : {std::pair{1071, "0"}, {1073, "2"}, {1074, "1"}})
                 SetControlText(FindDlgItem(page, id), QString::fromLatin1(text));
             page->Page().OnStart();
         }},
        {"speed capture", kPageSpeed, [](CView* v) { dynamic_cast<CRvSpeedView*>(v)->Capture().OnMonitorStart(); }},
        {"FFT test mode", kPageFFT, [](CView* v) { dynamic_cast<CRvFFTWinView*>(v)->OnTestMode(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(Page<CView>(child, c.page));
        ASSERT_TRUE(link->dlg().HasOperations());
        child->GetActiveDocument()->SetModifiedFlag(FALSE);
        Clear();
        EXPECT_TRUE(main->close());
        EXPECT_FALSE(link->dlg().HasOperations());
        EXPECT_TRUE(Boxes().empty());
        RunDeferredDeletes();
        NewProgram();
        NewWindow();
    }
}

// While B records, every read and write A or a driver dialog starts is
// refused in words, and nothing says a cause that is not the cause.
TEST_F(LinkOperationsTest, WhileAnotherWindowRecordsReadsAndTheDriverDialogsAreRefusedInWords)
{
    CChildFrame* a = child;
    const QPointer<CRvSettingView> infoA = Page<CRvSettingView>(a, kPageInformation);
    const QPointer<CRvThuningView> tuningA = Page<CRvThuningView>(a, kPageTuning);
    Page<CView>(a, kPageListing);
    NewWindow();
    CChildFrame* b = child;
    const QPointer<CRvIOChkView> recorder = IOPage(b);
    ASSERT_TRUE(infoA && tuningA && recorder);
    const std::unique_ptr<CTermDlg> terminal = Terminal();
    CSetonDlg panel(&link->dlg());
    panel.Create();

    recorder->OnMonitorStart();
    link->Advance(1000);
    recorder->Monitor().OnTimer(CIOMonitor::kTimerId);
    ASSERT_TRUE(recorder->Monitor().IsMonitoring());
    Clear();

    const struct {
        const char* name;
        std::function<void()> start;
    } cases[] = {
        {"Read all", [&] { Front(a); main->Commands().Execute(SBookCmd::IDM_RRVXPGPR); }},
        {"Compare", [&] { Front(a); main->Commands().Execute(SBookCmd::IDC_RIBBON_BTN_DIFF_ALL); }},
        {"the information page's Update", [&] { infoA->OnUpdateInfo(); }},
        {"the tuning status page's Update", [&] { tuningA->OnUpdateStatus(); }},
        {"a terminal read", [&] { Send(*terminal, QStringLiteral("L9 16")); }},
        {"a terminal write", [&] { Send(*terminal, QStringLiteral("L7 16 100")); }},
        {"the operation panel's opening", [&] { main->Commands().Execute(IDM_SETON); }},
        {"Servo on/off", [&] { panel.OnBnClickedServoOnOff(); }},
        {"Alarm reset", [&] { panel.OnBnClickedAlarmReset(); }},
        {"Auto start", [&] { panel.OnBnClickedAutoStart(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t dialogsBefore = dialogs.Records().size();
        c.start();
        ExpectRefusedNaming(b, dialogsBefore);
        EXPECT_NE(Reply(*terminal), QStringLiteral("Com Err"));
        EXPECT_FALSE(main->DriverDialog(IDM_SETON));
        // The recording goes on.
        Tick(recorder);
        EXPECT_TRUE(recorder->Monitor().IsMonitoring());
        EXPECT_EQ(link->Transcript(), QStringList{"L81\r\n"});
        Clear();
    }
    recorder->OnMonitorStop();
}

// From the AI gain run's first exchange, before its progress box shows, the
// main window takes no input and what the driver dialogs start is refused
// without a box that waits: the run's exchanges keep their times.
TEST_F(LinkOperationsTest, NothingComesBetweenTheFirstWaitsOfAnAIGainRun)
{
    CChildFrame* a = child;
    NewWindow();
    CChildFrame* b = child;
    Page<CView>(b, kPageListing);
    child = a;
    // A's page is made (and reads the driver) before the runs.
    SpeedView();

    auto run = [&](bool disturb, std::vector<MessageBoxRecord>& boxes) {
        // A box that waits is up for seven seconds, as a user reads it.
        link->boxes().OnBox([this](const MessageBoxRecord& r) {
            if (r.waits)
                link->clock().Advance(7000);
        });
        const std::unique_ptr<CTermDlg> terminal = Terminal();
        QList<QPair<QString, DWORD>> times;
        bool reached = false;
        std::optional<bool> mainEnabled;
        link->engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
            times << qMakePair(command, GetTickCount());
            if (disturb && !reached && command.startsWith(QLatin1String("L7M 89"))) {
                reached = true;
                // Queued: it happens in the run's wait that follows.
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        mainEnabled = main->isEnabled();
                        main->MDIActivate(b);
                        main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
                        Send(*terminal, QStringLiteral("L9 16"));
                    },
                    Qt::QueuedConnection);
            }
            return std::nullopt;
        });
        main->MDIActivate(a);
        dialogs.On<CAIGainTuneDlg>([this](CAIGainTuneDlg& d) {
            d.CheckDlgButton(CAIGainTuneDlg::IDC_AREA, 1);
            d.CheckDlgButton(CAIGainTuneDlg::IDC_NO_AREA, 0);
            d.OnOK();
            Speed().GetTuner().Condition().m_bAutoTuning = 1;
        });
        Speed().m_cellMarks[8][6] = 1;
        SpeedView().OnAIGainTuning();
        link->engine().SetHandler({});
        EXPECT_TRUE(Table().isVisible());
        EXPECT_EQ(reached, disturb);
        if (disturb) {
            EXPECT_EQ(mainEnabled, std::optional<bool>(false));
            EXPECT_NE(Reply(*terminal), QStringLiteral("Com Err"));
        }
        boxes = link->boxes().Records();
        main->MDIActivate(a);
        Table().OnBnClickedCancel();
        // Relative to the run's first command.
        for (auto& t : times)
            t.second -= times.front().second;
        return times;
    };
    std::vector<MessageBoxRecord> aloneBoxes;
    const auto alone = run(false, aloneBoxes);
    NewDriver();
    std::vector<MessageBoxRecord> disturbedBoxes;
    const auto disturbed = run(true, disturbedBoxes);
    EXPECT_TRUE(disturbed == alone);
    // The run's own boxes, and the two refusals that did not wait.
    std::vector<int> refusals;
    for (const MessageBoxRecord& r : disturbedBoxes)
        if (r.id == CDriverHold::IDS_RUN_HOLDS) {
            refusals.push_back(r.id);
            EXPECT_FALSE(r.waits);
        }
    EXPECT_EQ(refusals.size(), 2u);
    EXPECT_EQ(disturbedBoxes.size(), aloneBoxes.size() + 2);
}

} // namespace
