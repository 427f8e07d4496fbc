/*
 * GetTickCount, Sleep and CurrentTime all ask one clock pointer that starts at a real clock;
 * ScopedClock swaps it and puts back the previous one, so swaps must end in reverse order.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

namespace {

class RealClock : public IClock {
public:
    RealClock() { m_timer.start(); }
    // Ticks count from the clock's first use, cut to 32 bits, so they wrap after about 49.7 days.
    DWORD TickCount() override { return static_cast<DWORD>(m_timer.elapsed()); }
    void SleepMs(DWORD ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
private:
    QElapsedTimer m_timer;
};

IClock*& CurrentClock()
{
    static RealClock real;
    static IClock* current = &real;
    return current;
}

} // namespace

DWORD GetTickCount() { return CurrentClock()->TickCount(); }
void Sleep(DWORD ms) { CurrentClock()->SleepMs(ms); }
QDateTime CurrentTime() { return CurrentClock()->Now(); }

ScopedClock::ScopedClock(IClock* clock) : m_previous(CurrentClock()) { CurrentClock() = clock; }
ScopedClock::~ScopedClock() { CurrentClock() = m_previous; }

VirtualClock::VirtualClock(DWORD startTick, QDateTime now)
    : m_tick(startTick), m_now(std::move(now)), m_nowTick(startTick)
{
}

void VirtualClock::SleepMs(DWORD ms)
{
    ++m_sleeps;
    m_slept += ms;
    Advance(ms);
}

void VirtualClock::Advance(DWORD ms)
{
    m_tick += ms;
    for (auto& hook : m_hooks)
        hook(m_tick);
}

QDateTime VirtualClock::Now()
{
    // Example: after SetNow at tick 1000, Advance(2500) makes Now 2.5 s later; unsigned
    // subtraction keeps this right across a tick wrap.
    return m_now.addMSecs(static_cast<qint64>(m_tick - m_nowTick));
}
