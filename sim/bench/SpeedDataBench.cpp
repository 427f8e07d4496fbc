// Measures the speed waveform data: saving and loading a container whose
// speed section holds ten graphs and an AI gain block with five result
// tables (about 20 MB of tables), and repainting a double-scope graph pane
// (two plots of two 1000-sample traces each, with the cursor) into an image.
// Targets: the container under 200 ms each way, the repaint under 20 ms.
// A save writes about 21 MB to disk and syncs it, so on a busy machine its
// time follows the disk; the bench also prints the part spent in memory.
//
//   SpeedDataBench [--image file.png]
//
// With --image it also writes the speed pane showing the sample wave of a
// new document (single scope, screen colours, the page's first scales).
#include "app/SubsystemRegistration.h"
#include "platform/Archive.h"
#include "platform/Format.h"
#include "platform/MemFile.h"
#include "platform/MessageBox.h"
#include "platform/PainterCanvas.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "waveform/GraphPlot.h"
#include "waveform/RvSpeedDoc.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The speed pane as the page draws it: black background, white texts,
// cyan traces, one or two plots, the cursor line and its text.
void DrawPane(QImage& image, CRvSpeedDoc& doc, int cursorX)
{
    QPainter painter(&image);
    CPainterCanvas dc(&painter);
    dc.SelectPen(CanvasPen::SolidPen(RGB(0, 255, 255)));
    dc.FillSolidRect(QRect(0, 0, image.width(), image.height()), RGB(0, 0, 0));
    dc.SetTextColor(doc.m_textColour);
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.SetBkMode(TRANSPARENT);
    const int mode = doc.GetTypeMng().GetType() == 12 ? CGraphPlot::kModeYP : CGraphPlot::kModeStandard;
    const bool twin = doc.m_bDoubleScope != 0;
    CGraphPlot plot(mode);
    plot.SetFrame(500, twin ? 180 : 400, 50, twin ? 212 : 440, 1);
    plot.DrawSpeedWave(dc, doc.m_trace1Second.data(), doc.m_trace1First.data(), doc.m_dTimeScale, doc.m_dRpmScale,
                       doc.m_dPulseScale, doc.m_bShowMax, doc.m_bShowSpeed1, doc.m_bShowAccel, doc.m_bShowMove1,
                       doc.m_nFilter1, doc.m_nScrollPos, doc.GetDisplayInterval(), doc.GetAngleTextShift(),
                       doc.MakeGraphTitle(1));
    if (twin) {
        plot.SetFrame(500, 180, 50, 458, 1);
        plot.DrawSpeedWave(dc, doc.m_trace2Second.data(), doc.m_trace2First.data(), doc.m_dTimeScale,
                           doc.m_dRpmScale, doc.m_dPulseScale, doc.m_bShowMax, doc.m_bShowSpeed2, doc.m_bShowAccel,
                           doc.m_bShowMove2, doc.m_nFilter2, doc.m_nScrollPos, doc.m_dInterval2, 0,
                           doc.MakeGraphTitle(2));
    }
    dc.SelectPen(CanvasPen::DotPen(RGB(0, 255, 255)));
    dc.MoveTo(cursorX, doc.GetCursorTop());
    dc.LineTo(cursorX, doc.GetCursorBottom());
    const double factor = 2 * doc.m_dTimeScale / doc.GetDisplayInterval();
    dc.SetTextAlign(TA_BASELINE);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetBkMode(OPAQUE);
    dc.TextOut(300, 480 + doc.GetCursorTextShift(),
               Format(QStringLiteral("Cursor position = %6.1f msec "), (cursorX - 50) / factor * 1000 / 250));
}

// A damped swing: speed samples of a move and its settling.
void FillMove(double* trace, double amplitude, double phase)
{
    for (int i = 0; i < 1000; ++i)
        trace[i] = amplitude * std::sin(i * 0.03 + phase) * std::exp(-i / 300.0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QString imagePath;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--image"))
            imagePath = QString::fromLocal8Bit(argv[i + 1]);

    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;
    RegisterSubsystems();

    if (!imagePath.isEmpty()) {
        CRvSpeedDoc doc;
        doc.OnNewDocument();
        // The page's first scales: time 2, rpm 1, pulse 0.05.
        doc.m_dTimeScale = 2.0;
        doc.m_dPulseScale = 0.05;
        QImage image(720, 500, QImage::Format_RGB32);
        DrawPane(image, doc, 150);
        if (!image.save(imagePath))
            std::fprintf(stderr, "SpeedDataBench: cannot write %s\n", qPrintable(imagePath));
    }

    // A document with ten graphs and five stored result tables.
    const QString work = dir.filePath(QStringLiteral("work"));
    auto source = std::make_unique<CRvSuiteDoc>();
    source->SetWorkFolder(work);
    source->OnNewDocument();
    source->SetDriverTypeAll(QStringLiteral("RP type"));
    auto* speed = dynamic_cast<CRvSpeedDoc*>(source->m_subDocs.Speed());
    speed->m_strModel = QStringLiteral("RV7124R");
    for (int n = 1; n <= 10; ++n) {
        FillMove(speed->m_trace1First.data(), 800 + n, 0.0);
        FillMove(speed->m_trace1Second.data(), 790 + n, 0.1);
        speed->m_strCaption1 = QStringLiteral("graph %1").arg(n);
        speed->StoreWave(n, 1);
    }
    QDir().mkpath(speed->GetAIGainFolder());
    const char* const pairs[][2] = {
        {"100000", "1.0"}, {"100000", "0.5"}, {"100000", "2.0"}, {"50000", "1.0"}, {"50000", "0.5"}};
    auto table = std::make_unique<CAIGainScoreMatrixTable>();
    table->SetFolder(speed->GetAIGainFolder());
    for (const auto& pair : pairs) {
        table->Reset();
        for (int g1 = 0; g1 < 16; ++g1) {
            for (int g2 = 0; g2 < 16; ++g2) {
                CAIGainSpeedRecord* r = table->GetCellRecord(g1, g2);
                FillMove(r->m_first.data(), 500 + g1, 0.0);
                FillMove(r->m_second.data(), 400 + g2, 0.2);
                r->m_nScore = (g1 * 7 + g2) % 101;
                r->m_nMeasured = 1;
                r->m_strCaption = QStringLiteral("Mon Jan  1 00:00:00 2024");
            }
        }
        table->SetFileIdentity(QLatin1String(pair[0]), QLatin1String(pair[1]));
        table->Save(1);
    }
    speed->GetTuner().Table().SetFileIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
    speed->GetTuner().Table().SetTunedIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));

    const QString path = dir.filePath(QStringLiteral("bench.rva"));
    const int rounds = 7;
    std::vector<double> builds, saves, loads;
    for (int i = 0; i < rounds; ++i) {
        // The container in memory alone: what the program computes, without the disk.
        QElapsedTimer t;
        t.start();
        CMemFile memory;
        memory.SetFilePath(path);
        CArchive ar(&memory, CArchive::store);
        source->Serialize(ar);
        ar.Close();
        builds.push_back(t.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        if (!source->OnSaveDocument(path)) {
            std::fprintf(stderr, "SpeedDataBench: save failed\n");
            return 1;
        }
        saves.push_back(t.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < rounds; ++i) {
        CRvSuiteDoc target;
        target.SetWorkFolder(dir.filePath(QStringLiteral("load%1").arg(i)));
        QElapsedTimer t;
        t.start();
        if (!target.OnOpenDocument(path)) {
            std::fprintf(stderr, "SpeedDataBench: load failed\n");
            return 1;
        }
        loads.push_back(t.nsecsElapsed() / 1e6);
    }
    const double megabytes = QFileInfo(path).size() / 1e6;

    // Double scope, all 1000 samples of both channels visible.
    speed->m_bDoubleScope = 1;
    speed->RestoreWave(speed->GetWaveFilePath(1), 1);
    speed->RestoreWave(speed->GetWaveFilePath(2), 2);
    QImage image(720, 500, QImage::Format_RGB32);
    std::vector<double> paints;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        DrawPane(image, *speed, 100 + i);
        paints.push_back(t.nsecsElapsed() / 1e6);
    }

    std::printf("container of %.1f MB (10 graphs, 5 result tables)\n", megabytes);
    std::printf("  save   median %7.1f ms  (target < 200; written safely: temporary file, sync, rename)\n",
                Median(saves));
    std::printf("         of which the container in memory %7.1f ms\n", Median(builds));
    std::printf("  load   median %7.1f ms  (target < 200)\n", Median(loads));
    std::printf("double-scope repaint into a 720 x 500 image\n");
    std::printf("  paint  median %7.2f ms  (target < 20)\n", Median(paints));
    return 0;
}
