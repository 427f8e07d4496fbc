/*
 * Finds the executable, its folder, Setting.ini and the data and settings folders from Qt, the
 * environment and the kernel. Each answers an empty string when unknown, except ConfigFolder,
 * which always builds a path.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFilePath()
{
    if (QCoreApplication::instance()) {
        const QString path = QCoreApplication::applicationFilePath();
        // An empty answer also falls through to the kernel's link.
        if (!path.isEmpty())
            return path;
    }
    // No application object yet: ask the kernel.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString ProgramFolder()
{
    const QString file = ProgramFilePath();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

QString SettingIniPath()
{
    // A set variable is returned as it stands, without checking that the file exists.
    const QString fromEnv = qEnvironmentVariable("RVSUITE_SETTING_INI");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString folder = ProgramFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Setting.ini");
}

QString LocalAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ConfigFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    // cleanPath drops a trailing slash, so "/home/u/.config/" gives "/home/u/.config/ZEL ROTIVEN
    // Tools".
    return QDir::cleanPath(base) + QStringLiteral("/ZEL ROTIVEN Tools");
}
