#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QThread>

namespace {

int g_depth = 0;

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
    QCoreApplication::processEvents(flags);
}

bool IsPumpingEvents() { return g_depth > 0; }

void EndEventLoop()
{
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}
