// Measures the tuning status page's Update (identification, gain switch,
// gains, auto tuning and filter parameters) through the real serial path: the
// link over a termios port against rvsim on a pseudo-terminal. Prints the
// time of one Update, the wire time of the bytes it exchanged and the time
// beyond the wire (target: at most 100 ms at 9600 baud).
//
//   TuningStatusBench [baud ...]        (default: 9600 115200)
#include "BenchLink.h"
#include "platform/MessageBox.h"
#include "shell/RvSuiteApp.h"
#include "waveform/RvThuningDoc.h"
#include "waveform/TuningStatusReader.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRounds = 5;

bool RunOne(const QString& rvsim, const QTemporaryDir& dir, long baud)
{
    const auto measure = [&](CMSCommDlg& link, bench::CountingBackend& counter) {
        CRvThuningDoc doc;
        doc.OnNewDocument();
        std::vector<double> beyond;
        double seconds = 0;
        double wire = 0;
        long long bytes = 0;
        bool ok = true;
        for (int round = 0; round < kRounds; ++round) {
            counter.read = counter.written = 0;
            CTuningStatusReader::Result result;
            QElapsedTimer timer;
            timer.start();
            CTuningStatusReader::Update(&link, doc, nullptr, result);
            seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            wire = bench::WireSeconds(link, counter, baud);
            bytes = counter.read + counter.written;
            beyond.push_back((seconds - wire) * 1000.0);
            ok = ok && !result.Value(1628).isEmpty() && !result.Value(1581).isEmpty();
        }
        std::sort(beyond.begin(), beyond.end());
        std::printf("%8ld %8lld %10.3f %10.3f %12.1f %12.1f %6s\n", baud, bytes, seconds, wire,
                    beyond[beyond.size() / 2], beyond.back(), ok ? "ok" : "FAILED");
        std::fflush(stdout);
        return ok;
    };
    return bench::OnSimulatedDriver(rvsim, dir, baud, "TuningStatusBench", measure);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::UseTemporarySettings(dir);
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;  // nobody is there to answer
    const QString rvsim = QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim");

    const std::vector<long> bauds = bench::BaudsFromArguments(argc, argv, {9600, 115200});

    std::printf("%8s %8s %10s %10s %12s %12s %6s\n", "baud", "bytes", "seconds", "wire s", "beyond ms",
                "worst ms", "read");
    std::fflush(stdout);
    int failures = 0;
    for (long baud : bauds)
        failures += RunOne(rvsim, dir, baud) ? 0 : 1;
    return failures ? 1 : 0;
}
