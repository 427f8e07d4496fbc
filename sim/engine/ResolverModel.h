#pragma once
// The driver's two resolver values at an actuator angle, as the resolver
// check reads them. The resolver has 120 teeth; within a tooth it counts
// 4096 steps, in eight phases of 512.
//
// Kind 2 (one histogram of tooth offsets): "L9M 92" (x) carries the phase
// the resolver reports in bits 2-4 (bits 0-2 on the NV type), "L9M 95" (y)
// the position within the tooth; the reported phase differs from the true
// one by a small error of the angle (-1, 0 or +1 phases).
// Kind 3 (two histograms of phase values): "L9M 94" and "L9M 92" carry two
// phase errors times 4096, within about +-1.7 phases.
// The D and Old types answer the same values to "L9 47" (kind 3's first),
// "L9 48" (kind 2's x, kind 3's second) and "L9 49" (kind 2's y).
//
// The error curves are sums of low harmonics of the angle with seeded
// amplitudes and phases. A faulty resolver (SetFault) reports the phase four
// phases (half a tooth) off over about a third of the turn (kind 2: tooth
// offsets in the check's outer bins; a kind-2 offset can never show a
// one-tooth shift), or adds 5.5 and -9 phases over parts of it (kind 3:
// outer-bin counts and values beyond the histograms, one-tooth shifts).
#include <cstdint>

namespace sim {

class ResolverModel {
public:
    explicit ResolverModel(std::uint32_t seed = 1);

    void SetKind(int kind) { m_kind = kind; }
    int Kind() const { return m_kind; }
    void SetFault(bool fault) { m_fault = fault; }
    bool Fault() const { return m_fault; }

    // Values at an actuator angle in degrees.
    long long Value92(double degrees, bool nvType) const;
    long long Value94(double degrees) const;
    long long Value95(double degrees) const;

private:
    double PhaseError(double degrees) const;
    double Error1(double degrees) const;
    double Error2(double degrees) const;
    static double ToothFraction(double degrees);

    int m_kind = 3;
    bool m_fault = false;
    double m_amp[6];
    double m_phase[6];
};

} // namespace sim
