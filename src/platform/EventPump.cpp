#include "platform/EventPump.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

namespace {

int g_depth = 0;
int g_levelsUp = 0;

struct Depth {
    Depth() { ++g_depth; }
    ~Depth() { --g_depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
};

} // namespace

void PumpEvents(QEventLoop::ProcessEventsFlags flags)
{
    Depth depth;
    const CDispatchLevelUp up;
    QCoreApplication::processEvents(flags);
}

bool IsPumpingEvents() { return g_depth > 0; }

int DispatchLevel() { return QThread::currentThread()->loopLevel() + g_levelsUp; }

CDispatchLevelUp::CDispatchLevelUp() { ++g_levelsUp; }

CDispatchLevelUp::~CDispatchLevelUp() { --g_levelsUp; }

void WaitDispatching(DWORD ms, DWORD sliceMs, const std::function<void()>& dispatch)
{
    const DWORD start = GetTickCount();
    for (;;) {
        dispatch();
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
