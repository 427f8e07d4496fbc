/*
 * Implements the settings store as one text file per root. Every call loads the file whole with
 * LoadStore and, for a change, writes it back whole with SaveStore through a QSaveFile, so nothing
 * is cached between calls. In memory a file is a list of key records, each a normalised backslash
 * path with its values in file order, and lookups compare paths and names case-insensitively
 * through Same. OpenKey checks that a key exists, CreateKey records a key and its missing parents,
 * and QueryValue and ReadValue go through FindValue, which reloads the file into a holder owned by
 * the caller. Only CurrentUser keys obtained from CreateKey can be written.
 */
#include "platform/SettingsStore.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const char kHeader[] = "RvSuite settings store 1";

// One named value, with its registry type number and its raw bytes as stored.
struct Value {
    QString name;
    DWORD type = REG_NONE;
    QByteArray bytes;
};

// A key's path as first spelled in the file, and its values, at most one per name ignoring case.
struct KeyRecord {
    QString path;
    std::vector<Value> values;
};

using Store = std::vector<KeyRecord>;

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Code points below 0x20 and DEL are refused in created key paths and value names, since a newline
// in one would split its line in the file.
bool HasControlChars(const QString& s)
{
    for (QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// "a\\b\" -> "a\b": empty parts dropped, so "" is the root itself.
QString NormalisePath(const QString& path)
{
    // Splitting on backslashes with empty parts skipped removes leading, trailing and doubled
    // separators.
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

// True when key is a prefix of candidate that ends at a separator: "A\B" is below "a", but "AB" is
// not. The empty key holds every path.
bool IsSameOrBelow(const QString& candidate, const QString& key)
{
    if (key.isEmpty())
        return true;
    if (Same(candidate, key))
        return true;
    return candidate.size() > key.size() && candidate[key.size()] == u'\\'
        && Same(candidate.left(key.size()), key);
}

// On success pos is left just past the closing quote, and a backslash takes the next character
// literally; an unterminated name or a trailing backslash fails.
std::optional<QString> ParseQuotedName(const QString& line, qsizetype& pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString name;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return name;
        }
        if (c == u'\\') {
            if (++pos >= line.size())
                return std::nullopt;
            name += line[pos];
        } else {
            name += c;
        }
    }
    return std::nullopt;
}

// Reads a line such as "Name"=hex(4):03,00,00,00. The type is the hexadecimal text between "hex("
// and "):", and each comma-separated byte must be exactly two hex digits; nothing after the colon
// means an empty value.
std::optional<Value> ParseValue(const QString& line)
{
    qsizetype pos = 0;
    auto name = ParseQuotedName(line, pos);
    if (!name)
        return std::nullopt;
    const QString rest = line.mid(pos);
    if (!rest.startsWith(QStringLiteral("=hex(")))
        return std::nullopt;
    const qsizetype close = rest.indexOf(QStringLiteral("):"));
    if (close < 0)
        return std::nullopt;
    bool ok = false;
    const uint type = rest.mid(5, close - 5).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    Value v{*name, type, {}};
    const QString hex = rest.mid(close + 2).trimmed();
    if (!hex.isEmpty()) {
        for (const QString& part : hex.split(u',')) {
            const QString b = part.trimmed();
            const uint byte = b.toUInt(&ok, 16);
            // The length check rejects forms such as "3" or "003" that toUInt would otherwise
            // accept.
            if (!ok || b.size() != 2)
                return std::nullopt;
            v.bytes.append(static_cast<char>(byte));
        }
    }
    return v;
}

// nullopt: the file exists but cannot be read (a write must not replace it).
std::optional<Store> LoadStore(const QString& fileName)
{
    // An unnamed or absent file reads as an empty store, so the first write creates it.
    Store store;
    if (fileName.isEmpty())
        return store;
    QFile file(fileName);
    if (!file.exists())
        return store;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only lines that start with '[' or '"' are read; the first line, comment lines and anything
    // else are skipped without checks.
    const QString text = QString::fromUtf8(file.readAll());
    KeyRecord* current = nullptr;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[')) {
            // A section header always resets current, so values under a malformed header are
            // ignored until the next valid one.
            const qsizetype close = line.lastIndexOf(u']');
            current = nullptr;
            if (close <= 0)
                continue;
            const QString path = NormalisePath(line.mid(1, close - 1));
            // A repeated section, in any case spelling, adds its values to the first record of
            // that path instead of making a second record.
            for (KeyRecord& k : store) {
                if (Same(k.path, path))
                    current = &k;
            }
            if (!current) {
                store.push_back(KeyRecord{path, {}});
                // current points into store and is used only until the next push_back, which
                // happens at a new header where current is set again.
                current = &store.back();
            }
            continue;
        }
        if (!current || !line.startsWith(u'"'))
            continue;
        auto value = ParseValue(line);
        if (!value)
            continue;
        bool known = false;
        for (const Value& existing : current->values)
            known = known || Same(existing.name, value->name);
        if (!known) // the first spelling of a name counts
            current->values.push_back(*value);
    }
    return store;
}

// Escapes the quote and the backslash, so ParseQuotedName reads the name back unchanged.
QString QuoteName(const QString& name)
{
    QString out = QStringLiteral("\"");
    for (QChar c : name) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

// Writes the header, then each key as a section, with the type in unpadded hex and each byte as
// two hex digits. QSaveFile replaces the file only when commit succeeds, so a failed write leaves
// the old file in place.
bool SaveStore(const QString& fileName, const Store& store)
{
    const QFileInfo info(fileName);
    // The folder is created first, because the user's config folder may not exist yet.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QString text = QString::fromLatin1(kHeader) + u'\n';
    for (const KeyRecord& k : store) {
        text += u'\n' + (u'[' + k.path + u']') + u'\n';
        for (const Value& v : k.values) {
            QStringList bytes;
            for (char b : v.bytes)
                bytes << QStringLiteral("%1").arg(static_cast<uchar>(b), 2, 16, QChar(u'0'));
            text += QuoteName(v.name) + QStringLiteral("=hex(%1):").arg(v.type, 0, 16)
                + bytes.join(u',') + u'\n';
        }
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

const KeyRecord* FindKeyRecord(const Store& store, const QString& path)
{
    for (const KeyRecord& k : store) {
        if (Same(k.path, path))
            return &k;
    }
    return nullptr;
}

// Returns a pointer into holder, so it is valid only while the caller's holder lives; an
// unreadable file, a missing key or a missing name each give null.
const Value* FindValue(const SettingsStore::Key& key, const QString& name, Store& holder)
{
    auto loaded = LoadStore(SettingsStore::FilePath(key.root));
    if (!loaded)
        return nullptr;
    holder = std::move(*loaded);
    const KeyRecord* record = FindKeyRecord(holder, key.path);
    if (!record)
        return nullptr;
    for (const Value& v : record->values) {
        if (Same(v.name, name))
            return &v;
    }
    return nullptr;
}

} // namespace

QString SettingsStore::FilePath(Root root)
{
    // The LocalMachine file can be moved with an environment variable; an empty value counts as
    // unset.
    if (root == Root::LocalMachine) {
        const QString fromEnv = qEnvironmentVariable("RVSUITE_SYSTEM_CONF");
        return fromEnv.isEmpty() ? QStringLiteral("/etc/xdg/ZEL ROTIVEN Tools/RvSuite.conf")
                                 : fromEnv;
    }
    return ConfigFolder() + QStringLiteral("/RvSuite.conf");
}

// The key keeps the caller's normalised spelling of the path rather than the stored one, and it is
// never writable.
bool SettingsStore::OpenKey(Root root, const QString& subKey, Key& key)
{
    const QString path = NormalisePath(subKey);
    auto store = LoadStore(FilePath(root));
    if (!store)
        return false;
    // The root itself always exists; any other key exists when it or a key
    // below it is recorded.
    bool found = path.isEmpty();
    for (const KeyRecord& k : *store)
        found = found || IsSameOrBelow(k.path, path);
    if (!found)
        return false;
    key = Key{root, path, false};
    return true;
}

bool SettingsStore::CreateKey(Root root, const QString& subKey, Key& key)
{
    // LocalMachine and paths with control characters are refused before the file is touched.
    if (root != Root::CurrentUser || HasControlChars(subKey))
        return false;
    const QString path = NormalisePath(subKey);
    const QString fileName = FilePath(root);
    auto store = LoadStore(fileName);
    if (!store)
        return false;
    // Record the key and each parent that is not recorded yet.
    const QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    bool changed = false;
    QString prefix;
    for (const QString& part : parts) {
        // Builds each prefix in turn, "A", then "A\B", then "A\B\C", and adds each one not yet
        // recorded; the file is saved only when one was added.
        prefix = prefix.isEmpty() ? part : prefix + u'\\' + part;
        if (!FindKeyRecord(*store, prefix)) {
            store->push_back(KeyRecord{prefix, {}});
            changed = true;
        }
    }
    if (changed && !SaveStore(fileName, *store))
        return false;
    // An existing key keeps its stored spelling. The empty path gives a writable root key, which
    // SetValue still refuses.
    const KeyRecord* record = path.isEmpty() ? nullptr : FindKeyRecord(*store, path);
    key = Key{root, record ? record->path : path, true};
    return true;
}

bool SettingsStore::QueryValue(const Key& key, const QString& name, DWORD* type, DWORD* size)
{
    Store holder;
    const Value* v = FindValue(key, name, holder);
    if (!v)
        return false;
    if (type)
        *type = v->type;
    if (size)
        *size = static_cast<DWORD>(v->bytes.size());
    return true;
}

bool SettingsStore::ReadValue(const Key& key, const QString& name, void* buffer, DWORD size)
{
    Store holder;
    const Value* v = FindValue(key, name, holder);
    // The size check comes before the buffer check, so an empty value succeeds with a null buffer
    // and copies nothing.
    if (!v || static_cast<DWORD>(v->bytes.size()) > size)
        return false;
    if (!v->bytes.isEmpty()) {
        if (!buffer)
            return false;
        std::memcpy(buffer, v->bytes.constData(), static_cast<std::size_t>(v->bytes.size()));
    }
    return true;
}

bool SettingsStore::SetValue(const Key& key, const QString& name, DWORD type, const void* data,
                             DWORD size)
{
    // The root path is refused as well, since values live only under named keys.
    if (!key.writable || key.root != Root::CurrentUser || key.path.isEmpty()
        || HasControlChars(name))
        return false;
    // A zero size with null data stores an empty value.
    if (size > 0 && !data)
        return false;
    const QString fileName = FilePath(key.root);
    auto store = LoadStore(fileName);
    if (!store)
        return false;
    KeyRecord* record = nullptr;
    for (KeyRecord& k : *store) {
        if (Same(k.path, key.path))
            record = &k;
    }
    if (!record) {
        // The key was removed by someone else since it was opened: record it
        // again, with its parents.
        QString prefix;
        for (const QString& part : key.path.split(u'\\', Qt::SkipEmptyParts)) {
            prefix = prefix.isEmpty() ? part : prefix + u'\\' + part;
            if (!FindKeyRecord(*store, prefix))
                store->push_back(KeyRecord{prefix, {}});
        }
        // The full path was absent, so the last record pushed is the key itself.
        record = &store->back();
    }
    const QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    // An existing name keeps its stored spelling and takes the new type and bytes.
    for (Value& v : record->values) {
        if (Same(v.name, name)) {
            v.type = type;
            v.bytes = bytes;
            return SaveStore(fileName, *store);
        }
    }
    record->values.push_back(Value{name, type, bytes});
    return SaveStore(fileName, *store);
}
