#pragma once
// Settings containers on disk for the tests: one written from raw sections,
// and the raw bytes of one section read back.
#include "platform/Archive.h"
#include "platform/File.h"
#include "shell/RvSuiteFileAccess.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <gtest/gtest.h>

// A "Ver 2.30" container holding the sections (id, bytes) in that order.
inline void WriteContainer(const QString& path, const QList<QPair<int, QByteArray>>& sections)
{
    CRvSuiteFileAccess access;
    access.SetVersionText(QStringLiteral("Ver 2.30"));
    for (const auto& [id, bytes] : sections)
        access.OpenSectionForWrite(id)->Write(bytes.constData(), static_cast<UINT>(bytes.size()));
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    ASSERT_EQ(access.Write(ar), 0);
    ar.Close();
    file.Close();
}

// The section's bytes; empty when the file cannot be read or has no such section.
inline QByteArray SectionOf(const QString& path, int id)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return {};
    CArchive ar(&file, CArchive::load);
    CRvSuiteFileAccess access;
    if (access.Read(ar) != 0)
        return {};
    QByteArray bytes;
    if (CArchive* section = access.FindSection(id)) {
        char buffer[65536];
        while (const UINT n = section->Read(buffer, sizeof buffer))
            bytes.append(buffer, static_cast<qsizetype>(n));
    }
    return bytes;
}
