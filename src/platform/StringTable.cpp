/*
 * Keeps process-wide string tables in one Tables object that is created on first use. It holds a
 * module table, filled when a language module is registered, and one compiled-in table per
 * language, each read from its resource folder on first use. LoadStringId and HasStringId look in
 * the module table first, then in the compiled-in table of the chosen language, while
 * LoadBuiltinString skips the module. LoadFolder parses the table files and hands each text to
 * UnescapeTableText to resolve its escapes.
 */
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QResource>

namespace {

using Table = QHash<UINT, QString>;


// Files are read in name order, and a later line replaces an earlier one with the same id, so a
// later file overrides an earlier one; unreadable files are skipped.
void LoadFolder(const QString& folder, Table& table)
{
    QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString all = QString::fromUtf8(f.readAll());
        for (const QString& rawLine : all.split(u'\n')) {
            QString line = rawLine;
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const qsizetype tab = line.indexOf(u'\t');
            // A line needs a tab after a non-empty id. The text is everything after the first tab,
            // further tabs included, and a non-numeric id drops the line.
            if (tab <= 0)
                continue;
            bool ok = false;
            const UINT id = line.left(tab).trimmed().toUInt(&ok);
            if (ok)
                table.insert(id, UnescapeTableText(line.mid(tab + 1)));
        }
    }
}

struct Tables {
    StringLanguage language = StringLanguage::English;
    // Index 0 holds Japanese and index 1 English. Each is loaded once, and an empty or missing
    // folder still counts as loaded.
    Table builtin[2];
    bool builtinLoaded[2] = {false, false};
    Table module;
    QString modulePath;

    const Table& Builtin(StringLanguage l)
    {
        const int i = l == StringLanguage::Japanese ? 0 : 1;
        if (!builtinLoaded[i]) {
            LoadFolder(l == StringLanguage::Japanese ? QStringLiteral(":/builtin/japanese/strings")
                                                     : QStringLiteral(":/builtin/english/strings"),
                       builtin[i]);
            builtinLoaded[i] = true;
        }
        return builtin[i];
    }
};

Tables& State()
{
    static Tables t;
    return t;
}

} // namespace

QString UnescapeTableText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\' && i + 1 < s.size()) {
            const QChar n = s[++i];
            if (n == u'n') out += u'\n';
            else if (n == u'r') out += u'\r';
            else if (n == u't') out += u'\t';
            else if (n == u'\\') out += u'\\';
            else { out += c; out += n; }
        } else {
            out += c;
        }
    }
    return out;
}

void SetBuiltinStringLanguage(StringLanguage language) { State().language = language; }
StringLanguage BuiltinStringLanguage() { return State().language; }

bool LoadLanguageModule(const QString& rccPath)
{
    // Any module already loaded is dropped first, so a failed load leaves no module at all.
    UnloadLanguageModule();
    // The .rcc file is mapped under /module, so its table is read from :/module/strings.
    if (!QResource::registerResource(rccPath, QStringLiteral("/module")))
        return false;
    State().modulePath = rccPath;
    LoadFolder(QStringLiteral(":/module/strings"), State().module);
    return true;
}

void UnloadLanguageModule()
{
    Tables& t = State();
    if (!t.modulePath.isEmpty())
        QResource::unregisterResource(t.modulePath, QStringLiteral("/module"));
    t.modulePath.clear();
    t.module.clear();
}

QString LanguageModuleRoot()
{
    return State().modulePath.isEmpty() ? QString() : QStringLiteral(":/module/");
}

QString LoadStringId(UINT id)
{
    Tables& t = State();
    auto it = t.module.constFind(id);
    if (it != t.module.constEnd())
        return *it;
    // QHash::value gives an empty string for an id that no table holds.
    return t.Builtin(t.language).value(id);
}

bool HasStringId(UINT id)
{
    Tables& t = State();
    return t.module.contains(id) || t.Builtin(t.language).contains(id);
}

QString LoadBuiltinString(StringLanguage language, UINT id)
{
    return State().Builtin(language).value(id);
}
