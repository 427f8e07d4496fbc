/*
 * Holds the driver type's limits and two keyed tables: combo lists (pairs of string id and item
 * code), keyed by a list name and the order and motion codes, and value infos (default text and
 * ValueKind), keyed by order, motion and unit. Lookups try the exact key and then keys with kAny
 * in place of the motion or unit. SetLimits has to run before BuildValueMaps, since a default text
 * is formatted from pulsesPerTurn while the map is built. RangeText and Check give each ValueKind
 * the same limits, CellTexts turns a row into grid texts and ColumnTexts gives the texts each
 * column can hold at their longest.
 */
#include "generators/TablePrgVocabulary.h"

#include "platform/Format.h"
#include "platform/StringTable.h"

namespace {

constexpr int kAny = CTablePrgVocabulary::kAny;

// Codes are padded to four digits, so order 0 and motion 6 give the key "UNIT1_00000006".
QString Key(const char* format, int a) { return Format(QString::fromLatin1(format), a); }
QString Key(const char* format, int a, int b) { return Format(QString::fromLatin1(format), a, b); }
QString Key(const char* format, int a, int b, int c) { return Format(QString::fromLatin1(format), a, b, c); }

QString Fixed(int decimals, double value) { return Format("%.*f", decimals, value); }

} // namespace

void CTablePrgVocabulary::SetLimits(bool yp)
{
    // These feed RangeText, Check and the quarter-turn default; maxRpm, for example, is 244 with
    // the flag and 300 without.
    maxPulse = yp ? 99999999 : 9999999;
    pulsesPerTurn = yp ? 4194304 : 540672;
    maxDegree = yp ? 8583.068 : 6658.38;
    maxRpm = yp ? 244 : 300;
}

void CTablePrgVocabulary::BuildComboMaps()
{
    // Each loader adds entries by key, and an insert with a key already present replaces its list.
    LoadOrderCombo();
    LoadMoveCombos();
    LoadUnit1Combos();
    LoadUnit2Combos();
    LoadBrakeCombos();
    LoadMCodeCombos();
    LoadWaitCombo();
    LoadNextCombo();
}

void CTablePrgVocabulary::BuildValueMaps()
{
    // These read pulsesPerTurn, so they take the limits set before the call.
    LoadValue1Info();
    LoadValue2Info();
}

void CTablePrgVocabulary::LoadOrderCombo()
{
    m_comboLists.insert(QStringLiteral("ORDER"), {{4531, 0}, {4532, 1}, {4533, 2}, {4534, 3}, {4535, 4}});
}

void CTablePrgVocabulary::LoadMoveCombos()
{
    // Orders 0 and 1 share motions 0 to 6; MotionList looks up only the order's own key, with no
    // kAny fallback.
    const CMBDATA_ARRAY moves = {{4536, 0}, {4537, 1}, {4538, 2}, {4539, 3}, {4540, 4}, {4541, 5}, {4542, 6}};
    m_comboLists.insert(Key("MOVE_%04d", 0), moves);
    m_comboLists.insert(Key("MOVE_%04d", 1), moves);
    m_comboLists.insert(Key("MOVE_%04d", 2), {{4545, 0}, {4546, 1}, {4547, 2}});
    m_comboLists.insert(Key("MOVE_%04d", 3), {{4543, 0}, {4544, 1}});
    m_comboLists.insert(Key("MOVE_%04d", 4),
                        {{4548, 0}, {4549, 1}, {4550, 2}, {4551, 3}, {4552, 4}, {4553, 5}, {4554, 6}, {4555, 7}});
}

void CTablePrgVocabulary::LoadUnit1Combos()
{
    const CMBDATA_ARRAY angle = {{4566, 0}, {4567, 1}};
    const CMBDATA_ARRAY rpm = {{4525, 0}};
    // The motion-6 entries win over the kAny ones for orders 0 and 1, because the exact key is
    // tried first. Order 4 has lists only for motions 1 and 3, so its other motions show "-" in
    // the unit column.
    m_comboLists.insert(Key("UNIT1_%04d%04d", 0, kAny), angle);
    m_comboLists.insert(Key("UNIT1_%04d%04d", 0, 6), rpm);
    m_comboLists.insert(Key("UNIT1_%04d%04d", 1, kAny), {{4793, 0}});
    m_comboLists.insert(Key("UNIT1_%04d%04d", 1, 6), rpm);
    m_comboLists.insert(Key("UNIT1_%04d%04d", 2, kAny), rpm);
    m_comboLists.insert(Key("UNIT1_%04d%04d", 3, kAny), angle);
    m_comboLists.insert(Key("UNIT1_%04d%04d", 4, 1), {{4526, 0}});
    m_comboLists.insert(Key("UNIT1_%04d%04d", 4, 3), {{4568, 0}});
}

void CTablePrgVocabulary::LoadUnit2Combos()
{
    // Unit code 0 and 1 here match the time and speed kinds LoadValue2Info files under units 0 and
    // 1.
    const CMBDATA_ARRAY timeOrSpeed = {{4568, 0}, {4525, 1}};
    m_comboLists.insert(Key("UNIT2_%04d%04d", 0, kAny), timeOrSpeed);
    m_comboLists.insert(Key("UNIT2_%04d%04d", 1, kAny), timeOrSpeed);
    m_comboLists.insert(Key("UNIT2_%04d%04d", 2, kAny), {{4568, 0}});
}

void CTablePrgVocabulary::LoadBrakeCombos()
{
    const CMBDATA_ARRAY brake = {{4556, 0}, {4557, 1}};
    // Order 4 gets the brake list only for motion 0, and order 3 gets none, so their other rows
    // show "-" as brake.
    for (const auto& [order, motion] : {std::pair{0, kAny}, {1, kAny}, {2, kAny}, {4, 0}})
        m_comboLists.insert(Key("BRAKE_%04d%04d", order, motion), brake);
}

void CTablePrgVocabulary::LoadMCodeCombos()
{
    const CMBDATA_ARRAY noneOrM = {{4558, 0}, {4560, 2}};
    for (int order : {0, 2, 3, 4})
        m_comboLists.insert(Key("MCODE_%04d%04d", order, kAny), noneOrM);
    m_comboLists.insert(Key("MCODE_%04d%04d", 1, kAny), {{4558, 0}, {4559, 1}, {4560, 2}});
    // Motions 6 and 7 of order 4 get a single-item list that replaces the kAny list for those
    // motions.
    m_comboLists.insert(Key("MCODE_%04d%04d", 4, 6), {{4560, 2}});
    m_comboLists.insert(Key("MCODE_%04d%04d", 4, 7), {{4559, 1}});
}

// Code 1 is listed before code 0, so the first item shown carries code 1.
void CTablePrgVocabulary::LoadWaitCombo() { m_comboLists.insert(QStringLiteral("WAIT"), {{4561, 1}, {4562, 0}}); }

void CTablePrgVocabulary::LoadNextCombo() { m_comboLists.insert(QStringLiteral("NEXT"), {{4563, 0}, {4564, 1}}); }

// For orders 0 and 3, unit 0 gives a degree kind and unit 1 a pulse kind.
void CTablePrgVocabulary::LoadValue1Info()
{
    auto add = [this](int order, int motion, int unit, const QString& defaultText, ValueKind kind) {
        m_valueInfos.insert(Key("VAL1_%04d%04d%04d", order, motion, unit), {defaultText, kind});
    };
    const QString zero = QStringLiteral("0");
    // Formatted once from pulsesPerTurn; without the flag this is 540672 / 4 = 135168.
    const QString quarterTurn = Format("%ld", pulsesPerTurn / 4);
    add(0, 0, 0, zero, ValueKind::Degrees);
    add(0, 0, 1, zero, ValueKind::Pulses);
    // Motions 4 and 5 default to a quarter turn, as 90 degrees or its pulse count.
    for (int motion : {4, 5}) {
        add(0, motion, 0, QStringLiteral("90"), ValueKind::Degrees);
        add(0, motion, 1, quarterTurn, ValueKind::Pulses);
        add(1, motion, 0, QStringLiteral("1"), ValueKind::Divisions);
    }
    // The InTurn kinds limit the value to one turn either way, while motion 0 of order 0 may reach
    // maxDegree or maxPulse.
    for (int motion : {1, 2, 3}) {
        add(0, motion, 0, zero, ValueKind::DegreesInTurn);
        add(0, motion, 1, zero, ValueKind::PulsesInTurn);
        add(1, motion, 0, zero, ValueKind::DivisionsInTurn);
    }
    for (int motion : {0, 1}) {
        add(3, motion, 0, zero, ValueKind::DegreesInTurn);
        add(3, motion, 1, zero, ValueKind::PulsesInTurn);
    }
    add(0, 6, 0, QStringLiteral("10"), ValueKind::ContinuousSpeed);
    add(1, 6, 0, QStringLiteral("10"), ValueKind::ContinuousSpeed);
    add(1, 0, 0, zero, ValueKind::Divisions);
    // kAny in both places makes this entry the last fallback for every motion and unit of order 2.
    add(2, kAny, kAny, QStringLiteral("2"), ValueKind::HomeSpeed);
    add(4, 1, 0, QStringLiteral("100"), ValueKind::GainMultiplier);
    // An empty default leaves the field blank, and RangeText gives no range for parameter kinds.
    add(4, 2, kAny, QString(), ValueKind::ParamNumber);
    add(4, 3, 0, QStringLiteral("1"), ValueKind::Dwell);
}

void CTablePrgVocabulary::LoadValue2Info()
{
    auto add = [this](int order, int motion, int unit, const QString& defaultText, ValueKind kind) {
        m_valueInfos.insert(Key("VAL2_%04d%04d%04d", order, motion, unit), {defaultText, kind});
    };
    // Motions 0 to 5 take time for unit 0 and speed for unit 1.
    for (int order : {0, 1}) {
        for (int motion = 0; motion <= 5; ++motion) {
            add(order, motion, 0, QStringLiteral("1"), ValueKind::MoveTime);
            add(order, motion, 1, QStringLiteral("10"), ValueKind::MoveSpeed);
        }
        // A continuous rotation's second value is always its acceleration
        // time, whichever unit the list shows: never left unchecked.
        add(order, 6, 0, QStringLiteral("1"), ValueKind::ContinuousTime);
        add(order, 6, kAny, QStringLiteral("1"), ValueKind::ContinuousTime);
    }
    add(2, kAny, kAny, QStringLiteral("1"), ValueKind::HomeTime);
    add(4, 2, kAny, QString(), ValueKind::ParamValue);
}

bool CTablePrgVocabulary::FindComboList(const QString& key, CMBDATA_ARRAY& list) const
{
    const auto it = m_comboLists.constFind(key);
    if (it == m_comboLists.constEnd())
        return false;
    list = it.value();
    return true;
}

bool CTablePrgVocabulary::FindComboList(const char* keyFormat, int order, int motion, CMBDATA_ARRAY& list) const
{
    // The unit is not part of a combo key; the exact motion is tried before kAny.
    return FindComboList(Key(keyFormat, order, motion), list) || FindComboList(Key(keyFormat, order, kAny), list);
}

bool CTablePrgVocabulary::MotionList(int order, CMBDATA_ARRAY& list) const
{
    return FindComboList(Key("MOVE_%04d", order), list);
}

bool CTablePrgVocabulary::FindValueInfo(const char* keyFormat, int order, int motion, int unit,
                                        CValueInfo& info) const
{
    // From most to least exact: order 2, motion 3, unit 1 misses the first two keys and finds the
    // order 2 entry under kAny, kAny.
    const int keys[][2] = {{motion, unit}, {motion, kAny}, {kAny, kAny}};
    for (const auto& k : keys) {
        const auto it = m_valueInfos.constFind(Key(keyFormat, order, k[0], k[1]));
        if (it != m_valueInfos.constEnd()) {
            info = it.value();
            return true;
        }
    }
    return false;
}

QString CTablePrgVocabulary::DefaultValue1(int order, int motion, int unit) const
{
    CValueInfo info;
    // A combination with no entry gives an empty default.
    return FindValueInfo("VAL1_%04d%04d%04d", order, motion, unit, info) ? info.defaultText : QString();
}

QString CTablePrgVocabulary::DefaultValue2(int order, int motion, int unit) const
{
    CValueInfo info;
    return FindValueInfo("VAL2_%04d%04d%04d", order, motion, unit, info) ? info.defaultText : QString();
}

QString CTablePrgVocabulary::RangeText(ValueKind kind, int divisions) const
{
    // Divisions may span divisions times WholeTurns() either way, DivisionsInTurn only one turn's
    // divisions.
    const int turns = divisions * WholeTurns();
    switch (kind) {
    case ValueKind::Degrees: return ::RangeText(Fixed(3, -maxDegree), Fixed(3, maxDegree));
    case ValueKind::DegreesInTurn: return ::RangeText(Fixed(3, -360.0), Fixed(3, 360.0));
    case ValueKind::Pulses: return ::RangeText(Format("%ld", -maxPulse), Format("%ld", maxPulse));
    case ValueKind::PulsesInTurn: return ::RangeText(Format("%ld", -pulsesPerTurn), Format("%ld", pulsesPerTurn));
    case ValueKind::ContinuousSpeed:
        // Two ranges on two lines, since speeds between -0.11 and 0.11 are outside both.
        return ::RangeText(Fixed(2, -80.0), Fixed(2, -0.11)) + u'\n' + ::RangeText(Fixed(2, 0.11), Fixed(2, 80.0));
    case ValueKind::Divisions: return ::RangeText(Format("%d", -turns), Format("%d", turns));
    case ValueKind::DivisionsInTurn: return ::RangeText(Format("%d", -divisions), Format("%d", divisions));
    case ValueKind::HomeSpeed: return ::RangeText(Fixed(1, 1.0), Fixed(1, 20.0));
    case ValueKind::GainMultiplier: return QStringLiteral("0, ") + ::RangeText(Format("%d", 50), Format("%d", 200));
    case ValueKind::Dwell: return ::RangeText(Fixed(2, 0.01), Fixed(2, 99.99));
    case ValueKind::MoveTime: return ::RangeText(Fixed(2, 0.01), Fixed(2, 100.0));
    case ValueKind::MoveSpeed: return ::RangeText(Fixed(2, 0.11), Fixed(2, maxRpm));
    case ValueKind::ContinuousTime: return ::RangeText(Fixed(2, 0.01), Fixed(2, 50.0));
    case ValueKind::HomeTime: return ::RangeText(Fixed(1, 0.1), Fixed(1, 2.0));
    // Parameter kinds have no range text and fall through to the empty string.
    case ValueKind::ParamNumber:
    case ValueKind::ParamValue: break;
    }
    return QString();
}

// Passes each kind the limits RangeText shows, so the range the user reads is the one checked; the
// result and normal come from the SettingCheck functions.
int CTablePrgVocabulary::Check(ValueKind kind, QWidget* host, int id, int divisions, QString& normal) const
{
    using namespace SettingCheck;
    const int turns = divisions * WholeTurns();
    // The pulse limits are narrowed to int for the integer checks.
    const int pulses = static_cast<int>(maxPulse);
    const int turn = static_cast<int>(pulsesPerTurn);
    switch (kind) {
    case ValueKind::Degrees: return Decimal(host, id, -maxDegree, maxDegree, 3, normal);
    case ValueKind::DegreesInTurn: return Decimal(host, id, -360.0, 360.0, 3, normal);
    case ValueKind::Pulses: return Integer(host, id, -pulses, pulses, normal);
    case ValueKind::PulsesInTurn: return Integer(host, id, -turn, turn, normal);
    case ValueKind::ContinuousSpeed: return DecimalTwoRanges(host, id, -80.0, -0.11, 0.11, 80.0, 2, normal);
    case ValueKind::Divisions: return Integer(host, id, -turns, turns, normal);
    case ValueKind::DivisionsInTurn: return Integer(host, id, -divisions, divisions, normal);
    case ValueKind::HomeSpeed: return Decimal(host, id, 1.0, 20.0, 1, normal);
    // Accepts 0 besides 50 to 200, as RangeText's "0, 50-200" text says.
    case ValueKind::GainMultiplier: return IntegerOrSpecial(host, id, 0, 50, 200, normal);
    case ValueKind::ParamNumber: return Digits(host, id, normal);
    case ValueKind::Dwell: return Decimal(host, id, 0.01, 99.99, 2, normal);
    case ValueKind::MoveTime: return Decimal(host, id, 0.01, 100.0, 2, normal);
    case ValueKind::MoveSpeed: return Decimal(host, id, 0.11, maxRpm, 2, normal);
    case ValueKind::ContinuousTime: return Decimal(host, id, 0.01, 50.0, 2, normal);
    case ValueKind::HomeTime: return Decimal(host, id, 0.1, 2.0, 1, normal);
    case ValueKind::ParamValue: return DecimalOnly(host, id, 0, normal);
    }
    // A kind outside the switch returns 1.
    return 1;
}

QString CTablePrgVocabulary::ListText(const char* keyFormat, int order, int motion, int code) const
{
    CMBDATA_ARRAY list;
    if (!FindComboList(keyFormat, order, motion, list))
        return QStringLiteral("-");
    // An item code the list lacks also shows "-".
    const QString text = GetItemText(list, code);
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QStringList CTablePrgVocabulary::CellTexts(const _STTABLEPARAM& row) const
{
    QStringList cells;
    cells.reserve(kColumns);
    CMBDATA_ARRAY list;
    cells << Format("%d", row.rowNo);

    QString order = FindComboList(QStringLiteral("ORDER"), list) ? GetItemText(list, row.order) : QString();
    // The division count follows in parentheses.
    if (row.order == TableOrder::DivisionCount)
        order += Format("(%d)", row.divCount);
    cells << order;
    cells << (MotionList(row.order, list) ? GetItemText(list, row.motion) : QString());

    const QString dash = QStringLiteral("-");
    cells << (row.value1.isEmpty() ? dash : row.value1);
    // An omitted unit shows "-", whatever unit code the row holds.
    cells << (row.omit1 ? dash : ListText("UNIT1_%04d%04d", row.order, row.motion, row.unit1));
    cells << (row.value2.isEmpty() ? dash : row.value2);
    cells << (row.omit2 ? dash : ListText("UNIT2_%04d%04d", row.order, row.motion, row.unit2));

    QString brake = ListText("BRAKE_%04d%04d", row.order, row.motion, row.brake);
    // Brake code 1 adds its delay time in parentheses, or "-" when omitted.
    if (row.brake == 1)
        brake += Format("(%s)", row.omitDelay ? dash : row.delayTime);
    cells << brake;

    QString mcode = FindComboList("MCODE_%04d%04d", row.order, row.motion, list) ? GetItemText(list, row.mcodeKind)
                                                                                    : QString();
    // Kind 2 lists three bits and removes every "-1", so unset bits leave empty places: bits 3,
    // -1, -1 give "(3,,)".
    if (row.mcodeKind == 2) {
        mcode += Format("(%d,%d,%d)", row.mcodeBit[0], row.mcodeBit[1], row.mcodeBit[2]);
        mcode.remove(QStringLiteral("-1"));
    }
    cells << mcode;

    cells << (FindComboList(QStringLiteral("WAIT"), list) ? GetItemText(list, row.waitStart) : QString());
    QString next = FindComboList(QStringLiteral("NEXT"), list) ? GetItemText(list, row.nextAction) : QString();
    // Next action 1 shows the jump row's number instead of the list text, or "#REF!" when its
    // target row has gone.
    if (row.nextAction == 1)
        next = row.jumpNo == -2 ? QStringLiteral("#REF!") : Format("%d", row.jumpNo);
    cells << next;
    return cells;
}

QStringList CTablePrgVocabulary::ColumnTexts(int column) const
{
    const QString dash = QStringLiteral("-");
    // The items of every list whose key begins with prefix; the item with the
    // code widened gets its longest suffix, the one with the code replaced is
    // never shown (a number stands in its place).
    auto lists = [this](const QString& prefix, int widened = -1, const QString& suffix = QString(), int replaced = -1) {
        QStringList texts;
        for (auto it = m_comboLists.constBegin(); it != m_comboLists.constEnd(); ++it) {
            if (!it.key().startsWith(prefix))
                continue;
            for (const CCmbData& item : it.value()) {
                if (item.itemValue == replaced)
                    continue;
                const QString text = LoadStringId(static_cast<UINT>(item.stringId));
                texts << (item.itemValue == widened ? text + suffix : text);
            }
        }
        return texts;
    };
    // The longest candidates are the last row number, the negative limits and the longest
    // suffixes.
    const QString lastRow = Format("%d", kLastRowNo);
    const QStringList values = {Format("%ld", -maxPulse), Format("%.3f", -maxDegree), dash};
    switch (column) {
    case 0: return {lastRow};
    // The division-count item gets "(kMaxDivisions)", its widest form.
    case 1: return lists(QStringLiteral("ORDER"), TableOrder::DivisionCount, Format("(%d)", kMaxDivisions));
    case 2: return lists(QStringLiteral("MOVE_"));
    case 3:
    // Value columns 3 and 5 share the same candidate texts.
    case 5: return values;
    case 4: return lists(QStringLiteral("UNIT1_")) << dash;
    case 6: return lists(QStringLiteral("UNIT2_")) << dash;
    case 7: return lists(QStringLiteral("BRAKE_"), 1, QStringLiteral("(99.99)")) << dash;
    case 8: return lists(QStringLiteral("MCODE_"), 2, QStringLiteral("(7,7,7)"));
    case 9: return lists(QStringLiteral("WAIT"));
    // The jump item is skipped because the cell shows a row number; "#REF!" and the last row
    // number stand in its place.
    case 10: return lists(QStringLiteral("NEXT"), -1, QString(), 1) << QStringLiteral("#REF!") << lastRow;
    // Any other column gives no texts.
    default: return {};
    }
}
