#pragma once
// Runs the program's event loop with a first step queued (a close, say):
// false when the loop had not ended after the guard's time.
#include <QApplication>
#include <QTimer>
#include <functional>

inline bool EventLoopEnds(const std::function<void()>& first)
{
    bool ended = true;
    QTimer::singleShot(0, first);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&ended] {
        ended = false;
        QCoreApplication::exit(1);
    });
    guard.start(20000);
    QApplication::exec();
    return ended;
}
