// The comparison of the edit data with the driver's data: the marks of the
// three kinds, the range check of point-table copies, the single driver
// items, and the copies in both directions against the simulated driver.
#include "editdata/EditDataCompare.h"
#include "editdata/EditDataSet.h"
#include "editdata/PointTableRange.h"
#include "editdata/TransferFixture.h"
#include "generators/codec/EqualSegmentProgram.h"
#include "platform/Format.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using List = CEditDataCompare::CopyList;

// Two sets made from an RP edit data (whose type manager picks the compared
// parameters), a compare object on them and a simulated RP driver.
class Sets : public TransferTest {
public:
    // Both sets are built from the same document, so at first they hold equal copies. cmp receives
    // raw pointers to them. The members edit and driver are declared before cmp, so cmp is
    // destroyed first.
    explicit Sets(std::int16_t type = RvType::RP, const char* typeName = "RP type") : TransferTest(type)
    {
        doc->m_strDriverType = QString::fromLatin1(typeName);
        doc->UpdateTypeManager();
        doc->SyncTypeManager();
        edit = std::make_unique<CEditDataSet>(*doc);
        driver = std::make_unique<CEditDataSet>(*doc);
        cmp = std::make_unique<CEditDataCompare>(edit.get(), driver.get());
    }

    // The returned pointers index parameter texts by number, starting at index 0, which the
    // comparison marks -1.
    QString* EP() { return edit->GetParamTexts(); }
    QString* DP() { return driver->GetParamTexts(); }
    // GetProgramData fills four out-parameters at once; each of these helpers calls it and returns
    // just one of them.
    QString* Programs(CEditDataSet& s)
    {
        int c = 0, sc = 0;
        QString *p = nullptr, *seg = nullptr;
        s.GetProgramData(c, sc, p, seg);
        return p;
    }
    QString* Segments(CEditDataSet& s)
    {
        int c = 0, sc = 0;
        QString *p = nullptr, *seg = nullptr;
        s.GetProgramData(c, sc, p, seg);
        return seg;
    }
    int ProgramCount(CEditDataSet& s)
    {
        int c = 0, sc = 0;
        QString *p = nullptr, *seg = nullptr;
        s.GetProgramData(c, sc, p, seg);
        return c;
    }
    // GetPointTable fills the flag, the common row and the 64 rows; the helpers below return one
    // each.
    _STPOINTTBL* Rows(CEditDataSet& s)
    {
        int flag = 0;
        _STPOINTTBL *common = nullptr, *rows = nullptr;
        s.GetPointTable(flag, common, rows);
        return rows;
    }
    _STPOINTTBL* Common(CEditDataSet& s)
    {
        int flag = 0;
        _STPOINTTBL *common = nullptr, *rows = nullptr;
        s.GetPointTable(flag, common, rows);
        return common;
    }
    int PointFlag(CEditDataSet& s)
    {
        int flag = 0;
        _STPOINTTBL *common = nullptr, *rows = nullptr;
        s.GetPointTable(flag, common, rows);
        return flag;
    }
    // A set's programs as the edit data would count them.
    void SetPrograms(CEditDataSet& s, std::initializer_list<std::pair<int, const char*>> programs)
    {
        for (const auto& [n, text] : programs)
            Programs(s)[n] = QString::fromUtf8(text);
        s.RecountPrograms();
    }
    // A set that holds a point table: common row degrees/rpm, every row set.
    void GiveTable(CEditDataSet& s)
    {
        s.SetPointTablePresent();
        *Common(s) = _STPOINTTBL(-1);
        Common(s)->setFlag = 1;
        for (int k = 0; k < 64; ++k) {
            Rows(s)[k] = _STPOINTTBL(static_cast<std::int16_t>(k));
            Rows(s)[k].order = 1;
            Rows(s)[k].value1 = QStringLiteral("10");
            Rows(s)[k].value2 = QStringLiteral("1");
            Rows(s)[k].setFlag = 1;
        }
    }
    int* ParamMarks() { return cmp->GetParamMarks(); }
    int* ProgramMarks() { return cmp->GetProgramMarks(); }
    int CommonMark()
    {
        int common = 0;
        int* rows = nullptr;
        cmp->GetPointTableMarks(common, rows);
        return common;
    }
    int* RowMarks()
    {
        int common = 0;
        int* rows = nullptr;
        cmp->GetPointTableMarks(common, rows);
        return rows;
    }
    // The display form the edit data keeps of a value the driver answers.
    QString Display(int n, QString raw)
    {
        doc->m_typeMng.FormatParamText(raw, n);
        return raw;
    }
    // The link adds up every sleep, so tests compare the value before and after a call to measure
    // the wait.
    int Slept() const { return static_cast<int>(link.Slept()); }

    std::unique_ptr<CEditDataSet> edit;
    std::unique_ptr<CEditDataSet> driver;
    std::unique_ptr<CEditDataCompare> cmp;
};

// ------------------------------------------------------------------ the sets

TEST(EditDataSet, CopiesTheComparablePartAndWritesItBackAlone)
{
    Sets t;
    t.doc->m_strParam[7] = QStringLiteral("2");
    t.doc->m_strProgram[5] = QStringLiteral("m:O5;N1M30;");
    t.doc->m_strSegmentData[5] = QStringLiteral("rec");
    t.doc->RecountPrograms();
    t.doc->m_bPointTable = 1;
    t.doc->m_rows[3].value1 = QStringLiteral("7.5");
    // The document's store flag 7 is 0 and the target's is 1. Since the target keeps 1 after
    // CopyToEditData, store flags are not carried by the set.
    t.doc->m_nStoreFlag[7] = 0;
    CEditDataSet set(*t.doc);

    CSBookWinDoc other;
    other.m_nStoreFlag[7] = 1;
    other.m_strSerial = QStringLiteral("keep");
    set.CopyToEditData(other);
    EXPECT_EQ(other.m_strParam[7], QStringLiteral("2"));
    EXPECT_EQ(other.m_strProgram[5], QStringLiteral("m:O5;N1M30;"));
    EXPECT_EQ(other.m_strSegmentData[5], QStringLiteral("rec"));
    EXPECT_EQ(other.m_nProgramCount, 1);
    EXPECT_EQ(other.m_nSegmentDataCount, 1);
    EXPECT_EQ(other.m_bPointTable, 1);
    EXPECT_EQ(other.m_rows[3], t.doc->m_rows[3]);
    // Store flags and driver facts are not part of the set.
    EXPECT_EQ(other.m_nStoreFlag[7], 1);
    EXPECT_EQ(other.m_strSerial, QStringLiteral("keep"));

    // Later changes of the edit data do not reach the set.
    t.doc->m_strParam[7] = QStringLiteral("1");
    EXPECT_EQ(set.GetParamTexts()[7], QStringLiteral("2"));
}

// ------------------------------------------------------------- the comparison

TEST(CompareParameters, TextsAreComparedExactlyAndOnlyWhereBothFlagsAllow)
{
    Sets t;
    // All of parameters 1 to 120 start equal at "5", so the marks below come only from the changed
    // entries. 1 means equal, 0 differing and -1 not compared.
    for (int n = 1; n <= 120; ++n)
        t.EP()[n] = t.DP()[n] = QStringLiteral("5");
    t.EP()[12] = QStringLiteral("1");
    t.DP()[12] = QStringLiteral("1.0000");  // no number parsing
    t.EP()[14] = QStringLiteral("2 s");
    t.DP()[14] = QStringLiteral("2 s ");    // no trimming
    t.EP()[20] = QStringLiteral("1");       // shown but never stored: not compared
    t.DP()[20] = QStringLiteral("2");
    ASSERT_EQ(t.cmp->CompareParameters(*t.doc), 1);
    const int* m = t.ParamMarks();
    EXPECT_EQ(m[12], 0);
    EXPECT_EQ(m[14], 0);
    EXPECT_EQ(m[7], 1);
    EXPECT_EQ(m[20], -1);
    EXPECT_EQ(m[0], -1);
    List list;
    // Only the numbers marked 0 are listed, in ascending order: 12 and 14.
    t.cmp->ListMismatchedParams(list);
    EXPECT_EQ(list, (List{12, 14}));
}

TEST(ComparePrograms, TheMemoAndTrailingLineEndsDoNotCount)
{
    Sets t;
    // Edit and driver differ only in memo text, a trailing CRLF or a missing colon, except 11,
    // whose block number differs. Program 7 exists only in the driver and 8 on neither side.
    t.SetPrograms(*t.edit, {{5, "Press:O5;N1G11;"}, {6, "*:O6;N1M30;"}, {9, "O9;N1M30;"}, {11, ":O11;N1M30;"}});
    t.SetPrograms(*t.driver, {{5, ":O5;N1G11;\r\n"}, {6, ":O6;N1M30;"}, {7, ":O7;N1M30;"}, {9, ":O9;N1M30;"},
                              {11, ":O11;N2M30;"}});
    ASSERT_EQ(t.cmp->ComparePrograms(), 1);
    const int* m = t.ProgramMarks();
    EXPECT_EQ(m[5], 1);   // memo and line end
    EXPECT_EQ(m[6], 1);   // the equal-segment mark stands in the memo
    EXPECT_EQ(m[7], 0);   // only in the driver
    EXPECT_EQ(m[8], -1);  // on neither side
    EXPECT_EQ(m[9], 1);   // no colon at all
    EXPECT_EQ(m[11], 0);
}

TEST(ComparePrograms, CountsBelowTheTruthLeaveHighProgramsUncompared)
{
    Sets t;
    t.Programs(*t.edit)[2] = QStringLiteral(":O2;N1M30;");
    t.Programs(*t.edit)[900] = QStringLiteral(":O900;N1M30;");
    t.Programs(*t.driver)[2] = QStringLiteral(":O2;N1M30;");
    // The edit set claims one program, the driver set none.
    CEditDataSet edit(t.EP(), 1, 0, t.Programs(*t.edit), t.Segments(*t.edit), 0, _STPOINTTBL(), t.Rows(*t.edit));
    CEditDataSet driver(t.DP(), 0, 0, t.Programs(*t.driver), t.Segments(*t.driver), 0, _STPOINTTBL(),
                        t.Rows(*t.driver));
    CEditDataCompare cmp(&edit, &driver);
    cmp.ComparePrograms();
    EXPECT_EQ(cmp.GetProgramMarks()[2], 1);
    EXPECT_EQ(cmp.GetProgramMarks()[900], -1);
}

TEST(ComparePointTable, TableOnOneSideMakesEveryItemDiffer)
{
    Sets t;
    // Only the driver set has a table, so the common row and all 64 rows are marked 0. With no
    // table on either side they are all -1.
    t.GiveTable(*t.driver);
    ASSERT_EQ(t.cmp->ComparePointTable(), 1);
    EXPECT_EQ(t.CommonMark(), 0);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(t.RowMarks()[k], 0) << k;

    Sets none;
    none.cmp->ComparePointTable();
    EXPECT_EQ(none.CommonMark(), -1);
    EXPECT_EQ(none.RowMarks()[0], -1);
}

TEST(ComparePointTable, RowsAndTheCommonRowByTheirFields)
{
    Sets t;
    t.GiveTable(*t.edit);
    t.GiveTable(*t.driver);
    // The common row's value1 and each row's table number are ignored. Value texts are compared
    // exactly ("1.0" against "1" differs), as are unit codes. A row set on one side only is -1
    // whatever its other fields hold.
    t.Common(*t.driver)->value1 = QStringLiteral("not compared");
    t.Rows(*t.driver)[1].tableNo = 40;                 // the row number does not count
    t.Rows(*t.driver)[2].value2 = QStringLiteral("1.0");
    t.Rows(*t.driver)[3].unit1 = 2;
    t.Rows(*t.driver)[4].setFlag = 0;                  // not set on one side
    t.Rows(*t.driver)[4].order = 7;
    t.cmp->ComparePointTable();
    EXPECT_EQ(t.CommonMark(), 1);
    EXPECT_EQ(t.RowMarks()[0], 1);
    EXPECT_EQ(t.RowMarks()[1], 1);
    EXPECT_EQ(t.RowMarks()[2], 0);
    EXPECT_EQ(t.RowMarks()[3], 0);
    EXPECT_EQ(t.RowMarks()[4], -1);

    // A differing unit2 in the common row marks it 0. ResetMarks clears the earlier marks before
    // comparing again.
    t.Common(*t.edit)->unit2 = 2;
    t.cmp->ResetMarks();
    t.cmp->ComparePointTable();
    EXPECT_EQ(t.CommonMark(), 0);
}

// ------------------------------------------------------------- range checks

TEST(PointTableRange, SettingsByOrderCodeUnitsAndType)
{
    struct Case {
        int order, unit1, unit2;
        const char *value1, *value2;
        std::int16_t type;
        int expected;
    };
    // Limits seen here: degrees up to 360 for P, pulses up to 540672 on RP but wider on YP, order
    // 5 segment numbers from 1 to 255, 250 rpm too high for P but fine for RK. Seconds accept 0.01
    // but not 100.5, and a non-number reads as 0.
    const Case cases[] = {
        {1, 1, 1, "360", "240", RvType::P, 1},
        {1, 1, 1, "-360.5", "1", RvType::P, -1},    // degrees
        {1, 2, 1, "540672", "1", RvType::RP, 1},
        {1, 2, 1, "540673", "1", RvType::RP, -1},   // pulses, RK and RP
        {1, 2, 1, "540673", "1", RvType::YP, 1},
        {1, 2, 1, "-4194305", "1", RvType::YP, -1},
        {5, 3, 1, "0", "1", RvType::RP, -1},        // segment number
        {5, 3, 1, "255", "1", RvType::RP, 1},
        {1, 1, 1, "0", "250", RvType::P, -1},       // rpm
        {1, 1, 1, "0", "250", RvType::RK, 1},
        {1, 1, 1, "0", "0.1", RvType::RP, -1},
        {1, 1, 2, "0", "0.01", RvType::RP, 1},      // seconds
        {1, 1, 2, "0", "100.5", RvType::RP, -1},
        {1, 1, 2, "0", "x", RvType::RP, -1},        // no number reads 0
        {0, 0, 0, "400", "1", RvType::RP, -1},      // units of the common row (degrees)
        {8, 1, 1, "256", "", RvType::RP, -1},       // segment number order
        {8, 1, 1, "12", "", RvType::RP, 1},
        {9, 1, 1, "x", "x", RvType::RP, 1},         // nothing checked
        {7, 1, 1, "999", "999", RvType::RP, 1},
        {1, 4, 3, "1e9", "-5", RvType::RP, 1},      // unknown units: no check
    };
    // Only row 10 is filled per case. Row 11 stays default and must always pass, which shows a
    // failure does not spill to other rows.
    for (const Case& c : cases) {
        _STPOINTTBL common(-1);
        _STPOINTTBL rows[64];
        rows[10].order = static_cast<std::int16_t>(c.order);
        rows[10].unit1 = static_cast<std::int16_t>(c.unit1);
        rows[10].unit2 = static_cast<std::int16_t>(c.unit2);
        rows[10].value1 = QString::fromLatin1(c.value1);
        rows[10].value2 = QString::fromLatin1(c.value2);
        int results[64] = {};
        ValidatePointTable(common, rows, results, c.type);
        EXPECT_EQ(results[10], c.expected) << c.order << " " << c.value1 << " " << c.value2 << " type " << c.type;
        // Results for rows other than the one filled must be 1; a default row passes every check.
        EXPECT_EQ(results[11], 1);
    }
}

TEST(PointTableRange, FailingRowsLeaveTheListAndTheCommonRowTakesTheBlame)
{
    int results[64];
    std::fill(std::begin(results), std::end(results), 1);
    // With every result at 1 the list is kept and 1 is returned. A failing listed row is removed.
    // A failing row that is not listed removes the leading -1, the common row, and the call
    // returns 0.
    List list{-1, 2, 5};
    EXPECT_EQ(CEditDataCompare::DropInvalidPointItems(list, results), 1);
    EXPECT_EQ(list, (List{-1, 2, 5}));

    results[5] = -1;   // listed: it goes
    results[30] = -1;  // not listed: the leading common row goes
    EXPECT_EQ(CEditDataCompare::DropInvalidPointItems(list, results), 0);
    EXPECT_EQ(list, (List{2}));

    // Without a leading -1 nothing can be blamed, so the list stays as it is. The call still
    // returns 0 because a result failed.
    List noCommon{3};
    EXPECT_EQ(CEditDataCompare::DropInvalidPointItems(noCommon, results), 0);
    EXPECT_EQ(noCommon, (List{3}));
}

TEST(PointTableRange, CopyCheckLooksAtTheDestinationAsItWouldBe)
{
    // Row 3 of the driver: 250 rpm, beyond a P type's 240 but within an RP's 300.
    for (const bool rp : {false, true}) {
        Sets t(rp ? RvType::RP : RvType::P, rp ? "RP type" : "P type");
        t.GiveTable(*t.edit);
        t.GiveTable(*t.driver);
        t.Rows(*t.driver)[3].value2 = QStringLiteral("250");
        List list{3, 4};
        // Driver row 3 has 250 rpm, which a P type rejects. It is dropped and 0 is returned, while
        // on RP both rows stay and 1 is returned.
        EXPECT_EQ(t.cmp->CheckPointTableCopy(&list, CEditDataCompare::DriverToEdit, &t.doc->m_typeMng), rp ? 1 : 0);
        EXPECT_EQ(list, rp ? (List{3, 4}) : (List{4}));
    }

    // Only the common row, whose degrees would apply to a row with 400.
    Sets t;
    t.GiveTable(*t.edit);
    t.GiveTable(*t.driver);
    // Copying the driver's common row would make edit row 6, whose unit code 0 follows the common
    // row, read 400 degrees. That fails, so -1 is dropped and the list ends empty.
    t.Common(*t.edit)->unit1 = 2;
    t.Rows(*t.edit)[6].unit1 = 0;
    t.Rows(*t.edit)[6].value1 = QStringLiteral("400");
    List common{-1};
    EXPECT_EQ(t.cmp->CheckPointTableCopy(&common, CEditDataCompare::DriverToEdit, &t.doc->m_typeMng), 0);
    EXPECT_TRUE(common.empty());

    // The whole table is copied without a check.
    List whole;
    // The full list is -1 followed by rows 0 to 63, 65 items. Handed over whole it is returned
    // unchanged with 1, without range checks.
    CEditDataCompare::ListAllPointItems(whole);
    ASSERT_EQ(whole.size(), 65u);
    EXPECT_EQ(t.cmp->CheckPointTableCopy(&whole, CEditDataCompare::DriverToEdit, &t.doc->m_typeMng), 1);
    EXPECT_EQ(whole.size(), 65u);
}

// ------------------------------------------------------- single driver items

TEST(DriverItems, ParameterWriteSendsFourDecimalsAndWaitsAfterAnAcceptedWrite)
{
    Sets t;
    const int before = t.Slept();
    // The text is read as a number and sent with four decimals: "1.5 sec" gives 1.5000 and "sec"
    // gives 0.0000. Each accepted write waits at least 1000 ms; a refused write returns 0 and
    // waits less.
    EXPECT_EQ(CEditDataCompare::WriteParameter(t.link.dlg(), 12, QStringLiteral("1.5 sec")), 1);
    EXPECT_GE(t.Slept() - before, 1000);
    EXPECT_EQ(CEditDataCompare::WriteParameter(t.link.dlg(), 12, QStringLiteral("sec")), 1);
    EXPECT_EQ(t.Transcript(), (QStringList{"L7 12 1.5000\r\n", "L7 12 0.0000\r\n"}));

    t.engine().ForceRefusal(QStringLiteral("L7 *"));
    const int beforeRefusal = t.Slept();
    EXPECT_EQ(CEditDataCompare::WriteParameter(t.link.dlg(), 12, QStringLiteral("2")), 0);
    EXPECT_LT(t.Slept() - beforeRefusal, 1000);
}

TEST(DriverItems, ParameterReadUsesTheMFormFor20_27And87)
{
    Sets t;
    QString out;
    // Parameters 20, 27 and 87 are read with L9M and others, here 86, with L9. A refused read
    // returns 0 and leaves the output text as it was.
    for (int n : {20, 27, 87, 86})
        EXPECT_EQ(CEditDataCompare::ReadParameter(t.link.dlg(), n, out), 1);
    EXPECT_EQ(t.Commands(), (QStringList{"L9M 20", "L9M 27", "L9M 87", "L9 86"}));
    out = QStringLiteral("kept");
    t.engine().ForceRefusal(QStringLiteral("L9 5"));
    EXPECT_EQ(CEditDataCompare::ReadParameter(t.link.dlg(), 5, out), 0);
    EXPECT_EQ(out, QStringLiteral("kept"));
}

TEST(DriverItems, ProgramWriteDeletesAListedProgramFirst)
{
    Sets t;
    t.engine().SetProgram(5, QStringLiteral("O5;N1M30;"));
    // The directory (L13) lists 5, so L17 5 comes before the write. The memo and the trailing CRLF
    // are stripped from the text sent with L11.
    EXPECT_EQ(CEditDataCompare::WriteProgram(t.link.dlg(), 5, QStringLiteral("memo:O5;N1G11;\r\n")), 1);
    EXPECT_EQ(t.Commands(), (QStringList{"L13", "L17 5", "L11 O5;N1G11;"}));
    EXPECT_EQ(t.engine().Program(5), QStringLiteral("O5;N1G11;"));

    // A number at the very end, without its blank, is not found.
    t.link.ClearTranscript();
    t.engine().ForceReply(QStringLiteral("L13"), QStringLiteral("[002] 3 5"));
    EXPECT_EQ(CEditDataCompare::WriteProgram(t.link.dlg(), 5, QStringLiteral(":O5;N1M30;")), 1);
    EXPECT_EQ(t.Commands(), (QStringList{"L13", "L11 O5;N1M30;"}));
}

TEST(DriverItems, ProgramWithALineBreakInsideIsNeverSent)
{
    Sets t;
    // A CR or LF anywhere inside the text makes the write return 0 before anything is sent, not
    // even the directory read.
    for (const char* text : {":O5;N1\r\nL17 9999;", ":O5;N1\nM30;", ":O5;N1\rM30;"})
        EXPECT_EQ(CEditDataCompare::WriteProgram(t.link.dlg(), 5, QString::fromLatin1(text)), 0);
    EXPECT_TRUE(t.Transcript().isEmpty());
}

TEST(DriverItems, PointRowTravelsByItsOrderCodeWithSettingsInThousandths)
{
    struct Case {
        int k, order, unit1, unit2;
        const char *value1, *value2;
        int commonUnit1;
        QStringList sent;
    };
    // Settings are sent in thousandths when the unit is 1 (12.5 becomes 12500). They are sent as
    // they are with unit 2, and by the common row's unit1 with unit 0. Order 7 sends only its
    // code, orders 8 and 9 send code and value1 at the fourth slot, and codes above 11 send only
    // the code.
    const Case cases[] = {
        {2, 1, 1, 1, "12.5", "0.25", 1, {"L7 210 1", "L7 211 1", "L7 212 1", "L7 213 12500", "L7 214 250"}},
        {2, 1, 2, 2, "5000", "3", 1, {"L7 210 1", "L7 211 2", "L7 212 2", "L7 213 5000", "L7 214 3000"}},
        // Unit 0 follows the common row; setting 2 is always in thousandths here.
        {0, 0, 0, 0, "90", "2", 1, {"L7 200 0", "L7 201 0", "L7 202 0", "L7 203 90000", "L7 204 2000"}},
        {0, 0, 0, 0, "90", "2", 2, {"L7 200 0", "L7 201 0", "L7 202 0", "L7 203 90", "L7 204 2000"}},
        {0, 7, 1, 1, "1", "1", 1, {"L7 200 7"}},
        {1, 8, -1, -1, "12", "", 1, {"L7 205 8", "L7 208 12"}},
        {1, 9, 1, -1, "1.5", "", 1, {"L7 205 9", "L7 208 1500"}},
        // Codes above 11 travel as the order code only.
        {1, 12, 1, 1, "1", "1", 1, {"L7 205 12"}},
    };
    for (const Case& c : cases) {
        Sets t;
        _STPOINTTBL row;
        row.order = static_cast<std::int16_t>(c.order);
        row.unit1 = static_cast<std::int16_t>(c.unit1);
        row.unit2 = static_cast<std::int16_t>(c.unit2);
        row.value1 = QString::fromLatin1(c.value1);
        row.value2 = QString::fromLatin1(c.value2);
        _STPOINTTBL common(-1);
        common.unit1 = static_cast<std::int16_t>(c.commonUnit1);
        EXPECT_EQ(CEditDataCompare::WritePointTableRow(t.link.dlg(), c.k, row, common), 1);
        EXPECT_EQ(t.Commands(), c.sent) << c.order;
    }
}

TEST(DriverItems, PointRowWriteStopsAtTheFirstRefusalAndNeverSendsALineBreak)
{
    Sets t;
    _STPOINTTBL row(0);
    row.order = 1;
    row.unit1 = 2;
    // The refusal at 211 ends the write: 212 to 214 are never sent and 0 is returned.
    t.engine().ForceRefusal(QStringLiteral("L7 211 *"));
    EXPECT_EQ(CEditDataCompare::WritePointTableRow(t.link.dlg(), 2, row, _STPOINTTBL(-1)), 0);
    EXPECT_EQ(t.Commands(), (QStringList{"L7 210 1", "L7 211 2"}));

    Sets u;
    // A value holding CRLF makes the write return 0, and the text after the line break never
    // reaches the driver.
    row.value1 = QStringLiteral("5\r\nL17 9999");
    EXPECT_EQ(CEditDataCompare::WritePointTableRow(u.link.dlg(), 2, row, _STPOINTTBL(-1)), 0);
    EXPECT_FALSE(u.Commands().join(u'|').contains(QStringLiteral("L17")));
}

TEST(DriverItems, PointRowAndHeaderReadBack)
{
    Sets t;
    // Reading reverses the scaling: 12500 with degrees through the common row becomes "12.5", and
    // 3000 becomes "3". The row's table number is set to the row read. A null header target
    // returns 0.
    t.engine().SetPointCommon(1, 1, 2);
    t.engine().SetPointRow(4, 1, 0, 1, QStringLiteral("12500"), QStringLiteral("3000"));
    t.engine().SetPointRow(5, 8, 0, 0, QStringLiteral("7"), QStringLiteral("1"));
    t.engine().SetPointRow(6, 8, 0, 0, QStringLiteral("7000"), QStringLiteral("1"));
    _STPOINTTBL common;
    ASSERT_EQ(CEditDataCompare::ReadPointTableHeader(t.link.dlg(), &common), 1);
    EXPECT_EQ(common.order, 1);
    EXPECT_EQ(common.unit2, 2);
    _STPOINTTBL row(4);
    ASSERT_EQ(CEditDataCompare::ReadPointTableRow(t.link.dlg(), 4, &row, common), 1);
    EXPECT_EQ(row.value1, QStringLiteral("12.5"));  // degrees through the common row
    EXPECT_EQ(row.value2, QStringLiteral("3"));
    EXPECT_EQ(row.tableNo, 4);
    // Order 8 reads no units: the row's own decide, a row without units (-1) is not scaled ...
    _STPOINTTBL eight;
    ASSERT_EQ(CEditDataCompare::ReadPointTableRow(t.link.dlg(), 5, &eight, common), 1);
    EXPECT_EQ(eight.value1, QStringLiteral("7"));
    EXPECT_EQ(eight.value2, QString());  // not read for order 8
    // ... one whose unit code 0 follows the common row's degrees is.
    _STPOINTTBL fresh(6);
    ASSERT_EQ(CEditDataCompare::ReadPointTableRow(t.link.dlg(), 6, &fresh, common), 1);
    EXPECT_EQ(fresh.value1, QStringLiteral("7"));
    EXPECT_EQ(fresh.value2, QStringLiteral("2"));
    EXPECT_EQ(CEditDataCompare::ReadPointTableHeader(t.link.dlg(), nullptr), 0);
}

// -------------------------------------------------------- copies: parameters

TEST(CopyParameters, SingleParameterTowardsTheDriverTakesTheDriversAnswer)
{
    Sets t;
    t.EP()[7] = QStringLiteral("1");
    t.DP()[7] = QStringLiteral("2");
    // Towards the driver, each parameter is written and then read back. Both sets take the
    // read-back in display form, so the mark turns 1.
    t.cmp->CompareParameters(*t.doc);
    const List list{7};
    EXPECT_EQ(t.cmp->TransferParameters(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng),
              CEditDataCompare::Copied);
    EXPECT_EQ(t.Commands(), (QStringList{"L7 7 1.0000", "L9 7"}));
    EXPECT_EQ(t.EP()[7], t.Display(7, QStringLiteral("1.0000")));
    EXPECT_EQ(t.DP()[7], t.EP()[7]);
    EXPECT_EQ(t.ParamMarks()[7], 1);
}

TEST(CopyParameters, RefusedWriteOrFailedReadBackKeepsTheDifference)
{
    // Whether the write or the read-back of 7 is refused, the call reports DriverFailed, 7 stays
    // red and the driver side stays empty. Parameter 12 is still copied.
    for (const char* refused : {"L7 7 *", "L9 7"}) {
        Sets t;
        t.EP()[7] = QStringLiteral("1");
        t.EP()[12] = QStringLiteral("2");
        t.cmp->CompareParameters(*t.doc);
        t.engine().ForceRefusal(QString::fromLatin1(refused));
        const List list{7, 12};
        EXPECT_EQ(t.cmp->TransferParameters(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng),
                  CEditDataCompare::DriverFailed)
            << refused;
        EXPECT_EQ(t.ParamMarks()[7], 0);
        EXPECT_TRUE(t.DP()[7].isEmpty());
        // The copy goes on after a refusal.
        EXPECT_EQ(t.ParamMarks()[12], 1);
    }
}

TEST(CopyParameters, FilterGroupTravelsWholeInItsOrder)
{
    Sets t;
    // Asking for 64 alone writes every member of 62 to 66, 70 and 71. Each write is followed by
    // its read, in that order, and every member ends equal.
    for (int n : {62, 63, 64, 65, 66, 70, 71})
        t.EP()[n] = t.DP()[n] = t.Display(n, QStringLiteral("3"));
    t.EP()[64] = QStringLiteral("400");
    t.cmp->CompareParameters(*t.doc);
    const List list{64};
    EXPECT_EQ(t.cmp->TransferParameters(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng),
              CEditDataCompare::Copied);
    QStringList expected;
    for (int n : {62, 63, 64, 65, 66, 70, 71})
        expected << Format(QStringLiteral("L7 %d %s"), n, Format(QStringLiteral("%.4f"), n == 64 ? 400.0 : 3.0))
                 << Format(QStringLiteral("L9 %d"), n);
    EXPECT_EQ(t.Commands(), expected);
    for (int n : {62, 63, 64, 65, 66, 70, 71}) {
        EXPECT_EQ(t.ParamMarks()[n], 1) << n;
        EXPECT_EQ(t.DP()[n], t.EP()[n]) << n;
    }
}

TEST(CopyParameters, GroupsGoOnAfterARefusalHalfWay)
{
    struct Case {
        std::vector<int> group;
        int asked, refused;
        std::vector<int> stillRed;
    };
    // A refused filter write leaves that member red; a refused gain write is
    // caught by its read-back, which answers the driver's old value.
    const Case cases[] = {
        {{62, 63, 64, 65, 66, 70, 71}, 63, 65, {65}},
        {{79, 80, 81, 82, 83, 87, 88, 89}, 80, 82, {82}},
    };
    for (const Case& c : cases) {
        Sets t;
        for (const int n : c.group) {
            t.EP()[n] = t.Display(n, QStringLiteral("5.0000"));
            t.DP()[n] = t.Display(n, QStringLiteral("6.0000"));
            t.engine().SetParam(n, QStringLiteral("6.0000"));
        }
        t.cmp->CompareParameters(*t.doc);
        t.engine().ForceRefusal(Format(QStringLiteral("L7 %d *"), c.refused));
        const List list{c.asked};
        EXPECT_EQ(t.cmp->TransferParameters(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng),
                  CEditDataCompare::DriverFailed);
        // Every member was written, the refused one included.
        EXPECT_EQ(t.CommandsStartingWith(QStringLiteral("L7")).size(), static_cast<qsizetype>(c.group.size()));
        for (const int n : c.group) {
            const bool red = std::find(c.stillRed.begin(), c.stillRed.end(), n) != c.stillRed.end();
            if (n != 79) {
                EXPECT_EQ(t.ParamMarks()[n], red ? 0 : 1) << n;
            }
            EXPECT_EQ(t.DP()[n] == t.EP()[n], !red) << n;
        }
    }
}

TEST(CopyParameters, AnEmptyGroupMemberStopsTheWholeGroup)
{
    Sets t;
    // Member 71 is empty in the edit set, so the whole group is left out. Nothing is sent and 64
    // stays red, with EmptyLeftOut returned.
    for (int n : {62, 63, 64, 65, 66, 70})
        t.EP()[n] = QStringLiteral("3");
    t.cmp->CompareParameters(*t.doc);
    const List list{64, 71};
    EXPECT_EQ(t.cmp->TransferParameters(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng),
              CEditDataCompare::EmptyLeftOut);
    EXPECT_TRUE(t.Transcript().isEmpty());
    EXPECT_EQ(t.ParamMarks()[64], 0);
}

TEST(CopyParameters, GainGroupWritesAllThenChecksEachReadBack)
{
    const int gains[] = {79, 80, 81, 82, 83, 87, 88, 89};
    Sets t;
    // Texts as this driver answers them: what was written, in display form.
    for (int n : gains) {
        t.EP()[n] = t.Display(n, QStringLiteral("5.0000"));
        t.DP()[n] = t.Display(n, QStringLiteral("6.0000"));
    }
    t.cmp->CompareParameters(*t.doc);
    const int mark79 = t.ParamMarks()[79];
    // The driver answers 88 with another value than was written.
    t.engine().ForceReply(QStringLiteral("L9 88"), QStringLiteral("7"));
    const List list{81};
    EXPECT_EQ(t.cmp->TransferParameters(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng),
              CEditDataCompare::DriverFailed);
    QStringList expected;
    for (int n : gains)
        expected << Format(QStringLiteral("L7 %d 5.0000"), n);
    for (int n : gains)
        expected << Format(n == 87 ? QStringLiteral("L9M %d") : QStringLiteral("L9 %d"), n);
    EXPECT_EQ(t.Commands(), expected);
    EXPECT_EQ(t.ParamMarks()[88], 0);
    EXPECT_EQ(t.ParamMarks()[81], 1);
    EXPECT_EQ(t.ParamMarks()[79], mark79);  // the tuning result keeps its mark
    EXPECT_EQ(t.DP()[79], t.EP()[79]);
}

TEST(CopyParameters, Parameter79AloneTakesTheSingleRoad)
{
    Sets t;
    // Asked for alone, 79 is written and read like any single parameter, and its mark turns 1.
    t.EP()[79] = QStringLiteral("1");
    t.cmp->GetParamMarks()[79] = 0;
    const List list{79};
    t.cmp->TransferParameters(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng);
    EXPECT_EQ(t.Commands(), (QStringList{"L7 79 1.0000", "L9 79"}));
    EXPECT_EQ(t.ParamMarks()[79], 1);
}

TEST(CopyParameters, TowardsTheEditDataNothingIsSent)
{
    Sets t;
    for (int n = 1; n <= 120; ++n)
        t.DP()[n] = QStringLiteral("4");
    t.EP()[1] = QStringLiteral("1");
    t.cmp->CompareParameters(*t.doc);
    List list;
    t.cmp->ListMismatchedParams(list);
    // Towards the edit data nothing is sent. Each listed parameter takes the driver's "4" and
    // turns equal.
    EXPECT_EQ(t.cmp->TransferParameters(&t.link.dlg(), &list, CEditDataCompare::DriverToEdit, &t.doc->m_typeMng),
              CEditDataCompare::Copied);
    EXPECT_TRUE(t.Transcript().isEmpty());
    for (const int n : list) {
        EXPECT_EQ(t.EP()[n], QStringLiteral("4")) << n;
        EXPECT_EQ(t.ParamMarks()[n], 1) << n;
    }
    // A listed item empty in the driver is left out.
    t.ParamMarks()[7] = 0;
    t.DP()[7].clear();
    const List empty{7};
    EXPECT_EQ(t.cmp->TransferParameters(&t.link.dlg(), &empty, CEditDataCompare::DriverToEdit, &t.doc->m_typeMng),
              CEditDataCompare::EmptyLeftOut);
    EXPECT_EQ(t.cmp->TransferParameters(nullptr, &empty, CEditDataCompare::DriverToEdit, &t.doc->m_typeMng),
              CEditDataCompare::CannotRun);
}

// ---------------------------------------------------------- copies: programs

TEST(CopyPrograms, TowardsTheDriverTheMemoGoesOnBothSides)
{
    Sets t;
    t.SetPrograms(*t.edit, {{3, "Press:O3;N1G11;"}, {4, "Keep:O4;N1M30;"}});
    t.SetPrograms(*t.driver, {{4, ":O4;N1M30;"}});
    t.engine().SetProgram(4, QStringLiteral("O4;N1M30;"));
    t.cmp->ComparePrograms();
    const List list{3, 4};
    // Program 3 is written, then read back with L12. The memo goes on both sets, leaving ":O3;…",
    // and the driver set's count rises to 2. Program 4 was equal and keeps its memo.
    EXPECT_EQ(t.cmp->TransferPrograms(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng),
              CEditDataCompare::Copied);
    // Program 4 was equal: untouched.
    EXPECT_EQ(t.Commands(), (QStringList{"L13", "L11 O3;N1G11;", "L12 3"}));
    EXPECT_EQ(t.Programs(*t.edit)[3], QStringLiteral(":O3;N1G11;"));
    EXPECT_EQ(t.Programs(*t.driver)[3], QStringLiteral(":O3;N1G11;"));
    EXPECT_EQ(t.Programs(*t.edit)[4], QStringLiteral("Keep:O4;N1M30;"));
    EXPECT_EQ(t.ProgramMarks()[3], 1);
    EXPECT_EQ(t.ProgramCount(*t.driver), 2);
}

TEST(CopyPrograms, EqualSegmentProgramGetsItsMarkAndSettingsOnBothSides)
{
    Sets t;
    CEqualSegmentProgram settings;
    settings.m_strMemo = QStringLiteral("Index");
    settings.m_strPrgNo = QStringLiteral("7");
    // The generated text starts with the memo "Index". After the copy both sets hold "*" as memo
    // and the same segment data starting with '*', and the driver set counts one segment program.
    t.Programs(*t.edit)[7] = settings.ProgramText();
    ASSERT_TRUE(t.Programs(*t.edit)[7].startsWith(QStringLiteral("Index:O7;")));
    t.edit->RecountPrograms();
    t.cmp->ComparePrograms();
    const List list{7};
    EXPECT_EQ(t.cmp->TransferPrograms(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng),
              CEditDataCompare::Copied);
    EXPECT_TRUE(t.Programs(*t.edit)[7].startsWith(QStringLiteral("*:O7;")));
    EXPECT_EQ(t.Programs(*t.driver)[7], t.Programs(*t.edit)[7]);
    EXPECT_TRUE(t.Segments(*t.edit)[7].startsWith(u'*'));
    EXPECT_GT(t.Segments(*t.edit)[7].size(), 1);
    EXPECT_EQ(t.Segments(*t.driver)[7], t.Segments(*t.edit)[7]);
    int count = 0, segments = 0;
    QString *p = nullptr, *s = nullptr;
    t.driver->GetProgramData(count, segments, p, s);
    EXPECT_EQ(segments, 1);
}

TEST(CopyPrograms, ReadBackThatDiffersStaysRedRefusalIsReported)
{
    Sets t;
    t.SetPrograms(*t.edit, {{1, ":O1;N1M30;"}, {2, ":O2;N1M30;"}, {3, ":O3;N1M30;"}});
    t.cmp->ComparePrograms();
    // The read-back of 1 differs, so 1 stays red. The write of 2 is refused, so 2 stays red and
    // DriverFailed is returned. Program 3 is copied, and the driver set's program 1 stays empty.
    t.engine().ForceReply(QStringLiteral("L12 1"), QStringLiteral("O1;N9M30;"));
    t.engine().ForceRefusal(QStringLiteral("L11 O2;*"));
    const List list{1, 2, 3};
    EXPECT_EQ(t.cmp->TransferPrograms(&t.link.dlg(), &list, CEditDataCompare::EditToDriver, &t.doc->m_typeMng),
              CEditDataCompare::DriverFailed);
    EXPECT_EQ(t.ProgramMarks()[1], 0);  // differs: red, no error by itself
    EXPECT_EQ(t.ProgramMarks()[2], 0);
    EXPECT_EQ(t.ProgramMarks()[3], 1);
    EXPECT_TRUE(t.Programs(*t.driver)[1].isEmpty());
}

TEST(CopyPrograms, TowardsTheEditDataNothingIsSentAndEmptyDriverProgramsAreLeftOut)
{
    Sets t;
    t.SetPrograms(*t.edit, {{1, "memo:O1;N1M30;"}, {2, "m:O2;N1M30;"}});
    t.SetPrograms(*t.driver, {{1, ":O1;N2M30;"}});
    t.cmp->ComparePrograms();
    const List list{1, 2};
    // Program 1 takes the driver's text with its empty memo. Program 2 is empty in the driver, so
    // it is left out and stays red, and EmptyLeftOut is returned.
    EXPECT_EQ(t.cmp->TransferPrograms(&t.link.dlg(), &list, CEditDataCompare::DriverToEdit, &t.doc->m_typeMng),
              CEditDataCompare::EmptyLeftOut);
    EXPECT_TRUE(t.Transcript().isEmpty());
    EXPECT_EQ(t.Programs(*t.edit)[1], QStringLiteral(":O1;N2M30;"));
    EXPECT_EQ(t.Programs(*t.edit)[2], QStringLiteral("m:O2;N1M30;"));
    EXPECT_EQ(t.ProgramMarks()[2], 0);
}

// ------------------------------------------------------- copies: point table

TEST(CopyPointTable, TowardsTheDriverWritesWaitsAndReadsBack)
{
    Sets t;
    t.GiveTable(*t.edit);
    t.GiveTable(*t.driver);
    // The common row is written to 197 to 199 and then read back, before row 3 at 215 to 219 is
    // written and read the same way. The waits add up to at least 2000 ms. "12.50" is sent as
    // 12500 and read back as "12.5" into both sets.
    t.engine().SetPointCommon(1, 1, 1);
    t.Common(*t.edit)->unit2 = 2;
    t.Rows(*t.edit)[3].value1 = QStringLiteral("12.50");
    t.cmp->ComparePointTable();
    ASSERT_EQ(t.CommonMark(), 0);
    const List list{-1, 3};
    const int before = t.Slept();
    EXPECT_EQ(t.cmp->TransferPointTable(&t.link.dlg(), &list, CEditDataCompare::EditToDriver),
              CEditDataCompare::Copied);
    EXPECT_GE(t.Slept() - before, 2000);
    EXPECT_EQ(t.Commands(), (QStringList{"L7 197 1", "L7 198 1", "L7 199 2", "L9 197", "L9 198", "L9 199",
                                         "L7 215 1", "L7 216 0", "L7 217 0", "L7 218 12500", "L7 219 1000",
                                         "L9 215", "L9 216", "L9 217", "L9 218", "L9 219"}));
    // Both sides hold the driver's reading.
    EXPECT_EQ(t.Rows(*t.edit)[3].value1, QStringLiteral("12.5"));
    EXPECT_EQ(t.Rows(*t.driver)[3].value1, QStringLiteral("12.5"));
    EXPECT_EQ(t.Rows(*t.driver)[3].tableNo, 3);
    EXPECT_EQ(t.Common(*t.driver)->unit2, 2);
    EXPECT_EQ(t.CommonMark(), 1);
    EXPECT_EQ(t.RowMarks()[3], 1);
}

TEST(CopyPointTable, RowWhoseWriteOrReadBackFailedStaysRed)
{
    // "L7 217" refuses row 3's unit2 write; "L9 223" refuses row 4's value1 read. The failed row
    // stays red, with the driver set keeping "10" and the edit set "20". Row 5 is still written:
    // 228 is its value1, 20 in thousandths.
    for (const char* refused : {"L7 217 *", "L9 223"}) {
        Sets t;
        t.GiveTable(*t.edit);
        t.GiveTable(*t.driver);
        for (int k : {3, 4, 5})
            t.Rows(*t.edit)[k].value1 = QStringLiteral("20");
        t.cmp->ComparePointTable();
        t.engine().ForceRefusal(QString::fromLatin1(refused));
        const List list{3, 4, 5};
        EXPECT_EQ(t.cmp->TransferPointTable(&t.link.dlg(), &list, CEditDataCompare::EditToDriver),
                  CEditDataCompare::DriverFailed)
            << refused;
        const int failed = QString::fromLatin1(refused).startsWith(QStringLiteral("L7")) ? 3 : 4;
        for (int k : {3, 4, 5})
            EXPECT_EQ(t.RowMarks()[k], k == failed ? 0 : 1) << refused << " row " << k;
        EXPECT_EQ(t.Rows(*t.driver)[failed].value1, QStringLiteral("10"));
        EXPECT_EQ(t.Rows(*t.edit)[failed].value1, QStringLiteral("20"));
        // The rows after the refusal were still written.
        EXPECT_TRUE(t.Commands().contains(QStringLiteral("L7 228 20000")));
    }
}

TEST(CopyPointTable, TowardsAnEditDataWithoutTableTheWholeTableComes)
{
    Sets t;
    // The edit set has no table, so the full list is copied towards it without sending anything.
    // The table flag, every row and the common row arrive, and all marks turn 1.
    t.GiveTable(*t.driver);
    t.Rows(*t.driver)[9].value2 = QStringLiteral("299");
    t.cmp->ComparePointTable();
    ASSERT_EQ(t.cmp->HasNoEditPointTable(), 1);
    List list;
    CEditDataCompare::ListAllPointItems(list);
    EXPECT_EQ(t.cmp->TransferPointTable(&t.link.dlg(), &list, CEditDataCompare::DriverToEdit),
              CEditDataCompare::Copied);
    EXPECT_TRUE(t.Transcript().isEmpty());
    EXPECT_EQ(t.PointFlag(*t.edit), 1);
    EXPECT_EQ(t.Rows(*t.edit)[9].value2, QStringLiteral("299"));
    EXPECT_EQ(t.Common(*t.edit)->setFlag, 1);
    EXPECT_EQ(t.CommonMark(), 1);
    EXPECT_EQ(t.RowMarks()[63], 1);

    // The other way there is nothing to send.
    Sets u;
    u.GiveTable(*u.driver);
    u.cmp->ComparePointTable();
    EXPECT_EQ(u.cmp->TransferPointTable(&u.link.dlg(), &list, CEditDataCompare::EditToDriver),
              CEditDataCompare::EmptyLeftOut);
    EXPECT_TRUE(u.Transcript().isEmpty());
}

} // namespace
