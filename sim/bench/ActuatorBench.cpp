// Measures the simulated actuator against its targets:
//  1. the time to compute one 1000-sample recording (2 ms a sample, so 2 s
//     of simulated motion of a 90 degree move) asked for while the move has
//     just begun: the model alone, and the whole "L80 66" answer with its text;
//  2. the time from the line end of "L80 66" to its first byte from rvsim
//     on a pseudo-terminal at 115200 baud, beside "L21" as the baseline.
// Targets: the recording in under 1 ms; no measurable delay before "L80 66"'s
// first line.
//
//   ActuatorBench [repetitions, default 200]
#include "driver/RvTypeCodes.h"
#include "engine/SimEngine.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

struct Stats {
    double median = 0.0, worst = 0.0;
};

Stats Summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

// Measurement 1: in-process, on a virtual clock.
void ComputeTimes(int repetitions)
{
    std::vector<double> model, answer;
    for (int i = -1; i < repetitions; ++i) {   // run -1 warms the caches up
        VirtualClock clock;
        sim::SimEngine engine(RvType::RP);
        engine.SetClock(&clock);
        engine.Receive("L7M 1011 2\r\n");
        engine.Receive("S3 G91.1G11A90F1.0\r\n");
        clock.Advance(1);

        // The model alone: finish the recording on a copy.
        sim::ActuatorModel ahead = engine.Actuator();
        QElapsedTimer t;
        t.start();
        ahead.AdvanceTo(ahead.LastRecording().EndStep());
        if (i >= 0)
            model.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (!ahead.LastRecording().Complete())
            std::fprintf(stderr, "ActuatorBench: the recording did not complete\n");

        // The whole answer, as the driver gives it.
        t.restart();
        const std::vector<sim::SimEngine::TimedReply> reply = engine.ReceiveTimed("L80 66\r\n");
        if (i >= 0)
            answer.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (reply.size() != 1 || reply[0].bytes.count('\n') != 1001)
            std::fprintf(stderr, "ActuatorBench: unexpected answer\n");
    }
    const Stats m = Summarise(model), a = Summarise(answer);
    std::printf("1000-sample recording (8000 steps of 0.25 ms), %d runs:\n", repetitions);
    std::printf("  model alone          median %.3f ms, worst %.3f ms\n", m.median, m.worst);
    std::printf("  \"L80 66\" answer      median %.3f ms, worst %.3f ms\n", a.median, a.worst);
    std::printf("  target under 1 ms: %s\n", a.median < 1.0 ? "met" : "NOT met");
}

// Measurement 2: rvsim on a pseudo-terminal at 115200 baud.
bool Exchange(int fd, const char* command, QByteArray& reply, int lines, double* firstByteMs)
{
    tcflush(fd, TCIFLUSH);
    const size_t n = std::strlen(command);
    if (::write(fd, command, n) != static_cast<ssize_t>(n))
        return false;
    QElapsedTimer t;
    t.start();
    bool first = true;
    reply.clear();
    while (reply.count('\n') < lines) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        char buf[4096];
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got <= 0)
            return false;
        if (first && firstByteMs) {
            *firstByteMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            first = false;
        }
        reply.append(buf, got);
    }
    return true;
}

bool FirstByteTimes(const QString& rvsim, int repetitions)
{
    QProcess sim;
    sim.setProgram(rvsim);
    sim.setArguments({"--series", "RP", "--baud", "115200"});
    sim.start();
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return false;
    const QString banner = QString::fromLocal8Bit(sim.readLine());
    const auto m = QRegularExpression(QStringLiteral("device (\\S+),")).match(banner);
    if (!m.hasMatch())
        return false;
    const int fd = ::open(qPrintable(m.captured(1)), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return false;
    termios tio;
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);
    tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | CS8 | CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &tio);

    QByteArray reply;
    bool ok = Exchange(fd, "S3 G91.1G11A10F0.5\r\n", reply, 1, nullptr);
    ::usleep(2600 * 1000);   // the move's recording is complete after 2.5 s
    std::vector<double> baseline, stream;
    for (int i = 0; ok && i < repetitions; ++i) {
        double ms = 0.0;
        ok = Exchange(fd, "L21\r\n", reply, 1, &ms);
        baseline.push_back(ms);
        ok = ok && Exchange(fd, "L80 66\r\n", reply, 1001, &ms);
        stream.push_back(ms);
    }
    ::close(fd);
    sim.terminate();
    sim.waitForFinished(5000);
    if (!ok)
        return false;
    const Stats b = Summarise(baseline), s = Summarise(stream);
    // The simulator takes a command when its last character has crossed the
    // line: 10 bits a character.
    const double charMs = 10.0 * 1000.0 / 115200.0;
    const double wireL21 = 5 * charMs, wireL80 = 8 * charMs;
    std::printf("first byte after the command is written, 115200 baud, %d runs:\n", repetitions);
    std::printf("  \"L21\"      median %.3f ms (%.3f beyond the command's wire time), worst %.3f ms\n", b.median,
                b.median - wireL21, b.worst);
    std::printf("  \"L80 66\"   median %.3f ms (%.3f beyond the command's wire time), worst %.3f ms\n", s.median,
                s.median - wireL80, s.worst);
    std::printf("  delay of \"L80 66\" beyond \"L21\": %.3f ms\n", (s.median - wireL80) - (b.median - wireL21));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(5, std::atoi(argv[1])) : 200;
    ComputeTimes(repetitions);

    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    const QString rvsim = QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim");
    if (!FirstByteTimes(rvsim, std::min(repetitions, 50))) {
        std::fprintf(stderr, "ActuatorBench: rvsim did not answer over the pseudo-terminal\n");
        return 1;
    }
    return 0;
}
