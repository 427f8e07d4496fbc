// Seeded damage to valid FFT files for each of their readers: the slot file,
// the ".rvf" file and the container section. A damaged file may still load
// (its bytes may fit the layout) or be refused; it never crashes, and a
// refusal leaves the document, its displays and its slot files as they were.
#include "FFTTestSupport.h"
#include "support/FileMutator.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <random>
#include <sys/stat.h>

namespace {

// Everything a reader could change: the document and every file below the
// work folder by identity, size and time.
QByteArray Snapshot(CRvFFTWinDoc& d, const QString& work)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    auto text = [&](const QString& s) { h.addData(s.toUtf8() + '\0'); };
    for (const QString& s : {d.m_strSerialNo, d.m_strVersion, d.m_strDriverType, d.m_strModel})
        text(s);
    for (const QString& s : d.m_astrFilterPrm)
        text(s);
    for (int display : {1, 2}) {
        const auto& x = d.GetDisplay(display);
        h.addData(QByteArrayView(reinterpret_cast<const char*>(x.wave.data()), sizeof x.wave));
        h.addData(QByteArrayView(reinterpret_cast<const char*>(x.gain.data()), sizeof x.gain));
        h.addData(QByteArrayView(reinterpret_cast<const char*>(x.phase.data()), sizeof x.phase));
        text(x.label);
        text(QString::number(x.slot));
    }
    text(QString::number(d.GetTypeMng().GetType()));
    QDirIterator it(work, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        files << QStringLiteral("%1 %2 %3 %4.%5").arg(path).arg(st.st_ino).arg(st.st_size).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
    }
    files.sort();
    text(files.join(u'\n'));
    return h.result();
}

class FFTReaderMutationTest : public FFTTest {
protected:
    void SetUp() override
    {
        FFTTest::SetUp();
        // Something worth keeping: measured slots and a driver's identity.
        Doc().m_strSerialNo = QStringLiteral("kept");
        Doc().SetLabel(1, QStringLiteral("kept"));
        Doc().GetDisplay(1).gain.fill(3.0);
        ASSERT_TRUE(Doc().SaveSlot(1, 1));
        ASSERT_TRUE(Doc().SaveSlot(2, 1));
    }

    int Run(const QByteArray& valid, unsigned seed, int rounds, std::vector<qsizetype> hotspots,
            const std::function<bool(const QByteArray&)>& read)
    {
        FileMutator damage(seed, std::move(hotspots), 10,
                           {QByteArray("\xFF\xFF\xFF\xFF", 4), QByteArray("\xFE\xFF\xFF\x7F", 4)});
        int refused = 0;
        for (int i = 0; i < rounds; ++i) {
            const QByteArray damaged = damage.Mutate(valid);
            const QByteArray before = Snapshot(Doc(), Work());
            if (!read(damaged)) {
                ++refused;
                EXPECT_EQ(Snapshot(Doc(), Work()), before) << "round " << i;
            }
            m_boxes.Clear();
        }
        return refused;
    }
};

} // namespace

TEST_F(FFTReaderMutationTest, SlotFile)
{
    const QString path = Path("m.fftwav");
    const int refused = Run(LoadWaveFixture(QStringLiteral("fft-slot.hex")), 201, 150, {0, 5, 15, 8015, 10063},
                            [&](const QByteArray& bytes) {
                                WriteFileBytes(path, bytes);
                                return Doc().LoadSlotFile(path, 1) != 0;
                            });
    EXPECT_GT(refused, 30);
}

TEST_F(FFTReaderMutationTest, RvfFile)
{
    const QString path = Path("m.rvf");
    const int refused = Run(LoadWaveFixture(QStringLiteral("rvf-v140.hex")), 202, 150, {0, 9, 17, 24, 28, 36, 12136},
                            [&](const QByteArray& bytes) {
                                WriteFileBytes(path, bytes);
                                return Doc().OnOpenDocument(path) != 0;
                            });
    EXPECT_GT(refused, 30);
}

TEST_F(FFTReaderMutationTest, ContainerSection)
{
    std::vector<qsizetype> spots = {0, 9, 17, 24, 28, 36};
    for (qsizetype at = 52; at < 52 + 10 * 12099; at += 12099)
        spots.push_back(at);
    const int refused = Run(LoadWaveFixture(QStringLiteral("fft-section.hex")), 203, 120, spots,
                            [&](const QByteArray& bytes) { return TryLoadSection(Doc(), bytes); });
    EXPECT_GT(refused, 20);
}
