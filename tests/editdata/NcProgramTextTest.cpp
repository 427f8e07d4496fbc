/*
 * Tests the document's NC program text: export through Serialize, and ImportProgramText. SetUp
 * makes the application use code page 932 and opens a fresh document; TearDown puts back the code
 * page the application had before. Export serializes the document into a memory file and returns
 * its bytes; WriteFile saves bytes into a new file in the temporary folder for import. The tests
 * cover the export layout, which import files are accepted or refused, overwriting a program that
 * already exists, and a round trip.
 */
#include "editdata/HexFixture.h"
#include "editdata/SBookWinDoc.h"
#include "platform/Archive.h"
#include "platform/FileException.h"
#include "platform/MemFile.h"
#include "platform/MessageBox.h"
#include "shell/RvSuiteApp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class NcProgramText : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_codePageBefore = AfxGetRvSuiteApp().GetCodePage();
        // Non-ASCII memos are written and read in this code page. Restoring it in TearDown keeps
        // the application-wide setting from leaking into other tests.
        AfxGetRvSuiteApp().SetCodePage(932);
        doc = std::make_unique<CSBookWinDoc>();
        doc->OnNewDocument();
    }
    void TearDown() override { AfxGetRvSuiteApp().SetCodePage(m_codePageBefore); }

    QByteArray Export(const QString& path)
    {
        CMemFile file;
        file.SetFilePath(path);
        CArchive ar(&file, CArchive::store);
        doc->Serialize(ar);
        ar.Close();
        return file.Detach();
    }
    QString WriteFile(const QByteArray& bytes)
    {
        // The counter gives each written file its own name within the test.
        const QString path = m_dir.filePath(QStringLiteral("nc%1.txt").arg(m_files++));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    std::unique_ptr<CSBookWinDoc> doc;
    QTemporaryDir m_dir;
    int m_files = 0;
    int m_codePageBefore = 0;
};

// Programs come out in ascending slot order (5 before 12). A CR LF follows every ":" and ";", and
// a blank line follows each program. With the export switch off, nothing is written at all.
TEST_F(NcProgramText, ExportWritesOneLineAfterEveryColonAndSemicolonInTheUiCodePage)
{
    doc->m_strProgram[12] = QStringLiteral("M1:O12;N1G105;N2M30;");
    doc->m_strProgram[5] = QStringLiteral("テスト:O5;M30;");
    doc->RecountPrograms();
    doc->m_bTextExport = 1;
    const QByteArray expected = ParseHexFixture(
        "83 65 83 58 83 67 \":\" 0D 0A \"O5;\" 0D 0A \"M30;\" 0D 0A 0D 0A\n"
        "\"M1:\" 0D 0A \"O12;\" 0D 0A \"N1G105;\" 0D 0A \"N2M30;\" 0D 0A 0D 0A");
    EXPECT_EQ(Export(QStringLiteral("/tmp/x.txt")), expected);
    doc->m_bTextExport = 0;
    EXPECT_EQ(Export(QStringLiteral("/tmp/x.txt")), QByteArray());
}

// Each row uses a fresh document with slot 600 filled, so success takes the program count from 1
// to 2, while a refusal shows box 4890 and leaves it at 1. The number is read from the O after the
// memo's colon, so an O inside the memo, as in "MOTOR" or "AO", is ignored.
TEST_F(NcProgramText, ImportCases)
{
    const struct {
        const char* name;
        QByteArray bytes;
        int number;          // program expected, -1 for a refused file
        const char* text;
    } cases[] = {
        {"export form with memo", QByteArray("M1:\r\nO12;\r\nN1G105;\r\nN2M30;\r\n\r\n"), 12, "M1:O12;N1G105;N2M30;"},
        {"no memo, no colon", QByteArray("O5;\r\nN1G105;\r\nN2M30;\r\n"), 5, "O5;N1G105;N2M30;"},
        {"memo holding an O", QByteArray("MOTOR:\r\nO7;\r\nM30;\r\n"), 7, "MOTOR:O7;M30;"},
        {"O in the memo, number after the colon", QByteArray("AO:O8;M30;\n"), 8, "AO:O8;M30;"},
        {"code page 932 memo", QByteArray("\x83\x65\x83\x58\x83\x67:\r\nO3;\r\nM30;\r\n"), 3, "テスト:O3;M30;"},
        {"UTF-8 with byte-order mark", QByteArray("\xEF\xBB\xBF\xE6\x97\xA5:\nO4;\nM30;\n"), 4, "日:O4;M30;"},
        {"first line neither colon nor O", QByteArray("N1G105;\r\nO5;\r\n"), -1, ""},
        {"number not followed by semicolon", QByteArray("O12X;\r\n"), -1, ""},
        {"no number after the O", QByteArray("M1:O;\r\n"), -1, ""},
        {"number outside the slots", QByteArray("O1000;\r\nM30;\r\n"), -1, ""},
    };
    for (const auto& c : cases) {
        ScriptedMessageBoxes boxes;
        auto d = std::make_unique<CSBookWinDoc>();
        d->OnNewDocument();
        d->m_strProgram[600] = QStringLiteral(":O600;");
        d->RecountPrograms();
        const BOOL result = d->ImportProgramText(WriteFile(c.bytes));
        if (c.number < 0) {
            EXPECT_FALSE(result) << c.name;
            EXPECT_EQ(boxes.Ids(), std::vector<int>{4890}) << c.name;
            EXPECT_EQ(d->m_nProgramCount, 1) << c.name;
            continue;
        }
        EXPECT_TRUE(result) << c.name;
        EXPECT_TRUE(boxes.Records().empty()) << c.name;
        EXPECT_EQ(d->m_strProgram[c.number], QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(d->m_nProgramCount, 2) << c.name;
    }
}

// Box 3015 asks before slot 5 is replaced. IDCANCEL leaves the old text; IDOK takes the new text
// and clears slot 5's segment data, so the segment count drops to 0.
TEST_F(NcProgramText, ImportOverAnExistingProgramAsksFirst)
{
    doc->m_strProgram[5] = QStringLiteral("OLD:O5;M30;");
    doc->m_strSegmentData[5] = QStringLiteral("OLD;1;");
    doc->RecountPrograms();
    const QString path = WriteFile("O5;\r\nN1G105;\r\n");
    {
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDCANCEL);
        EXPECT_FALSE(doc->ImportProgramText(path));
        EXPECT_EQ(boxes.Ids(), std::vector<int>{3015});
        EXPECT_EQ(doc->m_strProgram[5], QStringLiteral("OLD:O5;M30;"));
    }
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_TRUE(doc->ImportProgramText(path));
    EXPECT_EQ(doc->m_strProgram[5], QStringLiteral("O5;N1G105;"));
    EXPECT_EQ(doc->m_strSegmentData[5], QString());
    EXPECT_EQ(doc->m_nSegmentDataCount, 0);
}

// Slots 0 and 999, the two ends of the range, survive an export followed by an import. A file that
// does not exist raises CFileException rather than returning false.
TEST_F(NcProgramText, ExportedTextImportsBackAndAMissingFileRaises)
{
    doc->m_strProgram[0] = QStringLiteral("テスト:O0;N1G105;");
    doc->m_strProgram[999] = QStringLiteral(":O999;M30;");
    doc->RecountPrograms();
    doc->m_bTextExport = 1;
    const QString path = WriteFile(Export(QStringLiteral("/tmp/y.txt")));
    auto other = std::make_unique<CSBookWinDoc>();
    other->OnNewDocument();
    EXPECT_TRUE(other->ImportProgramText(path));
    EXPECT_EQ(other->m_strProgram[0], doc->m_strProgram[0]);
    EXPECT_EQ(other->m_strProgram[999], doc->m_strProgram[999]);
    EXPECT_THROW(other->ImportProgramText(m_dir.filePath(QStringLiteral("missing.txt"))), CFileException);
}

} // namespace
