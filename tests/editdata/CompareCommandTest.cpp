// The compare commands against the simulated driver, with the result dialog
// answered by script: what is read and refused, what the dialog is shown,
// the copy requests with their questions, and the edit data afterwards.
#include "editdata/CompareRegistration.h"
#include "editdata/DiffResultDlg.h"
#include "editdata/DiffResultTab.h"
#include "editdata/DiffResultTabParameter.h"
#include "editdata/DiffResultTabPointTable.h"
#include "editdata/DiffResultTabProgram.h"
#include "editdata/ListingCommands.h"
#include "editdata/SBookCommandIds.h"
#include "editdata/SBookCommands.h"
#include "editdata/SBookCompare.h"
#include "editdata/TransferFixture.h"
#include "platform/DialogRunner.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"

#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int>;
using List = CEditDataCompare::CopyList;

// An RP driver with a fieldbus interface and a point table; an edit data of
// its type that holds what the driver holds (read from it).
class CompareRun : public TransferTest {
public:
    // The type chooses both the simulated driver and the edit data's type, and the name becomes
    // the driver type text. The engine then gets interface kind "2", programs 1 and 5 and point
    // row 0. A default run therefore has two programs and a point table to compare.
    explicit CompareRun(std::int16_t type = RvType::RP, const char* typeName = "RP type") : TransferTest(type)
    {
        // The type text is set before the update and sync so that both see it. The refusal case
        // that builds an RP driver named "RK type" depends on this text and not on the numeric
        // type.
        doc->m_strDriverType = QString::fromLatin1(typeName);
        doc->UpdateTypeManager();
        doc->SyncTypeManager();
        engine().SetInterfaceKind(QStringLiteral("2"));
        engine().SetProgram(1, QStringLiteral("O1;N1G11;N2M30;"));
        engine().SetProgram(5, QStringLiteral("O5;N1M30;"));
        engine().SetPointRow(0, 1, 1, 1, QStringLiteral("90000"), QStringLiteral("10000"));
    }
    // Each call builds a new compare command over the same link dialog, document and view. Nothing
    // carries over between calls except what those three hold.
    CSBookCompare Cmd() { return CSBookCompare(link.dlg(), *doc, view); }
    // Reads everything into the edit data and expects only box 3026. It then clears the boxes, the
    // transcript and the listing counter, so later expectations count only what the comparison
    // itself does.
    void ReadAll()
    {
        CSBookCommands(link.dlg(), *doc, view).OnReadAll();
        ASSERT_EQ(link.BoxIds(), Ids{3026});
        link.boxes().Clear();
        link.ClearTranscript();
        view.listings = 0;
    }
    Ids BoxIds() const { return link.BoxIds(); }
    // The numbers of the red rows of a page.
    static QStringList Red(const DiffResultTab* page)
    {
        QStringList out;
        const CVSFlexGrid* g = page->Grid();
        for (int r = 1; r < g->Rows(); ++r)
            if (g->Cell(CVSFlexGrid::CellForeColour, r, 0).toUInt() == DiffResultTab::kRed)
                out << g->TextMatrix(r, 0);
        return out;
    }
    // Ticks every item of the page of that kind and asks for a copy.
    static void CopyAll(CDiffResultDlg& d, int kind, int direction)
    {
        for (int i = 0; i < d.TabControl()->count(); ++i)
            if (static_cast<DiffResultTab*>(d.TabControl()->widget(i))->m_nPageKind == kind)
                d.TabControl()->setCurrentIndex(i);
        d.GetDlgItemAs<QRadioButton>(direction == CEditDataCompare::EditToDriver ? 2141 : 2142)->click();
        d.OnCheckAll();
        d.OnCopy();
    }

    // Each showing of the result dialog takes the next handler queued with On, in the order
    // queued. A copy shows the dialog again, so a run with three handlers sees three showings.
    // When no handler is left the dialog cannot run; that case is checked below.
    ScriptedDialogs script;
};

TEST(CompareCommand, ReadsTheDriverBesideTheEditDataAndLeavesItAsItWas)
{
    CompareRun t;
    t.ReadAll();
    // Program 5 gets a memo and an extra block, and the driver's parameter 12 is changed. This way
    // both the program page and the parameter page have exactly one red row.
    t.doc->m_strProgram[5] = QStringLiteral("memo:O5;N1M30;N2M30;");
    t.doc->m_strStoreReply[5] = QStringLiteral("0");
    t.doc->RecountPrograms();
    t.engine().SetParam(12, QStringLiteral("1"));
    const QString program5 = t.doc->m_strProgram[5];
    const QString param12 = t.doc->m_strParam[12];
    int shown = 0;
    // The handler only inspects the dialog and closes it, so no copy happens. Everything checked
    // after the call must match what it was before the call.
    t.script.On<CDiffResultDlg>([&](CDiffResultDlg& d) {
        ++shown;
        // All three pages, only differences, driver to edit data.
        EXPECT_EQ(d.TabControl()->count(), 3);
        EXPECT_EQ(d.GetMismatchOnly(), 1);
        EXPECT_EQ(d.GetCopyDirection(), CEditDataCompare::DriverToEdit);
        EXPECT_EQ(CompareRun::Red(d.ParameterPage()), QStringList{"12"});
        EXPECT_EQ(CompareRun::Red(d.ProgramPage()), QStringList{"5"});
        EXPECT_TRUE(CompareRun::Red(d.PointTablePage()).isEmpty());
        // While the dialog is up the edit data is the user's again.
        EXPECT_EQ(t.doc->m_strProgram[5], program5);
        d.OnClose();
    });
    t.Cmd().CompareWithDriver(CSBookCompare::CompareAll);
    // One showing and no message box. The edit data keeps its program, parameter, program count
    // and table flag, the listing is refreshed once, and the document is not marked modified.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(t.BoxIds(), Ids{});
    EXPECT_EQ(t.doc->m_strProgram[5], program5);
    EXPECT_EQ(t.doc->m_strParam[12], param12);
    EXPECT_EQ(t.doc->m_nProgramCount, 2);
    EXPECT_EQ(t.doc->m_bPointTable, 1);
    EXPECT_EQ(t.view.listings, 1);
    EXPECT_FALSE(t.doc->IsModified());
    // The driver was read: parameters, the program directory, the point table.
    EXPECT_TRUE(t.Commands().contains(QStringLiteral("L9 12")));
    EXPECT_TRUE(t.Commands().contains(QStringLiteral("L13")));
    EXPECT_TRUE(t.Commands().contains(QStringLiteral("L9 519")));
}

TEST(CompareCommand, RefusalsBeforeAnythingIsCompared)
{
    {
        // A P-type driver is refused with box 6068 before the program directory is asked for, so
        // no L13 appears.
        CompareRun t(RvType::P, "P type");
        t.Cmd().CompareWithDriver(CSBookCompare::CompareAll);
        EXPECT_EQ(t.BoxIds(), Ids{6068});
        EXPECT_FALSE(t.Commands().contains(QStringLiteral("L13")));
    }
    {
        // An RP driver whose type text reads "RK type" is refused with box 6069, and that box
        // carries the warning icon.
        CompareRun t(RvType::RP, "RK type");
        t.Cmd().CompareWithDriver(CSBookCompare::CompareAll);
        EXPECT_EQ(t.BoxIds(), Ids{6069});
        EXPECT_EQ(t.link.boxes().Records().back().Icon(), static_cast<UINT>(MB_ICONWARNING));
    }
    {
        // With the link disconnected and box 3000 answered with Cancel, box 6070 follows and
        // nothing is sent at all.
        CompareRun t;
        t.link.dlg().DisConnect();
        t.link.boxes().Answer(IDCANCEL);
        t.Cmd().CompareWithDriver(CSBookCompare::CompareParams);
        EXPECT_EQ(t.BoxIds(), (Ids{3000, 6070}));
        EXPECT_TRUE(t.Transcript().isEmpty());
    }
}

TEST(CompareCommand, FailedReadIsReportedAndNothingIsShown)
{
    CompareRun t;
    t.ReadAll();
    const QString param7 = t.doc->m_strParam[7];
    // Forcing a refusal of the read of parameter 7 gives box 6074 and no dialog. The edit data
    // keeps what ReadAll put there, including the program text that reading stored with an empty
    // memo before the colon.
    t.engine().ForceRefusal(QStringLiteral("L9 7"));
    t.Cmd().CompareWithDriver(CSBookCompare::CompareParams);
    EXPECT_EQ(t.BoxIds(), Ids{6074});
    EXPECT_EQ(t.script.Count(QStringLiteral("CDiffResultDlg")), 0);
    EXPECT_EQ(t.doc->m_strParam[7], param7);
    EXPECT_EQ(t.doc->m_nProgramCount, 2);
    EXPECT_EQ(t.doc->m_strProgram[1], QStringLiteral(":O1;N1G11;N2M30;"));
}

TEST(CompareCommand, DriverWithoutPointTableShowsParametersAndPrograms)
{
    CompareRun t(RvType::YP, "YP type");
    // Interface kind "0" leaves the dialog with two pages instead of three. The second tab then
    // takes title string 6105, and box 6066 is shown.
    t.engine().SetInterfaceKind(QStringLiteral("0"));  // parallel I/O
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) {
        EXPECT_EQ(d.Pages().size(), 2u);
        EXPECT_EQ(d.TabControl()->tabText(1), LoadStringId(6105));
        d.OnClose();
    });
    t.Cmd().CompareWithDriver(CSBookCompare::CompareAll);
    EXPECT_EQ(t.BoxIds(), Ids{6066});
    EXPECT_EQ(t.script.Count(QStringLiteral("CDiffResultDlg")), 1);
}

TEST(CompareCommand, ADialogThatCannotRunEndsTheComparisonCleanly)
{
    // No handler is queued, so the dialog is counted once but cannot run. Box 6077 ends the
    // comparison, the edit data keeps its change and the listing is still refreshed once.
    CompareRun t;
    t.ReadAll();
    t.doc->m_strParam[7] = QStringLiteral("changed");
    // Nobody answers the dialog.
    t.Cmd().CompareWithDriver(CSBookCompare::CompareParams);
    EXPECT_EQ(t.BoxIds(), Ids{6077});
    EXPECT_EQ(t.script.Count(QStringLiteral("CDiffResultDlg")), 1);
    EXPECT_EQ(t.doc->m_strParam[7], QStringLiteral("changed"));
    EXPECT_EQ(t.view.listings, 1);
}

TEST(CompareCommand, CopyQuestionsAndRefusalsGoBackToTheDialog)
{
    CompareRun t;
    t.ReadAll();
    t.engine().SetParam(12, QStringLiteral("1"));
    // Towards the driver: Cancel at 3056.
    t.link.boxes().Answer(IDCANCEL);
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) { CompareRun::CopyAll(d, 0, CEditDataCompare::EditToDriver); });
    // Pulse-string input mode refuses a copy in either direction.
    t.script.On<CDiffResultDlg>([&](CDiffResultDlg& d) {
        EXPECT_EQ(d.GetCopyDirection(), CEditDataCompare::EditToDriver);  // as the user left it
        t.engine().ForceReply(QStringLiteral("L21"), QStringLiteral("M6"));
        CompareRun::CopyAll(d, 0, CEditDataCompare::DriverToEdit);
    });
    // Towards the edit data, which holds parameters: 3015, OK.
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) { CompareRun::CopyAll(d, 0, CEditDataCompare::DriverToEdit); });
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) {
        EXPECT_TRUE(CompareRun::Red(d.ParameterPage()).isEmpty());
        d.OnClose();
    });
    // Boxes in order: 3056 is cancelled, 6071 is the refused copy, then 3029 and 3015 come from
    // the last copy towards the edit data. Afterwards parameter 12 holds the driver's "1" in
    // display form and the document is modified.
    t.Cmd().CompareWithDriver(CSBookCompare::CompareParams);
    EXPECT_EQ(t.BoxIds(), (Ids{3056, 6071, 3029, 3015}));
    EXPECT_EQ(t.CommandsStartingWith(QStringLiteral("L7")), QStringList{});
    QString driverValue = QStringLiteral("1");
    t.doc->m_typeMng.FormatParamText(driverValue, 12);
    EXPECT_EQ(t.doc->m_strParam[12], driverValue);
    EXPECT_TRUE(t.doc->IsModified());
}

TEST(CompareCommand, CopyOfEveryParameterIntoAnEmptyEditData)
{
    // No ReadAll here, so the edit data starts empty and every driver parameter is red.
    CompareRun t;
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) {
        // One ticked red item stands for all of them.
        d.CurrentPage()->Grid()->Select(1, 4, 1, 4);
        d.CurrentPage()->ToggleCheck();
        d.OnCopy();
    });
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) { d.OnClose(); });
    t.Cmd().CompareWithDriver(CSBookCompare::CompareParams);
    // No question: the edit data held nothing.
    EXPECT_EQ(t.BoxIds(), Ids{6097});
    EXPECT_FALSE(t.doc->m_strParam[1].isEmpty());
    EXPECT_FALSE(t.doc->m_strParam[12].isEmpty());
    EXPECT_EQ(t.doc->m_nProgramCount, 0);
    EXPECT_TRUE(t.CommandsStartingWith(QStringLiteral("L7")).isEmpty());
}

TEST(CompareCommand, PointTableRowsOutOfRangeAreSkipped)
{
    CompareRun t;
    t.ReadAll();
    // 250 rpm fits an RP driver, 301 does not.
    t.doc->m_rows[3].value2 = QStringLiteral("250");
    t.doc->m_rows[4].value2 = QStringLiteral("301");
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) {
        // Each point-table row shows as two red grid rows, hence each number twice.
        EXPECT_EQ(CompareRun::Red(d.PointTablePage()), (QStringList{"3", "3", "4", "4"}));
        CompareRun::CopyAll(d, 2, CEditDataCompare::EditToDriver);
    });
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) {
        EXPECT_EQ(CompareRun::Red(d.PointTablePage()), (QStringList{"4", "4"}));
        d.OnClose();
    });
    t.Cmd().CompareWithDriver(CSBookCompare::ComparePointTable);
    // Box 6103 follows the copy question 3056, and row 4 is dropped from the copy. Row 3's 250 is
    // sent in thousandths as 250000, parameter 224 stays "0", and no command for parameters 220 to
    // 229 is sent.
    EXPECT_EQ(t.BoxIds(), (Ids{3056, 6103}));
    EXPECT_EQ(t.engine().Param(219), QStringLiteral("250000"));
    EXPECT_EQ(t.engine().Param(224), QStringLiteral("0"));
    EXPECT_TRUE(t.CommandsStartingWith(QStringLiteral("L7 22")).isEmpty());
}

TEST(CompareCommand, CopyResultsAndTheirMessages)
{
    CompareRun t;
    // CopyCheckedItems returns -1 in three cases: with no list, with kind 3, and with kind 0 on a
    // compare object built over two null sets. None of these shows a box.
    List list{1};
    CEditDataCompare cmp(nullptr, nullptr);
    EXPECT_EQ(t.Cmd().CopyCheckedItems(0, 0, nullptr, &cmp, t.doc.get()), -1);
    EXPECT_EQ(t.Cmd().CopyCheckedItems(3, 0, &list, &cmp, t.doc.get()), -1);
    EXPECT_EQ(t.Cmd().CopyCheckedItems(0, 0, &list, &cmp, t.doc.get()), -1);
    EXPECT_TRUE(t.BoxIds().empty());
}

// What a user does: read all, change a program, let the driver's parameter
// change, compare, copy both back, compare again.
TEST(CompareCommand, CopiedItemsCompareEqualAfterwards)
{
    CompareRun t;
    t.ReadAll();
    // The edit data's program 1 gets an extra block and the driver's parameter 12 changes. Each is
    // then copied towards the driver in its own showing, and each copy asks box 3056 once.
    t.doc->m_strProgram[1] = QStringLiteral(":O1;N1G11;N2G12;N3M30;");
    t.engine().SetParam(12, QStringLiteral("1"));
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) {
        EXPECT_EQ(CompareRun::Red(d.ParameterPage()), QStringList{"12"});
        EXPECT_EQ(CompareRun::Red(d.ProgramPage()), QStringList{"1"});
        CompareRun::CopyAll(d, 1, CEditDataCompare::EditToDriver);
    });
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) {
        EXPECT_TRUE(CompareRun::Red(d.ProgramPage()).isEmpty());
        CompareRun::CopyAll(d, 0, CEditDataCompare::EditToDriver);
    });
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) {
        EXPECT_TRUE(CompareRun::Red(d.ParameterPage()).isEmpty());
        d.OnClose();
    });
    t.Cmd().CompareWithDriver(CSBookCompare::CompareAll);
    EXPECT_EQ(t.BoxIds(), (Ids{3056, 3056}));
    // The driver holds the program without the leading colon, while the edit data keeps its colon
    // form. The two still compare equal on the second run.
    EXPECT_EQ(t.engine().Program(1), QStringLiteral("O1;N1G11;N2G12;N3M30;"));
    EXPECT_EQ(t.doc->m_strProgram[1], QStringLiteral(":O1;N1G11;N2G12;N3M30;"));

    // Boxes are cleared so the second comparison can be shown to raise none.
    t.link.boxes().Clear();
    t.script.On<CDiffResultDlg>([](CDiffResultDlg& d) {
        for (DiffResultTab* page : d.Pages())
            EXPECT_TRUE(CompareRun::Red(page).isEmpty()) << page->m_nPageKind;
        d.OnClose();
    });
    t.Cmd().CompareWithDriver(CSBookCompare::CompareAll);
    EXPECT_EQ(t.BoxIds(), Ids{});
}

TEST(CompareCommand, RegisteredCommandsRunTheirMode)
{
    // Each of the four compare ribbon ids gets a handler but no update function, and none is owned
    // by the listing.
    RegisterCompareCommands();
    for (UINT id : {SBookCmd::IDC_RIBBON_BTN_DIFF_ALL, SBookCmd::IDC_RIBBON_BTN_DIFF_PARAM,
                    SBookCmd::IDC_RIBBON_BTN_DIFF_PGM, SBookCmd::IDC_RIBBON_BTN_DIFF_PTABLE}) {
        const ListingCommands::Entry* entry = ListingCommands::Find(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_TRUE(entry->handler);
        EXPECT_FALSE(entry->update);
        EXPECT_FALSE(ListingCommands::IsListingOwnedId(id));
    }
}

} // namespace
