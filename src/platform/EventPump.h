#pragma once
// Events dispatched from inside a command that has not yet returned: a driver
// exchange while its command drains, the waits of a tuning run, a progress
// box's pump. While such a pump is on the stack the windows the command runs
// in must stay: the main window refuses its close then.
#include "platform/Types.h"

#include <QEventLoop>
#include <functional>

// Dispatches the events waiting now, as QCoreApplication::processEvents.
void PumpEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
// Whether a PumpEvents is on the stack (a command is running).
bool IsPumpingEvents();
// Queues f for the event loop once the outermost PumpEvents on the stack has
// returned (at once when none is on it): what must wait until the command
// that dispatches has returned tries again then.
void AfterPumping(std::function<void()> f);
// Waits ms on the program's clock, calling dispatch first and then at least
// every sliceMs, so the windows stay painted while a command waits in place.
void WaitDispatching(DWORD ms, DWORD sliceMs, const std::function<void()>& dispatch);
// How deep the code running now is nested in event dispatching: one more
// for every event loop, PumpEvents and modal box or dialog on the stack. Code
// that marks what it does as its own (an operation's exchanges) marks it at
// its level; whatever is dispatched under it runs deeper and is not its own.
int DispatchLevel();
// One level deeper for its lifetime: a box or a dialog run by the program,
// whose answer may come through other code (a script in tests).
class CDispatchLevelUp {
public:
    CDispatchLevelUp();
    ~CDispatchLevelUp();
    CDispatchLevelUp(const CDispatchLevelUp&) = delete;
    CDispatchLevelUp& operator=(const CDispatchLevelUp&) = delete;
};
// Ends the program's event loop, when one runs: the program is over once
// its main window has closed, whatever other window is still open.
void EndEventLoop();
