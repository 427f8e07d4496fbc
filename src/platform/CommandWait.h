#pragma once
// A command that waits in place for seconds (on a driver that moves or
// records) keeps the windows painted: its waits dispatch events instead of
// sleeping. Input dispatched then would run other commands inside this one,
// or run long after it was made, so while the command lasts key presses,
// clicks, the wheel, input-method text and requests to close a window are
// dropped. These go through: input to the widgets the command keeps (its own
// Stop), input to windows that opened meanwhile and to message boxes (a box
// must be answerable), input to the modal box or dialog in front (the command
// runs inside its event loop, so the answer takes effect once the command has
// returned), the release of a mouse button pressed before the wait (moved off
// the widget, so that nothing stays held down and nothing is clicked; a button
// the space bar pressed is let go), and a request to close the main window,
// which is kept and carried out once the command has returned.
//
// One object spans the command; waits nest (an inner one lets through what
// the outer one does). Without a screen it only waits, dispatching events.
#include "platform/Types.h"

#include <memory>

class QWidget;

class CCommandWait {
public:
    CCommandWait();
    // Lets input through again; once the outermost one has ended, a kept
    // close is carried out from the event loop, after any box or dialog up
    // then has closed.
    ~CCommandWait();
    CCommandWait(const CCommandWait&) = delete;
    CCommandWait& operator=(const CCommandWait&) = delete;

    // Input to widget and its children goes through (the command's Stop).
    void Keep(QWidget* widget);
    // Waits ms on the program's clock, dispatching events every few ms.
    void Wait(DWORD ms);
    // A command's wait of ms on its own (one object for the pause); false
    // when the program's close is kept for after the command.
    static bool Pause(DWORD ms);
    // The user asked to close the main window during this command's waits,
    // or during an earlier wait of the command that runs now: the close is
    // kept until the command has returned.
    bool CloseAsked() const { return IsCloseKept(); }
    static bool IsCloseKept();
    // Whether a command waits now.
    static bool IsWaiting();
    // Milliseconds between two dispatches of a wait.
    static constexpr DWORD kSliceMs = 20;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
    CCommandWait* m_outer;
};
