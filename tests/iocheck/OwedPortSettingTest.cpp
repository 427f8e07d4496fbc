// The port setting chosen while the driver still sends a speed capture: the
// capture ends, the port is closed and opened again only once the driver has
// sent all it owed, and the identification read on the new port is the
// driver's own answer.
#include "waveform/ProgramWindowsTestSupport.h"

#include "driver/PortSetDlg.h"
#include "platform/ComPortMap.h"
#include "waveform/RvSpdGraphNumDlg.h"

#include <QComboBox>
#include <QFile>
#include <optional>

namespace {

class OwedPortSettingTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        // COM 3 alone, whatever ports this machine has.
        ComPortMap::SetSystemPortLister([] { return ComPortMap::SystemPortList(); });
        const QString device = Path(QStringLiteral("tty3"));
        QFile f(device);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(ComPortMap::Register(3, device));
        dialogs.OnEvery<CRvSpdGraphNumDlg>([](CRvSpdGraphNumDlg& d) { d.OnOK(); });
        dialogs.OnEvery<CPortSetDlg>([](CPortSetDlg& d) {
            d.m_cbPort->setCurrentIndex(0);
            d.OnOK();
        });
        // Every line of a stream takes 10 ms.
        link->backend().SetLinePacing(10);
    }
    void TearDown() override
    {
        link->engine().SetHandler({});
        ComPortMap::SetSystemPortLister({});
        ProgramWindowsTest::TearDown();
    }
};

TEST_F(OwedPortSettingTest, ThePortOpensAgainOnceTheDriverHasSentTheCaptureAndTheTypeReadIsItsOwn)
{
    const struct {
        const char* name;
        DWORD into;
    } cases[] = {
        {"while the driver records", 500},
        {"while the driver sends", 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRvSpeedView& speed = SpeedView();
        speed.OnMonitorStart();
        link->Advance(c.into);
        ASSERT_TRUE(speed.Capture().IsCapturing());
        const int opens = link->backend().OpenCount();
        link->boxes().Clear();
        link->ClearTranscript();
        Watch();
        main->Commands().Execute(IDM_PORT_SET);
        link->engine().SetHandler({});

        EXPECT_FALSE(speed.Capture().IsCapturing());
        EXPECT_FALSE(link->dlg().HasOperations());
        EXPECT_EQ(link->backend().OpenCount(), opens + 1);
        EXPECT_EQ(link->backend().LastPort(), 3);
        EXPECT_FALSE(link->dlg().IsOwed());
        EXPECT_FALSE(link->backend().HasUnreadOutput());
        EXPECT_TRUE(Late().isEmpty()) << Late().join(u',').toStdString();
        EXPECT_EQ(link->Transcript(), QStringList({"L88\r\n", "L9M 1019\r\n"}));
        EXPECT_EQ(Boxes(), std::vector<int>{3037});
        EXPECT_EQ(main->GetPaneText(1), QStringLiteral("RP type"));
    }
}

} // namespace
