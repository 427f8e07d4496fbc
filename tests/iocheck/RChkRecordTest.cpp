// The resolver check's container record, its text report and the container
// that carries the record.
#include "RChkRecordSupport.h"

#include "platform/File.h"
#include "platform/MessageBox.h"
#include "shell/RvInfoDoc.h"
#include "shell/RvSuiteDoc.h"
#include "shell/RvSuiteFileAccess.h"
#include "shell/SubDocSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture for the record tests: each test gets a new temporary directory for report files, a
// recorder of message boxes and a resolver check document that has been reset by OnNewDocument.
class RecordTest : public ::testing::Test {
protected:
    // The code page is process-wide and the report text ends with it, so it is pinned to 1252
    // here. The manager's driver type text is cleared before OnNewDocument runs.
    void SetUp() override
    {
        // All paths built by Path() lie in this directory, so a failure here would let every file
        // check run against an unusable location.
        ASSERT_TRUE(m_dir.isValid());
        m_oldCodePage = AfxGetRvSuiteApp().GetCodePage();
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QString());
        m_doc.OnNewDocument();
    }
    // Puts back the code page remembered in SetUp, so later tests see the value they had before
    // this one.
    void TearDown() override { AfxGetRvSuiteApp().SetCodePage(m_oldCodePage); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Records every message box shown during the test; tests check Records() to see whether a box
    // appeared and how many.
    ScriptedMessageBoxes m_boxes;
    CRvRChkDoc m_doc;
    int m_oldCodePage = 0;
};

} // namespace

// Loads the version 1.4 fixture, checks the fields one by one, then stores the document again. A
// field that loads but is stored differently makes the final byte comparison fail.
TEST_F(RecordTest, FixtureLoadsEveryFieldAndStoresTheSameBytes)
{
    const QByteArray fixture = LoadRChkFixture(QStringLiteral("record-v14.hex"));
    LoadSection(m_doc, fixture);

    EXPECT_EQ(m_doc.m_strVersion, QStringLiteral("Ver 1.4"));
    EXPECT_EQ(m_doc.m_strStartTime, QStringLiteral("Fri Jan  2 03:04:05 2026"));
    EXPECT_EQ(m_doc.m_strStopTime, QStringLiteral("Fri Jan  2 03:04:07 2026"));
    EXPECT_TRUE(m_doc.m_strReserved.isEmpty());
    EXPECT_EQ(m_doc.m_strDriverType, QStringLiteral("RP type"));
    // The document's type manager is expected to report RP, which matches the driver type text "RP
    // type" in the record.
    EXPECT_EQ(m_doc.m_typeMng.GetType(), RvType::RP);
    EXPECT_EQ(m_doc.m_strSerialNo, QStringLiteral("SNRP-0001"));
    EXPECT_EQ(m_doc.m_strModel, QStringLiteral("RV7124R"));
    EXPECT_EQ(m_doc.m_strRomVersion, QStringLiteral("Ver4.02.00QP3"));
    ASSERT_EQ(m_doc.m_nRowCount, 2);
    EXPECT_EQ(m_doc.m_pTarget[0], 10.0);
    // 10.03125 is 10 + 1/32 and 10.96875 is 11 - 1/32. Both are exact in binary, so the doubles
    // can be compared with EXPECT_EQ and no tolerance.
    EXPECT_EQ(m_doc.m_pMeasured[0], 10.03125);
    EXPECT_EQ(m_doc.m_pFirst[0], 1);
    EXPECT_EQ(m_doc.m_pSecond[0], -2);
    EXPECT_EQ(m_doc.m_pAlarm[0], QStringLiteral("NO ALARM"));
    // The move text keeps the blank of its right-alignment.
    EXPECT_EQ(m_doc.m_pMove[0], QStringLiteral(" 0.012"));
    EXPECT_EQ(m_doc.m_pMeasured[1], 10.96875);
    EXPECT_EQ(m_doc.m_pFirst[1], -1);
    EXPECT_EQ(m_doc.m_pAlarm[1], QStringLiteral("ALM1 "));
    // The fixture's histogram text holds two lines, so it contains exactly one newline.
    EXPECT_EQ(m_doc.m_strHistogram.count(u'\n'), 1);
    EXPECT_EQ(m_doc.m_fCogMax, 0.03125f);
    EXPECT_EQ(m_doc.m_strJudgement, QStringLiteral("Good !"));
    EXPECT_EQ(m_doc.m_nResolverKind, 3);
    EXPECT_EQ(m_doc.m_strMean[1], QStringLiteral("-1.000"));
    EXPECT_EQ(m_doc.m_strDeviation[1], QStringLiteral("1.000"));
    EXPECT_EQ(m_doc.m_strToothShift, QStringLiteral("0"));
    EXPECT_EQ(m_doc.m_nAlarmCount, 1);
    // m_nLoaded is 1 after a section load; OpeningAReportGivesAnEmptyResolverCheck shows it stays
    // 0 when a report is opened.
    EXPECT_EQ(m_doc.m_nLoaded, 1);

    // Round trip: storing right after the load must give back the fixture bytes exactly.
    EXPECT_EQ(StoreSection(m_doc), fixture);
}

TEST_F(RecordTest, NewResultStoresVersion14AndNoRowFields)
{
    // A new document says "Ver 1.3"; whatever is stored says "Ver 1.4".
    EXPECT_EQ(m_doc.m_strVersion, QStringLiteral("Ver 1.3"));
    // Counted strings are written as a length byte followed by the text: 07 "Ver 1.4", 06 "P
    // type", 09 "RV Series". Because the row count is zero, no row fields follow it.
    const QByteArray expected = Hex(R"(
        07 "Ver 1.4"  00 00  00          # version, start and stop time, reserved text
        06 "P type"  00  09 "RV Series"  00
        00 00 00 00                      # no rows, and no row fields
        00  00 00 00 00  00              # histogram, CogMax, judgement
        00 00 00 00                      # resolver kind
        00 00 00 00  00                  # statistics, tooth-shift count
        00 00 00 00                      # alarm count
    )");
    // Storing also changes the member: after the store the version text reads "Ver 1.4".
    EXPECT_EQ(StoreSection(m_doc), expected);
    EXPECT_EQ(m_doc.m_strVersion, QStringLiteral("Ver 1.4"));
}

// The five-character move text "0.012" is stored as six characters with a leading blank, after the
// length byte 6. Loading keeps the blank, and a second store gives the same bytes, so the
// alignment is not added again on each store.
TEST_F(RecordTest, ShortMoveTextIsStoredRightAlignedAndComesBackSo)
{
    // A row count of 1 means the store writes only row 0, so only that row's move and alarm texts
    // are filled in.
    m_doc.m_nRowCount = 1;
    m_doc.m_pMove[0] = QStringLiteral("0.012");
    m_doc.m_pAlarm[0] = QStringLiteral("NO ALARM");
    const QByteArray bytes = StoreSection(m_doc);
    EXPECT_TRUE(bytes.contains(QByteArray("\x06 0.012", 7)));

    CRvRChkDoc loaded;
    LoadSection(loaded, bytes);
    EXPECT_EQ(loaded.m_pMove[0], QStringLiteral(" 0.012"));
    EXPECT_EQ(StoreSection(loaded), bytes);
}

// Each bad count must throw CArchiveException. The document must also stay as it was, which is
// checked by storing it and comparing with the bytes stored before the failed load.
TEST_F(RecordTest, RowCountOutsideZeroTo1000IsRefusedAndChangesNothing)
{
    const QByteArray fixture = LoadRChkFixture(QStringLiteral("record-v14.hex"));
    LoadSection(m_doc, fixture);
    const QByteArray before = StoreSection(m_doc);
    // Field 9 follows the eight strings.
    const qsizetype countAt = fixture.indexOf(QByteArray("QP3")) + 3;
    // The bad counts are one below 0, one above 1000, and the largest and smallest qint32; the
    // last is made by casting 0x80000000.
    for (const qint32 count : {-1, 1001, 0x7FFFFFFF, static_cast<qint32>(0x80000000)}) {
        QByteArray bad = fixture;
        bad.replace(countAt, 4, IntBytes(count));
        EXPECT_THROW(LoadSection(m_doc, bad), CArchiveException) << count;
        EXPECT_EQ(StoreSection(m_doc), before) << count;
    }
    // 1000 rows are allowed: they are read, and the record ends right after them.
    QByteArray full = fixture.left(countAt) + IntBytes(1000);
    // A row holds two eight-byte doubles, then two four-byte integers, then the alarm and move
    // texts, each after its length byte. The move text already has its blank.
    const QByteArray row = Hex(R"(00 00 00 00 00 00 24 40  00 00 00 00 00 00 24 40  01 00 00 00  02 00 00 00
                                  08 "NO ALARM"  06 " 0.000")");
    for (int i = 0; i < 1000; ++i)
        full += row;
    // The part of the fixture that follows its rows is found by a byte pattern and appended, so
    // the record goes on right after row 999.
    full += fixture.mid(fixture.indexOf(QByteArray("\x5D" "0  0", 5)));
    LoadSection(m_doc, full);
    EXPECT_EQ(m_doc.m_nRowCount, 1000);
    // The second integer of each row is 2, so a value of 2 at index 999 shows that the last row
    // was read.
    EXPECT_EQ(m_doc.m_pSecond[999], 2);
    // Storing again gives the same bytes, so all 1000 rows are also written back.
    EXPECT_EQ(StoreSection(m_doc), full);
}

// A name ending in ".rvr" makes OnSaveDocument write the text report, which must match the stored
// golden file byte for byte.
TEST_F(RecordTest, ReportIsTheGoldenText)
{
    LoadSection(m_doc, LoadRChkFixture(QStringLiteral("record-v14.hex")));
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("check.rvr")));
    EXPECT_EQ(ReadFileBytes(Path("check.rvr")), ReadFileBytes(QStringLiteral(RV_FIXTURES_DIR "/iocheck/report-v14.rvr")));
}

// The default document's report has CRLF lines, "<Data>" followed directly by "<Counts>" because
// there are no rows, CogMax with three decimals, and the 1252 code page from SetUp at the end. The
// upper-case ".RVR" ending is accepted too.
TEST_F(RecordTest, EmptyReportHasTheCountsHeadingRightAfterData)
{
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("empty.RVR")));
    EXPECT_EQ(ReadFileBytes(Path("empty.RVR")),
              QByteArray("Ver 1.4\r\n\r\n\r\n\r\nP type\r\n\r\nRV Series\r\n\r\n<Data>\r\n<Counts>\r\n\r\n"
                         "CogMax = 0.000\r\n\r\n1252\r\n"));
}

// Opening a report does not bring back its rows, serial number or model. The result is an empty
// check with the model "RV Series", and no message box is shown.
TEST_F(RecordTest, OpeningAReportGivesAnEmptyResolverCheck)
{
    LoadSection(m_doc, LoadRChkFixture(QStringLiteral("record-v14.hex")));
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("check.rvr")));
    CRvRChkDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(Path("check.rvr")));
    EXPECT_EQ(opened.m_nRowCount, 0);
    EXPECT_EQ(opened.m_nLoaded, 0);
    EXPECT_TRUE(opened.m_strSerialNo.isEmpty());
    EXPECT_EQ(opened.m_strModel, QStringLiteral("RV Series"));
    EXPECT_TRUE(m_boxes.Records().empty());
}

// A ".txt" name is refused: the save returns false, no file is created, and exactly one message
// box is shown.
TEST_F(RecordTest, SavingUnderANameWithoutAResolverFormFailsAndWritesNothing)
{
    LoadSection(m_doc, LoadRChkFixture(QStringLiteral("record-v14.hex")));
    EXPECT_FALSE(m_doc.OnSaveDocument(Path("check.txt")));
    EXPECT_FALSE(QFile::exists(Path("check.txt")));
    EXPECT_EQ(m_boxes.Records().size(), 1u);
}

// The factory set is swapped so that a resolver check section creates a CRvRChkDoc. The old set is
// restored before the final comparison.
TEST_F(RecordTest, ContainerWithAResolverSectionLoadsAndSavesByteForByte)
{
    CSubDocSet::Factories saved = CSubDocSet::GetFactories();
    CSubDocSet::Factories f = saved;
    f.resolverCheck = [] { return new CRvRChkDoc; };
    CSubDocSet::SetFactories(f);

    // Sections 1 to 4 belong to documents this program keeps as they are.
    CRvInfoDoc info;
    info.OnNewDocument();
    CMemFile infoFile;
    infoFile.SetFilePath(QStringLiteral(".rva"));
    {
        CArchive ar(&infoFile, CArchive::store);
        info.Serialize(ar);
        ar.Close();
    }
    // Sections 1 to 4 carry plain text bytes, section 5 the record fixture and section 6 the
    // serialized info document. The round trip must carry all six through unchanged.
    const QByteArray sections[] = {QByteArray("edit data"), QByteArray("speed"), QByteArray("fft"),
                                   QByteArray("io check"), LoadRChkFixture(QStringLiteral("record-v14.hex")),
                                   infoFile.Detach()};
    CRvSuiteFileAccess access;
    access.SetVersionText(QStringLiteral("Ver 2.30"));
    // Section ids run from 1 to 6, and section id maps to index id - 1.
    for (int id = 1; id <= 6; ++id) {
        const QByteArray& s = sections[id - 1];
        access.OpenSectionForWrite(id)->Write(s.constData(), static_cast<UINT>(s.size()));
    }
    {
        CFile file;
        ASSERT_TRUE(file.Open(Path("in.rva"), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        // A return value of 0 from Write is treated as success here.
        ASSERT_EQ(access.Write(ar), 0);
        ar.Close();
    }

    {
        CRvSuiteDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Path("in.rva")));
        // The sub-document must be the CRvRChkDoc made by the factory above, loaded from section 5
        // with the fixture's two rows.
        auto* rchk = dynamic_cast<CRvRChkDoc*>(doc.m_subDocs.ResolverCheck());
        ASSERT_NE(rchk, nullptr);
        EXPECT_EQ(rchk->m_nRowCount, 2);
        EXPECT_EQ(rchk->m_nLoaded, 1);
        ASSERT_TRUE(doc.OnSaveDocument(Path("out.rva")));
    }
    CSubDocSet::SetFactories(saved);
    // The whole saved container must equal the one that was opened, record section included.
    EXPECT_EQ(ReadFileBytes(Path("out.rva")), ReadFileBytes(Path("in.rva")));
    EXPECT_TRUE(m_boxes.Records().empty());
}
