// What the point-table editor knows and does without its window: the normal
// form of decimal settings, the lists and value records by key, the checks
// and range texts of the setting fields, and the row operations.
#include "driver/RvTypeSBookMng.h"
#include "generators/EditorHelpers.h"
#include "generators/PointTableRows.h"
#include "generators/PointTableVocabulary.h"
#include "platform/MessageBox.h"
#include "support/ScopedLanguage.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(EditorHelpers, FormatDecimalRoundsHalfUpAndDropsTrailingZeros)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {90, 3, "90"},      {12.5, 3, "12.5"},   {359.9996, 3, "360"}, {0.125, 2, "0.13"}, {-0.004, 2, "0"},
        {-0.0001, 3, "0"},  {0.115, 2, "0.12"},  {240.00, 2, "240"},   {-50, 2, "-50"},    {1.5, 0, "1.5"},
        {-0.125, 2, "-0.12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDecimal(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
}

class VocabularyTest : public ::testing::Test {
protected:
    // Combo maps are built before value maps; every test derived from this fixture relies on both.
    void SetUp() override
    {
        vocabulary.BuildComboMaps();
        vocabulary.BuildValueMaps();
    }
    // Expected list texts are Japanese literals.
    ScopedLanguage language{StringLanguage::Japanese};
    CPointTableVocabulary vocabulary;
};

TEST_F(VocabularyTest, ListsByKeyAndRowTexts)
{
    CMBDATA_ARRAY list;
    ASSERT_TRUE(vocabulary.FindComboListByKey(QStringLiteral("ORDERCOMM"), list));
    EXPECT_EQ(list.size(), 6);
    EXPECT_EQ(list.front().itemValue, 1);
    ASSERT_TRUE(vocabulary.FindComboListByKey(QStringLiteral("ORDERTBL"), list));
    EXPECT_EQ(list.size(), 12);
    // Keys are formatted from the pattern and number, so "UNIT1COMM_0000" is absent while
    // "UNIT1TBL_0000" exists; orders 7 to 11 have no unit lists at all.
    EXPECT_FALSE(vocabulary.FindComboList("UNIT1COMM_%04d", 0, list));
    EXPECT_TRUE(vocabulary.FindComboList("UNIT1TBL_%04d", 0, list));
    for (int order : {7, 8, 9, 10, 11}) {
        EXPECT_FALSE(vocabulary.FindComboList("UNIT1TBL_%04d", order, list)) << order;
        EXPECT_FALSE(vocabulary.FindComboList("UNIT2TBL_%04d", order, list)) << order;
    }

    // Table number -1 is the common row; its texts are the common choices themselves.
    const _STPOINTTBL common(-1);
    EXPECT_EQ(vocabulary.GetOrderText(common), QStringLiteral("アブソリュート"));
    EXPECT_EQ(vocabulary.GetUnit1Text(common), QStringLiteral("度"));
    EXPECT_EQ(vocabulary.GetUnit2Text(common), QStringLiteral("rpm"));
    // A plain row whose order and units are left at their defaults shows the common marker instead
    // of a choice.
    const _STPOINTTBL row(5);
    EXPECT_EQ(vocabulary.GetOrderText(row), QStringLiteral("共通"));
    EXPECT_EQ(vocabulary.GetUnit1Text(row), QStringLiteral("共通"));
    _STPOINTTBL home(3);
    home.order = 7;
    EXPECT_EQ(vocabulary.GetOrderText(home), QStringLiteral("原点復帰"));
    // Order 7 has no unit lists, so both unit texts are empty.
    EXPECT_TRUE(vocabulary.GetUnit1Text(home).isEmpty());
    EXPECT_TRUE(vocabulary.GetUnit2Text(home).isEmpty());
}

TEST_F(VocabularyTest, ValueRecordsFallBackToAnyUnit)
{
    // Keys are "%04d%04d" of order and unit. When no record exists for the exact unit, the lookup
    // falls back to the order's any-unit record, as the first case's key shows.
    const struct {
        const char* format;
        int order;
        int unit;
        bool found;
        const char* defaultText;
    } cases[] = {
        {"VAL1_%04d%04d", 8, 2, true, "1"},   // division count: VAL1_00089999
        {"VAL1_%04d%04d", 9, 0, true, "0"},   // gain multiplier
        {"VAL1_%04d%04d", 0, 2, true, "0"},   // VAL1_00000002
        {"VAL1_%04d%04d", 5, 3, true, "1"},   // divisions
        {"VAL2_%04d%04d", 3, 1, true, "2"},   // speed
        {"VAL2_%04d%04d", 6, 2, true, "2"},   // time
        {"VAL1_%04d%04d", 7, 1, false, ""},   // home return uses no value
        {"VAL2_%04d%04d", 8, 1, false, ""},
    };
    for (const auto& c : cases) {
        CPointTableVocabulary::CValueInfo info;
        EXPECT_EQ(vocabulary.FindValueInfo(c.format, c.order, c.unit, info), c.found) << c.format << c.order;
        if (c.found) {
            EXPECT_EQ(info.defaultText, QString::fromLatin1(c.defaultText)) << c.format << c.order;
        }
    }
    EXPECT_TRUE(vocabulary.DefaultValue2(9, 1).isEmpty());
}

// A setting field of a window, checked as the editor checks it.
class CheckTest : public VocabularyTest {
protected:
    // Puts text into the field, forgets earlier boxes, and checks the field found under id 1460 in
    // host, returning 0 when accepted.
    int Check(CPointTableVocabulary::ValueKind kind, const QString& text, QString& normal)
    {
        edit->setText(text);
        boxes.Clear();
        return vocabulary.Check(kind, &host, 1460, normal);
    }
    QWidget host;
    // Initialised after host because members are built in declaration order; host is the Qt
    // parent, so it deletes the edit.
    QLineEdit* edit = [this] {
        auto* e = new QLineEdit(&host);
        e->setObjectName(QStringLiteral("ctl1460"));
        return e;
    }();
    ScriptedMessageBoxes boxes;
    // Its edit type selects the ranges; cases with type 0 detach it so no range applies.
    CRvTypeSBookMng typeMng;
};

TEST_F(CheckTest, ChecksAcceptNormaliseOrRefuseWithTheirMessage)
{
    using K = CPointTableVocabulary::ValueKind;
    // Boundary cases per kind: pulses allow 540672 but not 540673 at types 8 and 9, and ±4194304
    // at type 5. A speed of 300 passes only at type 9, and the gain multiplier is 0 or 50 to 200.
    // "-0" is refused while "-0.0001" normalises to "0".
    const struct {
        K kind;
        int editType;  // 0: no type manager
        const char* text;
        const char* normal; // null: refused
        int box;
    } cases[] = {
        {K::Angle, 5, "359.9996", "360", 0},       {K::Angle, 5, "360.0005", nullptr, 61715},
        {K::Angle, 5, "-0.0001", "0", 0},         {K::Angle, 5, "-0", nullptr, 3092},
        {K::Angle, 5, "12a", nullptr, 3092},       {K::Pulses, 9, "540672", "540672", 0},
        {K::Pulses, 8, "540673", nullptr, 61714},  {K::Pulses, 5, "4194304", "4194304", 0},
        {K::Pulses, 5, "-4194305", nullptr, 61714}, {K::Pulses, 0, "99999999", "99999999", 0},
        {K::Count, 5, "007", "7", 0},              {K::Count, 5, "0", nullptr, 61714},
        {K::Count, 5, "256", nullptr, 61714},      {K::GainMultiplier, 5, "0", "0", 0},
        {K::GainMultiplier, 5, "50", "50", 0},     {K::GainMultiplier, 5, "200", "200", 0},
        {K::GainMultiplier, 5, "49", nullptr, 3096}, {K::GainMultiplier, 5, "201", nullptr, 3096},
        {K::Speed, 5, "0.1", nullptr, 61715},      {K::Speed, 5, "0.115", "0.12", 0},
        {K::Speed, 5, "240.00", "240", 0},         {K::Speed, 5, "300", nullptr, 61715},
        {K::Speed, 9, "300", "300", 0},            {K::Time, 5, "100", "100", 0},
        {K::Time, 5, "100.01", nullptr, 61715},    {K::Time, 5, "", nullptr, 3092},
    };
    for (const auto& c : cases) {
        if (c.editType) {
            typeMng.SetEditType(static_cast<std::int16_t>(c.editType));
            vocabulary.SetTypeMng(&typeMng);
        } else {
            vocabulary.SetTypeMng(nullptr);
        }
        // Preset so a refusal can be seen to leave the output untouched.
        QString normal = QStringLiteral("before");
        const int result = Check(c.kind, QString::fromLatin1(c.text), normal);
        SCOPED_TRACE(c.text);
        if (c.normal) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(normal, QString::fromLatin1(c.normal));
            EXPECT_TRUE(boxes.Records().empty());
        } else {
            EXPECT_NE(result, 0);
            EXPECT_EQ(normal, QStringLiteral("before"));
            // Exactly one box, with the case's id.
            EXPECT_EQ(boxes.Ids(), std::vector<int>{c.box});
        }
    }
}

TEST_F(CheckTest, RangeTextsFollowTheDriverType)
{
    using K = CPointTableVocabulary::ValueKind;
    typeMng.SetEditType(9);
    vocabulary.SetTypeMng(&typeMng);
    EXPECT_EQ(vocabulary.RangeText(K::Angle), QStringLiteral("-360.000～360.000"));
    EXPECT_EQ(vocabulary.RangeText(K::Pulses), QStringLiteral("-540672～540672"));
    EXPECT_EQ(vocabulary.RangeText(K::Count), QStringLiteral("1～255"));
    EXPECT_EQ(vocabulary.RangeText(K::Speed), QStringLiteral("0.11～300.00"));
    EXPECT_EQ(vocabulary.RangeText(K::Time), QStringLiteral("0.01～100.00"));
    EXPECT_EQ(vocabulary.RangeText(K::GainMultiplier), QStringLiteral("0, 50～200"));
    // Changing the type on the attached manager changes the ranges without attaching again, so the
    // ranges are read from the manager on each call.
    typeMng.SetEditType(12);
    EXPECT_EQ(vocabulary.RangeText(K::Pulses), QStringLiteral("-4194304～4194304"));
    EXPECT_EQ(vocabulary.RangeText(K::Speed), QStringLiteral("0.11～240.00"));
    vocabulary.SetTypeMng(nullptr);
    // Without a manager the pulse range has no bounds, only the separator.
    EXPECT_EQ(vocabulary.RangeText(K::Pulses), QStringLiteral("～"));
}

class RowsTest : public VocabularyTest {
protected:
    CPointTableRows rows{vocabulary};
    // Grid rows count from 1; the common row is grid row 1, and grid row r holds table r - 2.
    _STPOINTTBL At(int gridRow) const { return rows.Rows()[gridRow - 1]; }
};

// Table 4 (grid row 6) has its own unit, while table 5 (grid row 7) is a home-return row. Changing
// the common unit 1 to 3 re-defaults only the rows using the common unit. Order 0 rows get "1",
// and the home-return row gets "0".
TEST_F(RowsTest, CommonUnitChangeGivesRowsThatUseItTheNewDefault)
{
    _STPOINTTBL own(4);
    own.unit1 = 1;
    own.value1 = QStringLiteral("45");
    rows.Confirm(6, own);
    _STPOINTTBL home(5);
    home.order = 7;
    home.unit1 = -1;
    rows.Confirm(7, home);

    _STPOINTTBL common(-1);
    common.unit1 = 3; // degrees -> divisions
    rows.Confirm(1, common);
    EXPECT_EQ(At(2).value1, QStringLiteral("1"));  // order 0, unit 0
    EXPECT_EQ(At(6).value1, QStringLiteral("45")); // its own unit
    EXPECT_EQ(At(7).value1, QStringLiteral("0"));  // home return has no unit 0
    EXPECT_EQ(At(2).value2, QStringLiteral("2"));  // unit 2 unchanged
    EXPECT_TRUE(rows.Changed());

    // Resetting the common row brings the degree defaults back.
    rows.Initialize(1, 2);
    EXPECT_EQ(At(1), _STPOINTTBL(-1));
    EXPECT_EQ(At(2).value1, QStringLiteral("0"));
    EXPECT_EQ(At(3).value1, QStringLiteral("0"));
}

TEST_F(RowsTest, ApplyOrderShowsDefaultsWithoutStoring)
{
    // The returned row shows order 8's defaults; value 2 is empty because order 8 has no second
    // value record.
    const _STPOINTTBL shown = rows.ApplyOrder(3, 8);
    EXPECT_EQ(shown.tableNo, 1);
    EXPECT_EQ(shown.order, 8);
    EXPECT_EQ(shown.value1, QStringLiteral("1"));
    EXPECT_TRUE(shown.value2.isEmpty());
    EXPECT_EQ(At(3), _STPOINTTBL(1));
    EXPECT_FALSE(rows.Changed());
}

// Grid rows 2 to 4 hold tables 0 to 2 with values 20, 30 and 40. Pasting three rows must fit
// inside the table: starting at table 62 fails with nothing written, while starting at table 61
// fills 61 to 63. Each pasted row takes its destination's table number.
TEST_F(RowsTest, PasteRenumbersRepeatsAndStaysWithinTheTable)
{
    for (int r = 2; r <= 4; ++r) {
        _STPOINTTBL row(static_cast<std::int16_t>(r - 2));
        row.order = static_cast<std::int16_t>(r - 1);
        row.value1 = QString::number(r * 10);
        rows.Confirm(r, row);
    }
    rows.Copy(2, 4);
    EXPECT_FALSE(rows.Paste(64, 1)); // table 62: 62, 63, 64
    EXPECT_EQ(At(64), _STPOINTTBL(62));
    EXPECT_TRUE(rows.Paste(63, 1)); // table 61: fills 61 to 63
    EXPECT_EQ(At(63).tableNo, 61);
    EXPECT_EQ(At(65).tableNo, 63);
    EXPECT_EQ(At(65).value1, QStringLiteral("40"));

    // One copied row pasted over a five-row selection is repeated into each row; the row after the
    // selection stays untouched.
    rows.Copy(3, 3);
    EXPECT_TRUE(rows.Paste(10, 5)); // grid rows 10 to 14 selected
    for (int r = 10; r <= 14; ++r) {
        EXPECT_EQ(At(r).tableNo, r - 2);
        EXPECT_EQ(At(r).value1, QStringLiteral("30"));
    }
    EXPECT_EQ(At(15), _STPOINTTBL(13));
}

TEST_F(RowsTest, OnlyConfirmResetAndPasteCountAsChanges)
{
    // Writing through Rows() directly, copying and showing an order do not mark the table changed;
    // a reset does.
    rows.Rows()[3].value1 = QStringLiteral("copied in");
    rows.Copy(2, 2);
    (void)rows.ApplyOrder(2, 5);
    EXPECT_FALSE(rows.Changed());
    rows.Initialize(5, 5);
    EXPECT_TRUE(rows.Changed());
}

} // namespace
