/*
 * Tests CAIGainScoreMatrixTable, a 16 by 16 grid of speed records addressed by G1 and G2, along
 * with the defaults and failure state of CAIGainTuner. The fixture gives each test a fresh table
 * that points at an AIGain folder under the work folder, so every file name the table builds
 * resolves there. The tests cover several cases. They check how scale and factor texts become a
 * file name, and that an .aig file loads and saves byte for byte. They check that a truncated file
 * leaves the table untouched, how Open chooses between loading and resetting, and what happens to
 * coordinates outside the grid.
 */
#include "WaveformTestSupport.h"

#include "waveform/AIGainScoreMatrixTable.h"
#include "waveform/AIGainTuner.h"

#include <QFileInfo>
#include <memory>

namespace {

class ScoreTableTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        // The trailing slash matters: the expected path below is this text joined directly to the
        // file name.
        m_folder = Work() + QStringLiteral("/AIGain/");
        // mkpath also creates missing parent folders and succeeds when the folder already exists,
        // so Save has somewhere to write.
        QDir().mkpath(m_folder);
        m_table = std::make_unique<CAIGainScoreMatrixTable>();
        m_table->SetFolder(m_folder);
    }
    QString m_folder;
    std::unique_ptr<CAIGainScoreMatrixTable> m_table;
};

TEST_F(ScoreTableTest, FileNameIsBuiltOnlyFromPlainParameterValues)
{
    // Each row pairs a scale and a factor with the expected name, and an empty name means refused.
    // Worked: factor "1.0" loses its dot and becomes "10", "0.3" becomes "03", and a whole "3"
    // stays "3". Each refused row holds something other than plain digits with one inner dot: a
    // path, a slash, a second dot, a leading space or dot, an exponent, a full-width digit or a
    // trailing line feed.
    const struct {
        const char* scale;
        const char* factor;
        const char* name;
    } rows[] = {
        {"770000", "1.0", "770000_10.aig"},
        {"100000", "0.3", "100000_03.aig"},
        {"1000", "3", "1000_3.aig"},
        {"../1", "1.0", ""},
        {"100000", "1/0", ""},
        {"100000", "1.0.0", ""},
        {"", "1.0", ""},
        {" 100000", "1.0", ""},
        {"100000", ".5", ""},
        {"1e5", "1.0", ""},
        {"100000", "１.0", ""},  // full-width digit
        {"100\n", "1.0", ""},     // a final line feed
        {"100000", "1.0\n", ""},
    };
    for (const auto& r : rows) {
        // fromUtf8 keeps the full-width digit as one non-ASCII character rather than several
        // Latin-1 ones. The streamed texts name the row that failed.
        EXPECT_EQ(CAIGainScoreMatrixTable::MakeFileName(QString::fromUtf8(r.scale), QString::fromUtf8(r.factor)),
                  QString::fromLatin1(r.name))
            << r.scale << " " << r.factor;
    }
    // The same rule holds through SetFileIdentity: a refused scale leaves the path empty, and Save
    // fails rather than writing anywhere.
    m_table->SetFileIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
    EXPECT_EQ(m_table->GetFilePath(), m_folder + QStringLiteral("100000_10.aig"));
    m_table->SetFileIdentity(QStringLiteral("../../x"), QStringLiteral("1.0"));
    EXPECT_TRUE(m_table->GetFilePath().isEmpty());
    EXPECT_FALSE(m_table->Save(1));
}

TEST_F(ScoreTableTest, AigFileLoadsEveryCellInG1MajorOrderAndSavesTheSameBytes)
{
    // The expectations read the helper's cells as a pattern over the cell index g1 * 16 + g2,
    // which is what proves G1-major order. Worked: cell (2,3) is index 35 and scores 35, and cell
    // (15,15) is index 255 and scores 255 % 101 = 53. Cell (2,3)'s first sample is 10 + 2 + 0.03,
    // and its last second-trace sample is the negation.
    const QByteArray file = AigFile(10.0, 1);
    ASSERT_TRUE(WriteFileBytes(m_folder + QStringLiteral("100000_10.aig"), file));
    m_table->SetFileIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
    // These are set before Load so the checks after it can show that Load keeps them.
    m_table->SetTunedIdentity(QStringLiteral("50000"), QStringLiteral("0.5"));
    m_table->SetAdoptedCell(4, 5);
    int flag = 0;
    // Load writes the flag stored in the file into its argument, which is 1 here because AigFile
    // was built with 1.
    ASSERT_TRUE(m_table->Load(flag));
    EXPECT_EQ(flag, 1);
    const CAIGainSpeedRecord* r = m_table->GetCellRecord(2, 3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nG1, 2);
    EXPECT_EQ(r->m_nG2, 3);
    EXPECT_EQ(r->m_strCaption, QStringLiteral("Mon"));
    EXPECT_EQ(r->m_dP, 1.5);
    EXPECT_EQ(r->m_dIWritten, 0.25);
    EXPECT_EQ(r->m_dI, 0.5);
    EXPECT_EQ(r->m_dD, 2.0);
    EXPECT_EQ(r->m_strAlarm, QStringLiteral("NO ALARM"));
    EXPECT_EQ(r->m_nScore, 35);
    EXPECT_EQ(r->m_nMeasured, 1);
    EXPECT_EQ(r->m_first[0], 10.0 + 2 + 0.03);
    EXPECT_EQ(r->m_second[999], -(10.0 + 2 + 0.03));
    EXPECT_EQ(m_table->GetScore(15, 15), 255 % 101);
    // Neither the adopted cell nor the identity texts are in the file.
    EXPECT_EQ(m_table->GetAdoptedG1(), 4);
    EXPECT_EQ(m_table->GetTunedScaleText(), QStringLiteral("50000"));

    // Saving with the loaded flag rebuilds exactly the file that was read. Saving with 0 gives the
    // same bytes as AigFile built with 0.
    ASSERT_TRUE(m_table->Save(1));
    EXPECT_EQ(ReadFileBytes(m_folder + QStringLiteral("100000_10.aig")), file);
    ASSERT_TRUE(m_table->Save(0));
    EXPECT_EQ(ReadFileBytes(m_folder + QStringLiteral("100000_10.aig")), AigFile(10.0, 0));
}

TEST_F(ScoreTableTest, ADamagedFileLeavesTheTableAsItWas)
{
    // Dropping the last 5000 bytes makes the file too short. The table is first given values that
    // differ from both a fresh table and the file.
    QByteArray file = AigFile(10.0);
    file.chop(5000);
    ASSERT_TRUE(WriteFileBytes(m_folder + QStringLiteral("100000_10.aig"), file));
    // GetCellRecord hands out a writable pointer into the grid, so this changes what GetScore
    // reads.
    m_table->GetCellRecord(0, 1)->m_nScore = 42;
    m_table->SetVersion(QStringLiteral("9.99"));
    int flag = 7;
    m_table->SetFileIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
    // The checks below require that a failed Load leaves the flag argument, the cells and the
    // version as they were.
    EXPECT_FALSE(m_table->Load(flag));
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(m_table->GetScore(0, 1), 42);
    EXPECT_EQ(m_table->GetP(0, 0), 0.0);
    EXPECT_EQ(m_table->GetVersion(), QStringLiteral("9.99"));
}

TEST_F(ScoreTableTest, OpenLoadsAStoredTableOrStartsAFreshOne)
{
    ASSERT_TRUE(WriteFileBytes(m_folder + QStringLiteral("100000_10.aig"), AigFile(10.0, 0)));
    m_table->SetTunedIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
    int flag = 5;
    // With the stored file found, Open loads it and puts the file's flag, 0, into the argument.
    // The tuned identity set above matches the new file identity.
    ASSERT_TRUE(m_table->Open(QStringLiteral("100000"), QStringLiteral("1.0"), flag, TRUE));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(m_table->GetP(1, 1), 1.5);
    EXPECT_TRUE(m_table->IsSameIdentity());

    // No file, no reset: FALSE and the cells stay.
    flag = 5;
    // Scale 50000 with factor 1.0 names a file that does not exist. The file identity changes
    // anyway, which is why IsSameIdentity turns false.
    EXPECT_FALSE(m_table->Open(QStringLiteral("50000"), QStringLiteral("1.0"), flag, TRUE));
    EXPECT_EQ(m_table->GetP(1, 1), 1.5);
    EXPECT_EQ(flag, 5);
    EXPECT_FALSE(m_table->IsSameIdentity());

    // No file, reset allowed: fresh cells that know their own coordinates.
    EXPECT_TRUE(m_table->Open(QStringLiteral("50000"), QStringLiteral("0.5"), flag, FALSE));
    EXPECT_EQ(flag, 5);
    EXPECT_EQ(m_table->GetFileScaleText(), QStringLiteral("50000"));
    EXPECT_EQ(m_table->GetFileFactorText(), QStringLiteral("0.5"));
    // All 256 cells are checked, since a reset must give each record its own coordinates and the
    // same defaults.
    for (int g1 = 0; g1 < 16; ++g1) {
        for (int g2 = 0; g2 < 16; ++g2) {
            const CAIGainSpeedRecord* r = m_table->GetCellRecord(g1, g2);
            EXPECT_EQ(r->m_nG1, g1);
            EXPECT_EQ(r->m_nG2, g2);
            EXPECT_EQ(r->m_dP, 0.0);
            EXPECT_EQ(r->m_nInRange, 1);
            EXPECT_EQ(r->m_strAlarm, QStringLiteral("NO ALARM"));
        }
    }
}

TEST_F(ScoreTableTest, CellsOutsideTheGridReadAsNothingAndTakeNothing)
{
    m_table->Reset();
    // -1 and 16 are one step outside the 0 to 15 range on each axis. The getters give null, 0, 0.0
    // or false, and the setters change nothing.
    for (const auto& [g1, g2] : {std::pair{-1, 0}, {0, -1}, {16, 0}, {0, 16}}) {
        EXPECT_EQ(m_table->GetCellRecord(g1, g2), nullptr);
        EXPECT_EQ(m_table->GetScore(g1, g2), 0);
        EXPECT_EQ(m_table->GetRangeCheck(g1, g2), 0);
        EXPECT_EQ(m_table->GetP(g1, g2), 0.0);
        EXPECT_FALSE(m_table->IsCellNoAlarm(g1, g2));
        m_table->SetRangeCheck(g1, g2, 0);
        m_table->SetAdoptedCell(g1, g2);
    }
    // The adopted cell keeps the (0,1) that Reset gave it, since every SetAdoptedCell call above
    // was outside the grid.
    EXPECT_EQ(m_table->GetAdoptedG1(), 0);
    EXPECT_EQ(m_table->GetAdoptedG2(), 1);

    CAIGainSpeedRecord record;
    record.m_nScore = 60;
    const struct {
        int g1, g2;
        bool stored;
    } rows[] = {{0, 0, false}, {-1, 3, false}, {3, 16, false}, {0, 1, true}, {15, 15, true}};
    for (const auto& r : rows) {
        record.m_nG1 = r.g1;
        record.m_nG2 = r.g2;
        EXPECT_EQ(m_table->StoreRecord(record), r.stored ? TRUE : FALSE) << r.g1 << "," << r.g2;
    }
    EXPECT_EQ(m_table->GetScore(0, 0), 0);
    EXPECT_EQ(m_table->GetScore(0, 1), 60);
    EXPECT_EQ(m_table->GetScore(15, 15), 60);
}

TEST_F(ScoreTableTest, TunerStartsWithoutFailureAndAFreshTable)
{
    CAIGainTuner tuner;
    // -1 is the code for no failure, both on a new tuner and after ClearFailure.
    EXPECT_EQ(tuner.GetFailureCode(), -1);
    tuner.SetFailure(11, QStringLiteral("ALM 3"));
    EXPECT_EQ(tuner.GetFailureText(), QStringLiteral("ALM 3"));
    tuner.ClearFailure();
    EXPECT_EQ(tuner.GetFailureCode(), -1);
    EXPECT_TRUE(tuner.GetFailureText().isEmpty());
    // A new tuner's table, record and condition come with these defaults.
    EXPECT_EQ(tuner.Table().GetVersion(), QStringLiteral("1.00"));
    EXPECT_EQ(tuner.Table().GetAdoptedG2(), 1);
    EXPECT_EQ(tuner.Record().m_nG1, 1);
    EXPECT_EQ(tuner.Condition().m_nProgramNo, 998);
}

} // namespace
