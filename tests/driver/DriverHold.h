#pragma once
// Holds the driver for a test as a score table or a run does, and lets go at
// the end.
#include "driver/DriverHold.h"

class ScopedDriverHold {
public:
    explicit ScopedDriverHold(CDriverHold::Kind kind = CDriverHold::Kind::Table) { m_hold.Set(kind); }
    ScopedDriverHold(const ScopedDriverHold&) = delete;
    ScopedDriverHold& operator=(const ScopedDriverHold&) = delete;

    void Release() { m_hold.Set(CDriverHold::Kind::None); }

private:
    CDriverHold m_hold;
};
