// Measures a repaint of the I/O check page's chart pane (black ground, the
// timing chart, both cursors and their text) into an image, with a full
// capture of 29,999 samples and every one of the 32 signals shown: the
// normal view at zoom 1 (45 samples a screen) and 5 (225), and the real-time
// view's 10-second window with samples 10 ms apart (the simulated driver's
// rate) and 1 ms apart. The chart is redrawn on every monitoring tick, once
// a second. Target: under 50 ms for the normal view.
//
//   IOChartBench
#include "app/SubsystemRegistration.h"
#include "iocheck/IOStatusView.h"
#include "iocheck/RvIOChkDoc.h"
#include "platform/MessageBox.h"
#include "platform/PainterCanvas.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Every signal changes now and then, each at its own pace.
void Fill(CRvIOChkDoc& doc, int n, int stepMs)
{
    for (int i = 0; i < n; ++i) {
        std::uint32_t word = 0;
        for (int b = 0; b < 32; ++b)
            if ((i / (3 + b)) % 2)
                word |= 1u << b;
        doc.SampleWords()[i] = static_cast<std::int32_t>(word);
        doc.SampleTimes()[i] = i * stepMs;
    }
    doc.m_nSampleCount = n;
}

double Measure(CIOStatusView& view, int rounds)
{
    QImage image(view.size(), QImage::Format_RGB32);
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&image);
        CPainterCanvas dc(&painter);
        view.OnDraw(dc);
        painter.end();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return Median(ms);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;
    RegisterSubsystems();

    auto settings = std::make_unique<CRvSuiteDoc>();
    settings->OnNewDocument();
    settings->SetDriverTypeAll(QStringLiteral("RP type"));
    auto* doc = dynamic_cast<CRvIOChkDoc*>(settings->m_subDocs.IOCheck());
    doc->m_dwSelectMask = 0xFFFFFFFFu;
    doc->m_nScrollPos = 50;
    CIOStatusView view;
    view.SetDocument(settings.get());
    view.resize(640, 510);
    view.OnInitialUpdate();
    doc->m_cursor1.drawnX = 300;

    constexpr int kRounds = 41;
    Fill(*doc, 29999, 10);
    doc->m_dZoom = 1.0;
    const double normal1 = Measure(view, kRounds);
    doc->m_dZoom = 5.0;
    const double normal5 = Measure(view, kRounds);
    doc->m_nViewMode = 1;
    doc->m_nRealTimeWindow = 10000;
    const double realTime10 = Measure(view, kRounds);
    Fill(*doc, 29999, 1);
    const double realTime1 = Measure(view, kRounds);

    std::printf("I/O chart repaint, 29999 samples, 32 signals (median of %d):\n", kRounds);
    std::printf("  normal view, zoom 1 (45 samples):          %7.2f ms\n", normal1);
    std::printf("  normal view, zoom 5 (225 samples):         %7.2f ms\n", normal5);
    std::printf("  real-time 10 s, a sample every 10 ms:      %7.2f ms\n", realTime10);
    std::printf("  real-time 10 s, a sample every 1 ms:       %7.2f ms\n", realTime1);
    std::printf("  target: normal view under 50 ms: %s\n", std::max(normal1, normal5) < 50.0 ? "met" : "NOT met");
    view.SetDocument(nullptr);
    return 0;
}
