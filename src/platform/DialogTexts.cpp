/*
 * Looks up dialog texts in the tab-separated tables of the loaded language module and falls back
 * to the text the caller passes. Table() reads every *.tsv file in the module's dialogs folder
 * into one hash keyed by dialog and control id, and keeps it until the key built from the module
 * root, the file names and each resource's data address and size changes. DialogText reports each
 * lookup to the observer first and then consults that table.
 */
#include "platform/DialogTexts.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QResource>

namespace {

struct Cache {
    QString key;  // identifies the module files the table was read from
    QHash<quint64, QString> texts;
};

// The ids pass through quint32 so a negative control id does not sign-extend into the dialog half:
// dialog 5, control -1 gives 0x00000005FFFFFFFF.
quint64 Key(int dialogId, int controlId)
{
    return (static_cast<quint64>(static_cast<quint32>(dialogId)) << 32) | static_cast<quint32>(controlId);
}

// The table files of the loaded module and a key that changes whenever another
// module is loaded (each registered module has its own mapped data).
QStringList TableFiles(const QString& root, QString& key)
{
    QDir dir(root + QStringLiteral("dialogs"));
    QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (QString& name : files) {
        name = dir.filePath(name);
        // The resource's data address and size go into the key, so a module registered anew under
        // the same file names still yields a different key.
        const QResource res(name);
        key += name + QLatin1Char('@') + QString::number(reinterpret_cast<quintptr>(res.data()), 16)
             + QLatin1Char(':') + QString::number(res.size()) + QLatin1Char(';');
    }
    return files;
}

const QHash<quint64, QString>& Table()
{
    static Cache cache;
    const QString root = LanguageModuleRoot();
    QString key = root;
    // With no module root the key stays empty, equal to the cache's initial key, so an empty table
    // is returned and every lookup falls back.
    const QStringList files = root.isEmpty() ? QStringList() : TableFiles(root, key);
    if (key == cache.key)
        return cache.texts;
    cache.key = key;
    cache.texts.clear();
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString all = QString::fromUtf8(f.readAll());
        for (QString line : all.split(u'\n')) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const qsizetype t1 = line.indexOf(u'\t');
            const qsizetype t2 = t1 < 0 ? -1 : line.indexOf(u'\t', t1 + 1);
            // A line needs a non-empty dialog field and two tabs; everything after the second tab
            // is the text, later tabs included: "100\t0\tCaption" stores "Caption" under dialog
            // 100, control 0.
            if (t1 <= 0 || t2 < 0)
                continue;
            bool ok1 = false, ok2 = false;
            const int dialogId = line.left(t1).trimmed().toInt(&ok1);
            const int controlId = line.mid(t1 + 1, t2 - t1 - 1).trimmed().toInt(&ok2);
            // Lines with non-numeric ids are skipped; insert replaces, so for a repeated pair the
            // last line read, in file-name order, wins.
            if (ok1 && ok2)
                cache.texts.insert(Key(dialogId, controlId), UnescapeTableText(line.mid(t2 + 1)));
        }
    }
    return cache.texts;
}

DialogTextObserver& Observer()
{
    static DialogTextObserver observer;
    return observer;
}

} // namespace

void SetDialogTextObserver(DialogTextObserver observer) { Observer() = std::move(observer); }

QString DialogText(int dialogId, int controlId, const QString& fallback)
{
    // The observer sees the lookup even when the module carries the text.
    if (Observer())
        Observer()(dialogId, controlId, fallback);
    const auto& table = Table();
    auto it = table.constFind(Key(dialogId, controlId));
    return it != table.constEnd() ? *it : fallback;
}
