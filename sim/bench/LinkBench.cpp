// Measures driver exchanges per second through the real serial path: the
// link (CMSCommDlg over a termios port) against rvsim on a pseudo-terminal,
// at 9600 and 115200 baud, and compares each with the wire-time limit
// (characters x bits per character / baud).
//
//   LinkBench [exchanges at 115200, default 1000]
#include "BenchLink.h"
#include "driver/MSCommDlg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One baud's outcome; wireMs is the wire-time limit of a single exchange, not of the whole run.
struct Result {
    long baud = 0;
    int exchanges = 0;
    double seconds = 0.0;
    double wireMs = 0.0;
};

// Fills result only once the port has opened; returns false if the simulator does not start, the
// port does not open or any timed exchange fails.
bool RunOne(const QString& rvsim, const QTemporaryDir& dir, long baud, int exchanges, Result& result)
{
    QProcess sim;
    if (!bench::StartSim(sim, rvsim, dir, baud, "LinkBench"))
        return false;

    bool ok = false;
    {
        CMSCommDlg link;
        link.OnInitDialog();
        link.Reset();
        if (!link.IsPortOpen()) {
            std::fprintf(stderr, "LinkBench: the port does not open\n");
        } else {
            const QString command = QStringLiteral("L9 40\r\n");
            QString reply;
            // Five untimed exchanges come first, so the first exchanges on the new link are kept
            // out of the timing.
            for (int i = 0; i < 5; ++i)
                link.Query(command, reply);
            QElapsedTimer timer;
            timer.start();
            int good = 0;
            for (int i = 0; i < exchanges; ++i)
                good += link.Query(command, reply) ? 1 : 0;
            result.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            SerialSettings settings;
            SerialSettings::Parse(link.Settings(), settings);
            // Uses the length of the last reply only, so every reply is taken to be that long. For
            // example, 20 characters at 10 bits each and 9600 baud give 20 * 10 * 1000 / 9600 =
            // 20.8 ms.
            const double chars = command.size() + reply.size() + 2.0;
            result.baud = baud;
            result.exchanges = exchanges;
            result.wireMs = chars * settings.BitsPerCharacter() * 1000.0 / static_cast<double>(baud);
            ok = good == exchanges;
            if (!ok)
                std::fprintf(stderr, "LinkBench: %d of %d exchanges failed\n", exchanges - good, exchanges);
            link.DisConnect();
        }
    }
    // The simulator is stopped only after the inner block has destroyed the link.
    sim.terminate();
    sim.waitForFinished(5000);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Sets the count at 115200; the 9600 run gets a tenth of it. Both counts are at least 10, so
    // an argument of 50 gives 10 and 50.
    const int fast = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    QTemporaryDir dir;
    bench::UseTemporarySettings(dir);
    const QString rvsim = QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim");

    std::printf("%8s %9s %10s %12s %12s %12s %8s\n", "baud", "exchanges", "seconds", "exch/s",
                "wire ms", "over ms", "ratio");
    int failures = 0;
    const struct {
        long baud;
        int exchanges;
    } runs[] = {{9600, std::max(10, fast / 10)}, {115200, fast}};
    for (const auto& run : runs) {
        Result r;
        // A failed run prints no row but makes the exit code 1.
        if (!RunOne(rvsim, dir, run.baud, run.exchanges, r)) {
            ++failures;
            continue;
        }
        // For example, 1000 exchanges in 2.5 s give 2.5 ms each.
        const double perExchangeMs = r.seconds * 1000.0 / r.exchanges;
        std::printf("%8ld %9d %10.3f %12.1f %12.3f %12.3f %8.3f\n", r.baud, r.exchanges, r.seconds,
                    r.exchanges / r.seconds, r.wireMs, perExchangeMs - r.wireMs, perExchangeMs / r.wireMs);
        // The target is checked only at 115200.
        if (run.baud == 115200)
            std::printf("target at 115200: at most wire time + 2 ms per exchange: %s\n",
                        perExchangeMs <= r.wireMs + 2.0 ? "met" : "NOT met");
    }
    return failures ? 1 : 0;
}
