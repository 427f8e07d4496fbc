#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/RvSuiteFileAccess.h"
#include "shell/SubDocSet.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteContainer(const QString& path, const QList<QPair<int, QByteArray>>& sections)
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

QByteArray SectionOf(const QString& path, int id)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return {};
    CArchive ar(&file, CArchive::load);
    CRvSuiteFileAccess access;
    if (access.Read(ar) != 0)
        return {};
    CArchive* section = access.FindSection(id);
    QByteArray bytes;
    char buffer[256];
    while (section)
        if (const UINT n = section->Read(buffer, sizeof buffer))
            bytes.append(buffer, static_cast<qsizetype>(n));
        else
            break;
    return bytes;
}

} // namespace

// A container written by a full installation holds waveform and check
// sections that this program has no page for yet: saving it again must keep
// them as they were.
TEST(KeptSections, SectionsWithoutAPageSurviveASave)
{
    const CSubDocSet::Factories before = CSubDocSet::GetFactories();
    CSubDocSet::SetFactories({});
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rva"));
    const QString out = dir.filePath(QStringLiteral("out.rva"));
    const QByteArray speed("speed-record-bytes"), io("\x01\x02\x03", 3);
    WriteContainer(in, {{2, speed}, {4, io}});

    CRvSuiteDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnOpenDocument(in));
    ASSERT_TRUE(doc.OnSaveDocument(out));
    EXPECT_EQ(SectionOf(out, 2), speed);
    EXPECT_EQ(SectionOf(out, 4), io);
    EXPECT_TRUE(SectionOf(out, 3).isEmpty());

    // A new document forgets them.
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnSaveDocument(out));
    EXPECT_TRUE(SectionOf(out, 2).isEmpty());
    CSubDocSet::SetFactories(before);
}
