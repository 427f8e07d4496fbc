// Measures "read all" (identification, parameters, serial number, program
// directory and programs, point table) through the real serial path: the
// link over a termios port against rvsim on a pseudo-terminal, with a driver
// holding 120 parameters, 1000 programs of 60 characters and a full point
// table, at 115200 and 9600 baud. Prints the time and its ratio to the
// wire-time limit of the bytes exchanged (target: at most 1.3 at 9600).
//
//   ReadAllBench [baud ...]        (default: 115200 9600)
#include "driver/MSCommDlg.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookParamTransfer.h"
#include "editdata/SBookPointTableTransfer.h"
#include "editdata/SBookProgramTransfer.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/TermiosSerialBackend.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/Utilities.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Counts every byte that crosses the port.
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
        read += b.size();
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

// Fills the driver over the link: parameters, 1000 programs, point table.
bool FillDriver(CMSCommDlg& link)
{
    QString reply;
    bool ok = link.Query(QStringLiteral("L17 9999\r\n"), reply);
    for (int n = 0; n < 1000 && ok; ++n) {
        // "O<n>;" and one block, 60 characters in all.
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

bool RunOne(const QString& rvsim, const QTemporaryDir& dir, long baud)
{
    QProcess sim;
    sim.setProgram(rvsim);
    sim.setArguments({"--series", "RP", "--baud", QString::number(baud)});
    sim.start();
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "ReadAllBench: rvsim did not start\n");
        return false;
    }
    const QString banner = QString::fromLocal8Bit(sim.readLine());
    const auto m = QRegularExpression(QStringLiteral("COM(\\d+)")).match(banner);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "ReadAllBench: unexpected rvsim output: %s\n", qPrintable(banner));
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
        if (!link.IsPortOpen()) {
            std::fprintf(stderr, "ReadAllBench: the port does not open\n");
        } else if (!FillDriver(link)) {
            std::fprintf(stderr, "ReadAllBench: filling the driver failed\n");
        } else {
            auto doc = std::make_unique<CSBookWinDoc>();
            doc->OnNewDocument();
            QuietView view;
            counter->read = counter->written = 0;
            QElapsedTimer timer;
            timer.start();
            int result = CSBookLinkPrep(link, *doc, view).PrepareDriverTransfer(1, 1, 0);
            result = result && CSBookParamTransfer(link, *doc, view).ReadParamsFromDriver();
            result = result && CSBookProgramTransfer(link, *doc, view).ReadProgramsFromDriver(1);
            if (result && IsPointTableCapable(*doc) && DriverSupportsPointTable(*doc))
                result = CSBookPointTableTransfer(link, *doc, view).ReadPointTableFromDriver();
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            SerialSettings settings;
            SerialSettings::Parse(link.Settings(), settings);
            const long long bytes = counter->read + counter->written;
            const double wire = static_cast<double>(bytes) * settings.BitsPerCharacter() / static_cast<double>(baud);
            std::printf("%8ld %10lld %10.3f %10.3f %8.3f %9d %6s\n", baud, bytes, seconds, wire, seconds / wire,
                        doc->m_nProgramCount, result ? "ok" : "FAILED");
            std::fflush(stdout);
            ok = result == 1 && doc->m_nProgramCount == 1000 && doc->m_bPointTable == 1;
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
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("RVSUITE_SETTING_INI", dir.filePath("Setting.ini").toUtf8());
    qputenv("RVSUITE_SYSTEM_CONF", dir.filePath("system.conf").toUtf8());
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;  // nobody is there to answer
    const QString rvsim = QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim");

    std::vector<long> bauds;
    for (int i = 1; i < argc; ++i)
        bauds.push_back(std::atol(argv[i]));
    if (bauds.empty())
        bauds = {115200, 9600};

    std::printf("%8s %10s %10s %10s %8s %9s %6s\n", "baud", "bytes", "seconds", "wire s", "ratio", "programs",
                "read");
    std::fflush(stdout);
    int failures = 0;
    for (long baud : bauds)
        failures += RunOne(rvsim, dir, baud) ? 0 : 1;
    return failures ? 1 : 0;
}
