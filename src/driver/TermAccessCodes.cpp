/*
 * Reads the terminal's two access codes from the settings file, using GetSettingIniPath when no
 * path is given. Without a path, or when a key is missing, that code stays empty and so never
 * matches.
 */
#include "driver/TermAccessCodes.h"

#include "platform/IniFile.h"
#include "shell/common/Utilities.h"

CTermAccessCodes CTermAccessCodes::Load(const QString& iniPath)
{
    QString path = iniPath;
    if (path.isEmpty())
        GetSettingIniPath(path);
    if (path.isEmpty())
        return {};
    const QString section = QStringLiteral("RvSuiteSetting");
    QString special;
    QString all;
    GetPrivateProfileString(section, QStringLiteral("TermSpecialCode"), QString(), special, 256, path);
    GetPrivateProfileString(section, QStringLiteral("TermAllCode"), QString(), all, 256, path);
    return CTermAccessCodes(special, all);
}
