#pragma once
// Input that queued up while a long run kept the program busy. The progress
// boxes' stop buttons drop it before they ask, so a click or key pressed
// while the run did not answer does not answer their question.
#include <QtGlobal>

class CQueuedInput {
public:
    enum Also { kNothingElse, kCloseRequests };
    // Dispatches what is waiting, eating the key presses and left clicks made
    // before it began (stamped at or before that moment); with kCloseRequests
    // also the window system's requests to close a window that are waiting.
    // While a modal window other than the one in front at the start is up (a
    // box an event opened, such as a lost link's), every input goes through,
    // so it can be answered.
    static void Drop(Also also = kNothingElse);
    // The moment now on the clock the window system stamps input events with.
    static quint64 InputClock();
};
