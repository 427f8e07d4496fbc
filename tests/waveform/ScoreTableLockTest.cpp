// Score tables of several document windows on one simulated driver: one
// table's close never frees the program from another's. While a table after
// "Show waveform" is open the main window stays under the command lock; while
// a table just shown is open it stays disabled; the last table's close frees it.
#include "ScoreTableTestSupport.h"

#include "driver/TermAccessCodes.h"
#include "driver/TermDlg.h"
#include "platform/Dialog.h"
#include "waveform/AIGainCommand.h"
#include "waveform/RvFFTWinView.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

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

namespace {

enum class Reacquired { Measured, Declined, OtherModel };

TEST_F(ScoreTableLockTest, AReacquireLeavesTheMainWindowAsTheTableHeldIt)
{
    const QStringList before = DriverValues();
    const struct {
        const char* name;
        bool showWave;
        Reacquired result;
        std::vector<int> boxes;
    } cases[] = {
        {"just shown, measured", false, Reacquired::Measured,
         {CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION, CAIGainScoreMatrixDlg::IDS_GOT_SPEED_DATA}},
        {"just shown, declined", false, Reacquired::Declined, {CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION}},
        {"just shown, another model answers", false, Reacquired::OtherModel,
         {CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION, CAIGainCommand::IDS_OTHER_MODEL}},
        {"after Show waveform, measured", true, Reacquired::Measured,
         {CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION, CAIGainScoreMatrixDlg::IDS_GOT_SPEED_DATA}},
        {"after Show waveform, another model answers", true, Reacquired::OtherModel,
         {CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION, CAIGainCommand::IDS_OTHER_MODEL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Run());
        CAIGainScoreMatrixDlg& table = Table();
        if (c.showWave) {
            table.OnBnClickedShowWave();
            ASSERT_TRUE(main->isEnabled());
        }
        // While a box of the re-measurement is up the main window takes no input.
        std::vector<bool> enabledAtBoxes;
        link->boxes().OnBox([&](const MessageBoxRecord&) { enabledAtBoxes.push_back(main->isEnabled()); });
        if (c.result == Reacquired::Declined)
            link->boxes().Answer(IDNO);
        if (c.result == Reacquired::OtherModel)
            link->engine().SetModel(QStringLiteral("RV7116"));
        table.OnReacquire();
        link->boxes().OnBox({});
        link->engine().SetModel(QStringLiteral("RV7124"));
        EXPECT_EQ(Boxes(), c.boxes);
        if (c.showWave && c.result != Reacquired::Declined) {
            EXPECT_EQ(enabledAtBoxes.back(), false);
        }
        EXPECT_TRUE(table.isVisible());
        EXPECT_TRUE(table.isEnabled());
        if (c.showWave)
            ExpectLocked();
        else
            ExpectDisabled();
        table.OnBnClickedCancel();
        EXPECT_EQ(DriverValues(), before);
        EXPECT_TRUE(TestProgramsGone());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_FALSE(main->IsCommandLocked());
    }

    // Locked after a Re-acquire, the program's close still gives the driver
    // its values back.
    ASSERT_NO_FATAL_FAILURE(Run());
    Table().OnBnClickedShowWave();
    Table().OnReacquire();
    ASSERT_TRUE(main->IsCommandLocked());
    link->boxes().Clear();
    EXPECT_TRUE(EventLoopEnds([this] { main->close(); }));
    RunDeferredDeletes();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(DriverValues(), before);
    EXPECT_TRUE(TestProgramsGone());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScoreTableLockTest, AnotherWindowsTableJustShownOutlastsAReacquire)
{
    CChildFrame* a = child;
    ASSERT_NO_FATAL_FAILURE(Run());
    CAIGainScoreMatrixDlg& tableA = Table();
    tableA.OnBnClickedShowWave();
    NewWindow();
    CChildFrame* c = child;
    c->SwitchPage(kPageSpeed);
    ScoreTableCommand();
    CAIGainScoreMatrixDlg& tableC = Table();
    ASSERT_FALSE(main->isEnabled());

    std::vector<bool> enabledAtBoxes;
    link->boxes().OnBox([&](const MessageBoxRecord&) { enabledAtBoxes.push_back(main->isEnabled()); });
    tableA.OnReacquire();
    link->boxes().OnBox({});
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION,
                                         CAIGainScoreMatrixDlg::IDS_GOT_SPEED_DATA}));
    EXPECT_EQ(enabledAtBoxes, std::vector<bool>({false, false}));
    ExpectDisabled();

    tableC.OnBnClickedCancel();
    Front(a);
    ExpectLocked();
    tableA.OnBnClickedCancel();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(main->IsCommandLocked());
}

TEST_F(ScoreTableLockTest, TheAIGainStartIsRefusedWhileThisWindowsTableIsOpen)
{
    // An Apply that cannot write keeps the table open, owing, and frees the
    // main window: the start is disabled and refused as every writer is.
    ASSERT_NO_FATAL_FAILURE(Run());
    link->dlg().DisConnect();
    link->boxes().Answer(IDYES);
    link->boxes().Answer(IDCANCEL);
    Table().OnBnClickedApply();
    ASSERT_TRUE(Table().isVisible());
    ASSERT_TRUE(main->isEnabled());
    link->dlg().Reset();
    link->ClearTranscript();
    link->boxes().Clear();
    EXPECT_FALSE(Enabled(IDC_RIBBON_BTN_GAIN_AISTART));
    main->Commands().Execute(IDC_RIBBON_BTN_GAIN_AISTART);
    EXPECT_EQ(Boxes(), std::vector<int>({62431}));
    EXPECT_TRUE(link->Transcript().isEmpty());
    Table().OnBnClickedCancel();

    // Shown again while another driver answers, the table owes nothing and
    // holds nothing; the start is still refused here, and the table comes
    // forward over the main window.
    link->engine().SetSerial(QStringLiteral("SNRP-0002"));
    ScoreTableCommand();
    Table().OnBnClickedShowWave();
    link->engine().SetSerial(QStringLiteral("SNRP-0001"));
    main->activateWindow();
    Settle();
    link->ClearTranscript();
    link->boxes().Clear();
    SpeedView().OnAIGainTuning();
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainCommand::IDS_TABLE_OPEN}));
    EXPECT_TRUE(link->Transcript().isEmpty());
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), &Table());

    // Closed, its Cancel gave the values back: a run starts again.
    Table().OnBnClickedCancel();
    ASSERT_NO_FATAL_FAILURE(Run());
    Table().OnBnClickedCancel();
}

TEST_F(ScoreTableLockTest, NoOtherWindowsPageNorTheTerminalWritesWhileATableHolds)
{
    ASSERT_NO_FATAL_FAILURE(Run());
    CAIGainScoreMatrixDlg& tableA = Table();
    NewWindow();
    CRvSpeedView& speedB = SpeedView();
    const CTermAccessCodes codes(QStringLiteral("QUENTAL"), QStringLiteral("QUENTAL2"));
    CTermDlg terminal(&link->dlg(), nullptr, codes);
    terminal.Create();
    auto pressTerminalSend = [&] {
        terminal.m_cmbInput->setEditText(QStringLiteral("L1"));
        terminal.OnOK();
    };
    // The speed page's monitor start, length and acquisition, the FFT page's
    // Test Mode and Set Filter: all write or start a capture.
    auto writers = [&](CRvFFTWinView& fft) {
        return std::vector<QWidget*>{FindDlgItem(&speedB, CRvSpeedView::IDC_MONITOR_START),
                                     FindDlgItem(&speedB, CRvSpeedView::IDC_MONITOR_LENGTH),
                                     FindDlgItem(&speedB, CRvSpeedView::IDC_FETCH_WAVEFORM), FindDlgItem(&fft, 1013),
                                     FindDlgItem(&fft, 1016)};
    };

    for (bool showWave : {false, true}) {
        SCOPED_TRACE(showWave ? "after Show waveform" : "table just shown");
        if (showWave)
            tableA.OnBnClickedShowWave();
        // The FFT page is made while the table holds (it reads the driver's identity).
        CRvFFTWinView& fftB = PageView<CRvFFTWinView>(kPageFFT);
        link->ClearTranscript();
        for (QWidget* w : writers(fftB)) {
            ASSERT_TRUE(w);
            // Disabled itself, not only inside a main window the table disables.
            EXPECT_FALSE(w->isEnabledTo(main.get())) << w->objectName().toStdString();
            if (auto* button = qobject_cast<QPushButton*>(w))
                button->click();
        }
        // The graph choice only shows: it stays.
        EXPECT_TRUE(FindDlgItem(&speedB, CRvSpeedView::IDC_GRAPH1)->isEnabledTo(main.get()));
        pressTerminalSend();
        EXPECT_TRUE(link->Transcript().isEmpty());
        EXPECT_EQ(Boxes(), std::vector<int>({62431}));
        link->boxes().Clear();
    }

    tableA.OnBnClickedCancel();
    for (QWidget* w : writers(PageView<CRvFFTWinView>(kPageFFT)))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    link->ClearTranscript();
    pressTerminalSend();
    EXPECT_EQ(link->Transcript(), QStringList({"L1\r\n"}));
}

TEST_F(ScoreTableLockTest, ATableThatLeavesTheWindowHeldBringsTheHoldingTableForward)
{
    CChildFrame* a = child;
    CChildFrame* b = nullptr;
    ASSERT_NO_FATAL_FAILURE(RunAndOpenTheResultInAnotherWindow(b));
    const struct {
        const char* name;
        void (CAIGainScoreMatrixDlg::*step)();
        bool aVisible;
    } cases[] = {
        {"Show waveform again", &CAIGainScoreMatrixDlg::OnBnClickedShowWave, true},
        {"Cancel", &CAIGainScoreMatrixDlg::OnBnClickedCancel, false},
        {"Apply", &CAIGainScoreMatrixDlg::OnBnClickedApply, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Front(a);
        ASSERT_NO_FATAL_FAILURE(Run());
        CAIGainScoreMatrixDlg& tableA = Table();
        tableA.OnBnClickedShowWave();
        Front(b);
        ScoreTableCommand();
        CAIGainScoreMatrixDlg& tableB = Table();
        Settle();
        ASSERT_EQ(QApplication::activeWindow(), &tableB);

        (tableA.*c.step)();
        Settle();
        EXPECT_EQ(tableA.isVisible(), c.aVisible);
        EXPECT_FALSE(main->isEnabled());
        EXPECT_EQ(QApplication::activeWindow(), &tableB);

        // A click on the grey main window brings the table forward again.
        main->activateWindow();
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), &tableB);

        tableB.OnBnClickedCancel();
        if (tableA.isVisible())
            tableA.OnBnClickedCancel();
        Settle();
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(QApplication::activeWindow(), main.get());
    }
}

} // namespace
