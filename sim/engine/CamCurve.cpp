/*
 * Builds each motion curve once as a table of normalised position and speed by integrating its
 * acceleration shape twice, and reads it back by cubic Hermite interpolation between neighbouring
 * entries. ForParameter hands out one of four function-local statics built on first use, so every
 * caller shares the same tables and each shape's constructor runs at most once.
 */
#include "engine/CamCurve.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

const CamCurve& CamCurve::ForParameter(int value)
{
    static const CamCurve cycloid(Shape::Cycloid);
    static const CamCurve modifiedSine(Shape::ModifiedSine);
    static const CamCurve modifiedTrapezoid(Shape::ModifiedTrapezoid);
    static const CamCurve trapezoid(Shape::Trapezoid);
    switch (value) {
    case 1: return modifiedSine;
    case 3: return modifiedTrapezoid;
    case 4: return trapezoid;
    default: return cycloid;
    }
}

// The amplitude is arbitrary, as the constructor divides by the final position. The pieces meet
// without a jump: in the modified sine both sin(4πt) and sin(π/3(1 + 4t)) give 1 at t = 0.125 and
// −1 at t = 0.875.
double CamCurve::Acceleration(Shape shape, double t)
{
    switch (shape) {
    case Shape::Cycloid:
        return std::sin(2.0 * kPi * t);
    case Shape::ModifiedSine:
        if (t < 0.125 || t > 0.875)
            return std::sin(4.0 * kPi * t);
        return std::sin(kPi / 3.0 * (1.0 + 4.0 * t));
    case Shape::ModifiedTrapezoid:
        if (t < 0.125)
            return std::sin(4.0 * kPi * t);
        if (t < 0.375)
            return 1.0;
        if (t < 0.625)
            return std::sin(4.0 * kPi * (t - 0.25));
        if (t < 0.875)
            return -1.0;
        return std::sin(4.0 * kPi * (t - 0.5));
    case Shape::Trapezoid:
        if (t < 1.0 / 3.0)
            return 1.0;
        if (t < 2.0 / 3.0)
            return 0.0;
        return -1.0;
    }
    return 0.0;
}

CamCurve::CamCurve(Shape shape) : m_s(kIntervals + 1), m_v(kIntervals + 1)
{
    // Integrate the acceleration twice with fine substeps (Simpson on each
    // substep for the speed, trapezoid on the speed for the position), then
    // scale so the move ends at 1.
    constexpr int kSub = 16;
    const double h = 1.0 / (kIntervals * kSub);
    double v = 0.0;
    double s = 0.0;
    m_s[0] = 0.0;
    m_v[0] = 0.0;
    for (int i = 0; i < kIntervals; ++i) {
        for (int j = 0; j < kSub; ++j) {
            const double t0 = (i * kSub + j) * h;
            const double a0 = Acceleration(shape, t0);
            const double am = Acceleration(shape, t0 + h / 2);
            const double a1 = Acceleration(shape, t0 + h);
            const double vNext = v + h * (a0 + 4.0 * am + a1) / 6.0;
            // Speed half way through the substep, from the quadratic through a0, am and a1
            // integrated over the first half, so Simpson's rule can be applied to the position as
            // well.
            const double vMid = v + h * (5.0 * a0 + 8.0 * am - a1) / 24.0;
            s += h * (v + 4.0 * vMid + vNext) / 6.0;
            v = vNext;
        }
        m_s[i + 1] = s;
        m_v[i + 1] = v;
    }
    // The speed is divided by the same factor so it stays the derivative of the scaled position.
    const double scale = m_s[kIntervals];
    for (int i = 0; i <= kIntervals; ++i) {
        m_s[i] /= scale;
        m_v[i] /= scale;
    }
    // The integration leaves a tiny residual speed at the end; the curve ends
    // at rest by definition.
    m_v[kIntervals] = 0.0;
    m_s[kIntervals] = 1.0;
}

void CamCurve::Evaluate(double t, double& position, double& speed) const
{
    if (t <= 0.0) {
        position = 0.0;
        speed = 0.0;
        return;
    }
    if (t >= 1.0) {
        position = 1.0;
        speed = 0.0;
        return;
    }
    const double x = t * kIntervals;
    // Clamped so that i + 1 stays inside the table; t = 0.5 gives x = 1024, i = 1024 and u = 0,
    // which returns m_s[1024] and m_v[1024].
    const int i = std::min(static_cast<int>(x), kIntervals - 1);
    const double u = x - i;
    const double h = 1.0 / kIntervals;
    const double p0 = m_s[i], p1 = m_s[i + 1];
    // Tangents are scaled by the interval width because u runs 0..1 over one interval; dividing dp
    // by h turns the speed back into normalised-time units.
    const double m0 = m_v[i] * h, m1 = m_v[i + 1] * h;
    const double u2 = u * u, u3 = u2 * u;
    position = (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
    const double dp = (6 * u2 - 6 * u) * p0 + (3 * u2 - 4 * u + 1) * m0 + (-6 * u2 + 6 * u) * p1 + (3 * u2 - 2 * u) * m1;
    speed = dp / h;
}

} // namespace sim
