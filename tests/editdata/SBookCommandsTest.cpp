// The listing view's commands against the simulated driver, with scripted
// message boxes and dialogs: what is sent, what is asked and reported, and
// what the edit data holds afterwards.
#include "editdata/ChkPrgCapaDlg.h"
#include "editdata/HensyuDlg.h"
#include "editdata/NcPrgEdit.h"
#include "editdata/ParamSaveDlg.h"
#include "editdata/SBookCommands.h"
#include "editdata/SaveChkDlg.h"
#include "editdata/SaveToRvDlg.h"
#include "editdata/TransferFixture.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogs.h"
#include "platform/StringTable.h"
#include "support/SpecialFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int>;

// A driver, an edit data of the driver's type, and every store dialog answered OK.
class CommandRun : public TransferTest {
public:
    // Builds the transfer fixture for the given driver and port, then sets the edit data's driver
    // type name and rebuilds and syncs its type manager, the same three steps CopyTest and
    // ListingTest::SetType use. The defaults give an RP edit data on an RP driver with an open
    // port. Every parameter-save, store-to-driver and save-check dialog is scripted to accept, so
    // store commands run to the driver without stopping on them.
    explicit CommandRun(std::int16_t type = RvType::RP, const char* typeName = "RP type",
                      SimLink::Port port = SimLink::Port::Open)
        : TransferTest(type, port)
    {
        doc->m_strDriverType = QString::fromLatin1(typeName);
        doc->UpdateTypeManager();
        doc->SyncTypeManager();
        // OnEvery answers each instance of the dialog, however many a command opens, unlike On,
        // which tests use for one dialog.
        script.OnEvery<CParamSaveDlg>([](CParamSaveDlg& d) { d.EndDialog(IDOK); });
        // Selecting everything before OK makes each store send every item the edit data holds,
        // which the StoreAll and CopyTest checks of L7 and L11 depend on.
        script.OnEvery<CSaveToRvDlg>([](CSaveToRvDlg& d) {
            d.OnSelectAll();
            d.OnOK();
        });
        script.OnEvery<CSaveChkDlg>([](CSaveChkDlg& d) { d.EndDialog(IDYES); });
    }
    // A fresh command object on each call, over the link's dialog, the edit data and the view;
    // anything carried between commands lives in those three, not in the returned object.
    CSBookCommands Cmd() { return CSBookCommands(link.dlg(), *doc, view); }
    ScriptedMessageBoxes& boxes() { return link.boxes(); }
    // Ids of the message boxes shown since the last boxes().Clear(), in the order they appeared.
    Ids BoxIds() const { return link.BoxIds(); }
    // Reads the last recorded box, so at least one box must have been shown before it is called.
    UINT LastIcon() { return boxes().Records().back().Icon(); }
    // Writes the slot, then recounts so m_nProgramCount matches; tests that write m_strProgram
    // directly call RecountPrograms themselves.
    void AddProgram(int n, const QString& text)
    {
        doc->m_strProgram[n] = text;
        doc->RecountPrograms();
    }

    // Handlers for the command's dialogs and the answers for its file dialogs (ReplyFile,
    // CancelFile); it also records the file dialog requests checked in CopyTest.
    ScriptedDialogs script;
};

TEST(ReadAll, EmptyEditDataReadsStraightAway)
{
    // An empty edit data holds nothing to lose, so the read asks no question and the only box is
    // 3026.
    CommandRun t(RvType::YP, "YP type");
    t.engine().SetInterfaceKind(QStringLiteral("2"));
    t.engine().SetProgram(4, QStringLiteral("O4;N1M30;"));
    t.engine().SetSerial(QStringLiteral("S-77"));
    t.Cmd().OnReadAll();
    EXPECT_EQ(t.BoxIds(), Ids{3026});
    // A program read from the driver comes back with an empty memo in front of the colon; the
    // listing shows it as an empty "Memo:" line.
    EXPECT_EQ(t.doc->m_strProgram[4], QStringLiteral(":O4;N1M30;"));
    EXPECT_FALSE(t.doc->m_strParam[1].isEmpty());
    EXPECT_EQ(t.doc->m_strSerial, QStringLiteral("S-77"));
    EXPECT_EQ(t.doc->m_bPointTable, 1);  // an YP driver with a fieldbus reads its point table
    // The point table is read by commands starting "L9 197"; without one the table flag would not
    // be 1.
    EXPECT_FALSE(t.CommandsStartingWith(QStringLiteral("L9 197")).isEmpty());
    EXPECT_EQ(t.view.listings, 1);
}

TEST(ReadAll, HeldDataAsksFirstAndCancelEndsTheCommand)
{
    CommandRun t;
    t.AddProgram(1, QStringLiteral("m:O1;N1M30;"));
    t.boxes().Answer(IDCANCEL);
    t.Cmd().OnReadAll();
    EXPECT_EQ(t.BoxIds(), Ids{3015});
    EXPECT_TRUE(t.Commands().isEmpty());
    EXPECT_EQ(t.doc->m_strProgram[1], QStringLiteral("m:O1;N1M30;"));
    EXPECT_EQ(t.view.listings, 0);

    // The single Cancel answer is used up, so this call takes the default answer; the ids
    // accumulate because the boxes were not cleared.
    t.Cmd().OnReadAll();  // OK: everything is reset before the read
    EXPECT_EQ(t.BoxIds(), (Ids{3015, 3015, 3028, 3026}));  // 3028: the driver holds no program
    EXPECT_TRUE(t.doc->m_strProgram[1].isEmpty());
}

TEST(ReadAll, RefusedDirectoryReportsAnErrorAndSkipsThePointTable)
{
    CommandRun t(RvType::YP, "YP type");
    t.engine().SetInterfaceKind(QStringLiteral("2"));
    // With every L13 command refused, the read shows 3027 with a warning icon and never requests
    // the point table, yet parameters read before the refusal are kept and the listing is still
    // refreshed.
    t.engine().ForceRefusal(QStringLiteral("L13"));
    t.Cmd().OnReadAll();
    EXPECT_EQ(t.BoxIds(), Ids{3027});
    EXPECT_EQ(t.LastIcon(), static_cast<UINT>(MB_ICONWARNING));
    EXPECT_TRUE(t.CommandsStartingWith(QStringLiteral("L9 197")).isEmpty());
    EXPECT_FALSE(t.doc->m_strParam[1].isEmpty());  // the parameters read stay
    EXPECT_EQ(t.view.listings, 1);
}

TEST(ReadCommands, TypeGuardStopsBeforeAnythingIsSent)
{
    // An RP driver but an edit type of "D type": each of the four commands shows only 3025 and
    // sends nothing.
    CommandRun t(RvType::RP, "D type");
    for (auto command : {&CSBookCommands::OnReadAll, &CSBookCommands::OnReadParam, &CSBookCommands::OnStoreAll,
                         &CSBookCommands::OnStoreParam}) {
        // Cleared on each pass so each command is checked for exactly one box of its own.
        t.boxes().Clear();
        (t.Cmd().*command)();
        EXPECT_EQ(t.BoxIds(), Ids{3025});
        EXPECT_EQ(t.LastIcon(), static_cast<UINT>(MB_ICONWARNING));
    }
    EXPECT_TRUE(t.Commands().isEmpty());
}

TEST(ReadCommands, ClosedPortAsksAndCancelEndsSilently)
{
    // On a closed port each command asks 3000 first; with Cancel as the default answer none sends
    // a command or refreshes the listing, including the program store and the copy to a file.
    CommandRun t(RvType::RP, "RP type", SimLink::Port::Closed);
    t.boxes().SetDefaultAnswer(IDCANCEL);
    t.Cmd().OnReadPrg();
    t.Cmd().OnReadParam();
    t.Cmd().OnStorePrg();
    t.Cmd().OnCopyDriverToFile();
    EXPECT_EQ(t.BoxIds(), (Ids{3000, 3000, 3000, 3000}));
    EXPECT_TRUE(t.Commands().isEmpty());
    EXPECT_EQ(t.view.listings, 0);
}

TEST(ReadPrograms, NothingHappensWhileALineCaptureRuns)
{
    CommandRun t;
    t.AddProgram(2, QStringLiteral("m:O2;N1M30;"));
    // Receive mode 2 makes the program read return at once: no question, no command, no listing;
    // mode 0 is set back after the call.
    t.link.dlg().SetRecvMode(2);
    t.Cmd().OnReadPrg();
    t.link.dlg().SetRecvMode(0);
    EXPECT_TRUE(t.BoxIds().empty());
    EXPECT_TRUE(t.Commands().isEmpty());
    EXPECT_EQ(t.view.listings, 0);
}

TEST(ReadPrograms, ReplacesOnlyTheProgramsAndReportsWithoutIcon)
{
    CommandRun t;
    t.AddProgram(2, QStringLiteral("m:O2;N1M30;"));
    t.doc->m_strParam[1] = QStringLiteral("1");
    t.engine().SetProgram(7, QStringLiteral("O7;N1M30;"));
    // Reading programs asks 3015 because program 2 is held, then replaces all programs: slot 2 is
    // emptied and slot 7 filled, while parameter 1 stays as it was.
    t.Cmd().OnReadPrg();
    EXPECT_EQ(t.BoxIds(), (Ids{3015, 3026}));
    EXPECT_TRUE(t.doc->m_strProgram[2].isEmpty());
    EXPECT_EQ(t.doc->m_strProgram[7], QStringLiteral(":O7;N1M30;"));
    EXPECT_EQ(t.doc->m_strParam[1], QStringLiteral("1"));

    // A refused L13 ends the program read with 3027 but no icon (0), where the full read showed it
    // with a warning; the listing is refreshed by both reads, making two.
    t.engine().ForceRefusal(QStringLiteral("L13"));
    t.boxes().Clear();
    t.Cmd().OnReadPrg();
    EXPECT_EQ(t.BoxIds(), (Ids{3015, 3027}));
    EXPECT_EQ(t.LastIcon(), 0u);
    EXPECT_EQ(t.view.listings, 2);
}

TEST(ReadParameters, AsksOnlyWhenParameterOneIsHeld)
{
    CommandRun t;
    // Parameter 1 is empty here, so no question is asked and only 3026 is shown.
    t.doc->m_strIfSpec = QStringLiteral("2");
    t.Cmd().OnReadParam();
    EXPECT_EQ(t.BoxIds(), Ids{3026});
    ASSERT_FALSE(t.doc->m_strParam[1].isEmpty());
    t.boxes().Clear();
    // Now parameter 1 is held, so 3015 comes first; refusing "L9 1" ends the read with 3027 and a
    // warning.
    t.engine().ForceRefusal(QStringLiteral("L9 1"));
    t.Cmd().OnReadParam();
    EXPECT_EQ(t.BoxIds(), (Ids{3015, 3027}));
    EXPECT_EQ(t.LastIcon(), static_cast<UINT>(MB_ICONWARNING));
}

TEST(StoreCommands, PulseStringModeRefusesEveryStore)
{
    CommandRun t;
    // In driver mode 6 each store sends only the L21 query, shows 3029 and stops; the file copy
    // stops before its file dialog, so no CFileDialog is counted.
    t.engine().SetMode(6);
    t.doc->m_strParam[1] = QStringLiteral("1");
    t.AddProgram(1, QStringLiteral("m:O1;N1M30;"));
    t.Cmd().OnStoreAll();
    t.Cmd().OnStoreParam();
    t.Cmd().OnStorePrg();
    t.Cmd().OnCopyFileToDriver(CSBookCommands::CopyKind::All);
    EXPECT_EQ(t.BoxIds(), (Ids{3029, 3029, 3029, 3029}));
    EXPECT_EQ(t.Commands(), (QStringList{"L21", "L21", "L21", "L21"}));
    EXPECT_EQ(t.script.Count(QStringLiteral("CFileDialog")), 0);
}

TEST(StoreCommands, TypeMismatchStopsTheStore)
{
    // An RK edit data against an RP driver: the store shows 3056 and then 3075 with a stop icon,
    // and no parameter (L7) or program (L11) write is sent.
    CommandRun t(RvType::RP, "RK type");
    t.doc->m_strParam[1] = QStringLiteral("1");
    t.Cmd().OnStoreAll();
    EXPECT_EQ(t.BoxIds(), (Ids{3056, 3075}));
    EXPECT_EQ(t.boxes().Records().back().Icon(), static_cast<UINT>(MB_ICONSTOP));
    EXPECT_TRUE(t.CommandsStartingWith(QStringLiteral("L7")).isEmpty());
    EXPECT_TRUE(t.CommandsStartingWith(QStringLiteral("L11")).isEmpty());
}

TEST(StoreAll, StoresParametersProgramsAndThePointTable)
{
    CommandRun t(RvType::RP, "RP type");
    t.engine().SetInterfaceKind(QStringLiteral("2"));
    // The full read first fills the parameters and, with interface kind 2, the point table, so the
    // store below has all three parts to send.
    t.Cmd().OnReadAll();
    t.AddProgram(3, QStringLiteral("m:O3;N1G105;"));
    t.boxes().Clear();
    t.link.ClearTranscript();
    t.Cmd().OnStoreAll();
    EXPECT_EQ(t.BoxIds(), (Ids{3056, 3030}));
    EXPECT_FALSE(t.CommandsStartingWith(QStringLiteral("L7 1 ")).isEmpty());
    // The program goes out without its memo: "m:O3;N1G105;" is sent as "L11 O3;N1G105;".
    EXPECT_TRUE(t.Commands().contains(QStringLiteral("L11 O3;N1G105;")));
    EXPECT_FALSE(t.CommandsStartingWith(QStringLiteral("L7 197")).isEmpty());
    EXPECT_EQ(t.engine().Program(3), QStringLiteral("O3;N1G105;"));
}

TEST(StoreAll, PointTableTheDriverCannotTakeIsReportedNotFailed)
{
    // Point table flag 1 and 2 on an RK driver with parallel I/O: neither sends the table (no "L7
    // 197"), flag 1 adds box 6066 between 3056 and 3030, and the programs are stored either way.
    for (int flag : {1, 2}) {
        CommandRun t(RvType::RK, "RK type");
        t.engine().SetInterfaceKind(QStringLiteral("0"));  // parallel I/O
        t.Cmd().OnReadParam();
        t.AddProgram(1, QStringLiteral("m:O1;N1M30;"));
        t.doc->m_bPointTable = flag;
        t.boxes().Clear();
        t.Cmd().OnStoreAll();
        if (flag == 1) {
            EXPECT_EQ(t.BoxIds(), (Ids{3056, 6066, 3030}));
            // Box 6066 shows two strings joined by CR LF: string 6066, then string 6067.
            EXPECT_EQ(t.boxes().Records()[1].text, LoadStringId(6066) + QStringLiteral("\r\n") + LoadStringId(6067));
        } else {
            EXPECT_EQ(t.BoxIds(), (Ids{3056, 3030}));
        }
        EXPECT_TRUE(t.CommandsStartingWith(QStringLiteral("L7 197")).isEmpty());
        EXPECT_EQ(t.engine().Program(1), QStringLiteral("O1;N1M30;"));
    }
}

TEST(StoreAll, ARefusedWriteMakesItAFailure)
{
    CommandRun t;
    t.Cmd().OnReadParam();
    t.AddProgram(1, QStringLiteral("m:O1;N1M30;"));
    // Refusing the one program write turns the end report into 3031 with a warning, whatever boxes
    // came before it.
    t.engine().ForceRefusal(QStringLiteral("L11 O1;N1M30;"));
    t.boxes().Clear();
    t.Cmd().OnStoreAll();
    ASSERT_FALSE(t.BoxIds().empty());
    EXPECT_EQ(t.BoxIds().back(), 3031);
    EXPECT_EQ(t.LastIcon(), static_cast<UINT>(MB_ICONWARNING));
}

TEST(StoreParameters, AsksTheModeByQueryAndReports)
{
    CommandRun t;
    t.Cmd().OnReadParam();
    t.boxes().Clear();
    t.link.ClearTranscript();
    t.Cmd().OnStoreParam();
    EXPECT_EQ(t.BoxIds(), (Ids{3056, 3030}));
    // The parameter store starts by querying the driver's mode with L21 before any write; the
    // listing is refreshed at least once more after the read.
    EXPECT_EQ(t.Commands().first(), QStringLiteral("L21"));
    EXPECT_GE(t.view.listings, 2);
}

TEST(StorePrograms, NeedsNoSupportedEditType)
{
    // The "D type" edit type that blocks the full and parameter commands does not stop the program
    // store, which shows only 3030 and stores program 6 without its memo.
    CommandRun t(RvType::RP, "D type");
    t.AddProgram(6, QStringLiteral("m:O6;N1M30;"));
    t.Cmd().OnStorePrg();
    EXPECT_EQ(t.BoxIds(), Ids{3030});
    EXPECT_EQ(t.engine().Program(6), QStringLiteral("O6;N1M30;"));
}

TEST(StoreRules, EnabledByWhatTheEditDataHolds)
{
    CommandRun t;
    // The Can* rules read only the edit data: an empty one enables no store.
    EXPECT_FALSE(CSBookCommands::CanStoreAll(*t.doc));
    EXPECT_FALSE(CSBookCommands::CanStoreParam(*t.doc));
    EXPECT_FALSE(CSBookCommands::CanStorePrg(*t.doc));
    EXPECT_FALSE(CSBookCommands::CanStorePointTbl(*t.doc));
    t.doc->m_strParam[1] = QStringLiteral("1");
    // Slot 999 is filled without RecountPrograms and still enables the program store.
    t.doc->m_strProgram[999] = QStringLiteral("x");
    // A point table flag of 2 enables the table store, though the listing shows a table only for
    // exactly 1.
    t.doc->m_bPointTable = 2;
    EXPECT_TRUE(CSBookCommands::CanStoreAll(*t.doc));
    EXPECT_TRUE(CSBookCommands::CanStoreParam(*t.doc));
    EXPECT_TRUE(CSBookCommands::CanStorePrg(*t.doc));
    EXPECT_TRUE(CSBookCommands::CanStorePointTbl(*t.doc));
}

// An edit-data file written from a prepared edit data.
class CopyTest : public ::testing::Test, public CommandRun {
public:
    // Saves an RP edit data with parameter 1 set to "2", defaults for parameters 2 to 120 where
    // the type manager's flag B is set, and program 9, into a temporary .rvw file; then gives the
    // fixture's own edit data values that differ from the file in every part checked by
    // ExpectUserDataBack.
    CopyTest()
    {
        // The file: an RP edit data with parameter 1 and program 9.
        CSBookWinDoc source;
        source.OnNewDocument();
        source.m_strDriverType = QStringLiteral("RP type");
        source.UpdateTypeManager();
        source.SyncTypeManager();
        source.m_strParam[1] = QStringLiteral("2");
        // Parameters with flag B set and no value get their defaults, so the saved file holds a
        // full parameter set for the parameter store.
        for (int n = 2; n <= 120; ++n)
            if (source.m_typeMng.GetFlagB(n))
                source.m_typeMng.FillDefaultIfEmpty(source.m_strParam[n], n);
        source.m_strProgram[9] = QStringLiteral("file:O9;N1G105;");
        source.RecountPrograms();
        file = dir.filePath(QStringLiteral("source.rvw"));
        EXPECT_TRUE(source.OnSaveDocument(file));
        // The user's own edit data.
        AddProgram(1, QStringLiteral("mine:O1;N1M30;"));
        doc->m_strParam[1] = QStringLiteral("1");
        doc->m_bPointTable = 1;
        doc->m_rows[3].value1 = QStringLiteral("77");
        doc->m_strIfSpec = QStringLiteral("2");
    }
    // Checks that a copy left the user's edit data as it was: program 1 only, parameter 1, point
    // table flag, row 3, interface kind and driver type.
    void ExpectUserDataBack()
    {
        EXPECT_EQ(doc->m_strProgram[1], QStringLiteral("mine:O1;N1M30;"));
        EXPECT_TRUE(doc->m_strProgram[9].isEmpty());
        EXPECT_EQ(doc->m_nProgramCount, 1);
        EXPECT_EQ(doc->m_strParam[1], QStringLiteral("1"));
        EXPECT_EQ(doc->m_bPointTable, 1);
        EXPECT_EQ(doc->m_rows[3].value1, QStringLiteral("77"));
        EXPECT_EQ(doc->m_strIfSpec, QStringLiteral("2"));
        EXPECT_EQ(doc->m_strDriverType, QStringLiteral("RP type"));
    }

    QTemporaryDir dir;
    QString file;
};

TEST_F(CopyTest, FileIntoTheDriverAndTheEditDataComesBack)
{
    for (auto kind : {CSBookCommands::CopyKind::All, CSBookCommands::CopyKind::Programs,
                      CSBookCommands::CopyKind::Parameters}) {
        // Program 9 is cleared on the driver before each kind, so the check below shows what this
        // run sent.
        engine().SetProgram(9, QString());
        link.ClearTranscript();
        boxes().Clear();
        script.ReplyFile(file);
        Cmd().OnCopyFileToDriver(kind);
        // The question differs by kind: 3061 for All, 3064 for Programs, 3065 for Parameters;
        // success is 3062 for each.
        const int question = kind == CSBookCommands::CopyKind::All ? 3061
                             : kind == CSBookCommands::CopyKind::Programs ? 3064 : 3065;
        EXPECT_EQ(BoxIds(), (Ids{question, 3062}));
        const bool programs = kind != CSBookCommands::CopyKind::Parameters;
        const bool params = kind != CSBookCommands::CopyKind::Programs;
        EXPECT_EQ(engine().Program(9) == QStringLiteral("O9;N1G105;"), programs);
        // Parameter 1 from the file, "2", is written as "L7 1 2.0000"; a program-only copy must
        // not send it.
        EXPECT_EQ(Commands().contains(QStringLiteral("L7 1 2.0000")), params);
        ExpectUserDataBack();
    }
    ASSERT_FALSE(script.FileRequests().empty());
    // The first file dialog opens an existing .rvw file with this filter and these flags.
    const FileDialogRequest& r = script.FileRequests().front();
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.defaultExt, QStringLiteral("rvw"));
    EXPECT_EQ(r.filter, QStringLiteral("SBookWin(*.rvw)|*.rvw||"));
    EXPECT_EQ(r.flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_LONGNAMES));
    // Copies between file and driver never refresh the listing.
    EXPECT_EQ(view.listings, 0);
}

TEST_F(CopyTest, CancelAnywhereReportsTheCopyError)
{
    // A cancelled file dialog is reported as the copy error 3063 with a warning; so is Cancel on
    // the 3064 question, before any program is written.
    script.CancelFile();
    Cmd().OnCopyFileToDriver(CSBookCommands::CopyKind::All);
    EXPECT_EQ(BoxIds(), Ids{3063});
    EXPECT_EQ(LastIcon(), static_cast<UINT>(MB_ICONWARNING));
    boxes().Clear();
    script.ReplyFile(file);
    boxes().Answer(IDCANCEL);
    Cmd().OnCopyFileToDriver(CSBookCommands::CopyKind::Programs);
    EXPECT_EQ(BoxIds(), (Ids{3064, 3063}));
    EXPECT_TRUE(CommandsStartingWith(QStringLiteral("L11")).isEmpty());
    ExpectUserDataBack();
}

TEST_F(CopyTest, RefusedParameterStoreStillStoresThePrograms)
{
    // Refusing parameter 1's write makes the copy end with 3063, yet program 9 still reaches the
    // driver.
    engine().ForceRefusal(QStringLiteral("L7 1 *"));
    script.ReplyFile(file);
    Cmd().OnCopyFileToDriver(CSBookCommands::CopyKind::All);
    EXPECT_EQ(BoxIds(), (Ids{3061, 3063}));
    EXPECT_EQ(engine().Program(9), QStringLiteral("O9;N1G105;"));
    ExpectUserDataBack();
}

TEST_F(CopyTest, AFileThatDoesNotLoadIsNotSent)
{
    const QString bad = dir.filePath(QStringLiteral("bad.rvw"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Sixteen bytes that end inside the record, so the load fails.
    f.write("\x08Ver 1.50\x06P type", 16);  // ends inside the record
    f.close();
    script.ReplyFile(bad);
    Cmd().OnCopyFileToDriver(CSBookCommands::CopyKind::All);
    const Ids ids = BoxIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), 3063);
    // A failed load ends with 3063 before the 3061 question, and nothing is written to the driver.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 3061), 0);  // not asked: nothing to send
    EXPECT_TRUE(CommandsStartingWith(QStringLiteral("L7")).isEmpty());
    EXPECT_TRUE(CommandsStartingWith(QStringLiteral("L11")).isEmpty());
    ExpectUserDataBack();
}

TEST_F(CopyTest, DriverIntoAFile)
{
    // The driver's program 5 and its parameters are written to a new file; the save dialog offers
    // "NoName" and the user's edit data stays as it was.
    engine().SetProgram(5, QStringLiteral("O5;N1G11;"));
    const QString target = dir.filePath(QStringLiteral("driver.rvw"));
    script.ReplyFile(target);
    Cmd().OnCopyDriverToFile();
    EXPECT_EQ(BoxIds(), Ids{3062});
    ExpectUserDataBack();
    EXPECT_EQ(script.FileRequests().front().fileName, QStringLiteral("NoName"));
    EXPECT_FALSE(script.FileRequests().front().open);

    CSBookWinDoc loaded;
    // The written file loads back with program 5 under an empty memo, none of the user's program
    // 1, and parameter 1 read from the driver.
    ASSERT_TRUE(loaded.OnOpenDocument(target));
    EXPECT_EQ(loaded.m_strProgram[5], QStringLiteral(":O5;N1G11;"));
    EXPECT_TRUE(loaded.m_strProgram[1].isEmpty());
    EXPECT_FALSE(loaded.m_strParam[1].isEmpty());
}

TEST_F(CopyTest, DriverIntoAFileThatCannotBeWrittenIsAnError)
{
    // A path whose folders do not exist cannot be written, so the copy ends with 3063.
    script.ReplyFile(dir.filePath(QStringLiteral("missing/folder/driver.rvw")));
    Cmd().OnCopyDriverToFile();
    ASSERT_FALSE(BoxIds().empty());
    EXPECT_EQ(BoxIds().back(), 3063);
    ExpectUserDataBack();
}

// The copy asks before it replaces a file, about the file with its
// extension; No keeps that file.
TEST_F(CopyTest, DriverIntoAnExistingFileAsksFirstAndNoKeepsIt)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // The reply has no extension; the question names "source.rvw", so ".rvw" is added before the
    // file is looked for.
    script.ReplyFile(dir.filePath(QStringLiteral("source")));
    boxes().Answer(IDNO);
    Cmd().OnCopyDriverToFile();
    EXPECT_EQ(BoxIds(), (Ids{62440, 3063}));
    EXPECT_EQ(boxes().Records().front().text, QStringLiteral("source.rvw already exists.\nDo you want to replace it?"));
    EXPECT_EQ(script.FileRequests().size(), 2u);   // the dialog again, then cancelled
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    ExpectUserDataBack();
}

TEST_F(CopyTest, APipeASocketOrADeviceIsNeitherSentNorWritten)
{
    // Makes special files named x.rvw in the temporary directory, one entry per kind, and each is
    // tried in both directions.
    SpecialFiles special(dir.path(), QStringLiteral("x"), QStringLiteral(".rvw"));
    ASSERT_TRUE(special.Made());
    for (const auto& entry : special.Entries()) {
        for (const bool toDriver : {true, false}) {
            SCOPED_TRACE(std::string(entry.kind) + (toDriver ? " to the driver" : " from the driver"));
            boxes().Clear();
            link.ClearTranscript();
            script.ReplyFile(entry.path);
            // Finish reports whether the five-second guard ran out, which would mean the command
            // blocked on the special file.
            HangGuard guard(std::chrono::seconds(5));
            if (toDriver)
                Cmd().OnCopyFileToDriver(CSBookCommands::CopyKind::All);
            else
                Cmd().OnCopyDriverToFile();
            EXPECT_FALSE(guard.Finish()) << "waited on the file";
            // Each special file gives 62441 and then the copy error 3063, sends no write and is
            // not replaced by a regular file.
            EXPECT_EQ(BoxIds(), (Ids{62441, 3063}));
            EXPECT_TRUE(CommandsStartingWith(QStringLiteral("L7")).isEmpty());
            EXPECT_TRUE(CommandsStartingWith(QStringLiteral("L11")).isEmpty());
            EXPECT_FALSE(QFileInfo(entry.path).isFile());
            ExpectUserDataBack();
        }
    }
}

TEST(ClearCommands, EachScopeAfterTheQuestion)
{
    CommandRun t;
    // Refills every part the clear commands touch, so each clear starts from the same data.
    auto fill = [&] {
        t.AddProgram(1, QStringLiteral("m:O1;N1M30;"));
        // A segment record in slot 1 lets the program clear be checked for zeroing the segment
        // count too.
        t.doc->m_strSegmentData[1] = QStringLiteral("*");
        t.doc->m_strParam[1] = QStringLiteral("1");
        t.doc->m_bPointTable = 1;
        t.doc->m_strIfSpec = QStringLiteral("2");
    };
    fill();
    // Only the first question gets Cancel; the clears after it take the default answer.
    t.boxes().Answer(IDCANCEL);
    t.Cmd().OnClearAll();
    EXPECT_EQ(t.doc->m_nProgramCount, 1);
    EXPECT_EQ(t.view.listings, 0);

    t.Cmd().OnClearParam();  // programs, point table and the interface kind stay
    EXPECT_TRUE(t.doc->m_strParam[1].isEmpty());
    EXPECT_EQ(t.doc->m_nProgramCount, 1);
    EXPECT_EQ(t.doc->m_bPointTable, 1);
    EXPECT_EQ(t.doc->m_strIfSpec, QStringLiteral("2"));

    fill();
    t.Cmd().OnClearPrg();
    EXPECT_EQ(t.doc->m_nProgramCount, 0);
    EXPECT_EQ(t.doc->m_nSegmentDataCount, 0);
    EXPECT_EQ(t.doc->m_strParam[1], QStringLiteral("1"));

    fill();
    t.Cmd().OnClearPointTbl();
    EXPECT_EQ(t.doc->m_bPointTable, 0);
    EXPECT_EQ(t.doc->m_nProgramCount, 1);

    fill();
    t.Cmd().OnClearAll();  // the driver type stays
    EXPECT_EQ(t.doc->m_nProgramCount, 0);
    EXPECT_TRUE(t.doc->m_strParam[1].isEmpty());
    EXPECT_EQ(t.doc->m_bPointTable, 0);
    EXPECT_EQ(t.doc->m_strDriverType, QStringLiteral("RP type"));
    // Five questions in all, one cancelled and four confirmed, and only the four confirmed clears
    // refresh the listing.
    EXPECT_EQ(t.BoxIds(), (Ids{3015, 3015, 3015, 3015, 3015}));
    EXPECT_EQ(t.view.listings, 4);
}

TEST(EditNcPrg, ChangedProgramsComeBackAndLoseTheirSegmentRecord)
{
    CommandRun t;
    t.AddProgram(2, QStringLiteral("*seg:O2;N1G11;"));
    t.doc->m_strSegmentData[2] = QStringLiteral("*seg;1;");
    t.AddProgram(3, QStringLiteral("keep:O3;N1M30;"));
    t.doc->m_strSegmentData[3] = QStringLiteral("*k;");
    t.doc->RecountPrograms();
    // The store reply for program 3 is handed to the edit dialog as its m_strPrgReply.
    t.doc->m_strStoreReply[3] = QStringLiteral("2 E");
    t.script.On<CHensyuDlg>([](CHensyuDlg& d) {
        EXPECT_EQ(d.m_strPrgReply[3], QStringLiteral("2 E"));
        // Index 0 is program 2, the lowest slot; typing "N0;" at position 0 puts it before N1G11,
        // after the O line.
        d.m_cbNumber->setCurrentIndex(0);
        d.OnSelChangeNumber();
        d.m_editPrg->SetSel(0, 0);
        d.m_editPrg->OnChar(u'N');
        d.m_editPrg->OnChar(u'0');
        d.m_editPrg->OnChar(u';');
        d.OnCancel();
    });
    t.Cmd().OnEditNcPrg();
    // The change is kept although the dialog was cancelled; the changed program 2 loses its
    // segment record while unchanged program 3 keeps its own, leaving a segment count of 1.
    EXPECT_EQ(t.doc->m_strProgram[2], QStringLiteral("*seg:O2;N0;N1G11;"));
    EXPECT_TRUE(t.doc->m_strSegmentData[2].isEmpty());
    EXPECT_EQ(t.doc->m_strSegmentData[3], QStringLiteral("*k;"));
    EXPECT_EQ(t.doc->m_nSegmentDataCount, 1);
    EXPECT_EQ(t.view.listings, 1);
}

TEST(EditNcPrg, UnchangedLeavesTheEditDataAndTheHiddenOkCommitsAfterTheQuestion)
{
    CommandRun t;
    t.AddProgram(4, QStringLiteral("a:O4;N1M30;"));
    // Cancel with no change leaves program 4 as it was and does not refresh the listing.
    t.script.On<CHensyuDlg>([](CHensyuDlg& d) { d.OnCancel(); });
    t.Cmd().OnEditNcPrg();
    EXPECT_EQ(t.doc->m_strProgram[4], QStringLiteral("a:O4;N1M30;"));
    EXPECT_EQ(t.view.listings, 0);

    t.script.On<CHensyuDlg>([](CHensyuDlg& d) {
        // The text set by SetWindowText replaces the body: the memo and O line are kept and the
        // trailing CR LF is not stored, giving "a:O4;N9M30;".
        d.m_editPrg->SetWindowText(QStringLiteral("N9M30;\r\n"));
        d.OnOK();
    });
    t.Cmd().OnEditNcPrg();
    EXPECT_EQ(t.doc->m_strProgram[4], QStringLiteral("a:O4;N9M30;"));
    EXPECT_EQ(t.view.listings, 1);
}

TEST(ProgramUsageCommand, ShowsTheEditDataPrograms)
{
    CommandRun t;
    t.AddProgram(12, QStringLiteral("M1:O12;N1G105;N2M30;"));
    int usageUnits = -1;
    t.script.On<CChkPrgCapaDlg>([&](CChkPrgCapaDlg& d) {
        // The usage dialog works on the edit data's own programs: program 12 counts 14 units, item
        // 2117 shows "0%", and nothing is sent to the driver.
        usageUnits = CountNcProgramSize(d.m_strProgram[12]);
        EXPECT_EQ(d.GetDlgItemText(2117), QStringLiteral("0%"));
        d.OnOK();
    });
    t.Cmd().OnChkPrgCapa();
    EXPECT_EQ(usageUnits, 14);
    EXPECT_TRUE(t.Commands().isEmpty());
}

} // namespace
