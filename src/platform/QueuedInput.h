#pragma once
// Input that queued up while a long run kept the program busy. The progress
// boxes' stop buttons drop it before they ask, so a click or key pressed
// while the run did not answer does not answer their question.
class CQueuedInput {
public:
    // Dispatches what is waiting, eating key presses and left clicks on the way.
    static void Drop();
};
