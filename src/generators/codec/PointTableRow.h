#pragma once
// One row of the driver's point table: the common row (table number -1) or a
// numbered row 0 to 63. On a numbered row, order and unit code 0 mean "as in
// the common row".
#include <QList>
#include <QString>
#include <cstdint>

struct _STPOINTTBL {
    std::int16_t tableNo = 0;
    std::int16_t order = 0;
    std::int16_t unit1 = -1;
    std::int16_t unit2 = -1;
    QString value1;
    QString value2;
    std::int32_t setFlag = 0;

    // The edit data's empty row: table number 0, order 0, units -1, no texts.
    _STPOINTTBL() = default;
    // The editor's fresh row: for -1 the common row (order 1, units 1 and 1,
    // empty texts); for any other number a numbered row that leaves order and
    // units to the common row, with the settings "0" and "2".
    explicit _STPOINTTBL(std::int16_t n);

    _STPOINTTBL(const _STPOINTTBL&) = default;
    _STPOINTTBL& operator=(const _STPOINTTBL&) = default;

    bool operator==(const _STPOINTTBL&) const = default;
};

using POINTTBL_ARRAY = QList<_STPOINTTBL>;
