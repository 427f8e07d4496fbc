/*
 * Parses INI text into sections of key/value entries and answers lookups the way the Windows
 * profile functions do. Load reads the whole file and DecodeBytes picks its encoding. FromText
 * splits the text into lines and builds the section list, and Value searches that list.
 * GetPrivateProfileString and GetPrivateProfileInt load and parse the file again on every call,
 * then apply the quote, default and length rules.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Blanks as the profile functions see them (Ctrl-Z too, old editors left it).
bool IsBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x1a);
}

QString Trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString IniFile::DecodeBytes(const QByteArray& bytes)
{
    // The two-byte mark is dropped before decoding.
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringConverter::Utf16LE, QStringConverter::Flag::Default);
        return dec.decode(bytes.mid(2));
    }
    QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // The decoder is stateless, so hasError reports on the whole input. Any invalid UTF-8 sequence
    // makes the whole body read as Latin-1, which decodes every byte.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

IniFile IniFile::Load(const QString& fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return IniFile();
    return FromText(DecodeBytes(file.readAll()));
}

IniFile IniFile::FromText(const QString& text)
{
    IniFile ini;
    // Entries before the first section header belong to a nameless section,
    // which no named lookup reaches.
    ini.m_sections.push_back(Section{QString(), {}});
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = pos;
        // Lines end at \n or \r; a "\r\n" pair leaves an empty line between them, which the
        // empty-line check skips.
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QString line = Trimmed(QStringView(text).mid(pos, end - pos));
        pos = end + 1;
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            // The last ']' closes the name, so "[a]b]" names the section "a]b". A '[' line with no
            // ']' opens nothing, and the entries after it stay in the previous section.
            const qsizetype close = line.lastIndexOf(u']');
            if (close > 0)
                ini.m_sections.push_back(Section{Trimmed(QStringView(line).mid(1, close - 1)), {}});
            continue;
        }
        // The first '=' splits key from value, so a value may contain '=' and a key may be empty.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        ini.m_sections.back().entries.push_back(
            Entry{Trimmed(QStringView(line).left(eq)), Trimmed(QStringView(line).mid(eq + 1))});
    }
    return ini;
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const
{
    // The names asked for are trimmed like the stored ones, so " Main " finds [Main].
    const QString wantSection = Trimmed(section);
    const QString wantKey = Trimmed(key);
    // Skip the nameless leading section: a named lookup never matches it.
    for (std::size_t i = 1; i < m_sections.size(); ++i) {
        if (!SameName(m_sections[i].name, wantSection))
            continue;
        for (const Entry& e : m_sections[i].entries) {
            if (SameName(e.key, wantKey))
                return e.value;
        }
        return std::nullopt; // only the first matching section counts
    }
    return std::nullopt;
}

DWORD GetPrivateProfileString(const QString& appName, const QString& keyName,
                              const QString& lpDefault, QString& out, DWORD nSize,
                              const QString& fileName)
{
    QString text;
    if (auto value = IniFile::Load(fileName).Value(appName, keyName)) {
        text = *value;
        // Quotes are removed only when the same quote character opens and closes a value of at
        // least two characters; a lone quote character stays.
        if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'')
            && text.back() == text.front())
            text = text.mid(1, text.size() - 2);
    } else {
        text = lpDefault;
        // Only spaces are stripped from the default, not tabs or other blanks.
        while (!text.isEmpty() && text.back() == u' ')
            text.chop(1);
    }
    if (nSize == 0) {
        out.clear();
        return 0;
    }
    // Example: nSize 4 with the value abcdef copies abc and returns 3; quotes are removed before
    // this cut.
    if (static_cast<DWORD>(text.size()) > nSize - 1)
        text.truncate(static_cast<qsizetype>(nSize - 1));
    out = text;
    return static_cast<DWORD>(out.size());
}

UINT GetPrivateProfileInt(const QString& appName, const QString& keyName, int nDefault,
                          const QString& fileName)
{
    QString value;
    // The value passes through a 30-character buffer, so at most 29 of its characters are read. An
    // empty result, from a missing key or an empty value, gives nDefault.
    if (GetPrivateProfileString(appName, keyName, QString(), value, 30, fileName) == 0)
        return static_cast<UINT>(nDefault);
    qsizetype i = 0;
    // Blanks can remain at the front when quotes were stripped from a value such as " 12" written
    // inside quotes.
    while (i < value.size() && IsBlank(value[i]))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) {
        negative = value[i] == u'-';
        ++i;
    }
    // Wraps like the system's 32-bit conversion on overlong input.
    UINT result = 0;
    // Example: "-5" accumulates 5 and returns 0u - 5, which is 4294967291; a lone sign gives 0.
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
        result = result * 10u + static_cast<UINT>(value[i].unicode() - u'0');
    return negative ? 0u - result : result;
}
