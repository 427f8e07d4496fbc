#pragma once
// The container file (.rva): a 128-byte header, a directory of sections and
// the section bodies, each the raw archive one sub-document wrote.
#include "platform/Types.h"
#include <QByteArray>
#include <QList>
#include <QString>

class CArchive;
class CMemFile;

// One section in memory.
struct STRvsuiteFileArchive {
    qint32 nSectionId = 0;
    CMemFile* pFile = nullptr;      // owned
    CArchive* pArchive = nullptr;   // owned
};

// One directory entry as stored.
struct STRvsuiteFileOffsetInfo {
    DWORD nSectionId = 0;
    DWORD nOffset = 0;   // from the first byte after the directory
    DWORD nLength = 0;
};

class CRvSuiteFileAccess {
public:
    static constexpr DWORD kHeaderSize = 128;
    static constexpr DWORD kEntrySize = 12;
    static constexpr int kVersionBytes = 16;

    CRvSuiteFileAccess();
    virtual ~CRvSuiteFileAccess();
    CRvSuiteFileAccess(const CRvSuiteFileAccess&) = delete;
    CRvSuiteFileAccess& operator=(const CRvSuiteFileAccess&) = delete;

    void SetVersionText(const QString& text) { m_strVersion = text; }
    void ClearSections(QList<STRvsuiteFileArchive>& sections);
    void ClearWriteSections() { ClearSections(m_writeSections); }
    // The store archive of a section; its file's path is ".rva".
    CArchive* OpenSectionForWrite(int sectionId);
    // Assembles the container into ar: 0 success, 1 failure (never throws).
    int Write(CArchive& ar);
    // Cuts the container read from ar into one load archive per section:
    // 0 success, 1 when the file is not a container that fits together.
    int Read(CArchive& ar);
    // The load archive of the first section with that id, or null.
    CArchive* FindSection(int sectionId);

    QString m_strVersion;
    qint32 m_nCodePage = 0;
    QList<STRvsuiteFileArchive> m_readSections;
    QList<STRvsuiteFileArchive> m_writeSections;
    QByteArray m_body;   // all bodies of the last read; the read sections point into it
};
