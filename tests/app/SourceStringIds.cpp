/*
 * Collects the numeric string ids that the source tree hands to string-loading and message-box
 * functions. Each .cpp and .h file is read and passed through Code, so text inside comments and
 * literals cannot match. Then two passes run over all files: the first gathers named constants and
 * brace-initialized tables, the second finds the calls and resolves their arguments through Scan
 * against those constants and tables. Because of the two passes, a call can use a constant defined
 * in any file. Ids below 100 are dropped, and each id keeps the first "file:line" recorded for it.
 */
#include "app/SourceStringIds.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <set>

namespace {

// Comments and the contents of string and character literals become blanks,
// so line numbers and positions stay.
QString Code(const QString& text)
{
    QString out = text;
    // Newlines are never blanked in any state, so line counts stay the same. Inside a string or
    // character literal the quotes remain and only the content turns to spaces: "abc" keeps its
    // two quotes with three spaces between them.
    enum { Plain, Line, Block, Str, Chr } state = Plain;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case Plain:
            // Only the first of the two characters is blanked here; the next iteration blanks the
            // second, now in the Line or Block state.
            if (c == u'/' && next == u'/') { state = Line; out[i] = u' '; }
            else if (c == u'/' && next == u'*') { state = Block; out[i] = u' '; }
            else if (c == u'"') state = Str;
            else if (c == u'\'' && !(i > 0 && out[i - 1].isDigit())) state = Chr;  // not 1'000
            break;
        case Line:
            if (c == u'\n') state = Plain; else out[i] = u' ';
            break;
        case Block:
            if (c == u'*' && next == u'/') { out[i] = u' '; out[i + 1] = u' '; ++i; state = Plain; }
            else if (c != u'\n') out[i] = u' ';
            break;
        case Str:
        case Chr:
            // A backslash and the character after it are blanked together, so an escaped quote
            // does not end the literal. A backslash before a newline keeps the newline.
            if (c == u'\\') { out[i] = u' '; if (i + 1 < out.size() && out[i + 1] != u'\n') out[++i] = u' '; }
            else if (c == (state == Str ? u'"' : u'\'')) state = Plain;
            else if (c != u'\n') out[i] = u' ';
            break;
        }
    }
    return out;
}

// The text between the bracket at open and its partner.
QString Enclosed(const QString& code, qsizetype open, QChar openChar, QChar closeChar)
{
    // depth counts from the bracket at open, so nested pairs are skipped. For "f(a(b),c)" with
    // open at the first "(", the result is "a(b),c". If no partner is found, the result is empty.
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == openChar)
            ++depth;
        else if (code[i] == closeChar && --depth == 0)
            return code.mid(open + 1, i - open - 1);
    }
    return {};
}

// The arguments of a call, split at the commas of its own level.
QStringList Arguments(const QString& inner)
{
    QStringList args;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        // Angle brackets count as nesting, so "pair<int, int>(1, 2), 3" splits into two arguments.
        if (c == u'(' || c == u'[' || c == u'{' || c == u'<')
            ++depth;
        else if (c == u')' || c == u']' || c == u'}' || c == u'>')
            --depth;
        else if (c == u',' && depth == 0) {
            args << inner.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // The text after the last comma is the final argument. An empty inner gives one empty string,
    // which matches neither pattern in Argument and adds nothing.
    args << inner.mid(start).trimmed();
    return args;
}

// constants keeps every value a name was assigned anywhere in the tree, tables holds each table's
// brace body as text, and ids is the result.
struct Scan {
    std::map<QString, std::set<UINT>> constants;  // name = number
    std::map<QString, QString> tables;            // name[] = { ... }
    std::map<UINT, QString> ids;

    void Add(UINT id, const QString& where)
    {
        // emplace keeps the first place an id was found; later sightings of the same id are
        // ignored.
        if (id >= 100)
            ids.emplace(id, where);
    }

    // The ids an argument stands for.
    void Argument(QString arg, const QString& where)
    {
        // Casts and all parentheses are removed, so "static_cast<UINT>(kId)" is reduced to "kId".
        static const QRegularExpression cast(QStringLiteral(R"(static_cast<[^>]*>)"));
        arg.remove(cast);
        arg.remove(u'(');
        arg.remove(u')');
        // Each branch of a "?:", and only the base of "id + offset".
        const qsizetype question = arg.indexOf(u'?');
        // With a "?", the condition is dropped and the remainder is split at ":", so "ok ? 3107 :
        // 3108" yields 3107 and 3108.
        QStringList parts = question >= 0 ? arg.mid(question + 1).split(u':') : QStringList{arg};
        static const QRegularExpression plus(QStringLiteral(R"(\s*[-+]\s*)"));
        static const QRegularExpression number(QStringLiteral(R"(^(\d+)[uU]?$)"));
        static const QRegularExpression name(QStringLiteral(R"(^([A-Za-z_]\w*)(\s*\[.*\])?(\.\w+)?$)"));
        for (QString part : parts) {
            // Only the text before the first + or - is kept: "kBase + i" becomes "kBase".
            part = part.trimmed().split(plus).value(0).trimmed();
            if (auto m = number.match(part); m.hasMatch()) {
                Add(m.captured(1).toUInt(), where);
            } else if (auto n = name.match(part); n.hasMatch()) {
                const QString id = n.captured(1);
                // A constant counts only when written as a bare name. A table counts only when
                // indexed: "kIds[i]" takes its plain numbers, and "kRows[i].id" takes the first
                // number of each row.
                if (auto c = constants.find(id); c != constants.end() && n.captured(2).isEmpty() && n.captured(3).isEmpty())
                    for (UINT v : c->second)
                        Add(v, where);
                if (auto t = tables.find(id); t != tables.end() && !n.captured(2).isEmpty())
                    Table(t->second, n.captured(3), where);
            }
        }
    }

    // A table's ids: its plain numbers, or with ".field" the numbers that
    // stand first in its rows (the rows of the program's id tables lead with the id).
    void Table(const QString& body, const QString& field, const QString& where)
    {
        // plain takes numbers that stand alone between braces and commas, so "{ 3107, 3108 }"
        // gives both. rowFirst takes a number that follows "{" and precedes a comma, so "{ {3107,
        // a}, {3108, b} }" gives 3107 and 3108.
        static const QRegularExpression plain(QStringLiteral(R"((?:^|[{,])\s*(\d+)[uU]?\s*(?=[,}]|$))"));
        static const QRegularExpression rowFirst(QStringLiteral(R"(\{\s*(\d+)[uU]?\s*,)"));
        const QRegularExpression& re = field.isEmpty() ? plain : rowFirst;
        for (auto it = re.globalMatch(body); it.hasNext();)
            Add(it.next().captured(1).toUInt(), where);
    }
};

} // namespace

std::map<UINT, QString> StringIdsInSource(const QString& sourceDir)
{
    struct File {
        QString path;
        QString code;
    };
    std::vector<File> files;
    // Subfolders are searched too, and a file that cannot be opened is skipped without notice.
    QDirIterator it(sourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files.push_back({QDir(sourceDir).relativeFilePath(f.fileName()), Code(QString::fromUtf8(f.readAll()))});
    }

    Scan scan;
    // This matches enum entries and initializers such as "kFoo = 3107;" or "Bar = 12}".
    static const QRegularExpression constant(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*=\s*(\d+)[uU]?\s*[,;}])"));
    static const QRegularExpression table(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\[[^\]]*\]\s*=\s*\{)"));
    for (const File& f : files) {
        for (auto m = constant.globalMatch(f.code); m.hasNext();) {
            const auto c = m.next();
            // Constants by their look (kName, NAME, Name); locals such as "id" vary too much.
            static const QRegularExpression constantName(QStringLiteral(R"(^(k[A-Z]|[A-Z]))"));
            if (constantName.match(c.captured(1)).hasMatch())
                scan.constants[c.captured(1)].insert(c.captured(2).toUInt());
        }
        for (auto m = table.globalMatch(f.code); m.hasNext();) {
            const auto t = m.next();
            // capturedEnd() - 1 is the position of the "{". A later table with the same name
            // replaces the earlier one.
            scan.tables[t.captured(1)] = Enclosed(f.code, t.capturedEnd() - 1, u'{', u'}');
        }
    }

    // The functions that take a string id: the string tables, the message
    // boxes and their wrappers, by name.
    static const QRegularExpression call(
        QStringLiteral(R"(\b(\w*StringId|LoadBuiltinString|Afx\w+|\w*MessageBox(?:Id)?|ViewBox\w*|Ask\w*)\s*\()"));
    for (const File& f : files) {
        for (auto m = call.globalMatch(f.code); m.hasNext();) {
            const auto c = m.next();
            // The line number counts the newlines before the match; this holds because Code kept
            // every newline.
            const QString where = QStringLiteral("%1:%2").arg(f.path).arg(f.code.left(c.capturedStart()).count(u'\n') + 1);
            for (const QString& arg : Arguments(Enclosed(f.code, c.capturedEnd() - 1, u'(', u')')))
                scan.Argument(arg, where);
        }
    }
    return scan.ids;
}
