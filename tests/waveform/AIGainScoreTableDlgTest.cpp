// The AI gain score table offscreen: cell texts and colours, choosing cells,
// stepping through the stored tables of the integral limiter and multiplier
// candidates, the popup menu, the apply button and the command lock.
#include "WaveformTestSupport.h"

#include "driver/RvTypeCodes.h"
#include "platform/Dialog.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"
#include "shell/MainFrame.h"
#include "shell/RvRibbonBar.h"
#include "shell/common/Utilities.h"
#include "waveform/AIGainScoreBrowser.h"
#include "waveform/AIGainScoreMatrixDlg.h"
#include "waveform/RvSpeedDoc.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The speed page as the box sees it.
class FakeOwner : public CAIGainScoreMatrixDlg::Owner {
public:
    // Logs the gains and graph it was handed and returns applyResult, which the apply test sets to
    // 0 for a write that did not happen and 1 for one that did.
    int ApplyTunedGains(int& g1, int& g2, int graph) override
    {
        log << QStringLiteral("apply %1,%2 %3").arg(g1).arg(g2).arg(graph);
        return applyResult;
    }
    // Logs prepared as it came in, then sets it to 1 through the reference and reports 0.
    int ReacquireCell(const QString& type, const QString& model, int& prepared) override
    {
        log << QStringLiteral("reacquire %1 %2 %3").arg(type, model).arg(prepared);
        prepared = 1;
        return 0;
    }
    void OnScoreTableClosed() override { log << QStringLiteral("closed"); }
    BOOL MayWriteToDriver() override { return mayWrite ? TRUE : FALSE; }
    void OnScoreTableShownOrHidden() override {}
    void EnablePageControls(BOOL enable) override { log << QStringLiteral("controls %1").arg(enable); }
    void UpdateViews() override { ++updates; }

    // Each call the tests check leaves a line in log; mayWrite answers MayWriteToDriver and
    // updates counts UpdateViews calls.
    QStringList log;
    bool mayWrite = true;
    int applyResult = 1;
    int updates = 0;
};

// The windows raised, in order (a raise reorders the windows' stack).
class RaiseOrder : public QObject {
public:
    // Filters each listed window so its stacking changes are recorded.
    explicit RaiseOrder(std::initializer_list<QWidget*> windows)
    {
        for (QWidget* w : windows)
            w->installEventFilter(this);
    }
    // Returns false so the event still reaches the window; only ZOrderChange is recorded, in
    // arrival order.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            order.push_back(watched);
        return false;
    }
    std::vector<QObject*> order;
};

CAIGainSpeedRecord Measured(int g1, int g2, int score, const char* alarm = "NO ALARM", int inRange = 1)
{
    CAIGainSpeedRecord r;
    r.m_nG1 = g1;
    r.m_nG2 = g2;
    r.m_nScore = score;
    r.m_nMeasured = 1;
    r.m_nInRange = inRange;
    r.m_strAlarm = QString::fromLatin1(alarm);
    r.m_dP = 1.5 + g1;
    r.m_dI = 0.25;
    r.m_dIWritten = 0.5;
    r.m_dD = 2.125;
    return r;
}

TEST(AIGainScoreCells, TextAndColourOfEachCellState)
{
    CAIGainScoreMatrixTable t;
    t.SetTunedIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
    // Score bands as checked: 90 and up excellent, 72 to 89 good, 50 to 71 fair, below 50 poor; an
    // alarm string other than NO ALARM shows ALM, and a cell marked out of range shows - even when
    // measured.
    const struct {
        const char* name;
        CAIGainSpeedRecord record;
        const char* text;
        COLORREF colour;
    } cases[] = {
        {"not measured", CAIGainSpeedRecord(), "-", CAIGainScoreBrowser::kEmpty},
        {"score 90", Measured(0, 0, 90), "90", CAIGainScoreBrowser::kExcellent},
        {"score 89", Measured(0, 0, 89), "89", CAIGainScoreBrowser::kGood},
        {"score 72", Measured(0, 0, 72), "72", CAIGainScoreBrowser::kGood},
        {"score 71", Measured(0, 0, 71), "71", CAIGainScoreBrowser::kFair},
        {"score 50", Measured(0, 0, 50), "50", CAIGainScoreBrowser::kFair},
        {"score 49", Measured(0, 0, 49), "49", CAIGainScoreBrowser::kPoor},
        {"score 0", Measured(0, 0, 0), "0", CAIGainScoreBrowser::kPoor},
        {"alarm", Measured(0, 0, -1, "11 "), "ALM", CAIGainScoreBrowser::kAlarm},
        {"out of range, measured", Measured(0, 0, 80, "NO ALARM", 0), "-", CAIGainScoreBrowser::kOutOfRange},
    };
    // Every case is stored into the same cell, 3 and 4, overwriting the one before, so the gains
    // set by Measured do not matter here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAIGainSpeedRecord r = c.record;
        r.m_nG1 = 3;
        r.m_nG2 = 4;
        ASSERT_TRUE(t.StoreRecord(r));
        EXPECT_EQ(CAIGainScoreBrowser::CellText(t, 3, 4), QString::fromLatin1(c.text));
        EXPECT_EQ(CAIGainScoreBrowser::CellColour(t, 3, 4, QStringLiteral("100000"), QStringLiteral("1.0")), c.colour);
    }
    // Not measured and outside the limits: dark grey although it shows "-".
    t.Reset();
    t.SetRangeCheck(3, 4, 0);
    EXPECT_EQ(CAIGainScoreBrowser::CellColour(t, 3, 4, QStringLiteral("100000"), QStringLiteral("1.0")),
              CAIGainScoreBrowser::kOutOfRange);

    // The adopted cell stands out only in the table of the tuned values.
    ASSERT_TRUE(t.StoreRecord(Measured(5, 6, 60)));
    // Adopted wins only when the identity passed matches the tuned 100000 / 1.0; with 50000 the
    // cell falls back to its score colour, fair for 60.
    t.SetAdoptedCell(5, 6);
    EXPECT_EQ(CAIGainScoreBrowser::CellColour(t, 5, 6, QStringLiteral("100000"), QStringLiteral("1.0")),
              CAIGainScoreBrowser::kAdopted);
    EXPECT_EQ(CAIGainScoreBrowser::CellColour(t, 5, 6, QStringLiteral("50000"), QStringLiteral("1.0")),
              CAIGainScoreBrowser::kFair);
    // A later alarm record in the adopted cell shows the alarm colour instead.
    ASSERT_TRUE(t.StoreRecord(Measured(5, 6, -1, "12 ")));
    EXPECT_EQ(CAIGainScoreBrowser::CellColour(t, 5, 6, QStringLiteral("100000"), QStringLiteral("1.0")),
              CAIGainScoreBrowser::kAlarm);
}

class ScoreTableDlgTest : public WaveformTest {
protected:
    // Builds a document with a work folder, RP type driver, model RV7124R, a result folder and a
    // PID table, then saves two tables: one at 50000 / 1.0 holding only cell 4,4 with score 33,
    // and the run's table at 100000 / 1.0 with three cells and 8,6 adopted.
    void SetUp() override
    {
        WaveformTest::SetUp();
        doc = std::make_unique<CRvSpeedDoc>();
        doc->SetWorkFolder(Work());
        ASSERT_TRUE(doc->OnNewDocument());
        doc->m_strDriverType = QStringLiteral("RP type");
        doc->RefreshTypeMng();
        doc->m_strModel = QStringLiteral("RV7124R");
        ASSERT_EQ(doc->GetTuner().PrepareResultFolder(doc.get()), 1);
        ASSERT_EQ(doc->GetTuner().Condition().CreatePidTable(doc->m_strModel, RvType::RP), 1);
        // The run's table at 100000 / 1.0, and a stored one at 50000 / 1.0.
        Table().SetFileIdentity(QStringLiteral("50000"), QStringLiteral("1.0"));
        ASSERT_TRUE(Table().StoreRecord(Measured(4, 4, 33)));
        ASSERT_TRUE(Table().Save(1));
        // Reset between saves so the second table does not carry cell 4,4.
        Table().Reset();
        Table().SetFileIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
        Table().SetTunedIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
        for (const auto& r : {Measured(8, 6, 95), Measured(9, 6, 80), Measured(9, 7, -1, "11 ")})
            ASSERT_TRUE(Table().StoreRecord(r));
        Table().SetAdoptedCell(8, 6);
        ASSERT_TRUE(Table().Save(1));
        // Built only after both tables exist, with the fake owner standing in for the speed page.
        dlg = std::make_unique<CAIGainScoreMatrixDlg>(&owner);
        dlg->resize(900, 560);
    }
    void TearDown() override
    {
        // The box was given the document's pointer, so it goes first.
        dlg.reset();
        doc.reset();
        WaveformTest::TearDown();
    }
    CAIGainScoreMatrixTable& Table() { return doc->GetTuner().Table(); }
    // Order used by every test: run flag, document and table, the grid for type, model and serial
    // SN1, then the window.
    void Show(int tuningRun)
    {
        dlg->SetTuningRunFlag(tuningRun);
        dlg->SetDocuments(doc.get(), &Table());
        ASSERT_TRUE(dlg->ShowResult(QStringLiteral("RP type"), doc->m_strModel, QStringLiteral("SN1"), 3));
        dlg->ShowDialog();
    }
    // Two header rows and columns come first: gains 9 and 6 are row 11, column 8; gains 0 and 0
    // are row 2, column 2.
    QString Cell(int g1, int g2) const { return dlg->Grid()->TextMatrix(g1 + 2, g2 + 2); }
    DWORD Colour(int g1, int g2) const
    {
        return dlg->Grid()->Cell(CVSFlexGrid::CellBackColour, g1 + 2, g2 + 2).toUInt();
    }
    // A click on a grid position with a mouse button.
    void Click(int row, int col, Qt::MouseButton button)
    {
        CVSFlexGrid* g = dlg->Grid();
        const QPoint at = g->visualItemRect(g->item(row, col)).center();
        // Press and release are sent straight to the viewport at the cell's centre; the release
        // carries no buttons held, as a real one would.
        QMouseEvent press(QEvent::MouseButtonPress, at, g->viewport()->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, g->viewport()->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &release);
    }

    FakeOwner owner;
    std::unique_ptr<CRvSpeedDoc> doc;
    std::unique_ptr<CAIGainScoreMatrixDlg> dlg;
};

TEST_F(ScoreTableDlgTest, ShowsTheRunsTableWithTheAdoptedCellChosen)
{
    Show(1);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Cell(8, 6), QStringLiteral("95"));
    EXPECT_EQ(Colour(8, 6), CAIGainScoreBrowser::kAdopted);
    EXPECT_EQ(Cell(9, 6), QStringLiteral("80"));
    EXPECT_EQ(Colour(9, 6), CAIGainScoreBrowser::kGood);
    EXPECT_EQ(Cell(9, 7), QStringLiteral("ALM"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("-"));
    // The origin cell 0,0 has its own colour.
    EXPECT_EQ(Colour(0, 0), CAIGainScoreBrowser::kOrigin);
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_G1), QStringLiteral("8"));
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_P), QStringLiteral("9.5000"));
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_I), QStringLiteral("0.2500"));   // not the I written
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_D), QStringLiteral("2.1250"));
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_PRM67), QStringLiteral("100000"));
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_PRM72), QStringLiteral("1.0"));
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_SERIAL), QStringLiteral("SN1"));
    // The adopted cell 8,6 starts chosen: row 10, column 8.
    EXPECT_EQ(dlg->Grid()->Row(), 10);
    EXPECT_EQ(dlg->Grid()->Col(), 8);
    EXPECT_EQ(doc->GetTuner().Condition().m_nShownG1, 8);
    EXPECT_GT(owner.updates, 0);
    EXPECT_TRUE(dlg->GetDlgItem(IDOK)->isEnabled());
    // The digits of the chosen cell in the large face.
    for (int id : {1715, 1716, 1717, 1718})
        EXPECT_EQ(dlg->GetDlgItem(id)->font().pixelSize(), dlg->LargeFont().pixelSize()) << id;
    // The large face must really be larger than that of control 1719.
    EXPECT_GT(dlg->LargeFont().pixelSize(), dlg->GetDlgItem(1719)->fontInfo().pixelSize());
}

TEST_F(ScoreTableDlgTest, ClicksChooseCellsButNotHeadersOrTheOriginCell)
{
    Show(1);
    Click(9 + 2, 6 + 2, Qt::LeftButton);
    EXPECT_EQ(dlg->Browser().GetChosenG1(), 9);
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_P), QStringLiteral("10.5000"));
    EXPECT_EQ(doc->GetTuner().Condition().m_nShownG1, 9);
    // A header row, a header column and the origin cell 0,0: none changes the choice, which stays
    // at 9,6.
    for (const auto& [row, col] : {std::pair{1, 5}, std::pair{6, 0}, std::pair{2, 2}}) {
        Click(row, col, Qt::LeftButton);
        EXPECT_EQ(dlg->Grid()->Row(), 11) << row << "," << col;
        EXPECT_EQ(dlg->Grid()->Col(), 8) << row << "," << col;
        EXPECT_EQ(dlg->Browser().GetChosenG1(), 9);
        EXPECT_EQ(dlg->Browser().GetChosenG2(), 6);
    }
    // Apply needs a measured cell.
    Click(3 + 2, 3 + 2, Qt::LeftButton);
    EXPECT_EQ(Cell(3, 3), QStringLiteral("-"));
    EXPECT_FALSE(dlg->GetDlgItem(IDOK)->isEnabled());
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_P), QStringLiteral("0.0000"));   // in range, not measured
    EXPECT_FALSE(dlg->PopupMenu()->isVisible());
}

TEST_F(ScoreTableDlgTest, RightClickAfterARunOffersReacquire)
{
    Show(1);
    // A right click chooses the cell first and then opens the one-entry popup.
    Click(9 + 2, 6 + 2, Qt::RightButton);
    EXPECT_EQ(dlg->Grid()->Row(), 11);
    ASSERT_TRUE(dlg->PopupMenu()->isVisible());
    const QList<QAction*> items = dlg->PopupMenu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("cmd32861"));
    dlg->PopupMenu()->hide();
    // Triggering the action asks the question, calls the owner with prepared 1, reports the data
    // and leaves the record at gain 9.
    items[0]->trigger();
    EXPECT_EQ(m_boxes.Ids(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION,
                                               CAIGainScoreMatrixDlg::IDS_GOT_SPEED_DATA}));
    EXPECT_EQ(owner.log.filter(QStringLiteral("reacquire")), QStringList({"reacquire RP type RV7124R 1"}));
    EXPECT_EQ(doc->GetTuner().Record().m_nG1, 9);
    EXPECT_TRUE(dlg->isEnabled());

    // A stored table: no popup, no apply.
    CAIGainScoreMatrixDlg stored(&owner);
    stored.resize(900, 560);
    stored.SetDocuments(doc.get(), &Table());
    stored.ShowResult(QStringLiteral("RP type"), doc->m_strModel, QString(), 1);
    stored.ShowDialog();
    CVSFlexGrid* g = stored.Grid();
    const QPoint at = g->visualItemRect(g->item(11, 8)).center();
    QMouseEvent release(QEvent::MouseButtonRelease, at, g->viewport()->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &release);
    EXPECT_FALSE(stored.PopupMenu()->isVisible());
    EXPECT_FALSE(stored.GetDlgItem(IDOK)->isEnabled());
}

TEST_F(ScoreTableDlgTest, ReacquireIsRefusedForACellOutsideTheLimits)
{
    Show(1);
    // The chosen cell 8,6 is marked outside the limits after showing, so the question is followed
    // by the refusal and the owner is never called.
    Table().SetRangeCheck(8, 6, 0);
    dlg->OnReacquire();
    EXPECT_EQ(m_boxes.Ids(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION,
                                               CAIGainScoreMatrixDlg::IDS_OUTSIDE_RANGE}));
    EXPECT_TRUE(owner.log.filter(QStringLiteral("reacquire")).isEmpty());
}

TEST_F(ScoreTableDlgTest, SteppingTheCandidatesOpensTheirStoredTablesAndCancelGoesBack)
{
    Show(1);
    // The down arrow steps to the smaller integral limiter, which has a table.
    dlg->OnDeltaposIntegralLimit(1);
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_PRM67), QStringLiteral("50000"));
    EXPECT_EQ(Cell(4, 4), QStringLiteral("33"));
    EXPECT_EQ(Cell(8, 6), QStringLiteral("-"));
    // Without a table: a fresh grid, dark grey where the gains leave the limits.
    dlg->OnDeltaposIntegralLimit(1);
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_PRM67), QStringLiteral("10000"));
    int dark = 0, free = 0;
    for (int g1 = 0; g1 < 16; ++g1)
        for (int g2 = 0; g2 < 16; ++g2) {
            if (g1 == 0 && g2 == 0)
                continue;
            EXPECT_EQ(Cell(g1, g2), QStringLiteral("-"));
            const bool inRange = Table().GetRangeCheck(g1, g2) != 0;
            EXPECT_EQ(Colour(g1, g2), inRange ? CAIGainScoreBrowser::kEmpty : CAIGainScoreBrowser::kOutOfRange);
            (inRange ? free : dark)++;
        }
    EXPECT_GT(free, 0);
    // The multiplier's candidates of RV7124R, from the tuned 1.0 to the largest.
    for (int i = 0; i < 6; ++i)
        dlg->OnDeltaposIntegralScale(-1);
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_PRM72),
              doc->GetTypeMng().GetTimeScaleText(4, doc->m_strModel));
    int darkAtLargest = 0;
    for (int g1 = 0; g1 < 16; ++g1)
        for (int g2 = 0; g2 < 16; ++g2)
            darkAtLargest += Colour(g1, g2) == CAIGainScoreBrowser::kOutOfRange ? 1 : 0;
    EXPECT_GT(darkAtLargest, dark);   // a larger multiplier leaves the limits sooner
    dlg->OnDeltaposIntegralScale(0);  // no step: nothing
    EXPECT_TRUE(m_boxes.Ids().empty());

    // Cancel tells the owner once and returns the box and table to the run's 100000 / 1.0 with 8,6
    // at 95.
    dlg->OnBnClickedCancel();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(owner.log.filter(QStringLiteral("closed")).size(), 1);
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_PRM67), QStringLiteral("100000"));
    EXPECT_EQ(dlg->GetDlgItemText(CAIGainScoreMatrixDlg::IDC_PRM72), QStringLiteral("1.0"));
    EXPECT_EQ(Table().GetFileScaleText(), QStringLiteral("100000"));
    EXPECT_EQ(Table().GetScore(8, 6), 95);
}

TEST_F(ScoreTableDlgTest, ApplyHandsTheCellAndGraphOverAndHidesOnlyWhenWritten)
{
    CMainFrame main;
    ASSERT_TRUE(main.Create());
    main.show();
    Show(1);
    // Graph 7 is chosen in the combo; the first apply is answered No and reaches no owner.
    SetComboSelData(dlg->GetDlgItemAs<QComboBox>(CAIGainScoreMatrixDlg::IDC_GRAPH), 7);
    m_boxes.Answer(IDNO);
    dlg->OnBnClickedApply();
    EXPECT_TRUE(owner.log.filter(QStringLiteral("apply")).isEmpty());

    // Not written: the table stays, in front of the main window.
    const int graph = doc->m_nGraph1;
    ASSERT_NE(graph, 7);
    // Records the raises of main and the box from here on; the last must be the box, so it stays
    // in front.
    RaiseOrder raised({&main, dlg.get()});
    owner.applyResult = 0;
    dlg->OnBnClickedApply();
    EXPECT_EQ(owner.log.filter(QStringLiteral("apply")), QStringList({"apply 8,6 7"}));
    EXPECT_EQ(doc->m_nGraph1, graph);   // the speed page's side sets it once it can write
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_FALSE(raised.order.empty());
    EXPECT_EQ(raised.order.back(), dlg.get());

    owner.applyResult = 1;
    // A write that happened hides the box.
    dlg->OnBnClickedApply();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ScoreTableDlgTest, ShowingTheWaveLocksTheMainWindowsCommandsUntilTheTableCloses)
{
    CMainFrame main;
    ASSERT_TRUE(main.Create());
    // Showing the table disables the main window.
    Show(1);
    EXPECT_FALSE(main.isEnabled());
    // The wave view re-enables it but locks its commands, forbids ribbon tab switches and turns
    // the page controls off.
    dlg->OnBnClickedShowWave();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(main.IsCommandLocked());
    EXPECT_EQ(main.GetRibbonBar()->IsTabSwitchAllowed(), 0);
    EXPECT_EQ(owner.log.last(), QStringLiteral("controls 0"));
    EXPECT_TRUE(dlg->isVisible());

    // Closing the table undoes all three.
    dlg->OnBnClickedCancel();
    EXPECT_FALSE(main.IsCommandLocked());
    EXPECT_EQ(main.GetRibbonBar()->IsTabSwitchAllowed(), 1);
    EXPECT_EQ(owner.log.last(), QStringLiteral("controls 1"));
    EXPECT_TRUE(main.isEnabled());
}

} // namespace
