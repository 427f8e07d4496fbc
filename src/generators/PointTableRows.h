#pragma once
// The 65 rows the point-table editor works on, and what changes them:
// storing a confirmed row, resetting rows, copying and pasting. Rows are
// addressed by their grid row: 1 the common row, 2 to 65 the table numbers
// 0 to 63 (index grid row - 1).
//
// Numbered rows whose unit is 0 take the common row's unit; when the common
// row's unit changes, their setting value gets the default of the new unit.
#include "generators/codec/PointTableRow.h"

class CPointTableVocabulary;

class CPointTableRows {
public:
    static constexpr int kRows = 65;

    explicit CPointTableRows(const CPointTableVocabulary& vocabulary);

    // The editor's defaults: the common row and rows 0 to 63 as freshly made.
    void SetDefaults();

    const POINTTBL_ARRAY& Rows() const { return m_rows; }
    POINTTBL_ARRAY& Rows() { return m_rows; }
    const _STPOINTTBL& Common() const { return m_rows[0]; }
    const POINTTBL_ARRAY& Clipboard() const { return m_clipboard; }

    // The row of grid row a as the order list would make it: the order's
    // defaults, nothing stored.
    _STPOINTTBL ApplyOrder(int a, int order) const;

    // Stores a confirmed row at grid row a. When the common row's units
    // changed, numbered rows that use them get the new defaults.
    void Confirm(int a, const _STPOINTTBL& row);
    // Resets grid rows top to bottom to their defaults.
    void Initialize(int top, int bottom);
    // Copies grid rows top to bottom.
    void Copy(int top, int bottom);
    // Pastes the copied rows from grid row b on; with a selection of more
    // than one row (selected > 1) that many rows are filled, repeating the
    // copied rows. False, and nothing changed, when the rows would pass
    // table number 63 or nothing was copied.
    bool Paste(int b, int selected);

    // Whether a row was confirmed, reset or pasted since the rows were set.
    bool Changed() const { return m_changed; }

private:
    bool ValidGridRow(int a) const { return a >= 1 && a <= kRows; }
    // Rows with unit 0 get the defaults of the common row's new units.
    void FollowCommonUnits(bool unit1Changed, bool unit2Changed);

    const CPointTableVocabulary& m_vocabulary;
    POINTTBL_ARRAY m_rows;
    POINTTBL_ARRAY m_clipboard;
    bool m_changed = false;
};
