// Seeded mutations of valid files for every reader of the waveform data:
// the graph record, the single-graph file, the container section and the
// result table. A damaged file may load (its bytes may still fit the
// layout) or be refused; it never crashes, never grows the memory beyond
// what the data holds, and a refusal leaves the document, its graphs and its
// results exactly as they were.
#include "WaveformTestSupport.h"
#include "support/FileMutator.h"

#include "waveform/RvSpeedDoc.h"

#include <QDirIterator>
#include <QFileInfo>
#include <functional>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

long PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A running 64-bit mix of everything added: cheap enough to take twice per
// round over a 4 MB result table.
class Fingerprint {
public:
    void Add(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            Mix(word);
        }
        for (; i < size; ++i)
            Mix(p[i]);
        Mix(size);
    }
    template <typename T> void AddValue(const T& value) { Add(&value, sizeof value); }
    void AddText(const QString& text) { Add(text.constData(), static_cast<size_t>(text.size()) * 2); }
    quint64 Value() const { return m_hash; }

private:
    void Mix(quint64 v)
    {
        m_hash ^= v + 0x9E3779B97F4A7C15ull + (m_hash << 6) + (m_hash >> 2);
        m_hash *= 0x100000001B3ull;
    }
    quint64 m_hash = 0xCBF29CE484222325ull;
};

// Everything a reader could change: the document's members, its result
// table, and every file below the work folder by its identity, size and
// modification time (a file written again gets a new time).
quint64 Snapshot(CRvSpeedDoc& d, const QString& work)
{
    Fingerprint f;
    for (const QString& s : {d.m_strMemo, d.m_strCaption1, d.m_strCaption2, d.m_strSerialNo, d.m_strFileVersion,
                             d.m_strDriverType, d.m_strModel})
        f.AddText(s);
    for (const auto* t : {&d.m_trace1First, &d.m_trace1Second, &d.m_trace2First, &d.m_trace2Second})
        f.AddValue(*t);
    f.AddValue(d.m_dInterval1);
    f.AddValue(d.m_dInterval2);
    const CAIGainScoreMatrixTable& table = d.GetTuner().Table();
    for (const QString& s : {table.GetFileScaleText(), table.GetFileFactorText(), table.GetTunedScaleText(),
                             table.GetTunedFactorText(), table.GetVersion()})
        f.AddText(s);
    f.AddValue(table.GetAdoptedG1());
    f.AddValue(table.GetAdoptedG2());
    for (int g1 = 0; g1 < 16; ++g1) {
        for (int g2 = 0; g2 < 16; ++g2) {
            const CAIGainSpeedRecord& r = *table.GetCellRecord(g1, g2);
            f.AddText(r.m_strCaption);
            f.AddText(r.m_strAlarm);
            for (double v : {r.m_dP, r.m_dIWritten, r.m_dI, r.m_dD})
                f.AddValue(v);
            for (int v : {r.m_nG1, r.m_nG2, r.m_nInRange, r.m_nScore, r.m_nMeasured})
                f.AddValue(v);
            f.AddValue(r.m_first);
            f.AddValue(r.m_second);
        }
    }
    std::map<QString, std::array<long long, 4>> files;
    QDirIterator it(work, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        files[path] = {static_cast<long long>(st.st_ino), static_cast<long long>(st.st_size),
                       static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec)};
    }
    for (const auto& [path, id] : files) {
        f.AddText(path);
        f.AddValue(id);
    }
    return f.Value();
}

class ReaderMutationTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        m_doc = std::make_unique<CRvSpeedDoc>();
        m_doc->SetWorkFolder(Work());
        ASSERT_TRUE(m_doc->OnNewDocument());
        // Something worth keeping: stored graphs and a result table.
        m_doc->m_strCaption1 = QStringLiteral("kept");
        ASSERT_TRUE(m_doc->StoreWave(1, 1));
        ASSERT_TRUE(m_doc->StoreWave(2, 1));
        QDir().mkpath(Work() + QStringLiteral("/AIGain"));
        ASSERT_TRUE(WriteFileBytes(Work() + QStringLiteral("/AIGain/100000_10.aig"), AigFile(5.0)));
        m_doc->GetTuner().Table().SetTunedIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
        m_baseRss = PeakRssMb();
    }
    void TearDown() override
    {
        // Reading what the data holds costs at most a few tables' worth;
        // the allocator keeps some freed memory back, hence the margin.
        EXPECT_LT(PeakRssMb() - m_baseRss, 1024);
        WaveformTest::TearDown();
    }

    // Runs a reader over mutations of a valid file; returns how many were refused.
    int Run(const QByteArray& valid, unsigned seed, int rounds, std::vector<qsizetype> hotspots,
            const std::function<bool(const QByteArray&)>& read)
    {
        FileMutator mutator(seed, std::move(hotspots), 12);
        int refused = 0;
        for (int i = 0; i < rounds; ++i) {
            const QByteArray damaged = mutator.Mutate(valid);
            const quint64 before = Snapshot(*m_doc, Work());
            if (!read(damaged)) {
                ++refused;
                EXPECT_EQ(Snapshot(*m_doc, Work()), before) << "round " << i;
            }
            m_boxes.Clear();
        }
        return refused;
    }

    std::unique_ptr<CRvSpeedDoc> m_doc;
    long m_baseRss = 0;
};

TEST_F(ReaderMutationTest, GraphRecord)
{
    const QString path = Path("m.spdwav");
    const int refused = Run(LoadWaveFixture(QStringLiteral("wave-v101.hex")), 101, 120, {0, 5, 16011, 16019},
                            [&](const QByteArray& bytes) {
                                WriteFileBytes(path, bytes);
                                return m_doc->LoadWaveFile(path, 1) != 0;
                            });
    EXPECT_GT(refused, 20);
}

TEST_F(ReaderMutationTest, SingleGraphFile)
{
    const QString path = Path("m.rvs");
    const int refused = Run(LoadWaveFixture(QStringLiteral("rvs-v150.hex")), 102, 120, {0, 9, 14, 20, 28, 35, 16043},
                            [&](const QByteArray& bytes) {
                                WriteFileBytes(path, bytes);
                                return m_doc->OnOpenDocument(path) != 0;
                            });
    EXPECT_GT(refused, 20);
}

std::vector<qsizetype> SectionHotspots(qsizetype size)
{
    // The head, each graph's interval and caption, and the AI gain block.
    const qsizetype graphs = 29, block = graphs + 10 * 16011 + 1;
    std::vector<qsizetype> spots{0, 9, 14, 22};
    for (qsizetype at = graphs; at < block; at += 16011)
        spots.push_back(at);
    for (qsizetype at = block; at < size; at += at < block + 120 ? 6 : 4100000)
        spots.push_back(at);
    return spots;
}

TEST_F(ReaderMutationTest, ContainerSection)
{
    const QByteArray valid = LoadWaveFixture(QStringLiteral("section-v150-noai.hex"));
    const int refused = Run(valid, 103, 150, SectionHotspots(valid.size()),
                            [&](const QByteArray& bytes) { return TryLoadSection(*m_doc, bytes); });
    EXPECT_GT(refused, 20);
}

TEST_F(ReaderMutationTest, ContainerSectionWithAResultTable)
{
    const QByteArray valid = LoadWaveFixture(QStringLiteral("section-v150-head.hex"))
                           + SectionTable("100000", "1.0", 7.0) + IntBytes(1);
    const int refused = Run(valid, 104, 25, SectionHotspots(valid.size()),
                            [&](const QByteArray& bytes) { return TryLoadSection(*m_doc, bytes); });
    EXPECT_GT(refused, 2);
    // Staging never outlives a read.
    EXPECT_FALSE(QFileInfo::exists(Work() + QStringLiteral("/AIGainLoad")));
}

TEST_F(ReaderMutationTest, ResultTableFile)
{
    // The damaged files lie outside the work folder, whose files must stay.
    CAIGainScoreMatrixTable& table = m_doc->GetTuner().Table();
    table.SetFolder(Path("aig/"));
    QDir().mkpath(Path("aig"));
    table.SetFileIdentity(QStringLiteral("50000"), QStringLiteral("1.0"));
    const QString path = Path("aig/50000_10.aig");
    const int refused = Run(AigFile(9.0), 105, 40, {0, 5, 9, 13, 17, 21, 16050},
                            [&](const QByteArray& bytes) {
                                WriteFileBytes(path, bytes);
                                int flag = 0;
                                return table.Load(flag) != 0;
                            });
    EXPECT_GT(refused, 4);
}

} // namespace
