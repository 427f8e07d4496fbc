/*
 * Checks CMSCommDlg's command operations against a SimLink, whose engine answers the commands.
 * Each case builds its own SimLink and shapes the answers with ForceReply, ForceRawReply,
 * ForceRefusal, SetMode or SetHandler. The tests then read back what was sent (Transcript), the
 * boxes raised, the time slept and the engine's stored programs and parameters. They pin the order
 * of commands, the return value, and the id, text and icon of any failure box, including when the
 * flag argument suppresses that box.
 */
#include "driver/MSCommDlg.h"

#include "platform/StringTable.h"
#include "support/SimLink.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Every "%s" in string 3111 is replaced by the command; for "L21" the English text becomes
// "Command [L21] failed.", as the FormatCommandFailed test shows.
QString FailedText(const QString& command) { return LoadStringId(3111).replace("%s", command); }

TEST(CommandOperations, QueryJudgesTheReply)
{
    // raw is the exact byte answer and reply is what Query hands back without the line end. An
    // answer of "*" or empty fails while still handing back its text, and no case raises a box.
    const struct {
        QByteArray raw;        // the driver's answer, empty for none
        BOOL ok;
        const char* reply;
    } cases[] = {
        {"5\r\n", TRUE, "5"},
        {"NO ALARM\r\n", TRUE, "NO ALARM"},
        {"*\r\n", FALSE, "*"},
        {"\r\n", FALSE, ""},
        {"Com Err\r\n", FALSE, "Com Err"},   // an ordinary text that reads as a failure
    };
    for (const auto& c : cases) {
        SimLink link;
        link.engine().ForceRawReply("L1", c.raw);
        QString reply;
        EXPECT_EQ(link.dlg().Query("L1\r\n", reply), c.ok) << c.raw.constData();
        EXPECT_EQ(reply, QString::fromLatin1(c.reply));
        EXPECT_TRUE(link.boxes().Records().empty());
    }
}

TEST(CommandOperations, QueryInPlaceUsesOneTextForCommandAndReply)
{
    SimLink link;
    QString text = "L88\r\n";
    // The command text is overwritten by the reply, and only one exchange reaches the link.
    EXPECT_TRUE(link.dlg().QueryInPlace(text));
    EXPECT_EQ(text, "Ver4.02.00QP3");
    EXPECT_EQ(link.Transcript(), QStringList({"L88\r\n"}));
}

TEST(CommandOperations, QueryWithMessageShowsTheFailedCommandOnlyWhenAsked)
{
    SimLink link;
    link.engine().ForceRefusal("S8", -1);
    // With flag 0 the refusal stays silent. With flag 1 it raises one 3111 warning box with an OK
    // button, whose text holds the whole command including its CRLF; the later successful query
    // adds no box.
    EXPECT_FALSE(link.dlg().QueryWithMessage("S8\r\n", 0));
    EXPECT_TRUE(link.boxes().Records().empty());
    EXPECT_FALSE(link.dlg().QueryWithMessage("S8\r\n", 1));
    ASSERT_EQ(link.boxes().Records().size(), 1u);
    EXPECT_EQ(link.boxes().Records()[0].text, FailedText("S8\r\n"));
    EXPECT_EQ(link.boxes().Records()[0].Icon(), MB_ICONWARNING);
    EXPECT_EQ(link.boxes().Records()[0].Buttons(), MB_OK);
    EXPECT_TRUE(link.dlg().QueryWithMessage("S1\r\n", 1));
    EXPECT_EQ(link.boxes().Records().size(), 1u);
}

TEST(CommandOperations, FormatCommandFailedFillsMessage3111)
{
    SimLink link;
    QString text;
    link.dlg().FormatCommandFailed(text, "L21");
    EXPECT_EQ(text, "Command [L21] failed.");
    // The built-in string language is global, so it is set back to English right after the call,
    // and later tests see English.
    SetBuiltinStringLanguage(StringLanguage::Japanese);
    link.dlg().FormatCommandFailed(text, "L13");
    SetBuiltinStringLanguage(StringLanguage::English);
    EXPECT_EQ(text, QString::fromUtf8("コマンド [L13] 失敗しました。"));
}

// Each operation first reads the mode with L21 and sends its M command only when the mode differs.
// Only the servo switches (to 5 off, 1 on) wait 500 ticks; switching to MDI (mode 3) never waits.
TEST(CommandOperations, ModeChangesAskTheModeFirst)
{
    const struct {
        const char* name;
        BOOL (CMSCommDlg::*op)(int);
        int startMode;
        QStringList transcript;
        int endMode;
        DWORD wait;
    } cases[] = {
        {"servo off, already off", &CMSCommDlg::ServoOff, 5, {"L21\r\n"}, 5, 0},
        {"servo off", &CMSCommDlg::ServoOff, 1, {"L21\r\n", "M5\r\n"}, 5, 500},
        {"servo on, already on", &CMSCommDlg::ServoOn, 1, {"L21\r\n"}, 1, 0},
        {"servo on", &CMSCommDlg::ServoOn, 3, {"L21\r\n", "M1\r\n"}, 1, 500},
        {"mdi, already", &CMSCommDlg::SelectMdiMode, 3, {"L21\r\n"}, 3, 0},
        {"mdi never waits", &CMSCommDlg::SelectMdiMode, 5, {"L21\r\n", "M3\r\n"}, 3, 0},
    };
    for (const auto& c : cases) {
        SimLink link;
        link.engine().SetMode(c.startMode);
        EXPECT_TRUE((link.dlg().*c.op)(1)) << c.name;
        EXPECT_EQ(link.Transcript(), c.transcript) << c.name;
        EXPECT_EQ(link.engine().Mode(), c.endMode) << c.name;
        EXPECT_EQ(link.Slept(), c.wait) << c.name;
        EXPECT_TRUE(link.boxes().Records().empty()) << c.name;
    }
}

// The half second after a servo switch keeps the windows painted: what comes
// meanwhile is dispatched before the switch returns, with the link busy, so
// a poll skips its turn rather than exchanging in between.
TEST(CommandOperations, TheWaitAfterAServoSwitchDispatchesWithTheLinkBusy)
{
    SimLink link;
    link.engine().SetMode(3);
    bool returned = false;
    bool ranInTheWait = false;
    bool busy = false;
    DWORD switched = 0;
    // Returning nullopt leaves the engine's usual answer; the handler only notes the tick at which
    // M1 arrived.
    link.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
        if (command == u"M1")
            switched = link.clock().TickCount();
        return std::nullopt;
    });
    // About 100 ticks into the wait, one call is posted. switched is reset to 0 so that only one
    // call is posted. That call can run inside ServoOn only if the wait dispatches events, and in
    // that case it records that ServoOn had not returned and whether the dialog was busy.
    link.clock().AddSleepHook([&](DWORD tick) {
        if (switched != 0 && tick >= switched + 100) {
            switched = 0;
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    ranInTheWait = !returned;
                    busy = link.dlg().IsBusy();
                },
                Qt::QueuedConnection);
        }
    });
    EXPECT_TRUE(link.dlg().ServoOn(1));
    returned = true;
    // Pumping after the return lets a posted call that did not run inside the wait run now, and it
    // then records ranInTheWait as false.
    link.Pump();
    // The hook captures locals by reference, so it is removed before they go out of scope.
    link.clock().ClearSleepHooks();
    EXPECT_TRUE(ranInTheWait);
    EXPECT_TRUE(busy);
    EXPECT_EQ(link.Slept(), 500u);
}

TEST(CommandOperations, ModeChangeFailures)
{
    const struct {
        const char* name;
        BOOL (CMSCommDlg::*op)(int);
        const char* refused;
        int boxId;
        QString boxText;
    } cases[] = {
        {"servo off", &CMSCommDlg::ServoOff, "M5", 3108, LoadStringId(3108)},
        {"servo on", &CMSCommDlg::ServoOn, "M1", 3107, LoadStringId(3107)},
        {"mdi", &CMSCommDlg::SelectMdiMode, "M3", 3111, FailedText("M3")},
        {"mode query", &CMSCommDlg::ServoOff, "L21", 3111, FailedText("L21")},
    };
    for (const auto& c : cases) {
        for (int flag : {0, 1}) {
            SimLink link;
            // Mode 2 matches none of the targets, so every operation must send its M command.
            // Refusing L21 fails before that. A failure never waits.
            link.engine().SetMode(2);
            link.engine().ForceRefusal(c.refused);
            EXPECT_FALSE((link.dlg().*c.op)(flag)) << c.name;
            EXPECT_EQ(link.Slept(), 0u) << c.name;
            if (flag == 0) {
                EXPECT_TRUE(link.boxes().Records().empty()) << c.name;
                continue;
            }
            ASSERT_EQ(link.boxes().Records().size(), 1u) << c.name;
            EXPECT_EQ(link.boxes().Records()[0].id, c.boxId) << c.name;
            EXPECT_EQ(link.boxes().Records()[0].text, c.boxText) << c.name;
            EXPECT_EQ(link.boxes().Records()[0].Icon(), MB_ICONWARNING) << c.name;
        }
    }
}

TEST(CommandOperations, ProgramExistsComparesWholeWords)
{
    const struct {
        QString directory;
        const char* number;
        BOOL exists;
    } cases[] = {
        {"[003] 0 10 15 ", "10", TRUE},
        {"[003] 1 10 15 ", "0", FALSE},
        {"[003] 0 10 15 ", "010", FALSE},
        {"[003] 0 10 15 ", "15", TRUE},
        {"[000]", "0", FALSE},
        {"12345", "12345", FALSE},   // fewer than 6 characters: no program
    };
    for (const auto& c : cases) {
        SimLink link;
        link.engine().ForceReply("L13", c.directory);
        // The value 2 is neither TRUE nor FALSE, so each case shows that ProgramExists writes
        // exists.
        BOOL exists = 2;
        // The directory reply is matched word by word: "10" is found but "010" is not, and a reply
        // shorter than 6 characters lists nothing.
        EXPECT_TRUE(link.dlg().ProgramExists(c.number, exists)) << c.directory.toStdString();
        EXPECT_EQ(exists, c.exists) << c.directory.toStdString() << " " << c.number;
    }
}

TEST(CommandOperations, ProgramExistsFailureAlwaysShowsItsBox)
{
    SimLink link;
    link.engine().ForceRefusal("L13");
    BOOL exists = TRUE;
    // The call takes no flag: a refused listing always shows its box with the information icon,
    // and exists is reset to FALSE.
    EXPECT_FALSE(link.dlg().ProgramExists("1", exists));
    EXPECT_FALSE(exists);
    ASSERT_EQ(link.boxes().Records().size(), 1u);
    EXPECT_EQ(link.boxes().Records()[0].text, FailedText("L13"));
    EXPECT_EQ(link.boxes().Records()[0].Icon(), MB_ICONINFORMATION);
}

TEST(CommandOperations, StoreProgramReplacesAnExistingProgram)
{
    SimLink link;
    // The first store finds no program 5 in the listing and sends only L11. The second finds
    // program 5 and deletes it with L17 first. Both store the text with "O5;" in front.
    EXPECT_TRUE(link.dlg().StoreProgram("5", "G90A10F2;M30;"));
    EXPECT_EQ(link.Transcript(), QStringList({"L13\r\n", "L11 O5;G90A10F2;M30;\r\n"}));
    EXPECT_EQ(link.engine().Program(5), "O5;G90A10F2;M30;");

    link.ClearTranscript();
    EXPECT_TRUE(link.dlg().StoreProgram("5", "M30;"));
    EXPECT_EQ(link.Transcript(), QStringList({"L13\r\n", "L17 5\r\n", "L11 O5;M30;\r\n"}));
    EXPECT_EQ(link.engine().Program(5), "O5;M30;");
    EXPECT_TRUE(link.boxes().Records().empty());
}

TEST(CommandOperations, StoreProgramFailures)
{
    const struct {
        const char* refuse;
        QStringList transcript;
        QString box;
    } cases[] = {
        {"L13", {"L13\r\n"}, FailedText("L13")},
        {"L17 *", {"L13\r\n", "L17 5\r\n"}, FailedText("L17")},
        {"L11 *", {"L13\r\n", "L17 5\r\n", "L11 O5;M30;\r\n"}, FailedText("L11")},
    };
    // Each refusal ends the sequence at that command, and the box names only the command word,
    // such as "L17", without arguments.
    for (const auto& c : cases) {
        SimLink link;
        link.engine().SetProgram(5, "O5;M2;");
        link.engine().ForceRefusal(c.refuse);
        EXPECT_FALSE(link.dlg().StoreProgram("5", "M30;")) << c.refuse;
        EXPECT_EQ(link.Transcript(), c.transcript) << c.refuse;
        ASSERT_EQ(link.boxes().Records().size(), 1u) << c.refuse;
        EXPECT_EQ(link.boxes().Records()[0].text, c.box) << c.refuse;
        EXPECT_EQ(link.boxes().Records()[0].Icon(), MB_ICONINFORMATION) << c.refuse;
    }
}

TEST(CommandOperations, StoreProgramRefusesLineEndsBeforeAnyTraffic)
{
    for (const auto& [number, text] : std::vector<std::pair<QString, QString>>{
             {"5", "M30;\r\nL17 9999"}, {"5", "M30;\n"}, {"5\r\nL17 9999", "M30;"}, {"5", "G90\rM30;"}}) {
        SimLink link;
        link.engine().SetProgram(7, "O7;M30;");
        // A CR or LF in either the number or the text is rejected before anything is written, so
        // the embedded "L17 9999" never reaches the link and program 7 stays. The box still
        // reports L11.
        EXPECT_FALSE(link.dlg().StoreProgram(number, text));
        EXPECT_TRUE(link.backend().Written().isEmpty());
        EXPECT_TRUE(link.engine().HasProgram(7));
        ASSERT_EQ(link.boxes().Records().size(), 1u);
        EXPECT_EQ(link.boxes().Records()[0].text, FailedText("L11"));
    }
}

TEST(CommandOperations, DeleteProgram)
{
    SimLink link;
    link.engine().SetProgram(12, "O12;M30;");
    // Deleting first lists with L13. An absent program needs only the listing and counts as
    // success.
    EXPECT_TRUE(link.dlg().DeleteProgram("12"));
    EXPECT_EQ(link.Transcript(), QStringList({"L13\r\n", "L17 12\r\n"}));
    EXPECT_FALSE(link.engine().HasProgram(12));

    link.ClearTranscript();
    EXPECT_TRUE(link.dlg().DeleteProgram("12"));   // not there: nothing to do
    EXPECT_EQ(link.Transcript(), QStringList({"L13\r\n"}));

    link.engine().SetProgram(3, "O3;M30;");
    link.engine().ForceRefusal("L17 3");
    EXPECT_FALSE(link.dlg().DeleteProgram("3"));
    ASSERT_EQ(link.boxes().Records().size(), 1u);
    EXPECT_EQ(link.boxes().Records()[0].text, FailedText("L17"));
    EXPECT_EQ(link.boxes().Records()[0].Icon(), MB_ICONINFORMATION);
}

TEST(CommandOperations, WriteParamForms)
{
    SimLink link;
    // The third argument picks the form: 0 sends "L7", 1 sends "L7M". WriteParamM always sends
    // "L7M" and changes only the M value.
    EXPECT_TRUE(link.dlg().WriteParam(7, "500", 0, 1));
    EXPECT_TRUE(link.dlg().WriteParam(23, "2", 1, 1));
    EXPECT_TRUE(link.dlg().WriteParamM(52, "999"));
    EXPECT_EQ(link.Transcript(), QStringList({"L7 7 500\r\n", "L7M 23 2\r\n", "L7M 52 999\r\n"}));
    EXPECT_EQ(link.engine().Param(7), "500");
    EXPECT_EQ(link.engine().MParam(52), "999");
    EXPECT_EQ(link.engine().Param(52), "0");   // the M form leaves the stored value alone
    EXPECT_TRUE(link.boxes().Records().empty());
}

TEST(CommandOperations, RefusedWriteIsAFailureWithTheWholeCommandInItsBox)
{
    SimLink link;
    link.engine().ForceRefusal("L7 *", -1);
    link.engine().ForceRefusal("L7M *", -1);
    // With flag 0 the refusal is silent. With flag 1 it shows 3111 with the whole command
    // including its CRLF. WriteParamM raises no box, and the refused write leaves parameter 7 at
    // its default.
    EXPECT_FALSE(link.dlg().WriteParam(7, "500", 0, 0));
    EXPECT_TRUE(link.boxes().Records().empty());
    EXPECT_FALSE(link.dlg().WriteParam(7, "500", 0, 1));
    ASSERT_EQ(link.boxes().Records().size(), 1u);
    EXPECT_EQ(link.boxes().Records()[0].text, FailedText("L7 7 500\r\n"));
    EXPECT_EQ(link.boxes().Records()[0].Icon(), MB_ICONWARNING);
    EXPECT_FALSE(link.dlg().WriteParamM(52, "999"));
    EXPECT_EQ(link.boxes().Records().size(), 1u);   // no box of its own
    EXPECT_EQ(link.engine().Param(7), link.engine().DefaultParam(7));
}

TEST(CommandOperations, ReadParamM)
{
    SimLink link(RvType::YP);
    QString reply;
    EXPECT_TRUE(link.dlg().ReadParamM(1006, reply));
    EXPECT_EQ(reply, "RV9108");
    // An unknown parameter answers "*", which is handed back while the call returns false.
    EXPECT_FALSE(link.dlg().ReadParamM(4321, reply));
    EXPECT_EQ(reply, "*");
    EXPECT_EQ(link.Transcript(), QStringList({"L9M 1006\r\n", "L9M 4321\r\n"}));
}

TEST(CommandOperations, FailedLinkShowsTheTimeOutThenTheOperationsBox)
{
    SimLink link;
    link.engine().SetSilent(true);
    // A silent engine makes the write time out: box 3018 comes first, then the operation's 3111,
    // and the port is left closed.
    EXPECT_FALSE(link.dlg().WriteParam(7, "1", 0, 1));
    EXPECT_EQ(link.BoxIds(), std::vector<int>({3018, 3111}));
    EXPECT_FALSE(link.dlg().IsPortOpen());
}

} // namespace
