#pragma once
// The normalised motion curves a move can follow (parameter 1 chooses one):
// position s and speed v over the normalised time 0..1, with s(0) = 0,
// s(1) = 1 and v zero at both ends (except the trapezoid's speed, which is
// zero there too but whose acceleration jumps).
//
//   1  modified sine        3  modified trapezoid        4  trapezoid (1/3 each)
//   any other value: cycloid
//
// Each curve is tabulated once from its acceleration shape and read back with
// cubic Hermite interpolation, so a position is exact to well below a pulse
// even on a move of many turns.
#include <vector>

namespace sim {

class CamCurve {
public:
    // The curve of parameter 1's value.
    static const CamCurve& ForParameter(int value);

    // Normalised position and speed at normalised time t (clamped to 0..1).
    void Evaluate(double t, double& position, double& speed) const;

private:
    enum class Shape { Cycloid, ModifiedSine, ModifiedTrapezoid, Trapezoid };
    explicit CamCurve(Shape shape);
    static double Acceleration(Shape shape, double t);

    static constexpr int kIntervals = 2048;
    std::vector<double> m_s;   // kIntervals + 1 positions
    std::vector<double> m_v;   // kIntervals + 1 speeds
};

} // namespace sim
