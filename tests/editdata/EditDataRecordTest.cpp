/*
 * Checks how CSBookWinDoc reads and writes its edit-data record, comparing stored bytes against
 * hex fixtures v10 through v15 and checking the fields a load leaves. Each test gets a fresh
 * document and a fixed code page, and Load and Store run a document's Serialize over an in-memory
 * file. The path set on that file picks the form: a final .rvw or .RVW gives the stand-alone form,
 * and .rva or .RVA gives the container form with its point table. Further tests cover refused
 * records, counts rebuilt from slots, the path-to-form choice, saving under an unknown extension
 * and the reset scopes of OnNewDocument.
 */
#include "editdata/HexFixture.h"
#include "editdata/SBookWinDoc.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "platform/MessageBox.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class EditDataRecord : public ::testing::Test {
protected:
    // The code page is saved and then set to a fixed value, so byte comparisons against fixtures
    // holding Japanese text do not depend on the machine; the manager's driver type text is
    // emptied so no earlier value reaches the new document.
    void SetUp() override
    {
        m_codePageBefore = AfxGetRvSuiteApp().GetCodePage();
        AfxGetRvSuiteApp().SetCodePage(932);
        GetRvDocManager()->SetDriverTypeText(QString());
        doc = std::make_unique<CSBookWinDoc>();
        doc->OnNewDocument();
    }
    // Restores the saved code page so later tests see the setting they started with.
    void TearDown() override { AfxGetRvSuiteApp().SetCodePage(m_codePageBefore); }

    // The path is set before Serialize runs because Serialize picks the record form from it.
    static void Load(CSBookWinDoc& d, const QByteArray& bytes, const QString& path)
    {
        CMemFile file(bytes);
        file.SetFilePath(path);
        CArchive ar(&file, CArchive::load);
        d.Serialize(ar);
    }
    // Close comes before Detach so the archive's buffered bytes reach the memory file before it
    // hands them over.
    static QByteArray Store(CSBookWinDoc& d, const QString& path)
    {
        CMemFile file;
        file.SetFilePath(path);
        CArchive ar(&file, CArchive::store);
        d.Serialize(ar);
        ar.Close();
        return file.Detach();
    }

    // The edit data that v15-*.hex hold.
    void FillVersion15()
    {
        doc->m_strDriverType = QStringLiteral("RP type");
        // The type manager is updated right after the driver type changes, so it matches RP type
        // before the edit type and version text are written into it.
        doc->UpdateTypeManager();
        doc->m_typeMng.SetEditTypeText(QStringLiteral("9"));
        doc->m_typeMng.SetVersionText(QStringLiteral("3.65"));
        doc->m_strSerial = QStringLiteral("SN-0042");
        doc->m_strModel = QStringLiteral("RV7124");
        // The Japanese text makes the stored bytes depend on the code page fixed in SetUp.
        doc->m_strProgram[1] = QStringLiteral("テスト:O1;N1M30;");
        doc->m_strProgram[999] = QStringLiteral("*:O999;M30;");
        doc->m_strSegmentData[999] = QStringLiteral("*");
        // Recounting from the filled slots gives m_nProgramCount 2 (slots 1 and 999) and
        // m_nSegmentDataCount 1, the values the container load test reads back.
        doc->RecountPrograms();
        doc->m_strParam[1] = QStringLiteral("1:MS");
        doc->m_strParam[2] = QStringLiteral("1.5 sec");
        // Of the flags 1 to 120, only flag 1 is set.
        for (int n = 1; n <= 120; ++n)
            doc->m_nStoreFlag[n] = n == 1 ? 1 : 0;
        doc->m_bPointTable = 1;
        doc->m_commonRow.unit2 = -1;
        doc->m_rows[0].order = 1;
        doc->m_rows[0].unit1 = 1;
        doc->m_rows[0].unit2 = 1;
        doc->m_rows[0].value1 = QStringLiteral("90.5");
        doc->m_rows[0].value2 = QStringLiteral("0.25");
    }

    std::unique_ptr<CSBookWinDoc> doc;
    int m_codePageBefore = 0;
};

// The stand-alone store is checked first; it also moves m_strFileVersion from Ver 1.30 to Ver
// 1.50, so the held version text does not decide what is written.
TEST_F(EditDataRecord, StoresVersion15StandAloneAndContainerBytes)
{
    FillVersion15();
    doc->m_strFileVersion = QStringLiteral("Ver 1.30");
    EXPECT_EQ(Store(*doc, QStringLiteral("/tmp/a.rvw")), LoadHexFixture("v15-standalone.hex"));
    EXPECT_EQ(doc->m_strFileVersion, QStringLiteral("Ver 1.50"));
    // A bare .rva with no file name still selects the container form.
    EXPECT_EQ(Store(*doc, QStringLiteral(".rva")), LoadHexFixture("v15-container.hex"));
    // The final extension decides, in either all-lower or all-upper spelling.
    EXPECT_EQ(Store(*doc, QStringLiteral("/x/a.txt.RVW")), LoadHexFixture("v15-standalone.hex"));
}

TEST_F(EditDataRecord, LoadsVersion15ContainerWithPointTable)
{
    Load(*doc, LoadHexFixture("v15-container.hex"), QStringLiteral(".rva"));
    EXPECT_EQ(doc->m_strDriverType, QStringLiteral("RP type"));
    EXPECT_EQ(doc->m_strProgram[1], QStringLiteral("テスト:O1;N1M30;"));
    EXPECT_EQ(doc->m_strSegmentData[999], QStringLiteral("*"));
    EXPECT_EQ(doc->m_nProgramCount, 2);
    EXPECT_EQ(doc->m_nSegmentDataCount, 1);
    EXPECT_EQ(doc->m_strParam[2], QStringLiteral("1.5 sec"));
    EXPECT_EQ(doc->m_nStoreFlag[1], 1);
    EXPECT_EQ(doc->m_nStoreFlag[120], 0);
    EXPECT_EQ(doc->m_typeMng.GetEditType(), 9);
    // The version text comes back in six-decimal form, so 3.65 reads as 3.650000.
    EXPECT_EQ(doc->m_typeMng.GetVersionText(), QStringLiteral("3.650000"));
    ASSERT_EQ(doc->m_bPointTable, 1);
    EXPECT_EQ(doc->m_commonRow.tableNo, -1);
    EXPECT_EQ(doc->m_commonRow.unit2, -1);  // stored as 65535
    EXPECT_EQ(doc->m_commonRow.setFlag, 1);
    EXPECT_EQ(doc->m_rows[0].value1, QStringLiteral("90.5"));
    EXPECT_EQ(doc->m_rows[63].tableNo, 63);
    EXPECT_EQ(doc->m_rows[63].value2, QStringLiteral("2"));
    EXPECT_EQ(doc->m_rows[63].setFlag, 1);
}

// The point-table flag is set first so the test shows that a stand-alone load clears it rather
// than leaving it alone.
TEST_F(EditDataRecord, StandAloneVersion15HasNoPointTable)
{
    doc->m_bPointTable = 1;
    Load(*doc, LoadHexFixture("v15-standalone.hex"), QStringLiteral("/tmp/a.rvw"));
    EXPECT_EQ(doc->m_bPointTable, 0);
    EXPECT_EQ(doc->m_strParam[1], QStringLiteral("1:MS"));
    EXPECT_EQ(doc->m_typeMng.GetEditType(), 9);
}

// fresh holds a new document's defaults, so flags past 102 can be shown untouched by a v14 load.
TEST_F(EditDataRecord, Version14ContainerKeepsItsEditTypeAndReadsTo102)
{
    CSBookWinDoc fresh;
    fresh.OnNewDocument();
    Load(*doc, LoadHexFixture("v14-container.hex"), QStringLiteral(".rva"));
    // The connected type follows the stored driver type, while the edit type keeps its own stored
    // value.
    EXPECT_EQ(doc->m_typeMng.GetType(), 9);        // connected: the stored RP type
    EXPECT_EQ(doc->m_typeMng.GetEditType(), 12);   // edit type as stored
    EXPECT_EQ(doc->m_strParam[100], QStringLiteral("250"));
    EXPECT_EQ(doc->m_nStoreFlag[102], 0);
    EXPECT_EQ(doc->m_nStoreFlag[103], fresh.m_nStoreFlag[103]);
    ASSERT_EQ(doc->m_bPointTable, 1);
    EXPECT_EQ(doc->m_commonRow.order, 2);
    EXPECT_EQ(doc->m_rows[0].order, 8);
    EXPECT_EQ(doc->m_rows[0].unit1, -1);
    EXPECT_EQ(doc->m_rows[0].value1, QStringLiteral("100"));
    EXPECT_EQ(doc->m_rows[0].value2, QString());
}

TEST_F(EditDataRecord, Version13ReadsFlagsTo102AndSynchronisesTheEditType)
{
    CSBookWinDoc fresh;
    fresh.OnNewDocument();
    Load(*doc, LoadHexFixture("v13-standalone.hex"), QStringLiteral("/tmp/b.RVW"));
    EXPECT_EQ(doc->m_strProgram[5], QStringLiteral(":O5;M30;"));
    EXPECT_EQ(doc->m_strParam[100], QStringLiteral("250"));
    EXPECT_EQ(doc->m_nStoreFlag[1], 1);
    EXPECT_EQ(doc->m_nStoreFlag[2], 0);  // "7" is no flag
    EXPECT_EQ(doc->m_nStoreFlag[102], 1);
    // Flags 103 to 120 are not in a v13 record and must keep the values a new document gives them.
    for (int n = 103; n <= 120; ++n)
        EXPECT_EQ(doc->m_nStoreFlag[n], fresh.m_nStoreFlag[n]) << n;
    EXPECT_EQ(doc->m_typeMng.GetEditType(), 6);  // QP, not the stored 5
    EXPECT_EQ(doc->m_bPointTable, 0);
}

TEST_F(EditDataRecord, Version12And10ReadTheirFieldsOnly)
{
    Load(*doc, LoadHexFixture("v12-standalone.hex"), QStringLiteral("/tmp/c.rvw"));
    EXPECT_EQ(doc->m_strModel, QStringLiteral("RV7124"));
    EXPECT_EQ(doc->m_strParam[1], QStringLiteral("3"));
    EXPECT_EQ(doc->m_typeMng.GetEditType(), 6);

    // A second document keeps the v12 values from hiding what a v10 load leaves.
    auto old = std::make_unique<CSBookWinDoc>();
    old->OnNewDocument();
    Load(*old, LoadHexFixture("v10-standalone.hex"), QStringLiteral("/tmp/d.rvw"));
    EXPECT_EQ(old->m_strDriverType, QStringLiteral("P type"));  // the reset type
    EXPECT_EQ(old->m_strModel, QStringLiteral("RV Series"));
    EXPECT_EQ(old->m_strSerial, QStringLiteral("S0"));
    EXPECT_EQ(old->m_strParam[1], QStringLiteral("2"));
    EXPECT_EQ(old->m_nProgramCount, 1);
    // With no edit type in the record, the edit type matches the connected type.
    EXPECT_EQ(old->m_typeMng.GetEditType(), old->m_typeMng.GetType());
}

// The unknown version text is kept, but nothing after it is read: the stored RP type is not taken,
// and the program put in slot 3 is gone, giving count 0.
TEST_F(EditDataRecord, UnreadableVersionLoadsNothingMore)
{
    doc->m_strProgram[3] = QStringLiteral(":O3;");
    doc->RecountPrograms();
    Load(*doc, ParseHexFixture("07 \"Ver0.90\" 07 \"RP type\""), QStringLiteral(".rva"));
    EXPECT_EQ(doc->m_strFileVersion, QStringLiteral("Ver0.90"));
    EXPECT_EQ(doc->m_strDriverType, QStringLiteral("P type"));
    EXPECT_EQ(doc->m_nProgramCount, 0);
}

// A record that does not fit is refused and the edit data keeps what it held.
TEST_F(EditDataRecord, RefusedRecordsLeaveTheEditDataAsItWas)
{
    // Each byte string is out of range or cut short in the way its name says.
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"program number 1000", "08 \"Ver 1.50\" 00 00 00 01 00 00 00 E8 03 00 00 03 \"O1;\""},
        {"negative program number", "08 \"Ver 1.50\" 00 00 00 01 00 00 00 FF FF FF FF 03 \"O1;\""},
        {"count beyond the slots", "08 \"Ver 1.50\" 00 00 00 E9 03 00 00"},
        {"segment number 1000", "08 \"Ver 1.50\" 00 00 00 00 00 00 00 01 00 00 00 E8 03 00 00 01 \"*\""},
        {"record shorter than its count", "08 \"Ver 1.50\" 00 00 00 02 00 00 00 01 00 00 00 03 \"O1;\""},
    };
    // Each case starts from a new document holding a program in slot 7, a YP type and a parameter,
    // so any partial write from the refused load would show.
    for (const auto& c : cases) {
        auto d = std::make_unique<CSBookWinDoc>();
        d->OnNewDocument();
        d->m_strProgram[7] = QStringLiteral("M:O7;M30;");
        d->m_strDriverType = QStringLiteral("YP type");
        d->UpdateTypeManager();
        d->m_strParam[4] = QStringLiteral("9");
        d->RecountPrograms();
        // The load must throw CArchiveException rather than return with part of the record
        // applied.
        EXPECT_THROW(Load(*d, ParseHexFixture(QString::fromLatin1(c.bytes)), QStringLiteral(".rva")),
                     CArchiveException)
            << c.name;
        EXPECT_EQ(d->m_strProgram[7], QStringLiteral("M:O7;M30;")) << c.name;
        EXPECT_EQ(d->m_strProgram[1], QString()) << c.name;
        EXPECT_EQ(d->m_strDriverType, QStringLiteral("YP type")) << c.name;
        // Type 12 is what UpdateTypeManager gave for YP type, and it must survive the refused
        // load.
        EXPECT_EQ(d->m_typeMng.GetType(), 12) << c.name;
        EXPECT_EQ(d->m_strParam[4], QStringLiteral("9")) << c.name;
        EXPECT_EQ(d->m_nProgramCount, 1) << c.name;
    }
}

// Counts are rebuilt from the filled slots: the second entry's empty text leaves its slot empty,
// so the program count is 1 though the record says 2, and the segment entry likewise fills no
// slot, giving 0.
TEST_F(EditDataRecord, CountsComeFromTheSlotsNotFromTheFile)
{
    // Two entries, the second with an empty text; then the segment list.
    QByteArray bytes = ParseHexFixture("08 \"Ver 1.50\" 00 00 00 02 00 00 00 03 00 00 00 03 \"O3;\""
                                       " 04 00 00 00 00 01 00 00 00 04 00 00 00 00");
    bytes += QByteArray(240, '\0');  // parameters and flags
    bytes += ParseHexFixture("01 \"5\" 00 00 00 00 00");
    Load(*doc, bytes, QStringLiteral(".rva"));
    EXPECT_EQ(doc->m_nProgramCount, 1);
    EXPECT_EQ(doc->m_nSegmentDataCount, 0);
}

// Only an all-lower or all-upper final extension counts; mixed case such as .Rvw, a .rvw directory
// before the name, or another extension gives None.
TEST_F(EditDataRecord, FormIsChosenByTheFinalExtension)
{
    using F = CSBookWinDoc::FileForm;
    const struct {
        const char* path;
        F form;
    } cases[] = {
        {".rva", F::Container},       {"/d/x.RVA", F::Container},  {"/d/x.rvw", F::StandAlone},
        {"C:\\a.txt\\b.rvw", F::StandAlone}, {"/d/a.rvw.txt", F::Text}, {"/d/a.TXT", F::Text},
        {"/d/a.Rvw", F::None},        {"/d.rvw/a", F::None},       {"/d/a.rvs", F::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSBookWinDoc::FormOfPath(QString::fromUtf8(c.path)), c.form) << c.path;
}

// data.Rvw is mixed case, so no form fits; OnSaveDocument returns false after exactly one message
// box and creates no file.
TEST_F(EditDataRecord, SaveUnderAnUnknownExtensionFailsWithAMessage)
{
    ScriptedMessageBoxes boxes;
    FillVersion15();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.Rvw"));
    EXPECT_FALSE(doc->OnSaveDocument(path));
    EXPECT_EQ(boxes.Records().size(), 1u);
    EXPECT_FALSE(QFile::exists(path));
}

// Each scope goes into m_nClearScope before a second OnNewDocument, which clears only the parts
// marked true for it; in every case the interface spec is emptied, the firmware text is reset and
// the scope returns to 0.
TEST_F(EditDataRecord, ResetScopesClearTheirParts)
{
    auto fill = [](CSBookWinDoc& d) {
        d.m_strProgram[2] = QStringLiteral(":O2;");
        d.m_strParam[3] = QStringLiteral("7");
        d.m_bPointTable = 1;
        d.m_rows[4].order = 9;
        d.m_strDriverType = QStringLiteral("YP type");
        d.m_strIfSpec = QStringLiteral("2");
        d.RecountPrograms();
    };
    const struct {
        int scope;
        bool programs, params, table, type;
    } cases[] = {
        {CSBookWinDoc::ScopeAll, true, true, true, true},
        {CSBookWinDoc::ScopePrograms, true, false, false, false},
        {CSBookWinDoc::ScopeParameters, false, true, false, true},
        {CSBookWinDoc::ScopeKeepType, true, true, true, false},
        {CSBookWinDoc::ScopePointTable, false, false, true, false},
    };
    for (const auto& c : cases) {
        auto d = std::make_unique<CSBookWinDoc>();
        d->OnNewDocument();
        fill(*d);
        d->m_nClearScope = c.scope;
        ASSERT_TRUE(d->OnNewDocument());
        EXPECT_EQ(d->m_strProgram[2].isEmpty(), c.programs) << c.scope;
        EXPECT_EQ(d->m_strParam[3].isEmpty(), c.params) << c.scope;
        // The point table counts as cleared only when both the flag and row 4's order are back to
        // 0.
        EXPECT_EQ(d->m_bPointTable == 0 && d->m_rows[4].order == 0, c.table) << c.scope;
        EXPECT_EQ(d->m_strDriverType == QStringLiteral("P type"), c.type) << c.scope;
        EXPECT_EQ(d->m_strIfSpec, QString()) << c.scope;
        EXPECT_EQ(d->m_strFirmware, QStringLiteral("Ver4.00.00QP3")) << c.scope;
        EXPECT_EQ(d->m_nClearScope, 0);
    }
}

} // namespace
