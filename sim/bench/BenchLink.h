#pragma once
// Shared ground of the transfer benchmarks: rvsim on a pseudo-terminal at a
// baud rate, the link on a termios port that counts every byte, a view that
// shows nothing, and a driver filled with 1000 programs of 60 characters and
// a full point table.
#include "driver/MSCommDlg.h"
#include "editdata/SBookViewServices.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/SerialPort.h"
#include "platform/TermiosSerialBackend.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/Utilities.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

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
            sinceLastRead.start();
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
    QElapsedTimer sinceLastRead;  // since the last byte came in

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

inline int BaudCode(long baud)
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

// Fills the driver over the link: 1000 programs, point table.
inline bool FillDriver(CMSCommDlg& link)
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

// rvsim (RP series) at a baud rate, registered as a COM number that the
// link's settings name.
inline bool StartSim(QProcess& sim, const QString& rvsim, const QTemporaryDir& dir, long baud, const char* name)
{
    sim.setProgram(rvsim);
    sim.setArguments({"--series", "RP", "--baud", QString::number(baud)});
    sim.start();
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "%s: rvsim did not start\n", name);
        return false;
    }
    const QString banner = QString::fromLocal8Bit(sim.readLine());
    const auto m = QRegularExpression(QStringLiteral("COM(\\d+)")).match(banner);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "%s: unexpected rvsim output: %s\n", name, qPrintable(banner));
        return false;
    }
    QFile ini(dir.filePath("Setting.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write("[SerialPortSetting]\nBaudRate=" + QByteArray::number(BaudCode(baud)) + "\n");
    ini.close();
    SaveLastComPort(m.captured(1).toInt());
    return true;
}

// The link on a counting termios port, opened; the counter stays with the link.
inline CountingBackend* OpenCountingLink(CMSCommDlg& link)
{
    auto counting = std::make_unique<CountingBackend>(std::make_unique<TermiosSerialBackend>());
    CountingBackend* counter = counting.get();
    link.Comm().SetBackend(std::move(counting));
    link.OnInitDialog();
    link.Reset();
    return counter;
}

// Seconds the counted bytes need on the wire at the link's settings.
inline double WireSeconds(const CMSCommDlg& link, const CountingBackend& counter, long baud)
{
    SerialSettings settings;
    SerialSettings::Parse(link.Settings(), settings);
    return static_cast<double>(counter.read + counter.written) * settings.BitsPerCharacter() / static_cast<double>(baud);
}

// rvsim at the baud rate and the link open on its counting port: runs the
// measurement, then closes both. False when the simulator or the port did not
// come up, else what the measurement returns.
inline bool OnSimulatedDriver(const QString& rvsim, const QTemporaryDir& dir, long baud, const char* name,
                              const std::function<bool(CMSCommDlg& link, CountingBackend& counter)>& measure)
{
    QProcess sim;
    if (!StartSim(sim, rvsim, dir, baud, name))
        return false;
    bool ok = false;
    {
        CMSCommDlg link;
        CountingBackend* counter = OpenCountingLink(link);
        if (!link.IsPortOpen()) {
            std::fprintf(stderr, "%s: the port does not open\n", name);
        } else {
            ok = measure(link, *counter);
            link.DisConnect();
        }
    }
    sim.terminate();
    sim.waitForFinished(5000);
    return ok;
}

// The run's settings, configuration and data live in a temporary folder,
// never in the user's.
inline void UseTemporarySettings(const QTemporaryDir& dir)
{
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("RVSUITE_SETTING_INI", dir.filePath("Setting.ini").toUtf8());
    qputenv("RVSUITE_SYSTEM_CONF", dir.filePath("system.conf").toUtf8());
}

// The baud rates named on the command line, or the benchmark's own.
inline std::vector<long> BaudsFromArguments(int argc, char** argv, std::vector<long> defaults)
{
    std::vector<long> bauds;
    for (int i = 1; i < argc; ++i)
        bauds.push_back(std::atol(argv[i]));
    return bauds.empty() ? defaults : bauds;
}

// The run of a transfer benchmark once its table's heading is printed: the
// settings in a temporary folder, nobody to answer a message, and runOne at
// each baud rate named on the command line (or the benchmark's own). The exit
// code is 1 when any run failed.
inline int RunAtEachBaud(int argc, char** argv, std::vector<long> defaults,
                         const std::function<bool(const QString& rvsim, const QTemporaryDir& dir, long baud)>& runOne)
{
    QTemporaryDir dir;
    UseTemporarySettings(dir);
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;  // nobody is there to answer
    const QString rvsim = QCoreApplication::applicationDirPath() + QStringLiteral("/rvsim");
    int failures = 0;
    for (long baud : BaudsFromArguments(argc, argv, std::move(defaults)))
        failures += runOne(rvsim, dir, baud) ? 0 : 1;
    return failures ? 1 : 0;
}

} // namespace bench
