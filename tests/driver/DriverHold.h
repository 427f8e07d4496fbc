#pragma once
// Holds the driver for a test as a score table does (IsDriverHeld), and
// removes the source again at the end.
#include "driver/CommDlgAccess.h"

class ScopedDriverHold {
public:
    ScopedDriverHold() { SetDriverHeldSource([this] { return held; }); }
    ~ScopedDriverHold() { SetDriverHeldSource({}); }
    ScopedDriverHold(const ScopedDriverHold&) = delete;
    ScopedDriverHold& operator=(const ScopedDriverHold&) = delete;

    bool held = true;
};
