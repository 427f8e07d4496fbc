/*
 * Checks reading and storing the point table, which the driver keeps as parameters 197 to 519.
 * Those are three common parameters followed by 64 rows of five parameters each, with row r
 * starting at 200 + 5r. The tests cover which row parameters travel for each order code, how
 * settings are scaled by their units, that a failed read leaves the document unchanged, and that
 * refused writes are reported only after every write is sent. They also cover the gates on the
 * read and store commands and the helpers for applicability, firmware, capability, listing tokens,
 * trailing zeros and the marking of equal-segment programs.
 */
#include "editdata/SBookHelpers.h"
#include "editdata/SBookPointTableTransfer.h"
#include "editdata/TransferFixture.h"
#include "generators/codec/EqualSegmentProgram.h"
#include "platform/Format.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a point-table transfer over the fixture's link dialog, document and view.
CSBookPointTableTransfer Table(TransferTest& t)
{
    return CSBookPointTableTransfer(t.link.dlg(), *t.doc, t.view);
}

// The driver's table: common row order 1, degrees, rpm; rows with the cases
// that decide which parameters travel and which settings are scaled.
void FillDriverTable(sim::SimEngine& e)
{
    // The SetPointRow arguments are row, order code, unit 1, unit 2, then the raw setting texts 1
    // and 2.
    e.SetPointCommon(1, 1, 1);
    e.SetPointRow(0, 1, 1, 1, QStringLiteral("90500"), QStringLiteral("250"));
    e.SetPointRow(5, 5, 0, 2, QStringLiteral("45000"), QStringLiteral("1500"));
    e.SetPointRow(6, 5, 2, 0, QStringLiteral("1000"), QStringLiteral("0"));
    e.SetPointRow(10, 8, 2, 2, QStringLiteral("12"), QStringLiteral("99"));
    e.SetPointRow(11, 7, 1, 1, QStringLiteral("5"), QStringLiteral("5"));
}

TEST(PointTableRead, ReadsTheParametersThatTravelAndScalesTheSettings)
{
    TransferTest t(RvType::RP);
    FillDriverTable(t.engine());
    // A successful read also sets the document's point-table flag.
    EXPECT_EQ(Table(t).ReadPointTableFromDriver(), 1);
    EXPECT_EQ(t.doc->m_bPointTable, 1);
    const QStringList sent = t.Commands();
    // The common parameters and row 0 come first, in parameter order.
    EXPECT_EQ(sent.mid(0, 8), (QStringList{"L9 197", "L9 198", "L9 199", "L9 200", "L9 201", "L9 202", "L9 203",
                                           "L9 204"}));
    // Row 10, order 8: the order code and setting 1 only; row 11, order 7: the order code only.
    EXPECT_EQ(t.CommandsStartingWith(QStringLiteral("L9 25")), (QStringList{"L9 250", "L9 253", "L9 255"}));
    EXPECT_FALSE(sent.contains(QStringLiteral("L9 256")));
    // The common row has no table number, so it gets -1.
    EXPECT_EQ(t.doc->m_commonRow.tableNo, -1);
    EXPECT_EQ(t.doc->m_commonRow.unit2, 1);
    // Unit 1 divides the raw value by 1000, so "90500" becomes "90.5" and "250" becomes "0.25".
    EXPECT_EQ(t.doc->m_rows[0].value1, QStringLiteral("90.5"));
    EXPECT_EQ(t.doc->m_rows[0].value2, QStringLiteral("0.25"));
    EXPECT_EQ(t.doc->m_rows[5].value1, QStringLiteral("45"));    // unit 0: degrees of the common row
    EXPECT_EQ(t.doc->m_rows[5].value2, QStringLiteral("1.5"));   // seconds
    EXPECT_EQ(t.doc->m_rows[6].value1, QStringLiteral("1000"));  // pulses travel as they are
    EXPECT_EQ(t.doc->m_rows[6].value2, QStringLiteral("0"));     // rpm of the common row: 0 / 1000
    // Unit 1 is not read for order 8, so it stays -1 and setting 2 stays empty.
    EXPECT_EQ(t.doc->m_rows[10].unit1, -1);
    EXPECT_EQ(t.doc->m_rows[10].value1, QStringLiteral("12"));
    EXPECT_EQ(t.doc->m_rows[10].value2, QString());
    EXPECT_EQ(t.doc->m_rows[11].order, 7);
    // Row 63 is filled even though the driver table leaves it unset, and each row carries its own
    // number as table number.
    EXPECT_EQ(t.doc->m_rows[63].setFlag, 1);
    EXPECT_EQ(t.doc->m_rows[63].tableNo, 63);
}

TEST(PointTableRead, AFailedReadLeavesTheTableAsItWas)
{
    TransferTest t(RvType::RP);
    FillDriverTable(t.engine());
    t.doc->m_rows[0].value1 = QStringLiteral("old");
    // The refusal comes at row 20's order parameter, partway through the rows.
    t.engine().ForceRefusal(QStringLiteral("L9 300"));
    EXPECT_EQ(Table(t).ReadPointTableFromDriver(), 0);
    EXPECT_EQ(t.Commands().last(), QStringLiteral("L9 300"));
    // The document is changed only after every read succeeds: row 0 keeps "old" and the flag stays
    // 0.
    EXPECT_EQ(t.doc->m_rows[0].value1, QStringLiteral("old"));
    EXPECT_EQ(t.doc->m_bPointTable, 0);
}

TEST(PointTableStore, WritesEveryParameterThatTravelsScaledAsRead)
{
    TransferTest t(RvType::RP);
    FillDriverTable(t.engine());
    ASSERT_EQ(Table(t).ReadPointTableFromDriver(), 1);
    TransferTest target(RvType::RP);
    // Moves the read document into a fresh fixture, so the store writes to an engine that has not
    // seen the table.
    std::swap(target.doc, t.doc);
    EXPECT_EQ(Table(target).StorePointTableToDriver(), 1);
    const QStringList sent = target.Commands();
    // Settings go back in their raw driver form, so "90.5" is written as 90500.
    EXPECT_EQ(sent.mid(0, 8), (QStringList{"L7 197 1", "L7 198 1", "L7 199 1", "L7 200 1", "L7 201 1",
                                           "L7 202 1", "L7 203 90500", "L7 204 250"}));
    // For each parameter that travels, the new engine must hold what the source engine held. Here
    // r is the row, and p - 199 - 5r is the parameter's 1-based place within the row.
    for (int p = 197; p <= 519; ++p) {
        const int r = (p - 200) / 5;
        const int order = p < 200 ? 0 : t.engine().Param(200 + 5 * r).toInt();
        if (p < 200 || IsParamApplicable(p - 199 - 5 * r, order)) {
            EXPECT_EQ(target.engine().Param(p), t.engine().Param(p)) << p;
        }
    }
}

TEST(PointTableStore, ARefusedWriteIsReportedAfterEverythingWasSent)
{
    TransferTest t(RvType::RP);
    // Unit 3 is not scaled, so setting 2 of row 3 is sent as text and carries a line break.
    t.doc->m_rows[3].unit2 = 3;  // not scaled: the text travels as it is
    t.doc->m_rows[3].value2 = QStringLiteral("1\r\nL17 9999");
    t.engine().ForceRefusal(QStringLiteral("L7 230 *"));
    EXPECT_EQ(Table(t).StorePointTableToDriver(), 0);
    const QStringList writes = t.CommandsStartingWith(QStringLiteral("L7"));
    // The refusal at parameter 230 does not stop the store, which runs on to 519.
    EXPECT_EQ(writes.last(), QStringLiteral("L7 519 2000"));
    EXPECT_TRUE(writes.contains(QStringLiteral("L7 230 0")));
    EXPECT_TRUE(t.CommandsStartingWith(QStringLiteral("L7 219 ")).isEmpty());  // the setting with a line break
    // All 3 + 64 * 5 = 323 parameters are written except 219, the setting with the line break.
    EXPECT_EQ(writes.size(), 3 + 64 * 5 - 1);
}

TEST(PointTableCommands, CapabilityTypeCheckAndModeSix)
{
    {   // The edit type differs from the connected one.
        TransferTest t(RvType::RP);
        Table(t).OnReadPointTbl();
        // The fixture's document has no RP driver type set, so message 3075 turns the read away.
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3075});
    }
    {   // A parallel I/O interface has no point table.
        TransferTest t(RvType::RP);
        // Interface kind "0" blocks the read with message 6066 before any table request.
        t.engine().SetInterfaceKind(QStringLiteral("0"));
        t.doc->m_strDriverType = QStringLiteral("RP type");
        t.doc->UpdateTypeManager();
        t.doc->SyncTypeManager();
        Table(t).OnReadPointTbl();
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>{6066});
        EXPECT_TRUE(t.CommandsStartingWith(QStringLiteral("L9 197")).isEmpty());
    }
    {   // Pulse-string input mode: nothing is written.
        TransferTest t(RvType::RP);
        t.doc->m_strDriverType = QStringLiteral("RP type");
        t.doc->UpdateTypeManager();
        t.doc->SyncTypeManager();
        // Mode 6 blocks the store with message 3029, and no write is sent.
        t.engine().SetMode(6);
        Table(t).OnStorePointTbl();
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3029});
        EXPECT_TRUE(t.CommandsStartingWith(QStringLiteral("L7")).isEmpty());
    }
    TransferTest t(RvType::RP);
    FillDriverTable(t.engine());
    t.doc->m_strDriverType = QStringLiteral("RP type");
    t.doc->UpdateTypeManager();
    t.doc->SyncTypeManager();
    t.doc->m_bPointTable = 1;
    Table(t).OnReadPointTbl();
    // A successful read shows messages 3015 and 3026 and refreshes the listing once.
    EXPECT_EQ(t.link.BoxIds(), (std::vector<int>{3015, 3026}));
    EXPECT_EQ(t.view.listings, 1);
    EXPECT_EQ(t.doc->m_rows[0].value1, QStringLiteral("90.5"));
}

TEST(PointTableHelpers, ApplicabilityFirmwareAndCapability)
{
    // The first argument is the parameter's place within the row and the second is the order code:
    // place 4 travels for order 8 but not for order 7.
    EXPECT_EQ(IsParamApplicable(4, 8), 1);
    EXPECT_EQ(IsParamApplicable(4, 7), 0);
    EXPECT_EQ(IsParamApplicable(2, 9), 0);
    EXPECT_EQ(IsParamApplicable(5, 3), 1);
    EXPECT_EQ(IsParamApplicable(1, 11), 1);
    EXPECT_EQ(IsParamApplicable(3, 0), 1);

    CSBookWinDoc doc;
    const struct {
        const char* firmware;
        int supported;
    } firmwares[] = {{"Ver4.02.00QP3", 1}, {"Ver4.01.00QP3", 0}, {"Ver5.00.00QP3", 1}, {"Ver7.01.00YP", 1},
                     {"Ver7.00.00YP", 0}, {"Ver8.00YP", 1},       {"Ver6.00.00NV", 0}, {"Ver4QP3", 0}};
    for (const auto& f : firmwares) {
        doc.m_strFirmware = QString::fromLatin1(f.firmware);
        EXPECT_EQ(DriverSupportsPointTable(doc), f.supported) << f.firmware;
    }
    const struct {
        const char* type;
        const char* kind;
        int capable;
    } kinds[] = {{"YP type", "", 1}, {"YP type", "0", 0}, {"RK type", "1", 0}, {"RP type", "2", 1}, {"NV type", "2", 0}};
    for (const auto& k : kinds) {
        doc.m_strDriverType = QString::fromLatin1(k.type);
        doc.m_strIfSpec = QString::fromLatin1(k.kind);
        EXPECT_EQ(IsPointTableCapable(doc), k.capable) << k.type << " " << k.kind;
    }
}

TEST(ListingHelpers, FindTokenAndTrimTrailingZeros)
{
    const QString list = QStringLiteral("[003] 1 5 15 ");
    // Tokens are whole blank-separated fields: "5" matches, but "0" inside "[003]" and the "5"
    // inside "15" do not count.
    EXPECT_TRUE(FindToken(QStringLiteral("5"), list));
    EXPECT_TRUE(FindToken(QStringLiteral("[003]"), list));
    EXPECT_FALSE(FindToken(QStringLiteral("0"), list));
    EXPECT_FALSE(FindToken(QStringLiteral("1"), QStringLiteral("1 2 ")));
    // A last token without a trailing blank is still found.
    EXPECT_TRUE(FindToken(QStringLiteral("15"), QStringLiteral("[003] 1 5 15")));
    const struct {
        const char* in;
        const char* out;
    } trims[] = {{"12.500", "12.5"}, {"100.000", "100"}, {"0.000", "0"}, {"0.500", "0.5"}, {"2.000", "2"}};
    for (const auto& c : trims) {
        QString s = QString::fromLatin1(c.in);
        TrimTrailingZeros(s);
        EXPECT_EQ(s, QString::fromLatin1(c.out));
    }
}

} // namespace

namespace {

TEST(ListingHelpers, MarkingOfEqualSegmentProgramsIsStable)
{
    auto doc = std::make_unique<CSBookWinDoc>();
    doc->OnNewDocument();
    CEqualSegmentProgram program;
    program.m_strMemo = QStringLiteral("IDX");
    program.m_strPrgNo = QStringLiteral("3");
    doc->m_strProgram[3] = program.ProgramText();
    doc->m_strProgram[4] = QStringLiteral(":O4;N1G105;N2M30;");
    doc->RecountPrograms();
    // A program built from the equal-segment generator gets its memo prefixed with "*" and a
    // segment record. A plain program is left alone.
    MarkEqualSegmentPrograms(*doc);
    EXPECT_TRUE(doc->m_strProgram[3].startsWith(QStringLiteral("*IDX:O3;")));
    EXPECT_TRUE(doc->m_strSegmentData[3].startsWith(QStringLiteral("*IDX;")));
    EXPECT_EQ(doc->m_strProgram[4], QStringLiteral(":O4;N1G105;N2M30;"));
    EXPECT_EQ(doc->m_nSegmentDataCount, 1);
    const QString program3 = doc->m_strProgram[3];
    const QString record3 = doc->m_strSegmentData[3];
    // A second pass changes nothing, so marking twice does not add a second prefix.
    MarkEqualSegmentPrograms(*doc);
    EXPECT_EQ(doc->m_strProgram[3], program3);
    EXPECT_EQ(doc->m_strSegmentData[3], record3);
}

} // namespace
