/*
 * Tests how a speed document reads single-graph files of each format version, reads and writes its
 * section inside a container, exports text, rejects other file names and saves one numbered file
 * per stored graph. SetUp gives every test a fresh document in its own work folder. Graphs travel
 * through that document's per-graph temporary files: StoreWave writes a channel out as graph n,
 * and ReadGraph loads graph n back into channel 2. Container tests swap in the speed sub-document
 * factory and restore the previous factories in TearDown. Message boxes land in m_boxes, so a test
 * can count what the user would have seen.
 */
#include "WaveformTestSupport.h"

#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "support/ContainerFile.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/WaveformRegistration.h"

#include <QDirIterator>
#include <QFileInfo>
#include <memory>

namespace {

// Lists every file under the folder, at any depth, as a path relative to that folder; a folder
// with no files gives an empty list.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // Sorting makes comparisons with literal lists independent of the order in which the directory
    // is walked.
    files.sort();
    return files;
}

// The first trace value of graph n in the section fixtures: 2 + n/8, the
// second its negative.
double FixtureValue(int n) { return 2.0 + n / 8.0; }

// Fixture holding one speed document, created fresh for each test.
class SpeedFilesTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        m_doc = std::make_unique<CRvSpeedDoc>();
        // The work folder is set before OnNewDocument, so the graph files the new document creates
        // land in this test's folder.
        m_doc->SetWorkFolder(Work());
        ASSERT_TRUE(m_doc->OnNewDocument());
    }
    // Graph n as the document's temporary file holds it, read into channel 2.
    void ReadGraph(int n)
    {
        // Checking that the file exists first makes a missing graph fail with its number rather
        // than as a bare load failure.
        ASSERT_TRUE(QFileInfo(m_doc->GetWaveFilePath(n)).isFile()) << n;
        ASSERT_TRUE(m_doc->LoadWaveFile(m_doc->GetWaveFilePath(n), 2));
    }
    std::unique_ptr<CRvSpeedDoc> m_doc;
};

TEST_F(SpeedFilesTest, SingleGraphFileIsReadByItsVersion)
{
    // One row per format version, with the fields that version is expected to yield: the two
    // oldest carry no caption or memo, and 0.90 has default texts and a first sample of 0.0.
    const struct {
        const char* fixture;
        const char* caption;
        const char* memo;
        const char* type;
        const char* serial;
        double interval;
        double first;
    } rows[] = {
        {"rvs-v150.hex", "Wave", "Memo1", "RP type", "SN-042", 4.0, 1.0},
        {"rvs-v110.hex", "Wave", "Memo1", "RP type", "SN-042", 4.0, 1.0},
        {"rvs-v101.hex", "Wave", "Memo1", "RP type", "SN-042", 2.0, 1.0},
        {"rvs-v100.hex", "", "", "RP type", "SN-042", 2.0, 1.0},
        {"rvs-v090.hex", "", "", "P type", "Serial No.", 2.0, 0.0},
    };
    // The same document opens every fixture in turn, so each open must overwrite what the previous
    // one set.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fixture);
        const QString path = Path(QStringLiteral("in.rvs"));
        ASSERT_TRUE(WriteFileBytes(path, LoadWaveFixture(QString::fromLatin1(r.fixture))));
        // A stale memo is planted so that versions without one must clear it; v100 expects an
        // empty memo, not "before".
        m_doc->m_strMemo = QStringLiteral("before");
        ASSERT_TRUE(m_doc->OnOpenDocument(path));
        EXPECT_EQ(m_doc->m_strCaption1, QString::fromLatin1(r.caption));
        EXPECT_EQ(m_doc->m_strMemo, QString::fromLatin1(r.memo));
        EXPECT_EQ(m_doc->m_strDriverType, QString::fromLatin1(r.type));
        EXPECT_EQ(m_doc->m_strSerialNo, QString::fromLatin1(r.serial));
        EXPECT_EQ(m_doc->m_dInterval1, r.interval);
        EXPECT_EQ(m_doc->m_trace1First[0], r.first);
        // The 0.90 row has a first sample of 0.0 and skips the trace, type and graph-file checks.
        if (r.first != 0.0) {
            EXPECT_EQ(m_doc->m_trace1Second[999], 2.0);
            EXPECT_EQ(m_doc->GetTypeMng().GetType(), 9);
            // The graph read is graph 1 of the window.
            ReadGraph(1);
            EXPECT_EQ(m_doc->m_trace2First[0], 1.0);
            EXPECT_EQ(m_doc->m_strCaption2, QString::fromLatin1(r.caption));
        }
    }
    // The loop ends on the 0.90 fixture, so the version text reflects the last file opened.
    EXPECT_EQ(m_doc->m_strFileVersion, QStringLiteral("Ver 0.90"));
}

TEST_F(SpeedFilesTest, SingleGraphFileCarriesTheSavedGraphWhateverChannelOneShows)
{
    // Graph 4 as the fixture describes it, then something else in channel 1.
    m_doc->m_strCaption1 = QStringLiteral("Wave");
    m_doc->m_dInterval1 = 4.0;
    m_doc->m_trace1First.fill(1.0);
    m_doc->m_trace1Second.fill(2.0);
    // Graph 4 is stored before channel 1 is overwritten; the save must take graph 4 from its file,
    // not from what channel 1 now shows.
    ASSERT_TRUE(m_doc->StoreWave(4, 1));
    m_doc->MakeSampleWave(1);
    m_doc->m_strCaption1 = QStringLiteral("other");
    m_doc->m_strMemo = QStringLiteral("Memo1");
    m_doc->m_strDriverType = QStringLiteral("RP type");
    m_doc->m_strSerialNo = QStringLiteral("SN-042");
    // m_nSaveGraph chooses the stored graph written to a single-graph file.
    m_doc->m_nSaveGraph = 4;

    ASSERT_TRUE(m_doc->OnSaveDocument(Path("out.rvs")));
    // The written bytes must equal the 1.50 fixture exactly, although channel 1 now holds a sample
    // wave captioned "other".
    EXPECT_EQ(ReadFileBytes(Path("out.rvs")), LoadWaveFixture(QStringLiteral("rvs-v150.hex")));
    EXPECT_EQ(m_doc->m_strFileVersion, QStringLiteral("Ver 1.50"));
}

TEST_F(SpeedFilesTest, ContainerSectionIsReadByItsVersion)
{
    const struct {
        const char* fixture;
        const char* memo;
        bool ownIntervals;  // 1.5: each graph its own; 1.1: one for all; 1.0: 2.0
        double sharedInterval;
    } rows[] = {
        {"section-v150-noai.hex", "Memo", true, 0.0},
        {"section-v110.hex", "Memo", false, 4.0},
        {"section-v100.hex", "", false, 2.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fixture);
        // LoadSection feeds the raw section bytes to the document as a container would.
        LoadSection(*m_doc, LoadWaveFixture(QString::fromLatin1(r.fixture)));
        EXPECT_EQ(m_doc->m_strMemo, QString::fromLatin1(r.memo));
        EXPECT_EQ(m_doc->m_strSerialNo, QStringLiteral("SN-042"));
        EXPECT_EQ(m_doc->GetTypeMng().GetType(), 9);
        // Channels 1 and 2 show graphs 1 and 2.
        EXPECT_EQ(m_doc->m_strCaption1, QStringLiteral("G1"));
        EXPECT_EQ(m_doc->m_trace1First[0], FixtureValue(1));
        EXPECT_EQ(m_doc->m_strCaption2, QStringLiteral("G2"));
        // Each of the ten graphs is read back through its temporary file into channel 2 and
        // checked against FixtureValue.
        for (int n = 1; n <= 10; ++n) {
            ReadGraph(n);
            EXPECT_EQ(m_doc->m_strCaption2, QStringLiteral("G%1").arg(n));
            EXPECT_EQ(m_doc->m_trace2First[999], FixtureValue(n));
            EXPECT_EQ(m_doc->m_trace2Second[0], -FixtureValue(n));
            // For 1.5 odd graphs have 4.0 and even ones 2.0, so graph 3 gives 4.0 and graph 2
            // gives 2.0; older versions give every graph the row's shared value.
            EXPECT_EQ(m_doc->m_dInterval2, r.ownIntervals ? (n % 2 ? 4.0 : 2.0) : r.sharedInterval) << n;
        }
    }
}

TEST_F(SpeedFilesTest, ContainerSectionWithoutResultTablesComesBackByteForByte)
{
    const QByteArray fixture = LoadWaveFixture(QStringLiteral("section-v150-noai.hex"));
    // The model and table identity checked next come from the section's own AI gain block.
    LoadSection(*m_doc, fixture);
    const CAIGainScoreMatrixTable& table = m_doc->GetTuner().Table();
    EXPECT_EQ(m_doc->m_strModel, QStringLiteral("RV7124R"));
    EXPECT_EQ(table.GetAdoptedG1(), 2);
    EXPECT_EQ(table.GetAdoptedG2(), 3);
    EXPECT_EQ(table.GetFileScaleText(), QStringLiteral("50000"));
    EXPECT_EQ(table.GetTunedScaleText(), QStringLiteral("100000"));
    EXPECT_EQ(table.GetTunedFactorText(), QStringLiteral("1.0"));
    // Storing the loaded section must reproduce the fixture byte for byte.
    EXPECT_EQ(StoreSection(*m_doc), fixture);
}

TEST_F(SpeedFilesTest, SectionOfANewDocumentHoldsTenSampleGraphsAndAnEmptyAIGainBlock)
{
    const QByteArray bytes = StoreSection(*m_doc);
    // Head, ten graphs of (interval, empty caption, two traces), AI gain block.
    const qsizetype head = 9 + 1 + 7 + 11;
    // Each graph is an 8-byte interval double, a zero length byte for the empty caption, and two
    // traces of 1000 doubles each (2 × 1000 × 8 = 16000).
    const qsizetype graph = 8 + 1 + 16000;
    const QByteArray tail = Hex(R"(FF FE FF 09 52 00 56 00 20 00 53 00 65 00 72 00 69 00 65 00 73 00  # "RV Series"
                                   00 00 00 00 01 00 00 00          # adopted cell (0, 1)
                                   FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00   # no identity texts
                                   01 00 00 00)");
    // The total size pins the layout: head, ten graphs and the exact tail.
    ASSERT_EQ(bytes.size(), head + 10 * graph + tail.size());
    EXPECT_TRUE(bytes.startsWith(Hex(R"(08 "Ver 1.50" 00 06 "P type" 0A "Serial No.")")));
    EXPECT_TRUE(bytes.endsWith(tail));
    for (int n = 0; n < 10; ++n) {
        const QByteArray g = bytes.mid(head + n * graph, graph);
        // Every graph starts with interval 2.0 and an empty caption.
        EXPECT_EQ(g.left(9), DoubleBytes(2.0) + Hex("00"));
        // Sample 90 of the first trace sits after the 9-byte graph head and 90 doubles; its value
        // is sin(90°) × 1000.
        EXPECT_EQ(g.mid(9 + 90 * 8, 8), DoubleBytes(std::sin(90 * 3.14159265 / 180) * 1000));
    }
}

// Container tests open and save through the suite document, which needs the speed sub-document
// class registered.
class SpeedContainerTest : public SpeedFilesTest {
protected:
    void SetUp() override
    {
        SpeedFilesTest::SetUp();
        // The current factories are saved before registering, and TearDown puts them back, so the
        // registration does not carry over into other tests.
        m_factories = CSubDocSet::GetFactories();
        RegisterSpeedDocClass();
    }
    void TearDown() override
    {
        CSubDocSet::SetFactories(m_factories);
        SpeedFilesTest::TearDown();
    }
    // Tables (100000, 1.0), (100000, 0.5) and (50000, 1.0): the tuned pair
    // and the two that follow it in the order the writer walks.
    static QByteArray SectionWithTables()
    {
        // The header fixture, followed by three result tables and a closing integer.
        return LoadWaveFixture(QStringLiteral("section-v150-head.hex")) + SectionTable("100000", "1.0", 10.0)
             + SectionTable("100000", "0.5", 20.0) + SectionTable("50000", "1.0", 30.0) + IntBytes(1);
    }
    CSubDocSet::Factories m_factories;
};

TEST_F(SpeedContainerTest, ASectionWithResultTablesLoadsAndSavesUnchanged)
{
    const QByteArray section = SectionWithTables();
    const QString in = Path("in.rva"), out = Path("out.rva");
    // The section is written to the container under id 2, the one read back by SectionOf below.
    WriteContainer(in, {{2, section}});

    CRvSuiteDoc doc;
    doc.SetWorkFolder(Work());
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnOpenDocument(in));
    // Each table becomes a file named from its scale and its factor without the dot: (100000, 0.5)
    // gives 100000_05.aig and (50000, 1.0) gives 50000_10.aig.
    EXPECT_EQ(FilesBelow(Work() + QStringLiteral("/AIGain")),
              QStringList({"100000_05.aig", "100000_10.aig", "50000_10.aig"}));
    auto* speed = dynamic_cast<CRvSpeedDoc*>(doc.m_subDocs.Speed());
    ASSERT_NE(speed, nullptr);
    // The tuner holds the last table read, under the stored file identity.
    const CAIGainScoreMatrixTable& table = speed->GetTuner().Table();
    // These values come from the third table, built with base 30.0, which is the last one read.
    EXPECT_EQ(table.GetP(0, 0), 1.5);
    EXPECT_EQ(table.GetCellRecord(15, 15)->m_first[0], 30.0 + 15 + 0.15);
    EXPECT_EQ(table.GetFileScaleText(), QStringLiteral("50000"));

    ASSERT_TRUE(doc.OnSaveDocument(out));
    // Saving writes back exactly the section that was read, tables included, and shows no box.
    EXPECT_EQ(SectionOf(out, 2), section);
    EXPECT_TRUE(m_boxes.Records().empty());
}

TEST_F(SpeedContainerTest, SavingAContainerLeavesTheTunersTableAsItWas)
{
    const QString in = Path("in.rva");
    WriteContainer(in, {{2, SectionWithTables()}});
    CRvSuiteDoc doc;
    doc.SetWorkFolder(Work());
    ASSERT_TRUE(doc.OnOpenDocument(in));
    auto* speed = dynamic_cast<CRvSpeedDoc*>(doc.m_subDocs.Speed());
    CAIGainScoreMatrixTable& table = speed->GetTuner().Table();
    // The tuner's table is replaced with different content after loading, to show that the save
    // does not reload or overwrite it.
    table.Reset();
    table.SetFileIdentity(QStringLiteral("1000"), QStringLiteral("3.0"));
    table.GetCellRecord(4, 4)->m_nScore = 77;

    ASSERT_TRUE(doc.OnSaveDocument(Path("out.rva")));
    // Score, probability and identity all stay as they were set before the save.
    EXPECT_EQ(table.GetScore(4, 4), 77);
    EXPECT_EQ(table.GetP(0, 0), 0.0);
    EXPECT_EQ(table.GetFileScaleText(), QStringLiteral("1000"));
    EXPECT_EQ(table.GetFileFactorText(), QStringLiteral("3.0"));
}

TEST_F(SpeedContainerTest, ResultTableTextsThatCannotNameAFileAreLeftOut)
{
    // The first two tables carry a scale and a factor that cannot name a file; only the third is
    // usable.
    const QByteArray section = LoadWaveFixture(QStringLiteral("section-v150-head.hex"))
                             + SectionTable("../../evil", "1.0", 1.0) + SectionTable("100000", "1/0", 2.0)
                             + SectionTable("100000", "1.0", 3.0) + IntBytes(1);
    LoadSection(*m_doc, section);
    // Searching the whole temporary tree shows that nothing was written outside work/AIGain, and
    // that only the valid table produced a file.
    EXPECT_EQ(FilesBelow(m_dir.path()).filter(QStringLiteral(".aig")), QStringList({"work/AIGain/100000_10.aig"}));
    // The tuner ends up holding the valid table, whose cell (0, 0) starts at its base value of
    // 3.0.
    EXPECT_EQ(m_doc->GetTuner().Table().GetCellRecord(0, 0)->m_first[0], 3.0);
}

TEST_F(SpeedContainerTest, EachDocumentKeepsItsGraphsInItsOwnWindowsFolder)
{
    // Another window was made last; reading this document must not touch its folder.
    const QString other = Path("other");
    QDir().mkpath(other);
    // The application-wide work folder points elsewhere, and the document must use its own folder
    // instead.
    AfxGetRvSuiteApp().SetWorkFolder(other);
    const QString in = Path("in.rva");
    WriteContainer(in, {{2, LoadWaveFixture(QStringLiteral("section-v150-noai.hex"))}});

    CRvSuiteDoc doc;
    doc.SetWorkFolder(Work());
    ASSERT_TRUE(doc.OnOpenDocument(in));
    EXPECT_TRUE(FilesBelow(other).isEmpty());
    // The ten graphs of the section land in this document's RvSpeedWav folder.
    EXPECT_EQ(FilesBelow(Work() + QStringLiteral("/RvSpeedWav")).size(), 10);
    auto* speed = dynamic_cast<CRvSpeedDoc*>(doc.m_subDocs.Speed());
    EXPECT_EQ(speed->GetWorkFolder(), Work());
    // The application-wide folder is cleared so that later tests do not inherit it.
    AfxGetRvSuiteApp().SetWorkFolder(QString());
}

TEST_F(SpeedFilesTest, TextExportHas2009LinesOfTheSavedGraph)
{
    m_doc->m_strCaption1 = QStringLiteral("Cap");
    m_doc->m_dInterval1 = 0.25;
    m_doc->m_trace1First.fill(1.25);
    m_doc->m_trace1Second.fill(-2.5);
    // Graph 3 is stored and channel 1 then overwritten, so the export must take graph 3 from its
    // file.
    ASSERT_TRUE(m_doc->StoreWave(3, 1));
    m_doc->MakeSampleWave(1);
    m_doc->m_strMemo = QStringLiteral("Memo");
    m_doc->m_strDriverType = QStringLiteral("RP type");
    m_doc->m_strSerialNo = QStringLiteral("SN1");
    m_doc->m_nSaveGraph = 3;

    ASSERT_TRUE(m_doc->OnSaveDocument(Path("w.txt")));
    // Decimal ties round away from zero: 0.25 -> 0.3, 1.25 -> 1.3.
    const QByteArray expected = QByteArray("Ver 1.50\r\nCap\r\nMemo\r\nRP type\r\nSN1\r\n 0.3 ms\r\n\r\n")
                              + Repeat("    1.3\r\n", 1000) + "\r\n" + Repeat("   -2.5\r\n", 1000) + "1252\r\n";
    const QByteArray bytes = ReadFileBytes(Path("w.txt"));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.count("\r\n"), 2009);
}

TEST_F(SpeedFilesTest, AnyOtherFileNameFailsVisiblyAndWritesNothing)
{
    // Names differing from the known extensions in case mix, suffix or extension all fail, each
    // with exactly one box and without creating a file.
    for (const char* name : {"w.Rvs", "w.rvs.bak", "w.dat", "noextension", "w.Txt"}) {
        m_boxes.Clear();
        EXPECT_FALSE(m_doc->OnSaveDocument(Path(name))) << name;
        EXPECT_EQ(m_boxes.Records().size(), 1u) << name;
        EXPECT_FALSE(QFileInfo::exists(Path(name))) << name;
    }
    // Upper case is one of the two spellings the program knows.
    EXPECT_TRUE(m_doc->OnSaveDocument(Path("W.RVS")));
    EXPECT_TRUE(m_doc->OnSaveDocument(Path("W.TXT")));
    // An export cannot be read back.
    m_boxes.Clear();
    // Opening a .TXT file fails with one box, even though saving one succeeded.
    EXPECT_FALSE(m_doc->OnOpenDocument(Path("W.TXT")));
    EXPECT_EQ(m_boxes.Records().size(), 1u);
}

TEST_F(SpeedFilesTest, NumberedSavesWriteOnlyTheStoredGraphs)
{
    for (int n : {2, 5}) {
        m_doc->m_strCaption1 = QStringLiteral("G%1").arg(n);
        // Only graphs 2 and 5 are stored, each under its own caption.
        ASSERT_TRUE(m_doc->StoreWave(n, 1));
    }
    m_doc->m_nGraph1 = 5;
    m_doc->MakeSampleWave(1);
    // The save dialog asks about these before the save.
    EXPECT_EQ(m_doc->NumberedFilePaths(Path("wave.rvs")), QStringList({Path("wave(2).rvs"), Path("wave(5).rvs")}));
    ASSERT_TRUE(m_doc->SaveNumberedFiles(Path("wave.rvs")));
    // No plain wave.rvs is written, only the numbered files.
    EXPECT_EQ(FilesBelow(m_dir.path()).filter(QStringLiteral(".rvs")), QStringList({"wave(2).rvs", "wave(5).rvs"}));
    // Channel 1 shows its own graph again.
    EXPECT_EQ(m_doc->m_strCaption1, QStringLiteral("G5"));

    // A numbered file opens as an ordinary single-graph file into channel 1.
    ASSERT_TRUE(m_doc->OnOpenDocument(Path("wave(2).rvs")));
    EXPECT_EQ(m_doc->m_strCaption1, QStringLiteral("G2"));

    EXPECT_TRUE(m_boxes.Records().empty());
}

TEST_F(SpeedFilesTest, ANumberedSaveWithOnlyTheSampleWaveSaysSoAndFails)
{
    // Channel 1 shows the sample wave of a graph never captured.
    m_doc->m_nGraph1 = 3;
    m_doc->MakeSampleWave(1);
    // With no stored graph, no numbered name is offered and the save fails.
    EXPECT_TRUE(m_doc->NumberedFilePaths(Path("wave.rvs")).isEmpty());   // nothing to ask about
    EXPECT_FALSE(m_doc->SaveNumberedFiles(Path("wave.rvs")));
    EXPECT_TRUE(FilesBelow(m_dir.path()).filter(QStringLiteral(".rvs")).isEmpty());
    ASSERT_EQ(m_boxes.Records().size(), 1u);
    // Exactly this one box is shown, and no .rvs file is written.
    EXPECT_EQ(m_boxes.Records()[0].id, 62430);
    EXPECT_EQ(m_boxes.Records()[0].text, QStringLiteral("There is no captured waveform to save."));
}

} // namespace
