#pragma once
// The four most recently used files, newest first, kept in the settings store
// under "Software\ZEL ROTIVEN Tools\RvSuite\Recent File List" as "File1".."File4".
#include <QString>
#include <QStringList>

class CRecentFileList {
public:
    static constexpr int kSize = 4;
    static CRecentFileList& Instance();

    // Reads the stored list (missing or unreadable entries are skipped).
    void ReadList();
    void WriteList() const;
    // Puts path first (once), dropping the oldest beyond four; stores the list.
    void Add(const QString& path);
    void Remove(int index);
    int GetSize() const { return static_cast<int>(m_files.size()); }
    QString GetAt(int index) const { return m_files.value(index); }
    const QStringList& Files() const { return m_files; }

private:
    QStringList m_files;
};
