/*
 * Checks the main window as the fixture builds it: the ribbon's layout, which commands are enabled
 * with and without a document, the status bar panes, driver dialogs made through a static factory,
 * MDI window arrangement and closing, busy holds and the command lock, split buttons, printing,
 * the recent file list and bringing the window forward. Several tests pump events a few times so
 * activation and deferred deletes settle before checking. Static state is cleared before each test
 * ends: the driver dialog factory is reset and each loaded language module is unloaded.
 */
#include "MainWindowFixture.h"

#include "driver/MSCommDlg.h"
#include "driver/PollingDialog.h"
#include "platform/AppPrinter.h"
#include "platform/Ribbon.h"
#include "platform/StringTable.h"
#include "shell/CommandIds.h"
#include "shell/RvRibbonBar.h"
#include "shell/WindowSelectDlg.h"
#include "support/SimLink.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QApplication>
#include <QKeyEvent>

#include <functional>

namespace {

using MainFrameTest = MainWindowTest;

TEST_F(MainFrameTest, RibbonCarriesIndexedCategoriesWithoutTheResolverCheckButton)
{
    CRvRibbonBar* ribbon = main->GetRibbonBar();
    // Each category's data must equal its position, 0 to 5.
    ASSERT_EQ(ribbon->GetCategoryCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ribbon->GetCategory(i)->GetData().toInt(), i);
    // Category 1 is active from the start; the driver-type test below relies on this.
    EXPECT_EQ(ribbon->GetActiveCategory(), ribbon->GetCategory(1));
    CRibbonPanel* functions = ribbon->GetCategory(5)->GetPanel(0);
    ASSERT_EQ(functions->GetCount(), 3);
    EXPECT_EQ(functions->GetElement(2)->GetID(), 6024u);
    // 6025 must be absent even though 6024 sits in the same panel.
    EXPECT_FALSE(ribbon->FindByID(6025));
    // FindByID looks inside drop-down menus as well as at the panel elements.
    EXPECT_TRUE(ribbon->FindByID(32886));   // drop-down items are found too
    EXPECT_EQ(main->size(), QSize(859, 637));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZEL ROTIVEN RvSuite-E Ver1.34"));
}

TEST_F(MainFrameTest, WithoutADocumentOnlyTheApplicationCommandsAreEnabled)
{
    // These stay enabled with no document open.
    for (UINT id : {57600u, 57601u, 57606u, 57665u, 57664u, 32801u, 59393u, 32865u})
        EXPECT_TRUE(Enabled(id)) << id;
    // These need a document; the last four are not checked again after one opens.
    for (UINT id : {6026u, 32862u, 57603u, 57604u, 57602u, 32789u, 6007u, 6023u, 32871u, 32869u, 32818u, 32812u})
        EXPECT_FALSE(Enabled(id)) << id;
    // The driver dialogs are not registered in this fixture.
    for (UINT id : {32771u, 32782u, 32803u})
        EXPECT_FALSE(Enabled(id)) << id;

    ASSERT_TRUE(NewDocument());
    // A new document enables the document commands, and the title gains " - " and the document's
    // name.
    for (UINT id : {6026u, 32862u, 57603u, 57604u, 57602u, 32789u, 6007u, 6023u})
        EXPECT_TRUE(Enabled(id)) << id;
    // The QAction itself carries the state, not only the answer that Enabled gives.
    EXPECT_TRUE(main->Commands().FindAction(6026)->isEnabled());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZEL ROTIVEN RvSuite-E Ver1.34 - RvSuite1"));
}

TEST_F(MainFrameTest, StatusBarPanesAndTheLanguageWidth)
{
    // Pane 1 starts as a single blank, not an empty string.
    EXPECT_EQ(main->GetPaneText(1), QStringLiteral(" "));
    EXPECT_EQ(main->GetPaneText(2), QStringLiteral("LANGUAGE"));
    EXPECT_EQ(main->GetPaneWidth(1), 60);
    main->SetPaneText(1, QStringLiteral("RP type"));
    // Indices -1 and 4 are out of range and are ignored, so pane 1 keeps "RP type".
    main->SetPaneText(-1, QStringLiteral("x"));
    main->SetPaneText(4, QStringLiteral("x"));
    EXPECT_EQ(main->GetPaneText(1), QStringLiteral("RP type"));
    // The test fixes 72 for (64, 8, 8) and 0 whenever the third argument is 0.
    EXPECT_EQ(CMainFrame::LanguagePaneWidth(64, 8, 8), 72);
    EXPECT_EQ(CMainFrame::LanguagePaneWidth(64, 8, 0), 0);

    // The status bar command toggles it and shows its state.
    EXPECT_TRUE(main->Commands().FindAction(ID_VIEW_STATUS_BAR)->isChecked());
    main->Commands().Execute(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(main->statusBar()->isHidden());
    EXPECT_FALSE(main->Commands().FindAction(ID_VIEW_STATUS_BAR)->isChecked());
}

TEST_F(MainFrameTest, HomePageClearsTheDriverTypeAndTheInformationPageShowsIt)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    ASSERT_TRUE(main->ActivateCategory(2));
    // Category 2 writes the driver type into pane 1, and category 1 resets the pane to the single
    // blank.
    EXPECT_EQ(main->GetPaneText(1), QStringLiteral("P type"));
    ASSERT_TRUE(main->ActivateCategory(1));
    EXPECT_EQ(main->GetPaneText(1), QStringLiteral(" "));
}

TEST_F(MainFrameTest, RibbonMinimiseToggleTakesTheImageOfTheState)
{
    QAction* toggle = main->Commands().FindAction(ID_RBN_BAR_MINIMIZE);
    ASSERT_TRUE(toggle);
    // The toggle has no text of its own: while restored it shows 32864's text, and once minimised
    // it shows 32863's text.
    const QString restored = main->Commands().FindAction(32864)->text();
    EXPECT_EQ(toggle->text(), restored);
    main->Commands().Execute(ID_RBN_BAR_MINIMIZE);
    EXPECT_TRUE(main->GetRibbonBar()->IsMinimized());
    EXPECT_EQ(toggle->text(), main->Commands().FindAction(32863)->text());
    // The button beside the tabs shows it too.
    QToolButton* button = main->GetRibbonBar()->FindButton(ID_RBN_BAR_MINIMIZE);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), toggle->text());
}

// A driver dialog that counts its polling.
class FakePanel : public QDialog, public CPollingDialog {
public:
    // m_log points at the fixture's log and is not owned. The start and stop entries show in the
    // log in the order the main window calls them.
    explicit FakePanel(QStringList* log) : m_log(log) {}
    void StartPolling() override { *m_log << "start"; }
    void StopPolling() override { *m_log << "stop"; }
    QStringList* m_log;
};

TEST_F(MainFrameTest, DriverDialogsOpenOnceAskForTheLinkAndStopPollingOnActivation)
{
    SimLink sim(RvType::RP, SimLink::Port::Closed);
    // The main window's own link is the one the dialogs check; give it the simulator.
    CMSCommDlg* link = main->GetCommDlg();
    // The dialogs check the main window's own link, so the simulator backend goes there rather
    // than to a separate link.
    link->Comm().SetBackend(std::make_unique<sim::SimSerialBackend>(sim.engine()));
    link->Connect(3);
    int made = 0;
    // The factory is static and outlives this window, which is why it is reset to an empty
    // function at the end of this test. made counts each dialog the factory creates.
    CMainFrame::SetDriverDialogFactory(IDM_SETON, [&] {
        ++made;
        return new FakePanel(&log);
    });
    // UpdateCommands has to run for the command to see the new factory; without a registered
    // factory it stays disabled, as the earlier test shows.
    main->UpdateCommands();
    EXPECT_TRUE(Enabled(IDM_SETON));

    // Port closed and Cancel: nothing opens.
    sim.boxes().Answer(IDCANCEL);
    main->Commands().Execute(IDM_SETON);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3000}));

    // OK opens the port and checks it with "L21".
    main->Commands().Execute(IDM_SETON);
    EXPECT_EQ(made, 1);
    // Opening the port sends exactly one line, "L21\r\n", before the dialog is made. The dialog
    // starts polling once when it opens.
    EXPECT_EQ(sim.Transcript(), QStringList({"L21\r\n"}));
    EXPECT_EQ(log, QStringList({"start"}));
    QWidget* first = main->DriverDialog(IDM_SETON);
    ASSERT_TRUE(first && first->isVisible());

    // A visible one comes to the front and polls again.
    main->Commands().Execute(IDM_SETON);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log, QStringList({"start", "start"}));

    // Activating the main window stops the open dialog's polling.
    main->OnActivate();
    EXPECT_EQ(log.last(), QStringLiteral("stop"));

    // A hidden one is replaced.
    first->hide();
    // A hidden dialog is not reused: the factory runs again and made reaches 2.
    main->Commands().Execute(IDM_SETON);
    EXPECT_EQ(made, 2);
    EXPECT_NE(main->DriverDialog(IDM_SETON), nullptr);
    CMainFrame::SetDriverDialogFactory(IDM_SETON, {});
}

TEST_F(MainFrameTest, WheelOverAPageWhileAnotherWindowIsActiveFocusesThatPage)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    child->SwitchPage(kPageListing);
    QWidget* page = child->GetPageWindow(kPageListing);
    ASSERT_TRUE(page);
    main->show();
    QWidget panel;
    panel.show();
    panel.activateWindow();
    // Four passes let the panel's activation settle before the check.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &panel);

    // Local point (5, 5) mapped to global, no pixel delta, and an angle delta of -120, one notch
    // downward, with no buttons, modifiers or scroll phase.
    QWheelEvent wheel(QPointF(5, 5), page->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // A wheel over a page while another top-level window is active must make the main window
    // active and give the page the focus.
    QApplication::sendEvent(page, &wheel);
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), main.get());
    EXPECT_EQ(main->focusWidget(), page);

    // Over the active main window the focus stays where it was.
    QWidget* home = child->GetPageWindow(kPageHome);
    // The same event over the home page, now with the main window already active, leaves the focus
    // on the listing page.
    QApplication::sendEvent(home, &wheel);
    EXPECT_EQ(main->focusWidget(), page);
}

TEST_F(MainFrameTest, WindowCommandsArrangeTheDocumentWindows)
{
    main->show();
    CChildFrame* first = NewDocument();
    CChildFrame* second = NewDocument();
    ASSERT_TRUE(first && second);
    auto sub = [](CChildFrame* c) { return qobject_cast<QMdiSubWindow*>(c->parentWidget()); };
    const QRect area = main->MdiArea()->viewport()->rect();
    // The newest window opens maximised and frameless, with no caption of its own.
    EXPECT_TRUE(sub(second)->isMaximized());
    EXPECT_TRUE(sub(second)->windowFlags().testFlag(Qt::FramelessWindowHint));

    // One above the other, the active window on top, each with its caption.
    main->Commands().Execute(ID_WINDOW_TILE_HORZ);
    EXPECT_FALSE(sub(first)->isMaximized());
    EXPECT_FALSE(sub(second)->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The active window takes the top half. Height is split by integer division, so with a height
    // of 501 the top gets 250 and the bottom gets 251 from y=250.
    EXPECT_EQ(sub(second)->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(sub(first)->geometry(), QRect(0, area.height() / 2, area.width(), area.height() - area.height() / 2));

    // Another window made active keeps the arrangement; side by side puts it left.
    main->MDIActivate(first);
    EXPECT_FALSE(sub(first)->isMaximized());
    main->Commands().Execute(ID_WINDOW_TILE_VERT);
    // The newly active window, first, takes the left half, and second starts at width/2.
    EXPECT_EQ(sub(first)->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(sub(second)->geometry().left(), area.width() / 2);

    main->Commands().Execute(ID_WINDOW_CASCADE);
    EXPECT_FALSE(sub(first)->isMaximized());
    // Cascading offsets each window, so no two top-left corners coincide.
    EXPECT_NE(sub(first)->geometry().topLeft(), sub(second)->geometry().topLeft());

    // A minimised window goes to the bottom left.
    sub(second)->showMinimized();
    main->Commands().Execute(ID_WINDOW_ARRANGE);
    // Arranging puts the minimised window at the left edge, with its bottom at the viewport's
    // bottom.
    EXPECT_EQ(sub(second)->geometry().left(), 0);
    EXPECT_EQ(sub(second)->geometry().bottom(), area.bottom());

    // "More windows": the chosen window comes forward.
    main->MDIActivate(first);
    ScriptedDialogs dialogs;
    dialogs.On<CWindowSelectDlg>([](CWindowSelectDlg& d) {
        ASSERT_EQ(d.m_list->count(), 2);
        EXPECT_EQ(d.m_list->item(1)->text(), QStringLiteral("RvSuite2"));
        // Row 0 starts selected while first is active; choosing row 1, second's title, activates
        // second.
        EXPECT_EQ(d.m_list->currentRow(), 0);
        d.m_list->setCurrentRow(1);
        d.OnOK();
    });
    main->Commands().Execute(IDC_RIBBON_BTN_WINDOW_SELECT);
    EXPECT_EQ(main->MDIGetActive(), second);
    // The chosen window is also restored from minimised.
    EXPECT_FALSE(sub(second)->isMinimized());

    // Maximised again, a window loses its caption.
    sub(second)->showMaximized();
    EXPECT_TRUE(sub(second)->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(MainFrameTest, ClosingOneOfTwoMaximisedWindowsLeavesTheOtherMaximised)
{
    main->show();
    CChildFrame* first = NewDocument();
    CChildFrame* second = NewDocument();
    ASSERT_TRUE(first && second);
    auto* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    main->Commands().Execute(ID_FILE_CLOSE);
    // The closed window is deleted later, so deferred deletes are flushed before asking which
    // window is active.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_EQ(main->MDIGetActive(), first);
    EXPECT_TRUE(sub->isMaximized());
    // Maximised, it has no caption of its own.
    EXPECT_TRUE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The remaining window is maximised, frameless and fills the viewport exactly.
    EXPECT_EQ(sub->geometry(), main->MdiArea()->viewport()->rect());
}

// The main window in front, and a key pressed with Ctrl as the keyboard
// sends it: to the widget with the focus, shortcuts first.
void ShowActive(CMainFrame& main)
{
    main.show();
    main.activateWindow();
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}
void PressCtrl(CMainFrame& main, int key)
{
    QWidget* focus = QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    // Falls back to the main window when nothing has the focus, so Ctrl+W with no document still
    // goes somewhere.
    QApplication::sendEvent(focus ? focus : &main, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(focus ? focus : &main, &release);
    // Flushes deferred deletes so a window closed by the key is gone before the caller checks
    // ChildFrames.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST_F(MainFrameTest, CtrlF4AndCtrlWCloseTheActiveDocumentWindowMaximisedOrArranged)
{
    ShowActive(*main);
    ASSERT_EQ(QApplication::activeWindow(), main.get());
    const struct {
        int key;
        // With 0 the window is left maximised; otherwise this command arranges the windows first.
        UINT arrangement;   // 0: maximised
    } cases[] = {{Qt::Key_F4, 0}, {Qt::Key_W, 0}, {Qt::Key_F4, ID_WINDOW_TILE_HORZ}, {Qt::Key_W, ID_WINDOW_TILE_VERT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " arrangement " << c.arrangement);
        // Each case opens two windows and closes both before the next case: the key closes the
        // active one and ID_FILE_CLOSE closes the other.
        CChildFrame* other = NewDocument();
        CChildFrame* active = NewDocument();
        ASSERT_TRUE(other && active);
        auto* sub = qobject_cast<QMdiSubWindow*>(active->parentWidget());
        if (c.arrangement)
            main->Commands().Execute(c.arrangement);
        // Arranged, the window has its caption and system menu; the keys
        // come to its page, as after a click on it.
        EXPECT_EQ(sub->isMaximized(), c.arrangement == 0);
        // Focuses the active window the way a click would, so the key reaches its page.
        active->setFocus();
        ASSERT_EQ(main->MDIGetActive(), active);
        PressCtrl(*main, c.key);
        EXPECT_EQ(main->ChildFrames(), QList<CChildFrame*>{other});
        main->Commands().Execute(ID_FILE_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(main->ChildFrames().isEmpty());
    }
    // Unmodified documents close without any box.
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(MainFrameTest, CloseKeysAreRefusedAsFileCloseIs)
{
    ShowActive(*main);
    // With no document window the key must do nothing, and nothing fails.
    PressCtrl(*main, Qt::Key_W);   // no document window: nothing happens
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);

    // While a box keeps the main window disabled.
    const int box = 0;
    // The hold is set and later released with the same address. While it is set, neither Ctrl+F4
    // nor Ctrl+W closes the window.
    main->SetBusyHold(&box, TRUE);
    for (int key : {Qt::Key_F4, Qt::Key_W})
        PressCtrl(*main, key);
    EXPECT_EQ(main->ChildFrames().size(), 1);
    main->SetBusyHold(&box, FALSE);

    // Unsaved work is asked about; Cancel keeps the window, No closes it.
    child->GetActiveDocument()->SetModifiedFlag(TRUE);
    boxes.Answer(IDCANCEL);
    PressCtrl(*main, Qt::Key_W);
    EXPECT_EQ(main->ChildFrames().size(), 1);
    boxes.Answer(IDNO);
    PressCtrl(*main, Qt::Key_F4);
    EXPECT_TRUE(main->ChildFrames().isEmpty());
    EXPECT_EQ(boxes.Ids(), std::vector<int>({61699, 61699}));
}

TEST_F(MainFrameTest, TheCommandLockNeverEnablesAWindowABoxHolds)
{
    const int box = 0;
    main->SetBusyHold(&box, TRUE);
    std::vector<bool> enabledSeen;
    // The main window stays disabled while the busy hold is set, whether the command lock is
    // turned on or off.
    for (BOOL lock : {TRUE, FALSE}) {
        main->SetCommandLock(lock);
        enabledSeen.push_back(main->isEnabled());
    }
    EXPECT_EQ(enabledSeen, std::vector<bool>({false, false}));
    main->SetBusyHold(&box, FALSE);
    // It is enabled again only once the hold is released.
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(MainFrameTest, DropDownWhoseOwnCommandIsHandledIsASplitButton)
{
    ASSERT_TRUE(main->ActivateCategory(3));
    QToolButton* tuning = main->GetRibbonBar()->FindButton(IDC_RIBBON_BTN_THUNING);
    ASSERT_TRUE(tuning);
    // With no document, nothing handles the button's own command, so the whole button only opens
    // its menu.
    EXPECT_EQ(tuning->popupMode(), QToolButton::InstantPopup);   // nobody carries 6002 out yet

    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    // The category is activated again after the document opens, and then the button becomes a
    // split button.
    ASSERT_TRUE(main->ActivateCategory(3));
    EXPECT_EQ(tuning->popupMode(), QToolButton::MenuButtonPopup);
    // Clicking the face runs the command, which switches to page kind 4.
    tuning->click();   // the face runs the command: the speed page
    EXPECT_EQ(child->GetActivePageKind(), 4);

    ASSERT_TRUE(main->ActivateCategory(4));
    QToolButton* read = main->GetRibbonBar()->FindButton(6018);
    ASSERT_TRUE(read);
    // 6018 stays a plain drop-down even with a document open.
    EXPECT_EQ(read->popupMode(), QToolButton::InstantPopup);
}

TEST_F(MainFrameTest, PrinterSetupSetsTheProgramsPrinter)
{
    ScriptedDialogs dialogs;
    QPrinter* seen = nullptr;
    // The page setup dialog must be given the program-wide printer, not a printer of its own.
    dialogs.On<QPageSetupDialog>([&](QPageSetupDialog& d) { seen = d.printer(); });
    main->Commands().Execute(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(seen, &AppPrinter());
}

TEST_F(MainFrameTest, RecentFilesListOpensAndForgetsMissingFiles)
{
    CRecentFileList::Instance().ReadList();
    // After reading the stored list, the first recent-file slot starts disabled because the list
    // is empty.
    EXPECT_FALSE(Enabled(ID_FILE_MRU_FILE1));
    ASSERT_TRUE(NewDocument());
    const QString path = m_dir.filePath(QStringLiteral("saved.rva"));
    ScriptedDialogs dialogs;
    dialogs.ReplyFile(path);
    // A document never saved goes through Save As, so the scripted file reply supplies the path.
    main->Commands().Execute(ID_FILE_SAVE);   // a new document saves through Save As
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(CRecentFileList::Instance().GetAt(0), path);
    EXPECT_TRUE(dialogs.FileRequests().at(0).filter.startsWith("RvSuite(*.rva)|*.rva|"));
    // The filter offers the .rva type first and, with the home page shown, no "NC Program" type.
    EXPECT_FALSE(dialogs.FileRequests().at(0).filter.contains("NC Program"));   // home page: no NC text

    // While it is open, the list brings its window forward; closed, it
    // reopens from the list in a window of its own.
    EXPECT_TRUE(Enabled(ID_FILE_MRU_FILE1));
    CRvSuiteDoc* saved = main->MDIGetActive()->GetActiveDocument();
    // Opening a recent file that is already open returns its document and creates no second
    // window.
    EXPECT_EQ(TheAppCommands().OpenRecentFile(0), saved);
    EXPECT_EQ(main->ChildFrames().size(), 1);
    main->Commands().Execute(ID_FILE_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->ChildFrames().isEmpty());
    // Once the window is closed, the same entry reopens the file in a new window.
    CRvSuiteDoc* reopened = TheAppCommands().OpenRecentFile(0);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetPathName(), path);
    EXPECT_EQ(main->ChildFrames().size(), 1);
    main->Commands().Execute(ID_FILE_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    QFile::remove(path);
    // A file that no longer exists opens nothing, and its entry is removed from the list.
    EXPECT_FALSE(TheAppCommands().OpenRecentFile(0));
    EXPECT_EQ(CRecentFileList::Instance().GetSize(), 0);
}

} // namespace

namespace {

// The ribbon comes from the language module the program loaded.
TEST_F(MainFrameTest, ShippedLanguageModulesCarryTheRibbon)
{
    const struct {
        const char* module;
        const char* home;
        const char* monitor;
    } cases[] = {{"RvSuiteENU.rcc", "Home", "Monitor"}, {"RvSuiteJPN.rcc", "ホーム", "モニタ"}};
    for (const auto& c : cases) {
        // The module is loaded before the frame is created, so the fresh frame builds its ribbon
        // from that module's names.
        ASSERT_TRUE(LoadLanguageModule(QStringLiteral(RV_BINARY_DIR "/bin/") + QString::fromLatin1(c.module))) << c.module;
        CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        CRvRibbonBar* ribbon = frame.GetRibbonBar();
        ASSERT_EQ(ribbon->GetCategoryCount(), 6) << c.module;
        EXPECT_EQ(ribbon->GetCategory(1)->GetName(), QString::fromUtf8(c.home));
        EXPECT_EQ(ribbon->GetCategory(5)->GetName(), QString::fromUtf8(c.monitor));
        // 6025 is absent under both modules.
        EXPECT_FALSE(ribbon->FindByID(6025));
        // Unloaded before the next case, so each case sees only its own module.
        UnloadLanguageModule();
    }
}

} // namespace

namespace {

void PumpEvents()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

// A window brought forward that the user had minimised comes back as it was
// before: the main window maximised, also where the window system reports the
// minimised state alone.
TEST_F(MainFrameTest, BroughtForwardTheMinimisedMainWindowComesBackMaximisedAndActive)
{
    // Two ways to minimise. setWindowState replaces the whole state, so the second way also drops
    // the maximised flag, and BringForward must still restore the window maximised.
    const struct {
        const char* name;
        std::function<void(QWidget&)> minimise;
    } ways[] = {
        {"showMinimized", [](QWidget& w) { w.showMinimized(); }},
        {"minimised state alone", [](QWidget& w) { w.setWindowState(Qt::WindowMinimized); }},
    };
    QWidget other;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        main->showMaximized();
        PumpEvents();
        way.minimise(*main);
        PumpEvents();
        ASSERT_TRUE(main->isMinimized());
        other.show();
        other.activateWindow();
        PumpEvents();
        ASSERT_EQ(QApplication::activeWindow(), &other);

        // BringForward must undo the minimise, keep the window maximised and make it the active
        // window.
        main->BringForward();
        PumpEvents();
        EXPECT_FALSE(main->isMinimized());
        EXPECT_TRUE(main->isMaximized());
        EXPECT_EQ(QApplication::activeWindow(), main.get());
    }
}

// The main window that a table keeps disabled hands its activation to that
// table, brought back from minimised so the user does not face a grey window.
TEST_F(MainFrameTest, ActivatingTheMainWindowRestoresTheMinimisedTableThatHoldsIt)
{
    main->show();
    QWidget table;
    table.show();
    QWidget other;
    other.show();
    PumpEvents();
    // The table holds the main window disabled until the hold is released at the end of this test.
    main->SetWindowHold(&table, TRUE, FALSE);
    ASSERT_FALSE(main->isEnabled());
    table.showMinimized();
    other.activateWindow();
    PumpEvents();
    ASSERT_TRUE(table.isMinimized());
    ASSERT_EQ(QApplication::activeWindow(), &other);

    // Activating the held main window passes the activation on to the table and restores the table
    // from minimised.
    main->activateWindow();
    PumpEvents();
    EXPECT_FALSE(table.isMinimized());
    EXPECT_TRUE(table.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &table);

    // BringForward hands over the same way.
    other.activateWindow();
    PumpEvents();
    table.showMinimized();
    PumpEvents();
    ASSERT_TRUE(table.isMinimized());
    // BringForward hands over the same way: the table is restored and becomes active, not the main
    // window.
    main->BringForward();
    PumpEvents();
    EXPECT_FALSE(table.isMinimized());
    EXPECT_EQ(QApplication::activeWindow(), &table);
    main->SetWindowHold(&table, FALSE, FALSE);
}

} // namespace
