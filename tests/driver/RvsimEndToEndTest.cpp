// The real serial path end to end: the link opens the pseudo-terminal that
// rvsim registered as a COM number (Setting.ini and the stored port number
// choose it) and talks to it in real time at 115200 baud.
#include "driver/MSCommDlg.h"

#include "driver/RvTypeCodes.h"
#include "engine/SimEngine.h"
#include "platform/ComPortMap.h"
#include "platform/MessageBox.h"
#include "shell/common/Utilities.h"
#include "support/RvsimProcess.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RvsimEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"XDG_CONFIG_HOME", "RVSUITE_SETTING_INI", "RVSUITE_SYSTEM_CONF"})
            m_env.Save(name);
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("RVSUITE_SETTING_INI", m_dir.filePath("Setting.ini").toUtf8());
        qputenv("RVSUITE_SYSTEM_CONF", m_dir.filePath("system.conf").toUtf8());
    }
    void TearDown() override
    {
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.terminate();
            m_sim.waitForFinished(3000);
        }
        m_env.Restore();
    }

    // Starts rvsim and returns its COM number (0 on failure).
    int StartSim()
    {
        const QString banner = StartRvsim(m_sim, {"--series", "RP", "--baud", "115200"});
        const auto m = QRegularExpression(QStringLiteral("device (\\S+), COM(\\d+)")).match(banner);
        return m.hasMatch() ? m.captured(2).toInt() : 0;
    }

    ScopedEnv m_env;
    QTemporaryDir m_dir;
    QProcess m_sim;
};

TEST_F(RvsimEndToEnd, ExchangesCaptureAndDeviceLossOverThePseudoTerminal)
{
    const int com = StartSim();
    ASSERT_GT(com, 0);
    EXPECT_TRUE(QFileInfo(ComPortMap::DevicePath(com)).isSymLink());

    QFile ini(m_dir.filePath("Setting.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SerialPortSetting]\nBaudRate=7\n");
    ini.close();
    ASSERT_EQ(SaveLastComPort(com), 0);

    ScriptedMessageBoxes boxes;
    CMSCommDlg link;
    link.OnInitDialog();
    EXPECT_FALSE(link.IsPortOpen());
    link.Reset();
    ASSERT_TRUE(link.IsPortOpen());

    QString reply;
    EXPECT_TRUE(link.Query("L88\r\n", reply));
    EXPECT_EQ(reply, "Ver4.02.00QP3");
    EXPECT_TRUE(link.StoreProgram("5", "G90A10F2;M30;"));
    BOOL exists = FALSE;
    EXPECT_TRUE(link.ProgramExists("5", exists));
    EXPECT_TRUE(exists);
    EXPECT_TRUE(link.WriteParam(7, "1", 0, 1));

    // The reply is paced: the exchange takes at least its wire time.
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(link.Query("L12 5\r\n", reply));
    const double elapsedMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    EXPECT_EQ(reply, "O5;G90A10F2;M30;");
    const double wireMs = (7 + 18) * 10 * 1000.0 / 115200;
    EXPECT_GE(elapsedMs, wireMs * 0.9);

    // A stream of 1000 samples and its closing line, filed by the receive notice.
    link.SetRecvMode(1);
    link.SendData("L15\r\n");
    ASSERT_TRUE(PumpUntil([&] { return link.GetRecvMode() == 0; }, 3000));
    // Like the capturing pages, keep dispatching until the line is quiet so
    // the closing line is filed away rather than read as the next reply.
    ASSERT_TRUE(PumpUntil([&] { return link.GetIdleTime() >= 30; }, 1000));
    const std::vector<int> expected = sim::SimEngine(RvType::RP).SpeedSamples();
    EXPECT_EQ(link.m_pValues[0], expected[0]);
    EXPECT_EQ(link.m_pValues[999], expected[999]);
    EXPECT_TRUE(link.Query("L9 7\r\n", reply));
    EXPECT_EQ(reply, "1");

    // Stopping the simulator removes its COM number; the open port hears of
    // the lost device through the event loop, closes and says so once.
    EXPECT_TRUE(boxes.Records().empty());
    m_sim.terminate();
    ASSERT_TRUE(m_sim.waitForFinished(3000));
    EXPECT_EQ(m_sim.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(ComPortMap::PortsFolder() + QStringLiteral("/COM%1").arg(com)).isSymLink());
    EXPECT_TRUE(PumpUntil([&] { return !link.IsPortOpen(); }, 2000));
    PumpUntil([] { return false; }, 50);   // any further notice of the loss
    EXPECT_EQ(boxes.Ids(), std::vector<int>({3018}));
}

} // namespace
