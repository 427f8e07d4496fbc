#pragma once
// The table being edited as its grid shows it: the confirmed rows, the grid
// rows (the header, one row per table row, and blank rows: the one at the
// end in which the next row is typed and, while a row is being inserted, the
// inserted one), the grid's current row and selection, the rows copied or
// cut, and the row operations with their limits.
//
// Grid row r (r >= 1) shows the confirmed row numbered r - 1; a grid row
// without one is blank. Every insertion and deletion renumbers the rows
// below it and carries every jump target along; a jump whose target row has
// gone becomes -2 (shown "#REF!").
#include "generators/codec/TableProgram.h"
#include "platform/Types.h"

#include <algorithm>
#include <map>

class CTablePrgRows {
public:
    // The header and the table rows 0 to 90.
    static constexpr int kMaxGridRows = 92;

    // Shows a table: the rows numbered by their place (their jump targets
    // following them), a blank row at the end when there is room, the first
    // grid row current. The rows copied survive.
    void Load(const TABLEPARAM_ARRAY& rows);

    const TABLEPARAM_ARRAY& Rows() const { return m_rows; }
    const TABLEPARAM_ARRAY& Clipboard() const { return m_clipboard; }
    bool InsertMode() const { return m_insertMode; }
    int GridRows() const { return m_gridRows; }
    // The confirmed row grid row r shows; null for a blank row.
    const _STTABLEPARAM* RowAt(int r) const;
    bool HasBlankRow() const { return m_gridRows - 1 > m_rows.size(); }
    bool RowExists(int number) const;
    // Whether a row jumps to a row that no longer exists.
    bool HasInvalidJump() const;

    // The grid's current row and the other end of its selection.
    int Row() const { return m_row; }
    int RowSel() const { return m_rowSel; }
    int TopSelected() const { return std::min(m_row, m_rowSel); }
    int BottomSelected() const { return std::max(m_row, m_rowSel); }
    // Moves the current row (and the selection with it) within the table rows.
    void SetPosition(int row, int rowSel);
    void SetRow(int row) { SetPosition(row, row); }

    // Row operations at the selection. Each returns 0, or the id of the
    // warning that refused it (nothing changed then).
    // Inserts a blank row above the top selected row, or takes the inserted
    // row out again while one waits (insert mode).
    UINT Insert();
    UINT Delete();
    UINT Cut();
    UINT Copy();
    // Inserts the copied rows above the top selected row.
    UINT Paste();
    // Writes a checked row into the top selected grid row; ends insert mode.
    // The current row moves to a new blank row at the end when one was added,
    // else stays on the row written.
    void Confirm(const _STTABLEPARAM& row);

    // Renumbering from grid row a by n rows, jumps following.
    void RenumberAfterInsert(int a, int n);
    void RenumberAfterDelete(int a, int n);
    // Old number -> new number; a jump to a number not in the map has lost
    // its target.
    void RemapJumps(const std::map<int, int>& map);

private:
    // Removes the confirmed rows of grid rows top to bottom (into the
    // clipboard when cut), renumbers, and puts back the blank row at the end.
    void RemoveSelected(bool cut);
    void Renumber(int a, int delta);
    void AppendBlankRowIfRoom();

    TABLEPARAM_ARRAY m_rows;
    TABLEPARAM_ARRAY m_clipboard;
    bool m_insertMode = false;
    int m_gridRows = 1;
    int m_row = 1;
    int m_rowSel = 1;
};
