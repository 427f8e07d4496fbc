#pragma once
// A driver that answers the program's command protocol: one command line in,
// reply lines out. It holds the state a driver keeps (identification,
// parameters with the series defaults, M-form values, programs 0-999, the
// point table in parameters 197-519, operation mode, alarms, position, I/O
// words) and produces the streamed data (speed samples, I/O monitor lines).
//
// The engine knows nothing of time or transport: Receive() takes the bytes the
// host sent and returns the bytes the driver answers. The in-process serial
// backend (SimSerialBackend) and the rvsim program add the line timing.
//
// Tests preset and inspect the state through the accessors below, force a
// reply (or silence) for chosen commands, and read the exact transcript of
// the commands received.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sim {

class SimEngine {
public:
    static constexpr int kProgramCount = 1000;
    static constexpr int kFirstPointParam = 197;
    static constexpr int kLastPointParam = 519;
    static constexpr int kSpeedSamples = 1000;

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
    // completed by them (possibly empty).
    QByteArray Receive(const QByteArray& bytes);
    // Runs one command (text without its line end) and returns the reply
    // bytes, as Receive does for a complete line. Not recorded.
    QByteArray Execute(const QString& command);

    // Every command line received, in order, with its line end as sent
    // ("L21\r\n").
    const QStringList& Transcript() const { return m_transcript; }
    void ClearTranscript() { m_transcript.clear(); }
    // Bytes received that do not yet form a complete line.
    QByteArray PendingInput() const { return m_partial; }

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
    void SetModel(const QString& v) { SetMParam(1006, v); }          // "L9M 1006"
    QString Model() const { return MParam(1006); }
    void SetSerial(const QString& v) { m_serial = v; }               // "L89"
    QString Serial() const { return m_serial; }
    void SetInterfaceKind(const QString& v) { SetMParam(1020, v); }  // "L9M 1020"
    // Gain switch G1 and G2 as two hexadecimal digits ("00"), for "L9M 1015" and "L99".
    void SetGainSwitch(const QString& twoDigits) { SetMParam(1015, twoDigits); }
    // Guard number that "L17 nnnnn" needs for a factory reset; empty accepts
    // any five-digit number.
    void SetFactoryResetGuard(const QString& guard) { m_factoryGuard = guard; }
    int FactoryResetCount() const { return m_factoryResets; }

    // --- parameters -------------------------------------------------------
    // Parameters 1-120 and the point table 197-519 ("L9"/"L7"); empty text
    // for a number the driver does not have.
    void SetParam(int number, const QString& value);
    QString Param(int number) const;
    bool HasParam(int number) const;
    // M-form values ("L9M"/"L7M"). For 1-120 these are the parameters
    // themselves; other numbers are the driver's own M-form values.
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
    void SetMode(int mode) { m_mode = mode; }   // 1..6 ("M1".."M6")
    int Mode() const { return m_mode; }
    // Current alarms: each a code of two or more characters whose first is
    // the alarm class ("4" overload, "C" software limit, ...). "L1" answers
    // "ALM" + class + " " per alarm, "L22" each code followed by a blank.
    void SetAlarms(const QStringList& codes) { m_alarms = codes; }
    QStringList Alarms() const { return m_alarms; }
    // "L91": each entry followed by a blank. "S7" moves current alarms here.
    void SetAlarmHistory(const QStringList& entries) { m_history = entries; }
    QStringList AlarmHistory() const { return m_history; }
    // Position in pulses, actuator coordinates ("L3").
    void SetPosition(long long pulses) { m_position = pulses; }
    long long Position() const { return m_position; }
    // Pulses of one turn (540672, or 4194304 for the YP type).
    long long PulsesPerTurn() const;

    // --- I/O words ("L2 address") -------------------------------------------
    void SetIoWord(const QString& address, const QString& hex) { m_ioWords[address.toUpper()] = hex; }
    QString IoWord(const QString& address) const;

    // --- streamed data ----------------------------------------------------
    // Samples streamed after "L15", "L20", "L80 66" and "L80 67" (1000 lines,
    // then one closing line). Unset: a generated step response.
    void SetSpeedSamples(const std::vector<int>& samples) { m_samples = samples; }
    std::vector<int> SpeedSamples() const;
    // I/O monitor: lines sent for each "L81" ("time inputs outputs aux").
    void SetIoMonitorLinesPerRequest(int n) { m_ioLinesPerRequest = n; }
    bool IoMonitorOn() const { return m_ioMonitorOn; }
    int IoMonitorTime() const { return m_ioTime; }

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
    QByteArray Stream(const QString& closing) const;
    QByteArray IoMonitorLines();
    bool IsPointSeries() const;
    void FactoryReset();
    // Motion: an MDI block's G90/G91 move; "S1" runs the selected program's
    // moves at once, "S4" returns to the home position (user coordinate 0).
    // Within a program the motion mode and the unit are modal: a block that
    // holds only the target ("A90F1") moves as the last G90/G91 said, in
    // degrees, pulses (G104) or divisions (G101A<count>).
    struct Modal {
        int mode = 0; // 90 absolute, 91 incremental, 0 none yet
        bool pulses = false;
        int divisions = 0;
    };
    void ApplyMove(const QString& block, Modal& modal);
    void RunMotion(const QString& command);
    void FillIdentification();

    std::int16_t m_type;
    QStringList m_transcript;
    QByteArray m_partial;
    std::vector<Forced> m_forced;
    bool m_silent = false;
    Handler m_handler;

    QString m_romVersion;
    QString m_serial;
    QString m_factoryGuard;
    int m_factoryResets = 0;
    QMap<int, QString> m_params;    // 1..120 and 197..519
    QMap<int, QString> m_mparams;   // M-form values outside 1..120
    QString m_programs[kProgramCount];
    int m_selectedProgram = 0;
    int m_mode = 1;
    QStringList m_alarms;
    QStringList m_history;
    long long m_position = 0;
    QMap<QString, QString> m_ioWords;
    std::vector<int> m_samples;
    int m_ioLinesPerRequest = 100;
    bool m_ioMonitorOn = false;
    int m_ioTime = 0;
};

} // namespace sim
