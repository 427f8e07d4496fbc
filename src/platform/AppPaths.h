#pragma once
// Where the program finds its files on this system.
#include <QString>

// Folder of the running executable (no trailing slash); empty if unknown.
QString ProgramFolder();
// Full path of the running executable; empty if unknown.
QString ProgramFilePath();
// Setting.ini: $RVSUITE_SETTING_INI when set (tests, installs), else beside the executable.
QString SettingIniPath();
// The user's local application data folder ($XDG_DATA_HOME or ~/.local/share);
// empty if it cannot be determined. Nothing is created.
QString LocalAppDataFolder();
// The user's settings folder: $XDG_CONFIG_HOME (when absolute) or ~/.config,
// followed by "/ZEL ROTIVEN Tools". Nothing is created.
QString ConfigFolder();
