// Measures one step of the resolver check sweep through the real serial path:
// the page's rules over a termios port against rvsim (RP series) on a
// pseudo-terminal at 9600 baud. Each step is timed as a whole; the waits the
// step makes on purpose (500 ms per position reading, two wait times per
// moving check) and the wire time of the bytes it exchanged are taken off.
// What is left is the program's own time per step. Target: under 50 ms.
//
//   ResolverStepBench [steps, default 20]
#include "BenchLink.h"
#include "driver/CommDlgAccess.h"
#include "driver/ControlTextMap.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkPage.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The real clock, counting what is slept on it.
class CountingClock : public IClock {
public:
    DWORD TickCount() override
    {
        return static_cast<DWORD>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }
    void SleepMs(DWORD ms) override
    {
        slept += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    DWORD slept = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::UseTemporarySettings(dir);
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;  // nobody is there to answer
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const long baud = 9600;

    CountingClock clock;
    ScopedClock scopedClock(&clock);
    int result = 1;
    const auto measure = [&](CMSCommDlg& link, bench::CountingBackend& counter) {
        ScopedCommDlg comm(&link);
        CRvRChkDoc doc;
        doc.OnNewDocument();
        ControlTextMap controls;
        CRvRChkPage page(doc, controls);
        page.m_dStart = 10.0;
        page.m_dStop = 10.0 + steps;
        page.m_dStep = 1.0;
        page.OnStart();
        if (page.m_nTimerId == 0) {
            std::fprintf(stderr, "ResolverStepBench: the sweep did not start\n");
            return false;
        }
        std::vector<double> own, total;
        int bytes = 0;
        while (page.m_nTimerId != 0) {
            counter.read = counter.written = 0;
            clock.slept = 0;
            QElapsedTimer t;
            t.start();
            page.OnTimer(CRvRChkPage::kTimerId);
            const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
            const double wire = bench::WireSeconds(link, counter, baud);
            bytes = static_cast<int>(counter.read + counter.written);
            total.push_back(seconds * 1000.0);
            own.push_back((seconds - clock.slept / 1000.0 - wire) * 1000.0);
        }
        std::sort(own.begin(), own.end());
        std::sort(total.begin(), total.end());
        std::printf("resolver check step, RP series, %ld baud, %zu steps (last step %d bytes):\n", baud, own.size(),
                    bytes);
        std::printf("  whole step              median %8.1f ms, worst %8.1f ms\n", total[total.size() / 2],
                    total.back());
        std::printf("  beyond waits and wire   median %8.1f ms, worst %8.1f ms\n", own[own.size() / 2], own.back());
        const bool met = own[own.size() / 2] < 50.0;
        std::printf("  target under 50 ms: %s; verdict %s\n", met ? "met" : "NOT met",
                    qPrintable(doc.m_strJudgement.left(doc.m_strJudgement.indexOf(u'\r'))));
        result = met ? 0 : 1;
        return true;
    };
    bench::OnSimulatedDriver(QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim"), dir, baud,
                             "ResolverStepBench", measure);
    return result;
}
