/*
 * Produces seeded resolver readings at an actuator angle. The constructor draws six amplitudes and
 * phases once. Three error curves sum low harmonics of the angle with them, adding fixed offsets
 * over parts of the turn when the fault flag is set. The Value methods quantise either the
 * position within a 3-degree tooth or those errors into the integers the driver reports. Equal
 * seeds, angles, kinds and fault flags always give equal values.
 */
#include "engine/ResolverModel.h"

#include <cmath>

namespace sim {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTeeth = 120.0;

double Unit(std::uint64_t& state)
{
    // Advances the state by a fixed step and mixes it; the top 53 bits of the result, scaled, lie
    // in [0, 1).
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

double Radians(double degrees) { return degrees * kPi / 180.0; }
} // namespace

ResolverModel::ResolverModel(std::uint32_t seed)
{
    // The seed fills the low 32 bits of the starting state. Amplitudes fall in [0.75, 1.25) and
    // phases in [0, 2*pi).
    std::uint64_t state = 0x5E501FE5ULL * 0x100000000ULL + seed;
    for (int i = 0; i < 6; ++i) {
        m_amp[i] = 0.75 + 0.5 * Unit(state);
        m_phase[i] = 2.0 * kPi * Unit(state);
    }
}

double ResolverModel::ToothFraction(double degrees)
{
    const double teeth = degrees / 360.0 * kTeeth;
    // The fraction of the current tooth: 4.5 degrees is 1.5 teeth, giving 0.5, and -1 degree wraps
    // to 2/3.
    return teeth - std::floor(teeth);
}

double ResolverModel::PhaseError(double degrees) const
{
    const double a = Radians(degrees);
    double e = 0.4 * m_amp[0] * std::sin(a + m_phase[0]) + 0.2 * m_amp[1] * std::sin(3.0 * a + m_phase[1]);
    if (m_fault && std::sin(2.0 * a + m_phase[2]) > 0.5)
        e += 4.0;
    return e;
}

double ResolverModel::Error1(double degrees) const
{
    const double a = Radians(degrees);
    double e = 1.0 * m_amp[3] * std::sin(2.0 * a + m_phase[3]) + 0.3 * m_amp[4] * std::sin(5.0 * a + m_phase[4]);
    if (m_fault && std::sin(a + m_phase[5]) > 0.6)
        e += 5.5;
    return e;
}

double ResolverModel::Error2(double degrees) const
{
    const double a = Radians(degrees);
    double e = 1.0 * m_amp[4] * std::sin(2.0 * a + m_phase[4]) + 0.3 * m_amp[5] * std::sin(4.0 * a + m_phase[0]);
    if (m_fault && std::sin(a + m_phase[1]) > 0.9)
        e -= 9.0;
    return e;
}

long long ResolverModel::Value92(double degrees, bool nvType) const
{
    // Kind 3 truncates toward zero: an error of 1.5 phases gives 6144.
    if (m_kind == 3)
        return static_cast<long long>(std::trunc(4096.0 * Error2(degrees)));
    const double f = ToothFraction(degrees);
    const long long phase = static_cast<long long>(std::floor(f * 8.0)) % 8;
    const long long error = std::llround(PhaseError(degrees));
    // Wraps negative sums into 0-7, so phase 0 with an error of -1 reports 7.
    const long long reported = ((phase + error) % 8 + 8) % 8;
    if (nvType)
        return 8 * (static_cast<long long>(std::floor(f * 64.0)) % 16) + ((error % 8 + 8) % 8);
    // The phase goes in bits 2-4 and the quarter within the phase in bits 0-1: f = 0.5 with no
    // error gives 4*4 + 0 = 16.
    return 4 * reported + static_cast<long long>(std::floor(f * 32.0)) % 4;
}

long long ResolverModel::Value94(double degrees) const
{
    return static_cast<long long>(std::trunc(4096.0 * Error1(degrees)));
}

long long ResolverModel::Value95(double degrees) const
{
    // The tooth fraction in 4096 steps, from 0 to 4095.
    return static_cast<long long>(std::floor(ToothFraction(degrees) * 4096.0)) % 4096;
}

} // namespace sim
