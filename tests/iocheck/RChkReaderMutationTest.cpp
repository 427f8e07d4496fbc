// Seeded mutations of a valid resolver check record: a damaged record may
// load (its bytes may still fit the layout) or be refused with the archive's
// exception; it never crashes, never reads rows beyond the document's
// arrays, and a refusal leaves the document exactly as it was.
#include "RChkRecordSupport.h"
#include "support/FileMutator.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>
#include <random>

namespace {

} // namespace

TEST(RChkReaderMutation, DamagedRecordsLoadOrAreRefusedWithoutChangingTheDocument)
{
    const int oldCodePage = AfxGetRvSuiteApp().GetCodePage();
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;
    const QByteArray valid = LoadRChkFixture(QStringLiteral("record-v14.hex"));
    // The row count, and the first bytes of strings around and after the rows.
    const qsizetype count = valid.indexOf(QByteArray("QP3")) + 3;
    std::vector<qsizetype> hotspots = {0, count, count + 28, count + 37, count + 72,
                                       valid.indexOf(QByteArray("\x5D" "0", 2)), valid.size() - 12};

    // The document holds a known result: a refusal must leave all of it.
    CRvRChkDoc doc;
    LoadSection(doc, valid);
    doc.m_pFirst[500] = 77;
    doc.m_pAlarm[999] = QStringLiteral("kept");
    const QByteArray known = StoreSection(doc);

    int refused = 0, loaded = 0;
    // 1000 and 1001 rows: the most the arrays hold and one more.
    FileMutator mutator(20260102u, hotspots, 4,
                        {QByteArray("\xFF\xFF\xFF\xFF", 4), QByteArray("\x00\x00\x00\x80", 4),
                         QByteArray("\xE8\x03\x00\x00", 4), QByteArray("\xE9\x03\x00\x00", 4)});
    for (int round = 0; round < 3000; ++round) {
        const QByteArray damaged = mutator.Mutate(valid);
        try {
            LoadSection(doc, damaged);
            ++loaded;
            EXPECT_GE(doc.m_nRowCount, 0);
            EXPECT_LE(doc.m_nRowCount, CRvRChkDoc::kRows);
            // What loaded stores again (as "Ver 1.4" with right-aligned moves) and loads again.
            CRvRChkDoc again;
            LoadSection(again, StoreSection(doc));
            EXPECT_EQ(again.m_nRowCount, doc.m_nRowCount);
            LoadSection(doc, valid);
            doc.m_pFirst[500] = 77;
            doc.m_pAlarm[999] = QStringLiteral("kept");
        } catch (const CArchiveException&) {
            ++refused;
            ASSERT_EQ(StoreSection(doc), known) << "round " << round;
            EXPECT_EQ(doc.m_pFirst[500], 77);
            EXPECT_EQ(doc.m_pAlarm[999], QStringLiteral("kept"));
        }
    }
    // Both outcomes happen, so the test sees the reader's refusals and its loads.
    EXPECT_GT(refused, 300);
    EXPECT_GT(loaded, 300);
    EXPECT_TRUE(boxes.Records().empty());
    AfxGetRvSuiteApp().SetCodePage(oldCodePage);
}
