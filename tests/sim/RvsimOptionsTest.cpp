// rvsim's options for the simulated actuator, through the pseudo-terminal
// and the real link at 115200 baud.
#include "driver/MSCommDlg.h"

#include "driver/RvTypeCodes.h"
#include "engine/SimEngine.h"
#include "shell/common/Utilities.h"
#include "support/RvsimProcess.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture for the rvsim option tests; each test gets a fresh temporary directory, a saved
// environment and a simulator process that TearDown stops if it is still running.
class RvsimOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three variables are saved before being overwritten, so TearDown's Restore puts back
        // whatever the test process had before, including their absence.
        for (const char* name : {"XDG_CONFIG_HOME", "RVSUITE_SETTING_INI", "RVSUITE_SYSTEM_CONF"})
            m_env.Save(name);
        // The settings file, the system configuration and the config home all point into the
        // temporary directory, so the driver under test and the simulator read and write only
        // files this fixture creates.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("RVSUITE_SETTING_INI", m_dir.filePath("Setting.ini").toUtf8());
        qputenv("RVSUITE_SYSTEM_CONF", m_dir.filePath("system.conf").toUtf8());
        QFile ini(m_dir.filePath("Setting.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The Setting.ini written here gives the link a serial-port section to read when the
        // dialog initialises; the file closes when ini leaves scope.
        ini.write("[SerialPortSetting]\nBaudRate=7\n");
    }
    void TearDown() override
    {
        // The process is terminated only if it is still running.
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.terminate();
            m_sim.waitForFinished(3000);
        }
        m_env.Restore();
    }

    // Starts rvsim; returns its banner line (empty when it did not start).
    QString StartSim(const QStringList& options)
    {
        // The link runs at 115200 baud, so --baud is always passed first and the test's own
        // options follow; trimming drops the banner's line end before the text checks.
        return StartRvsim(m_sim, QStringList({"--baud", "115200"}) + options).trimmed();
    }

    ScopedEnv m_env;
    QTemporaryDir m_dir;
    QProcess m_sim;
};

} // namespace

TEST_F(RvsimOptions, ActuatorFieldbusAndResolverOptionsReachTheDriver)
{
    const QStringList options = {"--series", "RP",         "--resonance",   "200", "--inertia", "3",
                                 "--seed",   "7",          "--fieldbus",    "profibus",
                                 "--resolver-kind", "2",   "--resolver-fault", "--serial", "S0098765"};
    const QString banner = StartSim(options);
    EXPECT_TRUE(banner.contains("resonance 200 Hz, inertia 3, seed 7, resolver kind 2 (faulty), fieldbus profibus"))
        << banner.toStdString();
    // The COM number from the banner is saved as the last-used port before the dialog initialises,
    // so OnInitDialog and Reset can open the simulator's port.
    const auto m = QRegularExpression(QStringLiteral("COM(\\d+)")).match(banner);
    ASSERT_TRUE(m.hasMatch());
    ASSERT_EQ(SaveLastComPort(m.captured(1).toInt()), 0);

    CMSCommDlg link;
    link.OnInitDialog();
    link.Reset();
    ASSERT_TRUE(link.IsPortOpen());

    // The same driver in-process gives the same answers.
    sim::SimEngine expected(RvType::RP);
    expected.SetSeed(7);
    expected.SetResonanceHz(200);
    expected.SetInertiaRatio(3);
    expected.SetFieldbus("profibus");
    expected.SetResolverKind(2);
    expected.SetResolverFault(true);
    expected.SetSerial(QStringLiteral("S0098765"));
    // Each reply from the real link is compared with the in-process engine's answer to the same
    // command, after chopping its two-byte CRLF, because Query's reply carries no line end.
    for (const char* command : {"L9M 1020", "L9 61", "L9M 1009", "L9M 92", "L9M 95", "L3", "L89"}) {
        QString reply;
        EXPECT_TRUE(link.Query(QString::fromLatin1(command) + "\r\n", reply));
        QString want = QString::fromLatin1(expected.Execute(QString::fromLatin1(command)));
        want.chop(2);
        EXPECT_EQ(reply, want) << command;
    }

    // The test motion's speed data peak at the resonance: the data come once
    // the driver has recorded them.
    QString reply;
    EXPECT_TRUE(link.Query("M3\r\n", reply));
    EXPECT_TRUE(link.Query("L7M 19 540672\r\n", reply));
    EXPECT_TRUE(link.Query("S8\r\n", reply));
    // Receive mode 1 makes the link collect the L15 stream into m_pValues; the mode drops back to
    // 0 once the stream is in, which is what PumpUntil waits for.
    link.SetRecvMode(1);
    link.SendData("L15\r\n");
    ASSERT_TRUE(PumpUntil([&] { return link.GetRecvMode() == 0; }, 5000));
    int peak = 1;
    double best = 0.0;
    // A plain DFT over the first 512 samples, bins 1 to 255; bin 0 is skipped so a constant offset
    // cannot win, and only the bin with the largest magnitude is kept.
    for (int k = 1; k < 256; ++k) {
        double re = 0.0, im = 0.0;
        for (int n = 0; n < 512; ++n) {
            re += link.m_pValues[n] * std::cos(-2.0 * M_PI * k * n / 512.0);
            im += link.m_pValues[n] * std::sin(-2.0 * M_PI * k * n / 512.0);
        }
        if (std::hypot(re, im) > best) {
            best = std::hypot(re, im);
            peak = k;
        }
    }
    // The expected bin is 200 / (1000 / 256) = 51.2, so a peak at bin 51 or 52 passes.
    EXPECT_NEAR(peak, 200.0 / (1000.0 / 256.0), 1.0);
    link.DisConnect();
}

TEST_F(RvsimOptions, RefusedOptionsEndItWithItsUsage)
{
    // Each case is one way to refuse options: a non-number, a zero, values out of range, a
    // fractional seed, an unknown fieldbus, a resolver kind too high, a fieldbus the P series
    // refuses, a missing value and an empty serial.
    const QStringList cases[] = {
        {"--resonance", "abc"}, {"--resonance", "0"},     {"--inertia", "-1"},         {"--inertia", "201"},
        {"--seed", "1.5"},
        {"--fieldbus", "modbus"}, {"--resolver-kind", "4"}, {"--series", "P", "--fieldbus", "cclink"},
        {"--resonance"}, {"--serial", ""},
    };
    for (const QStringList& options : cases) {
        QProcess sim;
        sim.setProgram(QStringLiteral(RV_BINARY_DIR "/bin/rvsim"));
        sim.setArguments(options);
        sim.start();
        // rvsim must exit on its own within 5 s, with exit code 2 and its usage text on standard
        // error.
        ASSERT_TRUE(sim.waitForFinished(5000)) << options.join(' ').toStdString();
        EXPECT_EQ(sim.exitCode(), 2) << options.join(' ').toStdString();
        EXPECT_FALSE(sim.readAllStandardError().isEmpty());
    }
}
