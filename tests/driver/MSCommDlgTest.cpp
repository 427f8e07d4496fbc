/*
 * Covers CMSCommDlg's serial link: the settings text it builds from Setting.ini, the choice of
 * port, line-by-line reply reading, and the time-outs that close the port, show box 3018 and mark
 * the state offline. It also checks the capture modes, which file incoming lines into a ring or
 * numeric values only through the event loop, and the rules that one exchange runs at a time and a
 * command holds a single line. SimLink supplies the simulated driver, a clock whose sleeps are
 * read through Slept(), and a recorder of message boxes. LinkSetupTest moves every settings source
 * into a temporary folder and puts it back afterwards.
 */
#include "driver/MSCommDlg.h"

#include "driver/OfflineState.h"
#include "platform/ComPortMap.h"
#include "platform/StringTable.h"
#include "platform/TermiosSerialBackend.h"
#include "shell/common/Utilities.h"
#include "support/SimLink.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

const QString kComErr = QStringLiteral("Com Err");

// ---------------------------------------------------------------------------
// Settings text and port choice read Setting.ini, the registry and the port
// list; all of them are moved into a temporary folder.
class LinkSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three variables are saved before being overwritten, so TearDown can restore what the
        // process had.
        for (const char* name : {"XDG_CONFIG_HOME", "RVSUITE_SETTING_INI", "RVSUITE_SYSTEM_CONF"})
            m_env.Save(name);
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        qputenv("RVSUITE_SETTING_INI", Ini().toUtf8());
        qputenv("RVSUITE_SYSTEM_CONF", Path("system.conf").toUtf8());
        // The lister returns m_systemPorts by reference to this fixture, so a test can change the
        // listed ports after SetUp.
        ComPortMap::SetSystemPortLister([this] { return m_systemPorts; });
    }
    void TearDown() override
    {
        // Clearing the lister in TearDown stops later tests from calling into a fixture that no
        // longer exists.
        ComPortMap::SetSystemPortLister({});
        m_env.Restore();
    }
    QString Path(const char* relative) const { return m_dir.filePath(QString::fromUtf8(relative)); }
    QString Ini() const { return Path("Setting.ini"); }
    void WriteIni(const QByteArray& body)
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each file starts with the section header, so an empty body gives a file whose section is
        // empty.
        f.write("[SerialPortSetting]\r\n" + body);
    }
    ScopedEnv m_env;
    QTemporaryDir m_dir;
    ComPortMap::SystemPortList m_systemPorts;
};

TEST_F(LinkSetupTest, SettingsTextFromSettingIni)
{
    // With no file the text matches that of an empty section.
    EXPECT_EQ(CMSCommDlg::ReadSettingsText(Ini()), "9600,o,7,1");   // no file

    const struct {
        const char* body;
        const char* expected;
    } cases[] = {
        {"", "9600,o,7,1"},
        {"BaudRate=1\r\n", "4800,o,7,1"},
        {"BaudRate=3\r\n", "14400,o,7,1"},
        {"BaudRate=7\r\nParity=1\r\nData=2\r\n", "115200,n,8,1"},
        {"BaudRate=10\r\nParity=3\r\n", "921600,e,7,1"},
        {"BaudRate=0\r\n", "9600,o,7,1"},
        {"BaudRate=11\r\n", "9600,o,7,1"},
        {"BaudRate=fast\r\nParity=4\r\n", "9600,m,7,1"},
        {"Parity=5\r\nData=3\r\n", "9600,s,7,1"},
        {"Parity=6\r\nStopBit=2\r\n", "9600,o,7,1.5"},
        {"StopBit=3\r\n", "9600,o,7,2"},
        {"StopBit=4\r\n", "9600,o,7,1"},
    };
    // BaudRate 1, 3, 7 and 10 select 4800, 14400, 115200 and 921600; 0, 11 and "fast" fall back to
    // 9600. Parity 1/3/4/5 give n/e/m/s and 6 keeps o; Data 2 gives 8 and 3 keeps 7; StopBit 2
    // gives 1.5, 3 gives 2 and 4 gives 1.
    for (const auto& c : cases) {
        WriteIni(c.body);
        EXPECT_EQ(CMSCommDlg::ReadSettingsText(Ini()), QString::fromLatin1(c.expected)) << c.body;
    }
}

TEST_F(LinkSetupTest, InitUsesStoredPortElseLowestListedPort)
{
    WriteIni("BaudRate=7\r\n");
    {
        ASSERT_EQ(SaveLastComPort(5), 0);
        CMSCommDlg dlg;
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.Settings(), "115200,o,7,1");
        // Stored port 5 is taken as it is, and OnInitDialog sets the port and settings without
        // opening it.
        EXPECT_EQ(dlg.Comm().GetCommPort(), 5);
        EXPECT_EQ(dlg.Comm().GetSettings(), "115200,o,7,1");
        EXPECT_FALSE(dlg.IsPortOpen());
    }
    {
        ASSERT_EQ(SaveLastComPort(0), 0);
        m_systemPorts = {{.portName = QStringLiteral("ttyS3")}, {.portName = QStringLiteral("ttyS6")}};
        CMSCommDlg dlg;
        dlg.OnInitDialog();
        // Stored 0 counts as none, so the lowest listed port is chosen: ttyS3 becomes port 4.
        EXPECT_EQ(dlg.Comm().GetCommPort(), 4);
        EXPECT_FALSE(dlg.IsPortOpen());
    }
    {
        m_systemPorts.clear();
        CMSCommDlg dlg;
        dlg.Comm().SetCommPort(9);
        dlg.OnInitDialog();
        // The stored value is still 0 and no ports are listed, so the port set before OnInitDialog
        // stays.
        EXPECT_EQ(dlg.Comm().GetCommPort(), 9);   // left as it was
        EXPECT_FALSE(dlg.IsPortOpen());
    }
}

TEST_F(LinkSetupTest, RefusedStoredPortStillGetsTheSettingsText)
{
    // A stored port number the control refuses must not cost the settings:
    // the next Reset would open the port at the control's default speed.
    WriteIni("BaudRate=7\r\nData=2\r\n");
    ASSERT_EQ(SaveLastComPort(-3), 0);
    CMSCommDlg dlg;
    dlg.OnInitDialog();
    // The stored port -3 is refused, yet the ini's speed and data bits still reach the control.
    EXPECT_EQ(dlg.Comm().GetSettings(), "115200,o,8,1");
    EXPECT_FALSE(dlg.IsPortOpen());
}

// ---------------------------------------------------------------------------
// Replies and time-outs.

TEST(MSCommDlg, ReplyLinesAsTheDriverSendsThem)
{
    SimLink link;
    link.engine().ForceRawReply("A", "123\r\n");
    link.engine().ForceRawReply("B", "\n");
    link.engine().ForceRawReply("C", "first\r\nsecond\r\n");

    link.dlg().SendData("A\r\n");
    // A CR LF ending is stripped, and a lone "\n" gives an empty line.
    EXPECT_EQ(link.dlg().RecvData(), "123");
    link.dlg().SendData("B\r\n");
    EXPECT_EQ(link.dlg().RecvData(), "");
    link.dlg().SendData("C\r\n");
    EXPECT_EQ(link.dlg().RecvData(), "first");
    const DWORD before = link.Slept();
    // Both lines came in one burst; the second is already buffered, so RecvData returns it without
    // sleeping.
    EXPECT_EQ(link.dlg().RecvData(), "second");   // already complete: no wait
    EXPECT_EQ(link.Slept(), before);
    EXPECT_TRUE(link.boxes().Records().empty());
    EXPECT_EQ(link.Transcript(), QStringList({"A\r\n", "B\r\n", "C\r\n"}));
}

TEST(MSCommDlg, ReplyIsTakenWhenItArrivesNotAtTheNextPoll)
{
    SimLink link;
    link.backend().SetReplyDelay(237);
    QString reply;
    EXPECT_TRUE(link.dlg().Query("L21\r\n", reply));
    EXPECT_EQ(reply, "M1");
    // With a 237 ms delay exactly 237 ms pass; waiting in whole 100 ms polls would have taken 300.
    EXPECT_EQ(link.Slept(), 237u);
}

TEST(MSCommDlg, NoAnswerGivesUpAfterAboutTenSeconds)
{
    SimLink link;
    // The offline flag is cleared first so that the 1 read later can only come from the time-out.
    TheOfflineState().SetOffline(0);
    link.engine().SetSilent(true);
    link.dlg().SendData("L21\r\n");
    EXPECT_EQ(link.dlg().RecvData(), kComErr);
    EXPECT_EQ(link.Slept(), 10100u);   // 101 empty polls of 100 ms
    EXPECT_FALSE(link.dlg().IsPortOpen());
    EXPECT_EQ(TheOfflineState().IsOffline(), 1);
    ASSERT_EQ(link.boxes().Records().size(), 1u);
    const MessageBoxRecord& box = link.boxes().Records()[0];
    EXPECT_EQ(box.id, 3018);
    EXPECT_EQ(box.text, LoadStringId(3018));
    EXPECT_EQ(box.caption, LoadStringId(3053));
    EXPECT_EQ(box.Icon(), MB_ICONERROR);

    // Closed now: silent "Com Err", nothing sent.
    link.ClearTranscript();
    // The time-out closed the port, so the next exchange writes nothing and raises no second box.
    link.dlg().SendData("L21\r\n");
    EXPECT_EQ(link.dlg().RecvData(), kComErr);
    EXPECT_TRUE(link.Transcript().isEmpty());
    EXPECT_EQ(link.boxes().Records().size(), 1u);
}

TEST(MSCommDlg, LineWithoutLineFeedGivesUpAfterAboutTwentySeconds)
{
    SimLink link;
    link.engine().ForceRawReply("L12 5", "O5;G90A1");
    link.dlg().SendData("L12 5\r\n");
    EXPECT_EQ(link.dlg().RecvData(), kComErr);
    // Characters without a line feed use the longer wait: 2001 polls of 10 ms make 20010 ms.
    EXPECT_EQ(link.Slept(), 20010u);   // 2001 polls of 10 ms
    EXPECT_EQ(link.BoxIds(), std::vector<int>({3018}));
}

TEST(MSCommDlg, SlowLongReplyIsNotCutOffByItsCharacters)
{
    // Characters that trickle in keep each poll at its full length, so a
    // long program line at a low baud rate still has its 20 s.
    SimLink link;
    const QByteArray head = "O7;" + QByteArray(300, 'G');
    link.engine().ForceRawReply("L12 7", head);
    link.dlg().SendData("L12 7\r\n");
    for (int i = 0; i < 30; ++i)
        link.backend().Inject("G", 100 * (i + 1));
    link.backend().Inject(";\r\n", 3500);
    // The reply is the head plus the 30 injected characters, and the wait ends at 3500 ms when the
    // line feed comes, well under the 20 s limit.
    EXPECT_EQ(link.dlg().RecvData(), QString::fromLatin1(head) + QString(30, u'G') + ";");
    EXPECT_EQ(link.Slept(), 3500u);
}

// ---------------------------------------------------------------------------
// Capture modes.

TEST(MSCommDlg, ModeTwoFilesLinesInTheRingAndPassesOnlyTheMonitorCommand)
{
    SimLink link;
    link.engine().SetIoMonitorLinesPerRequest(3);
    link.dlg().SetRecvMode(2);
    link.dlg().SendData("L9 40\r\n");
    // In mode 2 any command other than "L81" is neither written nor waited for: RecvData returns
    // "Com Err" at once with no box.
    EXPECT_TRUE(link.Transcript().isEmpty());
    const DWORD before = link.Slept();
    EXPECT_EQ(link.dlg().RecvData(), kComErr);
    EXPECT_EQ(link.Slept(), before);
    EXPECT_TRUE(link.boxes().Records().empty());

    link.dlg().SendData("L81\r\n");
    EXPECT_EQ(link.Transcript(), QStringList({"L81\r\n"}));
    link.Pump();
    // Lines are filed into m_pLines only when Pump runs the event loop, and mode 2 stays on after
    // them.
    EXPECT_EQ(link.dlg().GetSampleCount(), 3);
    EXPECT_EQ(link.dlg().m_pLines[0], "0 0000 0000 0");
    EXPECT_EQ(link.dlg().GetRecvMode(), 2);
}

TEST(MSCommDlg, RingWrapsAfterThirtyThousandLines)
{
    SimLink link;
    link.dlg().SetRecvMode(2);
    QByteArray lines;
    // 30001 lines fill the ring and then overwrite slot 0, so the count wraps to 1 while slot 1
    // still holds "1".
    for (int i = 0; i < CMSCommDlg::kLineRingSize + 1; ++i)
        lines += QByteArray::number(i) + "\r\n";
    link.backend().Inject(lines);
    link.Pump();
    EXPECT_EQ(link.dlg().GetSampleCount(), 1);
    EXPECT_EQ(link.dlg().m_pLines[0], "30000");
    EXPECT_EQ(link.dlg().m_pLines[1], "1");
    EXPECT_EQ(link.dlg().m_pLines[29999], "29999");
    EXPECT_EQ(link.dlg().GetRecvMode(), 2);
}

TEST(MSCommDlg, NumericCaptureModesStoreAThousandValuesThenEnd)
{
    for (int mode : {1, 3}) {
        SimLink link;
        std::vector<int> samples(1000);
        // Samples run from -500 to 999·3 - 500 = 2497, so the first and last slots show that all
        // 1000 were stored in order.
        for (int i = 0; i < 1000; ++i)
            samples[i] = i * 3 - 500;
        link.engine().SetSpeedSamples(samples);
        link.dlg().SetRecvMode(mode);
        link.dlg().SendData(mode == 1 ? "L15\r\n" : "L80 66\r\n");
        EXPECT_EQ(link.dlg().GetRecvMode(), mode);   // filed only through the event loop
        link.Pump();
        EXPECT_EQ(link.dlg().GetRecvMode(), 0) << mode;
        EXPECT_EQ(link.dlg().m_pValues[0], -500);
        EXPECT_EQ(link.dlg().m_pValues[999], 2497);
        // The closing line was read and discarded: nothing waits in the buffer.
        QString reply;
        EXPECT_TRUE(link.dlg().Query("L21\r\n", reply));
        EXPECT_EQ(reply, "M1");
    }
}

TEST(MSCommDlg, ModeThreeStopsOnlyAtTheLineAfterTheThousandth)
{
    SimLink link;
    link.dlg().SetRecvMode(3);
    QByteArray lines;
    // Each line is "  +N" followed by junk; m_pValues[999] == 999 shows that leading spaces, the
    // plus sign and trailing characters are ignored.
    for (int i = 0; i < 1000; ++i)
        lines += "  +" + QByteArray::number(i) + "x\r\n";
    link.backend().Inject(lines);
    link.Pump();
    EXPECT_EQ(link.dlg().GetRecvMode(), 3);
    EXPECT_EQ(link.dlg().m_pValues[999], 999);
    link.backend().Inject("-77\r\n");
    link.Pump();
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_EQ(link.dlg().m_pValues[999], 999);   // the 1001st is not stored

    // Mode 1 ends after its 1000th line.
    link.dlg().SetRecvMode(1);
    link.backend().Inject(lines);
    link.Pump();
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
}

TEST(MSCommDlg, LinesArrivingWhileIdleAreDiscarded)
{
    SimLink link;
    // While idle, the complete line "999" is dropped but the partial "half" stays buffered and
    // joins the next reply's "-line".
    link.backend().Inject("999\r\nhalf");
    link.Pump();
    link.engine().ForceRawReply("L21", "-line\r\n");
    QString reply;
    EXPECT_TRUE(link.dlg().Query("L21\r\n", reply));
    EXPECT_EQ(reply, "half-line");   // the partial line stays for the next reply
}

TEST(MSCommDlg, ReceiveNoticeNeverRunsInsideRecvData)
{
    SimLink link;
    int notices = 0;
    QObject::connect(&link.dlg().Comm(), &CMSComm::OnComm, [&] { ++notices; });
    link.backend().SetReplyDelay(50);
    link.dlg().SetRecvMode(1);   // a notice inside would file the reply away
    link.dlg().SetRecvMode(0);
    link.dlg().SendData("L21\r\n");
    // RecvData reads the reply itself, so the receive notice does not fire during it.
    EXPECT_EQ(link.dlg().RecvData(), "M1");
    EXPECT_EQ(notices, 0);
    link.Pump();
    // The notice comes only from the event loop, once per pending reply.
    EXPECT_EQ(notices, 1);
}

TEST(MSCommDlg, ErrorEventClosesThePortWithoutAMessage)
{
    SimLink link;
    link.dlg().SetRecvMode(2);
    link.backend().Inject("1 0 0 0\r\n");
    link.Pump();
    TheOfflineState().SetOffline(0);
    link.backend().InjectError(CommEvent::Overrun);
    EXPECT_TRUE(link.dlg().IsPortOpen());   // only through the event loop
    link.Pump();
    // The error event is handled on Pump: it closes the port, sets offline and ends capture mode 2
    // without a box.
    EXPECT_FALSE(link.dlg().IsPortOpen());
    EXPECT_EQ(TheOfflineState().IsOffline(), 1);
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_EQ(link.dlg().m_pLines[0], "1 0 0 0");   // captured data stays
    EXPECT_TRUE(link.boxes().Records().empty());
}

TEST(MSCommDlg, ErrorEventOfAPortSinceReopenedIsDropped)
{
    // The event belonged to the port that was closed; the one opened since is fine.
    SimLink link;
    link.backend().InjectError(CommEvent::Overrun);
    // Reset reopens the port before the queued error is handled, so the event is dropped and the
    // new port keeps working.
    link.dlg().Reset();
    link.Pump();
    EXPECT_TRUE(link.dlg().IsPortOpen());
    QString reply;
    EXPECT_TRUE(link.dlg().Query("L21\r\n", reply));
}

TEST(MSCommDlg, ResetReopensAndDisconnectMarksOffline)
{
    SimLink link(RvType::RP, SimLink::Port::Closed);
    EXPECT_FALSE(link.dlg().IsPortOpen());
    link.dlg().Reset();
    EXPECT_TRUE(link.dlg().IsPortOpen());
    EXPECT_EQ(link.backend().LastSettings().baud, 9600);
    // Opening a closed port leaves the offline flag at 0.
    EXPECT_EQ(TheOfflineState().IsOffline(), 0);   // opening does not clear nor set it
    link.dlg().Reset();   // closes first, then opens again
    EXPECT_TRUE(link.dlg().IsPortOpen());
    EXPECT_EQ(link.backend().OpenCount(), 2);
    // The second Reset closes the open port before reopening it, and that close is what sets
    // offline to 1.
    EXPECT_EQ(TheOfflineState().IsOffline(), 1);
}

TEST(MSCommDlg, OneAndAHalfStopBitsLeaveThePortClosed)
{
    SimLink link(RvType::RP, SimLink::Port::Closed);
    QTemporaryDir dir;
    const QString ini = dir.filePath("Setting.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SerialPortSetting]\nStopBit=2\n");
    f.close();
    EXPECT_EQ(CMSCommDlg::ReadSettingsText(ini), "9600,o,7,1.5");
    link.dlg().Comm().SetSettings("9600,o,7,1.5");
    link.dlg().Reset();
    EXPECT_FALSE(link.dlg().IsPortOpen());
    // With 1.5 stop bits Reset never calls the backend's open, and RecvData then fails silently
    // with "Com Err".
    EXPECT_EQ(link.backend().OpenCount(), 0);
    EXPECT_EQ(link.dlg().RecvData(), kComErr);
    EXPECT_TRUE(link.boxes().Records().empty());
}

TEST(MSCommDlg, IdleTimeCountsFromTheLastSendOrReceive)
{
    SimLink link;
    link.dlg().SendData("S1\r\n");
    link.clock().Advance(300);
    EXPECT_EQ(link.dlg().GetIdleTime(), 300u);
    link.Pump();   // the reply's notice is a receive event
    link.clock().Advance(40);
    // GetIdleTime restarts at the send and again when Pump delivers the reply, so 40 ms after the
    // pump it reads 40.
    EXPECT_EQ(link.dlg().GetIdleTime(), 40u);
}

TEST(MSCommDlg, ClearRecvBufferDropsUnreadCharacters)
{
    SimLink link;
    link.backend().Inject("stale\r\n");
    // The unread "stale" line is discarded, so the Query's reply is the driver's own answer.
    link.dlg().ClearRecvBuffer();
    QString reply;
    EXPECT_TRUE(link.dlg().Query("L21\r\n", reply));
    EXPECT_EQ(reply, "M1");
}

TEST(MSCommDlg, APortIsOpenedByOneLinkAtATime)
{
    // Two programs on one port would take each other's reply characters.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString device = QString::fromLocal8Bit(ptsname(master));
    SerialSettings settings;
    TermiosSerialBackend first, second;
    first.OpenDevice(device, settings);
    EXPECT_THROW(second.OpenDevice(device, settings), CCommException);
    EXPECT_FALSE(second.IsOpen());
    first.Close();
    EXPECT_NO_THROW(second.OpenDevice(device, settings));
    EXPECT_TRUE(second.IsOpen());
    second.Close();
    ::close(master);
}

// ---------------------------------------------------------------------------
// One exchange at a time.

TEST(MSCommDlg, PollFiringDuringASendIsRefusedAndLeavesTheExchangeIntact)
{
    SimLink link;
    link.backend().SetDrainPolls(3);
    link.engine().SetParam(7, "1234");
    bool busyInside = false;
    QString nestedReply;
    BOOL nestedResult = TRUE;
    // The queued lambda runs inside the outer Query's wait: IsBusy reports true there, and the
    // nested Query fails with "Com Err" without writing anything.
    QMetaObject::invokeMethod(&link.dlg(), [&] {
        busyInside = link.dlg().IsBusy();
        nestedResult = link.dlg().Query("L21\r\n", nestedReply);
    }, Qt::QueuedConnection);

    QString reply;
    EXPECT_TRUE(link.dlg().Query("L9 7\r\n", reply));
    EXPECT_EQ(reply, "1234");
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(nestedReply, kComErr);
    EXPECT_EQ(link.Transcript(), QStringList({"L9 7\r\n"}));
    EXPECT_TRUE(link.dlg().IsPortOpen());
    EXPECT_TRUE(link.boxes().Records().empty());
    // The busy flag clears once the outer exchange returns.
    EXPECT_FALSE(link.dlg().IsBusy());
}

TEST(MSCommDlg, CommandWithAnEmbeddedLineEndIsNeverSent)
{
    SimLink link;
    link.dlg().SendData("L7 1 1\r\nL17 9999\r\n");
    EXPECT_TRUE(link.backend().Written().isEmpty());
    // A send-only command with a line break inside is never written, and RecvData returns "*"
    // immediately, with 0 ms slept.
    EXPECT_EQ(link.dlg().RecvData(), "*");   // refused at once, no time-out
    EXPECT_EQ(link.Slept(), 0u);

    QString reply;
    // A lone "\r" in the middle is refused the same way.
    EXPECT_FALSE(link.dlg().Query("L9 1\rL17 9999\r\n", reply));
    EXPECT_EQ(reply, "*");
    // A refused send-only command does not poison the next exchange.
    link.dlg().SendData("S1\nS2\r\n");
    EXPECT_TRUE(link.dlg().Query("L21\r\n", reply));
    EXPECT_EQ(reply, "M1");
    // After the refused "S1\nS2" the next Query still gets "M1", and "L21" is the only command
    // written.
    EXPECT_EQ(link.Transcript(), QStringList({"L21\r\n"}));
    EXPECT_TRUE(link.dlg().IsPortOpen());
}

TEST(MSCommDlg, EmbeddedLineEndOnAClosedPortIsALinkFailure)
{
    SimLink link(RvType::RP, SimLink::Port::Closed);
    QString reply;
    // On a closed port the failure is the link's "Com Err" rather than the "*" of an open port,
    // and no box is shown.
    EXPECT_FALSE(link.dlg().Query("L9 1\r\nL17 9999\r\n", reply));
    EXPECT_EQ(reply, kComErr);
    EXPECT_TRUE(link.boxes().Records().empty());
}

TEST(MSCommDlg, IdleCharactersWithoutALineFeedDoNotPileUp)
{
    SimLink link;
    // Unlike "half" in the idle test, kMaxPartialLine + 1 characters with no line feed are not
    // kept in front of the next reply: the Query gets exactly "M1".
    link.backend().Inject(QByteArray(CMSCommDlg::kMaxPartialLine + 1, 'x'));
    link.Pump();
    QString reply;
    EXPECT_TRUE(link.dlg().Query("L21\r\n", reply));
    EXPECT_EQ(reply, "M1");
}

TEST(MSCommDlg, SingleCommandLineRule)
{
    // A command may end with "\r\n", "\n" or nothing; a second line end, or a "\r" or "\n" before
    // the end, is rejected.
    EXPECT_TRUE(CMSCommDlg::IsSingleCommandLine("L21\r\n"));
    EXPECT_TRUE(CMSCommDlg::IsSingleCommandLine("L21"));
    EXPECT_TRUE(CMSCommDlg::IsSingleCommandLine("L21\n"));
    EXPECT_FALSE(CMSCommDlg::IsSingleCommandLine("L21\r\n\r\n"));
    EXPECT_FALSE(CMSCommDlg::IsSingleCommandLine("L11 O1;G90\rM30;\r\n"));
    EXPECT_FALSE(CMSCommDlg::IsSingleCommandLine("L11 O1;\nL17 9999"));
}

} // namespace

// A driver that answers one command with several lines: the caller reads the
// first, and the rest must not be taken as the reply to the next command.
TEST(MSCommDlgStaleLines, ExtraLinesOfAnEarlierReplyAreNotTheNextReply)
{
    SimLink link(RvType::P);
    link.engine().ForceReplyLines(QStringLiteral("L99"),
                                  {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    QString reply;
    ASSERT_TRUE(link.dlg().Query(QStringLiteral("L99\r\n"), reply));
    EXPECT_EQ(reply, QStringLiteral("first"));
    // The next reply must not be either of the two lines left over from "L99".
    ASSERT_TRUE(link.dlg().Query(QStringLiteral("L21\r\n"), reply));
    EXPECT_NE(reply, QStringLiteral("second"));
    EXPECT_NE(reply, QStringLiteral("third"));
}
