// Measures one full speed capture through the real serial path: the speed
// page's monitor start (identity, serial number, interval, "L80 66" and
// "L80 67" of 1000 samples each) against rvsim (RP series) on a
// pseudo-terminal at 9600 and 115200 baud, after a recorded move, and
// compares its time with the wire time of every byte that crossed the port.
// Target: at most 1.05 times the wire time at 9600 baud.
//
//   SpeedCaptureBench
#include "app/SubsystemRegistration.h"
#include "BenchLink.h"

#include "driver/CommDlgAccess.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "waveform/RvSpdGraphNumDlg.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/RvSpeedView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

struct Result {
    long baud = 0;
    double seconds = 0.0;
    double wireSeconds = 0.0;
    long long bytes = 0;
};

// Lets real time pass with the event loop running.
void Pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

bool RunOne(const QString& rvsim, const QTemporaryDir& dir, long baud, Result& result)
{
    const auto measure = [&](CMSCommDlg& link, bench::CountingBackend& counter) {
        ScopedCommDlg scoped(&link);
        bool ok = false;
        // A move to record: 10 degrees in half a second, complete 2 s later.
        QString reply;
        link.Query(QStringLiteral("S3 G91.1G11A10F0.5\r\n"), reply);
        Pause(2600);

        auto settings = std::make_unique<CRvSuiteDoc>();
        settings->OnNewDocument();
        settings->SetWorkFolder(dir.filePath(QStringLiteral("work")));
        auto view = std::make_unique<CRvSpeedView>();
        view->SetDocument(settings.get());
        ScriptedDialogs script;
        script.OnEvery<CRvSpdGraphNumDlg>([](CRvSpdGraphNumDlg& d) { d.OnOK(); });
        ScriptedMessageBoxes boxes;

        bool ended = false;
        int ending = -1;
        QObject::connect(&view->Capture(), &CSpeedCapture::captureEnded, [&](int e) {
            ended = true;
            ending = e;
        });
        counter.read = 0;
        counter.written = 0;
        QElapsedTimer timer;
        timer.start();
        view->OnMonitorStart();
        while (!ended && timer.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        result.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        result.baud = baud;
        result.bytes = counter.read + counter.written;
        result.wireSeconds = bench::WireSeconds(link, counter, baud);
        ok = ending == CSpeedCapture::Received;
        if (!ok)
            std::fprintf(stderr, "SpeedCaptureBench: the capture did not end well (%d)\n", ending);
        // The waveform is the move's: it adds up to 10 degrees.
        long long pulses = 0;
        for (double v : static_cast<CRvSpeedDoc*>(settings->m_subDocs.Speed())->m_trace1Second)
            pulses += static_cast<long long>(v);
        if (ok && (pulses < 15000 || pulses > 15040)) {
            std::fprintf(stderr, "SpeedCaptureBench: the motion adds up to %lld pulses\n", pulses);
            ok = false;
        }
        view.reset();
        settings.reset();
        return ok;
    };
    return bench::OnSimulatedDriver(rvsim, dir, baud, "SpeedCaptureBench", measure);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::UseTemporarySettings(dir);
    AfxGetRvSuiteApp().SetCodePage(1252);
    RegisterSubsystems();
    const QString rvsim = QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim");

    std::printf("%8s %8s %10s %10s %10s %8s\n", "baud", "bytes", "seconds", "wire s", "over s", "ratio");
    int failures = 0;
    for (long baud : {9600L, 115200L}) {
        Result r;
        if (!RunOne(rvsim, dir, baud, r)) {
            ++failures;
            continue;
        }
        const double ratio = r.seconds / r.wireSeconds;
        std::printf("%8ld %8lld %10.3f %10.3f %10.3f %8.3f\n", r.baud, r.bytes, r.seconds, r.wireSeconds,
                    r.seconds - r.wireSeconds, ratio);
        if (baud == 9600)
            std::printf("target at 9600: at most 1.05 times the wire time: %s\n", ratio <= 1.05 ? "met" : "NOT met");
    }
    return failures ? 1 : 0;
}
