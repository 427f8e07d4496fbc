#pragma once
// An in-process simulated driver on a virtual clock: time passes only when a
// test waits, so motion, recordings and auto tuning are exact and quick.
#include "driver/RvTypeCodes.h"
#include "engine/SimEngine.h"
#include "platform/Clock.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class EngineDriver {
public:
    explicit EngineDriver(std::int16_t type = RvType::RP) : engine(type) { engine.SetClock(&clock); }

    // The reply line of a command, without its line end.
    QString Ask(const QString& command)
    {
        QByteArray out = engine.Receive(command.toLatin1() + "\r\n");
        if (out.endsWith("\r\n"))
            out.chop(2);
        return QString::fromLatin1(out);
    }
    // Every reply line of a command.
    QStringList Lines(const QString& command)
    {
        QStringList lines = QString::fromLatin1(engine.Receive(command.toLatin1() + "\r\n")).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // The first 1000 lines of a stream as numbers.
    std::vector<int> Samples(const QString& command)
    {
        std::vector<int> values;
        for (const QString& line : Lines(command).mid(0, 1000))
            values.push_back(line.toInt());
        return values;
    }
    void Wait(DWORD ms) { clock.Advance(ms); }

    VirtualClock clock;
    sim::SimEngine engine;
};
