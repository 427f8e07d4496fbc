// COM numbers of the serial devices the system reports, through the port
// lister: device nodes and their /dev/serial/by-id names are files and links
// in a temporary folder, so replugging is a matter of removing and adding them.
#include "platform/ComPortMap.h"

#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ComPortMap::SystemPort;

class ComPortMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env.Set("XDG_CONFIG_HOME", Path("config"));
        QDir().mkpath(Path("dev"));
        QDir().mkpath(Path("by-id"));
        ComPortMap::SetSystemPortLister([this] { return m_system; });
    }
    void TearDown() override { ComPortMap::SetSystemPortLister({}); }

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }

    // Plugs a device in: its node, its by-id link when it has a serial name,
    // and its entry in the system's list.
    SystemPort Plug(const QString& node, const QString& byId = QString(), const QString& maker = QString(),
                    const QString& product = QString(), const QString& serial = QString())
    {
        QFile f(Path("dev/" + node));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        SystemPort p{node, Path("dev/" + node), QString(), maker, product, serial};
        if (!byId.isEmpty()) {
            p.stableName = Path("by-id/" + byId);
            EXPECT_TRUE(QFile::link(p.systemLocation, p.stableName));
        }
        m_system << p;
        return p;
    }
    // Unplugs it: node, by-id link and list entry go.
    void Unplug(const QString& node)
    {
        for (qsizetype i = 0; i < m_system.size(); ++i) {
            if (m_system[i].portName != node)
                continue;
            if (!m_system[i].stableName.isEmpty())
                QFile::remove(m_system[i].stableName);
            QFile::remove(m_system[i].systemLocation);
            m_system.removeAt(i);
            return;
        }
        ADD_FAILURE() << "not plugged: " << node.toStdString();
    }
    // The device node COM com leads to.
    static QString NodeOf(int com) { return QFileInfo(ComPortMap::DevicePath(com)).canonicalFilePath(); }
    QString Node(const QString& node) const { return QFileInfo(Path("dev/" + node)).canonicalFilePath(); }
    static QStringList Links() { return QDir(ComPortMap::PortsFolder()).entryList(QDir::System | QDir::Files); }

    QTemporaryDir m_dir;
    ScopedEnv m_env;
    ComPortMap::SystemPortList m_system;
};

TEST_F(ComPortMapTest, AdaptersGetNumbersFromTenThatSurviveReplugging)
{
    // ttyS<n> is COM n+1 without a link; the others are numbered from 10 in
    // the order of their stable names, each kept as a link to that name.
    Plug("ttyS0");
    Plug("ttyUSB0", "usb-FTDI_FT232R_USB_UART_A1-if00-port0");
    Plug("ttyACM0");   // no by-id name: the link names the node
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{1, 10, 11}));
    EXPECT_EQ(QFileInfo(ComPortMap::DevicePath(10)).symLinkTarget(),
              Path("by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"));
    EXPECT_EQ(QFileInfo(ComPortMap::DevicePath(11)).symLinkTarget(), Path("dev/ttyACM0"));
    EXPECT_EQ(ComPortMap::DevicePath(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(Links(), QStringList({"COM10", "COM11"}));

    // Listing again changes nothing.
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{1, 10, 11}));
    EXPECT_EQ(Links(), QStringList({"COM10", "COM11"}));

    // Unplugged, the adapter is not listed but its number stays taken: a
    // second adapter gets the next free one.
    Unplug("ttyUSB0");
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{1, 11}));
    Plug("ttyUSB0", "usb-Prolific_PL2303_B2-if00-port0");
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{1, 11, 12}));
    EXPECT_EQ(NodeOf(12), Node("ttyUSB0"));

    // Replugged under another node, the first adapter has its number back.
    Plug("ttyUSB1", "usb-FTDI_FT232R_USB_UART_A1-if00-port0");
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{1, 10, 11, 12}));
    EXPECT_EQ(NodeOf(10), Node("ttyUSB1"));
    EXPECT_EQ(NodeOf(12), Node("ttyUSB0"));
    EXPECT_EQ(Links(), QStringList({"COM10", "COM11", "COM12"}));
}

TEST_F(ComPortMapTest, LinksMadeByHandOrTheSimulatorKeepTheirNumbers)
{
    // A link made by hand to the node covers the device: it gets no second number.
    Plug("ttyUSB5", "usb-FTDI_FT232R_USB_UART_C3-if00-port0");
    ASSERT_TRUE(ComPortMap::Register(3, Path("dev/ttyUSB5")));
    // The simulator's pseudo-terminal on COM10, and ttyS10 (COM11) reported.
    QFile pty(Path("dev/pts-7"));
    ASSERT_TRUE(pty.open(QIODevice::WriteOnly));
    ASSERT_TRUE(ComPortMap::Register(10, pty.fileName()));
    Plug("ttyS10");   // COM11
    Plug("ttyACM0");
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{3, 10, 11, 12}));
    EXPECT_EQ(NodeOf(3), Node("ttyUSB5"));
    EXPECT_EQ(NodeOf(10), Node("pts-7"));
    EXPECT_EQ(NodeOf(12), Node("ttyACM0"));
    EXPECT_EQ(Links(), QStringList({"COM10", "COM12", "COM3"}));

    // A link to a device that is gone keeps its number from new devices.
    pty.remove();
    Plug("ttyACM1");
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{3, 11, 12, 13}));
    EXPECT_EQ(NodeOf(13), Node("ttyACM1"));
}

TEST_F(ComPortMapTest, DescriptionNamesTheNodeAndTheAdapter)
{
    Plug("ttyUSB0", "usb-FTDI_FT232R_USB_UART_A1-if00-port0", "FTDI", "FT232R USB UART", "A1");
    ASSERT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{10}));
    ComPortMap::PortDescription d = ComPortMap::Describe(10);
    EXPECT_EQ(d.device, Node("ttyUSB0"));
    EXPECT_EQ(d.manufacturer, "FTDI");
    EXPECT_EQ(d.description, "FT232R USB UART");
    EXPECT_EQ(d.serialNumber, "A1");

    // Unplugged, the number leads to the adapter's stable name, which is gone.
    Unplug("ttyUSB0");
    ComPortMap::ExistingPorts();
    d = ComPortMap::Describe(10);
    EXPECT_EQ(d.device, Path("by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"));
    EXPECT_TRUE(d.manufacturer.isEmpty());
}

TEST_F(ComPortMapTest, TwoProgramsNumberingAtOnceNeverShareANumber)
{
    // Another program makes its link while this one lists (after this one
    // has read the links, before it makes its own): each keeps its number.
    const struct {
        const char* name;
        bool sameAdapter;   // the other program numbered this same adapter
        int expected;
    } cases[] = {{"another adapter", false, 11}, {"the same adapter", true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(ComPortMap::PortsFolder()).removeRecursively();
        const SystemPort ours = Plug("ttyUSB0", "usb-FTDI_FT232R_USB_UART_A1-if00-port0");
        const QString theirs = c.sameAdapter ? ours.stableName : Path("by-id/usb-Prolific_PL2303_B2-if00-port0");
        bool raced = false;
        ComPortMap::SetSystemPortLister([&] {
            if (!raced)
                raced = ComPortMap::RegisterNew(10, theirs, {}) == 10;
            return m_system;
        });
        EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{c.expected}));
        ASSERT_TRUE(raced);
        EXPECT_EQ(QFileInfo(ComPortMap::DevicePath(10)).symLinkTarget(), theirs);
        EXPECT_EQ(QFileInfo(ComPortMap::DevicePath(c.expected)).symLinkTarget(), ours.stableName);
        Unplug("ttyUSB0");
    }

    // Numbers in use are skipped, existing links never replaced; a number
    // asked for by name (rvsim --com N) replaces its link.
    EXPECT_EQ(ComPortMap::RegisterNew(10, Path("dev/pts-1"), {11, 12}), 13);
    EXPECT_EQ(QFileInfo(ComPortMap::DevicePath(10)).symLinkTarget(), Path("by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"));
    ASSERT_TRUE(ComPortMap::Register(10, Path("dev/pts-2")));
    EXPECT_EQ(QFileInfo(ComPortMap::DevicePath(10)).symLinkTarget(), Path("dev/pts-2"));
}

} // namespace
