#pragma once
// A sub-document's record read from and written to bytes as the container's
// section holds it. LoadSection throws what the reader throws when it
// refuses the bytes.
#include "platform/Archive.h"
#include "platform/Document.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"

#include <QByteArray>

inline void LoadSection(CDocument& doc, const QByteArray& bytes)
{
    CMemFile file(bytes);
    file.SetFilePath(QStringLiteral(".rva"));
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
}

inline QByteArray StoreSection(CDocument& doc)
{
    CMemFile file;
    file.SetFilePath(QStringLiteral(".rva"));
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    return file.Detach();
}

// As LoadSection; false when the reader refused the bytes.
inline bool TryLoadSection(CDocument& doc, const QByteArray& bytes)
{
    try {
        LoadSection(doc, bytes);
        return true;
    } catch (const CException&) {
        return false;
    }
}
