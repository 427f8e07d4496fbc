// The NC codes the program generators write, as the simulated driver runs
// them: planned motion of single programs, then whole generated programs
// started, waited on and stopped through the command protocol.
#include "engine/NcInterpreter.h"

#include "generators/codec/EqualSegmentProgram.h"
#include "generators/codec/TableProgramCodec.h"
#include "sim/EngineDriver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sim::ActuatorModel;
using sim::NcInterpreter;
using Kind = ActuatorModel::Segment::Kind;

constexpr double kTurn = 540672.0;
constexpr double kDeg = kTurn / 360.0;

struct Plan {
    double end = 0.0;      // planned position (pulses)
    double ms = 0.0;       // time of the moves and dwells
    std::vector<ActuatorModel::Segment> segments;
};

Plan PlanOf(const char* program, double startDegrees = 0.0)
{
    NcInterpreter::Context c;
    c.position = startDegrees * kDeg;
    Plan plan;
    NcInterpreter nc;
    nc.Program(QString::fromLatin1(program), c, plan.segments);
    plan.end = c.position;
    for (const auto& s : plan.segments)
        if (s.kind == Kind::Move || s.kind == Kind::Dwell)
            plan.ms += static_cast<double>(s.steps) / ActuatorModel::kStepsPerMs;
    return plan;
}

TEST(NcInterpreter, UnitsPositioningAndFeedsOfTheGeneratedCodes)
{
    struct Case {
        const char* name;
        double start;        // degrees
        const char* program;
        double end;          // pulses
        double ms;
    };
    const Case cases[] = {
        {"degrees and speed mode by default", 0, "G91A90F10", 90 * kDeg, 1500},
        {"feed modes switch", 0, "G11;G91A90F2;G10;G91A90F30", 180 * kDeg, 2500},
        {"divisions: one on from a division position", 0, "G101A4;G11;G91A1F1", 90 * kDeg, 1000},
        {"divisions: the way to the next counts as one", 100, "G101A4;G11;G91A1F1", 180 * kDeg, 1000},
        {"divisions: two on from between", 100, "G101A4;G11;G91.1A2F1", 270 * kDeg, 1000},
        {"divisions: backwards from between", 100, "G101A4;G11;G91A-1F1", 90 * kDeg, 1000},
        {"divisions: 0 goes to the nearest", 170, "G101A4;G11;G91A0F1", 180 * kDeg, 1000},
        {"divisions: absolute position number", 0, "G101A8;G11;G90A3F1", 135 * kDeg, 1000},
        {"divisions: speed mode over the way", 0, "G101A4;G10;G91A1F15", 90 * kDeg, 1000},
        {"divisions: a bad count keeps degrees", 0, "G101A0;G11;G91A1F1", 1 * kDeg, 1000},
        {"pulses", 0, "G104;G11;G91A1000F1", 1000, 1000},
        {"pulses, one-turn absolute", 0, "N1G90.1G104G11;N2A270336F2;N3M30;", 270336, 2000},
        {"G90 counts whole turns", 10, "G11G90A720F1", 720 * kDeg, 1000},
        {"G90.1 takes the shorter way over 0", 350, "G11G90.1A10F1", 370 * kDeg, 1000},
        {"G90.1 from several turns on", 725, "G11G90.1A0F1", 720 * kDeg, 1000},
        {"G90.2 turns CW", 10, "G11G90.2A5F1", 365 * kDeg, 1000},
        {"G90.3 turns CCW", 10, "G11G90.3A20F1", -340 * kDeg, 1000},
        {"G90.2 already there stays", 10, "G11G90.2A370F1", 10 * kDeg, 1000},
        {"home shift: user 0 lies A from the origin", 50, "G92.1A30;G11G90A0F1", 30 * kDeg, 1000},
        {"home shift in pulses", 50, "G104;G92.1A-1000;G11G90A0F1", -1000, 1000},
        {"current position setting", 50, "G92A30;G11G90A0F1", 20 * kDeg, 1000},
        {"home return the shorter way", 100, "G79S4P3;G28", 0, 100.0 / 12 * 1000},
        {"home return CW at the program's speed", 100, "G79S4P1;G79S5P6;G28", 360 * kDeg, 260.0 / 36 * 1000},
        {"home return CCW to user 0", 100, "G92.1A10;G79S4P2;G79S5P6;G28", 10 * kDeg, 90.0 / 36 * 1000},
        {"dwell", 0, "G4P0.5;G04P0.25", 0, 750},
        {"codes without motion", 0, "G12P0;G72;M69;M68;M70;M21;G79S39P50;G8P2;G9P1", 0, 0},
        {"a jump skips blocks", 0, "N1G11G91A10F1;N2J4;N3G91A100F1;N4G91A1F1;N5M30", 11 * kDeg, 2000},
        {"M0 waits", 0, "G11G91A90F1;M0;G91A90F1", 90 * kDeg, 1000},
        {"M30 ends", 0, "G11G91A90F1;M30;G91A90F1", 90 * kDeg, 1000},
        {"a jump to no block ends", 0, "N1G11G91A10F1;N2J7;N3G91A10F1", 10 * kDeg, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = PlanOf(c.program, c.start);
        EXPECT_NEAR(plan.end, c.end, 1e-6);
        EXPECT_NEAR(plan.ms, c.ms, 0.5);
    }
}

TEST(NcInterpreter, ParameterChangesAndContinuousRotation)
{
    // G79 S1 changes the cam curve of later moves only.
    const Plan cam = PlanOf("G11G91A10F1;G79S1P3;G91A10F1");
    ASSERT_EQ(cam.segments.size(), 2u);
    EXPECT_EQ(cam.segments[0].curve, 1);
    EXPECT_EQ(cam.segments[1].curve, 3);

    // G7: speed with its sign, the G8 and G9 times, and in divisions the grid
    // it stops on. Nothing after it is planned.
    const Plan turn = PlanOf("G92.1A5;G101A6;G8P2;G9P0.5;G7A-30;G91A1F1", 0);
    ASSERT_EQ(turn.segments.size(), 2u);
    const auto& r = turn.segments[1];
    EXPECT_EQ(r.kind, Kind::Rotate);
    EXPECT_DOUBLE_EQ(r.target, -30 * kTurn / 60);
    EXPECT_EQ(r.steps, 2000 * ActuatorModel::kStepsPerMs);
    EXPECT_EQ(r.stopSteps, 500 * ActuatorModel::kStepsPerMs);
    EXPECT_DOUBLE_EQ(r.grid, kTurn / 6);
    EXPECT_DOUBLE_EQ(r.gridOrigin, 5 * kDeg);
    EXPECT_EQ(PlanOf("G105;G7A10").segments.at(0).grid, 0.0);
    EXPECT_TRUE(PlanOf("G7A0").segments.empty());
}

// ---------------------------------------------------------------------------
// Whole programs on the simulated driver.

double Degrees(EngineDriver& d) { return d.Ask("L4").toDouble(); }

// The program as the edit data stores it in the driver: without its memo.
QString DriverForm(const QString& text) { return text.mid(text.indexOf(u':') + 1); }

void Start(EngineDriver& d, const QString& program)
{
    d.engine.SetProgram(5, DriverForm(program));
    ASSERT_EQ(d.Ask("L16 5"), "0");
    ASSERT_EQ(d.Ask("S1"), "0");
}

TEST(NcPrograms, EqualSegmentProgramIndexesOnEachStart)
{
    CEqualSegmentProgram p;
    p.m_strPrgNo = QStringLiteral("5");
    p.m_fHomeShiftDeg = 30.0f;   // division positions at 30 + k * 90 degrees
    EngineDriver d;
    Start(d, p.ProgramText());
    // Home positioning: CW to the next division position at 2 rpm, then the
    // wait for the start input.
    d.Wait(3000);
    EXPECT_EQ(d.Ask("L4"), "30.000");
    EXPECT_FALSE(d.engine.IsMoving());
    for (double expected : {120.0, 210.0, 300.0, 390.0}) {
        EXPECT_EQ(d.Ask("S1"), "0");
        d.Wait(200);
        EXPECT_EQ(d.Ask("S1"), "0");   // a start while it moves changes nothing
        d.Wait(1300);
        EXPECT_NEAR(Degrees(d), expected, 0.001);
    }
    d.Wait(5000);
    EXPECT_NEAR(Degrees(d), 390.0, 0.001);

    // Stopped, the next start runs the program from its first block again:
    // standing on a division position, the home positioning goes on to the next.
    EXPECT_EQ(d.Ask("S2"), "0");
    EXPECT_EQ(d.Ask("S1"), "0");
    d.Wait(10000);
    EXPECT_NEAR(Degrees(d), 480.0, 0.001);
}

TEST(NcPrograms, EqualSegmentProgramWithDwellRunsUntilStopped)
{
    CEqualSegmentProgram p;
    p.m_strPrgNo = QStringLiteral("5");
    p.m_strHomePos = QStringLiteral("1");   // one-turn home: G28
    p.m_strDirection = QStringLiteral("2"); // CCW
    p.m_strAfterStop = QStringLiteral("2"); // dwell
    p.m_fDwell = 0.5f;
    p.m_fMoveTime = 0.5f;
    p.m_nSegments = 8;
    ASSERT_TRUE(p.ProgramText().contains(QStringLiteral("G28")));
    EngineDriver d;
    d.engine.SetPosition(static_cast<long long>(90 * kDeg));
    Start(d, p.ProgramText());
    // Home return CW (parameter 4) at 2 rpm: 270 degrees in 22.5 s, to 360.
    d.Wait(22500 + 1000);
    EXPECT_EQ(d.Ask("S1"), "0");
    // From then on an index of 45 degrees CCW each second, far beyond the
    // stretch of program handed ahead to the actuator.
    d.Wait(100 * 1000 - 1000 + 250);
    const double running = Degrees(d);
    EXPECT_NEAR(running, 360.0 - 99 * 45.0 - 22.5, 1.0);
    EXPECT_TRUE(d.engine.IsMoving());
    EXPECT_EQ(d.Ask("S2"), "0");   // the index that runs completes
    d.Wait(3000);
    EXPECT_NEAR(Degrees(d), 360.0 - 100 * 45.0, 0.001);
    EXPECT_FALSE(d.engine.IsMoving());
}

TEST(NcPrograms, TableProgramRunsEveryRowKind)
{
    _STTABLEDATA t;
    t.memo = QStringLiteral("T");
    t.prgNo = 5;
    auto row = [&](std::uint16_t order, std::uint16_t motion, const char* v1, const char* v2) -> _STTABLEPARAM& {
        _STTABLEPARAM r;
        r.rowNo = static_cast<std::uint16_t>(t.rows.size());
        r.order = order;
        r.motion = motion;
        r.value1 = QString::fromLatin1(v1);
        r.value2 = QString::fromLatin1(v2);
        t.rows.push_back(r);
        return t.rows.back();
    };
    _STTABLEPARAM& division = row(TableOrder::DivisionCount, 0, "3", "0.5");   // to 3 of 8: 135 degrees
    division.divCount = 8;
    division.waitStart = 1;
    _STTABLEPARAM& pulses = row(TableOrder::Rotation, 4, "-67584", "15");      // 45 degrees back at 15 rpm
    pulses.unit1 = 1;
    pulses.unit2 = 1;
    pulses.mcodeKind = 2;
    pulses.mcodeBit[0] = 1;
    pulses.brake = 1;
    pulses.delayTime = QStringLiteral("0.25");
    row(TableOrder::Other, 3, "0.5", "");                                        // dwell
    _STTABLEPARAM& home = row(TableOrder::HomeReturn, 1, "30", "");             // CW at 30 rpm
    home.omit2 = 1;
    row(TableOrder::Coordinate, 1, "10", "");                                    // home shift 10 degrees
    row(TableOrder::Rotation, 1, "-20", "1");                                    // the shorter way to user -20
    row(TableOrder::Rotation, 6, "20", "0.5");                                   // on at 20 rpm
    QString text;
    CTableProgramCodec().TableDataToNcText(t, text);
    ASSERT_TRUE(text.contains(QStringLiteral("G101A8")) && text.contains(QStringLiteral("G7A20")));

    EngineDriver d;
    Start(d, text);
    d.Wait(1000);
    EXPECT_EQ(d.Ask("L4"), "135.000");
    EXPECT_FALSE(d.engine.IsMoving());
    EXPECT_EQ(d.Ask("S1"), "0");
    // 0.5 s back to 90, 0.25 s delay, 0.5 s dwell, home return 270 degrees CW
    // at 180 degrees/s to 360, the shorter way to 350 in 1 s: 3.75 s. Then
    // 0.5 s of ramp (30 degrees) and 120 degrees a second.
    d.Wait(3750 + 500 + 2000);
    EXPECT_NEAR(Degrees(d), 350.0 + 30.0 + 240.0, 1.0);
    EXPECT_TRUE(d.engine.IsMoving());
    d.Wait(1000);
    EXPECT_NEAR(Degrees(d), 740.0, 1.0);
    // Stopped, it slows down over its 0.5 s: 30 degrees on.
    EXPECT_EQ(d.Ask("S2"), "0");
    d.Wait(2000);
    EXPECT_NEAR(Degrees(d), 770.0, 0.1);
    EXPECT_FALSE(d.engine.IsMoving());
    d.Wait(5000);
    EXPECT_NEAR(Degrees(d), 770.0, 0.1);
}

TEST(NcPrograms, ContinuousRotationStopsOnlyWhenStopped)
{
    struct Case {
        const char* name;
        const char* program;
        double stoppedAt;   // degrees after S2 at 11 s
    };
    const Case cases[] = {
        // 1 s ramp to 60 degrees/s: 30 + 600 at 11 s; 0.5 s to stop: 15 more.
        {"sample program, the program ends while it turns", "N1G105;N2G08P1;N3G09P0.5;N4G07A10;N5M30;", 645.0},
        {"CCW", "N1G8P1;N2G9P0.5;N3G7A-10;", -645.0},
        {"in divisions it stops on the next division position", "N1G101A4;N2G8P1;N3G9P0.5;N4G7A10;", 720.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineDriver d;
        Start(d, QString::fromLatin1(c.program));
        d.Wait(11000);
        EXPECT_NEAR(std::abs(Degrees(d)), 630.0, 0.5);
        EXPECT_EQ(d.Ask("S1"), "0");   // changes nothing
        EXPECT_EQ(d.Ask("S2"), "0");
        d.Wait(3000);
        EXPECT_NEAR(Degrees(d), c.stoppedAt, 0.1);
        EXPECT_FALSE(d.engine.IsMoving());
    }

    // An MDI block turns the same way: 1 s ramp to 360 degrees/s, 0.2 s to stop.
    EngineDriver d;
    EXPECT_EQ(d.Ask("S3 G9P0.2G7A60"), "0");
    d.Wait(10000);
    EXPECT_EQ(d.Ask("S2"), "0");
    d.Wait(1000);
    EXPECT_NEAR(Degrees(d), 180.0 + 9 * 360.0 + 36.0, 0.2);
    EXPECT_FALSE(d.engine.IsMoving());
}

TEST(NcPrograms, SingleBlockModeStopsAfterEachBlock)
{
    EngineDriver d;
    EXPECT_EQ(d.Ask("M2"), "0");
    Start(d, QStringLiteral("N1G11;N2G91A90F0.5;N3G91A90F0.5;N4M30;"));
    for (double expected : {0.0, 90.0, 180.0, 180.0, 180.0}) {
        d.Wait(1000);
        EXPECT_NEAR(Degrees(d), expected, 0.001);
        EXPECT_EQ(d.Ask("S1"), "0");
    }
    // The program ended at N4; the start after that ran N1 again, the last one N2.
    d.Wait(1000);
    EXPECT_NEAR(Degrees(d), 270.0, 0.001);
}

TEST(NcPrograms, ProgramsThatCannotGoOnEndInsteadOfHanging)
{
    struct Case {
        const char* name;
        const char* program;
        double end;
    };
    const Case cases[] = {
        {"a loop that takes no time", "N1M21;N2J1;", 0.0},
        {"a jump to no block", "N1G11G91A10F0.5;N2J5;N3G91A10F0.5;", 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineDriver d;
        Start(d, QString::fromLatin1(c.program));
        d.Wait(2000);
        EXPECT_NEAR(Degrees(d), c.end, 0.001);
        EXPECT_FALSE(d.engine.IsMoving());
        // A new start runs it again.
        EXPECT_EQ(d.Ask("S1"), "0");
        d.Wait(2000);
        EXPECT_NEAR(Degrees(d), 2 * c.end, 0.001);
    }

    // The servo switched off drops a program waiting for its start input.
    EngineDriver d;
    Start(d, QStringLiteral("N1G11G91A10F0.5;N2M0;N3G91A100F0.5;"));
    d.Wait(1000);
    EXPECT_EQ(d.Ask("M5"), "0");
    EXPECT_EQ(d.Ask("M1"), "0");
    EXPECT_EQ(d.Ask("S1"), "0");
    d.Wait(1000);
    EXPECT_NEAR(Degrees(d), 20.0, 0.001);   // from N1 again, not on at N3
}

} // namespace
