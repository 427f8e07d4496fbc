// Measures the AI gain score table with stored results of 256 measured cells
// (about 4 MB each, every trace filled): opening the table the way the score
// table command opens a stored result (the file read, the grid filled, the
// box shown and painted), and stepping the integral limiter and multiplier
// spins through their candidates, each step reading another stored table.
// Target: under 300 ms to open, under 30 ms a step. The first open and the
// first steps after the program starts also touch a table's 4 MB of fresh
// memory for the first time; they are printed apart.
//
//   AIGainScoreTableBench [runs]      (default 5; QT_QPA_PLATFORM=offscreen works)
#include "platform/MessageBox.h"
#include "shell/RvSuiteApp.h"
#include "waveform/AIGainScoreMatrixDlg.h"
#include "waveform/RvSpeedDoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Every cell measured, with full traces, for one pair of parameter 67 and 72 texts.
bool StoreTable(CAIGainScoreMatrixTable& t, const QString& prm67, const QString& prm72, int seed)
{
    t.SetFileIdentity(prm67, prm72);
    for (int g1 = 0; g1 < 16; ++g1)
        for (int g2 = 0; g2 < 16; ++g2) {
            CAIGainSpeedRecord r;
            r.m_nG1 = g1;
            r.m_nG2 = g2;
            r.m_strCaption = QStringLiteral("Mon Dec 14 10:%1:%2 2026").arg(g1, 2, 10, QLatin1Char('0')).arg(g2, 2, 10, QLatin1Char('0'));
            r.m_dP = 100.0 + g1 * 10 + g2;
            r.m_dI = 5.0 + g2;
            r.m_dIWritten = r.m_dI;
            r.m_dD = 1.0 + g1;
            r.m_nMeasured = 1;
            r.m_nScore = (g1 * 7 + g2 * 13 + seed) % 101;
            for (int k = 0; k < CAIGainSpeedRecord::kSamples; ++k) {
                r.m_first[static_cast<size_t>(k)] = std::round(100 * std::sin(k * 0.01 + g1));
                r.m_second[static_cast<size_t>(k)] = std::round(80 * std::cos(k * 0.013 + g2));
            }
            if (g1 != 0 || g2 != 0)
                t.StoreRecord(r);
        }
    return t.Save(1) == TRUE;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;

    CRvSpeedDoc doc;
    doc.SetWorkFolder(dir.filePath(QStringLiteral("work")));
    doc.OnNewDocument();
    doc.m_strDriverType = QStringLiteral("RP type");
    doc.RefreshTypeMng();
    doc.m_strModel = QStringLiteral("RV7124R");
    CAIGainTuner& tuner = doc.GetTuner();
    if (tuner.PrepareResultFolder(&doc) != 1 || !tuner.Condition().CreatePidTable(doc.m_strModel, 9)) {
        std::fprintf(stderr, "AIGainScoreTableBench: no AI gain folder\n");
        return 1;
    }
    // The 5 x 5 candidate tables of an RP driver.
    CRvTypeSpeedMng& types = doc.GetTypeMng();
    int seed = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if (!StoreTable(tuner.Table(), types.GetRangeText(i), types.GetTimeScaleText(j, doc.m_strModel), seed++)) {
                std::fprintf(stderr, "AIGainScoreTableBench: a table was not stored\n");
                return 1;
            }
    const qint64 fileSize = QFileInfo(tuner.Table().GetFilePath()).size();

    std::vector<double> opens;
    std::vector<double> steps;
    for (int run = 0; run < runs; ++run) {
        tuner.Table().Reset();
        tuner.Table().SetFileIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
        QElapsedTimer timer;
        timer.start();
        CAIGainScoreMatrixDlg dlg(nullptr);
        dlg.SetDocuments(&doc, &tuner.Table());
        dlg.ShowResult(doc.m_strDriverType, doc.m_strModel, QStringLiteral("R0001"), 1);
        int flag = 0;
        tuner.Table().Open(tuner.GetFileScaleText(), tuner.GetFileFactorText(), flag, TRUE);
        dlg.FillGrid();
        dlg.ShowDialog();
        dlg.repaint();
        QApplication::processEvents();
        opens.push_back(Ms(timer));

        // Down through the limiter's candidates and back, then the multiplier's.
        const int deltas[] = {1, 1, 1, 1, -1, -1, -1, -1};
        for (bool limiter : {true, false})
            for (int delta : deltas) {
                timer.restart();
                if (limiter)
                    dlg.OnDeltaposIntegralLimit(delta);
                else
                    dlg.OnDeltaposIntegralScale(delta);
                dlg.repaint();
                QApplication::processEvents();
                steps.push_back(Ms(timer));
            }
        dlg.hide();
    }
    if (!boxes.Records().empty())
        std::fprintf(stderr, "AIGainScoreTableBench: %zu message boxes (a table did not open)\n", boxes.Records().size());
    // The program's first steps also pay for the table's fresh memory; they are shown apart.
    const std::vector<double> later(steps.begin() + 2, steps.end());
    std::printf("table file %.1f MB; open: first %.1f ms, median %.1f ms, worst %.1f ms\n",
                static_cast<double>(fileSize) / 1e6, opens.front(), Median(opens),
                *std::max_element(opens.begin(), opens.end()));
    std::printf("step: first two %.1f and %.1f ms; the other %zu: median %.1f ms, worst %.1f ms\n", steps[0], steps[1],
                later.size(), Median(later), *std::max_element(later.begin(), later.end()));
    return boxes.Records().empty() ? 0 : 1;
}
