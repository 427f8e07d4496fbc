/*
 * Builds the point-table editor's lookup tables under string keys. These are drop-down lists for
 * the order and the two units, kept apart for the common row (table number -1) and the numbered
 * rows, and, per order and unit, the default text and kind of each setting value. The maps start
 * empty, so every finder returns false or an empty text until BuildComboMaps and BuildValueMaps
 * have run. A value's kind picks both its range text and its field check. Pulse and speed limits
 * depend on the edit type from m_typeMng, and without it those checks only normalise.
 */
#include "generators/PointTableVocabulary.h"

#include "driver/RvTypeMng.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace {

// Unit part of the keys of value infos that hold for an order whatever its unit (orders 8 and 9).
constexpr int kAnyUnit = 9999;
// Text of code 0 in the numbered rows' lists and of the common row in column 0.
constexpr int kCommonText = 4873;

// Order codes 0 to 11 with their texts.
constexpr CCmbData kOrders[] = {
    {kCommonText, 0}, {4536, 1}, {4537, 2}, {4538, 3}, {4539, 4},  {4540, 5},
    {4541, 6},        {4869, 7}, {4870, 8}, {4549, 9}, {4871, 10}, {4872, 11},
};

// Keys come from printf-style formats: "UNIT1TBL_%04d" with 3 gives "UNIT1TBL_0003", and
// "VAL1_%04d%04d" with 8 and 9999 gives "VAL1_00089999".
QString Key(const char* format, int number) { return Format(QString::fromLatin1(format), number); }
QString Key(const char* format, int a, int b) { return Format(QString::fromLatin1(format), a, b); }

} // namespace

// Orders 0 to 6 use both values, 8 and 9 only the first, and 7, 10 and 11 neither, matching the
// value infos built below.
bool OrderUsesValue1(int order) { return (order >= 0 && order <= 6) || order == 8 || order == 9; }
bool OrderUsesValue2(int order) { return order >= 0 && order <= 6; }

CPointTableVocabulary::CPointTableVocabulary() = default;

void CPointTableVocabulary::BuildComboMaps()
{
    BuildOrderTables();
    BuildUnit1Tables();
    BuildUnit2Tables();
}

void CPointTableVocabulary::BuildValueMaps()
{
    BuildValue1Info();
    BuildValue2Info();
}

void CPointTableVocabulary::BuildOrderTables()
{
    CMBDATA_ARRAY common;
    CMBDATA_ARRAY table;
    // The common row's list keeps only orders 1 to 6; the numbered rows' list holds all twelve in
    // kOrders order.
    for (const CCmbData& item : kOrders) {
        if (item.itemValue >= 1 && item.itemValue <= 6)
            common.append(item);
        table.append(item);
    }
    m_comboLists.insert(QStringLiteral("ORDERCOMM"), common);
    m_comboLists.insert(QStringLiteral("ORDERTBL"), table);
}

void CPointTableVocabulary::BuildUnit1Tables()
{
    const CMBDATA_ARRAY units = {{4566, 1}, {4567, 2}, {4793, 3}};
    // Unit lists exist only for orders 0 to 6, and the common lists start at order 1 because the
    // common order list has no 0. The numbered rows' lists put code 0 first. A row with a higher
    // order finds no list, and its unit text is empty.
    for (int order = 0; order <= 6; ++order) {
        if (order >= 1)
            m_comboLists.insert(Key("UNIT1COMM_%04d", order), units);
        m_comboLists.insert(Key("UNIT1TBL_%04d", order), CMBDATA_ARRAY{{kCommonText, 0}} + units);
    }
}

void CPointTableVocabulary::BuildUnit2Tables()
{
    const CMBDATA_ARRAY units = {{4525, 1}, {4568, 2}};
    for (int order = 0; order <= 6; ++order) {
        if (order >= 1)
            m_comboLists.insert(Key("UNIT2COMM_%04d", order), units);
        m_comboLists.insert(Key("UNIT2TBL_%04d", order), CMBDATA_ARRAY{{kCommonText, 0}} + units);
    }
}

void CPointTableVocabulary::BuildValue1Info()
{
    // For orders 0 to 6, unit 1 decides the first value: unit 1 is an angle with default "0", unit
    // 2 pulses with "0", and unit 3 a count with "1".
    for (int order = 0; order <= 6; ++order) {
        m_valueInfos.insert(Key("VAL1_%04d%04d", order, 1), {QStringLiteral("0"), ValueKind::Angle});
        m_valueInfos.insert(Key("VAL1_%04d%04d", order, 2), {QStringLiteral("0"), ValueKind::Pulses});
        m_valueInfos.insert(Key("VAL1_%04d%04d", order, 3), {QStringLiteral("1"), ValueKind::Count});
    }
    // Orders 8 and 9 are stored under kAnyUnit and reached by FindValueInfo's fallback, whatever
    // the unit.
    m_valueInfos.insert(Key("VAL1_%04d%04d", 8, kAnyUnit), {QStringLiteral("1"), ValueKind::Count});
    m_valueInfos.insert(Key("VAL1_%04d%04d", 9, kAnyUnit), {QStringLiteral("0"), ValueKind::GainMultiplier});
}

void CPointTableVocabulary::BuildValue2Info()
{
    for (int order = 0; order <= 6; ++order) {
        m_valueInfos.insert(Key("VAL2_%04d%04d", order, 1), {QStringLiteral("2"), ValueKind::Speed});
        m_valueInfos.insert(Key("VAL2_%04d%04d", order, 2), {QStringLiteral("2"), ValueKind::Time});
    }
}

// list is left untouched when the key is absent.
bool CPointTableVocabulary::FindComboListByKey(const QString& key, CMBDATA_ARRAY& list) const
{
    const auto it = m_comboLists.constFind(key);
    if (it == m_comboLists.constEnd())
        return false;
    list = it.value();
    return true;
}

bool CPointTableVocabulary::FindComboList(const char* keyFormat, int number, CMBDATA_ARRAY& list) const
{
    return FindComboListByKey(Key(keyFormat, number), list);
}

bool CPointTableVocabulary::OrderList(int tableNo, CMBDATA_ARRAY& list) const
{
    return FindComboListByKey(tableNo == -1 ? QStringLiteral("ORDERCOMM") : QStringLiteral("ORDERTBL"), list);
}

bool CPointTableVocabulary::Unit1List(int tableNo, int order, CMBDATA_ARRAY& list) const
{
    return FindComboList(tableNo == -1 ? "UNIT1COMM_%04d" : "UNIT1TBL_%04d", order, list);
}

bool CPointTableVocabulary::Unit2List(int tableNo, int order, CMBDATA_ARRAY& list) const
{
    return FindComboList(tableNo == -1 ? "UNIT2COMM_%04d" : "UNIT2TBL_%04d", order, list);
}

// A code missing from its list, or a row whose order has no list, gives an empty text.
QString CPointTableVocabulary::GetOrderText(const _STPOINTTBL& row) const
{
    CMBDATA_ARRAY list;
    return OrderList(row.tableNo, list) ? GetItemText(list, row.order) : QString();
}

QString CPointTableVocabulary::GetUnit1Text(const _STPOINTTBL& row) const
{
    CMBDATA_ARRAY list;
    return Unit1List(row.tableNo, row.order, list) ? GetItemText(list, row.unit1) : QString();
}

QString CPointTableVocabulary::GetUnit2Text(const _STPOINTTBL& row) const
{
    CMBDATA_ARRAY list;
    return Unit2List(row.tableNo, row.order, list) ? GetItemText(list, row.unit2) : QString();
}

// Returns the texts a column can show, for sizing its width. Column 0 gets the common text and
// "63", 1 every order text, 2 and 4 the widest values, and 3 and 5 every unit text. The prefixes
// match the common and numbered lists of all orders, so texts repeat.
QStringList CPointTableVocabulary::ColumnTexts(int column) const
{
    // The items of every list whose key begins with prefix.
    auto lists = [this](const QString& prefix) {
        QStringList texts;
        for (auto it = m_comboLists.constBegin(); it != m_comboLists.constEnd(); ++it)
            if (it.key().startsWith(prefix))
                for (const CCmbData& item : it.value())
                    texts << LoadStringId(static_cast<UINT>(item.stringId));
        return texts;
    };
    // The longest settings the checks let through: pulses of the larger turn, angles.
    const QStringList values = {Format("%d", -4194304), QStringLiteral("-360.000")};
    switch (column) {
    case 0: return {LoadStringId(kCommonText), Format("%d", 63)};
    case 1: return lists(QStringLiteral("ORDER"));
    case 2:
    case 4: return values;
    case 3: return lists(QStringLiteral("UNIT1"));
    case 5: return lists(QStringLiteral("UNIT2"));
    default: return {};
    }
}

bool CPointTableVocabulary::FindValueInfo(const char* keyFormat, int order, int unit, CValueInfo& info) const
{
    // The exact unit is tried first, then kAnyUnit. For order 9 with unit 2, "VAL1_00090002" is
    // absent and "VAL1_00099999" gives "0" as a gain multiplier.
    for (const int u : {unit, kAnyUnit}) {
        const auto it = m_valueInfos.constFind(Key(keyFormat, order, u));
        if (it != m_valueInfos.constEnd()) {
            info = it.value();
            return true;
        }
    }
    return false;
}

QString CPointTableVocabulary::DefaultValue1(int order, int unit) const
{
    CValueInfo info;
    return FindValueInfo("VAL1_%04d%04d", order, unit, info) ? info.defaultText : QString();
}

QString CPointTableVocabulary::DefaultValue2(int order, int unit) const
{
    CValueInfo info;
    return FindValueInfo("VAL2_%04d%04d", order, unit, info) ? info.defaultText : QString();
}

// Edit types 8 and 9 get the narrower pulse range and the higher speed limit; no type manager
// counts as neither.
bool CPointTableVocabulary::IsRkRp() const
{
    if (!m_typeMng)
        return false;
    const int type = m_typeMng->GetEditType();
    return type == 8 || type == 9;
}

// Each range matches the bounds Check uses for that kind. Without a type manager, the pulse and
// speed ranges get empty bounds, since Check then only normalises.
QString CPointTableVocabulary::RangeText(ValueKind kind) const
{
    switch (kind) {
    case ValueKind::Angle:
        return ::RangeText(Format("%.*f", 3, -360.0), Format("%.*f", 3, 360.0));
    case ValueKind::Pulses: {
        if (!m_typeMng)
            return ::RangeText(QString(), QString());
        const long bound = IsRkRp() ? 540672 : 4194304;
        return ::RangeText(Format("%ld", -bound), Format("%ld", bound));
    }
    case ValueKind::Count:
        return ::RangeText(Format("%ld", 1L), Format("%ld", 255L));
    case ValueKind::Speed:
        if (!m_typeMng)
            return ::RangeText(QString(), QString());
        return ::RangeText(Format("%.*f", 2, 0.11), Format("%.*f", 2, IsRkRp() ? 300.0 : 240.0));
    case ValueKind::Time:
        return ::RangeText(Format("%.*f", 2, 0.01), Format("%.*f", 2, 100.0));
    case ValueKind::GainMultiplier:
        // The gain multiplier accepts 0 or 50 to 200, as IntegerOrSpecial with special 0, so "0, "
        // goes before the range.
        return QStringLiteral("0, ") + ::RangeText(Format("%d", 50), Format("%d", 200));
    }
    return QString();
}

// Returns the SettingCheck result; a kind not handled gives 1 without any check or message.
int CPointTableVocabulary::Check(ValueKind kind, QWidget* dlg, int id, QString& normal) const
{
    switch (kind) {
    case ValueKind::Angle:
        return SettingCheck::Decimal(dlg, id, -360.0, 360.0, 3, normal);
    case ValueKind::Pulses:
        if (!m_typeMng)
            return SettingCheck::IntegerOnly(dlg, id, normal);
        return IsRkRp() ? SettingCheck::Integer(dlg, id, -540672, 540672, normal)
                        : SettingCheck::Integer(dlg, id, -4194304, 4194304, normal);
    case ValueKind::Count:
        return SettingCheck::Integer(dlg, id, 1, 255, normal);
    case ValueKind::GainMultiplier:
        return SettingCheck::IntegerOrSpecial(dlg, id, 0, 50, 200, normal);
    case ValueKind::Speed:
        if (!m_typeMng)
            return SettingCheck::DecimalOnly(dlg, id, 2, normal);
        return SettingCheck::Decimal(dlg, id, 0.11, IsRkRp() ? 300.0 : 240.0, 2, normal);
    case ValueKind::Time:
        return SettingCheck::Decimal(dlg, id, 0.01, 100.0, 2, normal);
    }
    return 1;
}
