/*
 * Finds the desktop's theme name, from GTK_THEME first and then from the GTK settings files, and
 * makes sure an icon theme is in use. Icon folders under the standard data locations are added to
 * the search paths, and an icon theme is chosen when the desktop gives none of its own.
 */
#include "platform/DesktopTheme.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QIcon>
#include <QFileInfo>
#include <QStandardPaths>

QString ReadDesktopThemeName()
{
    // A non-empty GTK_THEME decides alone; no settings file is read then.
    const QString env = qEnvironmentVariable("GTK_THEME");
    if (!env.isEmpty())
        return env;
    const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    // GTK 4 settings are tried before GTK 3; the first file giving a non-empty name wins.
    for (const char* sub : {"gtk-4.0/settings.ini", "gtk-3.0/settings.ini"}) {
        const QString path = config.filePath(QString::fromLatin1(sub));
        if (!QFileInfo::exists(path))
            continue;
        QString name;
        GetPrivateProfileString(QStringLiteral("Settings"), QStringLiteral("gtk-theme-name"), QString(), name, 256,
                                path);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

void UseDesktopIconTheme()
{
    // Without a desktop platform (offscreen) the toolkit knows no icon folders.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = QDir(data).filePath(QStringLiteral("icons"));
        // Each data folder's "icons" is added once, and only when it exists as a folder.
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    const QString name = QIcon::themeName();
    // An empty name or the bare "hicolor" counts as no theme of the desktop's own.
    if (name.isEmpty() || name == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}
