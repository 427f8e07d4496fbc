/*
 * Checks reading programs from a simulated driver and storing programs to it. A read parses the
 * directory reply and fetches each listed program. Store-all deletes everything and then writes
 * each program. Store-selected offers a list, asks before rewriting a program the driver already
 * holds, and stops on refusals or a lost link. The last test checks the list dialog itself.
 * Results are judged by the command transcript, the document and engine program slots, and the
 * message box ids and texts.
 */
#include "editdata/SBookProgramTransfer.h"
#include "editdata/SaveChkDlg.h"
#include "editdata/SaveToRvDlg.h"
#include "editdata/TransferFixture.h"
#include "platform/DialogRunner.h"

#include <QListWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds a program transfer over the fixture's link dialog, document and view.
CSBookProgramTransfer Programs(TransferTest& t)
{
    return CSBookProgramTransfer(t.link.dlg(), *t.doc, t.view);
}

TEST(ProgramRead, ReadsEveryListedProgramWithAnEmptyMemo)
{
    TransferTest t(RvType::RP);
    t.engine().SetProgram(1, QStringLiteral("O1;N1G105;"));
    t.engine().SetProgram(2, QStringLiteral("O2;M30;"));
    t.engine().SetProgram(15, QStringLiteral("O15;N1M30;"));
    t.doc->m_strProgram[7] = QStringLiteral("keep:O7;");
    // With argument 1, the read starts with "L89" and copies the engine serial into the document.
    EXPECT_EQ(Programs(t).ReadProgramsFromDriver(1), 1);
    // The directory lists 1, 2 and 15, so exactly those are fetched, and the program count becomes
    // 3.
    EXPECT_EQ(t.Commands(), (QStringList{"L89", "L13", "L12 1", "L12 2", "L12 15"}));
    EXPECT_EQ(t.doc->m_strProgram[15], QStringLiteral(":O15;N1M30;"));
    EXPECT_EQ(t.doc->m_strProgram[7], QStringLiteral("keep:O7;"));  // not listed: untouched
    EXPECT_EQ(t.doc->m_nProgramCount, 3);
    EXPECT_EQ(t.doc->m_strSerial, t.engine().Serial());
}

TEST(ProgramRead, DirectoryRepliesAndProgramForms)
{
    const struct {
        const char* name;
        // A directory reply is a bracketed count followed by the program numbers, each followed by
        // a blank.
        const char* directory;   // forced "L13" reply
        const char* program7;    // forced "L12 7" reply, empty for none
        int result;
        const char* slot7;
        std::vector<int> boxes;
    } cases[] = {
        {"no program", "[000]", "", 1, "", {3028}},
        {"semicolon inserted", "[001] 7 ", "O7N1M30;", 1, ":O7;N1M30;", {}},
        {"semicolon kept", "[001] 7 ", "O7;N1M30;", 1, ":O7;N1M30;", {}},
        {"last number without blank", "[001] 7", "O7;M30;", 1, ":O7;M30;", {}},
        {"refused directory", "*", "", 0, "", {}},
        {"refused program", "[001] 7 ", "*", 0, "", {}},
        {"reply too short for the program", "[001] 7 ", "O", 0, "", {}},
        {"number outside the slots skipped", "[002] 1000 7 ", "O7;M30;", 0, ":O7;M30;", {}},
        {"no number field", "[001]x", "", 0, "", {}},
        {"nothing after the leading field", "[000] ", "", 0, "", {}},
    };
    for (const auto& c : cases) {
        TransferTest t(RvType::RP);
        t.engine().ForceReply(QStringLiteral("L13"), QString::fromLatin1(c.directory));
        if (*c.program7)
            t.engine().ForceReply(QStringLiteral("L12 7"), QString::fromLatin1(c.program7));
        EXPECT_EQ(Programs(t).ReadProgramsFromDriver(0), c.result) << c.name;
        EXPECT_EQ(t.doc->m_strProgram[7], QString::fromLatin1(c.slot7)) << c.name;
        EXPECT_EQ(t.link.BoxIds(), c.boxes) << c.name;
        // No case may ever request the out-of-range number.
        EXPECT_FALSE(t.Commands().contains(QStringLiteral("L12 1000"))) << c.name;
    }
}

TEST(ProgramStoreAll, DeletesThenStoresAndListsTheProgramsTheDriverDidNotTake)
{
    TransferTest t(RvType::RP);
    t.doc->m_strProgram[0] = QStringLiteral("A:O0;M30;");
    t.doc->m_strProgram[12] = QStringLiteral("B:O12;M30;");
    // The inner line break keeps program 20 from being sent.
    t.doc->m_strProgram[20] = QStringLiteral("C:O20;\r\nS3 M5;");  // would make a second command
    t.doc->RecountPrograms();
    // Any reply other than "0" counts as not taken.
    t.engine().ForceReply(QStringLiteral("L11 O12;M30;"), QStringLiteral("1 BAD"));
    EXPECT_EQ(Programs(t).StoreAllProgramsToDriver(), 0);
    // "L17 9999" deletes every program first; each program is then written without its memo and
    // colon.
    EXPECT_EQ(t.Commands(), (QStringList{"L17 9999", "L11 O0;M30;", "L11 O12;M30;"}));
    // Each program's store reply is kept per slot.
    EXPECT_EQ(t.doc->m_strStoreReply[0], QStringLiteral("0"));
    EXPECT_EQ(t.doc->m_strStoreReply[12], QStringLiteral("1 BAD"));
    ASSERT_EQ(t.link.BoxIds(), std::vector<int>{3033});
    // Message 3033 lists every program not taken, each followed by a blank.
    EXPECT_EQ(t.link.boxes().Records()[0].text, QStringLiteral("NC program error\n12 20 "));
}

TEST(ProgramStoreAll, RefusalsAndALostLinkEndTheStore)
{
    {
        TransferTest t(RvType::RP);
        // An empty document shows message 3032, sends nothing and still counts as success.
        EXPECT_EQ(Programs(t).StoreAllProgramsToDriver(), 1);  // nothing to store
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3032});
        EXPECT_TRUE(t.Commands().isEmpty());
    }
    {
        TransferTest t(RvType::RP);
        t.doc->m_strProgram[1] = QStringLiteral(":O1;");
        t.doc->RecountPrograms();
        // A refused delete ends the store before any program is written.
        t.engine().ForceRefusal(QStringLiteral("L17 9999"));
        EXPECT_EQ(Programs(t).StoreAllProgramsToDriver(), 0);
        EXPECT_EQ(t.Commands(), QStringList{"L17 9999"});
    }
    // A refused write, or one after which the link is lost: the link's own
    // message is the only one, with no error list of programs never tried.
    for (const bool lost : {false, true}) {
        TransferTest t(RvType::RP);
        for (int n : {1, 2, 3})
            t.doc->m_strProgram[n] = QStringLiteral(":O%1;M30;").arg(n);
        t.doc->RecountPrograms();
        if (lost)
            t.engine().ForceSilence(QStringLiteral("L11 O2;*"));
        else
            t.engine().ForceRefusal(QStringLiteral("L11 O2;*"));
        EXPECT_EQ(Programs(t).StoreAllProgramsToDriver(), 0) << lost;
        EXPECT_EQ(t.CommandsStartingWith(QStringLiteral("L11")), (QStringList{"L11 O1;M30;", "L11 O2;M30;"})) << lost;
        EXPECT_EQ(t.link.BoxIds(), lost ? std::vector<int>{3018} : std::vector<int>{}) << lost;
        EXPECT_TRUE(t.doc->m_strStoreReply[3].isEmpty()) << lost;
    }
}

class StoreSelected : public ::testing::Test {
protected:
    // Programs 3, 5 and 8 exist in both the document and the engine, so each one asks the rewrite
    // question. The scripted list dialog selects all and presses OK, then runs the test's optional
    // hook.
    void SetUp() override
    {
        for (int n : {3, 5, 8})
            t.doc->m_strProgram[n] = QStringLiteral("m%1:O%1;M30;").arg(n);
        t.doc->RecountPrograms();
        for (int n : {3, 5, 8})
            t.engine().SetProgram(n, QStringLiteral("O%1;OLD;").arg(n));
        script.On<CSaveToRvDlg>([this](CSaveToRvDlg& d) {
            offered = d.m_listPrograms->count();
            d.OnSelectAll();
            d.OnOK();
            if (onChosen)
                onChosen();
        });
    }
    int Run() { return CSBookProgramTransfer(t.link.dlg(), *t.doc, t.view).StoreSelectedProgramsToDriver(); }

    TransferTest t{RvType::RP};
    ScriptedDialogs script;
    int offered = 0;
    std::function<void()> onChosen;
};

TEST_F(StoreSelected, EachAnswerOfTheRewriteQuestion)
{
    script.Reply<CSaveChkDlg>(IDYES);
    script.Reply<CSaveChkDlg>(IDNO);
    script.Reply<CSaveChkDlg>(IDYES);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(offered, 3);
    // The directory is read first. Each "yes" deletes the old copy and then writes, while "no"
    // skips program 5, which keeps its old engine text.
    EXPECT_EQ(t.Commands(), (QStringList{"L13", "L17 3", "L11 O3;M30;", "L17 8", "L11 O8;M30;"}));
    EXPECT_EQ(t.engine().Program(5), QStringLiteral("O5;OLD;"));
    EXPECT_EQ(t.engine().Program(8), QStringLiteral("O8;M30;"));
}

TEST_F(StoreSelected, RewritingAllAsksOnce)
{
    script.On<CSaveChkDlg>([](CSaveChkDlg& d) {
        EXPECT_EQ(d.m_strNumber, QStringLiteral("3"));
        EXPECT_EQ(d.m_strMemo, QStringLiteral("m3"));
        // "Rewrite all" answers the question for program 3 and every later one.
        d.OnRewriteAll();
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(script.Count(QStringLiteral("CSaveChkDlg")), 1);
    EXPECT_EQ(t.CommandsStartingWith(QStringLiteral("L17")), (QStringList{"L17 3", "L17 5", "L17 8"}));
    EXPECT_EQ(t.CommandsStartingWith(QStringLiteral("L11")).size(), 3);
}

TEST_F(StoreSelected, CancelAtTheQuestionStopsWithFailure)
{
    // Cancel at the first question returns 0 after only the directory request.
    script.Reply<CSaveChkDlg>(IDCANCEL);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(t.Commands(), QStringList{"L13"});
}

TEST_F(StoreSelected, LineEndsAreTrimmedAndInnerBreaksRefused)
{
    // With the engine empty, no rewrite question is asked.
    t.engine().ClearPrograms();
    // A trailing CRLF is trimmed, but an inner break makes the program refused and listed in
    // message 3033.
    t.doc->m_strProgram[3] = QStringLiteral("m3:O3;M30;\r\n");
    t.doc->m_strProgram[5] = QStringLiteral("m5:O5;\r\nM30;");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(t.CommandsStartingWith(QStringLiteral("L11")), (QStringList{"L11 O3;M30;", "L11 O8;M30;"}));
    ASSERT_EQ(t.link.BoxIds(), std::vector<int>{3033});
    EXPECT_EQ(t.link.boxes().Records()[0].text, QStringLiteral("NC program error\n5 "));
}

TEST_F(StoreSelected, ARefusedWriteInTheMiddleEndsTheStore)
{
    t.engine().ClearPrograms();
    // A refusal of program 5 ends the store before program 8 is sent.
    t.engine().ForceRefusal(QStringLiteral("L11 O5;*"));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(t.CommandsStartingWith(QStringLiteral("L11")), (QStringList{"L11 O3;M30;", "L11 O5;M30;"}));
}

TEST_F(StoreSelected, ALostLinkEndsTheStoreBeforeTheNextRewriteQuestion)
{
    script.Reply<CSaveChkDlg>(IDYES);
    // After silence at program 3, no further question is asked and message 3018 is shown.
    t.engine().ForceSilence(QStringLiteral("L11 O3;*"));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(script.Count(QStringLiteral("CSaveChkDlg")), 1);
    EXPECT_EQ(t.Commands(), (QStringList{"L13", "L17 3", "L11 O3;M30;"}));
    EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3018});
}

TEST_F(StoreSelected, APortClosedWhileTheProgramsAreChosenAsksNoRewriteQuestion)
{
    // The adapter goes while the choice is open: the port closes without a reply time-out.
    onChosen = [this] { t.link.dlg().DisConnect(); };
    script.Reply<CSaveChkDlg>(IDYES);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(script.Count(QStringLiteral("CSaveChkDlg")), 0);
    EXPECT_EQ(t.Commands(), QStringList{"L13"});
}

TEST(SaveToRvDlg, NothingChosenKeepsTheDialogOpen)
{
    ScriptedMessageBoxes boxes;
    ScriptedDialogs script;
    CSaveToRvDlg dlg;
    // Each list entry is a number, a tab and a memo, ended by a semicolon.
    dlg.m_strList = QStringLiteral("  1\ta;  2\tb;  3\tc;");
    script.On<CSaveToRvDlg>([](CSaveToRvDlg& d) {
        // OK with nothing selected shows message 3019 and leaves the dialog open.
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        d.OnSelectAll();
        d.OnOK();
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_EQ(boxes.Ids(), std::vector<int>{3019});
    // Choosing programs does not change the list text.
    EXPECT_EQ(dlg.m_strList, QStringLiteral("  1\ta;  2\tb;  3\tc;"));

    CSaveToRvDlg empty;
    script.On<CSaveToRvDlg>([](CSaveToRvDlg& d) {
        // An empty list shows a single placeholder item, with the list and OK both disabled, so
        // the dialog ends with IDCANCEL.
        EXPECT_EQ(d.m_listPrograms->count(), 1);
        EXPECT_FALSE(d.m_listPrograms->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
    });
    EXPECT_EQ(RunModal(empty), IDCANCEL);
}

} // namespace
