/*
 * Keeps the timers in a shared State that the clock's sleep hook reaches only through a weak
 * pointer, so a hook outliving this object does nothing. Each sleep moves every due timer's
 * deadline past now and queues one call on the application. That call runs the tick only if the
 * timer still exists with the same generation.
 */
#include "support/VirtualTimers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <map>

struct VirtualTimers::State {
    struct Timer {
        UINT elapse = 0;
        DWORD due = 0;
        unsigned generation = 0;
        bool queued = false;
        Tick tick;
    };
    VirtualClock* clock = nullptr;
    bool alive = true;
    unsigned generations = 0;
    std::map<UINT, Timer> timers;
};

VirtualTimers::VirtualTimers(VirtualClock& clock) : m_state(std::make_shared<State>())
{
    m_state->clock = &clock;
    std::weak_ptr<State> weak = m_state;
    clock.AddSleepHook([weak](DWORD now) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state || !state->alive)
            return;
        for (auto& [id, timer] : state->timers) {
            // The signed difference keeps the comparison right when the 32-bit tick count wraps.
            if (static_cast<int>(now - timer.due) < 0)
                continue;
            // Skips missed periods: with elapse 100, due 100 and now 350, due becomes 400 and only
            // one tick is queued.
            while (static_cast<int>(now - timer.due) >= 0)
                timer.due += timer.elapse;
            if (timer.queued)
                continue;
            timer.queued = true;
            const UINT timerId = id;
            const unsigned generation = timer.generation;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak, timerId, generation] {
                    const std::shared_ptr<State> s = weak.lock();
                    if (!s || !s->alive)
                        return;
                    const auto it = s->timers.find(timerId);
                    if (it == s->timers.end() || it->second.generation != generation)
                        return;
                    it->second.queued = false;
                    // Copied first, since the handler may Kill or Set this timer and erase or
                    // replace the entry.
                    const Tick tick = it->second.tick;
                    tick(timerId);
                },
                Qt::QueuedConnection);
        }
    });
}

VirtualTimers::~VirtualTimers() { m_state->alive = false; }

void VirtualTimers::Set(UINT id, UINT elapse, Tick tick)
{
    State::Timer& timer = m_state->timers[id];
    // An elapse of 0 becomes 1 ms, so the catch-up loop always advances.
    timer.elapse = elapse == 0 ? 1 : elapse;
    timer.due = m_state->clock->TickCount() + timer.elapse;
    // A fresh generation drops any tick already queued for the old setting.
    timer.generation = ++m_state->generations;
    timer.queued = false;
    timer.tick = std::move(tick);
}

void VirtualTimers::Kill(UINT id) { m_state->timers.erase(id); }

bool VirtualTimers::IsSet(UINT id) const { return m_state->timers.count(id) != 0; }

UINT VirtualTimers::Elapse(UINT id) const
{
    const auto it = m_state->timers.find(id);
    return it == m_state->timers.end() ? 0 : it->second.elapse;
}
