// The comparison result dialog, offscreen: which pages a comparison shows,
// what their rows hold, how ticks are collected for a copy, the display
// modes, and that only its Close ends it.
#include "editdata/DiffResultDlg.h"
#include "editdata/DiffResultTabParameter.h"
#include "editdata/DiffResultTabPointTable.h"
#include "editdata/DiffResultTabProgram.h"
#include "editdata/EditDataSet.h"
#include "editdata/SBookWinDoc.h"
#include "platform/DialogRunner.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "support/ScopedLanguage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using List = CEditDataCompare::CopyList;

// A compared RP edit data: parameters 7 and 12 differ, 5 is equal, 20 is
// never compared; programs 1 (equal), 2 and 3 (differ); point table rows 0
// (equal), 1 (differs), 2 (set on one side only).
class DialogTest : public ::testing::Test {
protected:
    // Each test starts from the same two sides. The first edit data set is built before the
    // changes below and the driver after them, so the pair differs only where those changes reach.
    // The compare, the dialog and its starting modes are then wired from them.
    void SetUp() override
    {
        // The code page is global app state, so it is saved here and put back in TearDown.
        m_codePage = AfxGetRvSuiteApp().GetCodePage();
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
        doc = std::make_unique<CSBookWinDoc>();
        doc->OnNewDocument();
        // Every parameter starts as "1". Only the ones set to "2" afterwards can differ between
        // the two sides.
        for (int n = 1; n <= 120; ++n)
            doc->m_strParam[n] = QStringLiteral("1");
        doc->m_strProgram[1] = QStringLiteral("a:O1;N1G91A90F10;N999M30;");
        doc->m_strProgram[2] = QStringLiteral("b:O2;N1G11;N2M30;");
        doc->m_strProgram[3] = QStringLiteral(":O3;N10G105;N11G11;N12G90;N13M69;N14A90F1.5;N999M30;");
        // The program count is refreshed after each batch of edits to the program strings, here
        // and again after the driver's changes.
        doc->RecountPrograms();
        doc->m_bPointTable = 1;
        doc->m_commonRow = _STPOINTTBL(-1);
        doc->m_commonRow.setFlag = 1;
        // Each of the 64 rows is built from its own index and has order 1 and the set flag. This
        // gives the row-0 cell text the tests expect for order 1.
        for (int k = 0; k < 64; ++k) {
            doc->m_rows[k] = _STPOINTTBL(static_cast<std::int16_t>(k));
            doc->m_rows[k].order = 1;
            doc->m_rows[k].setFlag = 1;
        }
        // The edit side, taken while all 120 parameters are "1" and rows 1 and 2 are untouched.
        edit = std::make_unique<CEditDataSet>(*doc);

        doc->m_strParam[7] = QStringLiteral("2");
        doc->m_strParam[12] = QStringLiteral("2");
        // Parameter 20 changes as well, but the tests expect it never to show. A differing value
        // alone does not make a row; the type manager's flags decide which numbers are compared.
        doc->m_strParam[20] = QStringLiteral("2");
        doc->m_strProgram[2] = QStringLiteral(":O2;N1G12;N2M30;");
        // The segment data gives driver program 2 the settings kind that the programs page shows
        // for it.
        doc->m_strSegmentData[2] = QStringLiteral("*;settings;");
        // With program 3 cleared, the driver has no program 3, so that row's driver cells stay
        // empty.
        doc->m_strProgram[3].clear();
        doc->RecountPrograms();
        doc->m_rows[1].value1 = QStringLiteral("45");
        // Row 2 is unset on the driver side only. That is the set-on-one-side-only pair the point
        // table test checks.
        doc->m_rows[2].setFlag = 0;
        driver = std::make_unique<CEditDataSet>(*doc);

        // All three kinds are compared before the dialog is given the compare. The pages are
        // filled from its results when the dialog initialises.
        cmp = std::make_unique<CEditDataCompare>(edit.get(), driver.get());
        cmp->CompareParameters(*doc);
        cmp->ComparePrograms();
        cmp->ComparePointTable();
        dlg = std::make_unique<CDiffResultDlg>();
        dlg->SetCompare(cmp.get());
        // The defaults are mismatches only and driver to edit. Tests that need all results or the
        // other direction switch them explicitly.
        dlg->SetMismatchOnly(1);
        dlg->SetCopyDirection(CEditDataCompare::DriverToEdit);
    }
    void TearDown() override
    {
        // The dialog goes first, while the driver type text and code page it was built under are
        // still in place.
        dlg.reset();
        GetRvDocManager()->SetDriverTypeText(QString());
        AfxGetRvSuiteApp().SetCodePage(m_codePage);
    }

    // Shows the dialog as the compare command does and runs the handler on it.
    int Show(const std::function<void(CDiffResultDlg&)>& handler)
    {
        // The handler is registered before DoModal, so it runs against the live modal dialog. Its
        // return value is whatever ended the dialog.
        script.On<CDiffResultDlg>(handler);
        return dlg->DoModal();
    }
    // The first column of every data row.
    static QStringList Numbers(const DiffResultTab* page)
    {
        QStringList out;
        // Row 0 is the header, so data rows start at 1. A list index plus one is therefore a grid
        // row.
        for (int r = 1; r < page->Grid()->Rows(); ++r)
            out << page->Grid()->TextMatrix(r, 0);
        return out;
    }
    // A click on a cell, as the grid reports it.
    static void ClickCell(DiffResultTab* page, int row, int col)
    {
        // Selecting first makes Row() and Col() name the cell the page's click handler reads.
        page->Grid()->Select(row, col, row, col);
        emit page->Grid()->Click();
    }
    static int Checked(const DiffResultTab* page, int row)
    {
        // A tick is read from the page's own copy column. That column differs by page: 4 for
        // parameters and 7 for the point table in these tests.
        return page->Grid()->Cell(CVSFlexGrid::CellCheckState, row, page->CopyColumn()).toInt();
    }
    static void Key(QWidget* w, int key, QEvent::Type type = QEvent::KeyPress)
    {
        // The event type is a parameter so tests can send a key release, which the programs page
        // reacts to.
        QKeyEvent e(type, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // English strings are fixed for the whole test, so tab captions and LoadStringId texts compare
    // equal.
    ScopedLanguage english{StringLanguage::English};
    ScriptedDialogs script;
    std::unique_ptr<CSBookWinDoc> doc;
    std::unique_ptr<CEditDataSet> edit;
    std::unique_ptr<CEditDataSet> driver;
    std::unique_ptr<CEditDataCompare> cmp;
    std::unique_ptr<CDiffResultDlg> dlg;

private:
    // Holds the code page in force before SetUp changed it.
    int m_codePage = 0;
};

TEST_F(DialogTest, PageSetsGiveTheirTabsInOrder)
{
    const struct {
        int code;
        QStringList tabs;
    } sets[] = {
        {0, {"Parameters", "Programs", "Point table"}}, {1, {"Programs", "Point table"}},
        {2, {"Parameters", "Point table"}},             {3, {"Parameters", "Programs"}},
        {4, {"Parameters"}},                            {5, {"Programs"}},
        {6, {"Point table"}},
    };
    // The same dialog is initialised once per code. Each call must rebuild the tabs from scratch
    // and land on the first page, or names would pile up across iterations.
    for (const auto& s : sets) {
        dlg->SetPageSet(s.code);
        ASSERT_TRUE(dlg->OnInitDialog());
        QStringList tabs;
        for (int i = 0; i < dlg->TabControl()->count(); ++i)
            tabs << dlg->TabControl()->tabText(i);
        EXPECT_EQ(tabs, s.tabs) << s.code;
        EXPECT_EQ(dlg->CurrentPage(), dlg->Pages().front());
    }
}

TEST_F(DialogTest, ParameterRowsShowNameValuesAndColour)
{
    dlg->SetPageSet(CDiffResultDlg::ParamsOnly);
    dlg->OnInitDialog();
    const DiffResultTab* page = dlg->ParameterPage();
    const CVSFlexGrid* g = page->Grid();
    // In mismatch-only mode only the two differing parameters are listed, in number order.
    EXPECT_EQ(Numbers(page), (QStringList{"7", "12"}));
    EXPECT_EQ(g->TextMatrix(0, 1), LoadStringId(6082));
    EXPECT_EQ(g->TextMatrix(1, 1), LoadStringId(4347));
    // On this page column 2 holds the driver value and column 3 the edit value.
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("2"));  // driver
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("1"));  // edit data
    EXPECT_EQ(g->Cell(CVSFlexGrid::CellForeColour, 1, 0).toUInt(), DiffResultTab::kRed);
    EXPECT_EQ(g->Cell(CVSFlexGrid::CellAlignmentSetting, 1, 2).toInt(), CVSFlexGrid::AlignRight);
    EXPECT_EQ(Checked(page, 1), CVSFlexGrid::Unchecked);
    // 313 whole pixels at 15 twips each is 4695, the rounded-down form of 4700.
    EXPECT_GE(g->ColWidth(1), 4695);  // 4700 twips in whole pixels, wider for a longer name
    // The cursor starts on the first data row, in the driver value column.
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 2);

    // All results: the equal ones in black, parameter 20 (never compared) still not.
    dlg->GetDlgItemAs<QRadioButton>(2161)->click();
    EXPECT_EQ(dlg->GetMismatchOnly(), 0);
    // The expected row count is one header plus every parameter whose flags B and C are both 1.
    int compared = 0;
    for (int n = 1; n <= 120; ++n)
        compared += doc->m_typeMng.GetFlagB(n) == 1 && doc->m_typeMng.GetFlagC(n) == 1 ? 1 : 0;
    EXPECT_EQ(page->Grid()->Rows(), 1 + compared);
    EXPECT_FALSE(Numbers(page).contains(QStringLiteral("20")));
    // If "5" were missing, indexOf gives -1 and the row becomes 0. The header would then fail the
    // colour check rather than crash.
    const int row5 = static_cast<int>(Numbers(page).indexOf(QStringLiteral("5"))) + 1;
    EXPECT_EQ(g->Cell(CVSFlexGrid::CellForeColour, row5, 0).toUInt(), DiffResultTab::kBlack);
    EXPECT_EQ(CDiffResultTabParameter::ParamName(53), LoadStringId(4406));
}

TEST_F(DialogTest, OnlyTickedRedItemsAreCollected)
{
    dlg->SetPageSet(CDiffResultDlg::ParamsOnly);
    dlg->SetMismatchOnly(0);
    const int result = Show([](CDiffResultDlg& d) {
        DiffResultTab* page = d.CurrentPage();
        const QStringList n = Numbers(page);
        const int row5 = static_cast<int>(n.indexOf(QStringLiteral("5"))) + 1;
        const int row12 = static_cast<int>(n.indexOf(QStringLiteral("12"))) + 1;
        // A click outside the copy box ticks nothing.
        ClickCell(page, row12, 2);
        EXPECT_EQ(Checked(page, row12), CVSFlexGrid::Unchecked);
        ClickCell(page, row5, 4);   // black: ticked but never collected
        ClickCell(page, row12, 4);
        EXPECT_EQ(Checked(page, row12), CVSFlexGrid::Checked);
        // OnCopy ends the modal loop with kCopyRequested because a red item is ticked.
        d.OnCopy();
    });
    EXPECT_EQ(result, CDiffResultDlg::kCopyRequested);
    EXPECT_EQ(dlg->CopyList(), (List{12}));
    List list;
    // BuildCopyList returns 0 when the list holds single items. It returns 1 when a whole kind is
    // copied, as shown further down.
    EXPECT_EQ(dlg->BuildCopyList(list), 0);
    EXPECT_EQ(list, (List{12}));
    EXPECT_EQ(dlg->GetCopyKind(), DiffResultTab::KindParameters);
}

TEST_F(DialogTest, CopyWithNothingRedTickedKeepsTheDialogOpen)
{
    dlg->SetPageSet(CDiffResultDlg::ParamsOnly);
    const int result = Show([](CDiffResultDlg& d) {
        // With nothing ticked, OnCopy returns without ending the dialog. The test goes on inside
        // the same modal run.
        d.OnCopy();
        EXPECT_FALSE(d.IsEnded());
        // Tick all, untick all: still nothing.
        d.OnCheckAll();
        // Row 2 is parameter 12. Check-all ticks it like row 1.
        EXPECT_EQ(Checked(d.CurrentPage(), 2), CVSFlexGrid::Checked);
        d.OnUncheckAll();
        d.OnCopy();
        EXPECT_FALSE(d.IsEnded());
        d.OnClose();
    });
    // Closing with the Close button yields IDOK, not the copy result.
    EXPECT_EQ(result, IDOK);
}

TEST_F(DialogTest, ShowingAgainKeepsTabAndRadiosButNotTicks)
{
    dlg->SetPageSet(CDiffResultDlg::AllPages);
    Show([](CDiffResultDlg& d) {
        // Switching to tab 1 makes the programs page current, and the copy kind follows the
        // visible tab.
        d.TabControl()->setCurrentIndex(1);  // programs
        EXPECT_EQ(d.GetCopyKind(), DiffResultTab::KindPrograms);
        d.GetDlgItemAs<QRadioButton>(2141)->click();  // edit data to driver
        d.GetDlgItemAs<QRadioButton>(2161)->click();  // all results: the pages are filled again
        d.OnCheckAll();
        d.OnCopy();
    });
    // Check-all ticked programs 1, 2 and 3, but program 1 is equal (black), so only 2 and 3 are
    // collected.
    EXPECT_EQ(dlg->CopyList(), (List{2, 3}));
    EXPECT_EQ(dlg->GetCopyDirection(), CEditDataCompare::EditToDriver);
    EXPECT_EQ(dlg->GetMismatchOnly(), 0);

    // The second run reuses the dialog object. The tab, the direction radio and the all-results
    // radio carry over, but every tick is cleared.
    Show([](CDiffResultDlg& d) {
        EXPECT_EQ(d.TabControl()->currentIndex(), 1);
        EXPECT_EQ(d.CurrentPage(), d.ProgramPage());
        EXPECT_TRUE(d.IsDlgButtonChecked(2141));
        EXPECT_TRUE(d.IsDlgButtonChecked(2161));
        EXPECT_EQ(Numbers(d.CurrentPage()), (QStringList{"1", "2", "3"}));
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(Checked(d.CurrentPage(), r), CVSFlexGrid::Unchecked);
        d.OnClose();
    });
}

TEST_F(DialogTest, EnterAndEscapeNeverCloseItButEnterTicksTheCopyBox)
{
    dlg->SetPageSet(CDiffResultDlg::ParamsOnly);
    const int result = Show([](CDiffResultDlg& d) {
        DiffResultTab* page = d.CurrentPage();
        // The cursor is put in row 1's copy column (column 4), where Enter toggles the tick.
        page->Grid()->Select(1, 4, 1, 4);
        Key(page->Grid(), Qt::Key_Return);
        EXPECT_EQ(Checked(page, 1), CVSFlexGrid::Checked);
        Key(page->Grid(), Qt::Key_Escape);
        // Return is sent to buttons 2157, 2164 and 2139 in turn. Even 2164, the copy button, does
        // not end the dialog, although row 1 is ticked.
        for (int id : {2157, 2164, 2139})
            Key(d.GetDlgItem(id), Qt::Key_Return);
        Key(&d, Qt::Key_Enter);
        Key(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.IsEnded());
        // The window's close box ends it like the Close button.
        QCloseEvent close;
        // The close box is routed to the same handler as the Close button, ending with IDOK.
        QApplication::sendEvent(&d, &close);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(DialogTest, WholeKindIsCopiedWhereTheEditDataHasNone)
{
    // An edit data with neither parameters nor point table.
    CSBookWinDoc nothing;
    nothing.OnNewDocument();
    CEditDataSet empty(nothing);
    // This compare replaces the fixture's one for both runs below.
    CEditDataCompare c(&empty, driver.get());
    c.CompareParameters(*doc);
    c.ComparePointTable();
    dlg->SetCompare(&c);
    dlg->SetPageSet(CDiffResultDlg::ParamsAndPoints);
    Show([](CDiffResultDlg& d) {
        // One red parameter ticked is enough.
        ClickCell(d.CurrentPage(), 1, 4);
        d.OnCopy();
    });
    List list;
    // A return of 1 means the whole kind is copied. The list equals every mismatched parameter,
    // not just the one ticked.
    EXPECT_EQ(dlg->BuildCopyList(list), 1);
    List differing;
    c.ListMismatchedParams(differing);
    EXPECT_EQ(list, differing);

    Show([](CDiffResultDlg& d) {
        d.TabControl()->setCurrentIndex(1);
        // Tab 1 is the point table here. Row 3, column 7 is the copy box of the pair for point row
        // 0.
        ClickCell(d.CurrentPage(), 3, 7);
        d.OnCopy();
    });
    list.clear();
    EXPECT_EQ(dlg->BuildCopyList(list), 1);
    // A whole point table is 65 entries: the common row as -1 first, then the 64 rows.
    EXPECT_EQ(list.size(), 65u);
    EXPECT_EQ(list.front(), -1);
}

TEST_F(DialogTest, ProgramRowsShowKindsAndTheSelectedProgramLineByLine)
{
    dlg->SetPageSet(CDiffResultDlg::ProgramsOnly);
    dlg->SetMismatchOnly(0);
    dlg->OnInitDialog();
    CDiffResultTabProgram* page = dlg->ProgramPage();
    const CVSFlexGrid* g = page->Grid();
    EXPECT_EQ(Numbers(page), (QStringList{"1", "2", "3"}));
    // On this page column 1 is the driver's kind and column 2 the edit's. Row 1 shows 6099 in
    // column 1.
    EXPECT_EQ(g->TextMatrix(1, 1), LoadStringId(6099));  // an NC program ends in N999M30; too
    EXPECT_EQ(g->TextMatrix(2, 1), LoadStringId(6100));  // the driver's program has settings
    EXPECT_EQ(g->TextMatrix(2, 2), LoadStringId(6099));
    EXPECT_EQ(g->TextMatrix(3, 1), QString());           // no program in the driver
    EXPECT_EQ(g->TextMatrix(3, 2), LoadStringId(6101));
    EXPECT_EQ(g->Cell(CVSFlexGrid::CellForeColour, 1, 0).toUInt(), DiffResultTab::kBlack);
    // Row 1 is shown at once.
    EXPECT_EQ(page->m_strEditText, QStringLiteral("O1;\r\nN1G91A90F10;\r\nN999M30;\r\n"));

    // Column 1 is not the copy box, so the click only selects row 3 and shows its two programs.
    ClickCell(page, 3, 1);
    EXPECT_EQ(Checked(page, 3), CVSFlexGrid::Unchecked);
    EXPECT_EQ(page->m_strDriverText, QString());
    EXPECT_EQ(page->m_strDriverKind, QString());
    EXPECT_EQ(page->m_strEditKind, LoadStringId(6101));
    EXPECT_EQ(page->m_strEditText, QStringLiteral("O3;\r\nN10G105;\r\nN11G11;\r\nN12G90;\r\nN13M69;\r\nN14A90F1.5;\r\nN999M30;\r\n"));
    // The driver text box (2155) mirrors the empty driver program of row 3.
    EXPECT_EQ(dlg->GetDlgItemAs<QPlainTextEdit>(2155)->toPlainText(), QString());

    // Arrow keys show the row they moved to; Enter ticks on key up.
    page->Grid()->Select(2, 3, 2, 3);
    // On key release the page shows the grid's current row, here row 2, whose driver program is
    // the changed O2.
    Key(page->Grid(), Qt::Key_Up, QEvent::KeyRelease);
    EXPECT_EQ(page->m_strDriverText, QStringLiteral("O2;\r\nN1G12;\r\nN2M30;\r\n"));
    Key(page->Grid(), Qt::Key_Return, QEvent::KeyRelease);
    EXPECT_EQ(Checked(page, 2), CVSFlexGrid::Checked);
}

TEST_F(DialogTest, PointTablePairsShareOneTickAndUncomparedRowsShowButNeverGo)
{
    dlg->SetPageSet(CDiffResultDlg::PointsOnly);
    dlg->SetMismatchOnly(1);
    dlg->OnInitDialog();
    DiffResultTab* page = dlg->PointTablePage();
    const CVSFlexGrid* g = page->Grid();
    // Each point table entry takes two grid rows, both numbered with the entry. The only differing
    // row, 1, appears twice.
    EXPECT_EQ(Numbers(page), (QStringList{"1", "1"}));  // only row 1 differs

    dlg->GetDlgItemAs<QRadioButton>(2161)->click();
    // The common row and 64 rows, two grid rows each.
    ASSERT_EQ(g->Rows(), 1 + 2 * 65);
    EXPECT_EQ(g->TextMatrix(1, 0), LoadStringId(6102));
    EXPECT_EQ(g->TextMatrix(1, 1), LoadStringId(6079));
    EXPECT_EQ(g->TextMatrix(2, 1), LoadStringId(6080));
    // Grid rows 3 and 4 are point row 0, rows 5 and 6 are row 1, and rows 7 and 8 are row 2.
    EXPECT_EQ(g->TextMatrix(3, 2), LoadStringId(4536));  // row 0, order 1
    // The upper row of a pair holds the driver side ("45"), the lower one the edit side ("0").
    EXPECT_EQ(g->TextMatrix(5, 3), QStringLiteral("45"));
    EXPECT_EQ(g->TextMatrix(6, 3), QStringLiteral("0"));
    EXPECT_EQ(g->Cell(CVSFlexGrid::CellForeColour, 5, 0).toUInt(), DiffResultTab::kRed);
    // Row 2 is not set in the driver: its cells stay empty and it is black.
    EXPECT_EQ(g->TextMatrix(7, 2), QString());
    EXPECT_EQ(g->TextMatrix(8, 2), LoadStringId(4536));
    EXPECT_EQ(g->Cell(CVSFlexGrid::CellForeColour, 7, 0).toUInt(), DiffResultTab::kBlack);
    // Shading alternates by pair; the hidden label takes the background colour.
    EXPECT_EQ(g->Cell(CVSFlexGrid::CellBackColour, 1, 2).toUInt(), CDiffResultTabPointTable::kWhite);
    EXPECT_EQ(g->Cell(CVSFlexGrid::CellBackColour, 4, 7).toUInt(), CDiffResultTabPointTable::kLightGrey);
    // Column 7 is painted in its own background colour, so its text cannot be seen.
    EXPECT_EQ(g->Cell(CVSFlexGrid::CellForeColour, 4, 7).toUInt(), CDiffResultTabPointTable::kLightGrey);
    EXPECT_EQ(g->MergeCells(), CVSFlexGrid::MergeFree);

    // The lower row of a pair ticks both; only red pairs are collected.
    ClickCell(page, 6, 7);
    EXPECT_EQ(Checked(page, 5), CVSFlexGrid::Checked);
    EXPECT_EQ(Checked(page, 6), CVSFlexGrid::Checked);
    ClickCell(page, 8, 7);  // row 2, not compared
    EXPECT_EQ(Checked(page, 7), CVSFlexGrid::Checked);
    List list;
    page->CollectChecked(list);
    // Pair 2 is ticked too but is black, so only row 1 is collected.
    EXPECT_EQ(list, (List{1}));
    // A click on the upper row clears the tick on the lower row as well.
    ClickCell(page, 5, 7);
    EXPECT_EQ(Checked(page, 6), CVSFlexGrid::Unchecked);
}

TEST_F(DialogTest, CommonRowIsCollectedAsMinusOne)
{
    int flag = 0;
    _STPOINTTBL *common = nullptr, *rows = nullptr;
    // The driver's point table is reached through the out-parameters. Changing common->unit1 makes
    // the common row differ.
    driver->GetPointTable(flag, common, rows);
    common->unit1 = 2;
    // Marks from SetUp's compare are reset before comparing again, so the new result is not mixed
    // with the old one.
    cmp->ResetMarks();
    cmp->ComparePointTable();
    dlg->SetPageSet(CDiffResultDlg::PointsOnly);
    dlg->OnInitDialog();
    DiffResultTab* page = dlg->PointTablePage();
    // The common row's pair is labelled with string 6102 on both grid rows.
    EXPECT_EQ(Numbers(page).mid(0, 2), (QStringList{LoadStringId(6102), LoadStringId(6102)}));
    EXPECT_EQ(page->Grid()->TextMatrix(1, 4), LoadStringId(4567));
    dlg->OnCheckAll();
    List list;
    page->CollectChecked(list);
    // The common row is collected as -1, ahead of row 1.
    EXPECT_EQ(list, (List{-1, 1}));
}

TEST_F(DialogTest, HintFollowsThePointer)
{
    dlg->SetPageSet(CDiffResultDlg::ParamsOnly);
    dlg->OnInitDialog();
    dlg->resize(900, 700);
    // Showing the dialog and processing events lays out the controls, so their geometry is real
    // before mapping points.
    dlg->show();
    QApplication::processEvents();
    auto centre = [this](int id) {
        QWidget* w = dlg->GetDlgItem(id);
        // OnMouseMove takes dialog coordinates, so each control's centre is mapped from its own
        // coordinates.
        return w->mapTo(dlg.get(), w->rect().center());
    };
    // Control 2140 holds the hint text that OnMouseMove sets.
    auto hint = [this] { return dlg->GetDlgItemText(2140); };
    dlg->OnMouseMove(centre(2160));
    EXPECT_EQ(hint(), LoadStringId(6095));
    dlg->OnMouseMove(centre(2141));
    EXPECT_EQ(hint(), LoadStringId(6094));
    // Two pixels beside a control still count.
    QWidget* copy = dlg->GetDlgItem(2164);
    // The point (-2, 1) lies two pixels left of the copy button's edge, yet it still gives that
    // button's hint.
    dlg->OnMouseMove(copy->mapTo(dlg.get(), QPoint(-2, 1)));
    EXPECT_EQ(hint(), LoadStringId(6098));
    dlg->OnMouseMove(centre(2157));
    // Control 2157 has no hint, so the text is cleared rather than left from the last control.
    EXPECT_EQ(hint(), QString());
    dlg->hide();
}

} // namespace
