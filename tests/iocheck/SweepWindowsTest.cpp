// The resolver check sweep among the program's windows, on the simulated
// driver and the virtual clock: the sweep waits in no place, so another
// window works meanwhile and its driver commands are refused naming the
// sweep, and a box it opens holds none of the sweep's exchanges. What must
// have the link (a driver command of the window, Connect, the close) ends
// the sweep at once, without a judgement, the servo switched on again first.
#include "IOCheckWindowsTestSupport.h"

#include "driver/DriverHold.h"
#include "driver/LinkOperation.h"
#include "editdata/SBookCommandIds.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkPage.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "support/EventLoopEnds.h"
#include "support/WindowSystemInput.h"

#include <QAction>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <functional>
#include <optional>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr int kElsewhere = CDriverHold::IDS_LINK_ELSEWHERE;
// The save question of a modified document.
constexpr UINT kAskToSave = MB_YESNOCANCEL;

// Each command the driver received, and when (relative to the first).
using Timed = QList<QPair<QString, DWORD>>;

class SweepWindowsTest : public AllPagesWindowsTest {
protected:
    void Record(Timed& sent)
    {
        link->engine().SetHandler([this, &sent](const QString& command) -> std::optional<QByteArray> {
            sent << qMakePair(command, GetTickCount());
            return std::nullopt;
        });
    }
    static Timed Relative(Timed sent)
    {
        for (auto& t : sent)
            t.second -= sent.front().second;
        return sent;
    }
    static QString Text(const Timed& sent)
    {
        QStringList out;
        for (const auto& t : sent)
            out << QStringLiteral("%1@%2").arg(t.first).arg(t.second);
        return out.join(u' ');
    }
    bool ServoOffByTheSweep() const { return link->engine().Mode() == 5; }
};

TEST_F(SweepWindowsTest, AnotherWindowWorksDuringASweepAndItsBoxHoldsNoneOfTheSweepsExchanges)
{
    CChildFrame* a = child;
    // Read all goes through A's listing.
    Page<CView>(a, kPageListing);
    const QPointer<CRvRChkView> pageA = ResolverPage(a);
    NewWindow();
    CChildFrame* b = child;
    const QPointer<CRvRChkView> sweep = ResolverPage(b);
    ASSERT_TRUE(pageA && sweep);
    auto* edit = qobject_cast<QLineEdit*>(FindDlgItem(pageA, 1073));
    ASSERT_TRUE(edit);

    QString typed;
    std::vector<MessageBoxRecord> refusals;
    const auto run = [&](bool disturb) {
        Timed sent;
        Record(sent);
        Front(b);
        Clear();
        sweep->Page().OnStart();
        if (disturb) {
            // The first step has switched the servo off and waits.
            EXPECT_TRUE(AdvanceUntil([&] { return ServoOffByTheSweep(); }));
            EXPECT_TRUE(sweep->Page().IsInStep());
            Front(a);
            main->activateWindow();
            edit->setFocus();
            QueueKey(main.get(), Qt::Key_7, QStringLiteral("7"));
            link->Advance(100);
            typed = edit->text();
            // Read all is refused; its box is up for five seconds.
            link->boxes().OnBox([&](const MessageBoxRecord& r) {
                if (r.id != kElsewhere)
                    return;
                refusals.push_back(r);
                for (int i = 0; i < 50; ++i)
                    link->Advance(100);
            });
            a->SwitchPage(kPageListing);
            main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
            link->boxes().OnBox({});
            a->SwitchPage(kPageResolverCheck);
            Front(b);
        }
        EXPECT_TRUE(AdvanceUntil([&] { return !sweep->Page().IsSweeping(); }));
        link->engine().SetHandler({});
        return Relative(sent);
    };
    const Timed alone = run(false);
    ASSERT_FALSE(alone.isEmpty());
    EXPECT_EQ(sweep->Page().Doc().m_nRowCount, 3);
    const std::vector<int> aloneBoxes = Boxes();
    NewDriver();
    const Timed disturbed = run(true);

    EXPECT_EQ(typed, QStringLiteral("27"));
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].text, Format(LoadStringId(kElsewhere), Title(b), LoadStringId(CLinkOperation::IDS_SWEEP),
                                       LoadStringId(CLinkOperation::HowToEndId(CLinkOperation::IDS_SWEEP))));
    EXPECT_TRUE(disturbed == alone) << Text(disturbed).toStdString() << "\n" << Text(alone).toStdString();
    std::vector<int> expected = aloneBoxes;
    expected.insert(expected.begin(), kElsewhere);
    EXPECT_EQ(Boxes(), expected);
    EXPECT_EQ(sweep->Page().Doc().m_nRowCount, 3);
}

// Servo on/off of the sweeping window while a step has the servo off: the
// step's servo-on goes out first, the sweep ends unjudged, then the command
// asks and does what the user chose, with its own replies.
TEST_F(SweepWindowsTest, ServoOnOffWhileAStepHasTheServoOffSwitchesItOnFirstAndEndsTheSweep)
{
    // Servo on/off shows on the Tuning tab.
    ASSERT_TRUE(main->ActivateCategory(3));
    const QPointer<CRvRChkView> sweep = ResolverPage(child);
    sweep->Page().OnStart();
    ASSERT_TRUE(AdvanceUntil([&] { return ServoOffByTheSweep(); }));
    Clear();
    QAction* servo = main->Commands().FindAction(IDC_RIBBON_BTN_SRV_ONOFF);
    ASSERT_TRUE(servo && servo->isEnabled());
    servo->trigger();
    EXPECT_EQ(link->Transcript(), QStringList({"M10\r\n", "L21\r\n", "M5\r\n"}));
    // Servo off asked (not servo on) and done.
    EXPECT_EQ(Boxes(), std::vector<int>({3009, 3110}));
    EXPECT_TRUE(ServoOffByTheSweep());
    EXPECT_FALSE(sweep->Page().IsSweeping());
    EXPECT_TRUE(sweep->Page().Doc().m_strJudgement.isEmpty());
    EXPECT_FALSE(link->dlg().HasOperations());
    // No tick after it.
    link->ClearTranscript();
    AdvanceUntil([] { return false; }, 5000);
    EXPECT_TRUE(link->Transcript().isEmpty());
}

TEST_F(SweepWindowsTest, ConnectDuringAMoveEndsTheSweepWithNoTickAfterIt)
{
    // Connect is carried out by the window's information page.
    Page<CView>(child, kPageInformation);
    const QPointer<CRvRChkView> sweep = ResolverPage(child);
    sweep->Page().OnStart();
    ASSERT_TRUE(AdvanceUntil([&] { return link->Transcript().contains(QStringLiteral("S3 G90.1A1.000F2\r\n")); }));
    ASSERT_TRUE(sweep->Page().IsInStep());
    Clear();
    main->Commands().Execute(IDC_RSCHK);
    const QStringList connect = link->Transcript();
    EXPECT_EQ(Boxes(), std::vector<int>{3037});
    EXPECT_FALSE(sweep->Page().IsSweeping());
    EXPECT_TRUE(sweep->Page().Doc().m_strJudgement.isEmpty());
    EXPECT_EQ(sweep->Page().Doc().m_nRowCount, 1);
    AdvanceUntil([] { return false; }, 10000);
    EXPECT_EQ(link->Transcript(), connect);
    EXPECT_EQ(Boxes(), std::vector<int>{3037});
}

// The program's close during a sweep: the sweep ends at once, before the
// save question, the servo switched on again, nothing judged; no step
// follows, and the program ends.
// A sweep's result is the document's from its start: however the sweep
// ends, closing the window without saving asks first.
TEST_F(SweepWindowsTest, ASweepsResultMarksTheDocumentModified)
{
    const QPointer<CRvRChkView> sweep = ResolverPage(child);
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"to its stop angle", [&] { ASSERT_TRUE(AdvanceUntil([&] { return !sweep->Page().IsSweeping(); })); }},
        {"by STOP", [&] { sweep->Page().OnStop(); AdvanceUntil([&] { return !sweep->Page().IsSweeping(); }); }},
        {"at once", [&] { link->dlg().EndOperations(); }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        child->GetActiveDocument()->SetModifiedFlag(FALSE);
        sweep->Page().OnStart();
        ASSERT_TRUE(sweep->Page().IsSweeping());
        e.end();
        EXPECT_FALSE(sweep->Page().IsSweeping());
        EXPECT_TRUE(child->GetActiveDocument()->IsModified());
    }
}

TEST_F(SweepWindowsTest, TheProgramsCloseEndsTheSweepBeforeTheSaveQuestion)
{
    const struct {
        const char* name;
        int rowsBefore;
    } cases[] = {{"during the first step", 0}, {"during the last step", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointer<CRvRChkView> sweep = ResolverPage(child);
        sweep->Page().OnStart();
        ASSERT_TRUE(AdvanceUntil([&] { return sweep->Page().Doc().m_nRowCount == c.rowsBefore && ServoOffByTheSweep(); }));
        child->GetActiveDocument()->SetModifiedFlag(TRUE);
        Clear();
        std::optional<bool> sweepingAtQuestion;
        QStringList sentAtQuestion;
        link->boxes().Answer(IDNO);
        link->boxes().OnBox([&](const MessageBoxRecord& r) {
            if (r.Buttons() == kAskToSave) {
                sweepingAtQuestion = sweep && sweep->Page().IsSweeping();
                sentAtQuestion = link->Transcript();
            }
        });
        EXPECT_TRUE(EventLoopEnds([this] { QueueClose(main.get()); }));
        link->boxes().OnBox({});
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(sweepingAtQuestion, std::optional<bool>(false));
        EXPECT_EQ(sentAtQuestion, QStringList{"M10\r\n"});
        EXPECT_EQ(link->Transcript(), QStringList{"M10\r\n"});
        ASSERT_EQ(link->boxes().Records().size(), 1u);
        EXPECT_EQ(link->boxes().Records()[0].Buttons(), kAskToSave);
        EXPECT_FALSE(link->dlg().HasOperations());
        AdvanceUntil([] { return false; }, 5000);
        EXPECT_EQ(link->Transcript(), QStringList{"M10\r\n"});
        RunDeferredDeletes();
        NewProgram();
        NewWindow();
    }
}

} // namespace
