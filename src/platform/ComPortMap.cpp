#include "platform/ComPortMap.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>
#include <unistd.h>

namespace ComPortMap {

namespace {

SystemPortLister& Lister()
{
    static SystemPortLister lister;
    return lister;
}

QStringList SystemPorts()
{
    if (Lister())
        return Lister()();
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return names;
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

std::vector<int> ExistingPorts()
{
    std::vector<int> ports;
    const QDir dir(PortsFolder());
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const int n = ParseNumbered(name, u"COM", 0);
        if (n && QFileInfo::exists(dir.filePath(name))) // follows the link
            ports.push_back(n);
    }
    for (const QString& name : SystemPorts()) {
        if (const int n = ParseNumbered(name, u"ttyS", 1))
            ports.push_back(n);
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

void SetSystemPortLister(SystemPortLister lister)
{
    Lister() = std::move(lister);
}

} // namespace ComPortMap
