// The two editors as windows (offscreen) and their hand-over from the
// listing view: what comes back into the edit data, and when.
#include "driver/CommDlgAccess.h"
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeSBookMng.h"
#include "editdata/EditDataRegistration.h"
#include "editdata/NcChangeDlg.h"
#include "editdata/NcNewDlg.h"
#include "editdata/SBookCommandIds.h"
#include "editdata/SBookWinDoc.h"
#include "editdata/SBookWinView.h"
#include "generators/GeneratorRegistration.h"
#include "generators/PointTblDlg.h"
#include "generators/TablePrgDlg.h"
#include "generators/TobunkatuDlg.h"
#include "generators/codec/EqualSegmentRecogniser.h"
#include "platform/DataExchange.h"
#include "platform/DialogRunner.h"
#include "platform/Format.h"
#include "platform/VSFlexGrid.h"
#include "shell/CommandIds.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "support/ScopedLanguage.h"
#include "support/SimLink.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A settings document with the real edit data, a listing view carrying the
// generators' commands and a simulated RP driver behind GetCommDlg.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the registrations, which change the process-wide factory set; TearDown
        // restores it.
        m_factories = CSubDocSet::GetFactories();
        RegisterEditDataClass();
        // Adds the generators' commands, so the listing view built below carries the three
        // editors.
        RegisterGeneratorCommands();
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
        doc = std::make_unique<CRvSuiteDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        view = std::make_unique<CSBookWinView>();
        view->SetDocument(doc.get());
        // A driver type the editors accept; the tests that switch to type 1 get a refusal box and
        // no editor.
        Edit().m_typeMng.SetType(9);
    }
    void TearDown() override
    {
        // The view points at the document, so it is destroyed first.
        view.reset();
        doc.reset();
        GetRvDocManager()->SetDriverTypeText(QString());
        CSubDocSet::SetFactories(m_factories);
    }
    CSBookWinDoc& Edit() { return *view->GetEditData(); }
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        view->UpdateCommand(ui);
        return ui.m_bEnabled;
    }
    static QComboBox* Combo(CDialog& d, int id) { return d.GetDlgItemAs<QComboBox>(id); }
    // QComboBox emits activated only on user interaction, so the signal is emitted by hand after
    // setting the index, running the dialog's handler as a real choice would.
    static void Choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Dialog texts are compared with English strings, so the language is fixed for each test.
    ScopedLanguage language{StringLanguage::English};
    SimLink link{RvType::RP};
    ScopedCommDlg scopedLink{&link.dlg()};
    ScriptedDialogs script;
    std::unique_ptr<CRvSuiteDoc> doc;
    std::unique_ptr<CSBookWinView> view;

private:
    CSubDocSet::Factories m_factories;
};

TEST_F(HandOverTest, TheEditorsAreEnabledOnceRegistered)
{
    // Registered in SetUp before the view was built, so the view carries all three editors.
    EXPECT_TRUE(Enabled(SBookCmd::IDM_TOBUNKATU));
    EXPECT_TRUE(Enabled(SBookCmd::IDM_TABLEPRG));
    EXPECT_TRUE(Enabled(SBookCmd::IDM_POINTTBL_SET));
}

TEST_F(HandOverTest, NewEqualSegmentProgramIsWrittenMarkedAndListed)
{
    // Driver parameters 1 and 2; the editor reads them on opening as its cam and MC2 values.
    link.engine().SetParam(1, QStringLiteral("5"));
    link.engine().SetParam(2, QStringLiteral("0.1"));
    script.On<CNcNewDlg>([](CNcNewDlg& d) {
        d.m_nNumber = 12;
        d.m_strMemo = QStringLiteral("Index");
        d.EndDialog(IDOK);
    });
    // Captured inside the handler, since the dialog is gone once the command returns.
    float driverMC2 = 0;
    QString driverCam;
    script.On<CTobunkatuDlg>([&](CTobunkatuDlg& d) {
        driverCam = d.m_strDriverCam;
        driverMC2 = d.m_fDriverMC2Time;
        // The number accepted in the new-program prompt reaches the editor's settings as text.
        EXPECT_EQ(d.m_settings.m_strPrgNo, QStringLiteral("12"));
        d.SetDlgItemText(1086, QStringLiteral("8"));
        d.OnCancel(); // OK to 3050
    });
    // ExecuteCommand returns true when the view handles the command, whatever the editor then did.
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TOBUNKATU));
    EXPECT_TRUE(link.Transcript().contains(QStringLiteral("L9 1\r\n")));
    EXPECT_EQ(driverCam, QStringLiteral("5"));
    EXPECT_FLOAT_EQ(driverMC2, 0.1f);
    // Slot 12 holds the generated program, its memo prefixed with * in both the program and its
    // segment record; the 8 typed as segment count shows in the A word.
    EXPECT_TRUE(Edit().m_strProgram[12].startsWith(QStringLiteral("*Index:O12;")));
    EXPECT_TRUE(Edit().m_strProgram[12].contains(QStringLiteral(";N3G101A8;")));
    EXPECT_TRUE(Edit().m_strSegmentData[12].startsWith(QStringLiteral("*Index;")));
    // One program and one segment record, both in slot 12.
    EXPECT_EQ(Edit().m_nProgramCount, 1);
    EXPECT_EQ(Edit().m_nSegmentDataCount, 1);
    EXPECT_TRUE(view->ListingText().contains(QStringLiteral("Division equal segment")));
}

TEST_F(HandOverTest, CancellingTheFirstNewProgramChangesNothing)
{
    Edit().m_strProgram[4] = QStringLiteral(":O4;N1M30;");
    Edit().RecountPrograms();
    script.Reply<CNcNewDlg>(IDCANCEL);
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TOBUNKATU));
    // The editor still shows once, but with no number accepted nothing is written: slot 4 and the
    // count are unchanged and the settings document stays unmodified.
    EXPECT_EQ(script.Count(QStringLiteral("CTobunkatuDlg")), 1);
    EXPECT_EQ(Edit().m_strProgram[4], QStringLiteral(":O4;N1M30;"));
    EXPECT_EQ(Edit().m_nProgramCount, 1);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(HandOverTest, UnsupportedDriverTypeOpensNoEditor)
{
    // Type 1 is refused before any editor opens or the driver is contacted.
    Edit().m_typeMng.SetType(1);
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TOBUNKATU));
    EXPECT_EQ(link.BoxIds(), std::vector<int>{3098});
    EXPECT_EQ(script.Count(QStringLiteral("CTobunkatuDlg")), 0);
    EXPECT_TRUE(link.Transcript().isEmpty());
}

TEST_F(HandOverTest, RenumberingLeavesNoRecordAtTheOldNumber)
{
    // A program generated the way the editor does, placed at slot 5 with its segment record,
    // beside a plain NC program at slot 9.
    CEqualSegmentProgram p;
    p.m_strMemo = QStringLiteral("A");
    p.m_strPrgNo = QStringLiteral("5");
    CEqualSegmentProgram::Slots programs, records;
    p.GenerateProgram(programs, records);
    Edit().m_strProgram[5] = programs[5];
    Edit().m_strSegmentData[5] = records[5];
    Edit().m_strProgram[9] = QStringLiteral(":O9;N1M30;");
    Edit().RecountPrograms();

    script.On<CNcChangeDlg>([](CNcChangeDlg& d) {
        // The renumber dialog opens on the program's current number and moves it to 9, where a
        // plain program already sits.
        EXPECT_EQ(d.m_nNumber, 5);
        d.m_nNumber = 9;
        d.EndDialog(IDOK);
    });
    script.On<CTobunkatuDlg>([](CTobunkatuDlg& d) {
        d.OnChange(); // 3013 for the NC program at 9: OK
        d.OnCancel();
    });
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TOBUNKATU));
    // The box about the program at 9 comes before the closing confirmation.
    EXPECT_TRUE(link.BoxIds() == std::vector<int>({3013, 3050}));
    // Moving leaves slot 5 empty in both arrays and overwrites slot 9; the segment record count
    // stays at one.
    EXPECT_TRUE(Edit().m_strProgram[5].isEmpty());
    EXPECT_TRUE(Edit().m_strSegmentData[5].isEmpty());
    EXPECT_TRUE(Edit().m_strProgram[9].startsWith(QStringLiteral("*A:O9;N1G105;")));
    EXPECT_TRUE(Edit().m_strSegmentData[9].startsWith(QStringLiteral("*A;")));
    EXPECT_EQ(Edit().m_nSegmentDataCount, 1);
}

TEST_F(HandOverTest, EditorFieldsRefuseAndCorrectLikeTheRecogniser)
{
    CEqualSegmentProgram p;
    p.m_strMemo = QStringLiteral("B");
    p.m_strPrgNo = QStringLiteral("2");
    // 4 segments at 0.2 s each.
    p.m_nSegments = 4;
    p.m_fMoveTime = 0.2f;
    CEqualSegmentProgram::Slots programs, records;
    p.GenerateProgram(programs, records);
    Edit().m_strProgram[2] = programs[2];
    Edit().RecountPrograms();

    script.On<CTobunkatuDlg>([&](CTobunkatuDlg& d) {
        // Opening rebuilds the program as the recogniser does.
        auto recogniser = std::make_unique<CEqualSegmentRecogniser>(-540672, 540671);
        // Given the same slot text, the recogniser's result is the reference for what the editor
        // shows on opening.
        recogniser->m_astrProgram[2] = programs[2];
        recogniser->RecogniseAll();
        EXPECT_EQ(d.m_programs.m_astrProgram[2], recogniser->m_astrProgram[2]);
        EXPECT_EQ(d.m_programs.m_astrMemo[2], recogniser->m_astrMemo[2]);

        // 0.2 s for a quarter turn on the MS curve is faster than 100 rpm.
        d.OnKillfocusTimeFields();
        // Leaving the time fields raises 0.2 to 0.27, both in the field and in the settings.
        EXPECT_EQ(d.GetDlgItemText(1087), QStringLiteral("0.27"));
        EXPECT_FLOAT_EQ(d.m_settings.m_fMoveTime, 0.27f);

        // Zero segments: cancelling is refused and the dialog stays open until 4 is entered.
        d.SetDlgItemText(1086, QStringLiteral("0"));
        d.OnCancel(); // refused: the dialog stays open
        EXPECT_FALSE(d.IsEnded());
        d.SetDlgItemText(1086, QStringLiteral("4"));
        d.OnCancel();
    });
    link.dlg().DisConnect(); // no parameter replies: cam "1", MC2 1.0
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TOBUNKATU));
    // In order: the time correction, whose text shows the new value, then the refusal of zero
    // segments, then the closing confirmation.
    EXPECT_TRUE(link.BoxIds() == std::vector<int>({3051, 61714, 3050}));
    EXPECT_NE(link.boxes().Records()[0].text.indexOf(QStringLiteral("[ 0.27 ]")), -1);
    // The corrected time ends up in the feed word of the written program.
    EXPECT_TRUE(Edit().m_strProgram[2].contains(QStringLiteral("N11G11G91.1A1F0.27;")));
}

TEST_F(HandOverTest, EditorReadsTheSegmentCountBeforeTheMovementTime)
{
    script.On<CNcNewDlg>([](CNcNewDlg& d) { d.EndDialog(IDOK); });
    script.On<CTobunkatuDlg>([&](CTobunkatuDlg& d) {
        // Both out of range: the segment count is the one reported.
        d.SetDlgItemText(1086, QStringLiteral("0"));
        d.SetDlgItemText(1087, QStringLiteral("0"));
        // Fails on the segment count; the last box is the integer-range message carrying 255, that
        // field's bound.
        EXPECT_FALSE(d.UpdateData(TRUE));
        ASSERT_FALSE(link.boxes().Records().empty());
        EXPECT_EQ(link.boxes().Records().back().id, static_cast<int>(AFX_IDP_PARSE_INT_RANGE));
        EXPECT_NE(link.boxes().Records().back().text.indexOf(QStringLiteral("255")), -1);
        // Valid values, so the cancel below closes the editor.
        d.SetDlgItemText(1086, QStringLiteral("4"));
        d.SetDlgItemText(1087, QStringLiteral("1"));
        d.OnCancel();
    });
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TOBUNKATU));
}

TEST_F(HandOverTest, EqualSegmentEnablingReachesTheControls)
{
    script.On<CNcNewDlg>([](CNcNewDlg& d) { d.EndDialog(IDOK); });
    script.On<CTobunkatuDlg>([&](CTobunkatuDlg& d) {
        Choose(Combo(d, 1012), 0); // home position 1
        EXPECT_EQ(Combo(d, 1074)->count(), 2);
        EXPECT_FALSE(d.GetDlgItem(1203)->isHidden());
        EXPECT_FALSE(d.GetDlgItem(1085)->isEnabled());
        Choose(Combo(d, 1075), 0); // M code
        EXPECT_TRUE(d.GetDlgItem(1023)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(1026)->isEnabled());
        Choose(Combo(d, 1017), 1); // dwell
        EXPECT_TRUE(d.GetDlgItem(1088)->isEnabled());
        d.OnOK(); // Enter: stays open
        EXPECT_FALSE(d.IsEnded());
        d.OnCancel();
    });
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TOBUNKATU));
    // The number prompt was accepted unchanged, so the program lands in slot 0 and carries the
    // choices made above.
    EXPECT_TRUE(Edit().m_strProgram[0].contains(QStringLiteral(";N6G79S4P1;N7G28;")));
    EXPECT_TRUE(Edit().m_strProgram[0].contains(QStringLiteral(";N14M20;N15G4P1;")));
}

TEST_F(HandOverTest, PointTableOpenedAndClosedLeavesTheEditDataAlone)
{
    script.On<CPointTblDlg>([](CPointTblDlg& d) {
        // Grid row 1 is the common row and row 2 is table 0, so grid row 65 is table 63, the last.
        EXPECT_EQ(d.Grid()->TextMatrix(1, 1), LoadStringId(4536));
        EXPECT_EQ(d.Grid()->TextMatrix(2, 1), LoadStringId(4873));
        EXPECT_EQ(d.Grid()->TextMatrix(65, 2), QStringLiteral("0"));
        EXPECT_EQ(d.Grid()->TextMatrix(65, 4), QStringLiteral("2"));
        d.OnCancel();
    });
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_POINTTBL_SET));
    // One box, shown on closing.
    EXPECT_EQ(link.BoxIds(), std::vector<int>{4868});
    // Cancel leaves the flag, row 0 and the settings document as they were.
    EXPECT_EQ(Edit().m_bPointTable, 0);
    EXPECT_EQ(Edit().m_rows[0], _STPOINTTBL(0));
    EXPECT_EQ(Edit().m_rows[0].setFlag, 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(HandOverTest, ConfirmedRowComesBackWithEveryRowSet)
{
    script.On<CPointTblDlg>([&](CPointTblDlg& d) {
        // The common row: both values disabled, copy and paste too, orders 1 to 6.
        EXPECT_FALSE(d.GetDlgItem(1460)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(1464)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(1447)->isEnabled());
        EXPECT_EQ(Combo(d, 1452)->count(), 6);

        // Combo index 0 is the common row, so index 4 is table 3; its grid row is 5 (header,
        // common row, then tables from 0) and its work row index 4, work row 0 being the common
        // row.
        Choose(Combo(d, 1450), 4); // table 3
        EXPECT_EQ(d.GetTopSelectedRow(), 5);
        Choose(Combo(d, 1452), 8); // division count designation
        EXPECT_FALSE(d.GetDlgItem(1464)->isEnabled());
        // 256 is refused: the work row stays the untouched table-3 default.
        d.SetDlgItemText(1460, QStringLiteral("256"));
        d.OnBnClickedTableConfirm(); // refused
        EXPECT_EQ(d.WorkRows()[4], _STPOINTTBL(3));
        // Leading zeros are dropped: 007 is stored and shown as 7, both units become -1 and the
        // second value stays empty.
        d.SetDlgItemText(1460, QStringLiteral("007"));
        d.OnBnClickedTableConfirm();
        const _STPOINTTBL stored = d.WorkRows()[4];
        EXPECT_EQ(stored.order, 8);
        EXPECT_EQ(stored.unit1, -1);
        EXPECT_EQ(stored.unit2, -1);
        EXPECT_EQ(stored.value1, QStringLiteral("7"));
        EXPECT_TRUE(stored.value2.isEmpty());
        // Column 4 turns grey for the confirmed row; column 2 keeps no colour.
        EXPECT_EQ(d.Grid()->Cell(CVSFlexGrid::CellBackColour, 5, 4).toUInt(), 0xA6A6A6u);
        EXPECT_EQ(d.Grid()->Cell(CVSFlexGrid::CellBackColour, 5, 2).toUInt(), 0u);
        EXPECT_EQ(d.GetDlgItemText(1460), QStringLiteral("7"));

        d.OnOK(); // Enter moves on
        EXPECT_FALSE(d.IsEnded());
        d.OnCancel();
    });
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_POINTTBL_SET));
    // The refused 256 shows one box; the other comes on closing.
    EXPECT_TRUE(link.BoxIds() == std::vector<int>({61714, 4868}));
    // One confirmed row turns the point table on and marks every row as set, common and last rows
    // included; work row 4 comes back as m_rows[3].
    EXPECT_EQ(Edit().m_bPointTable, 1);
    EXPECT_EQ(Edit().m_rows[3].order, 8);
    EXPECT_EQ(Edit().m_rows[3].value1, QStringLiteral("7"));
    EXPECT_EQ(Edit().m_commonRow.tableNo, -1);
    EXPECT_EQ(Edit().m_commonRow.setFlag, 1);
    EXPECT_EQ(Edit().m_rows[63].setFlag, 1);
    EXPECT_EQ(Edit().m_rows[63].value2, QStringLiteral("2"));
}

TEST_F(HandOverTest, PointTableCopyPasteAndContextMenu)
{
    Edit().m_bPointTable = 1;
    Edit().m_commonRow = _STPOINTTBL(-1);
    // Every row starts as its own default, and table 0 gets order 10 so the copies can be traced.
    for (int i = 0; i < 64; ++i)
        Edit().m_rows[i] = _STPOINTTBL(static_cast<std::int16_t>(i));
    Edit().m_rows[0].order = 10;
    script.On<CPointTblDlg>([&](CPointTblDlg& d) {
        // With the point table on, row 2 shows string 4871 instead of 4873, and its column 3 is
        // blank.
        EXPECT_EQ(d.Grid()->TextMatrix(2, 1), LoadStringId(4871));
        EXPECT_TRUE(d.Grid()->TextMatrix(2, 3).isEmpty());
        d.Grid()->Select(2, 0, 2, 5);
        d.OnBnClickedCopy();
        d.Grid()->Select(64, 0, 64, 5); // table 62
        d.OnBnClickedPasteRow();
        // Grid rows 10 and 11 are tables 8 and 9; table 10, at grid row 12, stays outside the
        // selection.
        d.Grid()->Select(10, 0, 11, 5);
        // A mouse-down on the grid builds the three-entry context menu whose third entry pastes.
        d.OnGridMouseDown(2, 0, 30, 30);
        const QList<QAction*> actions = d.ContextMenu()->actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_EQ(actions[2]->objectName(), QStringLiteral("ctl32870"));
        EXPECT_TRUE(actions[2]->isEnabled());
        actions[2]->trigger(); // paste into tables 8 and 9
        d.Grid()->Select(1, 0, 1, 5);
        d.OnGridMouseDown(2, 0, 30, 30);
        // With the common row selected the second entry is disabled.
        EXPECT_FALSE(actions[1]->isEnabled());
        d.OnCancel();
    });
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_POINTTBL_SET));
    // Pasting copies the order but keeps each destination's table number.
    EXPECT_EQ(Edit().m_rows[62].order, 10);
    EXPECT_EQ(Edit().m_rows[62].tableNo, 62);
    EXPECT_EQ(Edit().m_rows[8].order, 10);
    EXPECT_EQ(Edit().m_rows[9].order, 10);
    // Table 10 was not selected and keeps order 0.
    EXPECT_EQ(Edit().m_rows[10].order, 0);
}

TEST_F(HandOverTest, TableProgramComposedInTheEditorIsTakenBack)
{
    // A stale segment record in the slot the new table program will take.
    Edit().m_strSegmentData[3] = QStringLiteral("*old;");
    script.On<CNcNewDlg>([](CNcNewDlg& d) {
        d.m_nNumber = 3;
        d.m_strMemo = QStringLiteral("Tbl");
        d.EndDialog(IDOK);
    });
    script.On<CTablePrgDlg>([&](CTablePrgDlg& d) {
        auto confirm = [&d] { d.GetDlgItemAs<QPushButton>(1484)->click(); };
        ASSERT_EQ(d.Grid()->Rows(), 2); // the header and the blank row
        EXPECT_EQ(d.Grid()->TextMatrix(0, 2), QStringLiteral("Motion"));
        // The number accepted in the prompt is preselected.
        EXPECT_EQ(Combo(d, 1437)->currentText(), QStringLiteral("3"));
        EXPECT_FALSE(d.GetDlgItem(1454)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(1462)->isHidden());
        // The explanation line follows the focus.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(d.GetDlgItem(1460), &in);
        EXPECT_EQ(d.GetDlgItemText(1485), QStringLiteral("-6658.380 to 6658.380"));
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(d.GetDlgItem(1460), &out);
        EXPECT_TRUE(d.GetDlgItemText(1485).isEmpty());

        // An absolute rotation to 90 degrees, a dwell, an M code output and a jump back.
        d.SetDlgItemText(1460, QStringLiteral("90.000"));
        confirm();
        Choose(Combo(d, 1452), 4);
        Choose(Combo(d, 1457), 3);
        EXPECT_FALSE(d.GetDlgItem(1464)->isEnabled());
        d.SetDlgItemText(1460, QStringLiteral("0.5"));
        confirm();
        Choose(Combo(d, 1452), 4);
        Choose(Combo(d, 1457), 6);
        EXPECT_TRUE(d.GetDlgItem(1475)->isEnabled());
        Choose(Combo(d, 1475), 3);
        confirm();
        Choose(Combo(d, 1481), 1);
        EXPECT_TRUE(d.GetDlgItem(1483)->isEnabled());
        EXPECT_EQ(Combo(d, 1483)->currentText(), QStringLiteral("0"));
        confirm();

        // Four confirmed rows plus the header and a fresh blank row.
        ASSERT_EQ(d.Grid()->Rows(), 6);
        EXPECT_EQ(d.Grid()->TextMatrix(1, 3), QStringLiteral("90"));
        EXPECT_EQ(d.Grid()->TextMatrix(2, 2), QStringLiteral("Dwell"));
        EXPECT_EQ(d.Grid()->TextMatrix(3, 8), QStringLiteral("M code(3,,)"));
        EXPECT_EQ(d.Grid()->TextMatrix(4, 10), QStringLiteral("0"));
        // The blank row is numbered 4 and becomes current, and the table combo follows it.
        EXPECT_EQ(d.Grid()->TextMatrix(5, 0), QStringLiteral("4"));
        EXPECT_EQ(d.Grid()->Row(), 5);
        EXPECT_EQ(Combo(d, 1450)->currentText(), QStringLiteral("4"));

        d.OnOK(); // Enter moves on
        EXPECT_FALSE(d.IsEnded());
        d.OnCancel(); // OK to 3094
    });
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TABLEPRG));
    // Only the closing confirmation.
    EXPECT_EQ(link.BoxIds(), std::vector<int>{3094});
    // Each row's blocks are numbered from ten times its row number, so row 0 fills N0 to N9 and
    // row 3's jump back to row 0 ends as N39J0.
    EXPECT_EQ(Edit().m_strProgram[3], QStringLiteral("Tbl:O3;N0G105;N1G11;N2G90;N3M69;N4A90F1;N8M0;N9J10;N10G4P0.5;"
                                                     "N19J20;N20M23;N29J30;N30G105;N31G11;N32G90;N33M69;N34A0F1;N38M0;"
                                                     "N39J0;N999M30;"));
    // Writing a table program clears the segment record in its slot.
    EXPECT_TRUE(Edit().m_strSegmentData[3].isEmpty());
    EXPECT_EQ(Edit().m_nProgramCount, 1);
    EXPECT_TRUE(Edit().IsModified());
    EXPECT_TRUE(view->ListingText().contains(QStringLiteral("<< Table program >>")));
}

TEST_F(HandOverTest, TableEditorOpensOnlyForASupportedTypeAndAProgram)
{
    Edit().m_typeMng.SetType(1);
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TABLEPRG));
    // Type 1 is refused with a box before the editor opens.
    EXPECT_EQ(link.BoxIds(), std::vector<int>{3098});
    EXPECT_EQ(script.Count(QStringLiteral("CTablePrgDlg")), 0);

    Edit().m_typeMng.SetType(9);
    Edit().m_strProgram[4] = QStringLiteral(":O4;N1M30;");
    Edit().RecountPrograms();
    // Back to an accepted type with one existing program; the number prompt is cancelled.
    script.Reply<CNcNewDlg>(IDCANCEL);
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TABLEPRG));
    // The editor still shows once, yet slot 4 is untouched and the edit data unmodified.
    EXPECT_EQ(script.Count(QStringLiteral("CTablePrgDlg")), 1);
    EXPECT_EQ(Edit().m_strProgram[4], QStringLiteral(":O4;N1M30;"));
    EXPECT_FALSE(Edit().IsModified());
}

TEST_F(HandOverTest, TableEditorKeepsSlotsAndRefusesWhatWouldBreakTheTable)
{
    // Slot 5 holds a table program whose text names program 7.
    Edit().m_strProgram[5] = QStringLiteral("A:O7;N0G4P1;N10G4P2;N19J0;N999M30;");
    // A different program really sits at 7, so writing by the O number in slot 5's text would
    // overwrite it.
    Edit().m_strProgram[7] = QStringLiteral(":O7;N1M30;");
    Edit().RecountPrograms();
    script.On<CTablePrgDlg>([&](CTablePrgDlg& d) {
        auto click = [&d](int id) { d.GetDlgItemAs<QPushButton>(id)->click(); };
        ASSERT_EQ(Combo(d, 1437)->count(), 1);
        // The editor lists slot 5, not the number 7 named in the text.
        EXPECT_EQ(Combo(d, 1437)->itemText(0), QStringLiteral("5"));
        EXPECT_EQ(Combo(d, 1439)->itemText(0), QStringLiteral("A"));
        // Grid row 2 is table row 1, which jumps back to row 0.
        EXPECT_EQ(d.Grid()->TextMatrix(2, 10), QStringLiteral("0"));

        // A mouse-down on row 2 builds the five-entry context menu.
        d.OnGridMouseDown(2, 0, 30, 30);
        const QList<QAction*> actions = d.ContextMenu()->actions();
        ASSERT_EQ(actions.size(), 5);
        EXPECT_EQ(actions[0]->objectName(), QStringLiteral("ctl32806"));
        EXPECT_TRUE(actions[1]->isEnabled());
        EXPECT_FALSE(actions[4]->isEnabled()); // nothing copied yet

        // While an inserted row waits, only the row fields work; Escape does not close.
        d.Grid()->Select(1, 1, 1, 10);
        click(1444);
        EXPECT_EQ(d.GetDlgItemText(1444), QStringLiteral("Cancel insertion"));
        EXPECT_FALSE(d.Grid()->isEnabled());
        EXPECT_FALSE(Combo(d, 1437)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(1484)->isEnabled());
        // The new row takes grid row 2, and the row it pushed down now shows 2.
        EXPECT_EQ(d.Grid()->TextMatrix(3, 0), QStringLiteral("2"));
        d.OnCancel();
        EXPECT_FALSE(d.IsEnded());
        click(1444); // cancel the insertion
        // Back to the header, the two rows and the blank row, with the jump unchanged.
        EXPECT_EQ(d.Grid()->Rows(), 4);
        EXPECT_EQ(d.Grid()->TextMatrix(2, 10), QStringLiteral("0"));

        // A pasted row has lost its jump: closing is refused until it is corrected.
        d.Grid()->Select(2, 1, 2, 10);
        // Row 1 (jump 0) is copied and pasted above row 0: the old rows move down, so the jump
        // that pointed at row 0 now reads 1, while the pasted row's jump has no target.
        click(1447);
        d.Grid()->Select(1, 1, 1, 10);
        click(1448);
        EXPECT_EQ(d.Grid()->TextMatrix(1, 10), QStringLiteral("#REF!"));
        EXPECT_EQ(d.Grid()->TextMatrix(3, 10), QStringLiteral("1"));
        d.OnCancel();
        EXPECT_FALSE(d.IsEnded());
        QComboBox* jump = Combo(d, 1483);
        ASSERT_EQ(jump->itemText(0), QStringLiteral("#REF!"));
        Choose(jump, 1); // row 0: itself
        click(1484);
        d.OnCancel();
    });
    ASSERT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TABLEPRG));
    // One refusal box for the broken jump, then the closing confirmation.
    EXPECT_TRUE(link.BoxIds() == std::vector<int>({3086, 3094}));
    // Written back under its slot's number, O5: the pasted row 0 jumps to itself, old row 0 at row
    // 1 runs on to row 2, and row 2 jumps to row 1.
    EXPECT_EQ(Edit().m_strProgram[5], QStringLiteral("A:O5;N0G4P2;N9J0;N10G4P1;N19J20;N20G4P2;N29J10;N999M30;"));
    // The program at 7 is untouched.
    EXPECT_EQ(Edit().m_strProgram[7], QStringLiteral(":O7;N1M30;"));
}

// Every text a table row can show fits its grid column, for every order with
// its motions, units, brake, M code and next action at their widest, in both
// languages and with the limits of either driver type.
TEST(TablePrgGrid, EveryTextARowCanShowFitsItsColumn)
{
    // Each of the four language and type combinations builds its own dialog and vocabulary.
    for (const StringLanguage lang : {StringLanguage::Japanese, StringLanguage::English}) {
        for (const bool yp : {false, true}) {
            ScopedLanguage language{lang};
            CRvTypeSBookMng type;
            type.SetEditType(yp ? RvType::YP : RvType::RP);
            CTablePrgDlg dlg(&type);
            // Slot 3 holds a minimal program so the dialog has a table to open.
            dlg.ProgramTexts()[3] = QStringLiteral("A:O3;N999M30;");
            ASSERT_TRUE(dlg.OnInitDialog());
            const CVSFlexGrid& grid = *dlg.Grid();
            const QFontMetrics fm(grid.font());
            // Text plus the focus frame's margin and one pixel on each side must fit in the
            // column.
            const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
            auto expectFits = [&](const QStringList& texts) {
                for (int c = 0; c < texts.size(); ++c)
                    EXPECT_LE(fm.horizontalAdvance(texts[c]) + margins, grid.columnWidth(c))
                        << (yp ? "YP " : "RP ") << c << " " << texts[c].toStdString();
            };
            // The editor's first row is checked as shown after opening.
            expectFits(dlg.Editor().GridRowTexts(0));

            CTablePrgVocabulary v;
            v.SetLimits(yp);
            v.BuildComboMaps();
            auto codes = [&v](const char* key, int order, int motion) {
                CMBDATA_ARRAY list;
                QList<int> out;
                if (v.FindComboList(key, order, motion, list))
                    for (const CCmbData& item : list)
                        out << item.itemValue;
                // A key with no list yields {0}, so the nested loops still run once for that
                // field.
                return out.isEmpty() ? QList<int>{0} : out;
            };
            // The largest pulse with a minus sign is the longest number text a value field gets
            // here.
            const QString widest = Format("%ld", -v.maxPulse);
            for (std::uint16_t order = 0; order <= TableOrder::Other; ++order) {
                CMBDATA_ARRAY motions;
                ASSERT_TRUE(v.MotionList(order, motions));
                // Every motion of every order is combined with the widest values and all listed
                // codes.
                for (const CCmbData& motion : motions) {
                    _STTABLEPARAM row;
                    row.rowNo = CTablePrgVocabulary::kLastRowNo;
                    row.order = order;
                    row.motion = static_cast<std::uint16_t>(motion.itemValue);
                    row.divCount = CTablePrgVocabulary::kMaxDivisions;
                    row.value1 = row.value2 = widest;
                    row.delayTime = QStringLiteral("99.99");
                    row.mcodeBit[0] = row.mcodeBit[1] = row.mcodeBit[2] = 7;
                    row.jumpNo = -2;
                    for (int unit1 : codes("UNIT1_%04d%04d", order, row.motion))
                        for (int unit2 : codes("UNIT2_%04d%04d", order, row.motion))
                            for (int brake : codes("BRAKE_%04d%04d", order, row.motion))
                                for (int mcode : codes("MCODE_%04d%04d", order, row.motion))
                                    for (std::uint16_t flag : {0, 1}) {
                                        row.unit1 = static_cast<std::uint16_t>(unit1);
                                        row.unit2 = static_cast<std::uint16_t>(unit2);
                                        row.brake = static_cast<std::uint16_t>(brake);
                                        row.mcodeKind = static_cast<std::uint16_t>(mcode);
                                        // Both flags toggled together cover the cell texts with
                                        // and without them.
                                        row.waitStart = row.nextAction = flag;
                                        expectFits(v.CellTexts(row));
                                    }
                }
            }
        }
    }
}

} // namespace
