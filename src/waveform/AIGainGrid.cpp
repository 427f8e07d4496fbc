/*
 * Lays out a CVSFlexGrid in one pass: its size and fixed header rows and columns first, then the
 * header texts and a "-" in every gain cell, then the merging of equal headers, and last a fixed
 * widget size computed from the column width and the default row height.
 */
#include "waveform/AIGainGrid.h"

#include "platform/Format.h"
#include "platform/VSFlexGrid.h"

#include <QHeaderView>

namespace AIGainGrid {

void SetUp(CVSFlexGrid& g)
{
    // Header rows and columns are counted in, so the grid is 18 by 18 and gain cell (i, j) sits at
    // (i + 2, j + 2).
    g.SetRows(kSide + kHeader);
    g.SetCols(kSide + kHeader);
    g.SetFixedRows(kHeader);
    g.SetFixedCols(kHeader);
    for (int c = 0; c < g.Cols(); ++c) {
        g.SetColWidth(c, 500);
        g.SetColAlignment(c, CVSFlexGrid::AlignCenter);
    }
    for (int i = 0; i < kSide; ++i) {
        g.SetTextMatrix(0, i + kHeader, QStringLiteral("G2"));
        // Digits are hex, so index 10 shows "A".
        g.SetTextMatrix(1, i + kHeader, Format(QStringLiteral("%X"), i));
        g.SetTextMatrix(i + kHeader, 0, QStringLiteral("G1"));
        g.SetTextMatrix(i + kHeader, 1, Format(QStringLiteral("%X"), i));
        for (int j = 0; j < kSide; ++j)
            g.SetTextMatrix(i + kHeader, j + kHeader, QStringLiteral("-"));
    }
    // The equal "G1" and "G2" headers run together.
    g.SetMergeCells(CVSFlexGrid::MergeFixedOnly);
    g.SetMergeCol(0, true);
    g.SetMergeRow(0, true);
    // Cells show their state by colour, not by the grid's highlight.
    g.SetHighlight(false);
    // Every column is 500 twips, so the width is one column in pixels times 18; the division
    // truncates before the multiplication, so any rounding loss is multiplied by 18.
    const int width = g.ColWidth(0) / CVSFlexGrid::kTwipsPerPixel * g.Cols();
    g.setFixedSize(width + 4, (kSide + kHeader) * g.verticalHeader()->defaultSectionSize() + 4);
}

} // namespace AIGainGrid
