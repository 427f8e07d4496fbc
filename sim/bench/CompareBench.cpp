// Measures "Compare all" through the real serial path: the link over a
// termios port against rvsim (RP series) on a pseudo-terminal, with a driver
// holding 120 parameters, 1000 programs of 60 characters and a full point
// table, and an edit data read from it with one parameter and one program
// changed. Prints, per baud rate:
//   - the whole command (dialog closed at once): its time, the wire-time
//     limit of the bytes exchanged and their ratio (target: at most 1.1);
//   - the time from the last byte the driver sent to the dialog shown
//     (target: under 100 ms);
//   - after a copy of the changed program into the driver, the time from the
//     copy's last byte to the dialog shown again (target: under 100 ms).
// The dialog is answered by script and shown offscreen, in the English
// interface, with a main window already up (as in the program).
//
//   CompareBench [baud ...]        (default: 115200)
#include "BenchLink.h"
#include "driver/MSCommDlg.h"
#include "editdata/DiffResultDlg.h"
#include "editdata/DiffResultTab.h"
#include "editdata/DiffResultTabParameter.h"
#include "editdata/DiffResultTabProgram.h"
#include "editdata/SBookCommands.h"
#include "editdata/SBookCompare.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "platform/DialogRunner.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/Utilities.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTableWidget>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Shows the dialog as a user would see it and returns the milliseconds since
// the last byte from the driver.
double ShowAndMeasure(CDiffResultDlg& d, const bench::CountingBackend& counter)
{
    d.show();
    QCoreApplication::processEvents();
    return static_cast<double>(counter.sinceLastRead.nsecsElapsed()) / 1e6;
}

int Red(const DiffResultTab* page)
{
    int red = 0;
    for (int r = 1; r < page->Grid()->Rows(); ++r)
        red += page->Grid()->Cell(CVSFlexGrid::CellForeColour, r, 0).toUInt() == DiffResultTab::kRed ? 1 : 0;
    return red;
}

bool RunOne(const QString& rvsim, const QTemporaryDir& dir, long baud)
{
    const auto measure = [&](CMSCommDlg& link, bench::CountingBackend& counter) {
        ScriptedMessageBoxes boxes;  // every question answered OK
        if (!bench::FillDriver(link)) {
            std::fprintf(stderr, "CompareBench: filling the driver failed\n");
            return false;
        }
        auto doc = std::make_unique<CSBookWinDoc>();
        doc->OnNewDocument();
        bench::QuietView view;
        CSBookCommands(link, *doc, view).OnReadAll();
        const bool readOk = doc->m_nProgramCount == 1000 && doc->m_bPointTable == 1;
        // One parameter and one program that the driver does not hold.
        doc->m_strParam[7] = QStringLiteral("1");
        doc->m_strProgram[7] = QStringLiteral(":O7;N1G04P2;");
        boxes.Clear();

        // The whole command, the dialog closed at once.
        ScriptedDialogs script;
        double firstShown = -1.0;
        int redParams = 0, redPrograms = 0;
        script.On<CDiffResultDlg>([&](CDiffResultDlg& d) {
            firstShown = ShowAndMeasure(d, counter);
            redParams = Red(d.ParameterPage());
            redPrograms = Red(d.ProgramPage());
            d.OnClose();
        });
        counter.read = counter.written = 0;
        QElapsedTimer timer;
        timer.start();
        CSBookCompare(link, *doc, view).CompareWithDriver(CSBookCompare::CompareAll);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        const long long bytes = counter.read + counter.written;
        const double wire = bench::WireSeconds(link, counter, baud);

        // Again, copying the changed program into the driver.
        double reshown = -1.0;
        int redAfterCopy = -1;
        script.On<CDiffResultDlg>([&](CDiffResultDlg& d) {
            d.TabControl()->setCurrentIndex(1);
            d.GetDlgItemAs<QRadioButton>(2141)->click();
            d.OnCheckAll();
            d.OnCopy();
        });
        script.On<CDiffResultDlg>([&](CDiffResultDlg& d) {
            reshown = ShowAndMeasure(d, counter);
            redAfterCopy = Red(d.ProgramPage());
            d.OnClose();
        });
        CSBookCompare(link, *doc, view).CompareWithDriver(CSBookCompare::CompareAll);

        std::printf("%8ld %10lld %10.3f %10.3f %8.3f %12.1f %12.1f %6s\n", baud, bytes, seconds, wire,
                    seconds / wire, firstShown, reshown,
                    readOk && redParams == 1 && redPrograms == 1 && redAfterCopy == 0 ? "ok" : "FAILED");
        std::fflush(stdout);
        return readOk && redParams == 1 && redPrograms == 1 && redAfterCopy == 0;
    };
    return bench::OnSimulatedDriver(rvsim, dir, baud, "CompareBench", measure);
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
    // The English interface, as the program loads it.
    LoadLanguageModule(QCoreApplication::applicationDirPath() + QStringLiteral("/RvSuiteENU.rcc"));
    // The program's main window is up before any comparison: styles and fonts are loaded.
    QMainWindow mainWindow;
    mainWindow.setCentralWidget(new QTableWidget(20, 5));
    mainWindow.resize(1024, 768);
    mainWindow.show();
    QCoreApplication::processEvents();
    const QString rvsim = QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim");

    const std::vector<long> bauds = bench::BaudsFromArguments(argc, argv, {115200});

    std::printf("%8s %10s %10s %10s %8s %12s %12s %6s\n", "baud", "bytes", "seconds", "wire s", "ratio",
                "shown ms", "reshown ms", "result");
    std::fflush(stdout);
    int failures = 0;
    for (long baud : bauds)
        failures += RunOne(rvsim, dir, baud) ? 0 : 1;
    return failures ? 1 : 0;
}
