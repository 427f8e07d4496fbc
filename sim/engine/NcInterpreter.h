#pragma once
// Turns NC blocks ("G90.1A45.000F2", "N5A-90.0F1.00", "G4P0.1", "M30") into
// the actuator's motion segments, keeping the modal state between blocks:
//   G105 / G104     A words in degrees / in pulses (degrees at the start)
//   G101 A n        A words in divisions of a turn into n (1 to 255)
//   G90             absolute            G90.1  absolute, the shorter way
//   G90.2 / G90.3   absolute, turning CW (+) / CCW (-); the three one-turn
//                   forms reach the target angle modulo one turn
//   G91 / G91.1     relative; in divisions a move of k counts from the
//                   division position behind the actuator in the direction of
//                   the move, and 0 goes to the nearest one
//   G10             F is a speed (mean rpm over the move; the default mode)
//   G11             F is the move time in seconds
//   G4 P            dwell of P seconds
//   G7 A            turn on at A rpm (sign: direction), reached in the G8 P
//                   time; it stops only when the program is stopped, in the
//                   G9 P time, in divisions on the next division position
//   G28             home return to the origin, by parameter 4's direction
//                   (1 CW, 2 CCW, 3 the shorter way) at parameter 5's speed
//   G79 S n P v     parameters 1 (cam curve), 4 and 5 (home return) for the
//                   rest of the program; other numbers do nothing
//   G92 A           the planned position gets user coordinate A
//   G92.1 A         home shift: user 0 lies A from the origin
//   M0              wait for the start input (programs only)
//   M30, M2         end of the program; any other M code pulses the M strobe
//   J n             continue with block N n (programs only)
// Letters are read in either case; other words (G12, G72, ...) do nothing.
#include "engine/ActuatorModel.h"

#include <QString>
#include <vector>

namespace sim {

class NcInterpreter {
public:
    struct Context {
        long long pulsesPerTurn = 540672;
        double origin = 0.0;        // parameter 3: actuator pulses of user 0
        int camCurve = 1;           // parameter 1
        int homeDirection = 1;      // parameter 4
        double homeSpeedRpm = 2.0;  // parameter 5
        double position = 0.0;      // planned position before the first block
        double userShift = 0.0;     // planned home shift before the first block
    };

    // Why a program stopped handing out blocks.
    enum class Pause {
        Horizon,   // enough is planned (or a continuous rotation runs); ask again later
        Wait,      // waiting for the start input (M0, or single-block mode)
        End,       // the program is over
    };

    // Back to the state after power-up: degrees, absolute, speed mode, default feeds.
    void Reset();

    // One MDI block: adds its segments; returns false when it ends a program.
    bool Block(const QString& block, Context& context, std::vector<ActuatorModel::Segment>& out);

    // A program text ("O1;N1G91A90F10;N999M30;") from its first block, with
    // the modal state reset.
    void Load(const QString& text);
    // Runs the loaded program on until its segments take horizonSteps, it
    // waits, or it ends. In single-block mode it waits after every block.
    Pause Continue(Context& context, std::vector<ActuatorModel::Segment>& out, long long horizonSteps,
                   bool singleBlock = false);
    // A whole program up to its first wait or its end (at most kMaxSegments).
    void Program(const QString& text, Context& context, std::vector<ActuatorModel::Segment>& out);

    static constexpr double kDefaultSpeedRpm = 10.0;
    static constexpr double kDefaultTime = 1.0;
    static constexpr double kDefaultRampTime = 1.0;
    static constexpr int kMaxSegments = 20000;
    // Blocks one Continue runs at most; a loop of that many blocks that takes
    // no time ends the program instead of hanging the driver.
    static constexpr int kMaxBlocksPerCall = 10000;

private:
    enum class Flow { Next, Wait, End };
    enum class Positioning { Absolute, Shorter, Clockwise, CounterClockwise, Relative };
    enum class Unit { Degree, Pulse, Division };

    Flow Execute(const QString& block, Context& ctx, std::vector<ActuatorModel::Segment>& out, int& jumpTo);
    double PulsesPer(const Context& ctx) const;
    double MoveTarget(double a, const Context& ctx) const;

    struct ProgramBlock {
        QString text;
        int label = -1;   // its N number
    };
    std::vector<ProgramBlock> m_blocks;
    size_t m_next = 0;

    Positioning m_positioning = Positioning::Absolute;
    Unit m_unit = Unit::Degree;
    int m_divisions = 1;
    bool m_timeMode = false;
    double m_speed = kDefaultSpeedRpm;
    double m_time = kDefaultTime;
    double m_accelTime = kDefaultRampTime;
    double m_decelTime = kDefaultRampTime;
    // Values of G79 for the rest of the program; 0: the driver's parameter.
    int m_camCurve = 0;
    int m_homeDirection = 0;
    double m_homeSpeed = 0.0;
};

} // namespace sim
