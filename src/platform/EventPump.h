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
// Waits ms on the program's clock, calling dispatch first and then at least
// every sliceMs, so the windows stay painted while a command waits in place.
void WaitDispatching(DWORD ms, DWORD sliceMs, const std::function<void()>& dispatch);
// Ends the program's event loop, when one runs: the program is over once
// its main window has closed, whatever other window is still open.
void EndEventLoop();
