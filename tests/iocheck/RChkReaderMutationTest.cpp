// Seeded mutations of a valid resolver check record: a damaged record may
// load (its bytes may still fit the layout) or be refused with the archive's
// exception; it never crashes, never reads rows beyond the document's
// arrays, and a refusal leaves the document exactly as it was.
#include "RChkRecordSupport.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Damage of the kinds files really suffer, biased towards the row count
// and the string lengths.
class Mutator {
public:
    Mutator(unsigned seed, std::vector<qsizetype> hotspots) : m_rng(seed), m_hotspots(std::move(hotspots)) {}

    QByteArray Mutate(QByteArray bytes)
    {
        const qsizetype at = Position(bytes.size());
        switch (Pick(5)) {
        case 0:
            for (int i = 1 + Pick(4); i > 0; --i)
                bytes[Position(bytes.size())] = static_cast<char>(Pick(256));
            break;
        case 1:
            bytes.truncate(at);
            break;
        case 2: {
            static const char* const values[] = {"\xFF\xFF\xFF\xFF", "\x00\x00\x00\x80", "\xE8\x03\x00\x00",
                                                 "\xE9\x03\x00\x00"};
            bytes.replace(at, 4, QByteArray(values[Pick(4)], 4));
            break;
        }
        case 3:
            bytes[at] = '\xFF';
            break;
        default:
            bytes.insert(at, QByteArray(1 + Pick(16), static_cast<char>(Pick(256))));
            break;
        }
        return bytes;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    qsizetype Position(qsizetype size)
    {
        if (size <= 1)
            return 0;
        qsizetype p = std::uniform_int_distribution<qsizetype>(0, size - 1)(m_rng);
        if (Pick(3) != 0)
            p = m_hotspots[static_cast<size_t>(Pick(static_cast<int>(m_hotspots.size())))] + Pick(4);
        return std::min(p, size - 1);
    }
    std::mt19937 m_rng;
    std::vector<qsizetype> m_hotspots;
};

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
    LoadRecord(doc, valid);
    doc.m_pFirst[500] = 77;
    doc.m_pAlarm[999] = QStringLiteral("kept");
    const QByteArray known = StoreRecord(doc);

    int refused = 0, loaded = 0;
    Mutator mutator(20260102u, hotspots);
    for (int round = 0; round < 3000; ++round) {
        const QByteArray damaged = mutator.Mutate(valid);
        try {
            LoadRecord(doc, damaged);
            ++loaded;
            EXPECT_GE(doc.m_nRowCount, 0);
            EXPECT_LE(doc.m_nRowCount, CRvRChkDoc::kRows);
            // What loaded stores again (as "Ver 1.4" with right-aligned moves) and loads again.
            CRvRChkDoc again;
            LoadRecord(again, StoreRecord(doc));
            EXPECT_EQ(again.m_nRowCount, doc.m_nRowCount);
            LoadRecord(doc, valid);
            doc.m_pFirst[500] = 77;
            doc.m_pAlarm[999] = QStringLiteral("kept");
        } catch (const CArchiveException&) {
            ++refused;
            ASSERT_EQ(StoreRecord(doc), known) << "round " << round;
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
