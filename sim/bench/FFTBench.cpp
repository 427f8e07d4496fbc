// Measures the FFT page: the transform of a captured wave (copy, 512-point
// transform, gain and phase; the median of many runs; target well under
// 1 ms), and Test Mode from START to the spectrum drawn, through the real
// serial path against rvsim (RP series, resonance 300 Hz) at 115200 baud:
// the driver-identity step, the preparation with its 2000 ms test motion,
// the capture of 1000 samples, the analysis and the drawing of the graph
// pane. Target: the 2000 ms plus the wire time of the bytes exchanged plus
// 50 ms. The first run starts with the servo on, so it also holds the link's
// 500 ms wait after switching the servo off (added to its limit); the later
// runs start with the servo off, as the measurement leaves it.
//
//   FFTBench [runs]        (default: 5 Test Mode runs)
#include "app/SubsystemRegistration.h"
#include "BenchLink.h"
#include "driver/CommDlgAccess.h"
#include "platform/Clock.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "platform/PainterCanvas.h"
#include "shell/PageViews.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/Utilities.h"
#include "waveform/FFTGraphView.h"
#include "waveform/FftCalc.h"
#include "waveform/RvFFTWinDoc.h"
#include "waveform/RvFFTWinView.h"
#include "waveform/TestModeDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The graph pane, drawn into an image the moment the page updates it; it
// notes when the drawing was done.
class TimedGraph : public CFFTGraphView {
public:
    void OnUpdate(CView*, qintptr) override
    {
        if (CRvFFTWinDoc* doc = GetFFTDoc()) {
            QPainter painter(&image);
            CPainterCanvas dc(&painter);
            Draw(dc, *doc, image.size());
            drawnAt = clock ? clock->nsecsElapsed() : 0;
        }
    }
    QImage image{640, 520, QImage::Format_RGB32};
    const QElapsedTimer* clock = nullptr;
    qint64 drawnAt = 0;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TransformMicroseconds()
{
    std::vector<double> samples(1000), re(1000), im(1000), gain(256), phase(256);
    for (int i = 0; i < 1000; ++i)
        samples[static_cast<size_t>(i)] = std::sin(i * 0.3) * 800 + (i % 13) * 5;
    std::vector<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < 5000; ++run) {
        timer.start();
        const int m = CFftCalc::Log2(1000);
        const int n = CFftCalc::PowerOfTwo(m);
        CFftCalc::CopyInput(re.data(), samples.data(), n);
        CFftCalc::ClearImag(im.data(), n);
        CFftCalc::Transform(re.data(), im.data(), m, -1);
        CFftCalc::Magnitude(re.data(), im.data(), n, gain.data());
        CFftCalc::PhaseDeg(re.data(), im.data(), n, phase.data());
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
    }
    return Median(times);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::UseTemporarySettings(dir);
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;   // "Get Speed Data!" and the servo question are answered at once
    boxes.SetDefaultAnswer(IDNO);
    ScriptedDialogs dialogs;
    dialogs.OnEvery<CTestModeDlg>([](CTestModeDlg& d) { d.OnOK(); });   // START
    RegisterSubsystems();

    std::printf("transform of 1000 samples (512 points, gain and phase): median %.1f us of 5000 runs\n",
                TransformMicroseconds());

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const long baud = 115200;
    QProcess sim;
    const QString rvsim = QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim");
    if (!bench::StartSim(sim, rvsim, dir, baud, "FFTBench"))
        return 1;
    bool ok = true;
    {
        CMSCommDlg link;
        bench::CountingBackend* counter = bench::OpenCountingLink(link);
        ScopedCommDlg scoped(&link);
        CRvSuiteDoc settings;
        settings.SetWorkFolder(dir.filePath("work"));
        settings.OnNewDocument();
        CRvFFTWinView view;
        TimedGraph graph;
        view.SetDocument(&settings);
        graph.SetDocument(&settings);
        view.OnInitialUpdate();
        auto* doc = dynamic_cast<CRvFFTWinDoc*>(settings.m_subDocs.FFT());
        // The page is on the screen before START: its graphs are drawn once.
        graph.OnUpdate(nullptr, 0);

        std::vector<double> overOff;
        std::printf("%8s %6s %10s %10s %10s %10s %8s %6s\n", "baud", "servo", "bytes", "drawn ms", "wire ms", "limit ms",
                    "peak Hz", "");
        for (int run = 0; run < runs && ok; ++run) {
            QString mode;
            link.Query(QStringLiteral("L21\r\n"), mode);
            const double servoWait = mode == u"M5" ? 0.0 : 500.0;
            counter->read = counter->written = 0;
            QElapsedTimer timer;
            graph.clock = &timer;
            graph.drawnAt = 0;
            timer.start();
            view.OnTestMode();
            while (view.GetTimerId() != 0 && timer.elapsed() < 10000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                Sleep(1);
            }
            const double ms = static_cast<double>(graph.drawnAt) / 1e6;
            const double wire = bench::WireSeconds(link, *counter, baud) * 1000.0;
            const double limit = 2000.0 + servoWait + wire + 50.0;
            const double* gain = doc->GetGain(1);
            const int peak = static_cast<int>(std::max_element(gain + 25, gain + 127) - gain);
            const bool done = view.GetTimerId() == 0 && graph.drawnAt > 0;
            std::printf("%8ld %6s %10lld %10.1f %10.1f %10.1f %8.1f %6s\n", baud, servoWait > 0 ? "on" : "off",
                        counter->read + counter->written, ms, wire, limit,
                        CFftCalc::BinFrequency(peak, doc->m_nPointCount), done ? (ms <= limit ? "ok" : "SLOW") : "FAILED");
            std::fflush(stdout);
            ok = done;
            if (servoWait == 0.0) {
                overOff.push_back(ms - (limit - 50.0));
            }
        }
        if (!overOff.empty())
            std::printf("servo off: median %.1f ms beyond the 2000 ms and the wire time (allowed 50)\n", Median(overOff));
        link.DisConnect();
    }
    sim.terminate();
    sim.waitForFinished(5000);
    return ok ? 0 : 1;
}
