/*
 * Exercises a document window's pages through the main window fixture. Ribbon tabs, page commands
 * and direct requests choose which page a CChildFrame shows. The page views write init, activate,
 * deactivate, leave and cmd notices into the shared log as "page.view" entries, and the tests
 * compare those entries in order. Tuning (category 3) and Monitor (category 5) return to the last
 * page chosen on them, while categories 1, 2 and 4 each map to one page. Further cases cover the
 * command lock, the fieldbus drop-down updates, and the per-window work folder.
 */
#include "MainWindowFixture.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/Ribbon.h"
#include "shell/RvSuiteDoc.h"
#include "shell/RvSuiteFileAccess.h"
#include "shell/SpeedSubDoc.h"
#include "shell/SubDocSet.h"
#include "shell/RvRibbonBar.h"
#include "shell/RvSettingDoc.h"
#include "shell/RvSettingView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <stdexcept>

namespace {

using ChildFrameTest = MainWindowTest;

TEST_F(ChildFrameTest, SwitchingPagesMakesEachPageOnceAndTellsTheViewsInOrder)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    // A new window starts on page 0 before any category is chosen.
    EXPECT_EQ(child->GetActivePageKind(), 0);

    // Category 5 makes page 6: both of its views are initialized, but only view 0 is activated.
    ASSERT_TRUE(main->ActivateCategory(5));   // Monitor: the I/O check page first
    EXPECT_EQ(log, QStringList({"init 6.0", "init 6.1", "activate 6.0"}));
    EXPECT_EQ(child->GetActivePageKind(), 6);

    log.clear();
    ASSERT_TRUE(main->ActivateCategory(3));   // Tuning: the tuning status page first
    // The order is: init the new page's view, deactivate the old view, activate the new one, then
    // send leave to every view of the page left.
    EXPECT_EQ(log, QStringList({"init 2.0", "deactivate 6.0", "activate 2.0", "leave 6.0", "leave 6.1"}));

    // Coming back makes nothing new; only the page left hears the notice.
    log.clear();
    ASSERT_TRUE(main->ActivateCategory(5));
    // Page 2 already exists, so there is no init, and it has only view 0, so there is a single
    // leave.
    EXPECT_EQ(log, QStringList({"deactivate 2.0", "activate 6.0", "leave 2.0"}));

    // Entering the speed page tells its views nothing; leaving it tells both.
    log.clear();
    // 6023 shows page 4 and builds its two views; the Monitor page 6 is left as before.
    main->Commands().Execute(6023);
    EXPECT_EQ(log, QStringList({"init 4.0", "init 4.1", "deactivate 6.0", "activate 4.0", "leave 6.0", "leave 6.1"}));
    log.clear();
    main->Commands().Execute(6022);
    // 6022 returns to page 6, and both speed views, 4.0 and 4.1, get leave.
    EXPECT_EQ(log, QStringList({"deactivate 4.0", "activate 6.0", "leave 4.0", "leave 4.1"}));

    // The same page again is no switch at all.
    log.clear();
    // SwitchPage to the page already shown returns false and logs nothing.
    EXPECT_FALSE(child->SwitchPage(6));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ChildFrameTest, EachTabShowsItsPageAndTuningAndMonitorRememberTheirLastPage)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    // One step either runs a page command or, when command is 0, activates the category; page is
    // the kind expected afterwards.
    struct Step {
        UINT command;     // 0: choose the tab instead
        int category;
        int page;
    };
    // Trace: after 6024 shows page 5 under Monitor and category 1 is visited, {0, 5, 5} expects
    // Monitor to come back on page 5, not its first page 6. Likewise 6013 puts Tuning on page 5,
    // so {0, 3, 5} returns there after category 4 (page 3).
    const Step steps[] = {
        {0, 3, 2},      {0, 5, 6},      {6024, 5, 5}, {0, 1, 0}, {0, 5, 5},     // FFT is remembered
        {6025, 5, 7},   {0, 2, 1},      {0, 5, 7},    {6013, 3, 5}, {0, 4, 3},
        {0, 3, 5},      {6011, 3, 2},   {0, 1, 0},    {0, 3, 2},   {6012, 3, 4},
    };
    for (const Step& s : steps) {
        if (s.command)
            main->Commands().Execute(s.command);
        else
            ASSERT_TRUE(main->ActivateCategory(s.category));
        EXPECT_EQ(child->GetCurrentPageKind(), s.page) << "command " << s.command << " category " << s.category;
        // Each kind has one window, and it is the one in front.
        EXPECT_EQ(child->GetPageWindow(s.page), child->GetCurrentPageWindow());
    }
    // A tab click reaches the same rule.
    main->GetRibbonBar()->TabButton(2)->click();
    EXPECT_EQ(child->GetActivePageKind(), 1);
    EXPECT_EQ(child->GetRibbonCategory(), 2);
}

TEST_F(ChildFrameTest, OnlyThePageButtonOfThePageInFrontIsPressed)
{
    // The page buttons on the tab shown that look pressed.
    auto pressed = [this] {
        // A button FindButton cannot find counts as not pressed, so only buttons present and
        // checked on the shown tab are collected.
        std::vector<UINT> ids;
        for (const PageButton& b : kPageButtons)
            if (QToolButton* button = main->GetRibbonBar()->FindButton(b.id); button && button->isChecked())
                ids.push_back(b.id);
        return ids;
    };
    using Ids = std::vector<UINT>;
    CChildFrame* first = NewDocument();
    ASSERT_TRUE(first);
    ASSERT_TRUE(main->ActivateCategory(5));
    // Monitor opens on page 6, whose button is 6022.
    EXPECT_EQ(pressed(), Ids({6022}));
    main->Commands().Execute(6023);
    EXPECT_EQ(pressed(), Ids({6023}));
    main->Commands().Execute(6024);
    EXPECT_EQ(pressed(), Ids({6024}));
    ASSERT_TRUE(main->ActivateCategory(3));
    // Tuning opens on page 2, shown by button 6011.
    EXPECT_EQ(pressed(), Ids({6011}));
    main->Commands().Execute(6012);
    EXPECT_EQ(pressed(), Ids({6012}));
    // Choosing the page in front again leaves its button pressed.
    main->Commands().Execute(6012);
    EXPECT_EQ(pressed(), Ids({6012}));

    // Each window shows its own page's button.
    CChildFrame* second = NewDocument();
    ASSERT_TRUE(second);
    ASSERT_TRUE(main->ActivateCategory(5));
    EXPECT_EQ(pressed(), Ids({6022}));
    // Activating the first window brings back its own tab and page. Monitor then returns to page
    // 5, which 6024 chose earlier, hence button 6024 rather than 6022.
    main->MDIActivate(first);   // back on the Tuning tab with the speed page
    ASSERT_TRUE(main->ActivateCategory(5));
    EXPECT_EQ(pressed(), Ids({6024}));

    // Without a window nothing is pressed.
    main->MdiArea()->closeAllSubWindows();
    // closeAllSubWindows only schedules deletion; delivering DeferredDelete destroys the windows
    // so that no active child remains when the buttons are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(pressed(), Ids());
}

TEST_F(ChildFrameTest, ShowCategoryPageSelectsTheTabAndThePage)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    // Both the tab and the page are set, and page 4 becomes Monitor's remembered page.
    ASSERT_TRUE(main->ShowCategoryPage(5, 4));
    EXPECT_EQ(main->GetRibbonBar()->GetActiveCategory()->GetData().toInt(), 5);
    EXPECT_EQ(child->GetActivePageKind(), 4);
    EXPECT_EQ(child->GetLastMonitorPage(), 4);
    // Categories 1, 2 and 4 take their own page whatever is asked.
    ASSERT_TRUE(main->ShowCategoryPage(4, 7));
    // Category 4 ignores the requested 7 and shows page 3.
    EXPECT_EQ(child->GetActivePageKind(), 3);
    // Without a document window there is nothing to show.
    main->MdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // With no child window the request fails.
    EXPECT_FALSE(main->ShowCategoryPage(3, 4));
}

TEST_F(ChildFrameTest, TuningAndFilterCommandsGoToTheFormViewOfTheirPage)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    // Each command id is paired with the page whose view 0 must carry it out.
    const struct {
        UINT id;
        int page;
    } cases[] = {{6003, 4}, {32816, 4}, {32796, 4}, {6027, 4}, {6006, 5}, {6005, 5}};
    for (const auto& c : cases) {
        // Each case starts from category 1 (page 0), so the command itself has to switch the page.
        ASSERT_TRUE(main->ActivateCategory(1));
        log.clear();
        EXPECT_TRUE(main->Commands().Execute(c.id));
        EXPECT_EQ(child->GetActivePageKind(), c.page) << c.id;
        EXPECT_EQ(child->GetLastTuningPage(), c.page) << c.id;
        // Example: 6006 must log "cmd 6006 5.0", view 0 of page 5.
        EXPECT_TRUE(log.contains(QStringLiteral("cmd %1 %2.0").arg(c.id).arg(c.page))) << log.join(", ").toStdString();
    }
    // A form view that does not carry the command out: the page switches and nothing else happens.
    PageViews::Register(4, 0, [this] { return new LogView(&log); });
    CChildFrame* second = NewDocument();
    ASSERT_TRUE(second);
    log.clear();
    main->Commands().Execute(6003);
    EXPECT_EQ(second->GetActivePageKind(), 4);
    EXPECT_FALSE(log.join(" ").contains("cmd"));
}

TEST(PageViewsRegistry, APageWithoutARegisteredViewIsAProgrammingError)
{
    // Once view 1 of page 4 is unregistered, Create throws std::logic_error instead of returning
    // null.
    PageViews::Unregister(4, 1);
    EXPECT_THROW(PageViews::Create(4, 1), std::logic_error);
    // The home and information pages are the shell's own.
    for (int page : {0, 1}) {
        // Pages 0 and 1 create their views without any registration in this test.
        std::unique_ptr<CView> view(PageViews::Create(page, 0));
        EXPECT_NE(view, nullptr);
    }
}

TEST_F(ChildFrameTest, CommandLockLeavesOnlyTheScoreTableAndTheToggleImagesAndHoldsTheTab)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    ASSERT_TRUE(main->ActivateCategory(3));
    // Every id here must be disabled while the lock is on.
    const QList<UINT> ids = {57600, 57601, 57603, 57604, 57665, 59393, 6026, 32862, 32789, 1213, 6000, 32884,
                             32801, 32794, 6003, 6002, 6006, 6005, 6007, 6008, 6009, 6010, 6011, 6012, 6013,
                             6014, 6018, 6020, 6022, 6023, 6024, 32865, 57664, 32803, 32782, 32771, 32795};
    // Before the lock both commands are enabled.
    EXPECT_TRUE(Enabled(57600));
    EXPECT_TRUE(Enabled(6027));

    main->SetCommandLock(TRUE);
    for (UINT id : ids)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(6027));   // its own handling: the speed view's frame carries it
    CCmdUI hidden(32863);
    // Returning FALSE shows the lock did not claim 32863's update.
    EXPECT_FALSE(main->OnCmdMsg(32863, CmdCode::Update, &hidden));   // normal handling, not the lock
    // The visible buttons follow at once.
    EXPECT_FALSE(main->Commands().FindAction(6007)->isEnabled());

    // Tabs stay where they are, by click or by request.
    main->GetRibbonBar()->TabButton(1)->click();
    // The click is undone: category 3 stays active, and only tab 3's button stays checked.
    EXPECT_EQ(main->GetRibbonBar()->GetActiveCategory()->GetData().toInt(), 3);
    EXPECT_TRUE(main->GetRibbonBar()->TabButton(3)->isChecked());
    EXPECT_FALSE(main->GetRibbonBar()->TabButton(1)->isChecked());
    // Both requests return false and the page stays 2.
    EXPECT_FALSE(main->ActivateCategory(4));
    EXPECT_FALSE(main->ShowCategoryPage(5, 6));
    EXPECT_EQ(child->GetActivePageKind(), 2);

    // Releasing the lock restores both the update state and the visible action, and tabs switch
    // again.
    main->SetCommandLock(FALSE);
    EXPECT_TRUE(Enabled(6007));
    EXPECT_TRUE(main->Commands().FindAction(6007)->isEnabled());
    EXPECT_TRUE(main->ActivateCategory(4));
    EXPECT_EQ(child->GetActivePageKind(), 3);
}

TEST_F(ChildFrameTest, FieldbusItemsFollowTheInterfaceAndAreUpdatedOnlyWhenTheirMenuOpens)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    ASSERT_TRUE(main->ActivateCategory(2));
    // The count is taken now so that a rise shows the visible update really ran.
    const int updatesBefore = main->Commands().UpdateCount();
    log.clear();

    // Commands and visible updates never touch the drop-down items (their
    // update switches pages to make the information page).
    main->Commands().Execute(6023);
    main->Commands().UpdateVisible();
    EXPECT_GT(main->Commands().UpdateCount(), updatesBefore);
    // Despite that update, the fieldbus drop-down items stay disabled; only UpdateMenu touches
    // them.
    for (UINT id : {32795u, 32797u, 32798u, 32885u, 32886u})
        EXPECT_FALSE(main->Commands().FindAction(id)->isEnabled()) << id;

    // With interface spec "5", updating the group 32884 menu enables 32885 but leaves 32795
    // disabled.
    child->GetActiveDocument()->m_subDocs.Setting()->m_strIfSpec = QStringLiteral("5");
    QToolButton* group = nullptr;
    ASSERT_TRUE(main->ActivateCategory(2));
    group = main->GetRibbonBar()->FindButton(32884);
    ASSERT_TRUE(group && group->menu());
    main->Commands().UpdateMenu(group->menu());
    EXPECT_FALSE(main->Commands().FindAction(32795)->isEnabled());
    EXPECT_TRUE(main->Commands().FindAction(32885)->isEnabled());

    // An empty spec disables 32885 again.
    child->GetActiveDocument()->m_subDocs.Setting()->m_strIfSpec.clear();
    main->Commands().UpdateMenu(group->menu());
    EXPECT_FALSE(main->Commands().FindAction(32885)->isEnabled());
}

TEST_F(ChildFrameTest, FieldbusUpdateMakesTheSettingPagesAndReturnsToThePageShown)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    main->Commands().Execute(6023);
    ASSERT_EQ(child->GetActivePageKind(), 4);
    log.clear();
    // This update of 32885 makes the setting pages 1 and 3. It then shows page 4 again, and "leave
    // 4.0" shows that page 4 was left in between.
    EXPECT_FALSE(Enabled(32885));
    EXPECT_TRUE(child->GetPageWindow(1));
    EXPECT_TRUE(child->GetPageWindow(3));
    EXPECT_EQ(child->GetActivePageKind(), 4);
    EXPECT_TRUE(log.contains("leave 4.0"));
}

TEST_F(ChildFrameTest, EachWindowHasItsOwnWorkFolderWhichGoesWithIt)
{
    CChildFrame* first = NewDocument();
    CChildFrame* second = NewDocument();
    ASSERT_TRUE(first && second);
    const QString a = first->GetWorkFolder();
    const QString b = second->GetWorkFolder();
    // Two windows never share a folder, and both lie under data/ZEL/RvSuite/ in the fixture
    // directory.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(m_dir.filePath(QStringLiteral("data/ZEL/RvSuite/")))) << a.toStdString();
    // Named only; made by the first writer.
    EXPECT_FALSE(QDir(a).exists());
    ASSERT_TRUE(QDir().mkpath(first->GetSpeedWaveFolder()));
    QFile f(first->GetSpeedWaveFolder() + QStringLiteral("w.spdwav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The AI gain folder is the work folder plus "/AIGain/".
    EXPECT_EQ(second->GetAIGainFolder(), b + QStringLiteral("/AIGain/"));

    auto* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    ASSERT_TRUE(sub);
    // Closing the sub window and flushing deferred deletes removes the folder, even with the file
    // written into it, and makes the other window active.
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QDir(a).exists());
    EXPECT_EQ(main->MDIGetActive(), second);
}

// A speed waveform that notes the work folder it sees while it is read and
// makes a file there, as the real one stores its graphs; "fail" in the
// section makes the read fail afterwards.
class FolderProbeDoc : public CSpeedSubDoc {
public:
    // The list is owned by the test and must outlive the document.
    explicit FolderProbeDoc(QStringList* seen) : m_seen(seen) {}
    void Serialize(CArchive& ar) override
    {
        // Saving writes nothing; only reading is probed.
        if (ar.IsStoring())
            return;
        char bytes[4] = {};
        // The four bytes are the section payload written by the test, "good" or "fail".
        ar.Read(bytes, 4);
        // The folder is noted before it is created, so it must already be set when Serialize runs.
        m_seen->append(GetWorkFolder());
        QDir().mkpath(GetWorkFolder());
        QFile(GetWorkFolder() + QStringLiteral("/graph")).open(QIODevice::WriteOnly);
        // The throw comes after the folder and file exist, so the test can check that a failed
        // read removes them.
        if (QByteArray(bytes, 4) == "fail")
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    void RefreshTypeMng() override {}
    BOOL SaveNumberedFiles(const QString&, const QStringList&) override { return TRUE; }

private:
    QStringList* m_seen;
};

TEST_F(ChildFrameTest, ADocumentReadFromAFileFillsItsOwnWindowsFolder)
{
    // The factories are restored at the end so that later tests get the real speed document.
    const CSubDocSet::Factories before = CSubDocSet::GetFactories();
    QStringList seen;
    CSubDocSet::Factories f = before;
    f.speed = [&seen] { return new FolderProbeDoc(&seen); };
    CSubDocSet::SetFactories(f);
    // This writes a container whose section 2 holds the given bytes; Write returning 0 is taken as
    // success.
    auto writeContainer = [this](const QString& name, const QByteArray& section) {
        CRvSuiteFileAccess access;
        access.SetVersionText(QStringLiteral("Ver 2.30"));
        access.OpenSectionForWrite(2)->Write(section.constData(), static_cast<UINT>(section.size()));
        CFile file(m_dir.filePath(name), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        EXPECT_EQ(access.Write(ar), 0);
        ar.Close();
        return m_dir.filePath(name);
    };
    ScriptedMessageBoxes boxes;

    // Another window exists (and was made last) while the file is read.
    CChildFrame* other = NewDocument();
    ASSERT_TRUE(other);
    CRvSuiteDoc* doc = m_template.OpenDocumentFile(writeContainer(QStringLiteral("a.rva"), "good"), FALSE);
    ASSERT_TRUE(doc);
    // The read document's window is the active one. Its folder, not that of the window made just
    // before, is the one seen during Serialize.
    CChildFrame* child = main->MDIGetActive();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], child->GetWorkFolder());
    EXPECT_NE(seen[0], other->GetWorkFolder());
    EXPECT_EQ(doc->GetWorkFolder(), child->GetWorkFolder());
    EXPECT_EQ(doc->m_subDocs.Speed()->GetWorkFolder(), child->GetWorkFolder());
    EXPECT_TRUE(QFileInfo::exists(child->GetWorkFolder() + QStringLiteral("/graph")));

    // A file that cannot be read leaves no window and no folder behind.
    seen.clear();
    // The failed open returns null. The folder made during the read is gone, and the earlier
    // window stays active.
    EXPECT_FALSE(m_template.OpenDocumentFile(writeContainer(QStringLiteral("b.rva"), "fail"), FALSE));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_FALSE(QDir(seen[0]).exists());
    EXPECT_EQ(main->MDIGetActive(), child);
    CSubDocSet::SetFactories(before);
}

TEST_F(ChildFrameTest, EachWindowReselectsItsOwnTabWhenActivated)
{
    CChildFrame* first = NewDocument();
    // The first window is left on category 4.
    ASSERT_TRUE(main->ActivateCategory(4));
    CChildFrame* second = NewDocument();
    ASSERT_TRUE(first && second);
    // A new window starts on category 1 whatever the previous window showed.
    EXPECT_EQ(main->GetRibbonBar()->GetActiveCategory()->GetData().toInt(), 1);
    ASSERT_TRUE(main->ActivateCategory(5));

    // Activating a sub window reselects that window's own tab.
    main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    EXPECT_EQ(main->MDIGetActive(), first);
    EXPECT_EQ(main->GetRibbonBar()->GetActiveCategory()->GetData().toInt(), 4);
    main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
    EXPECT_EQ(main->GetRibbonBar()->GetActiveCategory()->GetData().toInt(), 5);
    // The second window's Monitor page is its first page, 6.
    EXPECT_EQ(second->GetActivePageKind(), 6);
}

} // namespace
