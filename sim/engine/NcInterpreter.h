#pragma once
// Turns NC blocks ("G90.1A45.000F2", "N5A-90.0F1.00", "G4P0.1", "M30") into
// the actuator's motion segments, keeping the modal state between blocks:
//   G90 / G90.1  absolute angles    G91 / G91.1  relative angles
//   G10          F is a speed (mean rpm over the move; the default mode)
//   G11          F is the move time in seconds
//   G4 P         dwell of P seconds
//   G92 / G92.1 A  the planned position gets user coordinate A
//   M30, M2      end of the program; any other M code pulses the M strobe
// Letters are read in either case; other words (N, G105, ...) do nothing.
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
        double position = 0.0;      // planned position before the first block
        double userShift = 0.0;     // planned G92.1 shift before the first block
    };

    // Back to the state after power-up: absolute, speed mode, default feeds.
    void Reset();

    // Adds the segments of one block; returns false at the end of the program.
    bool Block(const QString& block, Context& context, std::vector<ActuatorModel::Segment>& out);
    // Every block of a program text ("O1;N1G91A90F10;N999M30;"), up to its end.
    void Program(const QString& text, Context& context, std::vector<ActuatorModel::Segment>& out);

    static constexpr double kDefaultSpeedRpm = 10.0;
    static constexpr double kDefaultTime = 1.0;
    static constexpr int kMaxSegments = 20000;

private:
    bool m_absolute = true;
    bool m_timeMode = false;
    double m_speed = kDefaultSpeedRpm;
    double m_time = kDefaultTime;
};

} // namespace sim
