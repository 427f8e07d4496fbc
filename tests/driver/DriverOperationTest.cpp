/*
 * Runs CDriverOperation's commands against a simulated RP-type link and checks, for each, the
 * exact command strings sent and the message-box ids shown. Each test queues box answers and
 * scripted dialog actions before the call, because the operation takes them in order as it asks.
 * The fixture points the settings file at a temporary directory so each test can write its own
 * factory-reset guard number. Forced refusals on one command show where an operation stops and
 * what it reports. The last tests call the offset-wrapping helper and the program-selection dialog
 * directly.
 */
#include "driver/CommDlgAccess.h"
#include "driver/DriverOperation.h"
#include "driver/OriginPosOffsetDlg.h"
#include "driver/PrgSelectDlg.h"
#include "driver/TestDrvDlg.h"
#include "platform/DialogRunner.h"
#include "support/SimLink.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture, so the temporary directory, the simulated link and the dialog
// scripts never carry over from one test to the next.
class DriverOperationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The old value is kept so TearDown can put the environment back for later tests that read
        // the same variable.
        m_oldIni = qgetenv("RVSUITE_SETTING_INI");
        qputenv("RVSUITE_SETTING_INI", m_dir.filePath(QStringLiteral("Setting.ini")).toUtf8());
    }
    void TearDown() override { qputenv("RVSUITE_SETTING_INI", m_oldIni); }

    // Writes a whole settings file with one section and one key, replacing any earlier one; the
    // CRLF line ends match the file format the program reads.
    void SetGuard(const QByteArray& value)
    {
        QFile f(m_dir.filePath(QStringLiteral("Setting.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[RvSuiteSetting]\r\nFactoryResetCode=" + value + "\r\n");
    }

    QTemporaryDir m_dir;
    QByteArray m_oldIni;
    SimLink sim{RvType::RP};
    // Declared after sim on purpose: members are built in declaration order, and this one takes
    // the address of sim's dialog, which must already exist.
    ScopedCommDlg scoped{&sim.dlg()};
    ScriptedDialogs dialogs;
};

TEST_F(DriverOperationTest, ServoOnOffAsksByModeAndReports)
{
    const struct {
        int mode;
        int answer;
        bool refuse;
        QStringList transcript;
        std::vector<int> boxes;
    } cases[] = {
        {5, IDYES, false, {"L21\r\n", "M1\r\n"}, {3106, 3109}},
        {5, IDYES, true, {"L21\r\n", "M1\r\n"}, {3106, 3107}},
        {5, IDNO, false, {"L21\r\n"}, {3106}},
        {1, IDYES, false, {"L21\r\n", "M5\r\n"}, {3009, 3110}},
        {3, IDYES, true, {"L21\r\n", "M5\r\n"}, {3009, 3108}},
        {1, IDNO, false, {"L21\r\n"}, {3009}},
    };
    // Mode 5 asks with box 3106 and sends M1; modes 1 and 3 ask with 3009 and send M5. The second
    // box is 3109 or 3110 when the driver accepts, 3107 or 3108 when it refuses, and is missing
    // when the answer is No.
    for (const auto& c : cases) {
        sim.ClearTranscript();
        sim.boxes().Clear();
        sim.engine().SetMode(c.mode);
        // The forced refusal targets the command this mode would send, so the mode query L21 still
        // succeeds.
        if (c.refuse)
            sim.engine().ForceRefusal(c.mode == 5 ? QStringLiteral("M1") : QStringLiteral("M5"));
        sim.boxes().Answer(c.answer);
        // A temporary is enough: the operation keeps nothing between calls, and each call reaches
        // the link through the scoped dialog.
        CDriverOperation().ServoOnOff();
        EXPECT_EQ(sim.Transcript(), c.transcript) << c.mode;
        EXPECT_EQ(sim.BoxIds(), c.boxes) << c.mode;
    }
    // A failing mode query names "L21" and sends nothing more.
    sim.ClearTranscript();
    sim.boxes().Clear();
    // With the mode query itself refused, the operation cannot choose between M1 and M5, so the
    // transcript ends at L21 and only box 3111 shows the command text.
    sim.engine().ForceRefusal(QStringLiteral("L21"));
    CDriverOperation().ServoOnOff();
    EXPECT_EQ(sim.Transcript(), QStringList({"L21\r\n"}));
    ASSERT_EQ(sim.BoxIds(), std::vector<int>({3111}));
    EXPECT_EQ(sim.boxes().Records()[0].text, QStringLiteral("Command [L21] failed."));
}

TEST_F(DriverOperationTest, AlarmResetReportsSuccessAndRefusal)
{
    CDriverOperation().AlarmReset();
    sim.engine().ForceRefusal(QStringLiteral("S7"));
    CDriverOperation().AlarmReset();
    // The first call succeeds and the second is refused, so the boxes come in the order 3105 then
    // 3104, and only their icons tell success from warning.
    EXPECT_EQ(sim.Transcript(), QStringList({"S7\r\n", "S7\r\n"}));
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3105, 3104}));
    EXPECT_EQ(sim.boxes().Records()[0].Icon(), static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(sim.boxes().Records()[1].Icon(), static_cast<UINT>(MB_ICONWARNING));
}

TEST_F(DriverOperationTest, ClosedPortAsksFirstAndCancelSendsNothing)
{
    // With the port closed, every operation first asks through box 3000 before sending anything.
    sim.dlg().DisConnect();
    sim.boxes().Answer(IDCANCEL);
    CDriverOperation().AlarmReset();
    EXPECT_TRUE(sim.Transcript().isEmpty());
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3000}));
    EXPECT_FALSE(sim.dlg().IsPortOpen());

    sim.boxes().Clear();
    // No answer is queued this time, and the port is reopened, so S7 goes out; the transcript was
    // not cleared, which works only because the cancelled call sent nothing.
    CDriverOperation().AlarmReset();   // OK reopens the port
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3000, 3105}));
    EXPECT_EQ(sim.Transcript(), QStringList({"S7\r\n"}));
}

TEST_F(DriverOperationTest, FactoryResetNeedsTheGuardNumberFromTheSettings)
{
    // Not set, or not five digits: say so and send nothing.
    for (const QByteArray& value : {QByteArray(), QByteArray("1234"), QByteArray("12a45"), QByteArray("123456")}) {
        // The first value is null, so no file is written and the key is absent; the others are too
        // short, contain a letter, or are too long.
        if (!value.isNull())
            SetGuard(value);
        sim.boxes().Clear();
        CDriverOperation().InitializeDriver();
        EXPECT_EQ(sim.BoxIds(), std::vector<int>({3195})) << value.constData();
    }
    EXPECT_TRUE(sim.Transcript().isEmpty());
    EXPECT_EQ(sim.engine().FactoryResetCount(), 0);

    // The settings and the simulated driver now agree on 24680, so only the user's answer decides
    // whether the command is sent.
    SetGuard("24680");
    sim.engine().SetFactoryResetGuard(QStringLiteral("24680"));
    sim.boxes().Clear();
    // Only one answer is queued: the first call gets No and sends nothing, and the second call,
    // with nothing queued, goes on and sends the guard number in L17.
    sim.boxes().Answer(IDNO);
    CDriverOperation().InitializeDriver();
    EXPECT_TRUE(sim.Transcript().isEmpty());
    CDriverOperation().InitializeDriver();
    EXPECT_EQ(sim.Transcript(), QStringList({"L17 24680\r\n"}));
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3101, 3101, 3103}));
    EXPECT_EQ(sim.engine().FactoryResetCount(), 1);

    // The settings still hold 24680 but the simulated driver expects 11111, so L17 is refused and
    // box 3102 follows the confirmation in place of 3103.
    sim.engine().SetFactoryResetGuard(QStringLiteral("11111"));   // the driver refuses
    sim.boxes().Clear();
    CDriverOperation().InitializeDriver();
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3101, 3102}));
}

TEST_F(DriverOperationTest, TrialRunWithoutTheInputsAtAll)
{
    sim.engine().SetRomVersion(QStringLiteral("Ver4.02.00QP3"));
    dialogs.On<CTestDrvDlg>([](CTestDrvDlg& d) {
        // Checking control 1633 makes the setup send the plain L7 write for parameter 23 and stop
        // after the L7 for parameter 52; the cleared box leads the next test to L7M, L21, M5 and
        // the reads of parameter 52 instead.
        d.CheckDlgButton(1633, 1);
        d.OnOK();
    });
    CDriverOperation().TrialRunSetup();
    EXPECT_EQ(sim.Transcript(), QStringList({"L88\r\n", "L9M 1019\r\n", "L7 23 2\r\n", "S7\r\n", "L7 52 1\r\n"}));
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3113}));
}

TEST_F(DriverOperationTest, TrialRunDisablingTheInputsForNow)
{
    sim.engine().SetRomVersion(QStringLiteral("Ver4.02.00QP3"));
    const struct {
        QString prm52;
        int servoOnAnswer;
        QStringList tail;
    } cases[] = {
        {"0", IDYES, {"L9 52\r\n", "L7M 52 999\r\n", "M1\r\n"}},
        {"1", IDYES, {"L9 52\r\n", "M1\r\n"}},
        {"1", IDNO, {"L9 52\r\n"}},
    };
    for (const auto& c : cases) {
        sim.ClearTranscript();
        sim.boxes().Clear();
        sim.engine().SetMode(1);
        // Parameter 52 at 0 leads to the L7M write of 999 before servo on; at 1 that write is
        // skipped.
        sim.engine().SetParam(52, c.prm52);
        dialogs.On<CTestDrvDlg>([](CTestDrvDlg& d) { d.OnOK(); });
        // This answer goes to box 3106, the servo-on question; No leaves out M1, while the boxes
        // shown stay the same.
        sim.boxes().Answer(c.servoOnAnswer);
        CDriverOperation().TrialRunSetup();
        const QStringList head = {"L88\r\n", "L9M 1019\r\n", "L7M 23 2\r\n", "S7\r\n", "L21\r\n", "M5\r\n"};
        EXPECT_EQ(sim.Transcript(), head + c.tail) << c.prm52.toStdString();
        EXPECT_EQ(sim.BoxIds(), std::vector<int>({3106, 3112}));
    }
}

TEST_F(DriverOperationTest, TrialRunRefusalsAndOlderTypes)
{
    // Cancel in the options: nothing at all.
    dialogs.Reply<CTestDrvDlg>(IDCANCEL);
    CDriverOperation().TrialRunSetup();
    EXPECT_TRUE(sim.Transcript().isEmpty());

    // A P-type driver cannot do it.
    sim.engine().SetRomVersion(QStringLiteral("Ver3.70P.A"));
    dialogs.On<CTestDrvDlg>([](CTestDrvDlg& d) { d.OnOK(); });
    CDriverOperation().TrialRunSetup();
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3099}));

    // A refused write ends it with the short text of the command.
    sim.boxes().Clear();
    sim.ClearTranscript();
    sim.engine().SetRomVersion(QStringLiteral("Ver4.02.00QP3"));
    // Refusing S7 ends the setup right after it, before the L7 write for parameter 52 that the
    // accepted run sends next.
    sim.engine().ForceRefusal(QStringLiteral("S7"));
    dialogs.On<CTestDrvDlg>([](CTestDrvDlg& d) {
        d.CheckDlgButton(1633, 1);
        d.OnOK();
    });
    CDriverOperation().TrialRunSetup();
    EXPECT_EQ(sim.Transcript(), QStringList({"L88\r\n", "L9M 1019\r\n", "L7 23 2\r\n", "S7\r\n"}));
    ASSERT_EQ(sim.BoxIds(), std::vector<int>({3111}));
    EXPECT_EQ(sim.boxes().Records()[0].text, QStringLiteral("Command [S7] failed."));
}

TEST_F(DriverOperationTest, OffsetTextWrapsBeyondHalfATurn)
{
    const struct {
        long position;
        long half;
        long full;
        const char* text;
    } cases[] = {{270335, 270335, 540672, "270335"}, {270336, 270335, 540672, "-270336"},
                 {540000, 270335, 540672, "-672"},   {2097152, 2097151, 4194304, "-2097152"},
                 {12, 2097151, 4194304, "12"}};
    // Values above half a turn have a full turn taken off: 270336 - 540672 gives -270336 and
    // 540000 - 540672 gives -672, while 270335, exactly half, and 12 are kept as they are.
    for (const auto& c : cases)
        EXPECT_EQ(CDriverOperation::OffsetText(c.position, c.half, c.full), QString::fromLatin1(c.text));
}

TEST_F(DriverOperationTest, HomeOffsetFromTheCurrentPosition)
{
    sim.engine().SetParam(3, QStringLiteral("100"));
    sim.engine().SetPosition(300000);
    QString title;
    dialogs.On<COriginPosOffsetDlg>([&](COriginPosOffsetDlg& d) {
        title = d.GetDlgItemText(1637);
        d.CheckDlgButton(1636, 1);
        d.OnOK();
    });
    // Parameter 3 holds the current offset 100, shown in the dialog title; checking control 1636
    // takes the offset from the position 300000, and the written -240672 is 300000 - 540672, the
    // same wrap as the 540000 case above.
    CDriverOperation().SetHomeOffset(&sim.dlg(), QStringLiteral("P type"));
    EXPECT_EQ(title, QStringLiteral("Current position\n100 pulse"));
    EXPECT_EQ(sim.Transcript(), QStringList({"L9 3\r\n", "L3\r\n", "L7 3 -240672\r\n"}));
    ASSERT_EQ(sim.BoxIds(), std::vector<int>({3020, 0}));
    EXPECT_TRUE(sim.boxes().Records()[1].text.contains(QStringLiteral("\n  -240672 Pulse.")));
}

// P type reads and writes parameter 3 and D type parameter 10; mode 5 needs no M5 before moving by
// hand, and the last command puts back the mode read at the start, M1 for 5 and M3 for 3.
TEST_F(DriverOperationTest, HomeOffsetByHandRestoresTheMode)
{
    const struct {
        int mode;
        const char* type;
        const char* read;
        const char* restore;
    } cases[] = {{5, "P type", "L9 3\r\n", "M1\r\n"}, {3, "D type", "L9 10\r\n", "M3\r\n"}};
    for (const auto& c : cases) {
        sim.ClearTranscript();
        sim.boxes().Clear();
        sim.engine().SetMode(c.mode);
        sim.engine().SetPosition(1000);
        dialogs.On<COriginPosOffsetDlg>([](COriginPosOffsetDlg& d) { d.OnOK(); });
        // 3020, then 3022 OK, confirmation No, 3022 OK, confirmation Yes.
        for (int a : {IDOK, IDOK, IDNO, IDOK, IDYES})
            sim.boxes().Answer(a);
        CDriverOperation().SetHomeOffset(&sim.dlg(), QString::fromLatin1(c.type));
        QStringList expected = {QString::fromLatin1(c.read), "L21\r\n"};
        if (c.mode != 5)
            expected << "M5\r\n";
        // Takes the parameter number from the read command: "L9 10\r\n".mid(3) is "10\r\n",
        // trimmed to "10", so the write names the same parameter the read did.
        const QString param = QString::fromLatin1(c.read).mid(3).trimmed();
        expected << "L3\r\n" << "L3\r\n" << QStringLiteral("L7 %1 1000\r\n").arg(param) << QString::fromLatin1(c.restore);
        EXPECT_EQ(sim.Transcript(), expected) << c.type;
    }
}

TEST_F(DriverOperationTest, HomeOffsetStopsWhenTheModeCannotBeRead)
{
    dialogs.On<COriginPosOffsetDlg>([](COriginPosOffsetDlg& d) { d.OnOK(); });
    sim.engine().ForceRefusal(QStringLiteral("L21"));
    // The mode query is refused, so the operation stops before any servo off and writes no offset.
    CDriverOperation().SetHomeOffset(&sim.dlg(), QStringLiteral("RP type"));
    // No servo off, no refusal sent back as a mode.
    EXPECT_EQ(sim.Transcript(), QStringList({"L9 3\r\n", "L21\r\n"}));
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3020, 3111}));
}

TEST_F(DriverOperationTest, ProgramListSkipsTheHeaderWord)
{
    const struct {
        QString list;
        QStringList items;
        bool okEnabled;
    } cases[] = {{"[003] 1 2 10 ", {"1", "2", "10"}, true}, {"[000]", {"No Program"}, false}, {"", {"No Program"}, false}};
    for (const auto& c : cases) {
        QStringList items;
        bool ok = false;
        dialogs.On<CPrgSelectDlg>([&](CPrgSelectDlg& d) {
            for (int i = 0; i < d.m_cbPrg->count(); ++i)
                items << d.m_cbPrg->itemText(i);
            ok = d.GetDlgItem(IDOK)->isEnabled();
            d.OnOK();
        });
        CPrgSelectDlg dlg;
        dlg.m_strPrgList = c.list;
        dlg.DoModal();
        EXPECT_EQ(items, c.items) << c.list.toStdString();
        EXPECT_EQ(ok, c.okEnabled);
        // With programs listed, the first item is selected when the dialog opens, so OK gives "1".
        if (c.okEnabled) {
            EXPECT_EQ(dlg.m_strPrgNo, QStringLiteral("1"));
        }
    }
}

} // namespace
