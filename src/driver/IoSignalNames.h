#pragma once
// String ids of the names of the driver's 32 I/O signals (0-13 inputs, 14-31
// outputs). Three name sets exist: 0 the short labels of the I/O timing chart,
// 1 the long names of the I/O name selection, 2 the names of the live I/O
// display (most signals have none there). Some signals change their function
// with the driver series and the I/O function parameters; which column applies
// is decided by CRvTypeMng::ReadIoAssignment.
#include "platform/Types.h"
#include <QString>

namespace IoSignalNames {

constexpr int kSignalCount = 32;
constexpr int kTableCount = 3;

enum class Column { Default, Alternate, Third };

// The string id of one cell; 0 means the signal has no name there (also for a
// signal or table outside the ranges, and for the third column outside table 2).
UINT StringId(int signal, int table, Column column);

// The text of that cell (empty for id 0).
QString Name(int signal, int table, Column column);

} // namespace IoSignalNames
