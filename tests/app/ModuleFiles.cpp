/*
 * Reads a language module's source files from the source tree, each text paired with a location
 * such as "strings/shell.tsv:12" or "ribbon.xml:40" for messages. ReadTables walks the
 * tab-separated tables and splits their lines; StringTexts and DialogTexts only parse the key
 * fields it hands them. RibbonTexts keys each ribbon text by its element path and an occurrence
 * number. ModuleRcc instead names the built module beside the test program.
 */
#include "app/ModuleFiles.h"

#include "platform/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {

// Calls row(fields, where) for each table line of the folder's files.
template <class F> void ReadTables(const QString& folder, int fieldCount, F row)
{
    QDir dir(folder);
    // Files come sorted by name, so when two lines share a key the callers' maps keep the line
    // read last.
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Chopping a trailing '\r' below accepts both LF and CRLF files; a final newline gives an
        // empty last line, skipped as empty.
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            QStringList fields = line.split(u'\t');
            // With fieldCount 2, a line "12" alone has one field and is dropped.
            if (fields.size() < fieldCount)
                continue;
            // The text itself may hold tabs.
            const QString text = fields.mid(fieldCount - 1).join(u'\t');
            // With fieldCount 2, "5\ta\tb" splits into three fields; the text becomes "a\tb" and
            // the fields become "5" and its unescaped text.
            fields = fields.mid(0, fieldCount - 1);
            fields << UnescapeTableText(text);
            // i counts from zero over all lines, blanks and comments included, so i + 1 is the
            // line number in the file.
            row(fields, QStringLiteral("%1/%2:%3").arg(dir.dirName(), name).arg(i + 1));
        }
    }
}

} // namespace

QString ModuleName(Module module) { return module == Module::Japanese ? QStringLiteral("japanese") : QStringLiteral("english"); }

QString ModuleFolder(Module module) { return QStringLiteral(RV_SOURCE_DIR "/resources/") + ModuleName(module); }

QString ModuleRcc(Module module)
{
    return QCoreApplication::applicationDirPath()
         + (module == Module::Japanese ? QStringLiteral("/RvSuiteJPN.rcc") : QStringLiteral("/RvSuiteENU.rcc"));
}

std::map<unsigned, TableText> StringTexts(Module module)
{
    std::map<unsigned, TableText> texts;
    ReadTables(ModuleFolder(module) + QStringLiteral("/strings"), 2, [&](const QStringList& f, const QString& where) {
        bool ok = false;
        // Surrounding spaces are allowed; a non-numeric id drops the line.
        const unsigned id = f[0].trimmed().toUInt(&ok);
        if (ok)
            texts[id] = {f[1], where};
    });
    return texts;
}

std::map<std::pair<int, int>, TableText> DialogTexts(Module module)
{
    std::map<std::pair<int, int>, TableText> texts;
    ReadTables(ModuleFolder(module) + QStringLiteral("/dialogs"), 3, [&](const QStringList& f, const QString& where) {
        bool ok1 = false, ok2 = false;
        const int dialog = f[0].trimmed().toInt(&ok1);
        const int control = f[1].trimmed().toInt(&ok2);
        // Both ids must parse, or the line is dropped.
        if (ok1 && ok2)
            texts[{dialog, control}] = {f[2], where};
    });
    return texts;
}

std::map<QString, TableText> RibbonTexts(Module module)
{
    std::map<QString, TableText> texts;
    QFile f(ModuleFolder(module) + QStringLiteral("/ribbon/ribbon.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&f);
    // path holds one key per open element, root first; seen counts how often each full path has
    // opened, so same-path siblings get [0], [1] and so on.
    QStringList path;
    std::map<QString, int> seen;
    // QXmlStreamReader also reports atEnd on a parse error, so a malformed file ends the loop and
    // keeps the texts read so far.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            QString key = xml.name().toString();
            const auto id = xml.attributes().value(QStringLiteral("id"));
            if (!id.isEmpty())
                key += u'#' + id.toString();
            path << key;
            const QString full = path.join(u'/');
            // Counted whether or not the element has text, so numbers follow every same-path
            // element.
            const int n = seen[full]++;
            // Tests presence, not emptiness, so text="" is kept.
            if (xml.attributes().hasAttribute(QStringLiteral("text")))
                texts[full + QStringLiteral("[%1]").arg(n)] = {xml.attributes().value(QStringLiteral("text")).toString(),
                                                               QStringLiteral("ribbon.xml:%1").arg(xml.lineNumber())};
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    return texts;
}
