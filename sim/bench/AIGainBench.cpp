// Measures a complete AI gain tuning run on the simulated actuator through
// the real serial path: the link over a termios port against rvsim (RP
// series, RV7124R) on a pseudo-terminal. The run is driven as the tuning
// command drives the engine: servo off, alarm check, parameter backup, drive
// preparation, gain table, result folder, the scan of alarm-check moves and
// the G2 line, the neighbour search of the tuning mode, the range marks and
// the result file. The start dialog and the score table are left out.
//
// Prints the time against what the run cannot avoid: every wait the engine
// and the link sleep (which holds the test moves' durations) plus the wire
// time of the bytes exchanged (target: ratio at most 1.1), and the cells
// measured.
//
//   AIGainBench [--mode 0|1] [baud ...]      (default: mode 0, 115200)
#include "BenchLink.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/RvSuiteApp.h"
#include "waveform/AIGainSearch.h"
#include "waveform/AIGainTuner.h"
#include "waveform/AIGainViewServices.h"
#include "waveform/RvSpeedDoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// The program's clock, adding up the time slept.
class SleepCountingClock : public IClock {
public:
    SleepCountingClock() { m_timer.start(); }
    DWORD TickCount() override { return static_cast<DWORD>(m_timer.elapsed()); }
    void SleepMs(DWORD ms) override
    {
        const qint64 before = m_timer.nsecsElapsed();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        m_slept += m_timer.nsecsElapsed() - before;
    }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    double SleptSeconds() const { return static_cast<double>(m_slept) / 1e9; }
    void Clear() { m_slept = 0; }

private:
    QElapsedTimer m_timer;
    qint64 m_slept = 0;
};

// Counts the programs started: check moves (program 999) and test moves (998).
class MoveCountingBackend : public bench::CountingBackend {
public:
    using bench::CountingBackend::CountingBackend;
    void Write(const QByteArray& bytes) override
    {
        if (bytes.startsWith("L16 "))
            m_selected = bytes.mid(4).trimmed().toInt();
        else if (bytes == "S1\r\n")
            ++(m_selected == 998 ? testMoves : checkMoves);
        bench::CountingBackend::Write(bytes);
    }
    int checkMoves = 0;
    int testMoves = 0;

private:
    int m_selected = 0;
};

// The speed page as the engine needs it; it shows nothing.
class QuietPage : public CAIGainViewServices {
public:
    explicit QuietPage(CMSCommDlg& link) : m_link(link) {}
    int CaptureSpeedRecord(CRvSpeedDoc* doc) override
    {
        if (!doc->GetTuner().CaptureCellRecord(&m_link, doc))
            return 0;
        doc->GetTuner().ResetCurrentRecord();
        return 1;
    }
    void ShowCellCaption(const QString&) override {}
    void ShowProgress(CRvSpeedDoc*) override {}
    void UpdateProgress(CRvSpeedDoc*) override {}
    int PumpMessages() override
    {
        QCoreApplication::processEvents();
        return 0;
    }
    int GetAbortFlag() const override { return 0; }

private:
    CMSCommDlg& m_link;
};

// The run as the tuning command drives it; false when a step failed.
bool TuningRun(CMSCommDlg& link, CRvSpeedDoc& doc, QuietPage& page, int mode)
{
    CAIGainTuner& tuner = doc.GetTuner();
    QString reply;
    if (!link.ServoOff(1) || !link.Query(QStringLiteral("L1\r\n"), reply))
        return false;
    if (reply != u"NO ALARM" && !link.Query(QStringLiteral("S7\r\n"), reply))
        return false;
    if (!tuner.BackupParameters(&link))
        return false;
    tuner.Condition().SetDefaults(doc.GetTypeMng().GetType());
    tuner.Condition().m_nTuningMode = mode;
    if (!tuner.PrepareTuningDrive(&link, &doc))
        return false;
    if (!tuner.Condition().CreatePidTable(doc.m_strModel, doc.GetTypeMng().GetType()))
        return false;
    tuner.ClearFailure();
    doc.m_nTuneResultView = CAIGainViewServices::kAlarmCheck;
    if (tuner.PrepareResultFolder(&doc) != 1)
        return false;
    CAIGainSearch search(doc, &link, page);
    if (!search.TuneByScan())
        return false;
    CAIGainTuneCondition& c = tuner.Condition();
    doc.m_nTuneResultView = mode == 0 ? CAIGainViewServices::kSpeedSearch2 : CAIGainViewServices::kAdjustSearch2;
    c.m_nStartG1 = c.m_nCurrentG1;
    c.m_nStartG2 = c.m_nCurrentG2;
    tuner.Table().SetAdoptedCell(c.m_nCurrentG1, c.m_nCurrentG2);
    const BOOL found = mode == 0 ? search.SearchGainArea() : search.SearchGainAreaNext();
    if (!found && !tuner.CanShowResult())
        return false;
    tuner.MarkGridByRange(&doc);
    return tuner.Table().Save(1) == TRUE;
}

bool RunOne(const QString& rvsim, const QTemporaryDir& dir, long baud, int mode, SleepCountingClock& clock)
{
    QProcess sim;
    if (!bench::StartSim(sim, rvsim, dir, baud, "AIGainBench"))
        return false;
    bool ok = false;
    {
        CMSCommDlg link;
        auto backend = std::make_unique<MoveCountingBackend>(std::make_unique<TermiosSerialBackend>());
        MoveCountingBackend* counter = backend.get();
        link.Comm().SetBackend(std::move(backend));
        link.OnInitDialog();
        link.Reset();

        CRvSpeedDoc doc;
        doc.SetWorkFolder(dir.filePath(QStringLiteral("work")));
        doc.OnNewDocument();
        doc.m_strDriverType = QStringLiteral("RP type");
        doc.RefreshTypeMng();
        doc.m_strModel = QStringLiteral("RV7124R");
        QuietPage page(link);
        if (!link.IsPortOpen()) {
            std::fprintf(stderr, "AIGainBench: the port does not open\n");
        } else {
            counter->read = counter->written = 0;
            clock.Clear();
            QElapsedTimer timer;
            timer.start();
            ok = TuningRun(link, doc, page, mode);
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            const double wire = bench::WireSeconds(link, *counter, baud);
            const double slept = clock.SleptSeconds();
            CAIGainScoreMatrixTable& table = doc.GetTuner().Table();
            int measured = 0;
            for (int g1 = 0; g1 < 16; ++g1)
                for (int g2 = 0; g2 < 16; ++g2)
                    measured += table.IsMeasured(g1, g2);
            const int g1 = table.GetAdoptedG1(), g2 = table.GetAdoptedG2();
            std::printf("%8ld %5d %8.1f %8.1f %8.2f %7.3f %6d %6d %6d   %X%X %4d %s\n", baud, mode, seconds, slept,
                        wire, seconds / (slept + wire), counter->checkMoves, counter->testMoves, measured, g1, g2,
                        table.GetScore(g1, g2), ok ? "ok" : "FAILED");
            std::fflush(stdout);
            doc.GetTuner().RestoreParameters(&link);
            doc.GetTuner().DeletePrograms(&link);
            link.ServoOff(0);
            link.DisConnect();
        }
    }
    sim.terminate();
    sim.waitForFinished(5000);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::UseTemporarySettings(dir);
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;  // nobody is there to answer
    SleepCountingClock clock;
    ScopedClock scoped(&clock);
    const QString rvsim = QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim");

    int mode = 0;
    std::vector<long> bauds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc)
            mode = std::atoi(argv[++i]);
        else
            bauds.push_back(std::atol(argv[i]));
    }
    if (bauds.empty())
        bauds = {115200};

    std::printf("%8s %5s %8s %8s %8s %7s %6s %6s %6s %5s %4s\n", "baud", "mode", "seconds", "slept", "wire s",
                "ratio", "checks", "tests", "cells", "cell", "score");
    std::fflush(stdout);
    int failures = 0;
    for (long baud : bauds)
        failures += RunOne(rvsim, dir, baud, mode, clock) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
