// The FFT data's files: the slot files of the work folder, the single
// ".rvf" file, the container's FFT section and the text export, against
// hand-written byte fixtures.
#include "FFTTestSupport.h"

#include "shell/PageViews.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "support/ContainerFile.h"
#include "waveform/FFTRegistration.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

QByteArray Fixture(const char* name) { return LoadWaveFixture(QString::fromLatin1(name)); }

// A display filled as the fixtures' slot: wave 2.5, gain 0.75, phase -90.
void FillFixtureData(CRvFFTWinDoc& doc, int display, const QString& label)
{
    auto& d = doc.GetDisplay(display);
    d.wave.fill(2.5);
    d.gain.fill(0.75);
    d.phase.fill(-90.0);
    d.label = label;
}

// Label, wave, gain and phase of a slot that has no file: the test data.
QByteArray TestDataSlotBytes()
{
    QByteArray b = Hex("00");
    for (int i = 0; i < 1000; ++i)
        b += DoubleBytes(std::sin(i * 3.14159265 / 180));
    for (int k = 0; k < 256; ++k)
        b += DoubleBytes(1.0 / (k + 1));
    return b + Repeat(DoubleBytes(0.0), 256);
}

} // namespace

class FFTFilesTest : public FFTTest {
protected:
    void SetHead()
    {
        Doc().m_strDriverType = QStringLiteral("RP type");
        Doc().m_strSerialNo = QStringLiteral("SN-042");
        Doc().m_astrFilterPrm = {"200", "500", "305", "500", "7", "450", "1.0", "1"};
    }
    // Slot n as its temporary file holds it, read into display 2.
    void ReadSlot(int n)
    {
        ASSERT_TRUE(QFileInfo(Doc().GetSlotFilePath(n)).isFile()) << n;
        ASSERT_TRUE(Doc().LoadSlotFile(Doc().GetSlotFilePath(n), 2));
    }
};

TEST_F(FFTFilesTest, SlotFileHoldsOneDisplay)
{
    FillFixtureData(Doc(), 1, QStringLiteral("Mon 10:00"));
    ASSERT_TRUE(Doc().SaveSlot(3, 1));
    EXPECT_EQ(Doc().GetSlotFilePath(3), Work() + QStringLiteral("/RvFFTWav/3.fftwav"));
    EXPECT_EQ(ReadFileBytes(Doc().GetSlotFilePath(3)), Fixture("fft-slot.hex"));

    // Reading stops after the phase: a file without its code page loads too.
    QByteArray bytes = Fixture("fft-slot.hex");
    bytes.chop(4);
    ASSERT_TRUE(WriteFileBytes(Path("s.fftwav"), bytes));
    ASSERT_TRUE(Doc().LoadSlotFile(Path("s.fftwav"), 2));
    EXPECT_EQ(Doc().GetLabel(2), QStringLiteral("Mon 10:00"));
    EXPECT_EQ(Doc().GetWave(2)[999], 2.5);
    EXPECT_EQ(Doc().GetGain(2)[255], 0.75);
    EXPECT_EQ(Doc().GetPhase(2)[0], -90.0);

    // A slot without a file is the test data; a file cut short changes nothing.
    ASSERT_TRUE(Doc().RestoreSlot(Doc().GetSlotFilePath(9), 2));
    EXPECT_EQ(Doc().GetGain(2)[3], 0.25);
    EXPECT_TRUE(Doc().GetLabel(2).isEmpty());
    bytes.chop(100);
    ASSERT_TRUE(WriteFileBytes(Path("s.fftwav"), bytes));
    EXPECT_FALSE(Doc().RestoreSlot(Path("s.fftwav"), 2));
    EXPECT_EQ(Doc().GetGain(2)[3], 0.25);
}

TEST_F(FFTFilesTest, RvfFileIsReadByItsVersion)
{
    const struct {
        const char* fixture;
        const char* version;
        const char* label;
    } rows[] = {{"rvf-v140.hex", "Ver 1.40", "Mon 10:00"}, {"rvf-v130.hex", "Ver 1.30", ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fixture);
        // What was shown before, and where.
        FillFixtureData(Doc(), 1, QStringLiteral("earlier"));
        Doc().SetSlot(1, 6);
        const QString path = Path("in.rvf");
        ASSERT_TRUE(WriteFileBytes(path, Fixture(r.fixture)));
        ASSERT_TRUE(Doc().OnOpenDocument(path));
        EXPECT_EQ(Doc().m_strVersion, QString::fromLatin1(r.version));
        EXPECT_EQ(Doc().m_strDriverType, QStringLiteral("RP type"));
        EXPECT_EQ(Doc().GetTypeMng().GetType(), RvType::RP);
        EXPECT_EQ(Doc().m_strSerialNo, QStringLiteral("SN-042"));
        EXPECT_EQ(Doc().m_astrFilterPrm[2], QStringLiteral("305"));
        EXPECT_EQ(Doc().m_astrFilterPrm[6], QStringLiteral("1.0"));
        for (int display : {1, 2}) {
            EXPECT_EQ(Doc().GetSlot(display), 1);
            EXPECT_EQ(Doc().GetLabel(display), QString::fromLatin1(r.label));
            EXPECT_EQ(Doc().GetWave(display)[500], 2.5);
            EXPECT_EQ(Doc().GetPhase(display)[255], -90.0);
        }
        // Slot 1's file holds what was read.
        ReadSlot(1);
        EXPECT_EQ(Doc().GetGain(2)[10], 0.75);
        EXPECT_EQ(Doc().GetLabel(2), QString::fromLatin1(r.label));
    }

    // Below version 1.0 nothing after the version is read: the document is new.
    ASSERT_TRUE(WriteFileBytes(Path("old.rvf"), Fixture("rvf-v090.hex")));
    ASSERT_TRUE(Doc().OnOpenDocument(Path("old.rvf")));
    EXPECT_EQ(Doc().m_strVersion, QStringLiteral("Ver 0.90"));
    EXPECT_EQ(Doc().m_strSerialNo, QStringLiteral("Serial No."));
    EXPECT_EQ(Doc().m_astrFilterPrm[0], QStringLiteral("200"));
    EXPECT_EQ(Doc().m_strDriverType, QStringLiteral("P type"));
}

TEST_F(FFTFilesTest, RvfFileCarriesTheSaveSlotWhateverDisplayOneShows)
{
    SetHead();
    FillFixtureData(Doc(), 1, QStringLiteral("Mon 10:00"));
    ASSERT_TRUE(Doc().SaveSlot(4, 1));
    Doc().FillTestData(1);
    Doc().m_nSaveSlot = 4;
    ASSERT_TRUE(Doc().OnSaveDocument(Path("out.rvf")));
    EXPECT_EQ(ReadFileBytes(Path("out.rvf")), Fixture("rvf-v140.hex"));
    EXPECT_EQ(Doc().m_strVersion, QStringLiteral("Ver 1.40"));

    // A slot file that cannot be read fails the save instead of writing other data.
    ASSERT_TRUE(WriteFileBytes(Doc().GetSlotFilePath(4), Hex("04 \"1.00\"")));
    m_boxes.Clear();
    EXPECT_FALSE(Doc().OnSaveDocument(Path("out.rvf")));
    EXPECT_EQ(ReadFileBytes(Path("out.rvf")), Fixture("rvf-v140.hex"));
    // Nor does a name of no known kind write anything.
    EXPECT_FALSE(Doc().OnSaveDocument(Path("out.dat")));
    EXPECT_FALSE(QFileInfo::exists(Path("out.dat")));
}

TEST_F(FFTFilesTest, ContainerSectionHoldsAllTenSlots)
{
    const QByteArray fixture = Fixture("fft-section.hex");
    LoadSection(Doc(), fixture);
    EXPECT_EQ(Doc().m_strSerialNo, QStringLiteral("SN-042"));
    EXPECT_EQ(Doc().GetTypeMng().GetType(), RvType::RP);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        ReadSlot(n);
        EXPECT_EQ(Doc().GetLabel(2), QStringLiteral("S%1").arg(n));
        EXPECT_EQ(Doc().GetWave(2)[0], n);
        EXPECT_EQ(Doc().GetGain(2)[255], n / 4.0);
        EXPECT_EQ(Doc().GetPhase(2)[100], -10.0 * n);
    }
    // Both displays show slot 1.
    EXPECT_EQ(Doc().GetLabel(1), QStringLiteral("S1"));
    EXPECT_EQ(Doc().GetWave(2)[0], 10.0);  // the last slot read above
    Doc().CopyDisplay();

    // Showing slot 7 does not change what is stored, and it is shown again afterwards.
    ASSERT_TRUE(Doc().RestoreSlot(Doc().GetSlotFilePath(7), 1));
    Doc().SetSlot(1, 7);
    EXPECT_EQ(StoreSection(Doc()), fixture);
    EXPECT_EQ(Doc().GetLabel(1), QStringLiteral("S7"));
}

TEST_F(FFTFilesTest, ContainerSectionWritesTestDataForSlotsNeverMeasured)
{
    SetHead();
    FillFixtureData(Doc(), 1, QStringLiteral("Mon 10:00"));
    ASSERT_TRUE(Doc().SaveSlot(3, 1));
    const QByteArray slot3 = Fixture("fft-slot.hex").mid(5, 10 + 1512 * 8);   // label and data
    QByteArray expected = Fixture("rvf-v140.hex").left(9 + 8 + 7 + 4 * 4 + 2 * 2 + 2 * 4);
    for (int n = 1; n <= 10; ++n)
        expected += n == 3 ? slot3 : TestDataSlotBytes();
    EXPECT_EQ(StoreSection(Doc()), expected);
}

TEST_F(FFTFilesTest, TextExportListsTheSaveSlotInLines)
{
    SetHead();
    Doc().m_strModel = QStringLiteral("RV7124R");
    Doc().m_nSaveSlot = 5;
    ASSERT_TRUE(Doc().OnSaveDocument(Path("out.txt")));
    const QByteArray text = ReadFileBytes(Path("out.txt"));
    ASSERT_TRUE(text.endsWith("\r\n"));
    const QList<QByteArray> lines = text.left(text.size() - 1).split('\n');
    ASSERT_EQ(lines.size(), 1530);
    for (const QByteArray& line : lines)
        ASSERT_TRUE(line.endsWith('\r'));
    auto line = [&](int n) { return QString::fromLatin1(lines[n - 1].chopped(1)); };
    // Slot 5 has no file: the test data, no label.
    EXPECT_EQ(line(1), QStringLiteral("Ver 1.40"));
    EXPECT_EQ(line(2), QString());
    EXPECT_EQ(line(3), QStringLiteral("RP type"));
    EXPECT_EQ(line(4), QStringLiteral("RV7124R"));
    EXPECT_EQ(line(5), QStringLiteral("SN-042"));
    EXPECT_EQ(line(6), QString());
    EXPECT_EQ(line(7), QStringLiteral("200"));
    EXPECT_EQ(line(14), QStringLiteral("1"));
    EXPECT_EQ(line(15), QString());
    EXPECT_EQ(line(16), QStringLiteral("    0.0"));    // sin 0
    EXPECT_EQ(line(106), QStringLiteral("    1.0"));   // sin 90 degrees
    EXPECT_EQ(line(1016), QString());
    EXPECT_EQ(line(1017), QStringLiteral("    1.0"));  // gain 1 / 1
    EXPECT_EQ(line(1018), QStringLiteral("    0.5"));
    EXPECT_EQ(line(1273), QString());
    EXPECT_EQ(line(1274), QStringLiteral("    0.0"));
    EXPECT_EQ(line(1530), QStringLiteral("1252"));

    // A measured slot brings its label.
    FillFixtureData(Doc(), 1, QStringLiteral("Mon 10:00"));
    ASSERT_TRUE(Doc().SaveSlot(5, 1));
    ASSERT_TRUE(Doc().OnSaveDocument(Path("out.TXT")));
    const QList<QByteArray> measured = ReadFileBytes(Path("out.TXT")).split('\n');
    EXPECT_EQ(measured[1], QByteArray("Mon 10:00\r"));
    EXPECT_EQ(measured[15], QByteArray("    2.5\r"));
    EXPECT_EQ(measured[1273], QByteArray("  -90.0\r"));
}

TEST_F(FFTFilesTest, NumberedSavesWriteAllTenSlots)
{
    SetHead();
    FillFixtureData(Doc(), 1, QStringLiteral("Mon 10:00"));
    ASSERT_TRUE(Doc().SaveSlot(3, 1));
    Doc().FillTestData(1);
    Doc().SetSlot(1, 3);
    QStringList numbered;
    for (int n = 1; n <= 10; ++n)
        numbered << Path(QStringLiteral("fft(%1).rvf").arg(n));
    // The save dialog asks about these before the save.
    EXPECT_EQ(Doc().NumberedFilePaths(Path("fft.rvf")), numbered);
    ASSERT_TRUE(Doc().SaveNumberedFiles(Path("fft.rvf")));
    for (const QString& path : numbered)
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    EXPECT_EQ(ReadFileBytes(Path("fft(3).rvf")), Fixture("rvf-v140.hex"));
    // Display 1 shows its own slot again.
    EXPECT_EQ(Doc().GetWave(1)[0], 2.5);

    // The first failure stops the saves.
    QDir().mkpath(Path("more(4).rvf"));
    m_boxes.Clear();
    EXPECT_FALSE(Doc().SaveNumberedFiles(Path("more.rvf")));
    EXPECT_TRUE(QFileInfo(Path("more(3).rvf")).isFile());
    EXPECT_FALSE(QFileInfo::exists(Path("more(5).rvf")));
    EXPECT_FALSE(m_boxes.Records().empty());
}

TEST_F(FFTFilesTest, OnlyAnRvfDocumentAsksToBeSaved)
{
    const struct {
        const char* path;
        bool asks;
    } rows[] = {{"", true}, {"/w/a.rva", false}, {"/w/a.rvf", true}, {"/w/a.RVF", true}, {"/w/a.txt", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        if (*r.path)
            Doc().SetPathName(QString::fromLatin1(r.path), FALSE);
        else
            ASSERT_TRUE(Doc().OnNewDocument());
        Doc().SetModifiedFlag(TRUE);
        m_boxes.Clear();
        m_boxes.Answer(IDNO);
        EXPECT_TRUE(Doc().SaveModified());
        EXPECT_EQ(m_boxes.Records().size(), r.asks ? 1u : 0u);
    }
}

TEST_F(FFTFilesTest, DisplayCaptionNamesSlotAndLabel)
{
    Doc().SetSlot(2, 4);
    EXPECT_EQ(Doc().GetDisplayCaption(2), QStringLiteral("No.4"));
    Doc().SetLabel(2, QStringLiteral("Mon 10:00"));
    EXPECT_EQ(Doc().GetDisplayCaption(2), QStringLiteral("No.4 [Mon 10:00]"));
    Doc().SetSlot(1, 1);
    EXPECT_FALSE(Doc().IsSameSlot());
}

class FFTContainerTest : public FFTFilesTest {
protected:
    void SetUp() override
    {
        FFTFilesTest::SetUp();
        m_factories = CSubDocSet::GetFactories();
        RegisterFFTPage();
    }
    void TearDown() override
    {
        CSubDocSet::SetFactories(m_factories);
        PageViews::Unregister(5, 0);
        PageViews::Unregister(5, 1);
        FFTFilesTest::TearDown();
    }
    CSubDocSet::Factories m_factories;
};

TEST_F(FFTContainerTest, SettingsDocumentStoresItsFFTSection)
{
    CRvSuiteDoc doc;
    doc.SetWorkFolder(Work());
    ASSERT_TRUE(doc.OnNewDocument());
    auto* fft = dynamic_cast<CRvFFTWinDoc*>(doc.m_subDocs.FFT());
    ASSERT_NE(fft, nullptr);
    LoadSection(*fft, Fixture("fft-section.hex"));
    ASSERT_TRUE(doc.OnSaveDocument(Path("out.rva")));
    EXPECT_EQ(SectionOf(Path("out.rva"), 3), Fixture("fft-section.hex"));

    // Another window reads it into its own folder.
    const QString other = Path("other");
    QDir().mkpath(other);
    CRvSuiteDoc second;
    second.SetWorkFolder(other);
    ASSERT_TRUE(second.OnOpenDocument(Path("out.rva")));
    EXPECT_TRUE(QFileInfo(other + QStringLiteral("/RvFFTWav/10.fftwav")).isFile());
    EXPECT_EQ(dynamic_cast<CRvFFTWinDoc*>(second.m_subDocs.FFT())->GetLabel(1), QStringLiteral("S1"));

    // Saved on its own, the page writes ten numbered files.
    ASSERT_TRUE(second.m_subDocs.SaveSubDocument(Path("fft.rvf"), 3));
    EXPECT_TRUE(QFileInfo(Path("fft(10).rvf")).isFile());
}
