// Measures "read all" (identification, parameters, serial number, program
// directory and programs, point table) through the real serial path: the
// link over a termios port against rvsim on a pseudo-terminal, with a driver
// holding 120 parameters, 1000 programs of 60 characters and a full point
// table, at 115200 and 9600 baud. Prints the time and its ratio to the
// wire-time limit of the bytes exchanged (target: at most 1.3 at 9600).
//
//   ReadAllBench [baud ...]        (default: 115200 9600)
#include "BenchLink.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookParamTransfer.h"
#include "editdata/SBookPointTableTransfer.h"
#include "editdata/SBookProgramTransfer.h"
#include "editdata/SBookWinDoc.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

bool RunOne(const QString& rvsim, const QTemporaryDir& dir, long baud)
{
    const auto measure = [&](CMSCommDlg& link, bench::CountingBackend& counter) {
        if (!bench::FillDriver(link)) {
            std::fprintf(stderr, "ReadAllBench: filling the driver failed\n");
            return false;
        }
        auto doc = std::make_unique<CSBookWinDoc>();
        doc->OnNewDocument();
        bench::QuietView view;
        counter.read = counter.written = 0;
        QElapsedTimer timer;
        timer.start();
        int result = CSBookLinkPrep(link, *doc, view).PrepareDriverTransfer(1, 1, 0);
        result = result && CSBookParamTransfer(link, *doc, view).ReadParamsFromDriver();
        result = result && CSBookProgramTransfer(link, *doc, view).ReadProgramsFromDriver(1);
        if (result && IsPointTableCapable(*doc) && DriverSupportsPointTable(*doc))
            result = CSBookPointTableTransfer(link, *doc, view).ReadPointTableFromDriver();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        const double wire = bench::WireSeconds(link, counter, baud);
        std::printf("%8ld %10lld %10.3f %10.3f %8.3f %9d %6s\n", baud, counter.read + counter.written, seconds,
                    wire, seconds / wire, doc->m_nProgramCount, result ? "ok" : "FAILED");
        std::fflush(stdout);
        return result == 1 && doc->m_nProgramCount == 1000 && doc->m_bPointTable == 1;
    };
    return bench::OnSimulatedDriver(rvsim, dir, baud, "ReadAllBench", measure);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("%8s %10s %10s %10s %8s %9s %6s\n", "baud", "bytes", "seconds", "wire s", "ratio", "programs",
                "read");
    std::fflush(stdout);
    return bench::RunAtEachBaud(argc, argv, {115200, 9600}, RunOne);
}
