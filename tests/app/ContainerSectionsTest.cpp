// With the program's own registration of its subsystems, a new document's
// container holds all six sections, in order, and reads back whole.
#include "app/SubsystemRegistration.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Little-endian 32-bit value at offset; the caller keeps offset + 4 within bytes.
quint32 U32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
}

} // namespace

TEST(ContainerSections, NewDocumentWritesAllSixSectionsWithTheFirstBodyAt200)
{
    // The factories are saved so that the registration below can be undone at the end of the test.
    const CSubDocSet::Factories before = CSubDocSet::GetFactories();
    RegisterSubsystems();
    AfxGetRvSuiteApp().SetCodePage(1252);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.rva"));
    {
        CRvSuiteDoc doc;
        doc.SetWorkFolder(dir.filePath(QStringLiteral("work")));
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 200);
    // Header layout: the header size (200) at 0, version text at 4, section count at 124, then six
    // 12-byte entries from 128, each holding id, offset and size.
    EXPECT_EQ(U32(bytes, 0), 200u);
    EXPECT_EQ(bytes.mid(4, 8), QByteArray("Ver 2.30"));
    EXPECT_EQ(U32(bytes, 124), 6u);
    quint32 next = 0;
    for (int i = 0; i < 6; ++i) {
        const int entry = 128 + 12 * i;
        EXPECT_EQ(U32(bytes, entry), static_cast<quint32>(i + 1)) << i;
        EXPECT_EQ(U32(bytes, entry + 4), next) << i;
        EXPECT_GT(U32(bytes, entry + 8), 0u) << i;
        // Offsets are relative to the first body and run on without gaps. Sizes 10 and 20 would
        // give offsets 0, 10 and next 30, so the file length must be 200 plus the sum of sizes.
        next += U32(bytes, entry + 8);
    }
    EXPECT_EQ(static_cast<qint64>(200 + next), bytes.size());

    // It reads back, and the same document writes the same bytes again.
    {
        CRvSuiteDoc doc;
        doc.SetWorkFolder(dir.filePath(QStringLiteral("work2")));
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const QString again = dir.filePath(QStringLiteral("again.rva"));
        ASSERT_TRUE(doc.OnSaveDocument(again));
        QFile second(again);
        ASSERT_TRUE(second.open(QIODevice::ReadOnly));
        // Equal bytes show that reading and writing again loses nothing.
        EXPECT_EQ(second.readAll(), bytes);
    }
    CSubDocSet::SetFactories(before);
}
