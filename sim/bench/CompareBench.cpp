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
#include "platform/TermiosSerialBackend.h"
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

QElapsedTimer g_clock;

// Counts every byte that crosses the port and notes when the last one came in.
class CountingBackend : public ISerialBackend {
public:
    explicit CountingBackend(std::unique_ptr<ISerialBackend> inner) : m_inner(std::move(inner))
    {
        m_inner->onReadable = [this] { if (onReadable) onReadable(); };
        m_inner->onError = [this](short e) { if (onError) onError(e); };
    }
    void Open(int port, const SerialSettings& s) override { m_inner->Open(port, s); }
    void Close() override { m_inner->Close(); }
    bool IsOpen() const override { return m_inner->IsOpen(); }
    QByteArray ReadAvailable() override
    {
        QByteArray b = m_inner->ReadAvailable();
        if (!b.isEmpty()) {
            read += b.size();
            lastReadNs = g_clock.nsecsElapsed();
        }
        return b;
    }
    void Write(const QByteArray& bytes) override
    {
        written += bytes.size();
        m_inner->Write(bytes);
    }
    int OutputPending() override { return m_inner->OutputPending(); }
    void DiscardInput() override { m_inner->DiscardInput(); }
    void DiscardOutput() override { m_inner->DiscardOutput(); }
    void WaitForInput(DWORD ms) override { m_inner->WaitForInput(ms); }

    long long read = 0;
    long long written = 0;
    qint64 lastReadNs = 0;

private:
    std::unique_ptr<ISerialBackend> m_inner;
};

class QuietView : public CSBookViewServices {
public:
    void BuildListing() override {}
    void SetDriverTypePane(const QString&) override {}
    QWidget* MessageOwner() override { return nullptr; }
    void SetDriverTypeAll(const QString&) override {}
    void SyncPageTypeManagers() override {}
};

int BaudCode(long baud)
{
    switch (baud) {
    case 4800: return 1;
    case 9600: return 2;
    case 19200: return 4;
    case 38400: return 5;
    case 57600: return 6;
    case 115200: return 7;
    default: return 2;
    }
}

// Fills the driver over the link: 1000 programs of 60 characters, the point table.
bool FillDriver(CMSCommDlg& link)
{
    QString reply;
    bool ok = link.Query(QStringLiteral("L17 9999\r\n"), reply);
    for (int n = 0; n < 1000 && ok; ++n) {
        QString text = Format(QStringLiteral("O%d;N1G04P"), n);
        text += QString(59 - text.size(), u'1') + QStringLiteral(";");
        ok = link.Query(QStringLiteral("L11 ") + text + QStringLiteral("\r\n"), reply);
    }
    for (int r = 0; r < 64 && ok; ++r) {
        const int base = 200 + 5 * r;
        const QStringList values = {"1", "1", "1", Format("%d", 1000 * (r + 1)), "10000"};
        for (int k = 0; k < 5 && ok; ++k)
            ok = link.Query(Format(QStringLiteral("L7 %d %s\r\n"), base + k, values[k]), reply);
    }
    return ok;
}

// Shows the dialog as a user would see it and returns the milliseconds since
// the last byte from the driver.
double ShowAndMeasure(CDiffResultDlg& d, const CountingBackend& counter)
{
    d.show();
    QCoreApplication::processEvents();
    return static_cast<double>(g_clock.nsecsElapsed() - counter.lastReadNs) / 1e6;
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
    QProcess sim;
    sim.setProgram(rvsim);
    sim.setArguments({"--series", "RP", "--baud", QString::number(baud)});
    sim.start();
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "CompareBench: rvsim did not start\n");
        return false;
    }
    const QString banner = QString::fromLocal8Bit(sim.readLine());
    const auto m = QRegularExpression(QStringLiteral("COM(\\d+)")).match(banner);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "CompareBench: unexpected rvsim output: %s\n", qPrintable(banner));
        return false;
    }
    QFile ini(dir.filePath("Setting.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write("[SerialPortSetting]\nBaudRate=" + QByteArray::number(BaudCode(baud)) + "\n");
    ini.close();
    SaveLastComPort(m.captured(1).toInt());

    bool ok = false;
    {
        CMSCommDlg link;
        auto counting = std::make_unique<CountingBackend>(std::make_unique<TermiosSerialBackend>());
        CountingBackend* counter = counting.get();
        link.Comm().SetBackend(std::move(counting));
        link.OnInitDialog();
        link.Reset();
        ScriptedMessageBoxes boxes;  // every question answered OK
        if (!link.IsPortOpen()) {
            std::fprintf(stderr, "CompareBench: the port does not open\n");
        } else if (!FillDriver(link)) {
            std::fprintf(stderr, "CompareBench: filling the driver failed\n");
        } else {
            auto doc = std::make_unique<CSBookWinDoc>();
            doc->OnNewDocument();
            QuietView view;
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
                firstShown = ShowAndMeasure(d, *counter);
                redParams = Red(d.ParameterPage());
                redPrograms = Red(d.ProgramPage());
                d.OnClose();
            });
            counter->read = counter->written = 0;
            const qint64 start = g_clock.nsecsElapsed();
            CSBookCompare(link, *doc, view).CompareWithDriver(CSBookCompare::CompareAll);
            const double seconds = static_cast<double>(g_clock.nsecsElapsed() - start) / 1e9;
            SerialSettings settings;
            SerialSettings::Parse(link.Settings(), settings);
            const long long bytes = counter->read + counter->written;
            const double wire = static_cast<double>(bytes) * settings.BitsPerCharacter() / static_cast<double>(baud);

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
                reshown = ShowAndMeasure(d, *counter);
                redAfterCopy = Red(d.ProgramPage());
                d.OnClose();
            });
            CSBookCompare(link, *doc, view).CompareWithDriver(CSBookCompare::CompareAll);

            std::printf("%8ld %10lld %10.3f %10.3f %8.3f %12.1f %12.1f %6s\n", baud, bytes, seconds, wire,
                        seconds / wire, firstShown, reshown,
                        readOk && redParams == 1 && redPrograms == 1 && redAfterCopy == 0 ? "ok" : "FAILED");
            std::fflush(stdout);
            ok = readOk && redParams == 1 && redPrograms == 1 && redAfterCopy == 0;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_clock.start();
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("RVSUITE_SETTING_INI", dir.filePath("Setting.ini").toUtf8());
    qputenv("RVSUITE_SYSTEM_CONF", dir.filePath("system.conf").toUtf8());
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

    std::vector<long> bauds;
    for (int i = 1; i < argc; ++i)
        bauds.push_back(std::atol(argv[i]));
    if (bauds.empty())
        bauds = {115200};

    std::printf("%8s %10s %10s %10s %8s %12s %12s %6s\n", "baud", "bytes", "seconds", "wire s", "ratio",
                "shown ms", "reshown ms", "result");
    std::fflush(stdout);
    int failures = 0;
    for (long baud : bauds)
        failures += RunOne(rvsim, dir, baud) ? 0 : 1;
    return failures ? 1 : 0;
}
