/*
 * Keeps the chosen gain cells as a [G1][G2] array of 0/1 marks, along with whether OK may be
 * offered. The grid's mouse and key handlers pass in row and column positions. These are checked
 * against the header and grid bounds, then turned into cell indices by subtracting kHeader.
 * MouseDown records a press corner, which the next MouseUp uses as one end of the rectangle it
 * toggles.
 */
#include "waveform/AIGainAreaSelection.h"

#include <algorithm>

bool CAIGainAreaSelection::InGrid(int row, int col)
{
    return row >= kHeader && row < kHeader + kSide && col >= kHeader && col < kHeader + kSide;
}

void CAIGainAreaSelection::Load(const Marks& marks)
{
    // Only marks equal to 1 count as chosen and enable OK.
    m_bOk = false;
    for (int g1 = 0; g1 < kSide; ++g1)
        for (int g2 = 0; g2 < kSide; ++g2) {
            const bool on = marks[static_cast<size_t>(g1)][static_cast<size_t>(g2)] == 1;
            Mark(g1, g2, on);
            if (on)
                m_bOk = true;
        }
}

void CAIGainAreaSelection::Store(Marks& marks) const { marks = m_marks; }

bool CAIGainAreaSelection::IsSelected(int g1, int g2) const
{
    if (g1 < 0 || g1 >= kSide || g2 < 0 || g2 >= kSide)
        return false;
    return m_marks[static_cast<size_t>(g1)][static_cast<size_t>(g2)] != 0;
}

void CAIGainAreaSelection::Mark(int g1, int g2, bool selected)
{
    if (g1 < 0 || g1 >= kSide || g2 < 0 || g2 >= kSide)
        return;
    m_marks[static_cast<size_t>(g1)][static_cast<size_t>(g2)] = selected ? 1 : 0;
}

void CAIGainAreaSelection::Clear() { m_marks = {}; }

bool CAIGainAreaSelection::MouseDown(int row, int col, int button, int shift)
{
    m_nPressRow = row;
    m_nPressCol = col;
    // A rejected press sets the corner to -1, so the following release does nothing. A Ctrl press
    // keeps the corner and the current choice.
    if (button != kLeftButton || IsHeader(row, col) || !InGrid(row, col)) {
        m_nPressRow = m_nPressCol = -1;
        return false;
    }
    if (shift & kCtrl)
        return false;
    Clear();
    return true;
}

void CAIGainAreaSelection::MouseUp(int row, int col, int button, int shift)
{
    if (IsHeader(row, col) || !InGrid(row, col))
        return;
    if (button != kLeftButton && button != kRightButton)
        return;
    if (m_nPressRow < 0 || m_nPressCol < 0)
        return;
    if (!(shift & kCtrl))
        Clear();
    // Walks from the press cell to the release cell inclusive, in either direction. For example,
    // press (3,2) and release (2,4) visit rows 3 and 2 with columns 2, 3 and 4, six cells. Each
    // cell is flipped, so under Ctrl a chosen cell becomes unchosen.
    const int rowStep = row >= m_nPressRow ? 1 : -1;
    const int colStep = col >= m_nPressCol ? 1 : -1;
    for (int r = m_nPressRow;; r += rowStep) {
        for (int c = m_nPressCol;; c += colStep) {
            const int g1 = r - kHeader;
            const int g2 = c - kHeader;
            Mark(g1, g2, !IsSelected(g1, g2));
            if (c == col)
                break;
        }
        if (r == row)
            break;
    }
    // OK is withheld only when both corners are the origin cell, meaning that cell alone.
    m_bOk = !(IsOriginCell(m_nPressRow, m_nPressCol) && IsOriginCell(row, col));
}

void CAIGainAreaSelection::ShiftReleased(int row, int col, int rowSel, int colSel)
{
    if (!InGrid(row, col) || !InGrid(rowSel, colSel))
        return;
    Clear();
    for (int r = std::min(row, rowSel); r <= std::max(row, rowSel); ++r)
        for (int c = std::min(col, colSel); c <= std::max(col, colSel); ++c)
            Mark(r - kHeader, c - kHeader, true);
    m_bOk = !(IsOriginCell(row, col) && IsOriginCell(rowSel, colSel));
}

void CAIGainAreaSelection::ArrowReleased(int row, int col)
{
    if (!InGrid(row, col)) {
        m_bOk = false;
        return;
    }
    // Nothing is cleared here; ArrowPressed cleared the choice before.
    Mark(row - kHeader, col - kHeader, true);
    m_bOk = !IsOriginCell(row, col);
}
