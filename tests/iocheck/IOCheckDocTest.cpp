// The I/O check record: each version read from hand-written bytes, written
// back byte for byte (alone and as the container's section), and the records
// the reader refuses or reads only in part.
#include "IOCheckTestSupport.h"

#include "driver/RvTypeCodes.h"
#include "iocheck/IOCheckRegistration.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "shell/RvSuiteDoc.h"
#include "shell/RvSuiteFileAccess.h"
#include "shell/SubDocSet.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <memory>

namespace {

// Offsets of the sample count in the fixtures (after the six strings).
constexpr int kCountAtV110 = 9 + 25 + 25 + 5 + 8 + 7;
// Each term is one length byte plus its text; the 9 is that byte plus the eight characters of "Ver
// 1.00". The sum, 27, is where the four count bytes begin.
constexpr int kCountAtV100 = 9 + 3 + 1 + 3 + 7 + 4;

// Takes the bytes by value, so the loaded fixture stays as it was. It copies the count's four
// bytes as they lie in memory over the count field; on a little-endian host these match the
// record's own order (count 2 is written "\x02\x00\x00\x00"). The replace puts back as many bytes
// as it removes, so the record keeps its length.
QByteArray WithCount(QByteArray bytes, int at, qint32 count)
{
    bytes.replace(at, 4, QByteArray(reinterpret_cast<const char*>(&count), 4));
    return bytes;
}

// Each test starts from a fresh new document. Records go through a real file, so the name checks
// and archive reading of OnOpenDocument and OnSaveDocument are exercised.
class IOCheckDocTest : public IOCheckTest {
protected:
    void SetUp() override
    {
        IOCheckTest::SetUp();
        ASSERT_TRUE(doc.OnNewDocument());
    }
    // The default name ends in .rvi, because a path without that mark is refused (see
    // OnlyRecordNamesAreReadOrWritten).
    bool Open(const QByteArray& bytes, const QString& name = QStringLiteral("in.rvi"))
    {
        WriteFileBytes(Path(name), bytes);
        return doc.OnOpenDocument(Path(name)) != 0;
    }
    CRvIOChkDoc doc;
};

// These are the v110 fixture's contents. The refused-load tests also call this to show that a
// failed read left every field as the earlier good load set it.
void ExpectV110(const CRvIOChkDoc& d)
{
    EXPECT_EQ(d.m_strVersion, QStringLiteral("Ver 1.10"));
    EXPECT_EQ(d.m_strStartTime, QStringLiteral("Fri Jan  2 03:04:05 2026"));
    EXPECT_EQ(d.m_strStopTime, QStringLiteral("Fri Jan  2 03:09:05 2026"));
    EXPECT_EQ(d.m_strMemo, QStringLiteral("Memo"));
    EXPECT_EQ(d.m_strDriverType, QStringLiteral("RP type"));
    EXPECT_EQ(d.GetTypeCode(), RvType::RP);
    EXPECT_EQ(d.m_strSerialNo, QStringLiteral("SN-042"));
    EXPECT_EQ(d.m_nSampleCount, 3);
    EXPECT_EQ(d.SampleWords()[0], 1);
    EXPECT_EQ(d.SampleWords()[1], 0x4001);
    // The word is stored signed, so it is compared as unsigned to express the top two bits being
    // set.
    EXPECT_EQ(static_cast<quint32>(d.SampleWords()[2]), 0xC0000000u);
    // Entries past the count are kept as the record holds them.
    EXPECT_EQ(d.SampleWords()[3], 0xEE);
    EXPECT_EQ(d.SampleWords()[29999], 0xEE);
    EXPECT_EQ(d.SampleTimes()[2], 20);
    EXPECT_EQ(d.AuxValues()[1], -5);
    EXPECT_EQ(d.AuxValues()[29999], 7);
    const std::array<qint16, 7> params{3, 1, 0, 1, 0, 0, 11};
    EXPECT_TRUE(std::equal(params.begin(), params.end(), d.m_nIOParams));
    EXPECT_EQ(d.m_bLoaded, 1);
}

// One record, read once as a stand-alone file and once as the bytes of a container section, must
// give the same fields.
TEST_F(IOCheckDocTest, ReadsTheStandAloneRecordAndTheContainerSection)
{
    ASSERT_TRUE(Open(LoadIOFixture(QStringLiteral("rvi-v110.hex"))));
    ExpectV110(doc);

    CRvIOChkDoc inContainer;
    ASSERT_TRUE(inContainer.OnNewDocument());
    ASSERT_TRUE(TryLoadSection(inContainer, LoadIOFixture(QStringLiteral("section-v110.hex"))));
    ExpectV110(inContainer);
}

TEST_F(IOCheckDocTest, OlderRecordsLeaveWhatTheyDoNotHold)
{
    // What the document held before: assignment values and array contents.
    const std::array<qint16, 7> before{5, 999, 1, 0, 1, 1, 11};
    std::copy(before.begin(), before.end(), doc.m_nIOParams);
    // Filled with 0x77 so that any entry an older record does not hold still shows the fill
    // afterwards.
    std::fill(doc.SampleWords(), doc.SampleWords() + CRvIOChkDoc::kMaxSamples, 0x77);

    ASSERT_TRUE(Open(LoadIOFixture(QStringLiteral("rvi-v101.hex"))));
    EXPECT_EQ(doc.m_strDriverType, QStringLiteral("K type"));
    EXPECT_EQ(doc.m_nSampleCount, 2);
    EXPECT_EQ(doc.SampleWords()[1], 0x8000);
    // The v101 record overwrites all 30000 words, including the last one, which it holds as 0.
    EXPECT_EQ(doc.SampleWords()[29999], 0);
    EXPECT_EQ(doc.SampleTimes()[1], 100);
    // Neither older version carries assignment values, so the array set before the load must
    // survive it.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), doc.m_nIOParams));

    // Refilled, because the v101 load has just overwritten every word.
    std::fill(doc.SampleWords(), doc.SampleWords() + CRvIOChkDoc::kMaxSamples, 0x77);
    ASSERT_TRUE(Open(LoadIOFixture(QStringLiteral("rvi-v100.hex"))));
    EXPECT_EQ(doc.m_strVersion, QStringLiteral("Ver 1.00"));
    EXPECT_EQ(doc.m_strStopTime, QString());
    EXPECT_EQ(doc.m_strMemo, QStringLiteral("M0"));
    EXPECT_EQ(doc.m_strSerialNo, QStringLiteral("SN1"));
    EXPECT_EQ(doc.m_nSampleCount, 5);
    EXPECT_EQ(doc.SampleWords()[2999], 9);
    // The v100 record holds only 3000 entries per array: index 2999 is read, and index 3000 still
    // has the fill.
    EXPECT_EQ(doc.SampleWords()[3000], 0x77);
    EXPECT_EQ(doc.SampleTimes()[2999], 2);
    EXPECT_EQ(doc.AuxValues()[0], 3);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), doc.m_nIOParams));
    EXPECT_EQ(doc.m_bLoaded, 1);
}

TEST_F(IOCheckDocTest, WritesTheRecordByteForByte)
{
    const QByteArray standalone = LoadIOFixture(QStringLiteral("rvi-v110.hex"));
    ASSERT_TRUE(Open(standalone));
    ASSERT_TRUE(doc.OnSaveDocument(Path("out.rvi")));
    EXPECT_EQ(ReadFileBytes(Path("out.rvi")), standalone);
    EXPECT_EQ(StoreSection(doc), LoadIOFixture(QStringLiteral("section-v110.hex")));

    // An older record is written as the current version.
    ASSERT_TRUE(Open(LoadIOFixture(QStringLiteral("rvi-v101.hex"))));
    ASSERT_TRUE(doc.OnSaveDocument(Path("out.RVI")));
    const QByteArray upgraded = ReadFileBytes(Path("out.RVI"));
    // The explicit length of 28 is needed because the text has embedded zero bytes; without it the
    // constructor would stop at the first one. The header is the version, "S1", "S2", an empty
    // string, "K type", another empty string, and the little-endian count 2.
    EXPECT_TRUE(upgraded.startsWith(QByteArray("\x08Ver 1.10\x02S1\x02S2\x00\x06K type\x00\x02\x00\x00\x00", 28)));
    // The size follows the header's order: strings of 9, 3, 3, 1, 7 and 1 bytes, a 4-byte count,
    // three arrays of 30000 four-byte values, seven 16-bit assignment values, and four closing
    // bytes.
    EXPECT_EQ(upgraded.size(), 9 + 3 + 3 + 1 + 7 + 1 + 4 + 3 * 120000 + 14 + 4);
}

TEST_F(IOCheckDocTest, AContainerKeepsItsSectionByteForByte)
{
    // The factory list is saved before RegisterIOCheck and restored at the end, so the
    // registration does not carry into other tests.
    const CSubDocSet::Factories factories = CSubDocSet::GetFactories();
    RegisterIOCheck();
    const QByteArray section = LoadIOFixture(QStringLiteral("section-v110.hex"));
    {
        CRvSuiteFileAccess access;
        access.SetVersionText(QStringLiteral("Ver 2.30"));
        // The v110 section is stored as section 4; the suite document finds its I/O check
        // sub-document there.
        access.OpenSectionForWrite(4)->Write(section.constData(), static_cast<UINT>(section.size()));
        CFile file;
        ASSERT_TRUE(file.Open(Path("in.rva"), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        ASSERT_EQ(access.Write(ar), 0);
        ar.Close();
    }
    auto settings = std::make_unique<CRvSuiteDoc>();
    ASSERT_TRUE(settings->OnNewDocument());
    ASSERT_TRUE(settings->OnOpenDocument(Path("in.rva")));
    auto* io = dynamic_cast<CRvIOChkDoc*>(settings->m_subDocs.IOCheck());
    ASSERT_NE(io, nullptr);
    ExpectV110(*io);
    ASSERT_TRUE(settings->OnSaveDocument(Path("out.rva")));

    CFile file;
    ASSERT_TRUE(file.Open(Path("out.rva"), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    CRvSuiteFileAccess access;
    ASSERT_EQ(access.Read(ar), 0);
    CArchive* saved = access.FindSection(4);
    ASSERT_NE(saved, nullptr);
    // The buffer is 16 bytes larger than the section, so a longer saved section shows up as a
    // mismatch instead of being cut to fit; it is then resized to what Read returned.
    QByteArray bytes(section.size() + 16, '\0');
    bytes.resize(saved->Read(bytes.data(), static_cast<UINT>(bytes.size())));
    EXPECT_EQ(bytes, section);
    settings.reset();
    CSubDocSet::SetFactories(factories);
}

TEST_F(IOCheckDocTest, AVersionBelowOneLoadsNothingAndLeavesTheDocumentNew)
{
    // The three versions are numerically below one, not numeric at all, and missing the "Ver "
    // prefix.
    for (const char* version : {"Ver 0.99", "Ver x.10", "1.10"}) {
        SCOPED_TRACE(version);
        doc.m_strMemo = QStringLiteral("kept until the load");
        doc.m_nSampleCount = 7;
        doc.m_bLoaded = 0;
        const QByteArray text(version);
        // A length byte, the version text, then 40 bytes that would be read as fields if the
        // version were accepted. The open still reports success.
        ASSERT_TRUE(Open(QByteArray(1, static_cast<char>(text.size())) + text + QByteArray(40, '\x01')));
        // The count is reset and the loaded flag stays 0, as for a new document.
        EXPECT_EQ(doc.m_nSampleCount, 0);
        EXPECT_EQ(doc.m_strVersion, QString::fromLatin1(version));
        EXPECT_EQ(doc.m_bLoaded, 0);
        // The memo is not reset by a new document; nothing was read over it.
        EXPECT_EQ(doc.m_strMemo, QStringLiteral("kept until the load"));
    }
}

TEST_F(IOCheckDocTest, TheSampleCountStaysWithinTheArrays)
{
    struct Case {
        const char* fixture;
        int at;
        qint32 stored;
        int loaded;
    };
    // A v110 record clamps its count to 0..30000. A v100 record clamps to 3000, the size of its
    // arrays. For example, 30001 loads as 30000, and 0x80000000 (negative) loads as 0.
    const Case cases[] = {
        {"rvi-v110.hex", kCountAtV110, -1, 0},
        {"rvi-v110.hex", kCountAtV110, 29999, 29999},
        {"rvi-v110.hex", kCountAtV110, 30000, 30000},
        {"rvi-v110.hex", kCountAtV110, 30001, 30000},
        {"rvi-v110.hex", kCountAtV110, 0x7FFFFFFF, 30000},
        {"rvi-v100.hex", kCountAtV100, 3000, 3000},
        {"rvi-v100.hex", kCountAtV100, 3001, 3000},
        {"rvi-v100.hex", kCountAtV100, static_cast<qint32>(0x80000000), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixture << " count " << c.stored);
        ASSERT_TRUE(Open(WithCount(LoadIOFixture(QString::fromLatin1(c.fixture)), c.at, c.stored)));
        EXPECT_EQ(doc.m_nSampleCount, c.loaded);
    }
}

TEST_F(IOCheckDocTest, OnlyRecordNamesAreReadOrWritten)
{
    ASSERT_TRUE(Open(LoadIOFixture(QStringLiteral("rvi-v110.hex"))));
    // Saving under another name would write an empty file and call it saved.
    EXPECT_FALSE(doc.OnSaveDocument(Path("out.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("out.txt")));
    // The refused save reports itself with exactly one message box.
    EXPECT_EQ(m_boxes.Records().size(), 1u);
    // Opening a path without the mark fails, and the document keeps the v110 contents from the
    // earlier load.
    EXPECT_FALSE(Open(LoadIOFixture(QStringLiteral("rvi-v101.hex")), QStringLiteral("in.dat")));
    ExpectV110(doc);
    // The name test looks for the mark anywhere in the path, in either case.
    ASSERT_TRUE(QDir().mkpath(Path("dir.rvi")));
    EXPECT_TRUE(doc.OnSaveDocument(Path("dir.rvi/out")));
    EXPECT_TRUE(doc.OnSaveDocument(Path("OUT.RVI")));
}

TEST_F(IOCheckDocTest, ARecordThatCannotBeReadChangesNothing)
{
    const QByteArray valid = LoadIOFixture(QStringLiteral("rvi-v110.hex"));
    const QByteArray older = LoadIOFixture(QStringLiteral("rvi-v101.hex"));
    ASSERT_TRUE(Open(valid));
    // Cut in the version text, the count, an array, and the assignment values.
    for (const QByteArray& cut : {older.left(5), older.left(25), older.left(200000), valid.left(valid.size() - 10)}) {
        SCOPED_TRACE(cut.size());
        EXPECT_FALSE(Open(cut));
        ExpectV110(doc);
    }
}

TEST_F(IOCheckDocTest, ANewDocumentTakesTheRememberedTypeWhenItIsKnown)
{
    GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTypeCode(), RvType::RP);
    // "QP2 type" is not taken as given: the new document gets "P type" with type code P.
    GetRvDocManager()->SetDriverTypeText(QStringLiteral("QP2 type"));
    // Changed before the second OnNewDocument to show that it resets zoom, selection mask and
    // cursor.
    doc.m_dZoom = 5.0;
    doc.m_dwSelectMask = 1;
    doc.m_cursor2.drawnX = 300;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_strDriverType, QStringLiteral("P type"));
    EXPECT_EQ(doc.GetTypeCode(), RvType::P);
    EXPECT_EQ(doc.m_strModel, QStringLiteral("RV Series"));
    EXPECT_EQ(doc.m_dZoom, 1.0);
    EXPECT_EQ(doc.m_dwSelectMask, 0x1C3FBEFu);
    EXPECT_EQ(doc.m_cursor2.drawnX, 0);
    EXPECT_EQ(doc.m_nRealTimeWindow, 10000);
    EXPECT_EQ(doc.m_textColour, RGB(255, 255, 255));
}

TEST_F(IOCheckDocTest, OnlyAnRviDocumentAsksToBeSaved)
{
    struct Case {
        const char* path;
        bool asks;
    };
    // An empty path stands for an untitled new document. The .rvi mark is matched in either case;
    // a .rva path never asks.
    for (const Case& c : {Case{"", true}, Case{"/w/a.rvi", true}, Case{"/w/a.RVI", true}, Case{"/w/a.rva", false}}) {
        SCOPED_TRACE(c.path);
        m_boxes.Clear();
        // Answering No makes SaveModified return true without writing, so only the asking is
        // counted.
        m_boxes.Answer(IDNO);
        if (*c.path)
            doc.SetPathName(QString::fromLatin1(c.path));
        else
            ASSERT_TRUE(doc.OnNewDocument());
        doc.SetModifiedFlag(TRUE);
        EXPECT_TRUE(doc.SaveModified());
        EXPECT_EQ(m_boxes.Records().size(), c.asks ? 1u : 0u);
    }
}

} // namespace
