#pragma once
// The simulated actuator and the driver's servo loop (sim/README.md describes
// the model, its parameters and their defaults).
//
// Plant: a rotor carrying a fifth of the load rigidly and coupled to the
// rest through a spring and a damper (one mechanical resonance), viscous and
// Coulomb friction on the rotor, a small
// torque ripple over the rotor angle, and static friction when the servo is
// off. Loop: position/speed PID on the rotor position with an integral
// limiter, two first-order low-pass and two notch filters on the torque
// command, a torque limit and one servo period of delay. Alarms: deviation,
// speed, and overload (the torque's mean square over about 100 ms). Everything runs in
// steps of 0.25 ms of simulated time and is fully deterministic: the seed
// picks the ripple phase, the friction spread, the phases of the test
// motion's excitation and the auto tuning's estimation error.
//
// Units inside: positions in pulses, speeds in pulses/s, torques as the
// acceleration they give the rotor alone (pulses/s^2). The class is a plain
// value: copying it copies the whole state but the history of its I/O
// states, so the engine can compute a recording ahead of time on a copy.
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "engine/ServoFilter.h"

namespace sim {

class ActuatorModel {
public:
    static constexpr int kStepsPerMs = 4;
    static constexpr double kStep = 0.001 / kStepsPerMs;
    static constexpr int kSamples = 1000;

    struct Plant {
        double inertiaRatio = 5.0;       // load inertia / rotor inertia
        double resonanceHz = 300.0;      // rotor-side mechanical resonance
        double resonanceDamping = 0.012; // damping ratio of the resonance
        std::uint32_t seed = 1;
    };

    // Loop settings decoded from the driver's parameters. Gains are the
    // gain table's values relative to the actuator model's table units
    // (DriverGainTable), so every model behaves alike for alike cells.
    struct Servo {
        double d = 0.0, p = 0.0, i = 0.0;
        double integralLimit = 1.0;          // share of the torque limit
        double lowPass1Hz = 0.0, lowPass2Hz = 0.0;   // 0: off
        double notch1Hz = 0.0, notch1Q = 1.0, notch2Hz = 0.0, notch2Q = 1.0;
        double deviationLimit = 0.0;         // pulses; 0: no check
        double maxSpeedRpm = 240.0;
    };

    // One step of a program or MDI block, in the order they run.
    //  Rotate: turns on at a speed until StopAfterCurrent, which makes it a
    //  Stop: slowing down evenly to its target.
    struct Segment {
        enum class Kind { Move, Dwell, Origin, Strobe, Rotate, Stop };
        Kind kind = Kind::Dwell;
        double target = 0.0;       // Move, Stop: end position (pulses); Origin: new user shift;
                                   // Rotate: speed (pulses/s)
        long long steps = 0;       // Move, Dwell, Stop: duration in steps; Rotate: steps to reach its speed
        int curve = 1;             // Move: parameter 1's cam curve
        long long stopSteps = 0;   // Rotate: steps to stop from its speed
        double grid = 0.0;         // Rotate: stops on gridOrigin + a multiple of grid (0: anywhere)
        double gridOrigin = 0.0;
    };
    static constexpr long long kNever = std::numeric_limits<long long>::max();

    // What a driver recording holds: 1000 samples of two channels.
    //  channel A ("L80 66", "L20"): commanded movement per sample (pulses);
    //            during the test motion, the excitation after the filters
    //  channel B ("L80 67", "L15"): the rotor's movement per sample (pulses)
    struct Recording {
        bool exists = false;
        long long startStep = 0;
        int periodSteps = 8;
        int filled = 0;
        bool excitation = false;
        std::array<int, kSamples> a{};
        std::array<int, kSamples> b{};
        long long lastA = 0, lastB = 0;
        long long EndStep() const { return startStep + static_cast<long long>(periodSteps) * kSamples; }
        bool Complete() const { return filled >= kSamples; }
    };

    // One period of the test motion's excitation (see StartTestMotion).
    struct Excitation {
        std::vector<double> torque;
        std::vector<double> flat;
    };

    // I/O monitor sample: inputs, outputs, auxiliary value.
    struct IoState {
        unsigned inputs = 0;
        unsigned outputs = 0;
        int aux = 0;
        bool operator==(const IoState&) const = default;
    };

    ActuatorModel(long long pulsesPerTurn, const Plant& plant);

    const Plant& PlantSettings() const { return m_plant; }
    long long PulsesPerTurn() const { return m_ppt; }

    // --- time -----------------------------------------------------------
    long long Now() const { return m_step; }
    void AdvanceTo(long long step);

    // --- state ----------------------------------------------------------
    // At rest at this position (pulses), command included; motion dropped.
    void Teleport(double pulses);
    double MotorPosition() const { return m_x[0]; }
    long long ReportedPosition() const;
    double CommandPosition() const { return m_cmd; }
    double MotorSpeed() const { return m_x[1]; }
    double Deviation() const { return m_cmd - m_x[0]; }
    double TemperatureRise() const { return m_heat; }
    // User coordinate shift set by "G92.1" blocks (pulses).
    double UserShift() const { return m_userShift; }
    void SetUserShift(double shift) { m_userShift = shift; }
    // Moving under a program, MDI block, test motion or auto tuning.
    bool IsBusy() const;
    bool IsResting() const { return m_frozen; }

    // --- servo ----------------------------------------------------------
    void SetServo(const Servo& servo);
    const Servo& ServoSettings() const { return m_servo; }
    void SetServoOn(bool on);
    bool ServoRequested() const { return m_servoRequested; }
    bool ServoActive() const;
    // Current alarm code ("11" deviation, "12" speed, "41" overload), empty without.
    QString Alarm() const { return m_alarm; }
    // Clears the alarm; the servo comes back as requested, holding where it stands.
    void ResetAlarm();

    // --- motion ---------------------------------------------------------
    void Enqueue(const Segment& segment);
    // Stops a program after the block that is running; a rotation slows down
    // to a stop.
    void StopAfterCurrent();
    // The step at which everything queued has run (kNever while a rotation
    // runs or waits); Now() when nothing is.
    long long QueueEndStep() const;
    // Position and user shift once every queued segment has run.
    double PlannedEnd() const;
    double PlannedUserShift() const;
    // The test motion: holds the position softly while a periodic torque of
    // every frequency bin of a 512-sample transform runs through the torque
    // filters; records at samplePeriodSteps once at least half a second of it
    // has run (whole periods).
    void StartTestMotion(int samplePeriodSteps);
    // The driver's auto tuning: an oscillation of about seven seconds with
    // the given peak speed (pulses/s); afterwards TakeAutoTuningEstimate()
    // gives the estimated total inertia (in rotor inertias), once.
    void StartAutoTuning(double peakSpeed);
    bool TakeAutoTuningEstimate(double& totalInertia);
    static constexpr long long kAutoTuningSteps = 7300LL * kStepsPerMs;

    // --- recording ------------------------------------------------------
    // Starts a recording now (also done by every move and the test motion).
    void StartRecording(int periodSteps, bool excitation = false);
    // Period used by the recordings that moves start.
    void SetRecordingPeriod(int periodSteps) { m_recordPeriod = periodSteps; }
    const Recording& LastRecording() const { return m_recording; }
    // When the test motion is still in its lead-in, the step at which the
    // recording it will take is complete; otherwise -1.
    long long PendingRecordingEnd() const { return m_excitationEnd > m_step && m_step < m_excitationRecord ? m_excitationEnd : -1; }

    // --- I/O monitor ----------------------------------------------------
    // The I/O state at a step of the last two minutes (each whole
    // millisecond's state is kept; a copy of the model keeps none and answers
    // its present state).
    IoState IoStateAt(long long step) const;
    // The whole milliseconds in (fromMs, toMs] at which the inputs or the
    // outputs changed, in order.
    std::vector<long long> IoChangesMs(long long fromMs, long long toMs) const;
    void PulseStartInput();

private:
    void Step();
    void StepPlant(double torque);
    void BeginSegment();
    void UpdateCommand();
    void CheckAlarms(double e, double torqueShare);
    void RaiseAlarm(const char* code);
    void Unfreeze() { m_frozen = false; m_quiet = 0; }
    void Recorder();
    void SkipFrozen(long long step);
    void LogIo();
    IoState CurrentIo() const;
    void BuildMatrices();
    void ApplyFilters();
    double Ripple(double position) const;

    long long m_ppt;
    Plant m_plant;
    double m_torqueLimit;     // pulses/s^2 on the rotor alone
    double m_coulomb;
    double m_stictionSpeed;
    double m_rippleAmp;
    double m_ripplePhase;
    double m_ripplePerPulse;

    // Exact zero-order-hold discretisation of the linear part of the plant.
    double m_ad[4][4];
    double m_bd[4];

    long long m_step = 0;
    std::array<double, 4> m_x{};   // rotor pos, rotor speed, load pos, load speed
    double m_cmd = 0.0, m_cmdSpeed = 0.0;
    double m_userShift = 0.0;
    double m_integral = 0.0;
    double m_applied = 0.0;       // torque applied this step (computed last step)
    double m_lastOutput = 0.0;
    double m_heat = 0.0;
    double m_overload = 0.0;

    Servo m_servo;
    ServoFilter m_lp1, m_lp2, m_n1, m_n2;          // torque path
    ServoFilter m_rlp1, m_rlp2, m_rn1, m_rn2;      // excitation reference path
    bool m_servoRequested = true;
    QString m_alarm;

    // Motion.
    std::deque<Segment> m_queue;
    bool m_inSegment = false;
    Segment m_segment;
    long long m_segmentStart = 0;
    double m_segmentFrom = 0.0;
    double m_rotateFrom = 0.0;    // command speed when the rotation began
    double m_stopSpeed = 0.0;     // a Stop's speed before it slows down
    long long m_stopCoastSteps = 0;
    long long m_strobeUntil = 0;
    long long m_completeUntil = 0;
    long long m_startInputUntil = 0;

    // Test motion.
    std::shared_ptr<const Excitation> m_excitation;
    long long m_excitationStart = 0;
    long long m_excitationRecord = 0;
    long long m_excitationEnd = -1;
    double m_excitationAmplitude = 0.0;
    int m_excitationSample = 2;
    double m_excitationReference = 0.0;
    double m_holdSpeed = 0.0;

    // Auto tuning.
    long long m_tuneStart = 0;
    long long m_tuneEnd = -1;
    double m_tuneCentre = 0.0;
    double m_tuneAmplitude = 0.0;
    bool m_tuneDone = false;
    double m_tuneEstimate = 0.0;

    // Rest.
    bool m_frozen = true;
    int m_quiet = 0;

    Recording m_recording;
    int m_recordPeriod = 8;

    // The I/O states by step, an entry at each change. It stays with the
    // model it was logged by: a copy starts without one.
    class IoHistory {
    public:
        using Entries = std::vector<std::pair<long long, IoState>>;
        IoHistory() : m_entries(std::make_unique<Entries>()) {}
        IoHistory(const IoHistory&) {}
        IoHistory& operator=(const IoHistory&)
        {
            m_entries.reset();
            return *this;
        }
        IoHistory(IoHistory&&) = default;
        IoHistory& operator=(IoHistory&&) = default;
        Entries* operator->() const { return m_entries.get(); }
        Entries& operator*() const { return *m_entries; }
        explicit operator bool() const { return m_entries != nullptr; }

    private:
        std::unique_ptr<Entries> m_entries;
    };
    IoHistory m_ioLog;
};

} // namespace sim
