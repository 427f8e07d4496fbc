// Golden texts of the edit data's listing.
#include "editdata/ParamNameIds.h"
#include "editdata/SBookListingText.h"
#include "editdata/SBookWinDoc.h"
#include "generators/TableProgramTestSupport.h"
#include "platform/CodePage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The bracket cell that follows each padded block line in the listing.
const QString kCell = QStringLiteral("[\t\t\t]\r\n");

class ListingTest : public ::testing::Test {
protected:
    // Each test lists in code page 1252 with no driver type text in the document manager, on a new
    // edit data.
    void SetUp() override
    {
        m_codePage = AfxGetRvSuiteApp().GetCodePage();
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QString());
        doc = std::make_unique<CSBookWinDoc>();
        doc->OnNewDocument();
    }
    void TearDown() override
    {
        // Restores the code page and English strings, since some tests switch to Japanese.
        AfxGetRvSuiteApp().SetCodePage(m_codePage);
        SetBuiltinStringLanguage(StringLanguage::English);
    }

    // Sets the driver type name and rebuilds and syncs the type manager, as the command tests do.
    void SetType(const char* type)
    {
        doc->m_strDriverType = QString::fromLatin1(type);
        doc->UpdateTypeManager();
        doc->SyncTypeManager();
    }
    // Lists in code page 1252 unless a test asks for another, such as 932.
    QString Listing(int codePage = 1252) { return CSBookListingText(*doc, codePage).Text(); }
    // The listing from a section head on.
    QString From(const QString& head) { return Listing().section(head, 1); }

    std::unique_ptr<CSBookWinDoc> doc;

private:
    int m_codePage = 0;
};

// The three program section heads appear even when no program is held.
const QString kEmptyTail = QStringLiteral("\r\n<< NC program >>\r\n<< Division equal segment program >>\r\n<< Table program >>");

TEST_F(ListingTest, EmptyEditData)
{
    // With no type set, the header shows "RV Series" and "[P type]", and the serial section is
    // present but empty.
    EXPECT_EQ(Listing(), QStringLiteral("ZEL ROTIVEN RV Series  [P type]\r\n<< Serial No. >>\r\n") + kEmptyTail);
    // No parameter, I/O or point-table section without parameter 1 and a point table.
    doc->m_strParam[2] = QStringLiteral("3");
    doc->m_strParam[52] = QStringLiteral("1");
    doc->m_bPointTable = 2;
    EXPECT_TRUE(Listing().endsWith(kEmptyTail));
}

TEST_F(ListingTest, HeaderNamesModelTypeSpeedAndSerial)
{
    SetType("RP type");
    doc->m_strModel = QStringLiteral("RV4116");
    doc->m_strSerial = QStringLiteral("A12345");
    // A speed of 0 still prints the speed line, with 0 in it.
    for (int speed : {300, 0}) {
        doc->m_nMaxSpeed = speed;
        EXPECT_EQ(Listing(), QStringLiteral("ZEL ROTIVEN RV4116  [RP type]\r\nMaximum number of rotations %1rpm specification"
                                            "\r\n<< Serial No. >>\r\nA12345")
                                     .arg(speed) +
                                 kEmptyTail);
    }
}

// Tabs before the cell are 3 minus the block length divided by 8: lengths 7, 8, 15 and 16 give 3,
// 2, 2 and 1 tab.
TEST(ListingBlockLines, PaddedByTheBlockLength)
{
    const struct {
        const char* body;
        const char* lines;
    } cases[] = {
        {"N1G105;", "N1G105;\t\t\t[\t\t\t]\r\n"},                          // 7
        {"N1G105A;", "N1G105A;\t\t[\t\t\t]\r\n"},                          // 8
        {"N1G90.1A12.345;", "N1G90.1A12.345;\t\t[\t\t\t]\r\n"},            // 15
        {"N1G90.1A123.456;", "N1G90.1A123.456;\t[\t\t\t]\r\n"},            // 16
        {"N16J10;N17M30;", "N16J10;\t\t\t[\t\t\t]\r\nN17M30;\t\t\t[\t\t\t]\r\n"},
        {"N1G105;N2", "N1G105;\t\t\t[\t\t\t]\r\nN2"},                      // unterminated end stays
        {"\r\nN2G105;", "\r\nN2G105;\t\t[\t\t\t]\r\n"},                    // CR restarts the count and counts itself
        {"", ""},
    };
    // Each body is split after each semicolon; a last piece without one is copied without padding,
    // and an empty body gives an empty text.
    for (const auto& c : cases)
        EXPECT_EQ(CSBookListingText::BlockLines(QString::fromLatin1(c.body)), QString::fromLatin1(c.lines)) << c.body;
}

TEST_F(ListingTest, NcProgramsWithAndWithoutMemoAndLastSemicolon)
{
    // Text before the colon is the memo; the O line is left out of the NC listing, and a body
    // without a final semicolon is printed without a cell.
    doc->m_strProgram[3] = QStringLiteral("M1:O3;N1G105;N2G92.1A0;");
    doc->m_strProgram[4] = QStringLiteral("O4;N1M30");
    doc->m_strProgram[5] = QStringLiteral(":O5;N16J10;N17M30;");
    // A program without a memo colon or an O line is listed under its slot number with an empty
    // memo.
    doc->m_strProgram[6] = QStringLiteral("N1M30");
    doc->RecountPrograms();
    EXPECT_EQ(From(QStringLiteral("<< NC program >>")),
              QStringLiteral("\r\nMemo:M1\r\nProgram number:  3\r\nN1G105;\t\t\t") + kCell + "N2G92.1A0;\t\t" + kCell +
                  "\r\nMemo:\r\nProgram number:  4\r\nN1M30"
                  "\r\nMemo:\r\nProgram number:  5\r\nN16J10;\t\t\t" + kCell + "N17M30;\t\t\t" + kCell +
                  "\r\nMemo:\r\nProgram number:  6\r\nN1M30"
                  "\r\n<< Division equal segment program >>\r\n<< Table program >>");
}

TEST_F(ListingTest, EqualSegmentRecordsWithShortAndEmptyFields)
{
    doc->m_strProgram[8] = QStringLiteral("*EQ:O8;N1G11;");
    // Fields after the memo are numbered from 1 and empty ones are skipped: "1:ON" is 1, the empty
    // field is 2, "10 rpm" is 3, "5" is 4, eight empty fields take 5 to 12, and "0 1 2" is 13.
    doc->m_strSegmentData[8] = QStringLiteral("*EQ;1:ON;;10 rpm;5;;;;;;;;;0 1 2;");
    doc->m_strProgram[9] = QStringLiteral("*:O9;N1M30;");
    // A record with no fields still prints the heading; segment programs list their O line with a
    // cell.
    doc->m_strSegmentData[9] = QStringLiteral("*");
    doc->RecountPrograms();
    const QString head = QStringLiteral("No.     Description    \t\t\t\t    Setting value\r\n");
    EXPECT_EQ(From(QStringLiteral("<< NC program >>")),
              QStringLiteral("\r\n<< Division equal segment program >>"
                             "\r\nMemo:*EQ\r\nProgram number:  8\r\n") +
                  head +
                  " 1   Home position\t\t\t\t\t1:ON\r\n"
                  " 3   Home positioning speed\t\t\t               10 rpm\r\n"
                  " 4   Shift amount of home position\t\t                5\r\n"
                  "13   Output bit at M code\t\t\t\t0 1 2\r\n"
                  "\r\nO8;\t\t\t" + kCell + "N1G11;\t\t\t" + kCell +
                  "\r\nMemo:\r\nProgram number:  9\r\n" + head +
                  "\r\nO9;\t\t\t" + kCell + "N1M30;\t\t\t" + kCell +
                  "\r\n<< Table program >>");
}

TEST_F(ListingTest, JapaneseEqualSegmentValuesStandInOneColumnUnderTheHeading)
{
    SetBuiltinStringLanguage(StringLanguage::Japanese);
    // Twenty-one fields, numbered 1 to 21; texts hold a colon, numbers carry a unit after a blank,
    // and field 13 is a text without a colon.
    const QStringList fields = {
        QStringLiteral("2:割出位置"), QStringLiteral("3:近回り"),   QStringLiteral("2 rpm"),
        QStringLiteral("0 Deg"),      QStringLiteral("4 "),         QStringLiteral("1 sec"),
        QStringLiteral("1:CW"),       QStringLiteral("2:ドウェル"), QStringLiteral("1 sec"),
        QStringLiteral("1:使用"),     QStringLiteral("0.1 sec"),    QStringLiteral("1:Mコード"),
        QStringLiteral("[0] [ ] [ ]"), QStringLiteral("5:MC2"),     QStringLiteral("1 sec"),
        QStringLiteral("100 %"),      QStringLiteral("0 %"),        QStringLiteral("0 %"),
        QStringLiteral("1:必要"),     QStringLiteral("1:必要"),     QStringLiteral("1500 Pulse"),
    };
    doc->m_strProgram[7] = QStringLiteral("*A:O7;N17M30;");
    doc->m_strSegmentData[7] = QStringLiteral("*A;") + fields.join(u';') + u';';
    doc->RecountPrograms();

    // Columns as the fixed-pitch listing shows them: a tab stop every eight,
    // a character as wide as its bytes in code page 932.
    auto column = [](const QString& text) {
        int c = 0;
        // A tab moves to the next multiple of 8; any other character adds its byte count in code
        // page 932, so "ab\t" reaches 8 and a full-width character adds 2.
        for (QChar ch : text)
            c = ch == u'\t' ? (c / 8 + 1) * 8 : c + static_cast<int>(ToCodePage(QString(ch), 932).size());
        return c;
    };
    const QStringList lines = Listing(932).split(QStringLiteral("\r\n"));
    // The heading line is string 4278 without its trailing CR LF.
    const qsizetype head = lines.indexOf(LoadStringId(4278).chopped(2));
    ASSERT_GE(head, 0);
    ASSERT_GT(lines.size(), head + 21);
    const int valueColumn = column(lines[head].left(lines[head].indexOf(QStringLiteral("設定値"))));
    for (int k = 1; k <= 21; ++k) {
        const QString& line = lines[head + k];
        const QString& field = fields[k - 1];
        SCOPED_TRACE(qPrintable(line));
        ASSERT_TRUE(line.startsWith(Format(QStringLiteral("%2d   "), k)));
        const qsizetype blank = field.indexOf(u' ');
        // For a number the part from its blank on is cut off: "2 rpm" loses " rpm", so the digits
        // must end nine places past the heading's column.
        if (field.contains(u':') || k == 13)   // a text starts under the heading
            EXPECT_EQ(column(line.left(line.lastIndexOf(field))), valueColumn);
        else                                   // a number fills the nine places under it from the right
            EXPECT_EQ(column(line.left(line.size() - (field.size() - blank))), valueColumn + 9);
    }
}

TEST_F(ListingTest, TableProgramsAreListedUnderTheSlotThatHoldsThem)
{
    _STTABLEDATA program;
    program.memo = QStringLiteral("T");
    program.prgNo = 7;
    _STTABLEPARAM row = TableRow(1, TableOrder::Rotation, 0);
    row.value1 = QStringLiteral("90");
    row.value2 = QStringLiteral("1.5");
    program.rows.append(row);
    QString text;
    // The codec's text for this one-row program is checked first, so the listing below rests on a
    // known program.
    CTableProgramCodec().TableDataToNcText(program, text);
    ASSERT_EQ(text, QStringLiteral("T:O7;N10G105;N11G11;N12G90;N13M69;N14A90F1.5;N999M30;"));
    // Slot 5 holds a table program that names O7, and slot 7 an NC program of its own; each is
    // listed in its own section under its slot number.
    doc->m_strProgram[5] = text;                          // names 7, held by slot 5
    doc->m_strProgram[7] = QStringLiteral("X:O7;N1M30;");  // an NC program of its own
    doc->RecountPrograms();
    const QString rowLines = QStringLiteral("\r\nNo.  1\tOrder\t\tRotation \r\n"
                                            "\tMotion\t\tAbsolute\r\n"
                                            "\tSetting value 1\t\t90 Deg\r\n"
                                            "\tSetting value 2\t\t1.5 sec\r\n"
                                            "\tBrake\t\tNone \r\n"
                                            "\tM code\t\t\tNone \r\n"
                                            "\tWait for start input\tNone\r\n"
                                            "\tNext action\t\tContinue \r\n");
    EXPECT_EQ(From(QStringLiteral("<< NC program >>")),
              QStringLiteral("\r\nMemo:X\r\nProgram number:  7\r\nN1M30;\t\t\t") + kCell +
                  "\r\n<< Division equal segment program >>"
                  "\r\n<< Table program >>"
                  "\r\nMemo:T\r\nProgram number:  5\r\n" + rowLines +
                  "\r\nO7;\t\t\t" + kCell + "N10G105;\t\t" + kCell + "N11G11;\t\t\t" + kCell + "N12G90;\t\t\t" + kCell +
                  "N13M69;\t\t\t" + kCell + "N14A90F1.5;\t\t" + kCell + "N999M30;\t\t" + kCell);
}

TEST_F(ListingTest, ParameterRowForms)
{
    SetType("NV type");
    auto label = [](int n) { return LoadStringId(static_cast<UINT>(ParamNameIds[n])); };
    // Rows show a star after the number when changed, a text after a tab, and a number
    // right-aligned to fill its place; numbers from 100 on take three places.
    doc->m_strParam[1] = QStringLiteral("1:MS");        // choice text, default
    doc->m_strParam[2] = QStringLiteral(" 1");          // starts with a blank: left out
    doc->m_strParam[5] = QStringLiteral("3 rpm");       // number and unit, changed
    doc->m_strParam[6] = QStringLiteral("1.0 s");       // default; its label holds a tab
    doc->m_strParam[12] = QStringLiteral("0：OFF");     // full-width colon, changed
    doc->m_strParam[18] = QStringLiteral("5");          // not shown in the listing
    doc->m_strParam[37] = QStringLiteral("1500 pulse"); // default
    doc->m_strParam[39] = QStringLiteral("80");         // no unit, changed
    doc->m_strParam[52] = QStringLiteral("2");          // I/O: its own section
    doc->m_strParam[101] = QStringLiteral("9");         // from 100 on, changed
    doc->m_strParam[102] = QStringLiteral("0");         // from 100 on, default
    const QString rows = QStringLiteral(" 1   %1\t1:MS\r\n").arg(label(1)) +
                         QStringLiteral(" 5 * %1        3 rpm\r\n").arg(label(5)) +
                         QStringLiteral(" 6   %1      1.0 s\r\n").arg(label(6)) +
                         QStringLiteral("12 * %1\t0：OFF\r\n").arg(label(12)) +
                         QStringLiteral("37   %1     1500 pulse\r\n").arg(label(37)) +
                         QStringLiteral("39 * %1       80\r\n").arg(label(39)) +
                         QStringLiteral("101* %1        9\r\n").arg(label(101)) +
                         QStringLiteral("102  %1        0\r\n").arg(label(102));
    const QString section = QStringLiteral("\r\n<< Parameter >>\r\n"
                                           "No.     Description    \t\t\t\t\t    Setting value\r\n") +
                            rows +
                            "\r\n* When the value of the parameter is different from the original value at the head of "
                            "the contents has the \" * \" mark.\r\n";
    EXPECT_EQ(Listing().section(QStringLiteral("<< Table program >>"), 1).section(QStringLiteral("\r\n<< IO >>"), 0, 0),
              section);

    // Labels without a tab give parameters 6 and 37 their narrower forms.
    const int before6 = ParamNameIds[6];
    const int before37 = ParamNameIds[37];
    ParamNameIds[6] = ParamNameIds[37] = 4316;  // "Program number:"
    doc->m_strParam[6] = QStringLiteral("1 s");
    const QString narrow = Listing();
    ParamNameIds[6] = before6;
    ParamNameIds[37] = before37;
    // Parameter 6 is still padded, here to "  1 s", while parameter 37 follows its label with no
    // space.
    EXPECT_TRUE(narrow.contains(QStringLiteral("\r\n 6   Program number:  1 s\r\n")));
    EXPECT_TRUE(narrow.contains(QStringLiteral("\r\n37   Program number:1500 pulse\r\n")));
}

TEST_F(ListingTest, IoSectionOnlyForTheNewGenerationTypes)
{
    // Parameters 52 to 60 fill the I/O slots; an edit data without a type still lists no I/O
    // section.
    for (int n = 52; n <= 60; ++n)
        doc->m_strParam[n] = QStringLiteral("P%1").arg(n);
    doc->m_strParam[1] = QStringLiteral("1");
    EXPECT_FALSE(Listing().contains(QStringLiteral("<< IO >>")));  // P type
    SetType("RK type");
    QString expected = QStringLiteral("\r\n<< IO >>\r\n");
    for (int k = 0; k <= 4; ++k)
        expected += QStringLiteral("DI_%1\tProgram No. selection(bit%1)\r\n").arg(k);
    expected += QStringLiteral("DI_5\tProgram No. setting\r\nDI_6\tAlarm Reset\r\nDI_7\tHome positioning instruction\r\n"
                               "DI_8\tStart\r\nDI_9\tP52 [PRM52]\r\nDI_10\tP53 [PRM53]\r\nDI_11\tP54 [PRM54]\r\n"
                               "DI_12\tEmergency stop\r\nDI_13\tP55 [PRM55]\r\n\r\n");
    for (int k = 0; k <= 7; ++k)
        expected += QStringLiteral("DO_%1\tM Code(bit%1)\r\n").arg(k);
    expected += QStringLiteral("DO_8\tIn-position\r\nDO_9\tPositioning completion\r\nDO_10\tStart input wait\r\n"
                               "DO_11\tAlarm 1\r\nDO_12\tAlarm 2\r\n");
    // DO_13 to DO_17 name parameters 56 to 60, that is 43 plus the bit.
    for (int k = 13; k <= 17; ++k)
        expected += QStringLiteral("DO_%1\tP%2 [PRM%2]\r\n").arg(k).arg(43 + k);
    EXPECT_TRUE(Listing().endsWith(expected));
    // Without parameter 52 the section is not written at all.
    doc->m_strParam[52].clear();
    EXPECT_FALSE(Listing().contains(QStringLiteral("<< IO >>")));
}

TEST_F(ListingTest, PointTableWithFullWidthNamesInTheJapaneseCodePage)
{
    SetBuiltinStringLanguage(StringLanguage::Japanese);
    doc->m_bPointTable = 1;
    doc->m_commonRow = _STPOINTTBL(-1);  // order 1, units 1 and 1
    doc->m_commonRow.setFlag = 1;
    auto set = [&](int r, int order, int unit1, int unit2, const char* v1, const char* v2) {
        _STPOINTTBL& row = doc->m_rows[r];
        row.tableNo = static_cast<std::int16_t>(r);
        row.order = static_cast<std::int16_t>(order);
        row.unit1 = static_cast<std::int16_t>(unit1);
        row.unit2 = static_cast<std::int16_t>(unit2);
        row.value1 = QString::fromLatin1(v1);
        row.value2 = QString::fromLatin1(v2);
        row.setFlag = 1;
    };
    set(0, 5, 2, 2, "12.5", "3");
    set(1, 8, -1, 3, "4", "0");  // no unit-1 name, nothing after setting 2
    set(2, 1, 1, 1, "9", "9");
    // Row 2's codes are still set; the cleared set flag alone leaves it out.
    doc->m_rows[2].setFlag = 0;   // not set: not listed
    set(3, 0, 0, 0, "0", "2");    // everything as in the common row
    set(4, 12, 4, 0, "1", "1");   // codes without names
    // Names are padded to the widest name in bytes of code page 932 (a
    // full-width character counts two): orders 16, unit-1 names 6.
    auto sp = [](int n) { return QString(n, u' '); };
    const QString expected =
        QStringLiteral("\r\n<< ポイントテーブル >>\r\n") +
        QStringLiteral("共通テーブル\tアブソリュート") + sp(3) + sp(10) + QStringLiteral("度") + sp(5) + sp(10) + "rpm\r\n" +
        QStringLiteral("テーブル0\tインクレメンタル") + sp(1) + "     12.5 " + QStringLiteral("パルス") + sp(1) + "        3 " +
        QStringLiteral("秒\r\n") +
        QStringLiteral("テーブル1\t分割数指定") + sp(7) + "        4 " + sp(7) + "        0 \r\n" +
        QStringLiteral("テーブル3\tアブソリュート") + sp(3) + "        0 " + QStringLiteral("度") + sp(5) + "        2 rpm\r\n" +
        QStringLiteral("テーブル4\t") + sp(17) + "        1 " + sp(7) + "        1 rpm\r\n";
    const QString listing = Listing(932);
    EXPECT_TRUE(listing.endsWith(expected)) << qPrintable(listing.section(QStringLiteral("テーブル >>"), 1));
    // Only exactly 1 lists the table.
    doc->m_bPointTable = 2;
    EXPECT_FALSE(Listing(932).contains(QStringLiteral("ポイントテーブル")));
}

} // namespace
