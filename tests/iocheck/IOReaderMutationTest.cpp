// Seeded mutations of valid I/O check records, stand-alone and as the
// container's section. A damaged record may load (its bytes may still fit the
// layout) or be refused; it never crashes, a loaded one never counts more
// samples than its arrays hold, and a refused one leaves the document exactly
// as it was.
#include "IOCheckTestSupport.h"
#include "support/FileMutator.h"

#include <QCryptographicHash>
#include <functional>
#include <random>
#include <vector>

namespace {

QByteArray Snapshot(const CRvIOChkDoc& d)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& s : {d.m_strVersion, d.m_strStartTime, d.m_strStopTime, d.m_strMemo, d.m_strDriverType,
                             d.m_strSerialNo, d.m_strModel})
        hash.addData(s.toUtf8() + '\0');
    auto add = [&](const void* p, size_t n) {
        hash.addData(QByteArrayView(static_cast<const char*>(p), static_cast<qsizetype>(n)));
    };
    const qint32 values[] = {d.m_nSampleCount, d.m_bLoaded, d.GetTypeCode(), d.m_nScrollPos, d.m_nViewMode};
    add(values, sizeof values);
    add(d.m_nIOParams, sizeof d.m_nIOParams);
    add(d.SampleWords(), 4 * CRvIOChkDoc::kMaxSamples);
    add(d.SampleTimes(), 4 * CRvIOChkDoc::kMaxSamples);
    add(d.AuxValues(), 4 * CRvIOChkDoc::kMaxSamples);
    return hash.result();
}

class IOReaderMutationTest : public IOCheckTest {
protected:
    void SetUp() override
    {
        IOCheckTest::SetUp();
        ASSERT_TRUE(doc.OnNewDocument());
        // Something worth keeping.
        doc.m_strMemo = QStringLiteral("kept");
        doc.m_nSampleCount = 12;
        for (int i = 0; i < CRvIOChkDoc::kMaxSamples; ++i)
            doc.SampleWords()[i] = i * 7;
        doc.m_nIOParams[0] = 4;
        doc.m_bLoaded = 1;
    }

    int Run(const QByteArray& valid, unsigned seed, int rounds, const std::function<bool(const QByteArray&)>& read)
    {
        // The strings, the count and the array boundaries of a "Ver 1.10" record.
        const std::vector<qsizetype> hotspots{0, 9, 34, 59, 64, 72, 79, 83, 120083, 240083, 360083, 360097};
        // 30001: one sample more than the arrays hold.
        FileMutator mutator(seed, hotspots, 10,
                            {QByteArray("\xFF\xFF\xFF\xFF", 4), QByteArray("\x00\x00\x00\x80", 4),
                             QByteArray("\xFF\xFF\xFF\x7F", 4), QByteArray("\x31\x75\x00\x00", 4)});
        int refused = 0;
        for (int i = 0; i < rounds; ++i) {
            const QByteArray damaged = mutator.Mutate(valid);
            const QByteArray before = Snapshot(doc);
            if (read(damaged)) {
                EXPECT_GE(doc.m_nSampleCount, 0) << "round " << i;
                EXPECT_LE(doc.m_nSampleCount, CRvIOChkDoc::kMaxSamples) << "round " << i;
            } else {
                ++refused;
                EXPECT_EQ(Snapshot(doc), before) << "round " << i;
            }
            m_boxes.Clear();
        }
        return refused;
    }

    CRvIOChkDoc doc;
};

TEST_F(IOReaderMutationTest, StandAloneRecord)
{
    const QString path = Path("m.rvi");
    const int refused = Run(LoadIOFixture(QStringLiteral("rvi-v110.hex")), 2701, 150, [&](const QByteArray& bytes) {
        WriteFileBytes(path, bytes);
        return doc.OnOpenDocument(path) != 0;
    });
    EXPECT_GT(refused, 30);
}

TEST_F(IOReaderMutationTest, ContainerSection)
{
    const int refused = Run(LoadIOFixture(QStringLiteral("section-v110.hex")), 2702, 150, [&](const QByteArray& bytes) {
        return TryLoadSection(doc, bytes);
    });
    EXPECT_GT(refused, 30);
}

} // namespace
