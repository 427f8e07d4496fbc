/*
 * Tests command routing through a chain of CCmdTarget objects, and the CRibbonBar that is built
 * from an XML description over a CommandRegistry. The routing test fixes how enabled and check
 * state are decided and where execution stops. The ribbon tests load kRibbon or kWideRibbon and
 * check several things: the category, panel and item tree; which ids count as visible; that
 * buttons are the registry's own actions; tab locking in CRvRibbonBar; folding of panels into an
 * overflow drop-down; line breaks in large-button texts; and the reset of a drop-down's pressed
 * and hover state. Each test builds its own registry and ribbon, so no state is shared between
 * tests.
 */
#include "platform/CommandRegistry.h"
#include "platform/Ribbon.h"
#include "shell/RvRibbonBar.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// A route of two targets: the first passes what it does not handle to the second.
class Target : public CCmdTarget {
public:
    using CCmdTarget::OnCommand;
    using CCmdTarget::OnUpdate;
    // Next target on the route, returned by RouteNext so the base class walks from front to back;
    // null ends the route.
    Target* next = nullptr;

protected:
    CCmdTarget* RouteNext() override { return next; }
};

// Trace of the cases: id 1 has only a command handler on back, so it is enabled and its check
// stays -1. Id 2 is disabled by front's update even though back handles it. Id 3's update enables
// and checks it. Id 5 is handled nowhere and stays disabled. Execution stops at the first handler,
// so id 4 runs front's handler only.
TEST(CommandRouting, FirstUpdateHandlerDecidesElseAHandlerAnywhereEnables)
{
    Target front;
    Target back;
    // The link must be set before UpdateCommand or ExecuteCommand, or only front is searched.
    front.next = &back;
    QStringList ran;
    back.OnCommand(1, [&] { ran << "back 1"; });                         // handler only: enabled
    back.OnCommand(2, [&] { ran << "back 2"; });
    front.OnUpdate(2, [](CCmdUI* ui) { ui->Enable(FALSE); });            // an earlier update decides
    back.OnUpdate(3, [](CCmdUI* ui) {                                    // update only, checked
        ui->Enable(TRUE);
        ui->SetCheck(1);
    });
    front.OnCommand(4, [&] { ran << "front 4"; });
    back.OnCommand(4, [&] { ran << "back 4"; });

    const struct {
        UINT id;
        BOOL enabled;
        int check;
    } cases[] = {{1, TRUE, -1}, {2, FALSE, -1}, {3, TRUE, 1}, {4, TRUE, -1}, {5, FALSE, -1}};
    for (const auto& c : cases) {
        // A fresh CCmdUI for each id, so no state carries over from the previous case.
        CCmdUI ui(c.id);
        front.UpdateCommand(ui);
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(ui.m_nCheck, c.check) << c.id;
    }
    EXPECT_TRUE(front.ExecuteCommand(4));
    EXPECT_TRUE(front.ExecuteCommand(1));
    // ExecuteCommand returns false when no target on the route handles the id, and nothing is
    // added to ran.
    EXPECT_FALSE(front.ExecuteCommand(5));
    // "back 4" is absent because the route stops once front has handled 4.
    EXPECT_EQ(ran, QStringList({"front 4", "back 1"}));
}

// The application element becomes category 0. The quick-access and tabs-bar items sit outside any
// category. Button 11 carries items 12 and 13, and 14 is nested under 13.
const char* const kRibbon = R"(<ribbon>
  <application id="32860" text="File"><item id="57600" text="&amp;New"/><separator/><main id="57665" text="Exit"/></application>
  <quickaccess><item id="7" text="Quick"/></quickaccess>
  <tabsbar><item id="8" text="Beside"/></tabsbar>
  <category text="One">
    <panel text="P"><button id="10" text="Plain"/><button id="11" text="Drop">
      <item id="12" text="Item"/><item id="13" text="Sub"><item id="14" text="Deep"/></item></button></panel>
  </category>
  <category text="Two"><panel text="Q"><button id="20" text="Other"/><separator/><button id="21" text="More"/></panel></category>
</ribbon>)";

TEST(Ribbon, DescriptionGivesCategoriesPanelsAndNestedItems)
{
    CommandRegistry registry;
    CRibbonBar ribbon(&registry);
    ASSERT_TRUE(ribbon.LoadFromXml(kRibbon));
    ASSERT_EQ(ribbon.GetCategoryCount(), 3);   // the application category and two tabs
    EXPECT_EQ(ribbon.GetCategory(1)->GetName(), QStringLiteral("One"));
    // Panel Q holds button 20, the separator and button 21, so a separator counts as an element.
    EXPECT_EQ(ribbon.GetCategory(2)->GetPanel(0)->GetCount(), 3);
    ASSERT_TRUE(ribbon.FindByID(14));
    EXPECT_EQ(ribbon.FindByID(14)->GetText(), QStringLiteral("Deep"));
    // Only direct children are counted, so 12 and 13 count but 14 does not.
    EXPECT_EQ(ribbon.FindByID(11)->GetSubItemCount(), 2);
    EXPECT_TRUE(ribbon.FindByID(57665));

    // Visible: the bars and the active tab's buttons, not the drop-down items.
    std::vector<UINT> visible = ribbon.VisibleCommandIds();
    std::sort(visible.begin(), visible.end());
    // Ids 7 and 8 come from the quick-access and tabs-bar items, and 10 and 11 from tab One, which
    // is active after loading. Menu items 12 to 14 and the application items are not counted.
    EXPECT_EQ(visible, std::vector<UINT>({7, 8, 10, 11}));
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(2)));
    visible = ribbon.VisibleCommandIds();
    std::sort(visible.begin(), visible.end());
    EXPECT_EQ(visible, std::vector<UINT>({7, 8, 20, 21}));

    // An element removed is gone from the description and the buttons.
    ASSERT_TRUE(ribbon.GetCategory(2)->GetPanel(0)->RemoveElement(2));
    // The buttons are checked only after this layout pass, once the description has been changed.
    ribbon.RecalcLayout();
    EXPECT_FALSE(ribbon.FindByID(21));
    EXPECT_FALSE(ribbon.FindButton(21));
    EXPECT_TRUE(ribbon.FindButton(20));
}

// A truncated document makes LoadFromXml fail, leaving no categories and no active category. A
// missing file fails as well, and no ids are visible.
TEST(Ribbon, UnreadableDescriptionLeavesAnEmptyRibbon)
{
    CommandRegistry registry;
    CRibbonBar ribbon(&registry);
    EXPECT_FALSE(ribbon.LoadFromXml("<ribbon><category text=\"x\">"));
    EXPECT_EQ(ribbon.GetCategoryCount(), 0);
    EXPECT_FALSE(ribbon.GetActiveCategory());
    EXPECT_FALSE(ribbon.LoadFromFile(QStringLiteral("/nonexistent/ribbon.xml")));
    EXPECT_TRUE(ribbon.VisibleCommandIds().empty());
}

// The registry has actions even for ids nobody handles: 7 is found but disabled. UpdateVisible
// only touches ids the ribbon shows, so update handler 12, which belongs to a drop-down item, does
// not run until the button's menu emits aboutToShow.
TEST(Ribbon, ButtonsAreTheRegistrysActionsAndMenusUpdateOnlyWhenOpened)
{
    Target root;
    int updates12 = 0;
    root.OnCommand(10, [] {});
    root.OnCommand(12, [] {});
    root.OnUpdate(12, [&](CCmdUI* ui) {
        ++updates12;
        ui->Enable(TRUE);
    });
    CommandRegistry registry;
    registry.SetRoot(&root);
    CRibbonBar ribbon(&registry);
    ASSERT_TRUE(ribbon.LoadFromXml(kRibbon));
    // The registry learns which ids are visible through this callback, and the updates12 counts
    // below depend on it.
    registry.SetVisibleIdsSource([&] { return ribbon.VisibleCommandIds(); });

    registry.UpdateVisible();
    EXPECT_TRUE(registry.FindAction(10)->isEnabled());
    EXPECT_FALSE(registry.FindAction(7)->isEnabled());     // nobody handles it
    EXPECT_EQ(updates12, 0);
    // Id 12 has a command handler but is not visible, so it has not been updated and still reads
    // as disabled.
    EXPECT_FALSE(registry.FindAction(12)->isEnabled());

    int executed = 0;
    QObject::connect(&registry, &CommandRegistry::commandExecuted, [&](UINT id, bool handled) {
        EXPECT_EQ(id, 10u);
        EXPECT_TRUE(handled);
        ++executed;
    });
    // Clicking the button triggers the registry's action, which routes id 10 and reports it as
    // handled.
    ribbon.FindButton(10)->click();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(updates12, 0);                              // commands update only visible buttons

    QMenu* menu = ribbon.FindButton(11)->menu();
    ASSERT_TRUE(menu);
    // Emitting aboutToShow by hand acts as opening the menu. It updates the menu's ids, so handler
    // 12 runs once.
    emit menu->aboutToShow();
    EXPECT_EQ(updates12, 1);
    EXPECT_TRUE(registry.FindAction(12)->isEnabled());
}

// With SetTabSwitchAllowed(0), a tab click changes nothing: the old tab stays checked, the new one
// is unchecked, and categoryChanged is not emitted. With 1, the click switches tabs and emits
// once. Category 0 has no tab, and SetActiveCategory refuses it.
TEST(Ribbon, TabLockKeepsTheActiveCategory)
{
    CommandRegistry registry;
    CRvRibbonBar ribbon(&registry);
    ASSERT_TRUE(ribbon.LoadFromXml(kRibbon));
    int changed = 0;
    QObject::connect(&ribbon, &CRibbonBar::categoryChanged, [&] { ++changed; });
    ribbon.SetTabSwitchAllowed(0);
    ribbon.TabButton(2)->click();
    EXPECT_EQ(ribbon.GetActiveCategory(), ribbon.GetCategory(1));
    EXPECT_TRUE(ribbon.TabButton(1)->isChecked());
    EXPECT_FALSE(ribbon.TabButton(2)->isChecked());
    EXPECT_EQ(changed, 0);
    ribbon.SetTabSwitchAllowed(1);
    ribbon.TabButton(2)->click();
    EXPECT_EQ(ribbon.GetActiveCategory(), ribbon.GetCategory(2));
    EXPECT_EQ(changed, 1);
    // The application category is no tab.
    EXPECT_FALSE(ribbon.SetActiveCategory(ribbon.GetCategory(0)));
}

// Three panels in one category, so narrowing the bar can fold them one at a time. Button 33 has an
// item, to show that a drop-down becomes a sub-menu.
const char* const kWideRibbon = R"(<ribbon>
  <category text="Wide">
    <panel text="A"><button id="30" text="A first command" icon="document-new"/><button id="31" text="A second command"/></panel>
    <panel text="B"><button id="32" text="B first command"/><button id="33" text="B drop-down">
      <item id="34" text="B item"/></button></panel>
    <panel text="C"><button id="35" text="C only command"/></panel>
  </category>
</ribbon>)";

// Reports, for each panel frame in order, whether it would be visible if the ribbon were shown;
// isVisibleTo does not depend on the ribbon window being mapped.
std::vector<bool> FramesShown(const CRibbonBar& ribbon)
{
    std::vector<bool> shown;
    for (QWidget* frame : ribbon.PanelFrames())
        shown.push_back(frame->isVisibleTo(&ribbon));
    return shown;
}

// Widths are built from the panels' size hints plus the overflow button and a small margin:
// a+b+overflow+24 leaves room for A and B, and a+overflow+20 for A only. Folded panels appear in
// the overflow menu from left to right, each one's title followed by its commands.
TEST(Ribbon, PanelsThatDoNotFitFoldFromTheRightIntoOneDropDown)
{
    CommandRegistry registry;
    CRibbonBar ribbon(&registry);
    ASSERT_TRUE(ribbon.LoadFromXml(kWideRibbon));
    ribbon.resize(2000, 150);
    ribbon.show();
    // Layout follows the resize and show events, so those events are processed before the check.
    QApplication::processEvents();
    EXPECT_EQ(FramesShown(ribbon), std::vector<bool>({true, true, true}));
    ASSERT_TRUE(ribbon.OverflowButton());
    // The overflow button exists even when nothing is folded; it is just hidden.
    EXPECT_FALSE(ribbon.OverflowButton()->isVisibleTo(&ribbon));

    // Narrower than the three panels: C folds first, then B.
    const int a = ribbon.PanelFrames()[0]->sizeHint().width();
    const int b = ribbon.PanelFrames()[1]->sizeHint().width();
    ribbon.resize(a + b + ribbon.OverflowButton()->sizeHint().width() + 24, 150);
    QApplication::processEvents();
    EXPECT_EQ(FramesShown(ribbon), std::vector<bool>({true, true, false}));
    ribbon.resize(a + ribbon.OverflowButton()->sizeHint().width() + 20, 150);
    QApplication::processEvents();
    EXPECT_EQ(FramesShown(ribbon), std::vector<bool>({true, false, false}));
    ASSERT_TRUE(ribbon.OverflowButton()->isVisibleTo(&ribbon));

    // The drop-down holds the folded panels' commands, a drop-down as a sub-menu.
    QMenu* more = ribbon.OverflowButton()->menu();
    // aboutToShow is emitted before the menu's actions are read.
    emit more->aboutToShow();
    QStringList texts;
    for (QAction* action : more->actions())
        texts << (action->menu() ? QStringLiteral("menu:") : QString()) + action->text();
    EXPECT_EQ(texts, QStringList({"B", "B first command", "menu:B drop-down", "C", "C only command"}));
    // The entry for 32 is the registry's own action, not a copy, so the menu shares its enabled
    // state and triggering.
    EXPECT_EQ(more->actions()[1], registry.FindAction(32));

    // Widening the bar again shows every panel and hides the overflow button.
    ribbon.resize(2000, 150);
    QApplication::processEvents();
    EXPECT_EQ(FramesShown(ribbon), std::vector<bool>({true, true, true}));
    EXPECT_FALSE(ribbon.OverflowButton()->isVisibleTo(&ribbon));
}

// Some large-button texts get a single break where a line may end: after 名前を, after ドライバタイプの, and
// at the space in the English text. Others, such as ポイントテーブル and サーボオン/オフ, stay whole. A
// parenthesised mnemonic like (&N) is dropped.
TEST(Ribbon, LargeButtonsBreakLongTextsWhereALineMayEnd)
{
    const char* xml = R"xml(<ribbon><category text="T"><panel text="P">
      <button id="1" text="名前を付けて保存"/><button id="2" text="ドライバタイプの変更"/><button id="3" text="新規作成(&amp;N)"/>
      <button id="4" text="Change driver type"/><button id="5" text="ポイントテーブル"/><button id="6" text="サーボオン/オフ"/>
      <button id="7" text="開く(&amp;O)"/></panel></category></ribbon>)xml";
    CommandRegistry registry;
    CRibbonBar ribbon(&registry);
    ASSERT_TRUE(ribbon.LoadFromXml(xml));
    const struct {
        UINT id;
        const char* text;
    } cases[] = {{1, "名前を\n付けて保存"}, {2, "ドライバタイプの\n変更"}, {3, "新規作成"}, {4, "Change\ndriver type"},
                 {5, "ポイントテーブル"}, {6, "サーボオン/オフ"}, {7, "開く"}};
    for (const auto& c : cases)
        EXPECT_EQ(ribbon.FindButton(c.id)->text(), QString::fromUtf8(c.text)) << c.id;
}

// Pressed and under-mouse state are set by hand. Then the menu's aboutToHide, and later the
// window's WindowUnblocked event, must each clear them, because the window is placed away from the
// pointer.
TEST(Ribbon, ADropDownLooksUntouchedOnceItsMenuAndAModalBoxHaveClosed)
{
    CommandRegistry registry;
    QWidget window;
    auto* ribbon = new CRibbonBar(&registry, &window);
    ASSERT_TRUE(ribbon->LoadFromXml(kRibbon));
    // Away from the pointer, which has left the button while its menu was open.
    window.move(QCursor::pos() + QPoint(200, 200));
    window.show();
    QToolButton* drop = ribbon->FindButton(11);
    // setDown and WA_UnderMouse mimic a button that was left pressed and hovered while its menu
    // was open.
    drop->setDown(true);
    drop->setAttribute(Qt::WA_UnderMouse, true);
    emit drop->menu()->aboutToHide();
    // Lets any posted events run before the state is checked.
    QApplication::processEvents();
    EXPECT_FALSE(drop->isDown());
    EXPECT_FALSE(drop->testAttribute(Qt::WA_UnderMouse));

    // The command ran a modal box while the pointer was still on the button;
    // the window hears of the pointer again only when the box has closed.
    drop->setAttribute(Qt::WA_UnderMouse, true);
    QEvent unblocked(QEvent::WindowUnblocked);
    // The event goes to the top-level window, not to the button, so the ribbon must react to it
    // there.
    QApplication::sendEvent(&window, &unblocked);
    EXPECT_FALSE(drop->testAttribute(Qt::WA_UnderMouse));
}

} // namespace
