#pragma once
// The terminal's two access codes. They are settings, not part of the
// program: Setting.ini, section "RvSuiteSetting", keys "TermSpecialCode"
// (switches on the special codes) and "TermAllCode" (lets any text through).
// A code that is not set (or empty) cannot be entered.
#include <QString>

class CTermAccessCodes {
public:
    CTermAccessCodes() = default;
    CTermAccessCodes(QString special, QString all) : m_strSpecial(std::move(special)), m_strAll(std::move(all)) {}

    // Reads the codes from the Setting.ini file (GetSettingIniPath when empty).
    static CTermAccessCodes Load(const QString& iniPath = QString());

    bool IsSpecialCode(const QString& text) const { return !m_strSpecial.isEmpty() && text == m_strSpecial; }
    bool IsAllCode(const QString& text) const { return !m_strAll.isEmpty() && text == m_strAll; }

private:
    QString m_strSpecial;
    QString m_strAll;
};
