/*
 * Holds the recent file list as one shared instance and mirrors it into the current user's
 * settings store. ReadList rebuilds the list from the File1 to File4 entries. Add and Remove
 * change the list in memory, then rewrite every entry through WriteList.
 */
#include "shell/RecentFileList.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>

namespace {

const QString kKey = QStringLiteral("Software\\ZEL ROTIVEN Tools\\RvSuite\\Recent File List");

QString EntryName(int i) { return QStringLiteral("File%1").arg(i + 1); }

} // namespace

CRecentFileList& CRecentFileList::Instance()
{
    static CRecentFileList list;
    return list;
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    SettingsStore::Key key;
    if (!SettingsStore::OpenKey(SettingsStore::Root::CurrentUser, kKey, key))
        return;
    // Each slot is judged on its own, and a bad or missing one is skipped without stopping the
    // rest. If only File1 and File3 are valid, the list closes up to two entries.
    for (int i = 0; i < kSize; ++i) {
        DWORD type = 0;
        DWORD size = 0;
        // Only string values of 2 to 8192 bytes are read. Anything else, including a value of
        // another type, is skipped.
        if (!SettingsStore::QueryValue(key, EntryName(i), &type, &size) || type != REG_SZ || size < 2
            || size > 8192)
            continue;
        QByteArray bytes(static_cast<int>(size), '\0');
        if (!SettingsStore::ReadValue(key, EntryName(i), bytes.data(), size))
            continue;
        // The value is UTF-16, so the byte count halves into characters: 10 bytes give 5 units.
        // The first zero and anything after it are cut on the next line.
        QString path = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), size / 2);
        path.truncate(path.indexOf(QChar(0)) < 0 ? path.size() : path.indexOf(QChar(0)));
        // Empty and repeated paths are dropped, so each path appears at most once.
        if (!path.isEmpty() && !m_files.contains(path))
            m_files << path;
    }
}

void CRecentFileList::WriteList() const
{
    SettingsStore::Key key;
    if (!SettingsStore::CreateKey(SettingsStore::Root::CurrentUser, kKey, key))
        return;
    for (int i = 0; i < kSize; ++i) {
        const QString path = m_files.value(i);
        // All four slots are written, each with its terminating zero. A slot past the list's end
        // stores just the two-byte zero, which ReadList reads back as empty and drops.
        const QByteArray bytes(reinterpret_cast<const char*>(path.utf16()), (path.size() + 1) * 2);
        SettingsStore::SetValue(key, EntryName(i), REG_SZ, bytes.constData(), static_cast<DWORD>(bytes.size()));
    }
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    // Paths are stored absolute, so a relative and an absolute name of one file become one entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    m_files.removeAll(full);
    m_files.prepend(full);
    // With four entries already, a fifth new path pushes out the oldest.
    while (m_files.size() > kSize)
        m_files.removeLast();
    WriteList();
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    WriteList();
}
