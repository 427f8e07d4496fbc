#pragma once
// A driver that answers the program's command protocol: one command line in,
// reply lines out. It holds the state a driver keeps (identification,
// parameters with the series defaults, M-form values, programs 0-999, the
// point table in parameters 197-519, operation mode, alarms, I/O words) and
// drives a simulated actuator (ActuatorModel, described in sim/README.md):
// moves, programs, the test motion and the auto tuning take simulated time,
// positions and alarms follow the model, and the streamed data (speed
// recordings, I/O monitor lines) come from it.
//
// Time comes from a clock (SetClock; the program's clock by default): on
// every command the model is first brought up to the clock's time. The
// engine knows nothing of transport: Receive() takes the bytes the host sent
// and returns the bytes the driver answers; ReceiveTimed() also tells when
// each part is due (a recording still being taken is answered when it is
// complete). The in-process serial backend (SimSerialBackend) and the rvsim
// program add the line timing.
//
// Parameters: "L7 n" writes the stored value and "L7M n" the working value
// the servo uses; "L9 n" reads the stored one, "L9M n" the working one (the
// stored one until "L7M" sets another). "L9M 18" (position deviation),
// "L9M 24" (temperature rise), "L9m 90" and the resolver values 92, 94, 95
// and 97 are live readings.
//
// Tests preset and inspect the state through the accessors below, force a
// reply (or silence) for chosen commands, and read the exact transcript of
// the commands received.
#include "engine/ActuatorModel.h"
#include "engine/NcInterpreter.h"
#include "engine/ResolverModel.h"
#include "platform/Types.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class IClock;

namespace sim {

class SimEngine {
public:
    static constexpr int kProgramCount = 1000;
    static constexpr int kFirstPointParam = 197;
    static constexpr int kLastPointParam = 519;
    static constexpr int kSpeedSamples = 1000;
    // The driver's receive buffer: the longest command line it takes, line
    // end included. The longest line the program sends is a whole program in
    // one "L11" line; a table program of 91 rows with the longest values comes
    // to about 9.6 KB. A longer line is answered "*" once its line feed
    // arrives; nothing beyond the buffer is kept.
    static constexpr int kReceiveBufferSize = 16384;

    // type: a driver type code (RvType::K, QK, P, QP, RK, RP, NV, YP; also
    // D and Old). Other codes behave as the P type.
    explicit SimEngine(std::int16_t type);

    std::int16_t Type() const { return m_type; }
    // Short series name ("RP", "YP", ...).
    QString SeriesName() const;
    // Series names rvsim accepts, and the type code of one (0 when unknown).
    static QStringList SeriesNames();
    static std::int16_t TypeFromSeriesName(const QString& name);

    // Bytes from the host; returns the driver's answer to every command line
    // completed by them (possibly empty), whenever each part is due.
    QByteArray Receive(const QByteArray& bytes);
    // The same, with the time (ms after the line arrived) each part is due.
    struct TimedReply {
        DWORD delayMs = 0;
        QByteArray bytes;
    };
    std::vector<TimedReply> ReceiveTimed(const QByteArray& bytes);
    // Runs one command (text without its line end) and returns the reply
    // bytes, as Receive does for a complete line. Not recorded.
    QByteArray Execute(const QString& command);

    // Every command line received, in order, with its line end as sent
    // ("L21\r\n"); of a line longer than the receive buffer, what the buffer
    // kept. rvsim keeps none (SetKeepTranscript(false)): a driver keeps no log.
    const QStringList& Transcript() const { return m_transcript; }
    void ClearTranscript() { m_transcript.clear(); }
    void SetKeepTranscript(bool keep) { m_keepTranscript = keep; }
    // Bytes received that do not yet form a complete line (at most the
    // receive buffer's size).
    QByteArray PendingInput() const { return QByteArray(m_received.data(), m_receivedCount); }

    // --- time ---------------------------------------------------------------
    // The clock the simulated time follows (nullptr: the program's clock,
    // GetTickCount). Set it before the first command.
    void SetClock(IClock* clock);
    // Brings the actuator up to the clock's time (every command does).
    void Sync();

    // --- the simulated actuator (sim/README.md) ----------------------------
    // Changing one of these rebuilds the actuator where it stands.
    void SetResonanceHz(double hz);
    double ResonanceHz() const { return m_plant.resonanceHz; }
    // The load, 0 to kMaxInertiaRatio times the rotor's inertia: the gain
    // table's deepest row damps no heavier load.
    static constexpr double kMaxInertiaRatio = 200.0;
    void SetInertiaRatio(double loadToRotor);
    double InertiaRatio() const { return m_plant.inertiaRatio; }
    void SetSeed(std::uint32_t seed);
    std::uint32_t Seed() const { return m_plant.seed; }
    const ActuatorModel& Actuator() const { return m_model; }
    // Position the actuator is at, in pulses (actuator coordinates; "L3").
    long long ActualPosition() const { return m_model.ReportedPosition(); }
    // Moving, or running a program, test motion or auto tuning.
    bool IsMoving() const { return m_model.IsBusy(); }

    // --- replies to force -------------------------------------------------
    // A pattern is a command text without line end; a trailing '*' matches any
    // command that starts with the text before it ("L7 *" is every L7 write).
    // times < 0 applies for ever; forced replies are used before the normal
    // answer, first added first.
    void ForceReply(const QString& pattern, const QString& reply, int times = 1);
    void ForceReplyLines(const QString& pattern, const QStringList& lines, int times = 1);
    // Exact bytes as the answer (a bare "\n", two lines in one, no line end).
    void ForceRawReply(const QString& pattern, const QByteArray& bytes, int times = 1);
    void ForceRefusal(const QString& pattern, int times = 1) { ForceReply(pattern, QStringLiteral("*"), times); }
    void ForceSilence(const QString& pattern, int times = 1);
    void ClearForcedReplies() { m_forced.clear(); }
    // Answers nothing at all (a disconnected driver) until switched back.
    void SetSilent(bool silent) { m_silent = silent; }
    bool IsSilent() const { return m_silent; }

    // --- identification ---------------------------------------------------
    void SetRomVersion(const QString& v) { m_romVersion = v; }     // "L88"
    QString RomVersion() const { return m_romVersion; }
    void SetModel(const QString& v);                                 // "L9M 1006"
    QString Model() const { return MParam(1006); }
    void SetSerial(const QString& v) { m_serial = v; }               // "L89"
    QString Serial() const { return m_serial; }
    void SetInterfaceKind(const QString& v) { SetMParam(1020, v); }  // "L9M 1020"
    // Fieldbus interface: "cclink", "profibus", "devicenet", "ethercat",
    // "ethernetip" (case does not count). Sets the interface kind "2".."6"
    // and parameters 61 (and 103-105 for EtherNet/IP) to values that the
    // fieldbus dialogs read as valid. False for another name.
    bool SetFieldbus(const QString& name);
    static QStringList FieldbusNames();
    // Gain switch G1 and G2 as two hexadecimal digits ("00"), for "L9M 1015" and "L99".
    void SetGainSwitch(const QString& twoDigits) { SetMParam(1015, twoDigits); }
    // Guard number that "L17 nnnnn" needs for a factory reset; empty accepts
    // any five-digit number.
    void SetFactoryResetGuard(const QString& guard) { m_factoryGuard = guard; }
    int FactoryResetCount() const { return m_factoryResets; }

    // --- resolver (ResolverModel) -------------------------------------------
    // Kind 2 or 3; the default is 3 for the types that report it with
    // "L9M 1009" (QK, QP, RK, RP, NV, YP) and 2 for the others.
    void SetResolverKind(int kind);
    int ResolverKind() const { return m_resolver.Kind(); }
    void SetResolverFault(bool fault) { m_resolver.SetFault(fault); }
    bool ResolverFault() const { return m_resolver.Fault(); }

    // --- parameters -------------------------------------------------------
    // Parameters 1-120 and the point table 197-519 ("L9"/"L7"); empty text
    // for a number the driver does not have.
    void SetParam(int number, const QString& value);
    QString Param(int number) const;
    bool HasParam(int number) const;
    // M-form values ("L9M"/"L7M"). For 1-120 these are the working values
    // of the parameters (the stored value unless set apart); other numbers
    // are the driver's own M-form values.
    void SetMParam(int number, const QString& value);
    QString MParam(int number) const;
    // The series default of parameter 1-120 as the driver writes it.
    QString DefaultParam(int number) const;
    // Every parameter back to the series defaults.
    void ResetParams();
    // Point table row r (0..63): order, unit 1, unit 2, setting 1, setting 2.
    void SetPointRow(int row, int order, int unit1, int unit2, const QString& setting1, const QString& setting2);
    void SetPointCommon(int order, int unit1, int unit2);
    bool HasPointTable() const;

    // --- programs ---------------------------------------------------------
    // Text as the driver answers "L12": "O5;G90A10;M30;".
    void SetProgram(int number, const QString& text);
    QString Program(int number) const;
    bool HasProgram(int number) const;
    void DeleteProgram(int number);
    void ClearPrograms();
    std::vector<int> ProgramNumbers() const;
    // Program chosen with "L16" ("L10" answers it).
    void SetSelectedProgram(int number) { m_selectedProgram = number; }
    int SelectedProgram() const { return m_selectedProgram; }

    // --- operation mode, alarms, position -----------------------------------
    // 1..7 and 10 ("M1".."M7", "M10"); 5 is servo off.
    void SetMode(int mode);
    int Mode() const { return m_mode; }
    // Current alarms: each a code of two or more characters whose first is
    // the alarm class ("4" overload, "C" software limit, ...). "L1" answers
    // "ALM" + class + " " per alarm, "L22" each code followed by a blank.
    // The actuator's own alarm ("11" deviation, "12" speed, "41" overload)
    // comes first.
    void SetAlarms(const QStringList& codes) { m_alarms = codes; }
    QStringList Alarms() const;
    // "L91": each entry followed by a blank. "S7" moves current alarms here.
    void SetAlarmHistory(const QStringList& entries) { m_history = entries; }
    QStringList AlarmHistory() const { return m_history; }
    // Puts the actuator at rest at this position, in pulses, actuator
    // coordinates ("L3").
    void SetPosition(long long pulses);
    // Where the actuator is commanded to be once its motion ends.
    long long Position() const;
    // Pulses of one turn (540672, or 4194304 for the YP type).
    long long PulsesPerTurn() const;

    // --- I/O words ("L2 address") -------------------------------------------
    void SetIoWord(const QString& address, const QString& hex) { m_ioWords[address.toUpper()] = hex; }
    QString IoWord(const QString& address) const;

    // --- streamed data ----------------------------------------------------
    // Samples streamed after "L15", "L20", "L80 66" and "L80 67" in place of
    // the actuator's recording (1000 lines; the "L80" forms then send one
    // closing line). Empty: the recording.
    void SetSpeedSamples(const std::vector<int>& samples) { m_samples = samples; }
    // What "L15" sends now (the rotor's movement per sample of the last
    // recording, or the samples set above).
    std::vector<int> SpeedSamples();
    // The last recording's two channels as "L80 66" and "L80 67" send them,
    // completed ahead of time when it is still being taken.
    std::vector<int> RecordedCommand();
    std::vector<int> RecordedMotion();
    // I/O monitor: the most lines sent for each "L81" ("time inputs outputs
    // aux"), each the state at the millisecond its time gives; spread over the
    // driver time since the previous request, with a line at each change of
    // the inputs or outputs (sim/README.md).
    void SetIoMonitorLinesPerRequest(int n) { m_ioLinesPerRequest = n; }
    bool IoMonitorOn() const { return m_ioMonitorOn; }

    // A custom answer for commands (tests of later features): called before
    // the built-in answers with the command text; a value is the raw reply.
    using Handler = std::function<std::optional<QByteArray>(const QString& command)>;
    void SetHandler(Handler h) { m_handler = std::move(h); }

private:
    struct Forced {
        QString pattern;
        QByteArray bytes;
        bool silent = false;
        int remaining = 1;
    };

    QByteArray Answer(const QString& command);
    QByteArray Builtin(const QString& command);
    std::optional<QByteArray> TakeForced(const QString& command);
    QByteArray Stream(bool motionChannel, bool closingLine);
    ActuatorModel::Recording CompletedRecording(DWORD& delayMs);
    QByteArray IoMonitorLines();
    bool IsPointSeries() const;
    bool IsNewGeneration() const;
    bool ReportsResolverKind() const;
    void FactoryReset();
    void FillIdentification();
    QByteArray WriteParam(int number, const QString& value, bool stored);
    long long UserPosition() const;
    double DegreesOf(long long pulses) const;

    // The servo settings the parameters give, and what follows from them.
    void ApplyServoSettings();
    void SetGainsFromLevel(double level, bool stored);
    void FinishAutoTuning();
    void RebuildActuator();
    long long NowStep();

    // Motion commands.
    void RunProgram();
    void StopProgram();
    void FeedProgram();
    void RunBlock(const QString& block);
    void StartHoming();
    NcInterpreter::Context MotionContext() const;
    int WorkingInt(int number, int fallback = 0) const;
    double WorkingReal(int number, double fallback = 0.0) const;

    std::int16_t m_type;
    QStringList m_transcript;
    bool m_keepTranscript = true;
    std::vector<char> m_received = std::vector<char>(kReceiveBufferSize);
    qsizetype m_receivedCount = 0;
    bool m_receiveOverflow = false;   // the line being received did not fit
    std::vector<Forced> m_forced;
    bool m_silent = false;
    Handler m_handler;
    std::vector<TimedReply> m_pendingDelayed;

    QString m_romVersion;
    QString m_serial;
    QString m_factoryGuard;
    int m_factoryResets = 0;
    QMap<int, QString> m_params;    // stored: 1..120 and 197..519
    QMap<int, QString> m_mparams;   // working values of 1..120 set apart, and the M-only values
    QString m_programs[kProgramCount];
    int m_selectedProgram = 0;
    int m_mode = 1;
    QStringList m_alarms;
    QStringList m_history;
    QMap<QString, QString> m_ioWords;
    std::vector<int> m_samples;
    int m_ioLinesPerRequest = 100;
    bool m_ioMonitorOn = false;
    bool m_ioFresh = true;          // no request since the monitor went on
    long long m_ioOnMs = 0;         // driver time (ms) it went on
    bool m_ioReported = false;      // a line has been sent since power on
    long long m_ioLastMs = 0;       // driver time of the last line sent
    long long m_ioOriginMs = 0;     // driver time of the first line: time 0 on the lines

    // Time and the actuator.
    IClock* m_clock = nullptr;
    bool m_clockStarted = false;
    DWORD m_lastTick = 0;
    long long m_steps = 0;
    ActuatorModel::Plant m_plant;
    ActuatorModel m_model;
    NcInterpreter m_mdi;
    // The running program: handed to the actuator a stretch ahead at a time,
    // so loops and waits for the start input run as long as they are meant to.
    NcInterpreter m_program;
    bool m_programRunning = false;
    bool m_programWaiting = false;   // at M0 or after a single block
    double m_inertiaEstimate = 0.0;   // from the last auto tuning; 0: none yet
    ResolverModel m_resolver;
};

} // namespace sim
