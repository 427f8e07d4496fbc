// What rvsim keeps of its input: a flood without a line feed, through the
// pseudo-terminal, as a peer on the line sends it.
#include "support/RvsimProcess.h"
#include "support/ScopedEnv.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The resident memory of a process, in kB (0 when it cannot be read).
long ResidentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const auto m = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLong() : 0;
}

// Writes all of bytes to a blocking descriptor.
bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads until text has come (or ms pass); returns what came.
QByteArray ReadUntil(int fd, const QByteArray& text, int ms)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (!got.contains(text) && t.elapsed() < ms) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, n);
    }
    return got;
}

} // namespace

TEST(RvsimInput, TenMegabytesWithoutALineFeedKeepItsMemoryFlat)
{
    ScopedEnv env;
    QTemporaryDir dir;
    env.Set("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
    QProcess sim;
    // A line fast enough that ten megabytes take a second of wire time.
    const QString banner = StartRvsim(sim, {"--series", "RP", "--baud", "100000000"});
    const auto m = QRegularExpression(QStringLiteral("on device (\\S+),")).match(banner);
    ASSERT_TRUE(m.hasMatch()) << banner.toStdString();
    const int fd = ::open(m.captured(1).toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios raw;
    ASSERT_EQ(tcgetattr(fd, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &raw), 0);

    ASSERT_TRUE(WriteAll(fd, "L21\r\n"));
    ASSERT_TRUE(ReadUntil(fd, "M1\r\n", 5000).contains("M1\r\n"));
    const long before = ResidentKb(sim.processId());
    ASSERT_GT(before, 0);
    const QByteArray chunk(64 * 1024, 'A');
    for (int i = 0; i < 160; ++i)   // 10 MB
        ASSERT_TRUE(WriteAll(fd, chunk));
    // Its line feed ends the line: refused, and the next command is answered.
    ASSERT_TRUE(WriteAll(fd, "\r\nL21\r\n"));
    const QByteArray reply = ReadUntil(fd, "M1\r\n", 10000);
    const long after = ResidentKb(sim.processId());
    EXPECT_EQ(reply, "*\r\nM1\r\n");
    EXPECT_LT(after - before, 4 * 1024) << before << " kB before, " << after << " kB after";

    ::close(fd);
    sim.terminate();
    sim.waitForFinished(3000);
}
