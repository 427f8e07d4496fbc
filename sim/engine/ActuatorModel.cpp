#include "engine/ActuatorModel.h"

#include "engine/CamCurve.h"
#include "engine/DriverGainTable.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace sim {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Loop constants: torque (rotor acceleration, 1/s^n) per unit of normalised
// gain. With the default load (six rotor inertias in all) the cell (6, 7)
// closes the loop at about 88 rad/s with a damping of 0.6. The integral
// gain grows faster across the grid than the others: in the rows below a
// damping of about 0.3 for the load it outruns the damping and the loop
// oscillates, while the cells whose differential gain lifts the rotor's own
// loop near the resonance (high G1 and G2) go unstable; the good cells lie
// between. The deepest row still damps a load of 200 rotor inertias.
constexpr double kKd = 29.4;
constexpr double kKp = 853.0;
constexpr double kKi = 4.865e6;

// Plant constants, in radians of the rotor (scaled to pulses at run time).
constexpr double kTorqueLimit = 6000.0;       // rad/s^2 on the rotor alone
constexpr double kRigidShare = 0.2;           // of the load, fixed to the rotor without the spring
constexpr double kCoulomb = 15.0;             // rad/s^2 on the rotor alone
constexpr double kCoulombSpeed = 0.5;         // rad/s at which Coulomb friction is half out
constexpr double kStictionSpeed = 0.002;      // rad/s below which a free rotor sticks
constexpr double kViscous = 0.2;              // 1/s
constexpr double kRipple = 15.0;              // rad/s^2 on the rotor alone
constexpr double kRipplePerTurn = 96.0;       // ripple periods per turn
constexpr double kQuietSpeed = 1.0;           // pulses/s (per 540672 pulses a turn)
constexpr int kQuietSteps = 400;              // 100 ms of quiet before the model rests

// Test motion: a sum of cosines at every frequency bin of a 512-sample
// transform, random phases; the torque is the r.m.s. of the sum.
constexpr int kExcitationBins = 255;
constexpr int kExcitationKnee = 25;
constexpr double kExcitationTorque = 225.0;   // rad/s^2 on the rotor alone, r.m.s.
constexpr double kReferenceAmplitude = 2.0;   // per bin, recording units
constexpr long long kLeadInSteps = 500LL * ActuatorModel::kStepsPerMs;
constexpr double kHoldRadPerSec = 2.0 * 3.14159265358979323846 * 2.0;
constexpr double kHoldFilter = 2.0 * 3.14159265358979323846 * 10.0 * ActuatorModel::kStep;

constexpr double kAutoTuningPeriod = 1.3;     // s
constexpr double kAutoTuningHold = 1.5;       // s
constexpr double kAutoTuningMaxAngle = 20.0;  // degrees
constexpr double kTuningRadPerSec = 2.0 * 3.14159265358979323846 * 2.0;

constexpr double kHeatGain = 40.0;            // degrees at a permanent full torque
constexpr double kHeatTime = 120.0;           // s

constexpr long long kPulseSteps = 50LL * ActuatorModel::kStepsPerMs;

// A deterministic stream of numbers from a seed (splitmix64).
class SeedStream {
public:
    explicit SeedStream(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double Signed() { return 2.0 * Unit() - 1.0; }

private:
    std::uint64_t m_state;
};

// exp(M) of a 5 x 5 matrix by scaling and squaring with a Taylor series.
void MatrixExp5(double m[5][5], double out[5][5])
{
    double norm = 0.0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            norm = std::max(norm, std::abs(m[r][c]));
    int squarings = 0;
    double scale = 1.0;
    while (norm * scale * 5.0 > 0.25) {
        scale *= 0.5;
        ++squarings;
    }
    double a[5][5], term[5][5], tmp[5][5];
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            a[r][c] = m[r][c] * scale;
            out[r][c] = r == c ? 1.0 : 0.0;
            term[r][c] = r == c ? 1.0 : 0.0;
        }
    for (int k = 1; k <= 14; ++k) {
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) {
                double s = 0.0;
                for (int j = 0; j < 5; ++j)
                    s += term[r][j] * a[j][c];
                tmp[r][c] = s / k;
            }
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) {
                term[r][c] = tmp[r][c];
                out[r][c] += tmp[r][c];
            }
    }
    for (int i = 0; i < squarings; ++i) {
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) {
                double s = 0.0;
                for (int j = 0; j < 5; ++j)
                    s += out[r][j] * out[j][c];
                tmp[r][c] = s;
            }
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                out[r][c] = tmp[r][c];
    }
}

// One period of the test motion's excitation, two ways: the torque, with
// bin k at an amplitude growing as k up to the knee (so the rotor's speed
// answers those bins alike) and as the square root of k above it (within the
// torque limit), scaled to an r.m.s. of 1; and the same bins at amplitude 1
// each. Seeded phases.
std::shared_ptr<const ActuatorModel::Excitation> BuildExcitation(int periodSteps, std::uint32_t seed)
{
    auto e = std::make_shared<ActuatorModel::Excitation>();
    e->torque.assign(static_cast<size_t>(periodSteps), 0.0);
    e->flat.assign(static_cast<size_t>(periodSteps), 0.0);
    SeedStream phases(0xE7C1ULL * 0x100000000ULL + seed);
    auto shape = [](int k) {
        return k <= kExcitationKnee ? static_cast<double>(k) : std::sqrt(static_cast<double>(k) * kExcitationKnee);
    };
    double power = 0.0;
    for (int k = 1; k <= kExcitationBins; ++k)
        power += shape(k) * shape(k) / 2.0;
    const double norm = 1.0 / std::sqrt(power);
    for (int k = 1; k <= kExcitationBins; ++k) {
        const double amplitude = shape(k) * norm;
        std::complex<double> z = std::polar(1.0, 2.0 * kPi * phases.Unit());
        const std::complex<double> step = std::polar(1.0, 2.0 * kPi * k / periodSteps);
        for (int n = 0; n < periodSteps; ++n) {
            e->torque[static_cast<size_t>(n)] += amplitude * z.real();
            e->flat[static_cast<size_t>(n)] += z.real();
            z *= step;
        }
    }
    return e;
}

} // namespace

ActuatorModel::ActuatorModel(long long pulsesPerTurn, const Plant& plant) : m_ppt(pulsesPerTurn), m_plant(plant)
{
    const double perRadian = static_cast<double>(m_ppt) / (2.0 * kPi);
    SeedStream seed(plant.seed);
    m_torqueLimit = kTorqueLimit * perRadian;
    m_coulomb = kCoulomb * perRadian * (1.0 + 0.1 * seed.Signed());
    m_stictionSpeed = kStictionSpeed * perRadian;
    m_rippleAmp = kRipple * perRadian * (1.0 + 0.2 * seed.Signed());
    m_ripplePhase = 2.0 * kPi * seed.Unit();
    m_ripplePerPulse = 2.0 * kPi * kRipplePerTurn / static_cast<double>(m_ppt);
    m_tuneEstimate = 1.0 + 0.03 * seed.Signed();   // relative estimation error, kept until a tuning ends
    BuildMatrices();
    // Until the driver's parameters arrive: its untuned cell.
    const DriverGainTable::Index cell = DriverGainTable::DefaultCell();
    const DriverGainTable::Gains g = DriverGainTable::Cell(cell.g1, cell.g2);
    m_servo.d = g.d;
    m_servo.p = g.p;
    m_servo.i = g.i;
    m_ioLog->emplace_back(m_step, CurrentIo());
}

void ActuatorModel::BuildMatrices()
{
    // Two masses: the rotor with the load's rigid share, and the rest of the
    // load behind the spring; both in rotor inertias. The spring is as stiff
    // as the rotor-side resonance asks.
    const double r = std::max(m_plant.inertiaRatio, 1e-3);
    const double j1 = 1.0 + kRigidShare * r;
    const double j2 = (1.0 - kRigidShare) * r;
    const double wr = 2.0 * kPi * std::max(m_plant.resonanceHz, 1.0);
    const double reduced = j1 * j2 / (j1 + j2);
    const double k = wr * wr * reduced;
    const double c = 2.0 * m_plant.resonanceDamping * wr * reduced;
    double m[5][5] = {};
    m[0][1] = 1.0;
    m[1][0] = -k / j1;
    m[1][1] = -(c + kViscous) / j1;
    m[1][2] = k / j1;
    m[1][3] = c / j1;
    m[1][4] = 1.0 / j1;
    m[2][3] = 1.0;
    m[3][0] = k / j2;
    m[3][1] = c / j2;
    m[3][2] = -k / j2;
    m[3][3] = -c / j2;
    for (auto& row : m)
        for (double& v : row)
            v *= kStep;
    double e[5][5];
    MatrixExp5(m, e);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            m_ad[i][j] = e[i][j];
        m_bd[i] = e[i][4];
    }
}

long long ActuatorModel::ReportedPosition() const { return std::llround(m_x[0]); }

bool ActuatorModel::IsBusy() const
{
    return m_inSegment || !m_queue.empty() || m_excitationEnd > m_step || m_tuneEnd > m_step;
}

bool ActuatorModel::ServoActive() const
{
    return (m_servoRequested || m_tuneEnd > m_step) && m_alarm.isEmpty();
}

double ActuatorModel::Ripple(double position) const
{
    return m_rippleAmp * std::sin(m_ripplePerPulse * position + m_ripplePhase);
}

// ---------------------------------------------------------------------------

void ActuatorModel::Teleport(double pulses)
{
    m_x = {pulses, 0.0, pulses, 0.0};
    m_cmd = pulses;
    m_cmdSpeed = 0.0;
    m_queue.clear();
    m_inSegment = false;
    m_integral = 0.0;
    m_applied = 0.0;
    m_lastOutput = 0.0;
    m_excitationEnd = -1;
    m_tuneEnd = -1;
    for (ServoFilter* f : {&m_lp1, &m_lp2, &m_n1, &m_n2})
        f->Clear();
    m_frozen = true;
    m_quiet = 0;
}

void ActuatorModel::SetServo(const Servo& servo)
{
    const bool filtersChanged = servo.lowPass1Hz != m_servo.lowPass1Hz || servo.lowPass2Hz != m_servo.lowPass2Hz
                                || servo.notch1Hz != m_servo.notch1Hz || servo.notch1Q != m_servo.notch1Q
                                || servo.notch2Hz != m_servo.notch2Hz || servo.notch2Q != m_servo.notch2Q;
    m_servo = servo;
    if (filtersChanged)
        ApplyFilters();
    // An actuator at rest stays where it is; the new settings act from the
    // next motion on.
}

void ActuatorModel::ApplyFilters()
{
    const double rate = 1.0 / kStep;
    auto make = [&](double hz, bool notch, double q) {
        if (hz <= 0.0)
            return ServoFilter::Off();
        return notch ? ServoFilter::Notch(hz, q, rate) : ServoFilter::LowPass(hz, rate);
    };
    // A filter whose setting did not change keeps its history.
    auto set = [](ServoFilter& f, const ServoFilter& fresh) {
        if (!f.SameAs(fresh))
            f = fresh;
    };
    set(m_lp1, make(m_servo.lowPass1Hz, false, 1.0));
    set(m_lp2, make(m_servo.lowPass2Hz, false, 1.0));
    set(m_n1, make(m_servo.notch1Hz, true, m_servo.notch1Q));
    set(m_n2, make(m_servo.notch2Hz, true, m_servo.notch2Q));
    set(m_rlp1, make(m_servo.lowPass1Hz, false, 1.0));
    set(m_rlp2, make(m_servo.lowPass2Hz, false, 1.0));
    set(m_rn1, make(m_servo.notch1Hz, true, m_servo.notch1Q));
    set(m_rn2, make(m_servo.notch2Hz, true, m_servo.notch2Q));
}

void ActuatorModel::SetServoOn(bool on)
{
    if (on == m_servoRequested)
        return;
    m_servoRequested = on;
    if (on) {
        // Hold where the rotor stands.
        m_cmd = m_x[0];
        m_cmdSpeed = 0.0;
        m_integral = 0.0;
        m_applied = 0.0;
        for (ServoFilter* f : {&m_lp1, &m_lp2, &m_n1, &m_n2})
            f->Clear();
    } else {
        m_queue.clear();
        m_inSegment = false;
        m_excitationEnd = -1;
        m_applied = 0.0;
    }
    Unfreeze();
}

void ActuatorModel::ResetAlarm()
{
    if (m_alarm.isEmpty())
        return;
    m_alarm.clear();
    m_overload = 0.0;
    m_cmd = m_x[0];
    m_cmdSpeed = 0.0;
    m_integral = 0.0;
    m_applied = 0.0;
    for (ServoFilter* f : {&m_lp1, &m_lp2, &m_n1, &m_n2})
        f->Clear();
    Unfreeze();
}

void ActuatorModel::RaiseAlarm(const char* code)
{
    if (!m_alarm.isEmpty())
        return;
    m_alarm = QString::fromLatin1(code);
    m_queue.clear();
    m_inSegment = false;
    m_excitationEnd = -1;
    m_tuneEnd = -1;
    m_applied = 0.0;
    m_integral = 0.0;
    m_cmdSpeed = 0.0;
}

// ---------------------------------------------------------------------------

void ActuatorModel::Enqueue(const Segment& segment)
{
    // With nothing running a coordinate setting or an M code acts at once;
    // a driver without servo does not move.
    if (!IsBusy() && segment.kind == Segment::Kind::Origin) {
        m_userShift = segment.target;
        return;
    }
    if (!ServoActive())
        return;
    if (!IsBusy() && segment.kind == Segment::Kind::Strobe) {
        m_strobeUntil = m_step + kPulseSteps;
        Unfreeze();
        return;
    }
    m_queue.push_back(segment);
    Unfreeze();
    // A move starts (and its recording with it) when it is commanded.
    while (!m_inSegment && !m_queue.empty())
        BeginSegment();
}

void ActuatorModel::StopAfterCurrent()
{
    m_queue.clear();
    if (!m_inSegment || m_segment.kind != Segment::Kind::Rotate)
        return;
    // Slow down evenly in the rotation's stop time. With a grid, go on at the
    // speed until the slowing down ends on the first grid position it can
    // reach; stopped early in the ramp, at a quarter of the rotation's speed
    // at least, so the way there does not take ages.
    const Segment rotation = m_segment;
    const double direction = (m_cmdSpeed != 0.0 ? m_cmdSpeed : rotation.target) < 0.0 ? -1.0 : 1.0;
    const long long slowSteps = std::max(1LL, rotation.stopSteps);
    const double slowSeconds = static_cast<double>(slowSteps) * kStep;
    double speed = std::abs(m_cmdSpeed);
    long long coastSteps = 0;
    double distance = speed * slowSeconds / 2.0;
    if (rotation.grid > 0.0) {
        speed = std::max(speed, std::abs(rotation.target) / 4.0);
        distance = speed * slowSeconds / 2.0;
        const double q = (m_cmd + direction * distance - rotation.gridOrigin) / rotation.grid;
        const double n = direction > 0.0 ? std::ceil(q - 1e-9) : std::floor(q + 1e-9);
        const double way = std::abs(rotation.gridOrigin + n * rotation.grid - m_cmd);
        coastSteps = speed > 0.0 ? std::max(0LL, std::llround((way - distance) / speed / kStep)) : 0;
        distance = way;
    }
    m_segment = {};
    m_segment.kind = Segment::Kind::Stop;
    m_segment.target = m_cmd + direction * distance;
    m_segment.steps = coastSteps + slowSteps;
    m_segmentStart = m_step;
    m_segmentFrom = m_cmd;
    // The speed that makes the way exact in whole steps.
    m_stopCoastSteps = coastSteps;
    m_stopSpeed = direction * distance / ((static_cast<double>(coastSteps) + slowSteps / 2.0) * kStep);
}

long long ActuatorModel::QueueEndStep() const
{
    long long end = m_step;
    if (m_inSegment) {
        if (m_segment.kind == Segment::Kind::Rotate)
            return kNever;
        end = std::max(end, m_segmentStart + m_segment.steps);
    }
    for (const Segment& s : m_queue) {
        if (s.kind == Segment::Kind::Rotate)
            return kNever;
        if (s.kind == Segment::Kind::Move)
            end += std::max(1LL, s.steps);
        else if (s.kind == Segment::Kind::Dwell)
            end += std::max(0LL, s.steps);
    }
    return end;
}

double ActuatorModel::PlannedEnd() const
{
    const bool moving = m_segment.kind == Segment::Kind::Move || m_segment.kind == Segment::Kind::Stop;
    double end = m_inSegment && moving ? m_segment.target : m_cmd;
    if (m_tuneEnd > m_step)
        end = m_tuneCentre;
    for (const Segment& s : m_queue)
        if (s.kind == Segment::Kind::Move)
            end = s.target;
    return end;
}

double ActuatorModel::PlannedUserShift() const
{
    double shift = m_userShift;
    for (const Segment& s : m_queue)
        if (s.kind == Segment::Kind::Origin)
            shift = s.target;
    return shift;
}

void ActuatorModel::StartTestMotion(int samplePeriodSteps)
{
    const int period = 512 * samplePeriodSteps;
    if (!m_excitation || static_cast<int>(m_excitation->torque.size()) != period)
        m_excitation = BuildExcitation(period, m_plant.seed);
    // Whole periods of lead-in, at least half a second, so the recording
    // holds the steady answer.
    const long long leadIn = ((kLeadInSteps + period - 1) / period) * period;
    m_excitationStart = m_step;
    m_excitationRecord = m_step + leadIn;
    m_excitationEnd = m_excitationRecord + static_cast<long long>(samplePeriodSteps) * kSamples;
    m_excitationAmplitude = kExcitationTorque * static_cast<double>(m_ppt) / (2.0 * kPi);
    m_cmd = m_x[0];
    m_cmdSpeed = 0.0;
    m_integral = 0.0;
    m_holdSpeed = 0.0;
    for (ServoFilter* f : {&m_rlp1, &m_rlp2, &m_rn1, &m_rn2})
        f->Clear();
    m_excitationSample = samplePeriodSteps;
    Unfreeze();
}

void ActuatorModel::StartAutoTuning(double peakSpeed)
{
    const double omega = 2.0 * kPi / kAutoTuningPeriod;
    const double maxAmp = kAutoTuningMaxAngle / 360.0 * static_cast<double>(m_ppt);
    m_tuneCentre = m_x[0];
    m_tuneAmplitude = std::min(std::abs(peakSpeed) / omega, maxAmp);
    m_tuneStart = m_step;
    m_tuneEnd = m_step + kAutoTuningSteps;
    m_tuneDone = false;
    m_cmd = m_x[0];
    m_cmdSpeed = 0.0;
    m_integral = 0.0;
    m_applied = 0.0;
    StartRecording(m_recordPeriod);
    Unfreeze();
}

bool ActuatorModel::TakeAutoTuningEstimate(double& totalInertia)
{
    if (!m_tuneDone)
        return false;
    m_tuneDone = false;
    totalInertia = (1.0 + m_plant.inertiaRatio) * m_tuneEstimate;
    return true;
}

void ActuatorModel::StartRecording(int periodSteps, bool excitation)
{
    m_recording = Recording();
    m_recording.exists = true;
    m_recording.startStep = m_step;
    m_recording.periodSteps = std::max(1, periodSteps);
    m_recording.excitation = excitation;
    m_recording.lastA = std::llround(m_cmd);
    m_recording.lastB = std::llround(m_x[0]);
    Unfreeze();
}

void ActuatorModel::PulseStartInput()
{
    m_startInputUntil = m_step + kPulseSteps;
    Unfreeze();
}

// ---------------------------------------------------------------------------
// Time

void ActuatorModel::AdvanceTo(long long step)
{
    while (m_step < step) {
        if (m_frozen) {
            SkipFrozen(step);
            return;
        }
        Step();
    }
}

void ActuatorModel::SkipFrozen(long long step)
{
    // Nothing moves: only the recording and the temperature follow the time.
    const long long from = m_step;
    Recording& r = m_recording;
    if (r.exists && !r.Complete()) {
        while (!r.Complete()) {
            const long long due = r.startStep + static_cast<long long>(r.filled + 1) * r.periodSteps;
            if (due > step)
                break;
            m_step = due;
            Recorder();
        }
    }
    m_step = step;
    const double rest = kHeatGain * (m_applied / m_torqueLimit) * (m_applied / m_torqueLimit);
    m_heat = rest + (m_heat - rest) * std::exp(-static_cast<double>(step - from) * kStep / kHeatTime);
}

void ActuatorModel::UpdateCommand()
{
    if (m_tuneEnd > m_step) {
        const double omega = 2.0 * kPi / kAutoTuningPeriod;
        const double t = static_cast<double>(m_step - m_tuneStart) * kStep;
        // The oscillation, then a moment of holding still at the centre.
        const double total = static_cast<double>(kAutoTuningSteps) * kStep - kAutoTuningHold;
        // Smooth half-second envelopes at both ends.
        double env = 1.0, envSpeed = 0.0;
        if (t >= total) {
            env = 0.0;
        } else if (t < 0.5) {
            env = 0.5 * (1.0 - std::cos(kPi * t / 0.5));
            envSpeed = 0.5 * kPi / 0.5 * std::sin(kPi * t / 0.5);
        } else if (t > total - 0.5) {
            const double u = total - t;
            env = 0.5 * (1.0 - std::cos(kPi * u / 0.5));
            envSpeed = -0.5 * kPi / 0.5 * std::sin(kPi * u / 0.5);
        }
        m_cmd = m_tuneCentre + m_tuneAmplitude * std::sin(omega * t) * env;
        m_cmdSpeed = m_tuneAmplitude * (omega * std::cos(omega * t) * env + std::sin(omega * t) * envSpeed);
        return;
    }
    if (m_tuneEnd == m_step) {
        m_tuneEnd = -1;
        m_cmd = m_tuneCentre;
        m_cmdSpeed = 0.0;
        m_tuneDone = true;
        if (!m_servoRequested)
            m_applied = 0.0;
    }
    if (!ServoActive())
        return;
    for (int guard = 0; guard < 100000; ++guard) {
        if (!m_inSegment) {
            if (m_queue.empty()) {
                m_cmdSpeed = 0.0;
                return;
            }
            BeginSegment();
            continue;
        }
        const long long k = m_step - m_segmentStart;
        if (m_segment.kind == Segment::Kind::Rotate) {
            // An even ramp to the speed, then on at it.
            const double ramp = static_cast<double>(m_segment.steps) * kStep;
            const double t = static_cast<double>(k) * kStep;
            const double from = m_rotateFrom, to = m_segment.target;
            if (t < ramp) {
                m_cmdSpeed = from + (to - from) * t / ramp;
                m_cmd = m_segmentFrom + from * t + (to - from) * t * t / (2.0 * ramp);
            } else {
                m_cmdSpeed = to;
                m_cmd = m_segmentFrom + (from + to) / 2.0 * ramp + to * (t - ramp);
            }
            return;
        }
        if (k >= m_segment.steps) {
            if (m_segment.kind == Segment::Kind::Move || m_segment.kind == Segment::Kind::Stop) {
                m_cmd = m_segment.target;
                m_completeUntil = m_step + kPulseSteps;
            }
            m_cmdSpeed = 0.0;
            m_inSegment = false;
            continue;
        }
        if (m_segment.kind == Segment::Kind::Move) {
            double s = 0.0, v = 0.0;
            const double t = static_cast<double>(k) / static_cast<double>(m_segment.steps);
            CamCurve::ForParameter(m_segment.curve).Evaluate(t, s, v);
            const double span = m_segment.target - m_segmentFrom;
            m_cmd = m_segmentFrom + span * s;
            m_cmdSpeed = span * v / (static_cast<double>(m_segment.steps) * kStep);
        } else if (m_segment.kind == Segment::Kind::Stop) {
            const double coast = static_cast<double>(m_stopCoastSteps) * kStep;
            const double slow = static_cast<double>(m_segment.steps - m_stopCoastSteps) * kStep;
            const double t = static_cast<double>(k) * kStep;
            if (t < coast) {
                m_cmd = m_segmentFrom + m_stopSpeed * t;
                m_cmdSpeed = m_stopSpeed;
            } else {
                const double u = t - coast;
                m_cmd = m_segmentFrom + m_stopSpeed * (coast + u - u * u / (2.0 * slow));
                m_cmdSpeed = m_stopSpeed * (1.0 - u / slow);
            }
        } else {
            m_cmdSpeed = 0.0;
        }
        return;
    }
}

void ActuatorModel::BeginSegment()
{
    m_segment = m_queue.front();
    m_queue.pop_front();
    m_segmentStart = m_step;
    m_segmentFrom = m_cmd;
    switch (m_segment.kind) {
    case Segment::Kind::Move:
        m_segment.steps = std::max(1LL, m_segment.steps);
        m_inSegment = true;
        StartRecording(m_recordPeriod);
        break;
    case Segment::Kind::Rotate:
        m_segment.steps = std::max(1LL, m_segment.steps);
        m_rotateFrom = m_cmdSpeed;
        m_inSegment = true;
        StartRecording(m_recordPeriod);
        break;
    case Segment::Kind::Stop:
        m_segment.steps = std::max(1LL, m_segment.steps);
        m_inSegment = true;
        break;
    case Segment::Kind::Dwell:
        m_inSegment = m_segment.steps > 0;
        break;
    case Segment::Kind::Origin:
        m_userShift = m_segment.target;
        break;
    case Segment::Kind::Strobe:
        m_strobeUntil = m_step + kPulseSteps;
        break;
    }
}

void ActuatorModel::StepPlant(double torque)
{
    const std::array<double, 4> x = m_x;
    for (int i = 0; i < 4; ++i)
        m_x[i] = m_ad[i][0] * x[0] + m_ad[i][1] * x[1] + m_ad[i][2] * x[2] + m_ad[i][3] * x[3] + m_bd[i] * torque;
}

void ActuatorModel::Step()
{
    UpdateCommand();
    const bool servo = ServoActive();
    const bool tuning = m_tuneEnd > m_step;
    const double applied = m_applied;
    double output = 0.0;
    double e = 0.0;
    double reference = 0.0;
    const bool exciting = m_excitationEnd > m_step;
    if (servo) {
        e = m_cmd - m_x[0];
        const double ed = m_cmdSpeed - m_x[1];
        // Torque per speed error, position error and integral (1/s, 1/s^2, 1/s^3).
        double kd = kKd * m_servo.d, kp = kKp * m_servo.p, ki = kKi * m_servo.i;
        double limit = m_servo.integralLimit;
        double speedError = ed;
        const double inertia = 1.0 + m_plant.inertiaRatio;
        if (tuning) {
            // The auto tuning's own gentle loop for the load it measures.
            // Its integral acts only while it holds still at the end.
            const bool holding = static_cast<double>(m_step - m_tuneStart) * kStep
                                 >= static_cast<double>(kAutoTuningSteps) * kStep - kAutoTuningHold;
            kd = 2.0 * kTuningRadPerSec * inertia;
            kp = kTuningRadPerSec * kTuningRadPerSec * inertia;
            ki = holding ? kTuningRadPerSec * kTuningRadPerSec * kTuningRadPerSec * inertia / 2.0 : 0.0;
            limit = 1.0;
        } else if (exciting) {
            // The test motion holds the position softly and damps only slow
            // drift, so the speed answers the excitation as the mechanics
            // alone would.
            kd = 2.0 * kHoldRadPerSec * inertia;
            kp = kHoldRadPerSec * kHoldRadPerSec * inertia;
            ki = 0.0;
            m_holdSpeed += kHoldFilter * (ed - m_holdSpeed);
            speedError = m_holdSpeed;
        }
        double integralTerm = 0.0;
        if (ki > 0.0) {
            m_integral += e * kStep;
            const double cap = std::max(0.0, limit) * m_torqueLimit / ki;
            m_integral = std::clamp(m_integral, -cap, cap);
            integralTerm = ki * m_integral;
        } else {
            m_integral = 0.0;
        }
        double u = kd * speedError + kp * e + integralTerm;
        if (exciting) {
            const size_t n = static_cast<size_t>((m_step - m_excitationStart)
                                                 % static_cast<long long>(m_excitation->torque.size()));
            u += m_excitationAmplitude * m_excitation->torque[n];
            reference = m_rn2.Step(m_rn1.Step(m_rlp2.Step(m_rlp1.Step(kReferenceAmplitude * m_excitation->flat[n]))));
        }
        u = m_n2.Step(m_n1.Step(m_lp2.Step(m_lp1.Step(u))));
        output = std::clamp(u, -m_torqueLimit, m_torqueLimit);
    } else {
        m_integral = 0.0;
    }
    m_excitationReference = reference;
    m_applied = servo ? output : 0.0;

    // Plant: the torque computed one servo period ago, friction and ripple.
    const double ripple = Ripple(m_x[0]);
    if (!servo && std::abs(m_x[1]) < m_stictionSpeed && std::abs(m_x[3]) < m_stictionSpeed) {
        if (std::abs(ripple) < m_coulomb) {
            m_x[1] = 0.0;
            m_x[3] = 0.0;
            m_x[2] = m_x[0];
        } else {
            const double f = m_coulomb * (m_x[1] / (m_stictionSpeed + std::abs(m_x[1])));
            StepPlant(-f - ripple);
        }
    } else {
        const double speedScale = kCoulombSpeed * static_cast<double>(m_ppt) / (2.0 * kPi);
        const double f = m_coulomb * (m_x[1] / (speedScale + std::abs(m_x[1])));
        StepPlant((servo ? applied : 0.0) - f - ripple);
    }
    ++m_step;
    if (exciting && m_step == m_excitationRecord)
        StartRecording(m_excitationSample, true);

    if (servo)
        CheckAlarms(tuning ? 0.0 : e, output / m_torqueLimit);
    const double load = m_applied / m_torqueLimit;
    m_heat += (kHeatGain * load * load - m_heat) * kStep / kHeatTime;
    Recorder();
    if (m_step % kStepsPerMs == 0)
        LogIo();

    // Rest: nothing commanded and the rotor has been still for a while.
    const double quiet = kQuietSpeed * static_cast<double>(m_ppt) / 540672.0;
    if (!IsBusy() && std::abs(m_x[1]) < quiet && std::abs(m_x[3]) < quiet
        && std::abs(m_applied - m_lastOutput) < 1e-7 * m_torqueLimit
        && m_step >= m_startInputUntil && m_step >= m_completeUntil && m_step >= m_strobeUntil) {
        if (++m_quiet >= kQuietSteps) {
            m_x[1] = 0.0;
            m_x[3] = 0.0;
            m_cmdSpeed = 0.0;
            m_frozen = true;
            m_quiet = 0;
        }
    } else {
        m_quiet = 0;
    }
    m_lastOutput = m_applied;
}

void ActuatorModel::CheckAlarms(double e, double torqueShare)
{
    if (m_servo.deviationLimit > 0.0 && std::abs(e) > m_servo.deviationLimit) {
        RaiseAlarm("11");
        return;
    }
    const double maxSpeed = 1.2 * m_servo.maxSpeedRpm / 60.0 * static_cast<double>(m_ppt);
    if (m_servo.maxSpeedRpm > 0.0 && std::abs(m_x[1]) > maxSpeed) {
        RaiseAlarm("12");
        return;
    }
    // Overload: the mean square of the torque over about the last 100 ms
    // beyond 40 % of the limit's. A loop that oscillates against the limit
    // gets there as surely as a long acceleration at full torque.
    m_overload += (torqueShare * torqueShare - m_overload) / 400.0;
    if (m_overload > 0.4)
        RaiseAlarm("41");
}

void ActuatorModel::Recorder()
{
    Recording& r = m_recording;
    if (!r.exists || r.Complete())
        return;
    const long long k = m_step - r.startStep;
    if (k <= 0 || k % r.periodSteps != 0)
        return;
    const long long a = std::llround(m_cmd);
    const long long b = std::llround(m_x[0]);
    const int index = r.filled++;
    if (r.excitation)
        r.a[static_cast<size_t>(index)] = static_cast<int>(std::llround(m_excitationReference));
    else
        r.a[static_cast<size_t>(index)] = static_cast<int>(a - r.lastA);
    r.b[static_cast<size_t>(index)] = static_cast<int>(b - r.lastB);
    r.lastA = a;
    r.lastB = b;
}

ActuatorModel::IoState ActuatorModel::CurrentIo() const
{
    IoState s;
    if (m_step < m_startInputUntil)
        s.inputs |= 1u << 8;                 // start input
    if ((m_inSegment && m_segment.kind != Segment::Kind::Dwell) || m_tuneEnd > m_step)
        s.outputs |= 1u << 13;               // output during indexing
    if (m_step < m_completeUntil)
        s.outputs |= 1u << 9;                // positioning completion
    if (!m_alarm.isEmpty())
        s.outputs |= 1u << 11;               // alarm output 1
    if (m_step < m_strobeUntil)
        s.outputs |= 1u << 30;               // M code strobe
    s.aux = static_cast<int>(std::lround(m_x[1] * 60.0 / static_cast<double>(m_ppt)));
    return s;
}

void ActuatorModel::LogIo()
{
    if (!m_ioLog)
        return;
    const IoState s = CurrentIo();
    if (!m_ioLog->empty() && m_ioLog->back().second == s)
        return;
    m_ioLog->emplace_back(m_step, s);
    // Keep two minutes.
    const long long keep = m_step - 120000LL * kStepsPerMs;
    size_t drop = 0;
    while (drop + 1 < m_ioLog->size() && (*m_ioLog)[drop + 1].first <= keep)
        ++drop;
    if (drop > 1000)
        m_ioLog->erase(m_ioLog->begin(), m_ioLog->begin() + static_cast<std::ptrdiff_t>(drop));
}

ActuatorModel::IoState ActuatorModel::IoStateAt(long long step) const
{
    if (step >= m_step || !m_ioLog || m_ioLog->empty())
        return CurrentIo();
    auto it = std::upper_bound(m_ioLog->begin(), m_ioLog->end(), step,
                               [](long long t, const auto& entry) { return t < entry.first; });
    if (it == m_ioLog->begin())
        return it->second;
    return std::prev(it)->second;
}

std::vector<long long> ActuatorModel::IoChangesMs(long long fromMs, long long toMs) const
{
    std::vector<long long> changes;
    if (!m_ioLog || m_ioLog->empty())
        return changes;
    const long long from = fromMs * kStepsPerMs, to = toMs * kStepsPerMs;
    auto it = std::upper_bound(m_ioLog->begin(), m_ioLog->end(), from,
                               [](long long t, const auto& entry) { return t < entry.first; });
    for (; it != m_ioLog->end() && it->first <= to; ++it) {
        if (it == m_ioLog->begin())
            continue;
        const IoState& before = std::prev(it)->second;
        if (it->second.inputs != before.inputs || it->second.outputs != before.outputs)
            changes.push_back(it->first / kStepsPerMs);
    }
    return changes;
}

} // namespace sim
