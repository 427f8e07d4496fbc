/*
 * Tracks how deep the running code is nested in event dispatching through two counters: g_depth
 * counts PumpEvents calls on the stack, g_levelsUp counts live CDispatchLevelUp objects, and
 * DispatchLevel adds the second to the thread's loop level. Callbacks given to AfterPumping wait
 * in a list until no pump is on the stack and are then posted as queued calls on the application
 * object.
 */
#include "platform/EventPump.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

int g_depth = 0;
int g_levelsUp = 0;
std::vector<std::function<void()>> g_afterPumping;

void QueueAfterPumping()
{
    // The list is swapped out before posting, so a callback that queues another lands in a fresh
    // list.
    for (std::function<void()>& f : std::exchange(g_afterPumping, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
}

struct Depth {
    Depth() { ++g_depth; }
    ~Depth() { --g_depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
};

} // namespace

void PumpEvents(QEventLoop::ProcessEventsFlags flags)
{
    {
        Depth depth;
        const CDispatchLevelUp up;
        QCoreApplication::processEvents(flags);
    }
    // Only the outermost pump releases the waiting callbacks.
    if (g_depth == 0)
        QueueAfterPumping();
}

bool IsPumpingEvents() { return g_depth > 0; }

void AfterPumping(std::function<void()> f)
{
    g_afterPumping.push_back(std::move(f));
    if (g_depth == 0)
        QueueAfterPumping();
}

int DispatchLevel() { return QThread::currentThread()->loopLevel() + g_levelsUp; }

CDispatchLevelUp::CDispatchLevelUp() { ++g_levelsUp; }

CDispatchLevelUp::~CDispatchLevelUp() { --g_levelsUp; }

void WaitDispatching(DWORD ms, DWORD sliceMs, const std::function<void()>& dispatch)
{
    const DWORD start = GetTickCount();
    for (;;) {
        dispatch();
        // DWORD subtraction is unsigned, so elapsed stays right across a tick-count wrap. With ms
        // 100 and slice 30: dispatch, sleep 30, 30, 30, then 10, dispatch once more and return.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return;
        Sleep(std::min<DWORD>(ms - elapsed, sliceMs));
    }
}

void EndEventLoop()
{
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}
