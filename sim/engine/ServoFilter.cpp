#include "engine/ServoFilter.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Pre-warped analogue frequency (rad/s) of hz, kept below Nyquist.
double Warp(double hz, double sampleRate)
{
    // The clamp keeps tan's argument below pi/2, and pre-warping makes the digital response match
    // the analogue one at hz.
    const double f = std::clamp(hz, 1.0, 0.45 * sampleRate);
    return 2.0 * sampleRate * std::tan(kPi * f / sampleRate);
}
} // namespace

ServoFilter ServoFilter::LowPass(double hz, double sampleRate)
{
    // H(s) = w / (s + w)
    ServoFilter f;
    f.m_on = true;
    const double w = Warp(hz, sampleRate);
    const double k = 2.0 * sampleRate;
    const double norm = 1.0 / (k + w);
    // With s = k(1 - z^-1)/(1 + z^-1): b0 = b1 = w/(k + w) and a1 = (w - k)/(k + w). The DC gain
    // is (b0 + b1)/(1 + a1) = 1.
    f.m_b0 = w * norm;
    f.m_b1 = w * norm;
    f.m_b2 = 0.0;
    f.m_a1 = (w - k) * norm;
    f.m_a2 = 0.0;
    return f;
}

ServoFilter ServoFilter::Notch(double hz, double q, double sampleRate)
{
    // H(s) = (s^2 + w^2) / (s^2 + (w / Q) s + w^2)
    ServoFilter f;
    f.m_on = true;
    const double w = Warp(hz, sampleRate);
    // Q is held in [0.1, 10]. At DC the coefficient sums above and below are both 4w^2, so the
    // gain there is 1.
    const double qq = std::clamp(q, 0.1, 10.0);
    const double k = 2.0 * sampleRate;
    const double k2 = k * k, w2 = w * w;
    const double a0 = k2 + k * w / qq + w2;
    f.m_b0 = (k2 + w2) / a0;
    f.m_b1 = 2.0 * (w2 - k2) / a0;
    f.m_b2 = (k2 + w2) / a0;
    f.m_a1 = 2.0 * (w2 - k2) / a0;
    f.m_a2 = (k2 - k * w / qq + w2) / a0;
    return f;
}

double ServoFilter::Step(double x)
{
    if (!m_on)
        return x;
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

bool ServoFilter::SameAs(const ServoFilter& o) const
{
    return m_on == o.m_on && m_b0 == o.m_b0 && m_b1 == o.m_b1 && m_b2 == o.m_b2 && m_a1 == o.m_a1
           && m_a2 == o.m_a2;
}

} // namespace sim
