// Measures "store all" (the command as the user runs it: mode query, the
// type check with identification and serial number, every parameter the
// store grid offers, all 1000 programs of 60 characters, each replacing the
// driver's own after "Rewriting all", and the full point table) through the
// real serial path: the link over a termios port against rvsim on a
// pseudo-terminal at 115200 and 9600 baud. The driver holds what the read-all
// benchmark reads; the edit data is that read. Prints the time and its ratio
// to the wire-time limit of the bytes exchanged (target: at most 1.05 at 9600).
//
//   StoreAllBench [baud ...]        (default: 115200 9600)
#include "BenchLink.h"
#include "editdata/ParamSaveDlg.h"
#include "editdata/SBookCommands.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookParamTransfer.h"
#include "editdata/SBookPointTableTransfer.h"
#include "editdata/SBookProgramTransfer.h"
#include "editdata/SBookWinDoc.h"
#include "editdata/SaveChkDlg.h"
#include "editdata/SaveToRvDlg.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

// The edit data as read all leaves it.
bool ReadAll(CMSCommDlg& link, CSBookWinDoc& doc, CSBookViewServices& view)
{
    int ok = CSBookLinkPrep(link, doc, view).PrepareDriverTransfer(1, 1, 0);
    ok = ok && CSBookParamTransfer(link, doc, view).ReadParamsFromDriver();
    ok = ok && CSBookProgramTransfer(link, doc, view).ReadProgramsFromDriver(1);
    if (ok && IsPointTableCapable(doc) && DriverSupportsPointTable(doc))
        ok = CSBookPointTableTransfer(link, doc, view).ReadPointTableFromDriver();
    return ok && doc.m_nProgramCount == 1000 && doc.m_bPointTable == 1;
}

bool RunOne(const QString& rvsim, const QTemporaryDir& dir, long baud)
{
    const auto measure = [&](CMSCommDlg& link, bench::CountingBackend& counter) {
        auto doc = std::make_unique<CSBookWinDoc>();
        doc->OnNewDocument();
        bench::QuietView view;
        if (!bench::FillDriver(link) || !ReadAll(link, *doc, view)) {
            std::fprintf(stderr, "StoreAllBench: filling the driver or the edit data failed\n");
            return false;
        }
        // The user confirms the grid, chooses every program, answers
        // "Rewriting all" at the first program the driver has, and OK to
        // every question.
        ScriptedDialogs script;
        int grids = 0;
        script.OnEvery<CParamSaveDlg>([&](CParamSaveDlg& d) {
            ++grids;
            d.EndDialog(IDOK);
        });
        script.OnEvery<CSaveToRvDlg>([](CSaveToRvDlg& d) {
            d.OnSelectAll();
            d.OnOK();
        });
        script.OnEvery<CSaveChkDlg>([](CSaveChkDlg& d) { d.EndDialog(CSaveChkDlg::kRewriteAll); });
        ScriptedMessageBoxes boxes;

        counter.read = counter.written = 0;
        QElapsedTimer timer;
        timer.start();
        CSBookCommands(link, *doc, view).OnStoreAll();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        const double wire = bench::WireSeconds(link, counter, baud);
        const std::vector<int> ids = boxes.Ids();
        const bool stored = grids == 1 && !ids.empty() && ids.back() == 3030;
        int accepted = 0;
        for (const QString& reply : doc->m_strStoreReply)
            accepted += reply == u"0" ? 1 : 0;
        std::printf("%8ld %10lld %10.3f %10.3f %8.3f %9d %6s\n", baud, counter.read + counter.written, seconds,
                    wire, seconds / wire, accepted, stored ? "ok" : "FAILED");
        std::fflush(stdout);
        return stored && accepted == 1000;
    };
    return bench::OnSimulatedDriver(rvsim, dir, baud, "StoreAllBench", measure);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("%8s %10s %10s %10s %8s %9s %6s\n", "baud", "bytes", "seconds", "wire s", "ratio", "programs",
                "store");
    std::fflush(stdout);
    return bench::RunAtEachBaud(argc, argv, {115200, 9600}, RunOne);
}
