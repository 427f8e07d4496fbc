#include "platform/MessageBox.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "support/ContainerFile.h"
#include "support/StandInSubDocs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A container may hold sections whose sub-document keeps no record here (a
// stand-in): saving it again keeps them as they were.
TEST(KeptSections, SectionsWithoutAPageSurviveASave)
{
    const CSubDocSet::Factories before = CSubDocSet::GetFactories();
    CSubDocSet::SetFactories(WithStandIns({}));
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
