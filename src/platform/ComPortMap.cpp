#include "platform/ComPortMap.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace ComPortMap {

namespace {

SystemPortLister& Lister()
{
    static SystemPortLister lister;
    return lister;
}

// The devices the last listing found; the tooltips of its items describe them.
std::optional<SystemPortList>& LastReported()
{
    static std::optional<SystemPortList> reported;
    return reported;
}

SystemPortList ReportedPorts()
{
    // udev names each USB serial device here by maker, product and serial
    // number, a name that stays the same across replugging.
    QHash<QString, QString> stable;
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    for (const QString& name : byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString node = QFileInfo(byId.filePath(name)).canonicalFilePath();
        if (!node.isEmpty() && !stable.contains(node))
            stable.insert(node, byId.filePath(name));
    }
    SystemPortList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SystemPort p;
        p.portName = info.portName();
        p.systemLocation = info.systemLocation();
        p.stableName = stable.value(QFileInfo(p.systemLocation).canonicalFilePath());
        p.manufacturer = info.manufacturer();
        p.description = info.description();
        p.serialNumber = info.serialNumber();
        ports << p;
    }
    return ports;
}

// n for "<prefix><n>" with n decimal, no leading zero, 1..MaxPort; else 0.
int ParseNumbered(const QString& name, QStringView prefix, int offset)
{
    if (!name.startsWith(prefix))
        return 0;
    const QStringView digits = QStringView(name).mid(prefix.size());
    if (digits.isEmpty() || digits.size() > 5 || (digits.size() > 1 && digits[0] == u'0'))
        return 0;
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    n += offset; // ttyS0 is COM1
    return n >= 1 && n <= MaxPort ? n : 0;
}

bool Valid(int com)
{
    return com >= 1 && com <= MaxPort;
}

QString LinkPath(int com)
{
    return PortsFolder() + QStringLiteral("/COM") + QString::number(com);
}

// One COM<n> entry of the ports folder.
struct Link {
    int com = 0;
    QString target;   // where the link points (the entry itself when it is no link)
    QString node;     // the existing file it leads to; empty when absent
};

Link LinkAt(int com, const QString& path)
{
    const QFileInfo info(path);
    return {com, info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath(), info.canonicalFilePath()};
}

std::vector<Link> ReadLinks()
{
    std::vector<Link> links;
    const QDir dir(PortsFolder());
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const int n = ParseNumbered(name, u"COM", 0);
        if (!n)
            continue;
        links.push_back(LinkAt(n, dir.filePath(name)));
    }
    return links;
}

int TtySNumber(const SystemPort& port)
{
    return ParseNumbered(port.portName, u"ttyS", 1);
}

// Whether the link reaches this device: by the name it was made with, or by
// leading to the same node (a link made by hand to the device node).
bool Reaches(const Link& link, const SystemPort& port, const QString& node)
{
    if (!port.stableName.isEmpty() && link.target == port.stableName)
        return true;
    if (!port.systemLocation.isEmpty() && link.target == port.systemLocation)
        return true;
    return !node.isEmpty() && link.node == node;
}

} // namespace

QString PortsFolder()
{
    return ConfigFolder() + QStringLiteral("/ports");
}

QString DevicePath(int com)
{
    if (!Valid(com))
        return QString();
    const QString link = LinkPath(com);
    if (QFileInfo(link).isSymLink() || QFileInfo::exists(link))
        return link;
    return QStringLiteral("/dev/ttyS") + QString::number(com - 1);
}

QString DeviceNode(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    QString name = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 16 && QFileInfo(name).isSymLink(); ++hops)
        name = QFileInfo(name).symLinkTarget();
    return name;
}

std::vector<int> ExistingPorts()
{
    const std::vector<Link> links = ReadLinks();
    const SystemPortList& reported = LastReported().emplace(SystemPorts());

    // Numbers in use: every link, present or not, and the ttyS ports.
    std::set<int> taken;
    std::vector<int> ports;
    for (const Link& link : links) {
        taken.insert(link.com);
        if (!link.node.isEmpty())
            ports.push_back(link.com);
    }
    std::vector<const SystemPort*> unnumbered;
    for (const SystemPort& port : reported) {
        if (const int n = TtySNumber(port)) {
            taken.insert(n);
            ports.push_back(n);
            continue;
        }
        const QString node = QFileInfo(port.systemLocation).canonicalFilePath();
        const bool known = std::any_of(links.begin(), links.end(),
                                       [&](const Link& link) { return Reaches(link, port, node); });
        if (!known && !port.systemLocation.isEmpty())
            unnumbered.push_back(&port);
    }

    // New devices in a fixed order, so two of them plugged in together are
    // numbered the same way whichever the system reports first.
    auto key = [](const SystemPort* p) { return p->stableName.isEmpty() ? p->systemLocation : p->stableName; };
    std::sort(unnumbered.begin(), unnumbered.end(),
              [&](const SystemPort* a, const SystemPort* b) { return key(a) < key(b); });
    for (const SystemPort* port : unnumbered) {
        const int com = RegisterNew(FirstAdapterPort, key(port), taken);
        if (!com)
            continue;
        taken.insert(com);
        ports.push_back(com);
    }

    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

bool Register(int com, const QString& device)
{
    if (!Valid(com) || device.isEmpty() || !QDir().mkpath(PortsFolder()))
        return false;
    const QString target = QFileInfo(device).absoluteFilePath();
    const QString link = LinkPath(com);
    if (QFileInfo(link).isDir() && !QFileInfo(link).isSymLink())
        return false;
    // Make the new link beside the old one and rename it over, so COM<n>
    // never goes missing for a reader.
    const QString temp = link + QStringLiteral(".new.") + QString::number(::getpid());
    QFile::remove(temp);
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(temp).constData()) != 0)
        return false;
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(link).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

int RegisterNew(int from, const QString& device, const std::set<int>& taken)
{
    if (device.isEmpty() || !QDir().mkpath(PortsFolder()))
        return 0;
    const QString target = QFileInfo(device).absoluteFilePath();
    const QByteArray encodedTarget = QFile::encodeName(target);
    for (int com = std::max(from, 1); com <= MaxPort; ++com) {
        if (taken.count(com))
            continue;
        // symlink() never replaces: of two programs numbering at once, one
        // makes the link and the other is told it exists.
        const QString link = LinkPath(com);
        if (::symlink(encodedTarget.constData(), QFile::encodeName(link).constData()) == 0)
            return com;
        if (errno != EEXIST)
            return 0;
        // Made a moment ago for this same device: that number is its.
        const QFileInfo existing(link);
        if (existing.isSymLink() && existing.symLinkTarget() == target)
            return com;
    }
    return 0;
}

bool Unregister(int com)
{
    if (!Valid(com))
        return false;
    const QString link = LinkPath(com);
    const QFileInfo info(link);
    if (!info.isSymLink() && !info.exists())
        return true;
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(link);
}

PortDescription Describe(int com)
{
    PortDescription d;
    const QString path = DevicePath(com);
    if (path.isEmpty())
        return d;
    d.device = DeviceNode(path);
    const Link link = LinkAt(com, path);
    if (!LastReported())
        LastReported() = SystemPorts();
    for (const SystemPort& port : *LastReported()) {
        if (Reaches(link, port, QFileInfo(port.systemLocation).canonicalFilePath())) {
            d.manufacturer = port.manufacturer;
            d.description = port.description;
            d.serialNumber = port.serialNumber;
            break;
        }
    }
    return d;
}

void SetSystemPortLister(SystemPortLister lister)
{
    Lister() = std::move(lister);
    LastReported().reset();
}

SystemPortList SystemPorts()
{
    return Lister() ? Lister()() : ReportedPorts();
}

} // namespace ComPortMap
