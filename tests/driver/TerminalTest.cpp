// The terminal against the driver simulator: the command check, the access
// codes and their setting, the exchange, the history of 100 and the dialog.
#include "driver/ControlTextMap.h"
#include "driver/TermAccessCodes.h"
#include "driver/TermDlg.h"
#include "driver/TermSession.h"
#include "platform/StringTable.h"
#include "support/SimLink.h"
#include "DriverHold.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const CTermAccessCodes kCodes(QStringLiteral("QUENTAL"), QStringLiteral("QUENTAL2"));

// Bundles a text map standing in for the dialog's fields with a session bound to the simulator's
// dialog. `view` is declared before `session`, so it is constructed first; the session is handed
// `view` in its initializer, and swapping the two members would pass it a map not yet built.
struct Terminal {
    // The codes default to `kCodes`. The setting-file tests pass the result of
    // `CTermAccessCodes::Load` instead.
    explicit Terminal(SimLink& link, CTermAccessCodes codes = kCodes) : session(&link.dlg(), view, codes) {}
    ControlTextMap view;
    CTermSession session;
    QString Reply() const { return view.GetText(CTermSession::IDC_REPLY); }
};

} // namespace

// Each case gives the expected `IsDefinedCode` result with special codes off (`normal`) and on
// (`special`). For example, "L15" is 0/1 and so is known only with special codes. "S3" alone is
// 0/0, but "S3 G91" and "S3G91A5" are 1/1. A trailing space ("M1 ", "S7 ") or lower case ("l1")
// makes any text unknown.
TEST(Terminal, CommandCheck)
{
    SimLink link;
    Terminal t(link);
    const struct {
        const char* text;
        int normal;
        int special;
    } cases[] = {
        {"L1", 1, 1},      {"L7 83 5", 1, 1}, {"L8", 0, 0},     {"L9 40", 1, 1},  {"L13", 1, 1},
        {"L14", 0, 0},     {"L15", 0, 1},     {"L16 3", 1, 1},  {"L19", 1, 1},    {"L20", 0, 1},
        {"L21", 1, 1},     {"L22", 0, 1},     {"L23", 1, 1},    {"L24", 0, 1},    {"L25", 0, 0},
        {"L80 2", 0, 1},   {"L83", 0, 0},     {"L88", 0, 1},    {"L89", 1, 1},    {"L91", 0, 1},
        {"L96", 0, 0},     {"L97", 0, 1},     {"L99 FFFF83B0 FFFF83B1", 0, 1},   {"L100", 0, 0},
        {"l1", 0, 0},      {"L", 0, 0},       {"LX", 0, 0},     {"L-1", 0, 0},
        {"M1", 1, 1},      {"M7", 1, 1},      {"M8", 0, 0},     {"M0", 0, 0},     {"M10", 0, 1},
        {"M1 ", 0, 0},     {"M11", 0, 0},
        {"S1", 1, 1},      {"S3", 0, 0},      {"S3 G91", 1, 1}, {"S3G91A5", 1, 1}, {"S4", 1, 1},
        {"S8", 0, 0},      {"S10", 1, 1},     {"S20", 1, 1},    {"S30", 0, 0},    {"S31", 0, 0},
        {"S7 ", 0, 0},     {"X1", 0, 0},      {"", 0, 0},       {"1", 0, 0},
    };
    for (const auto& c : cases) {
        // The flag is set before each check so that no case depends on the one before it.
        t.session.m_bSpecialCodes = 0;
        EXPECT_EQ(t.session.IsDefinedCode(c.text), c.normal) << "'" << c.text << "'";
        t.session.m_bSpecialCodes = 1;
        EXPECT_EQ(t.session.IsDefinedCode(c.text), c.special) << "'" << c.text << "' special";
    }
}

// `SetMode(3)` makes the simulator answer "L21" with "M3". Without it, as in the history test, the
// answer is "M1".
TEST(Terminal, SendsAKnownCommandAndAnswersOthersItself)
{
    SimLink link(RvType::RP);
    link.engine().SetMode(3);
    Terminal t(link);
    // "L21" is a known code, so it goes out with CR LF appended and the simulator's reply is
    // shown.
    EXPECT_TRUE(t.session.SendCode("L21"));
    EXPECT_EQ(link.Transcript(), QStringList({"L21\r\n"}));
    EXPECT_EQ(t.view.GetText(CTermSession::IDC_SENT), "L21");
    EXPECT_EQ(t.Reply(), "M3");

    // "S3" alone is not known, so the terminal answers it with string 4275 and nothing is sent.
    // The earlier exchange moves into the previous-exchange fields.
    EXPECT_TRUE(t.session.SendCode("S3"));
    EXPECT_EQ(t.Reply(), LoadStringId(4275));
    EXPECT_EQ(t.view.GetText(CTermSession::IDC_PREV_SENT), "L21");
    EXPECT_EQ(t.view.GetText(CTermSession::IDC_PREV_REPLY), "M3");

    // With arguments, "S3" is known and goes out. The simulator replies "0" and its engine ends a
    // quarter of `PulsesPerTurn` away.
    EXPECT_TRUE(t.session.SendCode("S3 G91A90"));
    EXPECT_EQ(t.Reply(), "0");
    EXPECT_EQ(link.engine().Position(), link.engine().PulsesPerTurn() / 4);
    EXPECT_EQ(link.Transcript(), QStringList({"L21\r\n", "S3 G91A90\r\n"}));
    // Both lists keep the texts the terminal answered itself, such as "S3", in step with their
    // replies.
    EXPECT_EQ(t.session.History(), QStringList({"L21", "S3", "S3 G91A90"}));
    EXPECT_EQ(t.session.Replies(), QStringList({"M3", LoadStringId(4275), "0"}));

    // A silent engine still lets `SendCode` return true. The reply field then shows "Com Err".
    link.engine().SetSilent(true);
    EXPECT_TRUE(t.session.SendCode("L1"));
    EXPECT_EQ(t.Reply(), "Com Err");
}

TEST(Terminal, AccessCodesSwitchOnTheirModes)
{
    SimLink link(RvType::RP);
    Terminal t(link);
    // Before any access code, "L88" is not known, so it is answered locally, and the code list
    // holds the 34 normal lines.
    EXPECT_TRUE(t.session.SendCode("L88"));
    EXPECT_EQ(t.Reply(), LoadStringId(4275));
    EXPECT_EQ(t.session.CodeLineCount(), 34);

    // An access code makes `SendCode` return false and shows string 4263. It is not sent, not kept
    // in the history and not shown as sent, and the code list grows to 45 lines.
    EXPECT_FALSE(t.session.SendCode("QUENTAL"));
    EXPECT_EQ(t.Reply(), LoadStringId(4263));
    EXPECT_EQ(t.view.GetText(CTermSession::IDC_SENT), "L88");   // the code is not shown
    EXPECT_EQ(t.session.CodeLineCount(), 45);
    EXPECT_EQ(t.session.History(), QStringList({"L88"}));
    EXPECT_TRUE(link.Transcript().isEmpty());

    // With special codes on, "L88" is known and reaches the simulator. "L15" is also known now but
    // is answered locally with a full-width question mark; the transcript holds only "L88".
    EXPECT_TRUE(t.session.SendCode("L88"));
    EXPECT_EQ(t.Reply(), "Ver4.02.00QP3");
    EXPECT_TRUE(t.session.SendCode("L15"));
    EXPECT_EQ(t.Reply(), QStringLiteral("\uFF1F"));
    EXPECT_EQ(link.Transcript(), QStringList({"L88\r\n"}));

    // Entered again: the same answer, and still neither kept nor sent.
    EXPECT_FALSE(t.session.SendCode("QUENTAL"));
    EXPECT_EQ(t.Reply(), LoadStringId(4263));
    // The history holds "L88" twice and "L15": the repeated access code added nothing.
    EXPECT_EQ(t.session.History().size(), 3);

    // The all code is matched case-sensitively. Its lower-case form is an ordinary text, and
    // `SendCode` returns true for it.
    EXPECT_TRUE(t.session.SendCode("quental2"));
    EXPECT_EQ(t.session.m_bAllCodes, 0);   // the case counts
    // The exact all code turns `m_bAllCodes` on and shows string 4262.
    EXPECT_FALSE(t.session.SendCode("QUENTAL2"));
    EXPECT_EQ(t.Reply(), LoadStringId(4262));
    link.ClearTranscript();
    // With all codes on, every text goes out as typed, even one that is not known.
    for (const char* text : {"L15", "L20", "L8", "anything at all"})
        t.session.SendCode(text);
    EXPECT_EQ(link.Transcript(),
              QStringList({"L15\r\n", "L20\r\n", "L8\r\n", "anything at all\r\n"}));
}

TEST(Terminal, AccessCodesComeFromTheSettingFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Setting.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The codes come from keys in the `[RvSuiteSetting]` section. `TermAllCode` has spaces around
    // its value, and "OPEN-2" still matches, so the value is trimmed.
    f.write("[RvSuiteSetting]\r\nTermSpecialCode=OPEN-1\r\nTermAllCode = OPEN-2 \r\n");
    f.close();

    SimLink link(RvType::RP);
    Terminal t(link, CTermAccessCodes::Load(ini));
    EXPECT_FALSE(t.session.SendCode("OPEN-1"));
    EXPECT_EQ(t.session.m_bSpecialCodes, 1);
    EXPECT_FALSE(t.session.SendCode("OPEN-2"));
    EXPECT_EQ(t.session.m_bAllCodes, 1);

    // Without the setting no code opens anything: the text is an ordinary one.
    Terminal none(link, CTermAccessCodes::Load(dir.filePath("missing.ini")));
    EXPECT_TRUE(none.session.SendCode("QUENTAL"));
    EXPECT_EQ(none.Reply(), LoadStringId(4275));
    EXPECT_EQ(none.session.m_bSpecialCodes, 0);
    // An empty text neither turns all codes on nor fails `SendCode`.
    EXPECT_TRUE(none.session.SendCode(""));   // an empty setting never matches
    EXPECT_EQ(none.session.m_bAllCodes, 0);
}

TEST(Terminal, HistoryKeepsTheLast100CommandsWithTheirReplies)
{
    SimLink link(RvType::RP);
    Terminal t(link);
    // 101 unknown texts, X0 to X100, are each answered locally. Only the last 100 are kept, so X0
    // is dropped.
    for (int i = 0; i < 101; ++i)
        t.session.SendCode(QStringLiteral("X%1").arg(i));
    ASSERT_EQ(t.session.History().size(), 100);
    ASSERT_EQ(t.session.Replies().size(), 100);
    EXPECT_EQ(t.session.History().first(), "X1");
    EXPECT_EQ(t.session.History().last(), "X100");
    EXPECT_TRUE(link.Transcript().isEmpty());

    // One more exchange drops X1, and the lists stay at 100.
    t.session.SendCode("L21");
    EXPECT_EQ(t.session.History().first(), "X2");
    // Index 99 is the newest entry, "L21", whose reply without `SetMode` is "M1". Index 98 is
    // X100, and index 100, one past the end, is the blank entry shown as " ".
    t.session.SelectHistory(99);
    EXPECT_EQ(t.view.GetText(CTermSession::IDC_SENT), "L21");
    EXPECT_EQ(t.view.GetText(CTermSession::IDC_REPLY), "M1");
    t.session.SelectHistory(98);
    EXPECT_EQ(t.view.GetText(CTermSession::IDC_REPLY), LoadStringId(4275));
    t.session.SelectHistory(100);   // the blank entry
    EXPECT_EQ(t.view.GetText(CTermSession::IDC_SENT), " ");
}

TEST(Terminal, CodeTableFollowsTheList)
{
    EXPECT_EQ(CTermSession::CodeOfLine(0), "M1");
    EXPECT_EQ(CTermSession::CodeOfLine(6), "M7");
    EXPECT_EQ(CTermSession::CodeLineText(6), LoadStringId(6064));
    EXPECT_EQ(CTermSession::CodeOfLine(7), "S1");
    EXPECT_EQ(CTermSession::CodeOfLine(33), "L89");
    EXPECT_EQ(CTermSession::CodeOfLine(34), "L15");
    EXPECT_EQ(CTermSession::CodeOfLine(44), "L99");
    EXPECT_EQ(CTermSession::CodeOfLine(45), "");
    // Every line's text ends with its code and its arguments.
    for (int line = 0; line < kTermCodeCount; ++line) {
        const QString text = CTermSession::CodeLineText(line);
        // The tail is what follows a line's last tab, trimmed. Its first space-separated word must
        // be that line's code.
        const QString tail = text.mid(text.lastIndexOf(u'\t') + 1).trimmed();
        EXPECT_EQ(tail.section(u' ', 0, 0), CTermSession::CodeOfLine(line)) << line;
        // Each entry's string id must also have a built-in Japanese text.
        EXPECT_FALSE(LoadBuiltinString(StringLanguage::Japanese, TermCodeTable[line].stringId).isEmpty());
    }
}

// ---------------------------------------------------------------------------
// The dialog.

TEST(TermDlg, CodeListAndHistoryLists)
{
    SimLink link(RvType::RP);
    CTermDlg dlg(&link.dlg(), nullptr, kCodes);
    dlg.Create();
    // After `Create`, the code list shows the 34 normal lines with the first selected. The input
    // combo and the reply list each start with the single blank entry.
    EXPECT_EQ(dlg.m_lstCodes->count(), 34);
    EXPECT_EQ(dlg.m_lstCodes->currentRow(), 0);
    EXPECT_EQ(dlg.m_cmbInput->count(), 1);
    EXPECT_EQ(dlg.m_lstReplies->count(), 1);
    EXPECT_EQ(dlg.m_cmbInput->currentText(), "");
    EXPECT_GT(dlg.ListExtent(), 0);

    dlg.m_lstCodes->setCurrentRow(6);
    // A double-click copies the line's code into the input without sending it.
    dlg.OnDblclkCodeList();
    EXPECT_EQ(dlg.m_cmbInput->currentText(), "M7");
    dlg.m_lstCodes->setCurrentRow(7);
    // While the code list has focus, `OnOK` copies the selected line's code into the input rather
    // than sending.
    dlg.OnSetfocusCodeList();
    dlg.OnOK();   // Enter in the list takes the line's code
    EXPECT_EQ(dlg.m_cmbInput->currentText(), "S1");
    EXPECT_TRUE(link.Transcript().isEmpty());

    // Focus on the history changes the explanation to string 4260, and from then on `OnOK` sends
    // the input.
    dlg.OnSetfocusHistory();
    EXPECT_EQ(dlg.GetDlgItemText(CTermDlg::IDC_EXPLANATION), LoadStringId(4260));
    dlg.m_cmbInput->setEditText("L21");
    dlg.OnOK();
    EXPECT_EQ(link.Transcript(), QStringList({"L21\r\n"}));
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_REPLY), "M1");
    // The sent text is put first in the combo with the blank entry kept last, the input is
    // cleared, and the newest reply heads the reply list.
    EXPECT_EQ(dlg.m_cmbInput->count(), 2);
    EXPECT_EQ(dlg.m_cmbInput->itemText(0), "L21");
    EXPECT_EQ(dlg.m_cmbInput->itemText(1), " ");
    EXPECT_EQ(dlg.m_cmbInput->currentText(), "");
    EXPECT_EQ(dlg.m_lstReplies->item(0)->text(), "M1");

    dlg.m_cmbInput->setEditText(" ");
    // Choosing the blank entry " " sends nothing.
    dlg.OnOK();   // a blank entry is not sent
    EXPECT_EQ(link.Transcript().size(), 1);

    dlg.m_cmbInput->setEditText("QUENTAL");
    dlg.OnOK();
    // The access code opens the 11 special lines but adds no combo entry. The input is still
    // cleared.
    EXPECT_EQ(dlg.m_lstCodes->count(), 45);
    EXPECT_EQ(dlg.m_cmbInput->count(), 2);
    EXPECT_EQ(dlg.m_cmbInput->currentText(), "");
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_REPLY), LoadStringId(4263));
}

TEST(TermDlg, CloseAsksFirst)
{
    SimLink link(RvType::RP);
    CTermDlg dlg(&link.dlg(), nullptr, kCodes);
    dlg.Create();
    dlg.show();
    // Box 3024 is answered from a queue set before the call. Cancel keeps the dialog open but
    // minimised, and OK hides it.
    link.boxes().Answer(IDCANCEL);
    dlg.OnCancel();
    EXPECT_EQ(link.BoxIds(), std::vector<int>({3024}));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.isMinimized());
    link.boxes().Answer(IDOK);
    dlg.OnCancel();
    EXPECT_FALSE(dlg.isVisible());

    // Kept above another window, it is not minimised: the window manager
    // would take that window with it.
    QWidget main;
    main.show();
    CTermDlg kept(&link.dlg(), nullptr, kCodes);
    kept.Create();
    // `winId()` creates the native window, so `windowHandle()` is not null when the transient
    // parent is set.
    kept.winId();
    kept.windowHandle()->setTransientParent(main.windowHandle());
    kept.show();
    // The earlier box is cleared so that `BoxIds` holds only this close's box.
    link.boxes().Clear();
    link.boxes().Answer(IDCANCEL);
    kept.OnCancel();
    EXPECT_EQ(link.BoxIds(), std::vector<int>({3024}));
    EXPECT_TRUE(kept.isVisible());
    EXPECT_FALSE(kept.isMinimized());
}

// The program ships its access codes as settings beside it.
TEST(TerminalAccessCodes, ShippedSettingsHoldTheTwoCodes)
{
    // The shipped setting file is read from the source tree through `RV_SOURCE_DIR`. The
    // lower-case check shows the match is case-sensitive.
    const CTermAccessCodes codes = CTermAccessCodes::Load(QStringLiteral(RV_SOURCE_DIR "/resources/Setting.ini"));
    EXPECT_TRUE(codes.IsSpecialCode(QStringLiteral("QUENTAL")));
    EXPECT_TRUE(codes.IsAllCode(QStringLiteral("QUENTAL2")));
    EXPECT_FALSE(codes.IsSpecialCode(QStringLiteral("quental")));
}

namespace {

// Types text into the focused input and presses Enter, as the user does.
void TypeAndEnter(CTermDlg& dlg, const QString& text)
{
    // Key events go to the combo's line edit. Each character is a press with key 0 carrying only
    // its text, then Return submits, as it would from a keyboard.
    QWidget* edit = dlg.m_cmbInput->lineEdit();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
}

} // namespace

TEST(TermDlg, EnterSendsTheTypedTextAndThePreviousExchangeMovesUp)
{
    SimLink link(RvType::RP);
    link.engine().SetMode(3);
    CTermDlg dlg(&link.dlg(), nullptr, kCodes);
    dlg.Create();
    dlg.show();
    dlg.m_cmbInput->setFocus();
    // Mode 3 sets the simulator's replies; "L13" is answered with "[000]".
    TypeAndEnter(dlg, "L13");
    TypeAndEnter(dlg, "L21");
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_SENT), "L21");

    // "L1" is the start of an earlier command, and "L13" is one itself: what
    // goes out is what was typed, and the previous exchange is the last one.
    TypeAndEnter(dlg, "L1");
    TypeAndEnter(dlg, "L13");
    // The combo does not complete "L1" into the earlier "L13": each text goes out exactly as
    // typed. The previous-exchange fields hold the exchange just before the last one.
    EXPECT_EQ(link.Transcript(), QStringList({"L13\r\n", "L21\r\n", "L1\r\n", "L13\r\n"}));
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_PREV_SENT), "L1");
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_PREV_REPLY), "NO ALARM");
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_SENT), "L13");

    // Leaving the input with a history text in it selects nothing either.
    dlg.m_cmbInput->lineEdit()->setText("L21");
    // Losing focus with a history text typed in leaves the shown exchange as it was.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dlg.m_cmbInput->lineEdit(), &out);
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_SENT), "L13");

    // Choosing an entry of the history still shows that exchange.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // Up in the line edit changes the combo's current entry, and the dialog shows that entry's
    // stored exchange. A second Up reaches the "L1" exchange.
    QApplication::sendEvent(dlg.m_cmbInput->lineEdit(), &up);
    EXPECT_EQ(dlg.m_cmbInput->currentIndex(), 3);
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_SENT), "L13");
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_REPLY), "[000]");
    QApplication::sendEvent(dlg.m_cmbInput->lineEdit(), &up);
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_SENT), "L1");
}

// While a score table holds the driver, what would go to the driver is
// refused and stays in the input; once the driver is free it goes out.
TEST(TermDlg, WhileTheDriverIsHeldNothingIsSentAndTheTextStays)
{
    // The three ways a text can be submitted: the Send button, Enter in the input, or choosing a
    // code-list line and then submitting from the history.
    enum class Way { SendButton, Enter, CodeList };
    const struct {
        const char* name;
        // Access codes are entered before the hold, since the hold must not block them.
        const char* accessCode;   // entered before the hold, or null
        Way way;
        const char* text;
        int line;                 // the code list's line (Way::CodeList)
    } cases[] = {
        {"Send button", nullptr, Way::SendButton, "L21", -1},
        {"Enter", nullptr, Way::Enter, "L1", -1},
        {"a line of the code list", nullptr, Way::CodeList, "S4", 10},
        {"a special code", "QUENTAL", Way::SendButton, "L88", -1},
        {"any text with all codes on", "QUENTAL2", Way::Enter, "L8", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(RvType::RP);
        link.engine().SetMode(3);
        CTermDlg dlg(&link.dlg(), nullptr, kCodes);
        dlg.Create();
        dlg.show();
        dlg.m_cmbInput->setFocus();
        auto* send = dlg.GetDlgItemAs<QPushButton>(CTermDlg::IDC_SEND);
        ASSERT_TRUE(send);
        if (c.accessCode)
            TypeAndEnter(dlg, c.accessCode);
        TypeAndEnter(dlg, "L21");
        TypeAndEnter(dlg, "L13");
        // The transcript is cleared so that only what is sent during or after the hold is checked.
        link.ClearTranscript();

        // The default hold refuses with box 62431.
        ScopedDriverHold hold;
        // The history and the four exchange fields are recorded so the refusal can be shown to
        // change none of them.
        const QStringList historyBefore = dlg.Session().History();
        QStringList fieldsBefore;
        const int fields[] = {CTermSession::IDC_SENT, CTermSession::IDC_REPLY, CTermSession::IDC_PREV_SENT,
                              CTermSession::IDC_PREV_REPLY};
        for (int id : fields)
            fieldsBefore << dlg.GetDlgItemText(id);
        switch (c.way) {
        case Way::SendButton:
            dlg.m_cmbInput->setEditText(c.text);
            send->click();
            break;
        case Way::Enter:
            TypeAndEnter(dlg, c.text);
            break;
        case Way::CodeList:
            dlg.m_lstCodes->setCurrentRow(c.line);
            dlg.OnSetfocusCodeList();
            dlg.OnOK();
            dlg.OnSetfocusHistory();
            dlg.OnOK();
            break;
        }
        EXPECT_EQ(link.BoxIds(), std::vector<int>({62431}));
        EXPECT_TRUE(link.Transcript().isEmpty());
        EXPECT_EQ(dlg.Session().History(), historyBefore);
        // The combo holds the history plus the blank entry, so the refused text added nothing.
        EXPECT_EQ(dlg.m_cmbInput->count(), historyBefore.size() + 1);
        QStringList fieldsAfter;
        for (int id : fields)
            fieldsAfter << dlg.GetDlgItemText(id);
        EXPECT_EQ(fieldsAfter, fieldsBefore);
        // The refused text stays in the input, ready to be sent again.
        EXPECT_EQ(dlg.m_cmbInput->currentText(), c.text);

        // The table is closed: the same text goes out as it always did.
        hold.Release();
        // After the hold ends, Send sends what stayed in the input. The previous exchange is the
        // "L13" sent before the hold, and no second box appears.
        send->click();
        EXPECT_EQ(link.Transcript(), QStringList({QString(c.text) + "\r\n"}));
        EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_SENT), c.text);
        EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_PREV_SENT), "L13");
        EXPECT_EQ(dlg.m_cmbInput->currentText(), "");
        EXPECT_EQ(link.BoxIds().size(), 1u);
    }
}

// What the terminal answers itself needs no driver and still works.
TEST(TermDlg, WhileTheDriverIsHeldTheTerminalStillAnswersItsOwnTexts)
{
    SimLink link(RvType::RP);
    CTermDlg dlg(&link.dlg(), nullptr, kCodes);
    dlg.Create();
    dlg.show();
    dlg.m_cmbInput->setFocus();
    // The hold is in place before any text is typed, so every case below runs under it.
    ScopedDriverHold hold;
    const struct {
        const char* text;
        QString reply;
        int codeLines;
    } cases[] = {
        {"S3", LoadStringId(4275), 34},
        {"QUENTAL", LoadStringId(4263), 45},
        {"L15", QStringLiteral("\uFF1F"), 45},
        {"QUENTAL2", LoadStringId(4262), 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TypeAndEnter(dlg, c.text);
        EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_REPLY), c.reply);
        EXPECT_EQ(dlg.m_lstCodes->count(), c.codeLines);
        EXPECT_EQ(dlg.m_cmbInput->currentText(), "");
    }
    EXPECT_EQ(dlg.Session().History(), QStringList({"S3", "L15"}));
    EXPECT_TRUE(link.BoxIds().empty());
    EXPECT_TRUE(link.Transcript().isEmpty());

    // With all codes on, every text would go out: refused.
    TypeAndEnter(dlg, "S3");
    EXPECT_EQ(link.BoxIds(), std::vector<int>({62431}));
    EXPECT_TRUE(link.Transcript().isEmpty());
}

// While a run holds the driver, every text that would go to the driver is
// refused with the run's own message and stays in the input; the terminal's
// own answers (unknown codes, L15, the access codes) still come.
TEST(TermDlg, WhileARunHoldsTheDriverWhatGoesToTheDriverIsRefusedWithTheRunsMessage)
{
    SimLink link(RvType::RP);
    link.engine().SetMode(3);
    CTermDlg dlg(&link.dlg(), nullptr, kCodes);
    dlg.Create();
    dlg.show();
    dlg.m_cmbInput->setFocus();
    // A run hold refuses with box 62432 instead of 62431.
    ScopedDriverHold hold(CDriverHold::Kind::Run);
    const struct {
        const char* text;
        QString reply;   // empty: refused
    } cases[] = {
        {"L21", {}},
        {"S3", LoadStringId(4275)},
        {"QUENTAL", LoadStringId(4263)},
        {"L15", QStringLiteral("\uFF1F")},
        {"L88", {}},   // a special code, now on
        {"QUENTAL2", LoadStringId(4262)},
        {"S3", {}},    // with all codes on, it would go out
    };
    std::vector<int> boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString replyBefore = dlg.GetDlgItemText(CTermSession::IDC_REPLY);
        // The input is emptied before typing, because a refused text stays in it and the next keys
        // would be appended to it.
        dlg.m_cmbInput->setEditText(QString());
        TypeAndEnter(dlg, c.text);
        // An empty expected reply marks a refusal. The box is expected, the reply field keeps its
        // old text and the typed text stays in the input.
        if (c.reply.isEmpty()) {
            boxes.push_back(62432);
            EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_REPLY), replyBefore);
            EXPECT_EQ(dlg.m_cmbInput->currentText(), c.text);
        } else {
            EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_REPLY), c.reply);
            EXPECT_EQ(dlg.m_cmbInput->currentText(), "");
        }
        EXPECT_EQ(link.BoxIds(), boxes);
    }
    EXPECT_TRUE(link.Transcript().isEmpty());
    EXPECT_EQ(dlg.Session().History(), QStringList({"S3", "L15"}));

    // The Send button is refused the same way; once the run lets go the text goes out.
    dlg.m_cmbInput->setEditText("L21");
    auto* send = dlg.GetDlgItemAs<QPushButton>(CTermDlg::IDC_SEND);
    ASSERT_TRUE(send);
    // The Send button is refused with the same box. After release the same text goes out, the
    // mode-3 reply "M3" is shown and no box is added.
    send->click();
    boxes.push_back(62432);
    EXPECT_EQ(link.BoxIds(), boxes);
    EXPECT_TRUE(link.Transcript().isEmpty());
    hold.Release();
    send->click();
    EXPECT_EQ(link.Transcript(), QStringList({"L21\r\n"}));
    EXPECT_EQ(dlg.GetDlgItemText(CTermSession::IDC_REPLY), "M3");
    EXPECT_EQ(link.BoxIds(), boxes);
}
