/*
 * Builds the editor's fresh point-table row: the common row for -1, otherwise a numbered row
 * deferring to it.
 */
#include "generators/codec/PointTableRow.h"

_STPOINTTBL::_STPOINTTBL(std::int16_t n) : tableNo(n)
{
    if (n == -1) {
        order = 1;
        unit1 = 1;
        unit2 = 1;
    } else {
        order = 0;
        unit1 = 0;
        unit2 = 0;
        value1 = QStringLiteral("0");
        value2 = QStringLiteral("2");
    }
}
