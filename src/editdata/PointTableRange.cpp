/*
 * Checks each of the 64 point-table rows against the ranges the driver takes, writing 1 or -1 per
 * row into the caller's array. The row's order code picks which settings are checked. A unit of 0
 * falls back to the common row's unit. The edit-data type widens the pulse and speed limits for RK
 * and RP.
 */
#include "editdata/PointTableRange.h"

#include "driver/RvTypeCodes.h"
#include "editdata/EditDataNumbers.h"
#include "generators/codec/PointTableRow.h"

namespace {

bool IsRkOrRp(std::int16_t type)
{
    return type == RvType::RK || type == RvType::RP;
}

bool InRange(double value, double low, double high)
{
    return value >= low && value <= high;
}

bool Setting1InRange(const QString& text, int unit, std::int16_t type)
{
    switch (unit) {
    case 1:  // degrees
        return InRange(LeadingDouble(text), -360.0, 360.0);
    case 2: {  // pulses
        // Both bounds are inclusive. With RK or RP, a pulse setting of 600000 fails; with any
        // other type it passes.
        const double limit = IsRkOrRp(type) ? 540672.0 : 4194304.0;
        return InRange(static_cast<double>(LeadingLong(text)), -limit, limit);
    }
    case 3:  // segment number
        return InRange(static_cast<double>(LeadingLong(text)), 1.0, 255.0);
    default:
        return true;
    }
}

bool Setting2InRange(const QString& text, int unit, std::int16_t type)
{
    switch (unit) {
    case 1:  // rpm
        return InRange(LeadingDouble(text), 0.11, IsRkOrRp(type) ? 300.0 : 240.0);
    case 2:  // seconds
        return InRange(LeadingDouble(text), 0.01, 100.0);
    default:
        return true;
    }
}

} // namespace

void ValidatePointTable(const _STPOINTTBL& commonRow, const _STPOINTTBL* rows, int results[64], std::int16_t editType)
{
    for (int k = 0; k < 64; ++k) {
        const _STPOINTTBL& row = rows[k];
        bool ok = true;
        // Orders 0..6 check both settings. Order 8 checks only the first setting, as a segment
        // number 1..255. Any other order is accepted unchecked.
        if (row.order >= 0 && row.order <= 6) {
            const int unit1 = row.unit1 == 0 ? commonRow.unit1 : row.unit1;
            const int unit2 = row.unit2 == 0 ? commonRow.unit2 : row.unit2;
            ok = Setting1InRange(row.value1, unit1, editType) && Setting2InRange(row.value2, unit2, editType);
        } else if (row.order == 8) {
            ok = Setting1InRange(row.value1, 3, editType);
        }
        results[k] = ok ? 1 : -1;
    }
}
