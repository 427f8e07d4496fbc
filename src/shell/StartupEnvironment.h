#pragma once
// What start-up asks of the system: stored code pages, the user's locale, the
// desktop theme, Setting.ini, the grid control and the language module files.
// Tests replace single answers by overriding them.
#include "platform/Types.h"
#include <QString>

// The inputs of the theme decision.
struct ThemeSettings {
    bool themeReadable = true;      // the current theme could be read
    QString currentTheme;           // theme file path or name
    int osMajor = 10;
    int osMinor = 0;
    bool themeManagerReadable = true;
    bool colorNamePresent = true;
};

class CStartupEnvironment {
public:
    virtual ~CStartupEnvironment() = default;

    // The "ToolCodePage" value of registry id 0 or 1; 0 on success.
    virtual int ReadToolCodePage(int registryId, DWORD& codePage);
    virtual QString UserLocaleName();
    virtual ThemeSettings ReadThemeSettings();
    // Setting.ini, section "RvSuiteSetting", key "ClassicModeFlg", default 0.
    virtual int ReadClassicModeFlg();
    virtual bool IsDragFullWindows();
    virtual bool IsGridControlRegistered();
    // The folder that holds the program, LangSupport.cnf and the modules.
    virtual QString ProgramFolder();
    virtual bool LoadModuleFile(const QString& path);
    virtual void UnloadModule();

    // The desktop's high-contrast setting as theme inputs: a light high-contrast
    // theme reads like a white high-contrast theme, a dark one like a
    // high-contrast theme, anything else (or nothing readable) as the standard theme.
    static ThemeSettings ThemeFromDesktopThemeName(const QString& gtkThemeName);
};
