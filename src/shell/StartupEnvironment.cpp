/*
 * These are the default answers to start-up's questions, read from the registry wrapper, the
 * environment, the desktop theme, Setting.ini or the program folder. Each method is virtual, so a
 * test overrides one answer and keeps the rest.
 */
#include "shell/StartupEnvironment.h"
#include "platform/AppPaths.h"
#include "platform/DesktopTheme.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "shell/common/RegistryAccess.h"
#include "shell/common/Utilities.h"
#include "shell/LocaleCodePage.h"

#include <QFile>


int CStartupEnvironment::ReadToolCodePage(int registryId, DWORD& codePage)
{
    DWORD value = 0;
    // Any nonzero read result returns 1 and leaves codePage as it was.
    if (CRegistryAccess().Read(registryId, &value) != 0)
        return 1;
    codePage = value;
    return 0;
}

QString CStartupEnvironment::UserLocaleName() { return UserLocaleNameFromEnvironment(); }

ThemeSettings CStartupEnvironment::ReadThemeSettings()
{
    return ThemeFromDesktopThemeName(::ReadDesktopThemeName());
}

int CStartupEnvironment::ReadClassicModeFlg()
{
    QString ini;
    GetSettingIniPath(ini);
    // The 0 passed here is the value asked for when the key is absent; the result is cast from the
    // returned DWORD to int.
    return static_cast<int>(GetPrivateProfileInt(QStringLiteral("RvSuiteSetting"), QStringLiteral("ClassicModeFlg"), 0, ini));
}

// Window dragging belongs to the window manager on Linux; nothing here to refuse.
bool CStartupEnvironment::IsDragFullWindows() { return false; }

// The grid is compiled into the program.
bool CStartupEnvironment::IsGridControlRegistered() { return true; }

QString CStartupEnvironment::ProgramFolder() { return ::ProgramFolder(); }

bool CStartupEnvironment::LoadModuleFile(const QString& path)
{
    // The existence check comes first, so a missing file gives false without reaching the language
    // module loader.
    return QFile::exists(path) && LoadLanguageModule(path);
}

void CStartupEnvironment::UnloadModule() { UnloadLanguageModule(); }

ThemeSettings CStartupEnvironment::ThemeFromDesktopThemeName(const QString& gtkThemeName)
{
    ThemeSettings s;
    // A GTK theme name may carry a variant after a colon (GTK_THEME=Adwaita:dark).
    const QString name = gtkThemeName.section(u':', 0, 0).trimmed();
    // The inverse prefix is tested first because "HighContrast" also matches it,
    // case-insensitively. For example "HighContrastInverse:dark" is cut to "HighContrastInverse"
    // and gives hc.theme.
    if (name.startsWith(QStringLiteral("HighContrastInverse"), Qt::CaseInsensitive))
        s.currentTheme = QStringLiteral("hc.theme");
    else if (name.startsWith(QStringLiteral("HighContrast"), Qt::CaseInsensitive))
        s.currentTheme = QStringLiteral("hcwhite.theme");
    else
        s.currentTheme = QStringLiteral("standard.theme");
    // Only currentTheme is set; the other fields keep their struct defaults (readable, OS 10.0).
    return s;
}
