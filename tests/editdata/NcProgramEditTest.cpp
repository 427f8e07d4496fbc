// The NC program edit's keystroke and paste filter, and the program number
// dialogs' checks and memo filter.
#include "editdata/NcChangeDlg.h"
#include "editdata/NcCopyDlg.h"
#include "editdata/NcDelDlg.h"
#include "editdata/NcNewDlg.h"
#include "editdata/NcPrgEdit.h"
#include "editdata/NotFocusEdit.h"
#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// The edit's text after a change, or "(dropped)".
QString Applied(const QString& text, const std::optional<CNcPrgEdit::Replace>& r, int* caret = nullptr)
{
    // A null result means the filter refused the change, and the text is left as it is.
    if (!r)
        return QStringLiteral("(dropped)");
    if (caret)
        *caret = r->caret;
    QString out = text;
    // The result replaces the range from start to end with its text; the caret is copied out only
    // when the caller asks for it.
    out.replace(r->start, r->end - r->start, r->text);
    return out;
}

// Worked example: in "N1G1N2M30;" with the caret at 4, typing ";" gives "N1G1;\r\nN2M30;" and
// caret 7, which is 4 plus the ";" plus CR LF.
TEST(NcPrgEditFilter, TypedCharacters)
{
    const struct {
        const char* text;
        int start, end;
        char ch;
        const char* result;
        int caret;
    } cases[] = {
        {"", 0, 0, 'g', "G", 1},                                   // stored upper-case
        {"", 0, 0, 'K', "(dropped)", 0},                           // no NC letter
        {"", 0, 0, 'o', "(dropped)", 0},                           // O is written by the editor, not typed
        {"", 0, 0, ' ', "(dropped)", 0},
        {"", 0, 0, ',', "(dropped)", 0},
        {"A", 1, 1, '-', "A-", 2},
        {"A-1", 3, 3, '.', "A-1.", 4},
        {"N1G105", 6, 6, ';', "N1G105;\r\n", 9},                   // a block ends its line
        {"N1G1N2M30;", 4, 4, ';', "N1G1;\r\nN2M30;", 7},           // the rest moves to the next line
        {"N1G105\r\nN2M30;\r\n", 6, 6, ';', "N1G105;\r\nN2M30;\r\n", 9},  // no doubled line break
        {"N1G105;\r\n", 7, 7, 'N', "(dropped)", 0},                // nothing follows a ";" on its line
        {"N1G105;\r\n", 7, 7, ';', "(dropped)", 0},
        {"N1G105;\r\n", 9, 9, 'N', "N1G105;\r\nN", 10},            // the next line is free
        {"N1G105;", 2, 6, '2', "N12;", 3},                         // replaces the selection
    };
    for (const auto& c : cases) {
        int caret = 0;
        const QString text = QString::fromLatin1(c.text);
        const auto r = CNcPrgEdit::FilterChar(text, c.start, c.end, QLatin1Char(c.ch));
        EXPECT_EQ(Applied(text, r, &caret), QString::fromLatin1(c.result)) << c.text << " + " << c.ch;
        // The caret is checked only for accepted keys, since a refused key has no caret.
        if (r) {
            EXPECT_EQ(caret, c.caret) << c.text << " + " << c.ch;
        }
    }
}

// The fifth argument is the length limit. "N1G10" has 5 characters, so at limit 5 an insertion is
// refused but replacing one character is accepted. A ";" at the end needs 5+3=8.
TEST(NcPrgEditFilter, TypingStopsAtTheLimit)
{
    EXPECT_FALSE(CNcPrgEdit::FilterChar(QStringLiteral("N1G10"), 5, 5, u'5', 5));
    EXPECT_TRUE(CNcPrgEdit::FilterChar(QStringLiteral("N1G10"), 4, 5, u'5', 5));  // replaces one
    // A ";" brings its line break: it needs room for both.
    EXPECT_FALSE(CNcPrgEdit::FilterChar(QStringLiteral("N1G10"), 5, 5, u';', 7));
    EXPECT_TRUE(CNcPrgEdit::FilterChar(QStringLiteral("N1G10"), 5, 5, u';', 8));
    // The text already ends with CR LF, so ";" reuses that break: 7+1 gives 8, which fits limit 8.
    EXPECT_TRUE(CNcPrgEdit::FilterChar(QStringLiteral("N1G10\r\n"), 5, 5, u';', 8));  // takes the break over
    // A cut paste never leaves half a line break.
    const auto cut = CNcPrgEdit::FilterPaste(QStringLiteral("N1"), 2, 2, QStringLiteral("G1;N2"), 6);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->text, QStringLiteral("G1;"));
}

TEST(NcPrgEditWidget, NeverGrowsPastItsLimit)
{
    // Limit 8: the first Return adds CR LF and the text reaches 6+2=8; the second Return would
    // pass 8 and is refused.
    CNcPrgEdit edit;
    edit.SetLimitText(8);
    edit.SetWindowText(QStringLiteral("N1G105"));
    edit.SetSel(6, 6);
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(&edit, &ret);
    EXPECT_EQ(edit.WindowText(), QStringLiteral("N1G105\r\n"));
    QCoreApplication::sendEvent(&edit, &ret);
    EXPECT_EQ(edit.WindowText(), QStringLiteral("N1G105\r\n"));
}

TEST(NcPrgEditWidget, InputMethodTextGoesThroughTheFilter)
{
    CNcPrgEdit edit;
    QInputMethodEvent composed;
    // The committed string runs through the same filter: the letters are upper-cased, "k" and the
    // katakana leave no trace, and ";" brings its line break.
    composed.setCommitString(QStringLiteral("n1g1k;\u30A2"));
    QCoreApplication::sendEvent(&edit, &composed);
    EXPECT_EQ(edit.WindowText(), QStringLiteral("N1G1;\r\n"));
}

// Pasting differs from typing: case is kept, one foreign character refuses the whole clip, and a
// lone CR or LF is widened to CR LF.
TEST(NcPrgEditFilter, PastedTexts)
{
    const struct {
        const char* text;
        int start;
        const char* clip;
        const char* result;
    } cases[] = {
        {"", 0, "n1g105;n2m30;", "n1g105;\r\nn2m30;\r\n"},          // accepted, still lower case
        {"", 0, "N1G105;\r\nN2M30;\r\n", "N1G105;\r\nN2M30;\r\n"},  // line ends not doubled
        {"", 0, "N1;\rN2;\nN3", "N1;\r\nN2;\r\nN3"},                 // lone CR and LF become CR LF
        {"", 0, "N1,G105;", "(dropped)"},                            // one foreign character refuses all
        {"", 0, "N1 G105;", "(dropped)"},
        {"", 0, "", "(dropped)"},
        {"N1;", 3, "N2;", "(dropped)"},                              // would follow a ";"
        {"N1;", 3, "\r\nN2;", "N1;\r\nN2;\r\n"},                     // starts its own line
        {"N1G105", 2, "2", "N12G105"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const auto r = CNcPrgEdit::FilterPaste(text, c.start, c.start, QString::fromLatin1(c.clip));
        EXPECT_EQ(Applied(text, r), QString::fromLatin1(c.result)) << c.clip;
    }
    // With limit 5, "G105;" is cut to "G10", so the text becomes "N1G10".
    const auto cut = CNcPrgEdit::FilterPaste(QStringLiteral("N1"), 2, 2, QStringLiteral("G105;"), 5);
    EXPECT_EQ(Applied(QStringLiteral("N1"), cut), QStringLiteral("N1G10"));
}

// Positions count CR LF as two characters: position 14 is right after "N2M30" (7+2+5), and after
// ";" the caret is at 17, the full length.
TEST(NcPrgEditWidget, KeysAndPasteWorkOnWindowsPositions)
{
    CNcPrgEdit edit;
    edit.SetWindowText(QStringLiteral("N1G105;\r\nN2M30"));
    edit.SetSel(14, 14);
    int s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 14);
    QKeyEvent semicolon(QEvent::KeyPress, Qt::Key_Semicolon, Qt::NoModifier, QStringLiteral(";"));
    QCoreApplication::sendEvent(&edit, &semicolon);
    EXPECT_EQ(edit.WindowText(), QStringLiteral("N1G105;\r\nN2M30;\r\n"));
    edit.GetSel(s, e);
    EXPECT_EQ(s, 17);
    // The line after the final CR LF counts as a third line; index 1 starts at 9, and an index
    // past the last line gives -1.
    EXPECT_EQ(edit.GetLineCount(), 3);
    EXPECT_EQ(edit.LineIndex(1), 9);
    EXPECT_EQ(edit.LineIndex(3), -1);

    QKeyEvent lower(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    QCoreApplication::sendEvent(&edit, &lower);
    QKeyEvent foreign(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QCoreApplication::sendEvent(&edit, &foreign);
    EXPECT_EQ(edit.WindowText(), QStringLiteral("N1G105;\r\nN2M30;\r\nG"));

    QMimeData mime;
    mime.setText(QStringLiteral("1;n3m30;"));
    edit.SetSel(18, 18);
    // Position 18 is right after the typed "G". The paste keeps its lower case and gets a CR LF
    // after each ";".
    edit.OnPaste(mime.text());
    EXPECT_EQ(edit.WindowText(), QStringLiteral("N1G105;\r\nN2M30;\r\nG1;\r\nn3m30;\r\n"));
    // A selection that ends between CR and LF stops before the line break.
    edit.SetSel(0, 8);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("N1G105;"));
}

// Numbers outside 0 to 999 get the integer-range box. An empty or non-numeric number gets box
// 3092.
TEST(NcNumberDialogs, RefuseNumbersOutsideTheRangeAndEmptyNumbers)
{
    const struct {
        const char* number;
        int box;
    } cases[] = {
        {"1000", AFX_IDP_PARSE_INT_RANGE},
        {"-1", AFX_IDP_PARSE_INT_RANGE},
        {"", 3092},
        {"12a", 3092},
    };
    for (const auto& c : cases) {
        ScriptedMessageBoxes boxes;
        ScriptedDialogs script;
        script.On<CNcNewDlg>([&](CNcNewDlg& d) {
            d.NumberEdit()->setText(QString::fromLatin1(c.number));
            d.OnOK();
        });
        CNcNewDlg dlg;
        // On a refused number the dialog stays open, so DoModal returns IDCANCEL only when the
        // script leaves it.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.number;  // stays open: the script then leaves it
        EXPECT_EQ(boxes.Ids(), std::vector<int>{c.box}) << c.number;
    }
    ScriptedDialogs script;
    script.On<CNcNewDlg>([](CNcNewDlg& d) {
        d.NumberEdit()->setText(QStringLiteral("999"));
        d.MemoEdit()->setText(QStringLiteral("last"));
        d.OnOK();
    });
    CNcNewDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nNumber, 999);
    EXPECT_EQ(dlg.m_strMemo, QStringLiteral("last"));
}

// A 51-character memo with an empty number shows which field each dialog checks first. The new and
// copy dialogs report the memo length; the change dialog reports the number.
TEST(NcNumberDialogs, EachReportsTheFirstBadFieldOfItsOwnOrder)
{
    const QString longMemo(51, u'm');
    auto firstBox = [&](auto& dlg) {
        ScriptedMessageBoxes boxes;
        dlg.OnInitDialog();
        dlg.NumberEdit()->setText(QString());
        dlg.MemoEdit()->setText(longMemo);
        dlg.OnOK();
        return boxes.Ids();
    };
    CNcNewDlg newDlg;
    CNcCopyDlg copyDlg;
    CNcChangeDlg changeDlg;
    EXPECT_EQ(firstBox(newDlg), std::vector<int>{AFX_IDP_PARSE_STRING_SIZE});
    EXPECT_EQ(firstBox(copyDlg), std::vector<int>{AFX_IDP_PARSE_STRING_SIZE});
    EXPECT_EQ(firstBox(changeDlg), std::vector<int>{3092});
}

// Typing stops at 50 characters; a longer memo the dialog was given is not
// cut, can be shortened, and is reported on OK.
TEST(NcNumberDialogs, MemoTypingStopsAtFiftyCharacters)
{
    // The key event carries only text, with key code 0, as typed characters arrive.
    auto type = [](QLineEdit* memo, const char* key) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
        QCoreApplication::sendEvent(memo, &e);
    };
    CNcNewDlg dlg;
    // The memo starts at 49 characters, so "a" fills it to 50 and "b" is refused. An inserted
    // "xyz" is then cut to keep the length at 50.
    dlg.m_strMemo = QString(49, u'm');
    dlg.OnInitDialog();
    QLineEdit* memo = dlg.MemoEdit();
    type(memo, "a");
    type(memo, "b");
    EXPECT_EQ(memo->text(), QString(49, u'm') + u'a');
    memo->insert(QStringLiteral("xyz"));
    EXPECT_EQ(memo->text().size(), 50);

    // A preset 60-character memo is shown uncut and refuses any typing; Backspace still works and
    // shortens it to 59.
    dlg.m_strMemo = QString(60, u'm');
    dlg.OnInitDialog();
    type(memo, "a");
    EXPECT_EQ(memo->text(), QString(60, u'm'));
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(memo, &back);
    EXPECT_EQ(memo->text(), QString(59, u'm'));
}

TEST(NcNumberDialogs, PresetValuesShowAndMemoSeparatorsAreTakenBack)
{
    ScriptedDialogs script;
    script.On<CNcChangeDlg>([](CNcChangeDlg& d) {
        EXPECT_EQ(d.NumberEdit()->text(), QStringLiteral("5"));
        EXPECT_EQ(d.MemoEdit()->text(), QStringLiteral("M1"));
        QLineEdit* memo = d.MemoEdit();
        // Typing at position 2 drops ":" and ";" and keeps "x".
        memo->setCursorPosition(2);
        for (const char* key : {":", "x", ";"}) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
            QCoreApplication::sendEvent(memo, &e);
        }
        EXPECT_EQ(memo->text(), QStringLiteral("M1x"));
        // Pasted separators go too, even while the number does not check.
        d.NumberEdit()->setText(QString());
        // The whole inserted "a:b" is refused, not just the colon, so the memo stays "M1x".
        memo->insert(QStringLiteral("a:b"));
        EXPECT_EQ(memo->text(), QStringLiteral("M1x"));
        d.NumberEdit()->setText(QStringLiteral("7"));
        d.OnOK();
    });
    ScriptedMessageBoxes boxes;
    CNcChangeDlg dlg;
    dlg.m_nNumber = 5;
    dlg.m_strMemo = QStringLiteral("M1");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nNumber, 7);
    EXPECT_EQ(dlg.m_strMemo, QStringLiteral("M1x"));
    EXPECT_TRUE(boxes.Records().empty());
}

TEST(NcNumberDialogs, ExplanationFollowsTheFocusAndTheSpinStaysInRange)
{
    CNcCopyDlg dlg;
    dlg.OnInitDialog();
    QFocusEvent in(QEvent::FocusIn);
    // Label 1103 shows an explanation for whichever edit has the focus.
    QCoreApplication::sendEvent(dlg.NumberEdit(), &in);
    EXPECT_EQ(dlg.GetDlgItemText(1103), QStringLiteral("Input the program number to copy.(0~999)"));
    QCoreApplication::sendEvent(dlg.MemoEdit(), &in);
    EXPECT_EQ(dlg.GetDlgItemText(1103), QStringLiteral("Change the editorial program memo."));

    // Spin 1237 steps the number edit. Two steps up from 998 stop at 999; the Down key at 0 stays
    // at 0, and the Up key gives 1.
    auto* spin = qobject_cast<CNumberSpin*>(dlg.GetDlgItem(1237));
    ASSERT_NE(spin, nullptr);
    dlg.NumberEdit()->setText(QStringLiteral("998"));
    spin->Step(1);
    spin->Step(1);
    EXPECT_EQ(dlg.NumberEdit()->text(), QStringLiteral("999"));
    dlg.NumberEdit()->setText(QStringLiteral("0"));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.NumberEdit(), &down);
    EXPECT_EQ(dlg.NumberEdit()->text(), QStringLiteral("0"));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.NumberEdit(), &up);
    EXPECT_EQ(dlg.NumberEdit()->text(), QStringLiteral("1"));
}

TEST(NcNumberDialogs, DeleteDialogShowsNumberAndMemo)
{
    ScriptedDialogs script;
    script.On<CNcDelDlg>([](CNcDelDlg& d) {
        // Labels 1095 and 1096 show the number and memo exactly as the dialog's string fields were
        // set.
        EXPECT_EQ(d.GetDlgItemText(1095), QStringLiteral("12"));
        EXPECT_EQ(d.GetDlgItemText(1096), QStringLiteral("M1"));
        d.OnOK();
    });
    CNcDelDlg dlg;
    dlg.m_strNumber = QStringLiteral("12");
    dlg.m_strMemo = QStringLiteral("M1");
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(NotFocusEdit, HandsTheFocusBack)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* shown = new CNotFocusEdit(&window);
    window.show();
    other->setFocus();
    // The null-focus alternative allows for a window that never gets activated under a headless
    // test run.
    shown->OnSetFocus(other);
    EXPECT_TRUE(other->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_FALSE(shown->hasFocus());
    EXPECT_TRUE(shown->isReadOnly());
}

} // namespace
