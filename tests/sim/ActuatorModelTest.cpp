// The simulated actuator as the tuning and checking pages see it: each test
// is a property one of those pages relies on, asked through the driver's
// commands with simulated time.
#include "driver/GainPIDModels.h"
#include "platform/Format.h"
#include "sim/EngineDriver.h"

using sim::SimEngine;

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gain of bins 0..255 of a 512-point transform of the first 512 samples,
// normalised as the FFT page does (a cosine of amplitude a gives a / 2).
std::vector<double> Spectrum(const std::vector<int>& samples)
{
    std::vector<double> gain(256);
    for (int k = 0; k < 256; ++k) {
        double re = 0.0, im = 0.0;
        for (int n = 0; n < 512; ++n) {
            const double a = -2.0 * kPi * k * n / 512.0;
            re += samples[static_cast<size_t>(n)] * std::cos(a);
            im += samples[static_cast<size_t>(n)] * std::sin(a);
        }
        gain[static_cast<size_t>(k)] = std::hypot(re, im) / 512.0;
    }
    return gain;
}

int PeakBin(const std::vector<double>& gain)
{
    return static_cast<int>(std::max_element(gain.begin() + 1, gain.end()) - gain.begin());
}

double Db(double gain) { return 20.0 * std::log10(std::max(gain, 1e-9)); }

// The FFT page's measurement: test motion in MDI mode with the deviation
// limit opened, two seconds, servo off, then the speed data.
std::vector<int> TestMotion(EngineDriver& d, const char* stream = "L15")
{
    d.Ask("M3");
    d.Ask("L7M 19 540672");
    EXPECT_EQ(d.Ask("S8"), "0");
    d.Wait(2000);
    EXPECT_EQ(d.Ask("L1"), "NO ALARM");
    d.Ask("M5");
    std::vector<int> samples = d.Samples(stream);
    d.Ask("M1");
    return samples;
}

// The gain tuning's settling score of a record: 100 less the time outside
// 30 and 5 arc-seconds after the commanded motion ends, less 10 or 100
// points for leaving the 30, 100 or 1 arc-second bands too often.
int SettlingScore(const std::vector<int>& command, const std::vector<int>& motion, double period, long long ppt)
{
    int start = 0;
    for (int i = 999; i >= 1; --i)
        if (command[static_cast<size_t>(i)] != 0) {
            start = i + 1;
            break;
        }
    std::vector<double> x(1000);
    x[0] = motion[0];
    for (int k = 1; k < 1000; ++k)
        x[static_cast<size_t>(k)] = x[static_cast<size_t>(k - 1)] + motion[static_cast<size_t>(k)];
    double final = 0.0;
    for (int k = 900; k < 1000; ++k)
        final += x[static_cast<size_t>(k)] / 100.0;
    for (double& v : x)
        v -= final;
    const int window = static_cast<int>(0.5 / period);
    const int end = std::min(start + window, 999);
    auto band = [&](double arcsec) { return static_cast<double>(std::llround(ppt * arcsec / 1296000.0)); };
    int penalty = 0;
    const struct {
        double arcsec;
        int times, minus;
    } conditions[] = {{30, 3, 10}, {100, 3, 100}, {1, 100, 10}};
    for (const auto& c : conditions) {
        const double b = band(c.arcsec);
        int zone = 0, count = 0;
        for (int j = start; j <= end; ++j) {
            const double v = x[static_cast<size_t>(j)];
            if (v >= -b && v <= b) {
                zone = 2;
            } else if (j == start) {
                if (v > b)
                    zone = 3;
            } else if (v > b) {
                count += zone != 1 ? 1 : 0;
                zone = 1;
            } else {
                count += zone != 3 ? 1 : 0;
                zone = 3;
            }
        }
        if (count >= c.times)
            penalty += c.minus;
    }
    auto outside = [&](double arcsec, double pointsPerMs) {
        for (int k = end; k >= start; --k)
            if (std::abs(x[static_cast<size_t>(k)]) > band(arcsec))
                return static_cast<int>(std::lround((k - start) * period * 1000.0 * pointsPerMs));
        return 0;
    };
    return std::max(0, 100 - outside(30, 0.1) - outside(5, 0.02) - penalty);
}

const char* kTestProgram = "O998;N1G105;N2G92.1A0;N3G11;N4G91.1;N5A-90.0F1.00;N6G4P0.1;N7A90.0F1.00;N8M30;";

} // namespace

TEST(ActuatorModel, TestMotionSpectrumPeaksAtTheResonance)
{
    // Bins are 1000/256 Hz apart for the new types, 500/256 Hz for the older.
    const struct {
        std::int16_t type;
        double hz;
        double binHz;
    } cases[] = {{RvType::RP, 300, 1000 / 256.0}, {RvType::RP, 150, 1000 / 256.0}, {RvType::YP, 600, 1000 / 256.0},
                 {RvType::NV, 100, 1000 / 256.0},   {RvType::P, 300, 500 / 256.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        EngineDriver d(c.type);
        d.engine.SetResonanceHz(c.hz);
        const std::vector<double> gain = Spectrum(TestMotion(d));
        EXPECT_NEAR(PeakBin(gain), c.hz / c.binHz, 1.0);
    }
}

TEST(ActuatorModel, NotchOnTheResonanceTakesTheBinDown)
{
    EngineDriver d;
    const std::vector<double> before = Spectrum(TestMotion(d));
    const int peak = PeakBin(before);
    // Notch 1 at the resonance, on top of low-pass 1.
    for (const char* write : {"L7M 64 300", "L7M 70 1.0", "L7M 66 5"})
        EXPECT_EQ(d.Ask(write), "0");
    const std::vector<double> after = Spectrum(TestMotion(d));
    EXPECT_GE(Db(before[peak]) - Db(after[peak]), 20.0);
    EXPECT_NE(PeakBin(after), peak);
    // The filter response shows the notch itself on a flat excitation.
    const std::vector<double> filters = Spectrum(TestMotion(d, "L20"));
    EXPECT_NEAR(Db(filters[5]), 0.0, 1.0);
    EXPECT_LT(Db(filters[peak]), Db(filters[5]) - 20.0);
}

TEST(ActuatorModel, GainGridScoresBestInsideAndItsMostAggressiveCellsAlarm)
{
    // Every cell of the RV7124R table, measured as the gain tuning measures
    // one: its gains written, the test program run, the two traces scored.
    EngineDriver d;
    CPIDTableRPRV7124 table;
    d.engine.SetProgram(998, kTestProgram);
    d.Ask("L7M 1011 2");
    d.Ask("L7M 19 1000");
    std::map<std::pair<int, int>, int> scores;   // (G1, G2) -> score, -1 for an alarm
    for (int g1 = 0; g1 < 16; ++g1) {
        for (int g2 = 0; g2 < 16; ++g2) {
            if (g1 == 0 && g2 == 0)
                continue;
            d.Ask("M5");
            d.Ask(Format("L7M 81 %.4f", table.GetPGain(g1, g2)));
            d.Ask(Format("L7M 80 %.4f", table.GetIGain(g1, g2)));
            d.Ask(Format("L7M 82 %.4f", table.GetDGain(g1, g2)));
            d.Ask("M1");
            d.Ask("L16 998");
            d.Ask("S1");
            d.Wait(3100);
            const QString alarm = d.Ask("L22");
            d.Ask("M5");
            if (alarm != u"NO ALARM") {
                scores[{g1, g2}] = -1;
                d.Wait(3000);
                d.Ask("S7");
                EXPECT_EQ(d.Ask("L22"), "NO ALARM");
                continue;
            }
            const std::vector<int> command = d.Samples("L80 66");
            const std::vector<int> motion = d.Samples("L80 67");
            scores[{g1, g2}] = SettlingScore(command, motion, 0.002, 540672);
        }
    }
    int best = -1;
    for (const auto& [cell, score] : scores)
        best = std::max(best, score);
    EXPECT_GE(best, 90);
    auto nearCorner = [](int g) { return g <= 1 || g >= 14; };
    for (const auto& [cell, score] : scores)
        if (score == best) {
            EXPECT_FALSE(nearCorner(cell.first) && nearCorner(cell.second)) << cell.first << "," << cell.second;
        }
    for (const auto& cell : {std::pair{15, 15}, {14, 15}, {15, 14}, {15, 13}})
        EXPECT_EQ(scores[cell], -1) << cell.first << "," << cell.second;
    // Gains matter: the measured cells spread from poor to good.
    int poor = 0;
    for (const auto& [cell, score] : scores)
        poor += score >= 0 && score <= 60 ? 1 : 0;
    EXPECT_GT(poor, 0);
}

TEST(ActuatorModel, PositionChangesWhileMovingAndStaysPutOnceStopped)
{
    for (const char* servo : {"M1", "M5"}) {
        SCOPED_TRACE(servo);
        EngineDriver d;
        EXPECT_EQ(d.Ask("S3 G91.1G11A30F1.0"), "0");
        std::set<QString> seen, deviations;
        for (int i = 0; i < 10; ++i) {
            d.Wait(100);
            seen.insert(d.Ask("L6"));
            deviations.insert(d.Ask("L9M 18"));
        }
        EXPECT_EQ(seen.size(), 10u);
        EXPECT_GT(deviations.size(), 3u);   // the position deviation follows the motion
        d.Wait(2000);
        d.Ask(servo);
        d.Wait(500);
        const QString rest = d.Ask("L6");
        EXPECT_EQ(rest, "30.000");
        for (int i = 0; i < 20; ++i) {
            d.Wait(500);
            EXPECT_EQ(d.Ask("L6"), rest);
            EXPECT_EQ(d.Ask("L9M 18"), "0");
        }
    }
}

TEST(ActuatorModel, SameSeedSameBytesAnotherSeedOthers)
{
    auto session = [](std::uint32_t seed) {
        EngineDriver d;
        d.engine.SetSeed(seed);
        QByteArray bytes;
        for (const char* c : {"S3 G91.1G11A45F0.5", "L6", "L9M 18"}) {
            bytes += d.engine.Receive(QByteArray(c) + "\r\n");
            d.Wait(150);
        }
        d.Wait(2000);
        for (const char* c : {"L80 66", "L80 67", "L9M 92", "L9M 94", "M3", "S8"})
            bytes += d.engine.Receive(QByteArray(c) + "\r\n");
        d.Wait(2000);
        bytes += d.engine.Receive("L15\r\n");
        return bytes;
    };
    const QByteArray first = session(42);
    EXPECT_EQ(session(42), first);
    EXPECT_NE(session(43), first);
}

TEST(ActuatorModel, AutoTuningMovesThenSetsTheGainsFromInertiaAndLevel)
{
    auto tune = [](double inertia, int level, double& d82) {
        EngineDriver d;
        d.engine.SetInertiaRatio(inertia);
        d.Ask("M5");
        EXPECT_EQ(d.Ask(QStringLiteral("L7 83 %1").arg(level)), "0");
        // It oscillates for a few seconds with the gains still untouched.
        std::set<QString> seen;
        for (int i = 0; i < 6; ++i) {
            d.Wait(1000);
            seen.insert(d.Ask("L6"));
            EXPECT_EQ(d.Ask("L9 82"), "0");
        }
        EXPECT_GE(seen.size(), 5u);
        d.Wait(3000);
        EXPECT_NEAR(d.Ask("L6").toDouble(), 0.0, 0.05);   // back where it started
        EXPECT_EQ(d.Ask("L1"), "NO ALARM");
        EXPECT_EQ(d.Ask("L21"), "M5");
        EXPECT_EQ(d.Ask("L9 83"), QString::number(level));
        for (const char* gain : {"L9 80", "L9 81", "L9 82"})
            EXPECT_GT(d.Ask(gain).toDouble(), 0.0) << gain;
        d82 = d.Ask("L9 82").toDouble();
        return d.Ask("L9M 82");
    };
    double nominal = 0.0, heavy = 0.0, light = 0.0, responsive = 0.0;
    EXPECT_EQ(tune(5.0, 12, nominal).toDouble(), nominal);
    tune(20.0, 12, heavy);
    tune(1.0, 12, light);
    tune(1.0, 20, responsive);
    // A heavier load gets larger gains, a higher level too.
    EXPECT_GT(heavy, 2.0 * nominal);
    EXPECT_LT(light, 0.5 * nominal);
    EXPECT_GT(responsive, 1.5 * light);
    // The gain tuning looks the tuned differential gain up in column 6 (level
    // 12) of the model's table: the nominal load lands on a middle row.
    CPIDTableRPRV7124 table;
    EXPECT_EQ(table.FindNearestRow(nominal, 6), 7);

    // With the servo on, the level is only stored: a parameter store reads back what it wrote.
    EngineDriver d;
    d.Ask("M5");
    d.Ask("L7 83 12");
    d.Wait(10000);
    d.Ask("M1");
    const QString tuned = d.Ask("L9 82");
    EXPECT_EQ(d.Ask("L7 83 16"), "0");
    d.Wait(10000);
    EXPECT_EQ(d.Ask("L9 82"), tuned);
    EXPECT_EQ(d.Ask("L9 83"), "16");
}

TEST(ActuatorModel, AutoTuningHoldsEveryLoadAndSettlesATenDegreeMove)
{
    // The Tuning dialog's sequence, then the servo on and a 10 degree move in
    // 0.3 s, from no load to the heaviest the options allow.
    constexpr double kPulses = 540672.0;
    constexpr double kBand = kPulses * 30.0 / 1296000.0;   // 30 arc-seconds
    for (double load : {0.0, 1.0, 5.0, 30.0, SimEngine::kMaxInertiaRatio}) {
        for (int level : {1, 12, 32}) {
            SCOPED_TRACE(QStringLiteral("load %1 level %2").arg(load).arg(level).toStdString());
            EngineDriver d;
            d.engine.SetInertiaRatio(load);
            for (const char* command : {"M5", "L7 87 500", "L7 89 700"})
                EXPECT_EQ(d.Ask(command), "0") << command;
            d.Wait(1500);
            EXPECT_EQ(d.Ask(QStringLiteral("L7 83 %1").arg(level)), "0");
            d.Wait(10000);
            EXPECT_EQ(d.Ask("L1"), "NO ALARM");
            // Gains the parameters accept.
            const double i = d.Ask("L9 80").toDouble(), p = d.Ask("L9 81").toDouble(), dd = d.Ask("L9 82").toDouble();
            EXPECT_TRUE(i > 0.0 && i <= 32.0 && p > 0.0 && p <= 512.0 && dd > 0.0 && dd <= 2048.0) << i << " " << p << " " << dd;
            EXPECT_EQ(d.Ask("M1"), "0");
            d.Wait(1000);
            EXPECT_EQ(d.Ask("L1"), "NO ALARM");
            d.Ask("M3");
            const double target = d.Ask("L3").toDouble() + kPulses / 36.0;
            EXPECT_EQ(d.Ask("S3 G91.1G11A10F0.3"), "0");
            // Settled for good half a second after the move (a soft level two seconds).
            d.Wait(300 + (level == 1 ? 2000 : 500));
            double worst = 0.0;
            for (int ms = 0; ms < 1000; ms += 5) {
                worst = std::max(worst, std::abs(d.Ask("L3").toDouble() - target));
                d.Wait(5);
            }
            EXPECT_LE(worst, kBand);
            EXPECT_EQ(d.Ask("L1"), "NO ALARM");
        }
    }
}

TEST(ActuatorModel, EveryCellOfTheDefaultLoadHoldsStillOrAlarms)
{
    // Half a minute after a 10 degree move every cell has either come to
    // rest or alarmed: none keeps oscillating without an alarm (the softest
    // take their time either way).
    int alarms = 0;
    for (int g1 = 0; g1 < 16; ++g1) {
        for (int g2 = 0; g2 < 16; ++g2) {
            if (g1 == 0 && g2 == 0)
                continue;
            SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(g1).arg(g2).toStdString());
            EngineDriver d;
            d.engine.SetGainSwitch(QStringLiteral("%1%2").arg(g1, 0, 16).arg(g2, 0, 16).toUpper());
            d.Ask("M3");
            d.Wait(500);
            d.Ask("S3 G91.1G11A10F0.3");
            d.Wait(30000);
            if (d.Ask("L22") != u"NO ALARM") {
                ++alarms;
                continue;
            }
            long long low = d.Ask("L3").toLongLong(), high = low;
            for (int ms = 0; ms < 200; ++ms) {
                d.Wait(1);
                const long long p = d.Ask("L3").toLongLong();
                low = std::min(low, p);
                high = std::max(high, p);
            }
            EXPECT_LE(high - low, 2);
        }
    }
    EXPECT_GT(alarms, 50);
}

TEST(ActuatorModel, UntunedDriverMovesWithItsOwnGainsAndTheGainSwitchChoosesOthers)
{
    // Gains 0 at gain switch 0-0: the driver's own cell for the nominal load.
    EngineDriver d;
    d.engine.SetProgram(998, kTestProgram);
    auto score = [&]() {
        d.Ask("L16 998");
        d.Ask("S1");
        d.Wait(3100);
        if (d.Ask("L22") != u"NO ALARM") {
            d.Wait(3000);
            d.Ask("S7");
            return -1;
        }
        return SettlingScore(d.Samples("L80 66"), d.Samples("L80 67"), 0.002, 540672);
    };
    EXPECT_GE(score(), 80);
    // The gain switch's cell wins over parameters 80-82: the most
    // aggressive one alarms.
    d.Ask("L7 82 100");
    d.engine.SetGainSwitch("FF");
    EXPECT_EQ(score(), -1);
}

TEST(ActuatorModel, UntunedDriverUsesCellSixSeven)
{
    // Parameters 80 to 82 all 0 at gain switch 0-0, or at the NV type's
    // factory switch 8-0: the driver moves as with the switch at 6-7.
    auto motion = [](std::int16_t type, std::initializer_list<const char*> setup, const char* gainSwitch) {
        EngineDriver d(type);
        for (const char* command : setup)
            EXPECT_EQ(d.Ask(command), "0") << command;
        if (gainSwitch)
            d.engine.SetGainSwitch(QString::fromLatin1(gainSwitch));
        d.Ask("M3");
        d.Ask("S3 G91.1G11A10F0.3");
        d.Wait(2000);
        return d.Samples("L80 67");
    };
    const std::vector<int> untuned = motion(RvType::RP, {}, nullptr);
    EXPECT_EQ(untuned, motion(RvType::RP, {}, "67"));
    EXPECT_NE(untuned, motion(RvType::RP, {}, "87"));
    EXPECT_EQ(motion(RvType::NV, {}, nullptr), motion(RvType::NV, {"L7 101 6", "L7 102 7"}, nullptr));
}

TEST(ActuatorModel, ResolverReadingsFollowTheAngleAndAFaultFailsTheCheck)
{
    // Counts of the resolver check over a sweep from -180 to 180 degrees.
    struct Counts {
        std::map<int, int> first, second;
        std::set<long long> values;
    };
    auto sweep = [](std::int16_t type, int kind, bool fault) {
        EngineDriver d(type);
        d.engine.SetResolverKind(kind);
        d.engine.SetResolverFault(fault);
        Counts c;
        const bool old = type == RvType::D;
        for (int deg = -180; deg <= 180; ++deg) {
            d.engine.SetPosition(static_cast<long long>(deg) * 540672 / 360);
            if (kind == 2) {
                const long long x = d.Ask(old ? "L9 48" : "L9M 92").toLongLong();
                const long long y = d.Ask(old ? "L9 49" : "L9M 95").toLongLong();
                int offset = 0;
                if (type == RvType::NV) {
                    offset = static_cast<int>(x & 7);
                } else {
                    offset = static_cast<int>(std::llabs(((x / 4) & 7) - y / 512));
                }
                if (offset > 4)
                    offset -= 8;
                ++c.first[offset];
                c.values.insert(y);
            } else {
                const long long r1 = d.Ask(old ? "L9 47" : "L9M 94").toLongLong() / 4096;
                const long long r2 = d.Ask(old ? "L9 48" : "L9M 92").toLongLong() / 4096;
                ++c.first[static_cast<int>(r1)];
                ++c.second[static_cast<int>(r2)];
                c.values.insert(r1 * 100 + r2);
            }
        }
        return c;
    };
    // As the check judges them: counts in the outer bins (kind 2: -3, 3 and
    // 4, on the NV type only 4; kind 3: -8 to -5 and 5 to 7), and values
    // beyond the kind-3 histograms (one-tooth shifts; a kind-2 offset is
    // always one of its bins).
    auto outer = [](const std::map<int, int>& counts, int kind, std::int16_t type) {
        int n = 0;
        for (const auto& [value, count] : counts) {
            if (kind == 2 ? (type == RvType::NV ? value == 4 : value == -3 || value >= 3)
                          : (value >= -8 && value <= -5) || (value >= 5 && value <= 7))
                n += count;
        }
        return n;
    };
    auto shifts = [](const std::map<int, int>& counts) {
        int n = 0;
        for (const auto& [value, count] : counts)
            n += value < -8 || value > 7 ? count : 0;
        return n;
    };
    for (std::int16_t type : {RvType::RP, RvType::NV, RvType::P, RvType::D}) {
        for (int kind : {2, 3}) {
            SCOPED_TRACE(QStringLiteral("type %1 kind %2").arg(type).arg(kind).toStdString());
            const Counts good = sweep(type, kind, false);
            EXPECT_EQ(outer(good.first, kind, type) + outer(good.second, kind, type), 0);
            EXPECT_EQ(shifts(good.first) + shifts(good.second), 0);
            EXPECT_GT(good.first.size(), 1u);   // the readings follow the angle
            EXPECT_GT(good.values.size(), 2u);
            // A fault: counts over, and for kind 3 one-tooth shifts too.
            const Counts bad = sweep(type, kind, true);
            EXPECT_GT(outer(bad.first, kind, type) + outer(bad.second, kind, type), 0);
            if (kind == 3) {
                EXPECT_GT(shifts(bad.first) + shifts(bad.second), 0);
            }
        }
    }
}

TEST(ActuatorModel, ResolverKindIsReportedTheWayEachSeriesIsAsked)
{
    const struct {
        std::int16_t type;
        const char* command;
        const char* kind2;
        const char* kind3;
    } cases[] = {
        {RvType::RP, "L9M 1009", "RESOLVER KIND= 0", "RESOLVER KIND= 1"},
        {RvType::QK, "L9M 1009", "RESOLVER KIND= 0", "RESOLVER KIND= 1"},
        {RvType::P, "L2 0203FF8", "0000", "0001"},     // version 3.70
        {RvType::K, "L2 A007FF8", "0000", "0001"},     // version 3.40
        {RvType::D, "L2 0007FF8", "0000", "0001"},     // version 2.10
    };
    for (const auto& c : cases) {
        EngineDriver d(c.type);
        d.engine.SetResolverKind(2);
        EXPECT_EQ(d.Ask(c.command), c.kind2) << c.command;
        d.engine.SetResolverKind(3);
        EXPECT_EQ(d.Ask(c.command), c.kind3) << c.command;
    }
    EXPECT_EQ(EngineDriver(RvType::RP).engine.ResolverKind(), 3);
    EXPECT_EQ(EngineDriver(RvType::P).engine.ResolverKind(), 2);
}

TEST(ActuatorModel, IoMonitorTimesAProgramsMovesAndDwellsToTheMillisecond)
{
    // A 3 s move, a 2 s dwell and a 3 s move back, watched as the I/O check
    // page watches: a request a second, as many lines as 9600 baud carries.
    EngineDriver d;
    d.engine.SetProgram(8, QStringLiteral("O8;N1G11G91.1A30F3;N2G4P2;N3A-30F3;N4M30;"));
    d.engine.SetIoMonitorLinesPerRequest(24);
    d.Ask("L80 2");
    QStringList lines = d.Lines("L81");
    d.Wait(300);
    d.Ask("L16 8");
    d.Ask("S1");
    for (int second = 0; second < 10; ++second) {
        d.Wait(1000);
        const QStringList more = d.Lines("L81");
        EXPECT_LE(more.size(), 24);
        lines += more;
    }
    // The times of the lines at which a bit goes on and off.
    auto edges = [&](unsigned bit, bool outputs) {
        std::vector<int> times;
        bool was = false;
        int last = -1;
        for (const QString& line : lines) {
            const QStringList f = line.split(u' ');
            EXPECT_EQ(f.size(), 4) << line.toStdString();
            const int t = f[0].toInt();
            EXPECT_GT(t, last) << line.toStdString();
            last = t;
            const bool on = (f[outputs ? 2 : 1].toUInt(nullptr, 16) >> bit) & 1u;
            if (on != was)
                times.push_back(t);
            was = on;
        }
        return times;
    };
    const std::vector<int> indexing = edges(13, true);
    ASSERT_EQ(indexing.size(), 4u);
    EXPECT_NEAR(indexing[1] - indexing[0], 3000, 2);
    EXPECT_NEAR(indexing[2] - indexing[1], 2000, 2);
    EXPECT_NEAR(indexing[3] - indexing[2], 3000, 2);
    const std::vector<int> start = edges(8, false);
    ASSERT_EQ(start.size(), 2u);
    EXPECT_NEAR(start[0], indexing[0], 1);
    EXPECT_NEAR(start[1] - start[0], 50, 1);
    const std::vector<int> completion = edges(9, true);
    ASSERT_EQ(completion.size(), 4u);
    EXPECT_NEAR(completion[0], indexing[1], 1);
    EXPECT_NEAR(completion[2], indexing[3], 1);
}

TEST(ActuatorModel, IoMonitorsFirstAnswerHoldsTheMomentsBeforeIt)
{
    // Switched on 150 ms into a move: the first answer holds the speed of
    // each of the last 100 milliseconds, rising.
    EngineDriver d;
    d.Ask("S3 G91.1G11A90F1.0");
    d.Wait(150);
    d.Ask("L80 2");
    const QStringList lines = d.Lines("L81");
    ASSERT_EQ(lines.size(), 100);
    std::set<int> speeds;
    int previous = 0;
    for (const QString& line : lines) {
        const int rpm = line.section(u' ', 3, 3).toInt();
        EXPECT_GE(rpm, previous) << line.toStdString();
        previous = rpm;
        speeds.insert(rpm);
    }
    EXPECT_GT(speeds.size(), 3u);
    EXPECT_EQ(lines.last().section(u' ', 0, 0), "99");
}

TEST(ActuatorModel, FieldbusSettingsAreOnesTheDialogsAccept)
{
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"cclink", "2"}, {"PROFIBUS", "3"}, {"devicenet", "4"}, {"ethercat", "5"}, {"ethernetip", "6"}};
    for (const auto& c : cases) {
        EngineDriver d;
        ASSERT_TRUE(d.engine.SetFieldbus(c.name));
        EXPECT_EQ(d.Ask("L9M 1020"), c.kind);
        const unsigned v = d.Ask("L9 61").toUInt();
        const unsigned station = v & 0xFF, digit2 = (v >> 8) & 0xF, digit1 = (v >> 12) & 0xF;
        switch (c.kind[0]) {
        case '2':   // CC-Link: station 1..63 as decimal digits, baud 0..4
            EXPECT_TRUE((station >> 4) <= 9 && (station & 15) <= 9);
            EXPECT_GE((station >> 4) * 10 + (station & 15), 1u);
            EXPECT_LE((station >> 4) * 10 + (station & 15), 63u);
            EXPECT_LE(digit2, 4u);
            break;
        case '3':   // PROFIBUS: F as the second digit, station up to 125
            EXPECT_EQ(digit2, 15u);
            EXPECT_LE(station, 125u);
            break;
        case '4':   // DeviceNet: size 0..1, baud 0..2, station up to 63
            EXPECT_LE(digit1, 1u);
            EXPECT_LE(digit2, 2u);
            EXPECT_LE(station, 63u);
            break;
        case '5':   // EtherCAT: alias mode 0 or 1
            EXPECT_LE(v >> 16, 1u);
            break;
        default:
            EXPECT_EQ(d.Ask("L9 103"), "3232235786");   // 192.168.1.10
            EXPECT_EQ(d.Ask("L9 104"), "4294967040");   // 255.255.255.0
            EXPECT_EQ(d.Ask("L9 105"), "3232235777");   // 192.168.1.1
        }
    }
    EngineDriver d;
    EXPECT_FALSE(d.engine.SetFieldbus("modbus"));
    EXPECT_EQ(d.Ask("L9M 1020"), "2");
}
