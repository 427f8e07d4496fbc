#pragma once
// Score tables of several document windows on one simulated driver: what the
// main window lets the user do while a table holds it, and the steps the
// tests take there.
#include "ProgramWindowsTestSupport.h"

#include "platform/Ribbon.h"
#include "shell/RvRibbonBar.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>
#include <map>

// Commands the lock disables, the score table's own among them to see it is not.
inline constexpr UINT kCommands[] = {ID_FILE_CLOSE, ID_APP_EXIT, IDC_RIBBON_BTN_GAIN_AISTART, IDC_RIBBON_BTN_SRV_ONOFF,
                                     IDC_RIBBON_BTN_ROT_INIT, IDC_RIBBON_BTN_GAIN_POINTMAT};

class ScoreTableLockTest : public ProgramWindowsTest {
protected:
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        main->UpdateCommand(ui);
        return ui.m_bEnabled;
    }
    std::map<UINT, bool> Commands()
    {
        std::map<UINT, bool> out;
        for (UINT id : kCommands)
            out[id] = Enabled(id);
        return out;
    }
    int Category() const { return main->GetRibbonBar()->GetActiveCategory()->GetData().toInt(); }
    // The window in front runs and its table closes; its document, saved,
    // opens in a new window whose table shows the stored result.
    void RunAndOpenTheResultInAnotherWindow(CChildFrame*& other)
    {
        Run();
        Table().OnBnClickedCancel();
        const QString saved = Path(QStringLiteral("tuned.rva"));
        ASSERT_TRUE(child->GetActiveDocument()->OnSaveDocument(saved));
        NewWindow(saved);
        other = child;
    }
    // Ctrl+Tab to the window.
    void Front(CChildFrame* window)
    {
        main->MDIActivate(window);
        child = window;
    }
    // The ribbon's score table command, in the window in front.
    void ScoreTableCommand()
    {
        ASSERT_TRUE(Enabled(IDC_RIBBON_BTN_GAIN_POINTMAT));
        main->Commands().Execute(IDC_RIBBON_BTN_GAIN_POINTMAT);
        ASSERT_TRUE(Table().isVisible());
    }
    // Only the score table command works and the tab stays where it is.
    void ExpectLocked()
    {
        EXPECT_TRUE(main->isEnabled());
        EXPECT_TRUE(main->IsCommandLocked());
        for (UINT id : kCommands)
            EXPECT_EQ(Enabled(id), id == IDC_RIBBON_BTN_GAIN_POINTMAT) << id;
        EXPECT_FALSE(main->Commands().FindAction(ID_APP_EXIT)->isEnabled());
        const int category = Category();
        main->GetRibbonBar()->TabButton(category == 1 ? 2 : 1)->click();
        EXPECT_EQ(Category(), category);
    }
    // Window activations are delivered by the event loop.
    static void Settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }
    // The main window takes no input: the ribbon's AI gain start cannot be
    // pressed and a close is refused.
    void ExpectDisabled()
    {
        // An enabled main window would take the close below and end the
        // windows the test goes on with.
        ASSERT_FALSE(main->isEnabled());
        const QString name = QStringLiteral("btn%1").arg(IDC_RIBBON_BTN_GAIN_AISTART);
        auto* start = main->GetRibbonBar()->findChild<QToolButton*>(name);
        ASSERT_TRUE(start);
        EXPECT_FALSE(start->isEnabled());
        QPointer<CChildFrame> window(child);
        EXPECT_FALSE(main->close());
        RunDeferredDeletes();
        EXPECT_TRUE(window);
        EXPECT_TRUE(main->isVisible());
    }
    // The commands show as before the lock and the tabs switch.
    void ExpectFree(const std::map<UINT, bool>& before)
    {
        EXPECT_TRUE(main->isEnabled());
        EXPECT_FALSE(main->IsCommandLocked());
        EXPECT_EQ(Commands(), before);
        EXPECT_TRUE(main->Commands().FindAction(ID_APP_EXIT)->isEnabled());
        const int category = Category();
        main->GetRibbonBar()->TabButton(category == 1 ? 2 : 1)->click();
        EXPECT_NE(Category(), category);
        main->GetRibbonBar()->TabButton(category)->click();
        child->SwitchPage(kPageSpeed);
    }
};
