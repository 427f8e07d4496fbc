/*
 * Holds the state of the row-editing fields under the table program grid as plain data and applies
 * the editing rules to it. RowToControls refills each List from the vocabulary, selects the row's
 * codes and works out which edits, lists, boxes and labels are enabled. SetRowDefaults builds a
 * default _STTABLEPARAM and passes it through RowToControls. Choose, SetText and Click apply one
 * user change and the resets that follow from it. ControlsToRow reads the enabled fields back into
 * a row, runs each edit's check through a host widget, and stops at the first failing field, whose
 * id m_failed then holds.
 */
#include "generators/TableRowFields.h"

#include "generators/TablePrgRows.h"
#include "generators/codec/ProgramTextNumbers.h"
#include "platform/Dialog.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace {

constexpr UINT kInvalidJump = 3086;
constexpr UINT kFirstBitText = 4794; // "0" to "7": 4794 to 4801

// List::Code gives -1 when nothing is selected; this maps that -1 to the row's existing value. For
// example, CodeOr(-1, 0) is 0 and CodeOr(3, 0) is 3.
std::uint16_t CodeOr(int code, std::uint16_t fallback)
{
    return code < 0 ? fallback : static_cast<std::uint16_t>(code);
}

// Eight entries coded 0 to 7. With blankFirst, a " " entry coded -1 comes first, so a list's place
// is then the bit number plus one. For example, bit 2 sits at place 3.
QList<CTableRowFields::Item> BitItems(bool blankFirst)
{
    QList<CTableRowFields::Item> items;
    if (blankFirst)
        items.append({QStringLiteral(" "), -1});
    for (int bit = 0; bit < 8; ++bit)
        items.append({LoadStringId(kFirstBitText + bit), bit});
    return items;
}

} // namespace

// Only a different list replaces the items and counts as a fill, so a view does not redraw an
// unchanged list. The selection is cleared either way, so callers must select again after every
// Fill.
void CTableRowFields::List::Fill(const QList<Item>& entries)
{
    if (entries != items) {
        items = entries;
        ++fills;
    }
    current = -1;
}

// Each vocabulary entry becomes an item whose text is the loaded string and whose code is its
// itemValue.
void CTableRowFields::List::Fill(const CMBDATA_ARRAY& list)
{
    QList<Item> entries;
    entries.reserve(list.size());
    for (const CCmbData& item : list)
        entries.append({LoadStringId(static_cast<UINT>(item.stringId)), item.itemValue});
    Fill(entries);
}

// Linear search. When codes repeat, the first matching item is selected.
bool CTableRowFields::List::SelectCode(int code)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].data == code) {
            current = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void CTableRowFields::List::SelectIndex(int index) { current = index >= 0 && index < items.size() ? index : -1; }

int CTableRowFields::List::Code() const { return current >= 0 && current < items.size() ? items[current].data : -1; }

QString CTableRowFields::List::CurrentText() const
{
    return current >= 0 && current < items.size() ? items[current].text : QString();
}

CTableRowFields::CTableRowFields(const CTablePrgVocabulary& vocabulary, const CTablePrgRows& grid)
    : m_vocabulary(vocabulary), m_grid(grid), m_host(nullptr)
{
    divCount.text = QStringLiteral("0");
}

CTableRowFields::~CTableRowFields() = default;

// enabled records whether a list exists under (order, motion) or under (order, any motion).
// RowToControls later ANDs the omit rules into it, so this must run first.
void CTableRowFields::FillListFor(List& list, const char* keyFormat, int order, int motion)
{
    CMBDATA_ARRAY entries;
    list.enabled = m_vocabulary.FindComboList(keyFormat, order, motion, entries);
    // Without a list for the row the old entries stay, disabled.
    if (list.enabled)
        list.Fill(entries);
}

// Only M-code kind 2 has output bits, so any other kind, including -1 for no selection, empties
// all three lists. Bit 3 always starts closed. Callers open it once bit 2 holds a bit.
void CTableRowFields::ApplyMCodeRule(int kind)
{
    const bool bits = kind == 2;
    if (bits) {
        bit1.Fill(BitItems(false));
        bit2.Fill(BitItems(true));
        bit3.Fill(BitItems(true));
    } else {
        bit1.Empty();
        bit2.Empty();
        bit3.Empty();
    }
    m_bitsLabel = bit1.enabled = bit2.enabled = bits;
    bit3.enabled = false;
}

// Each list is refilled before its code is selected, because Fill clears the selection. When a
// lookup finds nothing, the old items stay and SelectCode searches those.
void CTableRowFields::RowToControls(const _STTABLEPARAM& row)
{
    const int o = row.order;
    const int m = row.motion;
    CMBDATA_ARRAY list;

    if (m_vocabulary.FindComboList(QStringLiteral("ORDER"), list))
        order.Fill(list);
    order.SelectCode(o);
    divCount.text = Format("%d", row.divCount);
    // The division count edit, its label and its spin open only for the division count order.
    m_divLabel = divCount.enabled = o == TableOrder::DivisionCount;

    if (m_vocabulary.MotionList(o, list))
        motion.Fill(list);
    motion.SelectCode(m);
    value1.text = row.value1;
    // Value 1 has a meaning for orders 0 to 3 and for the Other order with motions 1 to 3. Value
    // 2, further down, has one for orders 0 to 2 and for Other with motion 2.
    m_value1Label = (o >= 0 && o <= 3) || (o == TableOrder::Other && m >= 1 && m <= 3);

    // The omit boxes belong to home returns. Other rows may carry the flags
    // (a parameter-4 change reads back with them) but are never blocked by them.
    const bool homeReturn = o == TableOrder::HomeReturn;
    FillListFor(unit1, "UNIT1_%04d%04d", o, m);
    unit1.SelectCode(row.unit1);
    omit1.checked = row.omit1 != 0;
    omit1.visible = homeReturn;
    value1.enabled = m_value1Label && !(homeReturn && omit1.checked);
    // unit1.enabled already says whether FillListFor found a list, so the omit rule is ANDed into
    // it rather than assigned.
    unit1.enabled = unit1.enabled && !(homeReturn && omit1.checked);

    value2.text = row.value2;
    m_value2Label = (o >= 0 && o <= 2) || (o == TableOrder::Other && m == 2);
    FillListFor(unit2, "UNIT2_%04d%04d", o, m);
    unit2.SelectCode(row.unit2);
    omit2.checked = row.omit2 != 0;
    omit2.visible = homeReturn;
    value2.enabled = m_value2Label && !(homeReturn && omit2.checked);
    unit2.enabled = unit2.enabled && !(homeReturn && omit2.checked);

    FillListFor(brake, "BRAKE_%04d%04d", o, m);
    brake.SelectCode(row.brake);
    delay.text = row.delayTime;
    omitDelay.checked = row.omitDelay != 0;
    // Only brake code 1 opens the delay and its omit box. The next line also keeps the delay
    // closed while the box is ticked.
    m_delayLabel = omitDelay.enabled = brake.Code() == 1;
    delay.enabled = m_delayLabel && !omitDelay.checked;

    if (m_vocabulary.FindComboList("MCODE_%04d%04d", o, m, list))
        mcode.Fill(list);
    mcode.SelectCode(row.mcodeKind);
    // ApplyMCodeRule refills the bit lists, which clears them, so the bits are selected
    // afterwards. Bit 1's place is its bit number. Bits 2 and 3 move one place for the blank, so
    // -1 selects the blank. For example, the bits {3, -1, -1} select places 3, 0 and 0, and bit 3
    // stays closed.
    ApplyMCodeRule(mcode.Code());
    bit1.SelectIndex(row.mcodeBit[0]);
    bit2.SelectIndex(row.mcodeBit[1] + 1);
    bit3.SelectIndex(row.mcodeBit[2] + 1);
    bit3.enabled = mcode.Code() == 2 && row.mcodeBit[1] >= 0;

    if (m_vocabulary.FindComboList(QStringLiteral("WAIT"), list))
        wait.Fill(list);
    wait.SelectCode(row.waitStart);
    if (m_vocabulary.FindComboList(QStringLiteral("NEXT"), list))
        next.Fill(list);
    next.SelectCode(row.nextAction);

    // A stored jump of -2 adds the "#REF!" entry coded -2, so that value can still be selected.
    FillJumpNoCombo(row.nextAction, row.jumpNo == -2);
    jump.SelectCode(row.jumpNo);
}

// A negative o or m (nothing selected) becomes 0 in the row. The switch and the default-value
// lookups still use o and m as given. The division count order starts with 4 divisions. A home
// return starts with both omit boxes ticked. Other with motion 6 starts with M-code kind 2 and bit
// 0; with motion 7 it starts with kind 1.
void CTableRowFields::SetRowDefaults(int o, int m)
{
    _STTABLEPARAM row;
    row.order = CodeOr(o, 0);
    row.motion = CodeOr(m, 0);
    switch (o) {
    case TableOrder::Rotation:
    case TableOrder::DivisionCount:
    case TableOrder::HomeReturn:
    case TableOrder::Coordinate:
        row.divCount = o == TableOrder::DivisionCount ? 4 : 0;
        row.omit1 = row.omit2 = o == TableOrder::HomeReturn ? 1 : 0;
        row.waitStart = 1;
        break;
    case TableOrder::Other:
        row.waitStart = 0;
        if (m == 6) {
            row.mcodeKind = 2;
            row.mcodeBit[0] = 0;
        } else if (m == 7) {
            row.mcodeKind = 1;
        }
        break;
    default: break;
    }
    // Value 1's default is looked up under the default row's unit1, and value 2's under unit 0.
    row.value1 = m_vocabulary.DefaultValue1(o, m, row.unit1);
    row.value2 = m_vocabulary.DefaultValue2(o, m, 0);
    row.delayTime = QStringLiteral("0.1");
    RowToControls(row);
}

void CTableRowFields::FillJumpNoCombo(int nextAction, bool showInvalid)
{
    QList<Item> items;
    if (nextAction == 1) {
        if (showInvalid)
            items.append({QStringLiteral("#REF!"), -2});
        // For example, with 5 grid rows the entries are 0, 1 and 2. Row 3 is added only when row 4
        // is the top selection or row 3 exists.
        const int rows = m_grid.GridRows();
        for (int n = 0; n <= rows - 3; ++n)
            items.append({Format("%d", n), n});
        // The blank row at the end is a target only for itself.
        if (rows >= 2 && (m_grid.TopSelected() == rows - 1 || m_grid.RowExists(rows - 2)))
            items.append({Format("%d", rows - 2), rows - 2});
    }
    jump.Fill(items);
    // For any next action other than 1, the list is empty and closed.
    m_jumpLabel = jump.enabled = nextAction == 1;
}

// Lists 0 to GridRows - 2, so 6 grid rows give 0 to 4. The previous place is restored after the
// refill; if it lies outside the new list, nothing is selected.
void CTableRowFields::FillRowNoCombo()
{
    QList<Item> items;
    for (int n = 0; n <= m_grid.GridRows() - 2; ++n)
        items.append({Format("%d", n), n});
    const int current = rowNo.current;
    rowNo.Fill(items);
    rowNo.SelectIndex(current);
}

// Reads the leading integer of the division text, even before that text has passed its check.
// Explanation uses it for range texts.
int CTableRowFields::DivisionCountText() const { return ProgramTextNumbers::LeadingInt(divCount.text); }

// The hidden host is made only once. The checks read the text from the host's control with that
// id, so the edit's text is copied there first. The normal form replaces edit.text only after a
// pass; after a failure the text stays as typed.
int CTableRowFields::RunCheck(int id, Edit& edit, const std::function<int(QWidget*, QString&)>& check)
{
    if (!m_host) {
        // No window: the checks read a hidden stand-in of the four edits.
        m_ownHost = std::make_unique<QWidget>();
        for (int editId : {IdDivCount, IdValue1, IdValue2, IdDelay}) {
            auto* e = new QLineEdit(m_ownHost.get());
            e->setObjectName(DlgItemObjectName(editId));
        }
        m_host = m_ownHost.get();
    }
    QWidget* control = FindDlgItem(m_host, id);
    if (control && ControlText(control) != edit.text)
        SetControlText(control, edit.text);
    QString normal = edit.text;
    if (check(m_host, normal) != 0)
        return 1;
    edit.text = normal;
    return 0;
}

// When no value record exists for the row's order, motion and unit, the value counts as passed.
// The check gets row.divCount, which ControlsToRow has already checked and stored by this point.
int CTableRowFields::RunValueCheck(const char* keyFormat, const _STTABLEPARAM& row, int unit, int id, Edit& edit)
{
    CTablePrgVocabulary::CValueInfo info;
    if (!m_vocabulary.FindValueInfo(keyFormat, row.order, row.motion, unit, info))
        return 0;
    return RunCheck(id, edit, [&](QWidget* host, QString& normal) {
        return m_vocabulary.Check(info.kind, host, id, row.divCount, normal);
    });
}

// Each field is read only while it is enabled, so closed fields keep the default row's values. The
// order of steps matters. Order and division count come before the values, because the value
// records and checks depend on them. Every failure returns a default row.
int CTableRowFields::ControlsToRow(_STTABLEPARAM& row)
{
    row = _STTABLEPARAM();
    m_failed = 0;
    auto fail = [&](int id) {
        row = _STTABLEPARAM();
        m_failed = id;
        return 1;
    };

    // Row No. entries are coded by their place, so the selected place is the row number.
    if (rowNo.current >= 0)
        row.rowNo = static_cast<std::uint16_t>(rowNo.current);
    row.order = CodeOr(order.Code(), row.order);
    if (divCount.enabled) {
        if (RunCheck(IdDivCount, divCount, [](QWidget* host, QString& normal) {
                return SettingCheck::Integer(host, IdDivCount, 1, 255, normal);
            }) != 0)
            return fail(IdDivCount);
        row.divCount = static_cast<std::uint16_t>(divCount.text.toInt());
    }
    row.motion = CodeOr(motion.Code(), row.motion);
    if (unit1.enabled)
        row.unit1 = CodeOr(unit1.Code(), row.unit1);
    if (value1.enabled) {
        if (RunValueCheck("VAL1_%04d%04d%04d", row, row.unit1, IdValue1, value1) != 0)
            return fail(IdValue1);
        row.value1 = value1.text;
    }
    // Omit flags are read only where the boxes are visible, which is home returns only.
    if (omit1.enabled && omit1.visible)
        row.omit1 = omit1.checked;
    if (unit2.enabled)
        row.unit2 = CodeOr(unit2.Code(), row.unit2);
    if (value2.enabled) {
        if (RunValueCheck("VAL2_%04d%04d%04d", row, row.unit2, IdValue2, value2) != 0)
            return fail(IdValue2);
        row.value2 = value2.text;
    }
    if (omit2.enabled && omit2.visible)
        row.omit2 = omit2.checked;
    if (brake.enabled)
        row.brake = CodeOr(brake.Code(), row.brake);
    if (delay.enabled) {
        if (RunCheck(IdDelay, delay, [](QWidget* host, QString& normal) {
                return SettingCheck::Decimal(host, IdDelay, 0.01, 99.99, 2, normal);
            }) != 0)
            return fail(IdDelay);
        row.delayTime = delay.text;
    }
    if (omitDelay.enabled)
        row.omitDelay = omitDelay.checked;
    row.mcodeKind = CodeOr(mcode.Code(), row.mcodeKind);
    if (bit1.enabled) {
        // Converts places back to bit numbers. A blank at place 0, or no selection, clamps to -1.
        // For example, bit2.current 4 gives bit 3.
        row.mcodeBit[0] = static_cast<std::int16_t>(std::max(bit1.current, -1));
        row.mcodeBit[1] = static_cast<std::int16_t>(std::max(bit2.current - 1, -1));
        row.mcodeBit[2] = static_cast<std::int16_t>(std::max(bit3.current - 1, -1));
    }
    row.waitStart = CodeOr(wait.Code(), row.waitStart);
    row.nextAction = CodeOr(next.Code(), row.nextAction);
    if (jump.enabled) {
        const int target = jump.Code();
        // A jump is accepted when it targets the row itself or any existing row. The "#REF!" entry
        // (-2) is accepted only as the row's own number. Any other target shows the message and
        // fails on the jump list.
        if (target == row.rowNo || (target != -2 && m_grid.RowExists(target))) {
            row.jumpNo = static_cast<std::int16_t>(target);
        } else {
            RvMessageBoxId(m_host, kInvalidJump, LoadStringId(kInvalidJump), QString(), MB_OK | MB_ICONWARNING);
            return fail(IdJump);
        }
    }
    return 0;
}

// index is a place in the list. A new order loads that order's defaults with motion 0. A new
// motion loads the defaults of the pair. A new unit reloads only its own value's default.
void CTableRowFields::Choose(int id, int index)
{
    List* list = FindList(id);
    if (!list)
        return;
    list->SelectIndex(index);
    switch (id) {
    case IdOrder: SetRowDefaults(order.Code(), 0); break;
    case IdMotion: SetRowDefaults(order.Code(), motion.Code()); break;
    case IdUnit1: value1.text = m_vocabulary.DefaultValue1(order.Code(), motion.Code(), unit1.Code()); break;
    case IdUnit2: value2.text = m_vocabulary.DefaultValue2(order.Code(), motion.Code(), unit2.Code()); break;
    case IdBrake:
        // A ticked omit box does not keep the delay closed here.
        m_delayLabel = delay.enabled = omitDelay.enabled = brake.Code() == 1;
        break;
    case IdMCode:
        ApplyMCodeRule(mcode.Code());
        // A new kind 2 starts with bit 0 and two blanks. ApplyMCodeRule has left bit 3 closed.
        if (mcode.Code() == 2) {
            bit1.SelectIndex(0);
            bit2.SelectIndex(0);
            bit3.SelectIndex(0);
        }
        break;
    case IdBit2:
        // A blank or empty bit 2 also blanks bit 3 and closes it.
        if (bit2.current <= 0) {
            bit3.SelectIndex(0);
            bit3.enabled = false;
        } else {
            bit3.enabled = true;
        }
        break;
    case IdNext:
        // No "#REF!" entry here. When targets exist, the first one is selected.
        FillJumpNoCombo(next.Code(), false);
        if (next.Code() == 1)
            jump.SelectIndex(0);
        break;
    default: break;
    }
}

void CTableRowFields::SetText(int id, const QString& text)
{
    if (id == IdDivCount) {
        // Only a new division count resets the values; the same text written
        // back by the editor itself changes nothing.
        if (text == divCount.text)
            return;
        divCount.text = text;
        value1.text = m_vocabulary.DefaultValue1(order.Code(), motion.Code(), unit1.Code());
        value2.text = m_vocabulary.DefaultValue2(order.Code(), motion.Code(), unit2.Code());
        return;
    }
    if (Edit* edit = FindEdit(id))
        edit->text = text;
}

// Unticking reopens the value and its unit, and ticking closes them. The value label and the list
// lookup are not consulted here.
void CTableRowFields::Click(int id, bool checked)
{
    Check* box = FindCheck(id);
    if (!box)
        return;
    box->checked = checked ? 1 : 0;
    switch (id) {
    case IdOmit1: value1.enabled = unit1.enabled = !checked; break;
    case IdOmit2: value2.enabled = unit2.enabled = !checked; break;
    case IdOmitDelay: delay.enabled = !checked; break;
    default: break;
    }
}

// Most texts are found by offsetting from a base string id with the selected code. For example,
// order 2 shows string 4752. Orders 0 and 1 share one block of motion texts, and each other order
// has its own block. Values show their record's range text.
QString CTableRowFields::Explanation(int id) const
{
    auto text = [](UINT stringId) { return LoadStringId(stringId); };
    const int o = order.Code();
    const int m = motion.Code();
    switch (id) {
    case 1437: return text(4283);
    case 1439: return text(4282);
    case IdRowNo: return text(4802);
    case IdOrder: return o >= 0 && o <= 4 ? text(4750 + o) : QString();
    case IdDivCount: return text(4755);
    case IdMotion:
        if ((o == 0 || o == 1) && m >= 0 && m <= 6)
            return text(4756 + m);
        if (o == 2 && m >= 0 && m <= 2)
            return text(4763 + m);
        if (o == 3 && m >= 0 && m <= 1)
            return text(4766 + m);
        if (o == 4 && m >= 0 && m <= 7)
            return text(4768 + m);
        return QString();
    case IdValue1:
    case IdValue2: {
        CTablePrgVocabulary::CValueInfo info;
        const bool first = id == IdValue1;
        if (!m_vocabulary.FindValueInfo(first ? "VAL1_%04d%04d%04d" : "VAL2_%04d%04d%04d", o, m,
                                        first ? unit1.Code() : unit2.Code(), info))
            return QString();
        return m_vocabulary.RangeText(info.kind, DivisionCountText());
    }
    // The unit's own text is formatted into the template string.
    case IdUnit1: return unit1.current >= 0 ? Format(text(4777), unit1.CurrentText()) : QString();
    case IdUnit2: return unit2.current >= 0 ? Format(text(4778), unit2.CurrentText()) : QString();
    case IdBrake: return brake.Code() == 0 ? text(4779) : brake.Code() == 1 ? text(4780) : QString();
    case IdDelay:
    case IdOmitDelay: return text(4781);
    case IdMCode: return mcode.Code() >= 0 && mcode.Code() <= 2 ? text(4782 + mcode.Code()) : QString();
    case IdBit1:
    case IdBit2:
    case IdBit3: return text(4803);
    case IdWait: return wait.Code() == 1 ? text(4785) : wait.Code() == 0 ? text(4786) : QString();
    case IdNext: return next.Code() == 0 ? text(4787) : next.Code() == 1 ? text(4788) : QString();
    case IdJump: return text(4789);
    default: return QString();
    }
}

CTableRowFields::List* CTableRowFields::FindList(int id)
{
    // Forwards to the const overload, so each kind has just one id switch.
    return const_cast<List*>(static_cast<const CTableRowFields*>(this)->FindList(id));
}

const CTableRowFields::List* CTableRowFields::FindList(int id) const
{
    switch (id) {
    case IdRowNo: return &rowNo;
    case IdOrder: return &order;
    case IdMotion: return &motion;
    case IdUnit1: return &unit1;
    case IdUnit2: return &unit2;
    case IdBrake: return &brake;
    case IdMCode: return &mcode;
    case IdBit1: return &bit1;
    case IdBit2: return &bit2;
    case IdBit3: return &bit3;
    case IdWait: return &wait;
    case IdNext: return &next;
    case IdJump: return &jump;
    default: return nullptr;
    }
}

CTableRowFields::Edit* CTableRowFields::FindEdit(int id)
{
    return const_cast<Edit*>(static_cast<const CTableRowFields*>(this)->FindEdit(id));
}

const CTableRowFields::Edit* CTableRowFields::FindEdit(int id) const
{
    switch (id) {
    case IdDivCount: return &divCount;
    case IdValue1: return &value1;
    case IdValue2: return &value2;
    case IdDelay: return &delay;
    default: return nullptr;
    }
}

CTableRowFields::Check* CTableRowFields::FindCheck(int id)
{
    return const_cast<Check*>(static_cast<const CTableRowFields*>(this)->FindCheck(id));
}

const CTableRowFields::Check* CTableRowFields::FindCheck(int id) const
{
    switch (id) {
    case IdOmit1: return &omit1;
    case IdOmit2: return &omit2;
    case IdOmitDelay: return &omitDelay;
    default: return nullptr;
    }
}

// Any id not listed counts as enabled. The division spin shares the division label's state.
bool CTableRowFields::LabelEnabled(int id) const
{
    switch (id) {
    case IdDivLabel:
    case IdDivSpin: return m_divLabel;
    case IdValue1Label: return m_value1Label;
    case IdValue2Label: return m_value2Label;
    case IdDelayLabel: return m_delayLabel;
    case IdBitsLabel: return m_bitsLabel;
    case IdJumpLabel: return m_jumpLabel;
    default: return true;
    }
}
