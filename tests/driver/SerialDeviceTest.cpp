// The link on real serial devices: why a port does not open (through the
// back end's failure seam, a missing device, a held lock, a shell's terminal),
// the lock files shared with the other serial tools, and a device that hangs
// up in the middle of a transfer (a pseudo-terminal whose other end a
// stand-in driver closes).
#include "driver/MSCommDlg.h"

#include "driver/ComPortList.h"
#include "driver/DriverOperation.h"
#include "driver/OfflineState.h"
#include "platform/Clock.h"
#include "platform/ComPortMap.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TermiosSerialBackend.h"
#include "support/FileBytes.h"
#include "support/RvsimProcess.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kComErr = QStringLiteral("Com Err");

// COM numbers live in a temporary folder; the link uses the termios back end.
class SerialDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env.Set("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")));
        ComPortMap::SetSystemPortLister([] { return ComPortMap::SystemPortList(); });
        // Lock folders of the test's own: the system's lock folder for ours,
        // and a second folder where other tools may keep theirs.
        for (const char* folder : {"lock", "lock2"})
            QDir().mkpath(m_dir.filePath(QString::fromLatin1(folder)));
        TermiosSerialBackend::SetLockFolders({{m_dir.filePath(QStringLiteral("lock"))},
                                              {m_dir.filePath(QStringLiteral("lock2"))}});
        m_link.Comm().SetBackend(std::make_unique<TermiosSerialBackend>());
        m_offlineBefore = TheOfflineState().IsOffline();
    }
    void TearDown() override
    {
        TermiosSerialBackend::SetFaultInjector({});
        TermiosSerialBackend::SetOwnerLookup({});
        TermiosSerialBackend::SetLockFolders(TermiosSerialBackend::SystemLockFolders());
        ComPortMap::SetSystemPortLister({});
        TheOfflineState().SetOffline(m_offlineBefore);
    }
    // A file standing in for a device node, registered as COM com.
    QString FakeDevice(int com)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("dev")));
        const QString node = m_dir.filePath(QStringLiteral("dev/ttyUSB0"));
        QFile f(node);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(ComPortMap::Register(com, node));
        return QFileInfo(node).canonicalFilePath();
    }

    QTemporaryDir m_dir;
    ScopedEnv m_env;
    ScriptedMessageBoxes m_boxes;
    CMSCommDlg m_link;
    int m_offlineBefore = 0;
};

// The user may not open the device, which has this owner, group and mode.
void RefuseAccess(const QString& user, const QString& group, unsigned gid, unsigned mode)
{
    TermiosSerialBackend::SetFaultInjector([](auto step) { return step == TermiosSerialBackend::Step::Open ? EACCES : 0; });
    TermiosSerialBackend::SetOwnerLookup([=](const QString&, TermiosSerialBackend::NodeOwner& owner) {
        owner = {user, group, gid, S_IFCHR | mode};
        return true;
    });
}

TEST_F(SerialDeviceTest, APortThatDoesNotOpenSaysWhyAndWhatToDo)
{
    const QString node = FakeDevice(10);
    const QString missing = m_dir.filePath(QStringLiteral("dev/ttyUSB7"));
    const QString joinGroup = QStringLiteral("You may not use %1: it belongs to the group %2. Add yourself to that group "
                                             "with \"sudo usermod -aG %2 $USER\", then log out and in again.");
    const QString askAdministrator = QStringLiteral("You may not use %1 (owner %2, group %3, mode %4). Ask the "
                                                    "administrator to give you access to it, for example with a udev rule.");
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString reason;
    } cases[] = {
        // Joining the group helps only where the group may read and write,
        // and root's group is never one to join.
        {"permission, the group may use it", [] { RefuseAccess("root", "dialout", 20, 0660); },
         joinGroup.arg(node, QStringLiteral("dialout"))},
        {"permission, root's device", [] { RefuseAccess("root", "root", 0, 0600); },
         askAdministrator.arg(node, QStringLiteral("root"), QStringLiteral("root"), QStringLiteral("0600"))},
        {"permission, root's group may use it", [] { RefuseAccess("root", "root", 0, 0660); },
         askAdministrator.arg(node, QStringLiteral("root"), QStringLiteral("root"), QStringLiteral("0660"))},
        {"permission, the group may only read", [] { RefuseAccess("uucp", "dialout", 20, 0640); },
         askAdministrator.arg(node, QStringLiteral("uucp"), QStringLiteral("dialout"), QStringLiteral("0640"))},
        {"held by another program (TIOCEXCL)",
         [] { TermiosSerialBackend::SetFaultInjector([](auto step) { return step == TermiosSerialBackend::Step::Open ? EBUSY : 0; }); },
         node + QStringLiteral(" is in use by another program. Close that program, then try again.")},
        {"flock held",
         [] { TermiosSerialBackend::SetFaultInjector([](auto step) { return step == TermiosSerialBackend::Step::Lock ? EWOULDBLOCK : 0; }); },
         node + QStringLiteral(" is in use by another program. Close that program, then try again.")},
        {"unplugged",
         [&] { ASSERT_TRUE(ComPortMap::Register(10, missing)); },
         missing + QStringLiteral(" is not there: check that the serial adapter is plugged in, then try again.")},
        {"not a serial device",
         [] {},
         QStringLiteral("%1 could not be opened: %2.").arg(node, QString::fromLocal8Bit(std::strerror(ENOTTY)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ComPortMap::Register(10, node));
        c.arrange();
        m_link.Connect(10);
        m_link.Reset();
        TermiosSerialBackend::SetFaultInjector({});
        TermiosSerialBackend::SetOwnerLookup({});
        EXPECT_FALSE(m_link.IsPortOpen());
        EXPECT_EQ(m_link.OpenFailureText(), c.reason);
        // The message of the caller stays as it is; the reason follows on its own line.
        EXPECT_EQ(m_link.OpenFailureMessage(3018), LoadStringId(3018) + u'\n' + c.reason);
    }
    EXPECT_TRUE(m_boxes.Records().empty());   // opening itself shows nothing
}

TEST_F(SerialDeviceTest, TheQuestionToOpenThePortAgainCarriesTheReasonItDidNotOpen)
{
    const QString node = FakeDevice(10);
    TermiosSerialBackend::SetFaultInjector([](auto step) { return step == TermiosSerialBackend::Step::Open ? EACCES : 0; });
    m_link.Connect(10);
    m_link.Reset();
    const QString reason = m_link.OpenFailureText();
    ASSERT_FALSE(reason.isEmpty());

    // OK tries again and fails the same way; Cancel gives up.
    m_boxes.Answer(IDOK);
    m_boxes.Answer(IDCANCEL);
    EXPECT_FALSE(CDriverOperation().EnsureConnected(&m_link));
    ASSERT_EQ(m_boxes.Ids(), (std::vector<int>{3000, 3000}));
    for (const MessageBoxRecord& r : m_boxes.Records())
        EXPECT_EQ(r.text, LoadStringId(3000) + u'\n' + reason);

    // A link that was open and then closed has no reason to give.
    TermiosSerialBackend::SetFaultInjector({});
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_TRUE(ComPortMap::Register(11, QString::fromLocal8Bit(::ttyname(slave))));
    m_link.Connect(11);
    m_link.Reset();
    ASSERT_TRUE(m_link.IsPortOpen());
    m_link.DisConnect();
    ::close(slave);
    ::close(master);
    m_boxes.Clear();
    m_boxes.Answer(IDCANCEL);
    EXPECT_FALSE(CDriverOperation().EnsureConnected(&m_link));
    ASSERT_EQ(m_boxes.Records().size(), 1u);
    EXPECT_EQ(m_boxes.Records()[0].text, LoadStringId(3000));
}

TEST_F(SerialDeviceTest, APortInUseNamesTheProgramHoldingItsLock)
{
    const QString node = FakeDevice(10);
    const QString lockPath = TermiosSerialBackend::LockFilePath(node);
    ASSERT_FALSE(lockPath.isEmpty());
    QLockFile other(lockPath);
    ASSERT_TRUE(other.tryLock(0));
    m_link.Connect(10);
    m_link.Reset();
    EXPECT_FALSE(m_link.IsPortOpen());
    EXPECT_EQ(m_link.OpenFailureText(),
              QStringLiteral("%1 is in use by %2 (process %3). Close that program, then try again.")
                  .arg(node, QCoreApplication::applicationName(), QString::number(::getpid())));
}

TEST_F(SerialDeviceTest, OneAndAHalfStopBitsSayWhichSettingToChange)
{
    FakeDevice(10);
    m_link.Connect(10);
    m_link.Comm().SetSettings(QStringLiteral("9600,o,7,1.5"));
    m_link.Reset();
    EXPECT_EQ(m_link.OpenFailureText(), QStringLiteral("1.5 stop bits cannot be set on a Linux serial port: set "
                                                       "StopBit in Setting.ini to 1 (one stop bit) or 3 (two)."));
}

// ---------------------------------------------------------------------------
// A driver on the other end of a pseudo-terminal, answering each command
// line with a fixed reply, that hangs up when told or after a number of
// commands. It runs in a thread since the link blocks while it waits.

class PtyDriver {
public:
    PtyDriver()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios raw;
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        ::close(slave);
        m_device = QString::fromLocal8Bit(name);
    }
    ~PtyDriver()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    QString Device() const { return m_device; }
    int Answered() const { return m_answered; }

    // Answers commands; with hangUpAt > 0 the master is closed on reading
    // command hangUpAt, before its reply.
    void Start(int hangUpAt)
    {
        m_thread = std::thread([this, hangUpAt] { Run(hangUpAt); });
    }
    // Stops answering and hangs up now (waits until it has).
    void HangUp()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_master);
        m_master = -1;
    }

private:
    void Run(int hangUpAt)
    {
        QByteArray pending;
        int commands = 0;
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[512];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                continue;
            pending.append(buf, n);
            qsizetype lf;
            while ((lf = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(lf + 1);
                pending.remove(0, lf + 1);
                if (++commands == hangUpAt) {
                    ::close(m_master);
                    m_master = -1;
                    return;
                }
                const QByteArray reply = line.startsWith("L13") ? "[003] 0 1 5 \r\n" : "0\r\n";
                if (::write(m_master, reply.constData(), static_cast<size_t>(reply.size())) == reply.size())
                    ++m_answered;
            }
        }
    }

    int m_master = -1;
    QString m_device;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_answered{0};
};

TEST_F(SerialDeviceTest, ADriverThatHangsUpMidTransferEndsAsALostLinkAtOnce)
{
    // A read of parameters 1 to 120, as a read-all makes, and a program
    // store; the driver goes away while a reply is awaited, between two
    // exchanges while the program dispatches events, or the adapter is
    // pulled (reading fails with ENODEV).
    enum class When { AwaitingReply, BetweenExchanges, Unplugged };
    const struct {
        const char* name;
        When when;
    } cases[] = {{"awaiting a reply", When::AwaitingReply},
                 {"between exchanges", When::BetweenExchanges},
                 {"adapter pulled", When::Unplugged}};
    constexpr int kAnswered = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.Clear();
        VirtualClock clock;
        ScopedClock scopedClock(&clock);
        PtyDriver driver;
        ASSERT_FALSE(driver.Device().isEmpty());
        ASSERT_TRUE(ComPortMap::Register(12, driver.Device()));
        m_link.Connect(12);
        m_link.Reset();
        ASSERT_TRUE(m_link.IsPortOpen());
        TheOfflineState().SetOffline(0);
        driver.Start(c.when == When::AwaitingReply ? kAnswered + 1 : 0);

        QElapsedTimer real;
        real.start();
        const DWORD start = GetTickCount();
        QStringList replies;
        for (int n = 1; n <= 120; ++n) {
            if (c.when == When::BetweenExchanges && n == kAnswered + 1) {
                driver.HangUp();
                for (int i = 0; i < 4; ++i)
                    QCoreApplication::processEvents();
            }
            if (c.when == When::Unplugged && n == kAnswered + 1)
                TermiosSerialBackend::SetFaultInjector(
                    [](auto step) { return step == TermiosSerialBackend::Step::Read ? ENODEV : 0; });
            QString reply;
            m_link.Query(QStringLiteral("L9 %1\r\n").arg(n), reply);
            replies << reply;
        }
        const BOOL stored = m_link.StoreProgram(QStringLiteral("5"), QStringLiteral("G90A10F2;M30;"));

        TermiosSerialBackend::SetFaultInjector({});
        if (c.when != When::Unplugged) {   // a pulled adapter may still have taken the last command
            EXPECT_EQ(driver.Answered(), kAnswered);
        }
        EXPECT_EQ(replies.mid(0, kAnswered), QStringList(kAnswered, QStringLiteral("0")));
        EXPECT_EQ(replies.mid(kAnswered), QStringList(120 - kAnswered, kComErr));
        EXPECT_FALSE(stored);
        EXPECT_FALSE(m_link.IsPortOpen());
        EXPECT_EQ(TheOfflineState().IsOffline(), 1);
        // Told once, as the lost link, before the reply time-out; the store
        // that follows fails on the closed port (3111).
        EXPECT_LT(GetTickCount() - start, 10100u);
        EXPECT_LT(real.elapsed(), 5000);
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(m_boxes.Ids(), std::vector<int>({3018, 3111}));
    }
}

TEST_F(SerialDeviceTest, PortListTooltipNamesTheDeviceAndTheAdapter)
{
    QDir().mkpath(m_dir.filePath(QStringLiteral("dev")));
    QFile node(m_dir.filePath(QStringLiteral("dev/ttyUSB0")));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    const QString path = QFileInfo(node).canonicalFilePath();
    ComPortMap::SetSystemPortLister([&] {
        return ComPortMap::SystemPortList{{QStringLiteral("ttyUSB0"), path, QString(), QStringLiteral("FTDI"),
                                           QStringLiteral("FT232R USB UART"), QStringLiteral("A50285BI")}};
    });
    ASSERT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{10}));
    EXPECT_EQ(PortToolTip(10), path + QStringLiteral("\nFTDI, FT232R USB UART\nSerial number: A50285BI"));

    // A pseudo-terminal the simulator registered: the device alone.
    PtyDriver sim;
    ASSERT_TRUE(ComPortMap::Register(3, sim.Device()));
    EXPECT_EQ(PortToolTip(3), sim.Device());
}

// ---------------------------------------------------------------------------
// Sharing the port with other programs.

// A process of the test's own, named so that a message naming it can be
// checked, that runs until End. With a terminal it leads a session of its
// own whose controlling terminal that is (as a shell's is).
class ChildProcess {
public:
    explicit ChildProcess(const char* name, int terminal = -1)
    {
        int release[2], ready[2];
        if (::pipe2(release, O_CLOEXEC) != 0 || ::pipe2(ready, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(release[1]);
            ::close(ready[0]);
            ::prctl(PR_SET_NAME, name);
            if (terminal >= 0 && (::setsid() < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0))
                ::_exit(1);
            char c = 1;
            if (::write(ready[1], &c, 1) == 1)
                while (::read(release[0], &c, 1) < 0 && errno == EINTR) {
                }
            ::_exit(0);
        }
        ::close(release[0]);
        ::close(ready[1]);
        m_release = release[1];
        char c = 0;
        m_ready = m_pid > 0 && ::read(ready[0], &c, 1) == 1;   // end of file: it failed
        ::close(ready[0]);
    }
    ~ChildProcess() { End(); }
    pid_t Pid() const { return m_pid; }
    bool Ready() const { return m_ready; }
    // Ends the process and reaps it: its PID then names no process.
    void End()
    {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_pid > 0 && !m_reaped)
            ::waitpid(m_pid, nullptr, 0);
        m_reaped = true;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_ready = false;
    bool m_reaped = false;
};

QByteArray ClassicLock(qint64 pid)
{
    return QString::asprintf("%10lld\n", pid).toLatin1();
}

// Older minicom's lock: the PID as above, then its name and its user's.
QByteArray MinicomLock(qint64 pid)
{
    return QString::asprintf("%10lld minicom user\n", pid).toLatin1();
}

TEST_F(SerialDeviceTest, LockFilesOfTheOtherSerialToolsAreHonouredAndOursIsTheirs)
{
    PtyDriver device;
    ASSERT_FALSE(device.Device().isEmpty());
    ASSERT_TRUE(ComPortMap::Register(12, device.Device()));
    const QString ownLock = TermiosSerialBackend::LockFilePath(device.Device());
    ASSERT_EQ(QFileInfo(ownLock).path(), QFileInfo(m_dir.filePath(QStringLiteral("lock"))).canonicalFilePath());
    const QString secondLock = m_dir.filePath(QStringLiteral("lock2/")) + QFileInfo(ownLock).fileName();
    ChildProcess holder("holder");
    ASSERT_TRUE(holder.Ready());
    ChildProcess gone("gone");
    gone.End();
    const QByteArray qtLock = "\nholder\nhost\n";   // after the PID: application and host

    const struct {
        const char* name;
        QString path;
        QByteArray content;
        bool busy;
    } cases[] = {
        {"a running process's classic lock", ownLock, ClassicLock(holder.Pid()), true},
        {"the same in the second folder", secondLock, ClassicLock(holder.Pid()), true},
        {"Qt's lock of a running process", secondLock, QByteArray::number(holder.Pid()) + qtLock, true},
        {"a process that is gone", ownLock, ClassicLock(gone.Pid()), false},
        {"Qt's lock of a process that is gone", secondLock, QByteArray::number(gone.Pid()) + qtLock, false},
        {"minicom's lock of a running process", ownLock, MinicomLock(holder.Pid()), true},
        {"minicom's lock of a process that is gone", ownLock, MinicomLock(gone.Pid()), false},
        // None of these may reach kill(): 0 and -1 would ask about whole
        // groups of processes, which run.
        {"garbage", ownLock, "garbage\n", false},
        {"empty", ownLock, "", false},
        {"PID 0", ownLock, ClassicLock(0), false},
        {"a negative PID", secondLock, ClassicLock(-1), false},
        {"a PID that wraps to -1", ownLock, "4294967295\n", false},
        {"digits and more", ownLock, "  123abc\n", false},
        // The digits name a running process, so reading a number from their
        // start would wrongly find the port held.
        {"a running PID and letters", ownLock, QByteArray::number(holder.Pid()) + "abc", false},
        {"blanks, a running PID and a letter", secondLock, "  " + QByteArray::number(holder.Pid()) + "x\n", false},
        {"-1 alone", ownLock, "-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(c.path, c.content));
        m_link.Connect(12);
        m_link.Reset();
        if (c.busy) {
            EXPECT_FALSE(m_link.IsPortOpen());
            EXPECT_EQ(m_link.OpenFailureText(),
                      QStringLiteral("%1 is in use by holder (process %2). Close that program, then try again.")
                          .arg(device.Device())
                          .arg(holder.Pid()));
            EXPECT_EQ(ReadFileBytes(c.path), c.content);
            if (c.path != ownLock) {
                EXPECT_FALSE(QFile::exists(ownLock));
            }
            QFile::remove(c.path);
            continue;
        }
        // A stale lock is taken over: ours, the PID right aligned in ten
        // characters and a line feed, while the port is open.
        ASSERT_TRUE(m_link.IsPortOpen());
        EXPECT_EQ(ReadFileBytes(ownLock), ClassicLock(::getpid()));
        EXPECT_FALSE(QFile::exists(secondLock));
        m_link.DisConnect();
        EXPECT_FALSE(QFile::exists(ownLock));
    }
    // No temporary file is left behind.
    const QDir lockDir(m_dir.filePath(QStringLiteral("lock")));
    EXPECT_EQ(lockDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // Anyone may create files in the lock folder: what another user put
    // there under a name we might pick for our temporary file does not keep
    // us from locking the port.
    const QString squatter = QStringLiteral("LTMP.%1").arg(::getpid());
    ASSERT_TRUE(lockDir.mkdir(squatter));
    m_link.Reset();
    ASSERT_TRUE(m_link.IsPortOpen());
    EXPECT_EQ(ReadFileBytes(ownLock), ClassicLock(::getpid()));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(ownLock).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);   // the other tools read it
    m_link.DisConnect();
    EXPECT_EQ(lockDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{squatter});
    ASSERT_TRUE(lockDir.rmdir(squatter));

    // Closing removes the lock only while it is ours.
    m_link.Reset();
    ASSERT_TRUE(m_link.IsPortOpen());
    ASSERT_TRUE(WriteFileBytes(ownLock, ClassicLock(holder.Pid())));
    m_link.DisConnect();
    EXPECT_EQ(ReadFileBytes(ownLock), ClassicLock(holder.Pid()));
}

TEST_F(SerialDeviceTest, ASessionsTerminalIsNotTakenForADriversLine)
{
    // A COM link that a killed simulator left behind, to a pseudo-terminal
    // that is now a shell's controlling terminal.
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const QString device = QString::fromLocal8Bit(::ttyname(slave));
    ASSERT_TRUE(ComPortMap::Register(13, device));
    termios before;
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    {
        ChildProcess shell("shell", slave);
        ASSERT_TRUE(shell.Ready());
        m_link.Connect(13);
        m_link.Reset();
        EXPECT_FALSE(m_link.IsPortOpen());
        EXPECT_EQ(m_link.OpenFailureText(),
                  QStringLiteral("%1 is the terminal of shell (process %2), not a serial line, so it was not opened. "
                                 "A simulator that stopped may have left this COM number behind: choose another port.")
                      .arg(device)
                      .arg(shell.Pid()));
        termios after;
        ASSERT_EQ(::tcgetattr(slave, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);   // not set raw
        EXPECT_FALSE(QFile::exists(TermiosSerialBackend::LockFilePath(device)));
    }
    // Nobody's terminal any more, it is a pseudo-terminal like the simulator's.
    m_link.Reset();
    EXPECT_TRUE(m_link.IsPortOpen());
    m_link.DisConnect();
    ::close(slave);
    ::close(master);
}

TEST_F(SerialDeviceTest, ThePortListReadsTheSystemsDevicesOncePerList)
{
    QDir().mkpath(m_dir.filePath(QStringLiteral("dev")));
    ComPortMap::SystemPortList adapters;
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0"}) {
        QFile node(m_dir.filePath(QStringLiteral("dev/") + QString::fromLatin1(name)));
        ASSERT_TRUE(node.open(QIODevice::WriteOnly));
        adapters.push_back({QString::fromLatin1(name), QFileInfo(node).canonicalFilePath(), QString(),
                            QStringLiteral("FTDI"), QString::fromLatin1(name), QString()});
    }
    int reads = 0;
    ComPortMap::SetSystemPortLister([&] {
        ++reads;
        return adapters;
    });
    QComboBox combo;
    for (int list = 1; list <= 2; ++list) {
        combo.clear();
        const ComPortListing listing = ReadComPortListing();
        AddComPortItems(&combo, listing.ports, 0);
        EXPECT_EQ(reads, list);
    }
    ASSERT_EQ(combo.count(), 3);
    // Numbered in the order of their names: ttyACM0 first.
    EXPECT_EQ(combo.itemData(0, Qt::ToolTipRole).toString(), adapters[2].systemLocation + QStringLiteral("\nFTDI, ttyACM0"));
}

TEST_F(SerialDeviceTest, TheSimulatorTakesAFreeNumberWithoutReplacingALink)
{
    // Links to adapters that are unplugged keep their numbers, over any
    // ttyS<n> the machine has; a number asked for replaces its link.
    constexpr int kLinks = 64;
    const QString gone = m_dir.filePath(QStringLiteral("dev/gone"));
    for (int com = 1; com <= kLinks; ++com)
        ASSERT_TRUE(ComPortMap::Register(com, gone));
    QProcess sim;
    const QString banner = StartRvsim(sim, {QStringLiteral("--series"), QStringLiteral("RP")});
    const auto m = QRegularExpression(QStringLiteral("device (\\S+), COM(\\d+)")).match(banner);
    ASSERT_TRUE(m.hasMatch()) << banner.toStdString();
    EXPECT_GT(m.captured(2).toInt(), kLinks);
    for (int com = 1; com <= kLinks; ++com)
        EXPECT_EQ(QFileInfo(ComPortMap::DevicePath(com)).symLinkTarget(), gone) << com;
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(3000));

    const QString asked = StartRvsim(sim, {QStringLiteral("--series"), QStringLiteral("RP"), QStringLiteral("--com"), QStringLiteral("7")});
    EXPECT_TRUE(asked.contains(QStringLiteral(", COM7,"))) << asked.toStdString();
    EXPECT_NE(QFileInfo(ComPortMap::DevicePath(7)).symLinkTarget(), gone);
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(3000));
}

} // namespace
