#include "platform/CommandRegistry.h"
#include "platform/Ribbon.h"
#include "shell/RvRibbonBar.h"

#include <QAction>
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
    Target* next = nullptr;

protected:
    CCmdTarget* RouteNext() override { return next; }
};

TEST(CommandRouting, FirstUpdateHandlerDecidesElseAHandlerAnywhereEnables)
{
    Target front;
    Target back;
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
        CCmdUI ui(c.id);
        front.UpdateCommand(ui);
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(ui.m_nCheck, c.check) << c.id;
    }
    EXPECT_TRUE(front.ExecuteCommand(4));
    EXPECT_TRUE(front.ExecuteCommand(1));
    EXPECT_FALSE(front.ExecuteCommand(5));
    EXPECT_EQ(ran, QStringList({"front 4", "back 1"}));
}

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
    EXPECT_EQ(ribbon.GetCategory(2)->GetPanel(0)->GetCount(), 3);
    ASSERT_TRUE(ribbon.FindByID(14));
    EXPECT_EQ(ribbon.FindByID(14)->GetText(), QStringLiteral("Deep"));
    EXPECT_EQ(ribbon.FindByID(11)->GetSubItemCount(), 2);
    EXPECT_TRUE(ribbon.FindByID(57665));

    // Visible: the bars and the active tab's buttons, not the drop-down items.
    std::vector<UINT> visible = ribbon.VisibleCommandIds();
    std::sort(visible.begin(), visible.end());
    EXPECT_EQ(visible, std::vector<UINT>({7, 8, 10, 11}));
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(2)));
    visible = ribbon.VisibleCommandIds();
    std::sort(visible.begin(), visible.end());
    EXPECT_EQ(visible, std::vector<UINT>({7, 8, 20, 21}));

    // An element removed is gone from the description and the buttons.
    ASSERT_TRUE(ribbon.GetCategory(2)->GetPanel(0)->RemoveElement(2));
    ribbon.RecalcLayout();
    EXPECT_FALSE(ribbon.FindByID(21));
    EXPECT_FALSE(ribbon.FindButton(21));
    EXPECT_TRUE(ribbon.FindButton(20));
}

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
    registry.SetVisibleIdsSource([&] { return ribbon.VisibleCommandIds(); });

    registry.UpdateVisible();
    EXPECT_TRUE(registry.FindAction(10)->isEnabled());
    EXPECT_FALSE(registry.FindAction(7)->isEnabled());     // nobody handles it
    EXPECT_EQ(updates12, 0);
    EXPECT_FALSE(registry.FindAction(12)->isEnabled());

    int executed = 0;
    QObject::connect(&registry, &CommandRegistry::commandExecuted, [&](UINT id, bool handled) {
        EXPECT_EQ(id, 10u);
        EXPECT_TRUE(handled);
        ++executed;
    });
    ribbon.FindButton(10)->click();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(updates12, 0);                              // commands update only visible buttons

    QMenu* menu = ribbon.FindButton(11)->menu();
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    EXPECT_EQ(updates12, 1);
    EXPECT_TRUE(registry.FindAction(12)->isEnabled());
}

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

} // namespace
