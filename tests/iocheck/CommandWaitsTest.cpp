// The tuning commands hold the driver only while their own work runs: the
// dialog that waits for the user leaves the polls and the other windows their
// exchanges; the semi-automatic test's capture runs as the test's own; and a
// wait keeps the window the command runs in in front.
#include "IOCheckWindowsTestSupport.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/SetonDlg.h"
#include "editdata/SBookCommandIds.h"
#include "platform/Clock.h"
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

// While auto tuning's dialog waits for the user nothing has the driver: the
// operation panel polls and another window's Read all reads.
TEST_F(CommandWaitsTest, WhileAutoTuningsDialogWaitsTheDriverIsFreeForThePollsAndOtherWindows)
{
    CChildFrame* a = child;
    CChildFrame* b = nullptr;
    CRvSpeedView* speed = SpeedPageBeforeAListing(b);
    CSetonDlg panel(&link->dlg());
    panel.Create();
    panel.StartPollTimer();
    Clear();

    qsizetype polled = -1;
    QStringList readAll;
    bool free = false;
    dialogs.On<CAutoThurnRPTypeDlg>([&](CAutoThurnRPTypeDlg& d) {
        free = link->dlg().MayExchangeNow() && !link->dlg().HasOperations();
        qsizetype before = link->Transcript().size();
        panel.OnTimer(CSetonDlg::kPollTimerId);
        polled = link->Transcript().size() - before;
        before = link->Transcript().size();
        Front(b);
        main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
        readAll = Sent(before);
        Front(a);
        d.OnCancel();
    });
    speed->OnAutoTuning();

    EXPECT_TRUE(free);
    EXPECT_GT(polled, 0);
    EXPECT_TRUE(readAll.contains(QStringLiteral("L9 1"))) << readAll.join(u' ').toStdString();
    EXPECT_EQ(Refusals(), 0);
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
