// Who may use the driver: a hold lets its own holder through, a run hold
// excludes every other hold and every read, another window's operation keeps
// everyone outside its window off the link; each refusal says why in its own
// words, and while a command pumps events it does not wait for its answer.
#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/LinkOperation.h"
#include "platform/EventPump.h"
#include "platform/StringTable.h"
#include "support/ModalWatch.h"
#include "support/SimLink.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Kind = CDriverHold::Kind;
using Doing = CDriverHold::Doing;

TEST(DriverHold, OnlyAHolderWritesAndTheRefusalSaysWhoHolds)
{
    SimLink link(RvType::RP);
    const ScopedCommDlg scoped(&link.dlg());
    int changes = 0;
    CDriverHold::SetChangeListener([&changes] { ++changes; });
    CDriverHold run;
    CDriverHold other;
    EXPECT_TRUE(CDriverHold::MayWrite());
    EXPECT_TRUE(CDriverHold::MayExchange());

    const struct {
        Kind kind;
        Doing doing;
        bool exchange;   // reads from elsewhere go on
        int box;
    } cases[] = {
        {Kind::Table, Doing::Measuring, true, CDriverHold::IDS_TABLE_HOLDS},
        {Kind::Run, Doing::Measuring, false, CDriverHold::IDS_RUN_HOLDS},
        {Kind::Run, Doing::Applying, false, CDriverHold::IDS_APPLYING},
        {Kind::Run, Doing::GivingBack, false, CDriverHold::IDS_GIVING_BACK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        changes = 0;
        run.Set(c.kind, c.doing);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(CDriverHold::MayWrite(&run));
        EXPECT_FALSE(CDriverHold::MayWrite(&other));
        EXPECT_FALSE(CDriverHold::MayWrite());
        EXPECT_EQ(CDriverHold::MayExchange(), c.exchange);
        EXPECT_TRUE(CDriverHold::MayExchange(nullptr, &run));
        link.boxes().Clear();
        EXPECT_TRUE(CDriverHold::CheckWrite(nullptr, &run));
        EXPECT_FALSE(CDriverHold::CheckWrite(nullptr, &other));
        EXPECT_EQ(CDriverHold::CheckExchange(nullptr), c.exchange);
        const std::vector<int> expected(c.exchange ? 1 : 2, c.box);
        EXPECT_EQ(link.BoxIds(), expected);
        run.Set(Kind::None);
        EXPECT_EQ(changes, 2);
    }

    // Letting go with nothing held changes nothing; a hold that goes lets go.
    changes = 0;
    run.Set(Kind::None);
    {
        CDriverHold going;
        going.Set(Kind::Table);
    }
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(CDriverHold::MayWrite());
    CDriverHold::SetChangeListener({});
}

// A table's hold writes while no run holds; once another holder's run hold
// is set (its Apply, its give-back), the table is refused as anyone is, in
// the words of what the run does.
TEST(DriverHold, ARunHoldExcludesEveryOtherHold)
{
    SimLink link(RvType::RP);
    const ScopedCommDlg scoped(&link.dlg());
    CDriverHold table;
    CDriverHold applying;
    table.Set(Kind::Table);
    applying.Set(Kind::Table);
    EXPECT_TRUE(CDriverHold::MayWrite(&table));
    EXPECT_TRUE(CDriverHold::MayWrite(&applying));

    applying.Set(Kind::Run, Doing::Applying);
    EXPECT_FALSE(CDriverHold::MayWrite(&table));
    EXPECT_FALSE(CDriverHold::MayExchange(nullptr, &table));
    EXPECT_TRUE(CDriverHold::MayWrite(&applying));
    link.boxes().Clear();
    EXPECT_FALSE(CDriverHold::CheckWrite(nullptr, &table));
    EXPECT_EQ(link.BoxIds(), std::vector<int>{CDriverHold::IDS_APPLYING});

    applying.Set(Kind::Table);
    EXPECT_TRUE(CDriverHold::MayWrite(&table));
}

// Two document windows in one main area, each with a page.
struct Windows {
    Windows()
    {
        a = area.addSubWindow(new QWidget);
        b = area.addSubWindow(new QWidget);
        pageA = new QWidget(a->widget());
        pageB = new QWidget(b->widget());
    }
    QMdiArea area;
    QMdiSubWindow* a;
    QMdiSubWindow* b;
    QWidget* pageA;
    QWidget* pageB;
    QWidget dialog;   // a driver dialog, in no document window
};

TEST(DriverHold, AnotherWindowsOperationKeepsEveryoneOutsideItsWindowOffTheLink)
{
    SimLink link(RvType::RP);
    const ScopedCommDlg scoped(&link.dlg());
    Windows w;
    int stops = 0;
    CLinkOperation operation;
    operation.Begin(&link.dlg(), w.pageB, [] { return QStringLiteral("RvSuite2"); }, [&stops] { ++stops; });
    ASSERT_TRUE(operation.IsRunning());
    link.ClearTranscript();

    // Its own window goes on, whatever widget of it asks.
    EXPECT_TRUE(CDriverHold::MayExchange(w.pageB));
    EXPECT_TRUE(CDriverHold::MayExchange(w.b));
    EXPECT_TRUE(CDriverHold::CheckWrite(w.pageB));
    // Another window, a driver dialog, and a read from nowhere in particular:
    // refused by name, nothing sent, nothing ended.
    for (QWidget* from : {w.pageA, static_cast<QWidget*>(w.a), &w.dialog}) {
        EXPECT_FALSE(CDriverHold::MayExchange(from));
        EXPECT_FALSE(CDriverHold::CheckExchange(from));
        EXPECT_FALSE(CDriverHold::CheckWrite(from));
    }
    EXPECT_FALSE(CDriverHold::MayExchange());
    ASSERT_EQ(link.BoxIds(), std::vector<int>(6, CDriverHold::IDS_LINK_ELSEWHERE));
    EXPECT_TRUE(link.boxes().Records().front().text.contains(QStringLiteral("\"RvSuite2\"")));
    EXPECT_TRUE(link.Transcript().isEmpty());
    EXPECT_EQ(stops, 0);

    // A run hold's words come first; a table's only when nothing else keeps the driver.
    {
        CDriverHold table;
        table.Set(Kind::Table);
        link.boxes().Clear();
        EXPECT_FALSE(CDriverHold::CheckWrite(w.pageA));
        table.Set(Kind::Run);
        EXPECT_FALSE(CDriverHold::CheckExchange(w.pageB));
        EXPECT_EQ(link.BoxIds(), std::vector<int>({CDriverHold::IDS_LINK_ELSEWHERE, CDriverHold::IDS_RUN_HOLDS}));
    }

    // What must have the link all the same ends it as its Stop does, once.
    EXPECT_FALSE(link.dlg().EndOperations());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(operation.IsRunning());
    EXPECT_TRUE(CDriverHold::MayExchange(w.pageA));
    EXPECT_FALSE(link.dlg().EndOperations());
    EXPECT_EQ(stops, 1);

    // Begun again and gone with its page's owner, it lets go.
    {
        CLinkOperation going;
        going.Begin(&link.dlg(), w.pageB, {}, {});
        EXPECT_FALSE(CDriverHold::MayExchange(w.pageA));
    }
    EXPECT_TRUE(CDriverHold::MayExchange(w.pageA));
}

TEST(DriverHold, AReopenedPortEndsTheOperationsThatHadTheLink)
{
    SimLink link(RvType::RP);
    const ScopedCommDlg scoped(&link.dlg());
    Windows w;
    int stops = 0;
    CLinkOperation operation;
    operation.Begin(&link.dlg(), w.pageB, {}, [&stops] { ++stops; });
    link.dlg().Reset();
    EXPECT_TRUE(link.dlg().IsPortOpen());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(operation.IsRunning());
}

TEST(DriverHold, ACaptureMode2ThatNobodyRecordsInIsNobodysToKeep)
{
    SimLink link(RvType::RP);
    const ScopedCommDlg scoped(&link.dlg());
    link.dlg().SetRecvMode(2);
    EXPECT_TRUE(CDriverHold::CheckWrite(nullptr));
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_TRUE(link.BoxIds().empty());
}

// While a command pumps events, a refusal does not wait for its answer: the
// command goes on at once, and the box stays up to be read.
TEST(DriverHold, ARefusalDuringAPumpDoesNotWait)
{
    SimLink link(RvType::RP);
    const ScopedCommDlg scoped(&link.dlg());
    link.boxes().ShowOnScreen(CDriverHold::IDS_RUN_HOLDS);
    const ModalWatch watch;
    CDriverHold run;
    run.Set(Kind::Run);
    bool refused = false;
    bool returned = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            refused = !CDriverHold::CheckExchange(nullptr);
            returned = true;
        },
        Qt::QueuedConnection);
    PumpEvents();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(refused);
    EXPECT_EQ(watch.Seen(), 0);
    EXPECT_EQ(link.BoxIds(), std::vector<int>{CDriverHold::IDS_RUN_HOLDS});
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            box = b;
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), LoadStringId(CDriverHold::IDS_RUN_HOLDS));
    box->close();

    // Outside a pump the box waits, as every box of the program does.
    link.boxes().Clear();
    EXPECT_FALSE(CDriverHold::CheckExchange(nullptr));
    EXPECT_EQ(watch.Seen(), 1);
    EXPECT_EQ(link.BoxIds(), std::vector<int>{CDriverHold::IDS_RUN_HOLDS});
}

} // namespace
