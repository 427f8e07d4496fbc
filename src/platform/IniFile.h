#pragma once
// Reader for INI files (Setting.ini) with the rules of the Windows profile
// functions, so existing files and habits keep working:
// - "[section]" lines open a section; "key=value" lines are entries; lines
//   beginning with ";" and lines without "=" are not entries.
// - Section and key names compare case-insensitively; blanks around names
//   and values are trimmed.
// - The first section with a matching name is the only one searched, and in
//   it the first matching key wins.
// - The file is read as UTF-16LE when it starts with that byte-order mark,
//   else as UTF-8 (with or without its mark), else as Latin-1.
#include "platform/Types.h"
#include <QString>
#include <optional>
#include <vector>

class IniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty.
    static IniFile Load(const QString& fileName);
    // Parses text already in memory (the same rules as a file).
    static IniFile FromText(const QString& text);
    // Decodes file bytes by their byte-order mark / content (see above).
    static QString DecodeBytes(const QByteArray& bytes);

    // The value of the key in the section, trimmed, or nothing when absent.
    std::optional<QString> Value(const QString& section, const QString& key) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    std::vector<Section> m_sections;
};

// Windows rules: missing section or key, or an empty value, gives nDefault;
// otherwise the leading decimal number of the value (optional sign, then
// digits: "12abc" is 12, "abc" is 0, "0x10" is 0). A negative value comes
// back as its two's complement.
UINT GetPrivateProfileInt(const QString& appName, const QString& keyName, int nDefault,
                          const QString& fileName);

// Copies the value (or lpDefault without its trailing blanks when the section
// or key is missing) into out, at most nSize - 1 characters; a value wholly
// enclosed in matching double or single quotes loses them. Returns the number
// of characters copied.
DWORD GetPrivateProfileString(const QString& appName, const QString& keyName,
                              const QString& lpDefault, QString& out, DWORD nSize,
                              const QString& fileName);
