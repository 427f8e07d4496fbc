#pragma once
// The choice of gain cells in the AI gain area dialog, as the grid's mouse
// and keys make it: a press and a release select the rectangle between them
// (with Ctrl the rectangle is toggled and the rest kept), a Shift selection
// of the grid becomes the whole choice when Shift is let go, and an arrow
// key moves a single choice. OK is offered once something other than the
// cell G1 0, G2 0 alone was chosen (that cell is never tuned).
//
// Positions are the grid's rows and columns: two header rows and columns,
// then cell (G1, G2) at row G1 + 2, column G2 + 2.
#include "waveform/AIGainGrid.h"

#include <array>

class CAIGainAreaSelection {
public:
    static constexpr int kSide = AIGainGrid::kSide;
    static constexpr int kHeader = AIGainGrid::kHeader;
    using Marks = std::array<std::array<int, kSide>, kSide>;   // [G1][G2], 1 = chosen

    // Mouse buttons and shift states as the grid reports them.
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 2;
    static constexpr int kCtrl = 2;

    // The document's marks; OK is offered when any is set.
    void Load(const Marks& marks);
    void Store(Marks& marks) const;

    bool IsSelected(int g1, int g2) const;
    void Mark(int g1, int g2, bool selected);
    void Clear();
    bool IsOkEnabled() const { return m_bOk; }

    // A press: remembered as the corner of the next release. True when the
    // grid's current cell is to move to it (the choice was cleared first).
    bool MouseDown(int row, int col, int button, int shift);
    // A release: the rectangle from the press cell to here is toggled.
    void MouseUp(int row, int col, int button, int shift);
    // Shift let go: the rectangle between the current cell and the
    // selection's other corner becomes the choice.
    void ShiftReleased(int row, int col, int rowSel, int colSel);
    // An arrow key without Shift: pressed clears the choice, released
    // chooses the current cell.
    void ArrowPressed() { Clear(); }
    void ArrowReleased(int row, int col);

private:
    static bool IsHeader(int row, int col) { return row < kHeader || col < kHeader; }
    static bool InGrid(int row, int col);
    static bool IsOriginCell(int row, int col) { return row == kHeader && col == kHeader; }

    Marks m_marks{};
    bool m_bOk = false;
    int m_nPressRow = -1;
    int m_nPressCol = -1;
};
