#pragma once
// The 16 x 16 gain grid that the area selection and the score table share:
// two header rows and columns ("G2"/"G1" over the digits 0-F, the equal
// headers merged), every cell "-", centred, no highlight, sized to show
// every cell without scrolling.
class CVSFlexGrid;

namespace AIGainGrid {

constexpr int kSide = 16;
constexpr int kHeader = 2;

void SetUp(CVSFlexGrid& grid);

} // namespace AIGainGrid
