#pragma once
// Time as the program sees it: millisecond ticks, sleeping and the wall clock.
// The program uses the real clock; tests install a VirtualClock so a 10 s
// time-out costs no wall time.
#include "platform/Types.h"
#include <QDateTime>
#include <functional>
#include <vector>

class IClock {
public:
    virtual ~IClock() = default;
    virtual DWORD TickCount() = 0;
    virtual void SleepMs(DWORD ms) = 0;
    virtual QDateTime Now() = 0;
};

// Milliseconds since an arbitrary start (wraps like the Windows tick count).
DWORD GetTickCount();
// Blocks the calling thread without dispatching events.
void Sleep(DWORD ms);
// Current local time.
QDateTime CurrentTime();

// Replaces the clock for the lifetime of the object (tests); nests.
class ScopedClock {
public:
    explicit ScopedClock(IClock* clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
private:
    IClock* m_previous;
};

// A clock that only moves when told to, or when someone sleeps on it.
// Sleep hooks run after each sleep has advanced the time; an in-process
// driver simulator uses them to deliver replies that are due.
class VirtualClock : public IClock {
public:
    explicit VirtualClock(DWORD startTick = 1000,
                          QDateTime now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    DWORD TickCount() override { return m_tick; }
    void SleepMs(DWORD ms) override;
    QDateTime Now() override;

    void Advance(DWORD ms);
    void SetNow(const QDateTime& now) { m_now = now; m_nowTick = m_tick; }
    DWORD TotalSlept() const { return m_slept; }
    int SleepCount() const { return m_sleeps; }
    void AddSleepHook(std::function<void(DWORD tick)> hook) { m_hooks.push_back(std::move(hook)); }
    void ClearSleepHooks() { m_hooks.clear(); }

private:
    DWORD m_tick;
    QDateTime m_now;
    DWORD m_nowTick;
    DWORD m_slept = 0;
    int m_sleeps = 0;
    std::vector<std::function<void(DWORD)>> m_hooks;
};
