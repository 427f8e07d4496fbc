// What the table-program editor knows and does without its window: value
// records, checks and range texts by driver type; the row fields' enabling
// and reactions; gathering a row; the grid's row operations with their
// limits and jump renumbering; the program list and its slots; and tables
// written and read back through the program text codec.
#include "TableProgramTestSupport.h"
#include "generators/TablePrgEditor.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "support/ScopedLanguage.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Kind = CTablePrgVocabulary::ValueKind;
using F = CTableRowFields;

// Sets the limits for the driver type chosen by yp, then builds the combo and value maps, giving a
// ready vocabulary for either type.
CTablePrgVocabulary Vocabulary(bool yp)
{
    CTablePrgVocabulary v;
    v.SetLimits(yp);
    v.BuildComboMaps();
    v.BuildValueMaps();
    return v;
}

// Value records are looked up by a format naming value 1 or 2, plus order, motion and unit; a null
// default in the table means no record exists for that combination. Division ranges are whole
// turns times the division count, so 23 turns times 10 divisions gives -230～230 with yp, and 18
// times 10 gives -180～180 without it.
TEST(TablePrgVocabulary, ValueRecordsDefaultsAndRangesFollowTheDriverType)
{
    ScopedLanguage language{StringLanguage::Japanese};
    const struct {
        bool yp;
        const char* format;
        int order, motion, unit;
        const char* defaultText; // null: no record
        const char* range;
        int divisions;
    } cases[] = {
        {true, "VAL1_%04d%04d%04d", 0, 0, 1, "0", "-99999999～99999999", 0},
        {false, "VAL1_%04d%04d%04d", 0, 0, 1, "0", "-9999999～9999999", 0},
        {true, "VAL1_%04d%04d%04d", 0, 4, 1, "1048576", "-99999999～99999999", 0},
        {false, "VAL1_%04d%04d%04d", 0, 5, 1, "135168", "-9999999～9999999", 0},
        {false, "VAL1_%04d%04d%04d", 0, 4, 0, "90", "-6658.380～6658.380", 0},
        {true, "VAL1_%04d%04d%04d", 0, 0, 0, "0", "-8583.068～8583.068", 0},
        {false, "VAL1_%04d%04d%04d", 0, 2, 1, "0", "-540672～540672", 0},
        {false, "VAL1_%04d%04d%04d", 3, 1, 0, "0", "-360.000～360.000", 0},
        {false, "VAL1_%04d%04d%04d", 1, 6, 0, "10", "-80.00～-0.11\n0.11～80.00", 0},
        {true, "VAL1_%04d%04d%04d", 1, 0, 0, "0", "-230～230", 10},
        {false, "VAL1_%04d%04d%04d", 1, 4, 0, "1", "-180～180", 10},
        {false, "VAL1_%04d%04d%04d", 1, 3, 0, "0", "-10～10", 10},
        {false, "VAL1_%04d%04d%04d", 2, 1, 0, "2", "1.0～20.0", 0}, // any motion, any unit
        {false, "VAL1_%04d%04d%04d", 4, 1, 0, "100", "0, 50～200", 0},
        {false, "VAL1_%04d%04d%04d", 4, 2, 0, "", "", 0},
        {false, "VAL1_%04d%04d%04d", 4, 0, 0, nullptr, "", 0}, // pulse train input
        {false, "VAL2_%04d%04d%04d", 4, 0, 0, nullptr, "", 0},
        {true, "VAL2_%04d%04d%04d", 0, 3, 1, "10", "0.11～244.00", 0},
        {false, "VAL2_%04d%04d%04d", 1, 3, 1, "10", "0.11～300.00", 0},
        {false, "VAL2_%04d%04d%04d", 0, 6, 1, "1", "0.01～50.00", 0}, // whatever unit shows
        {false, "VAL2_%04d%04d%04d", 2, 2, 0, "1", "0.1～2.0", 0},
        {false, "VAL2_%04d%04d%04d", 3, 0, 0, nullptr, "", 0},
    };
    const CTablePrgVocabulary yp = Vocabulary(true);
    const CTablePrgVocabulary other = Vocabulary(false);
    EXPECT_EQ(yp.WholeTurns(), 23);
    EXPECT_EQ(other.WholeTurns(), 18);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.order << c.motion << c.unit << " yp " << c.yp);
        const CTablePrgVocabulary& v = c.yp ? yp : other;
        CTablePrgVocabulary::CValueInfo info;
        // FindValueInfo's answer must match whether the case has a default, so the combinations
        // without a record are checked as well.
        ASSERT_EQ(v.FindValueInfo(c.format, c.order, c.motion, c.unit, info), c.defaultText != nullptr);
        if (!c.defaultText)
            continue;
        EXPECT_EQ(info.defaultText, QString::fromLatin1(c.defaultText));
        EXPECT_EQ(v.RangeText(info.kind, c.divisions), QString::fromUtf8(c.range));
    }
}

// List entries compare as pairs whose second member is the item value. Pulse train input, which is
// order 4 with motion 0, has a brake list but no unit lists, and the M code list depends on the
// motion.
TEST(TablePrgVocabulary, ListsFallBackToAnyMotion)
{
    ScopedLanguage language{StringLanguage::Japanese};
    const CTablePrgVocabulary v = Vocabulary(false);
    CMBDATA_ARRAY list;
    ASSERT_TRUE(v.FindComboList("UNIT1_%04d%04d", 2, 1, list));
    EXPECT_EQ(list, (CMBDATA_ARRAY{{4525, 0}}));
    ASSERT_TRUE(v.FindComboList("UNIT2_%04d%04d", 2, 1, list));
    EXPECT_EQ(GetItemText(list, 0), QStringLiteral("秒"));
    ASSERT_TRUE(v.FindComboList("UNIT1_%04d%04d", 0, 6, list));
    EXPECT_EQ(list, (CMBDATA_ARRAY{{4525, 0}}));
    // Pulse train input: a brake list, no unit lists.
    EXPECT_TRUE(v.FindComboList("BRAKE_%04d%04d", 4, 0, list));
    EXPECT_FALSE(v.FindComboList("BRAKE_%04d%04d", 4, 1, list));
    EXPECT_FALSE(v.FindComboList("UNIT1_%04d%04d", 4, 0, list));
    EXPECT_FALSE(v.FindComboList("UNIT2_%04d%04d", 4, 0, list));
    ASSERT_TRUE(v.FindComboList("MCODE_%04d%04d", 4, 6, list));
    EXPECT_EQ(list, (CMBDATA_ARRAY{{4560, 2}}));
    ASSERT_TRUE(v.FindComboList("MCODE_%04d%04d", 4, 3, list));
    EXPECT_EQ(list.size(), 2);
    // The WAIT list is looked up by a plain key, without order or motion.
    ASSERT_TRUE(v.FindComboList(QStringLiteral("WAIT"), list));
    EXPECT_EQ(list.front().itemValue, 1);
}

// Check reads the text of the line edit named after the control id under the given parent, which
// is why the edit is named ctl1460 for id 1460. On success it returns 0, stores the normalised
// text and shows no box. On refusal it returns non-zero, leaves the output alone and shows exactly
// one box. Dwell values round to two decimals (0.125 to 0.13) and home speeds to one (12.25 to
// 12.3).
TEST(TablePrgVocabulary, ChecksAcceptNormaliseOrRefuseWithTheirMessage)
{
    ScopedLanguage language{StringLanguage::Japanese};
    const CTablePrgVocabulary yp = Vocabulary(true);
    const CTablePrgVocabulary other = Vocabulary(false);
    QWidget host;
    auto* edit = new QLineEdit(&host);
    edit->setObjectName(QStringLiteral("ctl1460"));
    ScriptedMessageBoxes boxes;
    const struct {
        bool yp;
        Kind kind;
        const char* text;
        const char* normal; // null: refused
        int box;
        int divisions;
    } cases[] = {
        {true, Kind::Pulses, "99999999", "99999999", 0, 0},
        {true, Kind::Pulses, "-99999999", "-99999999", 0, 0},
        {true, Kind::Pulses, "100000000", nullptr, 61714, 0},
        {false, Kind::Pulses, "10000000", nullptr, 61714, 0},
        {false, Kind::ContinuousSpeed, "0.05", nullptr, 3095, 0},
        {false, Kind::ContinuousSpeed, "0", nullptr, 3095, 0},
        {false, Kind::ContinuousSpeed, "-50.00", "-50", 0, 0},
        {false, Kind::GainMultiplier, "0", "0", 0, 0},
        {false, Kind::GainMultiplier, "49", nullptr, 3096, 0},
        {false, Kind::GainMultiplier, "201", nullptr, 3096, 0},
        {false, Kind::ParamNumber, "12a", nullptr, 3092, 0},
        {false, Kind::ParamNumber, "", nullptr, 3092, 0},
        {false, Kind::ParamNumber, "007", "7", 0, 0},
        {false, Kind::ParamNumber, "99999999999", nullptr, 61712, 0},
        {false, Kind::Dwell, "0.125", "0.13", 0, 0},
        {false, Kind::Dwell, "2.50", "2.5", 0, 0},
        {false, Kind::Dwell, "3.00", "3", 0, 0},
        {false, Kind::Degrees, "90.000", "90", 0, 0},
        {false, Kind::DegreesInTurn, "359.9996", "360", 0, 0},
        {false, Kind::DegreesInTurn, "360.0004", nullptr, 61715, 0},
        {true, Kind::Divisions, "230", "230", 0, 10},
        {false, Kind::Divisions, "-181", nullptr, 61714, 10},
        {false, Kind::HomeSpeed, "12.25", "12.3", 0, 0},
        {false, Kind::HomeTime, "0.05", nullptr, 61715, 0},
        {false, Kind::ParamValue, "-1.2500000", "-1.25", 0, 0},
        {false, Kind::ParamValue, "1;N999M30", nullptr, 3092, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        edit->setText(QString::fromLatin1(c.text));
        // Clearing the boxes first makes each case's box list its own.
        boxes.Clear();
        // The "before" value shows whether a refused check left the output untouched.
        QString normal = QStringLiteral("before");
        const int result = (c.yp ? yp : other).Check(c.kind, &host, 1460, c.divisions, normal);
        if (c.normal) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(normal, QString::fromLatin1(c.normal));
            EXPECT_TRUE(boxes.Records().empty());
        } else {
            EXPECT_NE(result, 0);
            EXPECT_EQ(normal, QStringLiteral("before"));
            EXPECT_EQ(boxes.Ids(), std::vector<int>{c.box});
        }
    }
}

// CellTexts gives eleven columns: number, order with its count, motion, value 1, unit 1, value 2,
// unit 2, brake with delay, M code with its bits, wait, and jump. Omitted or missing items show
// "-", and an omitted delay shows "(-)". A lost jump of -2 shows #REF!, and a continuing row shows
// the continue text instead of a number.
TEST(TablePrgVocabulary, GridTextsOfARow)
{
    ScopedLanguage language{StringLanguage::Japanese};
    const CTablePrgVocabulary v = Vocabulary(false);
    _STTABLEPARAM division = TableRow(4, TableOrder::DivisionCount, 4);
    division.divCount = 8;
    division.value1 = QStringLiteral("1");
    division.value2 = QStringLiteral("10");
    division.unit2 = 1;
    division.brake = 1;
    division.delayTime = QStringLiteral("0.5");
    division.mcodeKind = 2;
    division.mcodeBit[0] = 3;
    division.waitStart = 1;
    division.nextAction = 1;
    division.jumpNo = 2;
    EXPECT_EQ(v.CellTexts(division), (QStringList{"4", "分割数指令(8)", "インクレメンタル", "1", "分割数", "10", "rpm",
                                                  "作動(0.5)", "Mコード(3,,)", "あり", "2"}));

    _STTABLEPARAM home = TableRow(0, TableOrder::HomeReturn, 1);
    home.omit1 = home.omit2 = 1;
    home.brake = 1;
    home.omitDelay = 1;
    home.mcodeKind = 2;
    home.mcodeBit[0] = 3;
    home.mcodeBit[1] = 5;
    home.nextAction = 1;
    home.jumpNo = -2;
    EXPECT_EQ(v.CellTexts(home), (QStringList{"0", "原点復帰指令", "原点復帰(CW)", "-", "-", "-", "-", "作動(-)",
                                              "Mコード(3,5,)", "なし", "#REF!"}));

    const _STTABLEPARAM dwell = TableRow(1, TableOrder::Other, 3);
    const QStringList texts = v.CellTexts(dwell);
    EXPECT_EQ(texts[4], QStringLiteral("秒"));
    EXPECT_EQ(texts[6], QStringLiteral("-")); // no unit-2 list
    EXPECT_EQ(texts[7], QStringLiteral("-")); // no brake list
    EXPECT_EQ(texts[10], QStringLiteral("連続"));
}

// The editor's model with its fields, on the grid of a table.
class TableEditorTest : public ::testing::Test {
protected:
    // Each test starts from an opened editor; the derived fixture overrides this so it can fill
    // slots before opening.
    void SetUp() override { editor.Open(false); }

    // Lists a program in slot k and shows its rows.
    void Show(int k, const TABLEPARAM_ARRAY& rows)
    {
        editor.programs.AppendAndSelect(k, QStringLiteral("T"));
        editor.LoadTableToGrid(rows);
    }
    // Builds rows 0 to n-1 as rotations whose value1 is the row's own index, so a row's origin
    // stays visible after renumbering.
    static TABLEPARAM_ARRAY Moves(int n)
    {
        TABLEPARAM_ARRAY rows;
        for (int i = 0; i < n; ++i) {
            _STTABLEPARAM r = TableRow(static_cast<std::uint16_t>(i), TableOrder::Rotation, 0);
            r.value1 = QString::number(i);
            r.value2 = QStringLiteral("1");
            rows.append(r);
        }
        return rows;
    }
    // Changes one row's jump in a copy of the grid's rows, with nextAction 1 for a specified
    // target, and reloads them all.
    void Jump(int row, int target)
    {
        TABLEPARAM_ARRAY rows = editor.grid.Rows();
        rows[row].nextAction = 1;
        rows[row].jumpNo = static_cast<std::int16_t>(target);
        editor.LoadTableToGrid(rows);
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> n;
        for (const _STTABLEPARAM& r : editor.grid.Rows())
            n.push_back(r.rowNo);
        return n;
    }
    int JumpOf(int index) const { return editor.grid.Rows()[index].jumpNo; }
    // fields.Choose takes an item index, so this looks up the index whose data equals the code. A
    // code that is in no item selects nothing.
    void Choose(int id, int code)
    {
        const F::List* list = editor.fields.FindList(id);
        for (qsizetype i = 0; i < list->items.size(); ++i)
            if (list->items[i].data == code)
                editor.fields.Choose(id, static_cast<int>(i));
    }
    bool Enabled(int id) const { return editor.IsEnabled(id); }

    // Members are built in declaration order and torn down in reverse, so the language and the
    // scripted boxes outlive the editor.
    ScopedLanguage language{StringLanguage::Japanese};
    ScriptedMessageBoxes boxes;
    CTablePrgEditor editor;
};

// SetRowDefaults enables the fields and fills the default values for an order and motion. The
// delay, jump and third-bit fields stay disabled whatever the row, until a brake, a specified next
// action or a second bit is chosen. Bits are enabled only for M code output, where the kind
// defaults to 2 and bit 1 to 0; elsewhere bit 1 reads -1.
TEST_F(TableEditorTest, EnablingAndDefaultsFollowTheRowKind)
{
    Show(0, {});
    const struct {
        int order, motion;
        bool divCount, value1, value2, unit1, unit2, brake, omitShown, bits;
        const char* v1;
        const char* v2;
        int mcode, wait;
    } cases[] = {
        {0, 0, false, true, true, true, true, true, false, false, "0", "1", 0, 1},
        {0, 4, false, true, true, true, true, true, false, false, "90", "1", 0, 1},
        {0, 6, false, true, true, true, true, true, false, false, "10", "1", 0, 1},
        {1, 0, true, true, true, true, true, true, false, false, "0", "1", 0, 1},
        {2, 1, false, false, false, false, false, true, true, false, "2", "1", 0, 1},
        {3, 1, false, true, false, true, false, false, false, false, "0", "", 0, 1},
        {4, 0, false, false, false, false, false, true, false, false, "", "", 0, 0},
        {4, 1, false, true, false, true, false, false, false, false, "100", "", 0, 0},
        {4, 2, false, true, true, false, false, false, false, false, "", "", 0, 0},
        {4, 3, false, true, false, true, false, false, false, false, "1", "", 0, 0},
        {4, 6, false, false, false, false, false, false, false, true, "", "", 2, 0},
        {4, 7, false, false, false, false, false, false, false, false, "", "", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " motion " << c.motion);
        editor.fields.SetRowDefaults(c.order, c.motion);
        EXPECT_EQ(Enabled(F::IdDivCount), c.divCount);
        EXPECT_EQ(Enabled(F::IdDivLabel), c.divCount);
        EXPECT_EQ(Enabled(F::IdValue1), c.value1);
        EXPECT_EQ(Enabled(F::IdValue2), c.value2);
        EXPECT_EQ(Enabled(F::IdUnit1), c.unit1);
        EXPECT_EQ(Enabled(F::IdUnit2), c.unit2);
        EXPECT_EQ(Enabled(F::IdBrake), c.brake);
        EXPECT_EQ(editor.IsVisible(F::IdOmit1), c.omitShown);
        EXPECT_EQ(Enabled(F::IdBit1), c.bits);
        EXPECT_FALSE(Enabled(F::IdBit3));
        EXPECT_FALSE(Enabled(F::IdDelay));
        EXPECT_FALSE(Enabled(F::IdJump));
        EXPECT_EQ(editor.fields.value1.text, QString::fromLatin1(c.v1));
        EXPECT_EQ(editor.fields.value2.text, QString::fromLatin1(c.v2));
        EXPECT_EQ(editor.fields.mcode.Code(), c.mcode);
        EXPECT_EQ(editor.fields.wait.Code(), c.wait);
        EXPECT_EQ(editor.fields.bit1.Code(), c.bits ? 0 : -1);
    }
    // The division count row shows its count and units.
    editor.fields.SetRowDefaults(1, 0);
    EXPECT_EQ(editor.fields.divCount.text, QStringLiteral("4"));
    EXPECT_EQ(editor.fields.unit1.CurrentText(), QStringLiteral("分割数"));
    EXPECT_EQ(editor.fields.unit2.CurrentText(), QStringLiteral("秒"));
    EXPECT_EQ(editor.fields.wait.CurrentText(), QStringLiteral("あり"));
    // No program: nothing of the row can be edited, the labels stay as they were.
    editor.DeleteProgram();
    EXPECT_FALSE(Enabled(F::IdOrder));
    EXPECT_FALSE(Enabled(CTablePrgEditor::IdConfirm));
    EXPECT_FALSE(Enabled(CTablePrgEditor::IdGrid));
    EXPECT_TRUE(Enabled(CTablePrgEditor::IdNew));
    EXPECT_TRUE(Enabled(F::IdDivLabel));
}

// A division count text that differs from the current one resets value 1 and value 2 to their
// defaults and changes the range. For example, 12 divisions times 18 whole turns gives -216～216.
// Setting the same text again changes nothing.
TEST_F(TableEditorTest, FieldsReactToTheUser)
{
    Show(0, {});
    F& f = editor.fields;
    Choose(F::IdOrder, 1);
    f.SetText(F::IdValue1, QStringLiteral("3"));
    f.SetText(F::IdDivCount, QStringLiteral("4")); // the same text: nothing changes
    EXPECT_EQ(f.value1.text, QStringLiteral("3"));
    f.SetText(F::IdDivCount, QStringLiteral("12"));
    EXPECT_EQ(f.value1.text, QStringLiteral("0"));
    EXPECT_EQ(f.value2.text, QStringLiteral("1"));
    EXPECT_EQ(f.Explanation(F::IdValue1), QStringLiteral("-216～216"));

    Choose(F::IdOrder, 0);
    Choose(F::IdMotion, 4);
    // Choosing unit code 1 replaces value 1 with that unit's default.
    Choose(F::IdUnit1, 1);
    EXPECT_EQ(f.value1.text, QStringLiteral("135168"));
    EXPECT_EQ(f.Explanation(F::IdUnit1), QStringLiteral("設定値1の単位をパルスにします。"));

    // The bit fields enable one after another: bit 3 only while bit 2 is set. Index 0 of bit 2's
    // list is blank, so blanking bit 2 also clears and disables bit 3.
    Choose(F::IdMCode, 2);
    EXPECT_TRUE(Enabled(F::IdBit1) && Enabled(F::IdBit2) && Enabled(F::IdBitsLabel));
    EXPECT_EQ(f.bit1.CurrentText(), QStringLiteral("0"));
    EXPECT_EQ(f.bit2.CurrentText(), QStringLiteral(" "));
    EXPECT_FALSE(Enabled(F::IdBit3));
    f.Choose(F::IdBit2, 4);
    EXPECT_TRUE(Enabled(F::IdBit3));
    f.Choose(F::IdBit3, 2);
    f.Choose(F::IdBit2, 0); // blank again: the third goes blank too
    EXPECT_FALSE(Enabled(F::IdBit3));
    EXPECT_EQ(f.bit3.current, 0);

    // A brake apply enables the delay fields, and ticking omit-delay disables the delay text
    // again.
    Choose(F::IdBrake, 1);
    EXPECT_TRUE(Enabled(F::IdDelay) && Enabled(F::IdOmitDelay) && Enabled(F::IdDelayLabel));
    f.Click(F::IdOmitDelay, true);
    EXPECT_FALSE(Enabled(F::IdDelay));

    // A specified next action enables the jump list, starting at code 0.
    Choose(F::IdNext, 1);
    EXPECT_TRUE(Enabled(F::IdJump));
    EXPECT_EQ(f.jump.Code(), 0);

    // Home return: both values omitted until a box is unticked.
    Choose(F::IdOrder, 2);
    EXPECT_FALSE(Enabled(F::IdValue1));
    f.Click(F::IdOmit1, false);
    EXPECT_TRUE(Enabled(F::IdValue1) && Enabled(F::IdUnit1));
    EXPECT_FALSE(Enabled(F::IdValue2));

    // Choosing M code output only sets the kind with bit 0.
    Choose(F::IdOrder, 4);
    Choose(F::IdMotion, 6);
    EXPECT_EQ(f.mcode.Code(), 2);
    EXPECT_EQ(f.bit1.Code(), 0);
    Choose(F::IdMotion, 7);
    EXPECT_EQ(f.mcode.CurrentText(), QStringLiteral("分割位置出力"));
}

// OnConfirmRow checks the fields in order and stops at the first failure. It shows one box,
// requests focus for that field and adds nothing to the grid: the count 256 fails first, then,
// once it is corrected, the delay of 0. On success the row is stored under the next number with
// its texts normalised, focus returns to the order field, and a new blank row becomes current.
TEST_F(TableEditorTest, ConfirmChecksFieldsInOrderAndWritesNothingOnFailure)
{
    Show(0, Moves(2));
    // Grid row 1 holds data row 0, so with two rows the blank row is grid row 3.
    editor.grid.SetRow(3); // the blank row
    editor.LoadSelectedRow();
    F& f = editor.fields;
    Choose(F::IdOrder, 1);
    f.SetText(F::IdDivCount, QStringLiteral("256"));
    Choose(F::IdBrake, 1);
    f.SetText(F::IdDelay, QStringLiteral("0.500"));
    Choose(F::IdNext, 1);
    editor.OnConfirmRow();
    EXPECT_EQ(boxes.Ids(), std::vector<int>{61714});
    EXPECT_EQ(editor.TakeFocusRequest(), F::IdDivCount);
    EXPECT_EQ(editor.grid.Rows().size(), 2);

    f.SetText(F::IdDivCount, QStringLiteral("6"));
    f.SetText(F::IdValue1, QStringLiteral("2"));
    f.SetText(F::IdDelay, QStringLiteral("0"));
    boxes.Clear();
    editor.OnConfirmRow();
    EXPECT_EQ(boxes.Ids(), std::vector<int>{61715});
    EXPECT_EQ(editor.TakeFocusRequest(), F::IdDelay);

    // A jump to the row itself is accepted although it is not yet confirmed.
    f.SetText(F::IdDelay, QStringLiteral("0.500"));
    // Code 2 is the number this row will get, so it is a valid target before the row exists.
    f.jump.SelectCode(2);
    boxes.Clear();
    editor.OnConfirmRow();
    EXPECT_TRUE(boxes.Records().empty());
    ASSERT_EQ(editor.grid.Rows().size(), 3);
    const _STTABLEPARAM row = editor.grid.Rows()[2];
    EXPECT_EQ(row.rowNo, 2);
    EXPECT_EQ(row.divCount, 6);
    EXPECT_EQ(row.value1, QStringLiteral("2"));
    EXPECT_EQ(row.delayTime, QStringLiteral("0.5"));
    EXPECT_EQ(row.jumpNo, 2);
    EXPECT_EQ(editor.TakeFocusRequest(), F::IdOrder);
    // The new blank row is current; the blank row is offered only to itself.
    EXPECT_EQ(editor.grid.Row(), 4);
    editor.grid.SetRow(1);
    editor.LoadSelectedRow();
    Choose(F::IdNext, 1);
    // From row 1 the list offers the three confirmed rows 0 to 2; the blank row's number is left
    // out.
    EXPECT_EQ(editor.fields.jump.items.size(), 3);
}

// A parameter-4 change read from text keeps value 1 and value 2 enabled although both omit flags
// are set. Confirmed unchanged, it is written back as the same block, under slot 1 with the memo
// "T" given when it was listed.
TEST_F(TableEditorTest, ParameterFourChangeStaysEditable)
{
    // Read back from its text a parameter-4 change carries the omit flags.
    _STTABLEDATA program;
    ASSERT_EQ(editor.codec.NcTextToTableData(QStringLiteral("P:O1;N0G79S4P2;N999M30;"), program), 1);
    ASSERT_EQ(program.rows.size(), 1);
    EXPECT_EQ(program.rows[0].omit1, 1);
    Show(1, program.rows);
    EXPECT_TRUE(Enabled(F::IdValue1));
    EXPECT_TRUE(Enabled(F::IdValue2));
    editor.OnConfirmRow();
    const _STTABLEPARAM row = editor.grid.Rows()[0];
    EXPECT_EQ(row.value1, QStringLiteral("4"));
    EXPECT_EQ(row.value2, QStringLiteral("2"));
    ASSERT_TRUE(editor.Close());
    EXPECT_EQ(editor.programs.programTexts[1], QStringLiteral("T:O1;N0G79S4P2;N999M30;"));
}

// GridRows is the number of rows plus 2 (a header and the blank row) until the limit of 92. Insert
// and Paste return 0 on success, and otherwise the non-zero id each case expects. They may bring
// the table to at most 90 rows: 88 + 2 is accepted, while 88 + 3 and 90 + 1 are refused. Only
// confirming the blank row reaches 91.
TEST_F(TableEditorTest, RowLimitsAtNinetyOneRows)
{
    const struct {
        int rows;      // confirmed rows shown
        int clipboard; // rows copied before pasting
        int gridRows;
        UINT insert, paste;
    } cases[] = {
        {91, 1, 92, 3085, 3085}, // no blank row left
        {90, 1, 92, 3085, 3085},
        {88, 2, 90, 0, 0},
        {88, 3, 90, 0, 3085},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        Show(0, Moves(c.rows));
        EXPECT_EQ(editor.grid.GridRows(), c.gridRows);
        // SetPosition(1, n) selects grid rows 1 to n, which are data rows 0 to n-1.
        editor.grid.SetPosition(1, c.clipboard);
        ASSERT_EQ(editor.grid.Copy(), 0u);
        EXPECT_EQ(editor.grid.Paste(), c.paste);
        if (c.paste == 0) {
            EXPECT_EQ(editor.grid.GridRows(), 92);
        }
        Show(0, Moves(c.rows));
        EXPECT_EQ(editor.grid.Insert(), c.insert);
        // Insert mode is entered only when Insert succeeds.
        EXPECT_EQ(editor.grid.InsertMode(), c.insert == 0);
    }
    // Deleting one of 91 rows brings the blank row back.
    Show(0, Moves(91));
    editor.grid.SetRow(5);
    editor.OnRowDelete();
    EXPECT_EQ(editor.grid.GridRows(), 92);
    EXPECT_TRUE(editor.grid.HasBlankRow());
    // With 90 rows left, the blank row returns at grid row 91 and becomes current.
    EXPECT_EQ(editor.grid.Row(), 91);
    // With 90 rows the blank row is still confirmed as row 90, and no new one follows.
    Show(0, Moves(90));
    editor.grid.SetRow(91);
    editor.LoadSelectedRow();
    // The blank row is confirmed as row 90, which fills the table, so no new blank row is added.
    editor.OnConfirmRow();
    EXPECT_EQ(editor.grid.Rows().size(), 91);
    EXPECT_EQ(editor.grid.Rows().back().rowNo, 90);
    EXPECT_FALSE(editor.grid.HasBlankRow());
    EXPECT_EQ(editor.grid.GridRows(), 92);
}

// Inserting a gap before row 5 raises every number from 5 upward and every jump to those rows, so
// 5 becomes 6 and 7 becomes 8. While the gap is open the grid and closing are disabled, and Close
// refuses. Pressing insert again cancels and restores numbers and jumps. Deleting row 5 turns
// jumps to it into -2, shown as #REF!, and lowers jumps to later rows by one.
TEST_F(TableEditorTest, InsertionsAndDeletionsCarryJumpsAlong)
{
    Show(0, Moves(9));
    Jump(0, 5);
    Jump(1, 7);
    editor.grid.SetRow(6); // row 5
    editor.OnRowInsert();
    EXPECT_TRUE(editor.grid.InsertMode());
    EXPECT_EQ(JumpOf(0), 6);
    EXPECT_EQ(JumpOf(1), 8);
    EXPECT_EQ(editor.grid.RowAt(6), nullptr);
    EXPECT_EQ(editor.grid.RowAt(7)->value1, QStringLiteral("5"));
    EXPECT_EQ(editor.InsertButtonText(), QStringLiteral("挿入取消"));
    EXPECT_FALSE(Enabled(CTablePrgEditor::IdGrid));
    EXPECT_FALSE(Enabled(CTablePrgEditor::IdClose));
    EXPECT_TRUE(Enabled(CTablePrgEditor::IdConfirm));
    EXPECT_FALSE(editor.Close()); // never stored with the gap
    // Cancelling the insertion gives the numbers and jumps back.
    editor.OnRowInsert();
    EXPECT_FALSE(editor.grid.InsertMode());
    EXPECT_EQ(JumpOf(0), 5);
    EXPECT_EQ(JumpOf(1), 7);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    // Deleting row 5: the jump to it is lost, the one to 7 follows.
    editor.grid.SetRow(6);
    editor.OnRowDelete();
    EXPECT_EQ(JumpOf(0), -2);
    EXPECT_EQ(JumpOf(1), 6);
    // Grid row 1 is data row 0, whose jump to the deleted row is now lost.
    EXPECT_EQ(editor.GridRowTexts(1)[10], QStringLiteral("#REF!"));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // A confirmed insertion takes the row at its place.
    editor.grid.SetRow(2);
    editor.OnRowInsert();
    editor.fields.SetText(F::IdValue1, QStringLiteral("45"));
    editor.OnConfirmRow();
    EXPECT_FALSE(editor.grid.InsertMode());
    EXPECT_EQ(editor.grid.Rows()[1].value1, QStringLiteral("45"));
    EXPECT_EQ(editor.grid.Rows()[2].value1, QStringLiteral("1"));
    EXPECT_EQ(JumpOf(2), 7);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// Copy, cut and delete each refuse a selection that includes the blank row, with their own box,
// and leave the rows unchanged. Copied rows lose their jumps (-2) in the clipboard. Pasting above
// row 1 shifts the later rows and their targets, so the old row 3 becomes row 5 with target 3.
TEST_F(TableEditorTest, CopiedAndCutRowsLoseTheirJumps)
{
    Show(0, Moves(5));
    Jump(3, 1);
    Jump(4, 3);
    const struct {
        void (CTablePrgEditor::*operation)();
        int box;
    } blanks[] = {{&CTablePrgEditor::OnRowCopy, 3082}, {&CTablePrgEditor::OnRowCut, 3083},
                  {&CTablePrgEditor::OnRowDelete, 3084}};
    // The same selection of row 4 and the blank row is used for each operation, so each box comes
    // from that refusal alone.
    for (const auto& b : blanks) {
        editor.grid.SetPosition(5, 6); // row 4 and the blank row
        boxes.Clear();
        (editor.*b.operation)();
        EXPECT_EQ(boxes.Ids(), std::vector<int>{b.box});
        EXPECT_EQ(editor.grid.Rows().size(), 5);
    }

    editor.grid.SetPosition(4, 5); // rows 3 and 4
    editor.OnRowCopy();
    EXPECT_EQ(editor.grid.Clipboard()[0].jumpNo, -2);
    EXPECT_EQ(editor.grid.Clipboard()[1].jumpNo, -2);
    EXPECT_TRUE(Enabled(CTablePrgEditor::IdPaste));
    editor.grid.SetRow(2); // paste above row 1
    editor.OnRowPaste();
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(editor.GridRowTexts(2)[10], QStringLiteral("#REF!"));
    EXPECT_EQ(JumpOf(5), 3); // the old row 3 jumped to row 1, now 3
    EXPECT_EQ(JumpOf(6), 5);

    // A row with a lost target refuses every program operation.
    editor.programs.AppendAndSelect(9, QStringLiteral("other"));
    editor.programs.Select(0);
    boxes.Clear();
    // Switching to program 1 is refused and the selection stays at 0. Close is refused in the same
    // way, and each refusal shows one box.
    editor.SelectProgram(1);
    EXPECT_EQ(editor.programs.Selected(), 0);
    EXPECT_FALSE(editor.Close());
    EXPECT_EQ(boxes.Ids(), (std::vector<int>{3086, 3086}));

    // Cutting the pasted rows puts them in the clipboard, jumps lost.
    editor.grid.SetPosition(2, 3);
    editor.OnRowCut();
    EXPECT_EQ(editor.grid.Clipboard().size(), 2);
    EXPECT_EQ(editor.grid.Clipboard()[0].value1, QStringLiteral("3"));
    // Cutting the two pasted rows removes the only lost jumps, restores the earlier numbers and
    // targets, and lets the table be stored.
    EXPECT_FALSE(editor.grid.HasInvalidJump());
    EXPECT_EQ(JumpOf(3), 1);
    EXPECT_EQ(JumpOf(4), 3);
    EXPECT_TRUE(editor.Close());
}

// A table read with rows 5, 6 and 7 is shown as rows 0 to 2, with the jumps moved along: J70 (row
// 7) becomes 2 and J50 (row 5) becomes 0.
TEST_F(TableEditorTest, TablesNotNumberedFromZeroAreRenumberedWithTheirJumps)
{
    _STTABLEDATA program;
    ASSERT_EQ(editor.codec.NcTextToTableData(
                  QStringLiteral("R:O2;N50G105;N51G11;N52G90;N53M69;N54A1F1;N59J70;N60G4P1;N70G4P2;N79J50;N999M30;"),
                  program),
              1);
    Show(2, program.rows);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(JumpOf(0), 2);
    EXPECT_EQ(JumpOf(2), 0);
    // Column 0 of grid row 1 shows the new number of the first row.
    EXPECT_EQ(editor.GridRowTexts(1)[0], QStringLiteral("0"));
    EXPECT_EQ(editor.fields.value1.text, QStringLiteral("1")); // row 0 shown, not defaults
}

// The editor opened on the slots of an edit data.
class TableProgramsTest : public TableEditorTest {
protected:
    // Left empty so each test can fill slots before opening.
    void SetUp() override {}
    // Writes the given texts into their slots, opens the editor and shows what it found. The
    // result says whether any table program was found, which is false for no texts.
    bool Open(std::initializer_list<std::pair<int, const char*>> texts)
    {
        for (const auto& [k, text] : texts)
            editor.programs.programTexts[static_cast<size_t>(k)] = QString::fromUtf8(text);
        const bool found = editor.Open(false);
        editor.ShowOpened();
        return found;
    }
    const QString& Text(int k) const { return editor.programs.programTexts[static_cast<size_t>(k)]; }
};

// Only slots read as table programs are listed (slot 7's text is not), and the last one found is
// selected. A program is stored under its slot's number whatever its O number said, so slot 9's
// O1234 becomes O9 while slot 5's O7 becomes O5. Slot 7's text is left as it was, and one box
// appears over the whole test.
TEST_F(TableProgramsTest, ProgramsAreReadAndWrittenInTheirOwnSlot)
{
    ASSERT_TRUE(Open({{5, "A:O7;N0G4P1;N999M30;"}, {7, "B:O7;N1M30;"}, {9, "C:O1234;N0G4P2;N999M30;"}}));
    ASSERT_EQ(editor.programs.Entries().size(), 2);
    EXPECT_EQ(editor.programs.Entries()[0], (CTablePrgPrograms::Entry{5, QStringLiteral("A")}));
    EXPECT_EQ(editor.programs.Entries()[1], (CTablePrgPrograms::Entry{9, QStringLiteral("C")}));
    EXPECT_EQ(editor.programs.Selected(), 1); // the last one found
    EXPECT_EQ(editor.grid.Rows()[0].value1, QStringLiteral("2"));

    editor.SelectProgram(0); // stores program 9 under its slot number
    EXPECT_EQ(Text(9), QStringLiteral("C:O9;N0G4P2;N999M30;"));
    EXPECT_EQ(editor.grid.Rows()[0].value1, QStringLiteral("1"));
    ASSERT_TRUE(editor.Close());
    EXPECT_EQ(Text(5), QStringLiteral("A:O5;N0G4P1;N999M30;"));
    EXPECT_EQ(Text(7), QStringLiteral("B:O7;N1M30;"));
    EXPECT_EQ(boxes.Ids(), std::vector<int>{3094});
}

TEST_F(TableProgramsTest, ProgramOperationsAskBeforeTakingAUsedNumber)
{
    // The scripted IDCANCEL answers one box only, so the second MayTake(2) is accepted.
    // ChangeProgram moves the table to the new memo on the same number and empties the slot until
    // the next store.
    ASSERT_TRUE(Open({{2, "A:O2;N0G4P1;N999M30;"}, {4, "nc:O4;N1M30;"}}));
    // Only a new memo: the program's own number is listed, so it asks.
    EXPECT_TRUE(editor.MayTake(3));
    EXPECT_TRUE(boxes.Records().empty());
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(editor.MayTake(2));
    EXPECT_TRUE(editor.MayTake(2));
    editor.ChangeProgram(2, QStringLiteral("A2"));
    EXPECT_TRUE(Text(2).isEmpty()); // written again at the next store
    EXPECT_EQ(editor.programs.Entries().size(), 1);
    EXPECT_EQ(editor.grid.Rows().size(), 1);

    // A new program on a slot holding an NC program empties it at once.
    EXPECT_TRUE(editor.MayTake(4));
    // NewProgram stores the table shown before, so slot 2 now holds its text under the memo "A2",
    // and the new program's table starts empty.
    editor.NewProgram(4, QStringLiteral("N"));
    EXPECT_TRUE(Text(4).isEmpty());
    EXPECT_EQ(Text(2), QStringLiteral("A2:O2;N0G4P1;N999M30;"));
    EXPECT_TRUE(editor.grid.Rows().isEmpty());

    editor.CopyProgram(6, QStringLiteral("copy")); // stores the empty table of 4
    EXPECT_TRUE(Text(4).isEmpty());
    // Program 0 is slot 2's table, so copying it to slot 8 writes its rows there under the memo
    // "copy" when the editor is closed.
    editor.SelectProgram(0);
    editor.CopyProgram(8, QStringLiteral("copy"));
    ASSERT_TRUE(editor.Close());
    EXPECT_EQ(Text(8), QStringLiteral("copy:O8;N0G4P1;N999M30;"));
    EXPECT_TRUE(Text(6).isEmpty()); // closing an empty table leaves the slot empty

    // Deleting leaves no program selected.
    editor.DeleteProgram();
    EXPECT_TRUE(Text(8).isEmpty());
    EXPECT_EQ(editor.programs.Selected(), -1);
    boxes.Clear();
    // With no program selected, HasProgram shows one box with its caption and requests focus on
    // the program number field.
    EXPECT_FALSE(editor.HasProgram());
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].id, 3049);
    EXPECT_EQ(boxes.Records()[0].caption, LoadStringId(3053));
    EXPECT_EQ(editor.TakeFocusRequest(), CTablePrgEditor::IdProgramNo);
}

// Rows are shifted to start at 0, jumps with them, because the editor renumbers other tables, so a
// table starting at row 5 with a jump to 7 gets a jump to 2. ':' is removed from the memo because
// a memo holding it is no table program.
TEST_F(TableProgramsTest, WhatTheEditorWritesItReadsBackUnchanged)
{
    // Random tables as the writer makes them, numbered from row 0.
    RandomTablePrograms random(19);
    for (int n = 0; n < 60; ++n) {
        _STTABLEDATA p = random.Next();
        const int first = p.rows.isEmpty() ? 0 : p.rows.front().rowNo;
        for (_STTABLEPARAM& r : p.rows) {
            r.rowNo = static_cast<std::uint16_t>(r.rowNo - first);
            if (r.jumpNo >= 0)
                r.jumpNo = static_cast<std::int16_t>(r.jumpNo - first);
        }
        p.memo.remove(u':');
        // The writer's text of what the reader makes of the writer's text:
        // jumps the writer dropped read back as "continue".
        QString written;
        editor.codec.TableDataToNcText(p, written);
        _STTABLEDATA read;
        if (!editor.codec.NcTextToTableData(written, read))
            continue; // a parameter-4 change to a value the reader refuses
        QString text;
        editor.codec.TableDataToNcText(read, text);
        CTablePrgEditor reader;
        // Each program goes into the slot of its own number, as the editor stores programs under
        // their slot numbers.
        reader.programs.programTexts[p.prgNo] = text;
        // Alternating the Open flag exercises both of its forms on these texts.
        ASSERT_TRUE(reader.Open(n % 2 == 0)) << text.toStdString();
        reader.ShowOpened();
        ASSERT_TRUE(reader.Close());
        // A table without rows is stored as no program.
        EXPECT_EQ(reader.programs.programTexts[p.prgNo].toStdString(),
                  p.rows.isEmpty() ? std::string() : text.toStdString());
    }
}

// Builds four rows through the fields alone, relying on the defaults of each order, and expects
// the exact text stored in slot 3. Each row writes its blocks from 10n, with a wait M0 at
// sub-block 8 only for rows that wait, and J to the next row or its target at sub-block 9.
TEST_F(TableProgramsTest, RowsComposedInTheFieldsBecomeTheProgramText)
{
    ASSERT_FALSE(Open({}));
    editor.AddFirstProgram(3, QStringLiteral("Tbl"));
    editor.ShowOpened();
    F& f = editor.fields;
    // Row 0: absolute rotation to 90 degrees in 1 s, waiting for the start input.
    f.SetText(F::IdValue1, QStringLiteral("90.000"));
    // Only value 1 is typed; the other fields keep their defaults, and "90.000" is written as A90.
    editor.OnConfirmRow();
    // Row 1: a dwell of 0.5 s.
    Choose(F::IdOrder, 4);
    Choose(F::IdMotion, 3);
    f.SetText(F::IdValue1, QStringLiteral("0.50"));
    editor.OnConfirmRow();
    // Row 2: M code output of bits 3 and 5.
    Choose(F::IdOrder, 4);
    Choose(F::IdMotion, 6);
    // Bit 2's list starts with a blank, so its index 6 is bit 5, while bit 1's index 3 is bit 3.
    f.Choose(F::IdBit1, 3);
    f.Choose(F::IdBit2, 6);
    editor.OnConfirmRow();
    // Row 3: back to row 0.
    Choose(F::IdNext, 1);
    // SelectCode picks the jump by its target row number, here row 0, unlike Choose, which takes
    // an index.
    f.jump.SelectCode(0);
    editor.OnConfirmRow();
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_EQ(editor.GridRowTexts(3)[8], QStringLiteral("Mコード(3,5,)"));
    // Grid row 4 is row 3, whose jump column shows its target row 0.
    EXPECT_EQ(editor.GridRowTexts(4)[10], QStringLiteral("0"));
    ASSERT_TRUE(editor.Close());
    const QString text = Text(3);
    EXPECT_EQ(text, QStringLiteral("Tbl:O3;N0G105;N1G11;N2G90;N3M69;N4A90F1;N8M0;N9J10;N10G4P0.5;N19J20;N20M23M25;"
                                   "N29J30;N30G105;N31G11;N32G90;N33M69;N34A0F1;N38M0;N39J0;N999M30;"));

    // Read back: the same rows, shown in the same fields.
    CTablePrgEditor again;
    again.programs.programTexts[3] = text;
    ASSERT_TRUE(again.Open(false));
    again.ShowOpened();
    EXPECT_EQ(again.grid.Rows(), editor.grid.Rows());
    EXPECT_EQ(again.fields.value1.text, QStringLiteral("90"));
}

} // namespace
