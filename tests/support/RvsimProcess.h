#pragma once
// rvsim as a separate process for the tests that need the real pseudo-terminal,
// and the wait for something the event loop brings about (with a time limit,
// since the simulator runs in real time).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// Starts rvsim with the options; its banner line, empty when it did not start.
inline QString StartRvsim(QProcess& sim, const QStringList& options)
{
    sim.setProgram(QStringLiteral(RV_BINARY_DIR "/bin/rvsim"));
    sim.setArguments(options);
    sim.start();
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return {};
    return QString::fromLocal8Bit(sim.readLine());
}

// Runs the event loop until done() holds; false when ms pass first.
inline bool PumpUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
