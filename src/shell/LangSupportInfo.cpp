/*
 * Reads LangSupport.cnf into a map from code page to a language module name and a list of
 * selectable languages. Load reads the file, LoadBytes decodes it and walks it line by line,
 * tracking the current section. ParseLine reads the leading "CP=" number and hands the line to the
 * parser for that section. The Get functions then look up by the running code page. The map is
 * never cleared, so a second load adds to or overwrites what an earlier one left.
 */
#include "shell/LangSupportInfo.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>

namespace {

// All characters ASCII digits (an empty text counts), value fits 32 bits.
bool ParseDecimal(const QString& text, quint64 limit, quint64& value)
{
    // The limit is checked after each digit, so the value stays within 64 bits. With limit
    // 0xFFFFFFFF, "4294967296" fails on its last digit.
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return false;
    }
    return true;
}

} // namespace

void SplitString(const QString& text, QChar separator, QStringList& fields)
{
    fields = text.split(separator, Qt::SkipEmptyParts);
}

QString CLangSupportInfo::DecodeText(const QByteArray& bytes)
{
    // A UTF-8 byte-order mark is dropped and the rest is read as UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    const bool bigEndian = bytes.startsWith("\xFE\xFF");
    // Without any mark the text is taken as UTF-16 little-endian from byte 0.
    const qsizetype start = (bytes.startsWith("\xFF\xFE") || bigEndian) ? 2 : 0;
    QString text;
    text.reserve((bytes.size() - start) / 2);
    // A trailing odd byte has no pair and is dropped. For example, little-endian bytes 41 00 give
    // "A".
    for (qsizetype i = start; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        text += QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text;
}

QString CLangSupportInfo::LangSupportPath()
{
    return QDir(ProgramFolder()).filePath(QStringLiteral("LangSupport.cnf"));
}

int CLangSupportInfo::Load() { return Load(LangSupportPath()); }

int CLangSupportInfo::Load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    return LoadBytes(f.readAll());
}

int CLangSupportInfo::LoadBytes(const QByteArray& bytes)
{
    const QString text = DecodeText(bytes);
    int section = SectionNone;
    // trimmed also removes a "\r" before each "\n", so CRLF files parse too.
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Any other bracketed line ends the current section, and its lines are ignored until the
        // next "[#1" or "[#2" header.
        if (line.startsWith(u'[')) {
            if (line.startsWith(QStringLiteral("[#1")))
                section = SectionModules;
            else if (line.startsWith(QStringLiteral("[#2")))
                section = SectionLanguages;
            else
                section = SectionNone;
            continue;
        }
        // Lines before the first header, and a line's own parse result, do not affect what is
        // returned.
        if (section != SectionNone)
            ParseLine(line, section);
    }
    // Succeeds when any code page entry exists, even one whose line was rejected after its number.
    return m_map.isEmpty() ? 1 : 0;
}

int CLangSupportInfo::ParseLine(const QString& line, int section)
{
    if (!line.startsWith(QStringLiteral("CP=")))
        return 1;
    QStringList fields;
    // Empty fields are dropped, so "CP=932;;x.dll" still gives the two fields "CP=932" and
    // "x.dll".
    SplitString(line, u';', fields);
    if (fields.isEmpty())
        return 1;
    quint64 cp = 0;
    // "CP=932" yields 932; a bare "CP=" reads as code page 0, because ParseDecimal accepts empty
    // text.
    if (!ParseDecimal(fields[0].mid(3), 0xFFFFFFFFull, cp))
        return 1;
    if (section == SectionModules)
        return ParseDllEntry(static_cast<unsigned>(cp), fields);
    if (section == SectionLanguages)
        return ParseLanguageList(static_cast<unsigned>(cp), fields);
    return 1;
}

int CLangSupportInfo::ParseDllEntry(unsigned cp, const QStringList& fields)
{
    // A new code page starts from an empty CLangInfo, and a later line for the same page replaces
    // only the module name.
    CLangInfo info = m_map.value(cp);
    int result = 1;
    if (fields.size() == 2) {
        info.m_strDllName = fields[1];
        result = 0;
    }
    // The entry is stored even when the field count is wrong, so HasCodePage reports the page as
    // present.
    m_map.insert(cp, info);
    return result;
}

int CLangSupportInfo::ParseLanguageList(unsigned cp, const QStringList& fields)
{
    CLangInfo info = m_map.value(cp);
    int result = 1;
    if (fields.size() == 2) {
        // A repeated languages line for the same page replaces the earlier list rather than adding
        // to it.
        info.m_langs.clear();
        QStringList items;
        // For example, "932=Japanese|1252=English" gives two items, each split at its first "=".
        SplitString(fields[1], u'|', items);
        for (const QString& item : items) {
            const qsizetype eq = item.indexOf(u'=');
            if (eq < 0)
                continue;
            quint64 itemCp = 0;
            // The 0x7FFFFFFF cap keeps the value within an int. An item with no "=" or with a
            // non-digit number is skipped, while "=Name" reads as code page 0.
            if (!ParseDecimal(item.left(eq), 0x7FFFFFFFull, itemCp))
                continue;
            CSelectLang lang;
            lang.m_nCodePage = static_cast<int>(itemCp);
            lang.m_strName = item.mid(eq + 1);
            info.m_langs.append(lang);
        }
        result = 0;
    }
    m_map.insert(cp, info);
    return result;
}

QString CLangSupportInfo::GetDllName(unsigned cp) const
{
    return m_map.value(cp).m_strDllName;
}

QString CLangSupportInfo::GetLanguageName(unsigned cp) const
{
    const auto it = m_map.constFind(cp);
    if (it == m_map.constEnd())
        return {};
    for (const CSelectLang& lang : it->m_langs)
        if (static_cast<unsigned>(lang.m_nCodePage) == cp)
            return lang.m_strName;
    return {};
}

int CLangSupportInfo::GetLanguageCount(unsigned cp) const
{
    const auto it = m_map.constFind(cp);
    return it == m_map.constEnd() ? 0 : static_cast<int>(it->m_langs.size());
}

int CLangSupportInfo::GetLanguageAt(unsigned cp, int index, QString& name, int& itemCp) const
{
    const auto it = m_map.constFind(cp);
    // Returns 1 for an unknown page or an index outside the list, and leaves name and itemCp
    // unchanged.
    if (it == m_map.constEnd() || index < 0 || index >= it->m_langs.size())
        return 1;
    name = it->m_langs[index].m_strName;
    itemCp = it->m_langs[index].m_nCodePage;
    return 0;
}

CLangSupportInfo& GetLangSupportInfo()
{
    // Starts empty; someone must call Load before the Get functions return anything.
    static CLangSupportInfo info;
    return info;
}
