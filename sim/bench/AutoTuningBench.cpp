// The driver's auto tuning over the range of loads: for each load the
// simulated driver tunes itself at a response level (as the Tuning dialog
// starts it: servo off, "L7 87 500", "L7 89 700", "L7 83 <level>"), the servo
// goes on, and the actuator makes a 10 degree move in 0.3 s. Prints a
// Markdown table: load, the cell whose gains the driver wrote (the nearest
// in the RV7124R table), the gains, the overshoot and the settling time (until
// the actuator stays within 30 arc-seconds of the target), or the alarm.
//
//   AutoTuningBench [level, default 12] [load ...]
#include "driver/GainPIDModels.h"
#include "driver/RvTypeCodes.h"
#include "engine/SimEngine.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Driver {
    VirtualClock clock;
    sim::SimEngine engine{RvType::RP};
    Driver() { engine.SetClock(&clock); }
    QString Ask(const QString& command)
    {
        QByteArray out = engine.Receive(command.toLatin1() + "\r\n");
        if (out.endsWith("\r\n"))
            out.chop(2);
        return QString::fromLatin1(out);
    }
};

// The cell of the RV7124R table whose gains lie nearest to the three the
// driver wrote (by the sum of the squared logarithms of the ratios).
QString NearestCell(double i, double p, double d)
{
    CPIDTableRPRV7124 table;
    int best1 = 0, best2 = 0;
    double best = 1e300;
    auto term = [](double a, double b) { return a > 0.0 && b > 0.0 ? std::pow(std::log(a / b), 2.0) : 1e6; };
    for (int g1 = 0; g1 < 16; ++g1)
        for (int g2 = 0; g2 < 16; ++g2) {
            const double e = term(table.GetIGain(g1, g2), i) + term(table.GetPGain(g1, g2), p) + term(table.GetDGain(g1, g2), d);
            if (e < best) {
                best = e;
                best1 = g1;
                best2 = g2;
            }
        }
    return QStringLiteral("(%1, %2)").arg(best1).arg(best2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int level = argc > 1 ? std::atoi(argv[1]) : 12;
    std::vector<double> loads;
    for (int i = 2; i < argc; ++i)
        loads.push_back(std::atof(argv[i]));
    if (loads.empty())
        loads = {0, 1, 5, 10, 30, 100, 200};
    constexpr double kPulses = 540672.0;
    const double band = kPulses * 30.0 / 1296000.0;

    std::printf("| load | tuned cell | PRM80 | PRM81 | PRM82 | overshoot | settled after |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (double load : loads) {
        Driver d;
        d.engine.SetInertiaRatio(load);
        for (const char* c : {"M5", "L7 87 500", "L7 89 700"})
            d.Ask(QString::fromLatin1(c));
        d.clock.Advance(1500);
        d.Ask(QStringLiteral("L7 83 %1").arg(level));
        d.clock.Advance(10000);
        QString alarm = d.Ask("L1");
        const double i = d.Ask("L9 80").toDouble(), p = d.Ask("L9 81").toDouble(), dd = d.Ask("L9 82").toDouble();
        const QString cell = NearestCell(i, p, dd);
        QString result;
        if (alarm == u"NO ALARM") {
            d.Ask("M1");
            d.clock.Advance(1000);
            alarm = d.Ask("L1");
        }
        double overshoot = 0.0;
        long long settled = -1;
        if (alarm == u"NO ALARM") {
            d.Ask("M3");
            const double target = d.Ask("L3").toDouble() + 10.0 / 360.0 * kPulses;
            d.Ask("S3 G91.1G11A10F0.3");
            for (int ms = 1; ms <= 3000; ++ms) {
                d.clock.Advance(1);
                const double error = d.Ask("L3").toDouble() - target;
                overshoot = std::max(overshoot, error);
                if (ms >= 300 && std::abs(error) > band)
                    settled = -1;
                else if (ms >= 300 && settled < 0)
                    settled = ms - 300;
            }
            alarm = d.Ask("L1");
        }
        if (alarm != u"NO ALARM")
            result = QStringLiteral("| %1 | %2 | %3 | %4 | %5 | alarm \"%6\" | |").arg(load).arg(cell).arg(i).arg(p).arg(dd).arg(alarm.trimmed());
        else
            result = QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6\" | %7 |")
                         .arg(load)
                         .arg(cell)
                         .arg(d.Ask("L9 80"), d.Ask("L9 81"), d.Ask("L9 82"))
                         .arg(std::lround(overshoot * 1296000.0 / kPulses))
                         .arg(settled < 0 ? QStringLiteral("not within 2.7 s") : QStringLiteral("%1 ms").arg(settled));
        std::printf("%s\n", qPrintable(result));
    }
    return 0;
}
