// The NC program editing dialog: the stored and edit forms, the refused-line
// mark, and New, Change, Copy, Delete, Sample and Close on its working texts.
#include "editdata/HensyuDlg.h"
#include "editdata/NcChangeDlg.h"
#include "editdata/NcCopyDlg.h"
#include "editdata/NcDelDlg.h"
#include "editdata/NcNewDlg.h"
#include "editdata/NcPrgEdit.h"
#include "editdata/NcSampleDlg.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The stored form is memo, colon, O and number, then blocks each ending in a semicolon; the edit
// form drops that header and puts each block on its own CR LF line. For example,
// M1:O12;N1G105;N2M30; gives memo M1 and edit text N1G105;\r\nN2M30;\r\n, and ToStoredForm
// rebuilds the same string; a stored text without a colon gets one on the way back.
TEST(HensyuForms, StoredAndEditFormsConvertBothWays)
{
    const struct {
        const char* stored;
        int number;
        const char* memo;
        const char* edit;
        const char* back;  // stored again after no change
    } cases[] = {
        {"M1:O12;N1G105;N2M30;", 12, "M1", "N1G105;\r\nN2M30;\r\n", "M1:O12;N1G105;N2M30;"},
        {":O0;N1M30;", 0, "", "N1M30;\r\n", ":O0;N1M30;"},
        {"*seg:O999;N1G11;", 999, "*seg", "N1G11;\r\n", "*seg:O999;N1G11;"},
        {"O5;N1G105;N2M30;", 5, "", "N1G105;\r\nN2M30;\r\n", ":O5;N1G105;N2M30;"},  // imported, no memo part
        {"M:O7;", 7, "M", "", "M:O7;"},
        {"M:O7;N1G1", 7, "M", "N1G1", "M:O7;N1G1"},  // an unterminated last block stays
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(CHensyuDlg::MemoOf(stored), QString::fromLatin1(c.memo)) << c.stored;
        const QString edit = CHensyuDlg::ToEditForm(stored, c.number);
        EXPECT_EQ(edit, QString::fromLatin1(c.edit)) << c.stored;
        EXPECT_EQ(CHensyuDlg::ToStoredForm(c.number, CHensyuDlg::MemoOf(stored), edit), QString::fromLatin1(c.back))
            << c.stored;
    }
}

TEST(HensyuForms, RefusedLineIsMarkedWithinTheLinesThatExist)
{
    const QString text = QStringLiteral("N1G105;\r\nN2M30;\r\nN3M30;\r\n");
    const struct {
        const char* reply;
        bool marked;
        int start, end;
    } cases[] = {
        {"0", false, 0, 0},
        {"", false, 0, 0},
        {"2 E", true, 0, 8},     // driver line 2 is the first block line, up to its CR
        {"3 E", true, 9, 16},
        {"4", true, 17, 24},
        {"5", true, 17, 24},     // past the last line: the last block line
        {"999 E", true, 17, 24},
        {"1 E", true, 0, 8},     // the number block: held to the first line
        {"-4", true, 0, 8},
        {"E12", true, 0, 8},     // no number: line 0
    };
    for (const auto& c : cases) {
        int start = -1, end = -1;
        EXPECT_EQ(CHensyuDlg::RefusedLineRange(QString::fromLatin1(c.reply), text, start, end), c.marked ? TRUE : FALSE)
            << c.reply;
        if (c.marked) {
            EXPECT_EQ(start, c.start) << c.reply;
            EXPECT_EQ(end, c.end) << c.reply;
        }
    }
    // An empty text is still marked, with an empty range at 0.
    int start = -1, end = -1;
    EXPECT_TRUE(CHensyuDlg::RefusedLineRange(QStringLiteral("3"), QString(), start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    // A last line without line end has no CR to take.
    EXPECT_TRUE(CHensyuDlg::RefusedLineRange(QStringLiteral("3"), QStringLiteral("N1G105;\r\nN2M30"), start, end));
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 14);
}

// Runs the editor over a set of programs; act works inside the open dialog.
class HensyuRun {
public:
    HensyuRun() : dlg(std::make_unique<CHensyuDlg>()) {}

    // act is registered to run once CHensyuDlg opens; DoModal then returns the code the dialog
    // ended with.
    int Run(std::function<void(CHensyuDlg&)> act)
    {
        script.On<CHensyuDlg>([act](CHensyuDlg& d) { act(d); });
        return dlg->DoModal();
    }

    // Numbers and Memos return the combo items in their shown order, which the tests use to check
    // ordering.
    QStringList Numbers() const
    {
        QStringList out;
        for (int i = 0; i < dlg->m_cbNumber->count(); ++i)
            out << dlg->m_cbNumber->itemText(i);
        return out;
    }
    QStringList Memos() const
    {
        QStringList out;
        for (int i = 0; i < dlg->m_cbMemo->count(); ++i)
            out << dlg->m_cbMemo->itemText(i);
        return out;
    }
    // Closes with OK to the question.
    static void Close(CHensyuDlg& d) { d.OnCancel(); }

    // boxes and script stay alive for the whole Run, so every message box and child dialog the
    // editor opens is answered from them.
    ScriptedMessageBoxes boxes;
    ScriptedDialogs script;
    std::unique_ptr<CHensyuDlg> dlg;
};

// Scripts the next CNcNewDlg to accept the given number and memo.
void NewNumber(ScriptedDialogs& script, const char* number, const char* memo)
{
    script.On<CNcNewDlg>([=](CNcNewDlg& d) {
        d.NumberEdit()->setText(QString::fromLatin1(number));
        d.MemoEdit()->setText(QString::fromLatin1(memo));
        d.OnOK();
    });
}

// Both combos list the programs in ascending number order, and each memo sits at the same index as
// its number.
TEST(HensyuDlg, OpensEveryProgramAndClosesUnchangedWithTheRefusedLineMarked)
{
    HensyuRun r;
    r.dlg->m_strPrgText[12] = QStringLiteral("M1:O12;N1G105;N2M30;");
    r.dlg->m_strPrgText[3] = QStringLiteral("A:O3;N1M30;");
    r.dlg->m_strPrgReply[12] = QStringLiteral("3 E21");
    const int result = r.Run([&](CHensyuDlg& d) {
        EXPECT_EQ(r.Numbers(), QStringList({"3", "12"}));
        EXPECT_EQ(r.Memos(), QStringList({"A", "M1"}));
        // The highest number is shown, its refused line (the second block) selected.
        EXPECT_EQ(d.m_cbNumber->currentText(), QStringLiteral("12"));
        EXPECT_EQ(d.m_editPrg->WindowText(), QStringLiteral("N1G105;\r\nN2M30;\r\n"));
        int s = 0, e = 0;
        d.m_editPrg->GetSel(s, e);
        EXPECT_EQ(s, 9);
        // The dialog's selection runs on to 17, the start of the next line, while RefusedLineRange
        // stops at 16 before the CR.
        EXPECT_EQ(e, 17);   // up to the next line's start
        EXPECT_EQ(d.m_editPrg->textCursor().selectedText(), QStringLiteral("N2M30;") + QChar(0x2029));
        // Item 1103 carries the hint shown when a refused line is marked.
        EXPECT_EQ(d.GetDlgItemText(1103), QStringLiteral("NC program, error. Confirm some line of  the cursor."));
        HensyuRun::Close(d);
    });
    EXPECT_EQ(result, IDCANCEL);
    // The Close question, id 3016, is the only message box, since nothing was changed.
    EXPECT_EQ(r.boxes.Ids(), std::vector<int>{3016});
    EXPECT_EQ(r.dlg->m_strPrgText[12], QStringLiteral("M1:O12;N1G105;N2M30;"));
    EXPECT_EQ(r.dlg->m_strPrgText[3], QStringLiteral("A:O3;N1M30;"));
}

TEST(HensyuDlg, EmptyProgramsAskForANewOneFirst)
{
    {
        HensyuRun r;
        NewNumber(r.script, "5", "first");
        r.Run([](CHensyuDlg& d) {
            d.m_editPrg->SetSel(0, 0);
            for (QChar ch : QStringLiteral("n1g105;n2m30;"))
                d.m_editPrg->OnChar(ch);
            HensyuRun::Close(d);
        });
        EXPECT_EQ(r.dlg->m_strPrgText[5], QStringLiteral("first:O5;N1G105;N2M30;"));
    }
    {   // Cancel in the first New ends the editor at once.
        HensyuRun r;
        r.script.Reply<CNcNewDlg>(IDCANCEL);
        bool ran = false;
        EXPECT_EQ(r.Run([&](CHensyuDlg&) { ran = true; }), IDCANCEL);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(r.boxes.Records().empty());
    }
}

TEST(HensyuDlg, ChangingOnlyTheMemoAsksBecauseTheNumberExists)
{
    // The memo-only change raises question 3013, and both answers are tried.
    for (int answer : {IDOK, IDCANCEL}) {
        HensyuRun r;
        r.dlg->m_strPrgText[5] = QStringLiteral("old:O5;N1M30;");
        r.script.On<CNcChangeDlg>([](CNcChangeDlg& d) {
            EXPECT_EQ(d.NumberEdit()->text(), QStringLiteral("5"));
            d.MemoEdit()->setText(QStringLiteral("new"));
            d.OnOK();
        });
        r.boxes.Answer(answer);
        r.Run([](CHensyuDlg& d) {
            d.OnChange();
            HensyuRun::Close(d);
        });
        // 3013 comes from the change and 3016 from Close.
        EXPECT_EQ(r.boxes.Ids(), std::vector<int>({3013, 3016}));
        EXPECT_EQ(r.dlg->m_strPrgText[5], answer == IDOK ? QStringLiteral("new:O5;N1M30;") : QStringLiteral("old:O5;N1M30;"));
        EXPECT_EQ(r.Numbers(), QStringList({"5"}));
    }
}

TEST(HensyuDlg, RenumberCopyAndDelete)
{
    HensyuRun r;
    r.dlg->m_strPrgText[1] = QStringLiteral("a:O1;N1M30;");
    r.dlg->m_strPrgText[2] = QStringLiteral("b:O2;N1G105;");
    r.script.On<CNcChangeDlg>([](CNcChangeDlg& d) {
        d.NumberEdit()->setText(QStringLiteral("20"));
        d.OnOK();
    });
    r.script.On<CNcCopyDlg>([](CNcCopyDlg& d) {
        d.NumberEdit()->setText(QStringLiteral("30"));
        d.MemoEdit()->setText(QStringLiteral("c"));
        d.OnOK();
    });
    r.script.On<CNcDelDlg>([](CNcDelDlg& d) {
        EXPECT_EQ(d.m_strNumber, QStringLiteral("1"));
        EXPECT_EQ(d.m_strMemo, QStringLiteral("a"));
        d.OnOK();
    });
    r.Run([](CHensyuDlg& d) {
        d.OnChange();  // 2 becomes 20
        d.OnCopy();    // 20 copied to 30
        // After the renumber, index 0 is number 1, since 20 and 30 sort after it.
        d.m_cbNumber->setCurrentIndex(0);
        d.OnSelChangeNumber();
        EXPECT_EQ(d.m_cbMemo->currentText(), QStringLiteral("a"));
        d.OnDelete();  // 1 goes
        // Deleting the shown program leaves the edit box disabled.
        EXPECT_FALSE(d.m_editPrg->isEnabled());
        HensyuRun::Close(d);
    });
    EXPECT_EQ(r.Numbers(), QStringList({"20", "30"}));
    EXPECT_TRUE(r.dlg->m_strPrgText[1].isEmpty());
    EXPECT_TRUE(r.dlg->m_strPrgText[2].isEmpty());
    // The renumber rewrites the O number inside the stored text and empties the old slot.
    EXPECT_EQ(r.dlg->m_strPrgText[20], QStringLiteral("b:O20;N1G105;"));
    // The copy takes program 20's blocks under the new number and memo.
    EXPECT_EQ(r.dlg->m_strPrgText[30], QStringLiteral("c:O30;N1G105;"));
}

TEST(HensyuDlg, NewOverAnExistingNumberEmptiesIt)
{
    HensyuRun r;
    r.dlg->m_strPrgText[4] = QStringLiteral("x:O4;N1M30;");
    r.dlg->m_strPrgText[9] = QStringLiteral("y:O9;N1M30;");
    NewNumber(r.script, "4", "fresh");
    r.Run([](CHensyuDlg& d) {
        d.OnNew();
        EXPECT_EQ(d.m_editPrg->WindowText(), QString());
        HensyuRun::Close(d);
    });
    // The reused number 4 moves after 9 in the list.
    EXPECT_EQ(r.Numbers(), QStringList({"9", "4"}));
    // An emptied program is stored as its header alone.
    EXPECT_EQ(r.dlg->m_strPrgText[4], QStringLiteral("fresh:O4;"));
}

TEST(HensyuDlg, SampleReplacesTheTextOnlyAfterTheQuestion)
{
    for (int answer : {IDCANCEL, IDOK}) {
        HensyuRun r;
        r.dlg->m_strPrgText[7] = QStringLiteral("m:O7;N1M30;");
        r.script.On<CNcSampleDlg>([](CNcSampleDlg& d) {
            // Row 4 is the sample whose text the IDOK branch checks.
            d.m_lbSamples->setCurrentRow(4);
            d.OnOK();
        });
        r.boxes.Answer(answer);
        r.Run([](CHensyuDlg& d) {
            d.OnSample();
            HensyuRun::Close(d);
        });
        // Question 3015 comes before any replacement, and only IDOK replaces both the memo and the
        // blocks.
        EXPECT_EQ(r.boxes.Ids(), std::vector<int>({3015, 3016}));
        if (answer == IDOK) {
            EXPECT_EQ(r.Memos(), QStringList({"Continuous rotation"}));
            EXPECT_EQ(r.dlg->m_strPrgText[7],
                      QStringLiteral("Continuous rotation:O7;N1G105;N2G08P1;N3G09P0.5;N4G07A10;N5M30;"));
        } else {
            EXPECT_EQ(r.Memos(), QStringList({"m"}));
            EXPECT_EQ(r.dlg->m_strPrgText[7], QStringLiteral("m:O7;N1M30;"));
        }
    }
}

TEST(HensyuDlg, CommandsWithoutASelectedNumberWarn)
{
    HensyuRun r;
    r.dlg->m_strPrgText[1] = QStringLiteral("a:O1;N1M30;");
    r.script.Reply<CNcDelDlg>(IDOK);
    // The first Delete removes the only program, so the next four commands find no selected number
    // and each warn with 3014; the delete dialog therefore runs only once.
    r.Run([](CHensyuDlg& d) {
        d.OnDelete();
        d.OnChange();
        d.OnCopy();
        d.OnSample();
        d.OnDelete();
        HensyuRun::Close(d);
    });
    ASSERT_EQ(r.boxes.Ids(), std::vector<int>({3014, 3014, 3014, 3014, 3016}));
    EXPECT_EQ(r.boxes.Records()[0].caption, QStringLiteral("Message"));
    EXPECT_EQ(r.boxes.Records()[0].Icon(), static_cast<UINT>(MB_ICONWARNING));
    // The warning uses the Message caption and a warning icon.
    EXPECT_EQ(r.script.Count(QStringLiteral("CNcDelDlg")), 1);
}

TEST(HensyuDlg, RefusedLineOfAnyProgramLeavesItsHintAtOpening)
{
    HensyuRun r;
    r.dlg->m_strPrgText[3] = QStringLiteral("A:O3;N1G105;N2M30;");
    r.dlg->m_strPrgText[12] = QStringLiteral("M1:O12;N1M30;");
    r.dlg->m_strPrgReply[3] = QStringLiteral("2 E21");
    // The displayed program 12 has reply 0, yet program 3's refused line is enough to show the
    // hint.
    r.dlg->m_strPrgReply[12] = QStringLiteral("0");
    r.Run([](CHensyuDlg& d) {
        EXPECT_EQ(d.m_cbNumber->currentText(), QStringLiteral("12"));
        EXPECT_EQ(d.GetDlgItemText(1103), QStringLiteral("NC program, error. Confirm some line of  the cursor."));
        HensyuRun::Close(d);
    });
}

// Enter on a list reaches the hidden OK button: it asks as Close does, so
// typed work is never dropped without the question.
TEST(HensyuDlg, HiddenOkAsksAsCloseDoes)
{
    HensyuRun r;
    r.dlg->m_strPrgText[2] = QStringLiteral("a:O2;N1M30;");
    // Answers are used in order: Cancel to Close's question, Cancel to the first OK, and OK to the
    // second OK.
    r.boxes.Answer(IDCANCEL);
    r.boxes.Answer(IDCANCEL);
    r.boxes.Answer(IDOK);
    const int result = r.Run([](CHensyuDlg& d) {
        // The text is set directly, so the working text differs from the stored one and each end
        // path must ask.
        d.m_editPrg->SetWindowText(QStringLiteral("N1M2;\r\n"));
        d.OnCancel();
        EXPECT_FALSE(d.IsEnded());
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        d.OnOK();
    });
    EXPECT_EQ(r.boxes.Ids(), std::vector<int>({3016, 3016, 3016}));
    // The dialog ends with IDCANCEL though it was reached through OnOK, and the typed text is
    // stored once the question is accepted.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(r.dlg->m_strPrgText[2], QStringLiteral("a:O2;N1M2;"));
}

} // namespace
