#pragma once
// Byte fixtures of the resolver check record (the edit-data tests' hex
// notation) and the record's load and store through a container section.
#include "driver/RvTypeCodes.h"
#include "editdata/HexFixture.h"
#include "support/FileBytes.h"
#include "iocheck/RvRChkDoc.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <stdexcept>

inline QByteArray Hex(const char* text) { return ParseHexFixture(QString::fromUtf8(text)); }

inline QByteArray LoadRChkFixture(const QString& name) { return LoadHexFixture(name, QStringLiteral("iocheck")); }

inline QByteArray IntBytes(qint32 v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

// The record as a container section holds it.
inline void LoadRecord(CRvRChkDoc& doc, const QByteArray& bytes)
{
    CMemFile file(bytes);
    file.SetFilePath(QStringLiteral(".rva"));
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
}

inline QByteArray StoreRecord(CRvRChkDoc& doc)
{
    CMemFile file;
    file.SetFilePath(QStringLiteral(".rva"));
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    return file.Detach();
}
