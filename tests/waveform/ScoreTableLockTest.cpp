// Score tables of several document windows on one simulated driver: one
// table's close never frees the program from another's. While a table after
// "Show waveform" is open the main window stays under the command lock; while
// a table just shown is open it stays disabled; the last table's close frees it.
#include "ProgramWindowsTestSupport.h"

#include "platform/Ribbon.h"
#include "shell/RvRibbonBar.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>
#include <map>

namespace {

// Commands the lock disables, the score table's own among them to see it is not.
constexpr UINT kCommands[] = {ID_FILE_CLOSE, ID_APP_EXIT, IDC_RIBBON_BTN_GAIN_AISTART, IDC_RIBBON_BTN_SRV_ONOFF,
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

TEST_F(ScoreTableLockTest, OneWindowsTableNeverFreesTheProgramUnderAnothers)
{
    // A has run and stored its result; B shows that result read from a file
    // (its own table, looked at only); C has none.
    CChildFrame* a = child;
    CChildFrame* b = nullptr;
    ASSERT_NO_FATAL_FAILURE(RunAndOpenTheResultInAnotherWindow(b));
    NewWindow();
    CChildFrame* c = child;
    for (CChildFrame* w : {a, b, c})
        w->SwitchPage(kPageSpeed);
    const std::map<UINT, bool> before = Commands();
    ASSERT_TRUE(before.at(ID_FILE_CLOSE));

    const struct {
        const char* name;
        CChildFrame* other;
        bool showWave;   // the other table goes on to "Show waveform"
        bool aFirst;     // A's table closes while the other is still open
    } cases[] = {
        {"C's empty table opened and closed", c, false, false},
        {"B's table after its own Show waveform, closed", b, true, false},
        {"A's table closed while C's is just shown", c, false, true},
        {"A's table closed while B's is after Show waveform", b, true, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        Front(a);
        ScoreTableCommand();
        CAIGainScoreMatrixDlg& tableA = Table();
        tableA.OnBnClickedShowWave();
        ExpectLocked();

        Front(t.other);
        ScoreTableCommand();
        CAIGainScoreMatrixDlg& other = Table();
        EXPECT_FALSE(main->isEnabled());
        if (t.showWave) {
            ASSERT_TRUE(other.GetDlgItem(CAIGainScoreMatrixDlg::IDC_SHOW_WAVE)->isEnabled());
            other.OnBnClickedShowWave();
            ExpectLocked();
        }
        if (t.aFirst) {
            tableA.OnBnClickedCancel();
            if (t.showWave) {
                ExpectLocked();
            } else {
                // The other table just shown keeps the main window disabled.
                EXPECT_FALSE(main->isEnabled());
            }
            other.OnBnClickedCancel();
        } else {
            other.OnBnClickedCancel();
            ExpectLocked();
            tableA.OnBnClickedCancel();
        }
        EXPECT_FALSE(tableA.isVisible());
        EXPECT_FALSE(other.isVisible());
        ExpectFree(before);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScoreTableLockTest, ClosingAnotherWindowWithItsTableLeavesTheLockOfTheFirst)
{
    CChildFrame* a = child;
    CChildFrame* b = nullptr;
    ASSERT_NO_FATAL_FAILURE(RunAndOpenTheResultInAnotherWindow(b));
    for (CChildFrame* w : {a, b})
        w->SwitchPage(kPageSpeed);

    Front(a);
    ScoreTableCommand();
    CAIGainScoreMatrixDlg& tableA = Table();
    tableA.OnBnClickedShowWave();
    Front(b);
    ScoreTableCommand();
    Table().OnBnClickedShowWave();
    // B's window, arranged beside A's, is closed by its own close box: its
    // table goes as its Close does.
    main->MDITile(true);
    QPointer<CChildFrame> window(b);
    b->GetActiveDocument()->SetModifiedFlag(FALSE);
    auto* frame = qobject_cast<QMdiSubWindow*>(b->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->close());
    RunDeferredDeletes();
    EXPECT_FALSE(window);
    ExpectLocked();
    tableA.OnBnClickedCancel();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(main->IsCommandLocked());
}

} // namespace
