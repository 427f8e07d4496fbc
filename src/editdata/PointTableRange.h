#pragma once
// Whether the settings of each point-table row are within the range the
// driver takes, by the row's order code and its (or the common row's) units.
// Used before point-table rows are copied from a comparison.
#include <cstdint>

struct _STPOINTTBL;

// results[k] := 1 when row k is within range, -1 when it is not. The pulse
// and speed limits depend on the edit-data type code (8 RK, 9 RP).
void ValidatePointTable(const _STPOINTTBL& commonRow, const _STPOINTTBL* rows, int results[64],
                        std::int16_t editType);
