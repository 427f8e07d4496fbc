/*
 * Holds the point table's 65 rows in one array (index = grid row minus one), a clipboard of copied
 * rows and a changed flag. Confirm, Initialize and Paste change rows and set the flag. Default
 * setting values come from the vocabulary, by a row's order and the common row's units.
 */
#include "generators/PointTableRows.h"

#include "generators/PointTableVocabulary.h"

#include <algorithm>

CPointTableRows::CPointTableRows(const CPointTableVocabulary& vocabulary) : m_vocabulary(vocabulary)
{
    SetDefaults();
}

void CPointTableRows::SetDefaults()
{
    m_rows.clear();
    m_rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        m_rows.append(_STPOINTTBL(static_cast<std::int16_t>(i - 1)));
    m_changed = false;
}

_STPOINTTBL CPointTableRows::ApplyOrder(int a, int order) const
{
    _STPOINTTBL row;
    row.tableNo = static_cast<std::int16_t>(a - 2);
    row.order = static_cast<std::int16_t>(order);
    // Grid row 1 is the common row, with both units set to 1 and its values as constructed.
    // Numbered rows take unit 0, meaning they follow the common row, and the defaults of their
    // order in the common row's units.
    if (a == 1) {
        row.unit1 = 1;
        row.unit2 = 1;
    } else {
        row.unit1 = 0;
        row.value1 = m_vocabulary.DefaultValue1(order, Common().unit1);
        row.unit2 = 0;
        row.value2 = m_vocabulary.DefaultValue2(order, Common().unit2);
    }
    return row;
}

void CPointTableRows::FollowCommonUnits(bool unit1Changed, bool unit2Changed)
{
    if (!unit1Changed && !unit2Changed)
        return;
    const _STPOINTTBL common = Common();
    // The loop starts at index 1, so the common row is never rewritten, and only rows whose unit
    // is 0 get the new default.
    for (int i = 1; i < kRows; ++i) {
        _STPOINTTBL& row = m_rows[i];
        if (unit1Changed && row.unit1 == 0)
            row.value1 = m_vocabulary.DefaultValue1(row.order, common.unit1);
        if (unit2Changed && row.unit2 == 0)
            row.value2 = m_vocabulary.DefaultValue2(row.order, common.unit2);
    }
}

void CPointTableRows::Confirm(int a, const _STPOINTTBL& row)
{
    if (!ValidGridRow(a))
        return;
    const _STPOINTTBL before = m_rows[a - 1];
    m_rows[a - 1] = row;
    m_rows[a - 1].setFlag = 0;
    m_changed = true;
    // Only a confirmed common row (table -1) passes unit changes on, judged against the row stored
    // before.
    if (row.tableNo == -1)
        FollowCommonUnits(row.unit1 != before.unit1, row.unit2 != before.unit2);
}

void CPointTableRows::Initialize(int top, int bottom)
{
    top = std::max(top, 1);
    bottom = std::min(bottom, kRows);
    for (int b = top; b <= bottom; ++b) {
        const _STPOINTTBL before = m_rows[b - 1];
        m_rows[b - 1] = _STPOINTTBL(static_cast<std::int16_t>(b - 2));
        m_changed = true;
        if (b == 1) {
            // For the common row, a unit that was not 1 before the reset counts as changed. A
            // numbered row gets the order-0 default of value 1 in the common row's unit 1.
            FollowCommonUnits(before.unit1 != 1, before.unit2 != 1);
        } else {
            m_rows[b - 1].value1 = m_vocabulary.DefaultValue1(0, Common().unit1);
        }
    }
}

void CPointTableRows::Copy(int top, int bottom)
{
    m_clipboard.clear();
    top = std::max(top, 1);
    bottom = std::min(bottom, kRows);
    for (int r = top; r <= bottom; ++r)
        m_clipboard.append(m_rows[r - 1]);
}

bool CPointTableRows::Paste(int b, int selected)
{
    const int n = static_cast<int>(m_clipboard.size());
    // The rows from b must stay within table 63. For example, 3 copied rows at b = 64 give 3 + 64
    // - 2 = 65 > 64 and are refused, while b = 63 fills tables 61 to 63.
    if (n == 0 || b < 2 || n + b - 2 > 64)
        return false;
    // When more than one row is selected, that many rows are filled by cycling the clipboard with
    // j % n: 2 copied rows and 5 selected give A, B, A, B, A. Each pasted row takes the table
    // number of its grid row.
    const int k = selected > 1 ? selected : n;
    for (int j = 0; j < k && b + j <= kRows; ++j) {
        _STPOINTTBL row = m_clipboard[j % n];
        row.tableNo = static_cast<std::int16_t>(b + j - 2);
        m_rows[b + j - 1] = row;
        m_changed = true;
    }
    return true;
}
