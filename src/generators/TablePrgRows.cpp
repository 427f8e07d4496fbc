#include "generators/TablePrgRows.h"

#include <algorithm>

namespace {

constexpr UINT kCopyBlank = 3082;
constexpr UINT kCutBlank = 3083;
constexpr UINT kDeleteBlank = 3084;
constexpr UINT kTooManyRows = 3085;

// Rows in the clipboard never keep a jump target: where they are pasted, the
// row it named is another one.
void DropJumps(TABLEPARAM_ARRAY& rows)
{
    for (_STTABLEPARAM& row : rows)
        if (row.jumpNo != -1)
            row.jumpNo = -2;
}

} // namespace

void CTablePrgRows::Load(const TABLEPARAM_ARRAY& rows)
{
    m_rows = rows;
    m_insertMode = false;
    // The reader accepts tables whose first row is not 0; the editor numbers
    // rows by their place, so such a table is renumbered with its jumps.
    bool numbered = true;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        numbered = numbered && m_rows[i].rowNo == i;
    if (!numbered) {
        std::map<int, int> map;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            map[m_rows[i].rowNo] = static_cast<int>(i);
            m_rows[i].rowNo = static_cast<std::uint16_t>(i);
        }
        RemapJumps(map);
    }
    m_gridRows = static_cast<int>(m_rows.size()) + 1;
    AppendBlankRowIfRoom();
    SetRow(1);
}

const _STTABLEPARAM* CTablePrgRows::RowAt(int r) const
{
    if (r < 1 || r >= m_gridRows)
        return nullptr;
    // Outside insert mode grid row r holds index r - 1; below an inserted
    // row the index is one less.
    for (const qsizetype i : {qsizetype(r) - 1, qsizetype(r) - 2})
        if (i >= 0 && i < m_rows.size() && m_rows[i].rowNo == r - 1)
            return &m_rows[i];
    return nullptr;
}

bool CTablePrgRows::RowExists(int number) const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [number](const _STTABLEPARAM& r) { return r.rowNo == number; });
}

bool CTablePrgRows::HasInvalidJump() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const _STTABLEPARAM& r) { return r.jumpNo == -2; });
}

void CTablePrgRows::SetPosition(int row, int rowSel)
{
    const int last = std::max(1, m_gridRows - 1);
    m_row = std::clamp(row, 1, last);
    m_rowSel = std::clamp(rowSel, 1, last);
}

void CTablePrgRows::AppendBlankRowIfRoom()
{
    if (m_gridRows < kMaxGridRows)
        ++m_gridRows;
}

UINT CTablePrgRows::Insert()
{
    if (!m_insertMode) {
        if (m_gridRows > kMaxGridRows - 1)
            return kTooManyRows;
        const int a = TopSelected();
        ++m_gridRows;
        RenumberAfterInsert(a, 1);
        m_insertMode = true;
        SetRow(a);
    } else {
        // The inserted row is the current one; taking it out gives the rows
        // below their numbers back.
        const int a = m_row;
        --m_gridRows;
        RenumberAfterDelete(a, 1);
        m_insertMode = false;
        SetRow(a);
    }
    return 0;
}

void CTablePrgRows::RemoveSelected(bool cut)
{
    const int row1 = TopSelected();
    const int row2 = BottomSelected();
    if (cut)
        m_clipboard.clear();
    for (int r = row2; r >= row1; --r) {
        if (cut)
            m_clipboard.prepend(m_rows[r - 1]);
        m_rows.removeAt(r - 1);
        --m_gridRows;
    }
    RenumberAfterDelete(row1, row2 - row1 + 1);
    if (cut)
        DropJumps(m_clipboard);
    if (!HasBlankRow() && m_gridRows < kMaxGridRows) {
        AppendBlankRowIfRoom();
        SetRow(m_gridRows - 1);
    } else {
        SetRow(row1);
    }
}

UINT CTablePrgRows::Delete()
{
    if (BottomSelected() > m_rows.size())
        return kDeleteBlank;
    RemoveSelected(false);
    return 0;
}

UINT CTablePrgRows::Cut()
{
    if (BottomSelected() > m_rows.size())
        return kCutBlank;
    RemoveSelected(true);
    return 0;
}

UINT CTablePrgRows::Copy()
{
    const int row1 = TopSelected();
    const int row2 = BottomSelected();
    if (row2 > m_rows.size())
        return kCopyBlank;
    m_clipboard = m_rows.mid(row1 - 1, row2 - row1 + 1);
    DropJumps(m_clipboard);
    return 0;
}

UINT CTablePrgRows::Paste()
{
    if (m_clipboard.isEmpty())
        return 0;
    if (m_clipboard.size() + m_gridRows >= kMaxGridRows + 1)
        return kTooManyRows;
    // Blank rows stand only at the end, so the top selected row is at most
    // one past the confirmed rows.
    int a = std::min(TopSelected(), static_cast<int>(m_rows.size()) + 1);
    for (_STTABLEPARAM row : m_clipboard) {
        ++m_gridRows;
        row.rowNo = static_cast<std::uint16_t>(a - 1);
        m_rows.insert(a - 1, row);
        ++a;
    }
    RenumberAfterInsert(a, static_cast<int>(m_clipboard.size()));
    SetPosition(m_row, m_rowSel);
    return 0;
}

void CTablePrgRows::Confirm(const _STTABLEPARAM& row)
{
    const int a = TopSelected();
    const qsizetype i = a - 1;
    if (i >= m_rows.size())
        m_rows.append(row);
    else if (m_rows[i].rowNo == row.rowNo)
        m_rows[i] = row;
    else
        m_rows.insert(i, row);
    m_insertMode = false;
    if (!HasBlankRow() && m_gridRows < kMaxGridRows) {
        AppendBlankRowIfRoom();
        SetRow(m_gridRows - 1);
    } else {
        SetRow(a);
    }
}

void CTablePrgRows::RenumberAfterInsert(int a, int n) { Renumber(a, n); }

void CTablePrgRows::RenumberAfterDelete(int a, int n) { Renumber(a, -n); }

void CTablePrgRows::Renumber(int a, int delta)
{
    // Rows that share an old number (pasted rows carry the numbers of the
    // rows they pushed down): the later row sets the entry, so existing jumps
    // keep their rows.
    std::map<int, int> map;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        _STTABLEPARAM& row = m_rows[i];
        const int old = row.rowNo;
        if (i >= a - 1)
            row.rowNo = static_cast<std::uint16_t>(old + delta);
        map[old] = row.rowNo;
    }
    RemapJumps(map);
}

void CTablePrgRows::RemapJumps(const std::map<int, int>& map)
{
    for (_STTABLEPARAM& row : m_rows) {
        const auto it = map.find(row.jumpNo);
        if (it != map.end())
            row.jumpNo = static_cast<std::int16_t>(it->second);
        else if (row.jumpNo >= 0)
            row.jumpNo = -2;
    }
}
