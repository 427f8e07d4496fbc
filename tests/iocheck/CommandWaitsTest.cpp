// The tuning commands hold the driver only while their own work runs: the
// dialog and the boxes that wait for the user leave the polls and the other
// windows their exchanges, and what got the driver meanwhile keeps it; the
// semi-automatic test's capture runs as the test's own; and a wait keeps the
// window the command runs in in front.
#include "IOCheckWindowsTestSupport.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/LinkOperation.h"
#include "driver/SetonDlg.h"
#include "editdata/SBookCommandIds.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "waveform/AutoThurnRPTypeDlg.h"
#include "waveform/SGainThurnDlg.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <optional>

namespace {

class CommandWaitsTest : public AllPagesWindowsTest {
protected:
    void SetUp() override
    {
        AllPagesWindowsTest::SetUp();
        // The gain switch at 0-0 and gains tuned before, for the tuning commands.
        link->engine().SetGainSwitch(QStringLiteral("00"));
        link->engine().SetParam(83, QStringLiteral("12"));
        link->engine().SetMode(1);
        link->clock().AddSleepHook([this](DWORD tick) {
            if (m_act && tick >= m_triggerTick + 200) {
                std::function<void()> act = std::move(m_act);
                m_act = nullptr;
                act();
            }
        });
    }
    // act runs inside the wait that follows the first command starting with
    // trigger (from a sleep of the program's clock).
    void InTheWaitAfter(const QString& trigger, std::function<void()> act)
    {
        link->engine().SetHandler([this, trigger, act](const QString& command) -> std::optional<QByteArray> {
            if (!m_bArmed && command.startsWith(trigger)) {
                m_bArmed = true;
                m_triggerTick = GetTickCount();
                m_act = act;
            }
            return std::nullopt;
        });
    }
    // The semi-automatic test's pass: Start, the capture comes in while
    // "Receiving..." is up, then finished.
    void SemiAutoStart()
    {
        dialogs.On<CSGainThurnDlg>([](CSGainThurnDlg& d) { d.OnOK(); });
        link->boxes().OnBox([this](const MessageBoxRecord& r) {
            if (r.id == 3004)
                for (int i = 0; i < 3; ++i)
                    link->Advance(1000);
        });
    }
    // Window A (the first) in front on its speed page; b: a second window
    // on its listing behind it.
    CRvSpeedView* SpeedPageBeforeAListing(CChildFrame*& b)
    {
        CChildFrame* a = child;
        NewWindow();
        b = child;
        Page<CView>(b, kPageListing);
        Front(a);
        return Page<CRvSpeedView>(a, kPageSpeed);
    }
    QStringList Sent(qsizetype from = 0) const
    {
        QStringList out;
        for (const QString& c : link->Transcript().mid(from))
            out << QString(c).remove(QStringLiteral("\r\n"));
        return out;
    }
    int Refusals() const
    {
        int n = 0;
        for (const MessageBoxRecord& r : link->boxes().Records())
            n += r.id == static_cast<int>(CDriverHold::IDS_LINK_ELSEWHERE) || r.id == 3018;
        return n;
    }

private:
    bool m_bArmed = false;
    DWORD m_triggerTick = 0;
    std::function<void()> m_act;
};

// Where a tuning command waits for the user, in its dialog or in a box amid
// a button's work, nothing has the driver: the operation panel polls and
// another window's Read all reads.
TEST_F(CommandWaitsTest, WhileATuningCommandWaitsForTheUserTheDriverIsFreeForThePollsAndOtherWindows)
{
    CChildFrame* a = child;
    CChildFrame* b = nullptr;
    CRvSpeedView* speed = SpeedPageBeforeAListing(b);
    CSetonDlg panel(&link->dlg());
    panel.Create();
    panel.StartPollTimer();

    struct {
        bool free = false;
        qsizetype polled = -1;
        QStringList readAll;
    } seen;
    const auto look = [&] {
        seen.free = link->dlg().MayExchangeNow() && !link->dlg().HasOperations();
        qsizetype before = link->Transcript().size();
        panel.OnTimer(CSetonDlg::kPollTimerId);
        seen.polled = link->Transcript().size() - before;
        before = link->Transcript().size();
        Front(b);
        main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
        seen.readAll = Sent(before);
        Front(a);
    };
    const auto startThenClose = [this] {
        dialogs.On<CAutoThurnRPTypeDlg>([](CAutoThurnRPTypeDlg& d) { d.OnOK(); });
        dialogs.On<CAutoThurnRPTypeDlg>([](CAutoThurnRPTypeDlg& d) { d.OnCancel(); });
    };
    const std::function<void()> autoTuning = [speed] { speed->OnAutoTuning(); };
    const std::function<void()> semiAuto = [speed] { speed->OnSemiAutoTuning(); };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> command;
        int box;   // the box looked from; 0: the tuning dialog
    };
    const Case cases[] = {
        {"auto tuning's dialog",
         [&] {
             dialogs.On<CAutoThurnRPTypeDlg>([&](CAutoThurnRPTypeDlg& d) {
                 look();
                 d.OnCancel();
             });
         },
         autoTuning, 0},
        {"the gain switch is not 0-0", [&] {
             link->engine().SetGainSwitch(QStringLiteral("11"));
             startThenClose();
         },
         autoTuning, 3008},
        {"turn the servo off?", startThenClose, autoTuning, 3009},
        {"auto tuning is finished", startThenClose, autoTuning, 3011},
        {"the semi-automatic test in servo-off mode", [&] { link->engine().SetMode(5); }, semiAuto, 3097},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link->engine().SetGainSwitch(QStringLiteral("00"));
        link->engine().SetMode(1);
        c.prepare();
        seen = {};
        if (c.box)
            link->boxes().OnBox([&](const MessageBoxRecord& r) {
                if (r.id == c.box)
                    look();
            });
        Clear();
        c.command();
        link->boxes().OnBox({});

        EXPECT_TRUE(seen.free);
        EXPECT_GT(seen.polled, 0);
        EXPECT_TRUE(seen.readAll.contains(QStringLiteral("L9 1"))) << seen.readAll.join(u' ').toStdString();
        EXPECT_EQ(Refusals(), 0);
        EXPECT_FALSE(link->dlg().HasOperations());
    }
}

// What runs while a box of auto tuning is up is not the tuning's: a servo
// switch made meanwhile pauses busy on the link, so a poll skips its turn.
TEST_F(CommandWaitsTest, AServoSwitchWhileABoxIsUpPausesOnTheLinkNotInTheTuningsWait)
{
    CChildFrame* b = nullptr;
    CRvSpeedView* speed = SpeedPageBeforeAListing(b);
    CSetonDlg panel(&link->dlg());
    panel.Create();
    panel.StartPollTimer();
    Clear();

    dialogs.On<CAutoThurnRPTypeDlg>([](CAutoThurnRPTypeDlg& d) { d.OnOK(); });
    dialogs.On<CAutoThurnRPTypeDlg>([](CAutoThurnRPTypeDlg& d) { d.OnCancel(); });
    bool busy = false;
    qsizetype polled = -1;
    InTheWaitAfter(QStringLiteral("M5"), [&] {
        busy = link->dlg().IsBusy() != FALSE;
        const qsizetype before = link->Transcript().size();
        panel.OnTimer(CSetonDlg::kPollTimerId);
        polled = link->Transcript().size() - before;
    });
    bool switched = false;
    link->boxes().OnBox([&](const MessageBoxRecord& r) {
        if (r.id == 3009)
            switched = link->dlg().ServoOff(0) != FALSE;
    });
    speed->OnAutoTuning();
    link->boxes().OnBox({});

    ASSERT_TRUE(switched);
    EXPECT_TRUE(busy);
    EXPECT_EQ(polled, 0);
}

// Another window's operation that gets the driver while a box of auto tuning
// waits keeps it: the tuning sends nothing more and ends, and the operation
// completes.
TEST_F(CommandWaitsTest, AnOperationThatGotTheDriverWhileABoxWaitedKeepsItAndTheTuningEnds)
{
    CChildFrame* a = child;
    NewWindow();
    CChildFrame* b = child;
    CRvSpeedView* speedB = Page<CRvSpeedView>(b, kPageSpeed);
    Front(a);
    CRvSpeedView* speed = Page<CRvSpeedView>(a, kPageSpeed);
    Clear();

    int tuningDialogs = 0;
    dialogs.OnEvery<CAutoThurnRPTypeDlg>([&](CAutoThurnRPTypeDlg& d) {
        ++tuningDialogs;
        if (tuningDialogs == 1)
            d.OnOK();
        else
            d.OnCancel();
    });
    bool captureStarted = false;
    qsizetype afterStart = -1;
    link->boxes().OnBox([&](const MessageBoxRecord& r) {
        if (r.id != 3009)
            return;
        Front(b);
        speedB->Capture().OnMonitorStart();
        captureStarted = speedB->Capture().IsCapturing() != FALSE;
        afterStart = link->Transcript().size();
        Front(a);
    });
    speed->OnAutoTuning();
    link->boxes().OnBox({});
    const QStringList fromTheTuning = Sent(afterStart);

    ASSERT_TRUE(captureStarted);
    // Nothing after the box: no servo off, no readings for another pass.
    EXPECT_TRUE(fromTheTuning.isEmpty()) << fromTheTuning.join(u' ').toStdString();
    // The dialog was not shown again.
    EXPECT_EQ(tuningDialogs, 1);
    for (int i = 0; i < 6 && speedB->Capture().IsCapturing(); ++i) {
        link->Advance(1000);
        speedB->Capture().OnTimer(CSpeedCapture::kCaptureTimer);
    }
    EXPECT_FALSE(speedB->Capture().IsCapturing());
    EXPECT_EQ(link->BoxIds(), std::vector<int>({3009, static_cast<int>(CSpeedCapture::IDS_GOT_SPEED_DATA)}));
    EXPECT_FALSE(link->dlg().HasOperations());
}

// The capture the semi-automatic test starts after its move is the test's
// own: it sends what a Monitor Start of the page sends, nothing of it is
// refused, and it completes and is stored.
TEST_F(CommandWaitsTest, TheSemiAutomaticTestsCaptureCompletesUnderTheGate)
{
    auto* speed = Page<CRvSpeedView>(child, kPageSpeed);
    // What a capture of its own sends.
    Clear();
    speed->Capture().OnMonitorStart();
    for (int i = 0; i < 6 && speed->Capture().IsCapturing(); ++i)
        link->Advance(1000);
    ASSERT_FALSE(speed->Capture().IsCapturing());
    const QStringList alone = Sent();
    Clear();

    SemiAutoStart();
    speed->OnSemiAutoTuning();
    const QStringList sent = Sent();
    const qsizetype modeBack = sent.indexOf(QStringLiteral("M1"));
    ASSERT_GE(modeBack, 0);
    EXPECT_EQ(sent.mid(modeBack + 1), alone);
    EXPECT_FALSE(speed->Capture().IsCapturing());
    EXPECT_EQ(link->BoxIds(), std::vector<int>({3004, static_cast<int>(CSpeedCapture::IDS_GOT_SPEED_DATA), 3005}));
    EXPECT_FALSE(link->dlg().HasOperations());
}

// While "Receiving..." is up the capture has the driver, not the test:
// another window is refused naming the capture, and the capture completes.
TEST_F(CommandWaitsTest, WhileReceivingIsUpAnotherWindowIsRefusedNamingTheCapture)
{
    CChildFrame* a = child;
    CChildFrame* b = nullptr;
    CRvSpeedView* speed = SpeedPageBeforeAListing(b);
    Clear();

    dialogs.On<CSGainThurnDlg>([](CSGainThurnDlg& d) { d.OnOK(); });
    qsizetype readAllSent = -1;
    link->boxes().OnBox([&](const MessageBoxRecord& r) {
        if (r.id != 3004)
            return;
        const qsizetype before = link->Transcript().size();
        Front(b);
        main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
        readAllSent = link->Transcript().size() - before;
        Front(a);
        for (int i = 0; i < 3; ++i)
            link->Advance(1000);
    });
    speed->OnSemiAutoTuning();
    link->boxes().OnBox({});

    EXPECT_EQ(readAllSent, 0);
    const QString refusal = Format(LoadStringId(CDriverHold::IDS_LINK_ELSEWHERE), Title(a),
                                   LoadStringId(CLinkOperation::IDS_SPEED_CAPTURE),
                                   LoadStringId(CLinkOperation::HowToEndId(CLinkOperation::IDS_SPEED_CAPTURE)));
    ASSERT_EQ(Refusals(), 1);
    for (const MessageBoxRecord& r : link->boxes().Records()) {
        if (r.id == static_cast<int>(CDriverHold::IDS_LINK_ELSEWHERE)) {
            EXPECT_EQ(r.text.toStdString(), refusal.toStdString());
        }
    }
    EXPECT_FALSE(speed->Capture().IsCapturing());
    EXPECT_EQ(link->BoxIds(), std::vector<int>({3004, static_cast<int>(CDriverHold::IDS_LINK_ELSEWHERE),
                                                static_cast<int>(CSpeedCapture::IDS_GOT_SPEED_DATA), 3005}));
    EXPECT_FALSE(link->dlg().HasOperations());
}

// The focus can land in a window behind while a command waits (a box that
// closes, a control that had it disabled): the window the command runs in
// stays the active one, with its page.
TEST_F(CommandWaitsTest, TheActiveDocumentWindowDoesNotChangeDuringAWait)
{
    CChildFrame* a = child;
    CChildFrame* b = nullptr;
    CRvSpeedView* speed = SpeedPageBeforeAListing(b);
    QWidget* behind = nullptr;
    for (QWidget* w : b->GetCurrentPageWindow()->findChildren<QWidget*>())
        if (!behind && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            behind = w;
    ASSERT_TRUE(behind);
    Clear();

    SemiAutoStart();
    CChildFrame* activeInTheWait = nullptr;
    InTheWaitAfter(QStringLiteral("S3 G91.1"), [&] {
        behind->setFocus(Qt::OtherFocusReason);
        link->Pump();
        activeInTheWait = main->MDIGetActive();
    });
    speed->OnSemiAutoTuning();
    link->Pump();

    EXPECT_EQ(activeInTheWait, a);
    EXPECT_EQ(main->MDIGetActive(), a);
    EXPECT_EQ(main->findChild<QMdiArea*>()->activeSubWindow(), a->parentWidget());
    EXPECT_EQ(a->GetCurrentPageKind(), kPageSpeed);
    // The command ran as always.
    EXPECT_TRUE(Sent().contains(QStringLiteral("S3 G91.1G105G11A90f0.5")));
}

} // namespace
