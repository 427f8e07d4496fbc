#pragma once
// Window timers on a virtual clock: a timer set for n ms ticks every n ms of
// virtual time. A tick arrives through the event loop (a queued call), like a
// timer message; while one tick waits to be dispatched no second one queues
// up, and a tick of a timer killed or set again meanwhile is dropped.
//
//     VirtualTimers timers(link.clock());
//     timers.Set(1, 1000, [&](UINT id) { page.OnTimer(id); });
//     link.Advance(1000);   // the tick is dispatched by the pump
#include "platform/Clock.h"
#include "platform/Types.h"

#include <functional>
#include <memory>

class VirtualTimers {
public:
    using Tick = std::function<void(UINT id)>;

    explicit VirtualTimers(VirtualClock& clock);
    ~VirtualTimers();
    VirtualTimers(const VirtualTimers&) = delete;
    VirtualTimers& operator=(const VirtualTimers&) = delete;

    void Set(UINT id, UINT elapse, Tick tick);
    void Kill(UINT id);
    bool IsSet(UINT id) const;
    // Milliseconds between the ticks of a timer that is set (0 otherwise).
    UINT Elapse(UINT id) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
