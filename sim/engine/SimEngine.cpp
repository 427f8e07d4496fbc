/*
 * Simulates a servo driver that answers serial commands, with an ActuatorModel for its motion, a
 * ResolverModel for its resolver readings and NcInterpreter instances for programs and single
 * blocks. Bytes are framed into lines by ReceiveTimed; Answer tries, in order, forced replies, the
 * custom handler and Builtin, which parses the command word and either answers or refuses with
 * "*". Stored parameters live in m_params and working overrides in m_mparams; every change is
 * turned into servo settings by ApplyServoSettings. Sync moves the actuator to the clock's time
 * and feeds a running program, and most entry points call it first. Replies that depend on a
 * recording finishing are queued in m_pendingDelayed and returned with a delay.
 */
#include "engine/SimEngine.h"

#include "driver/RvTypeCodes.h"
#include "engine/DriverGainTable.h"
#include "platform/Clock.h"
#include "platform/Format.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// How far ahead a running program is handed to the actuator: more than the
// longest recording (1000 samples of 10 ms), which is computed ahead.
constexpr long long kProgramLookAhead = 30000LL * ActuatorModel::kStepsPerMs;

// The plain acknowledgement and the refusal, both ending in CR LF like every reply line.
const QByteArray kOk = "0\r\n";
const QByteArray kRefused = "*\r\n";

QByteArray Line(const QString& text) { return text.toLatin1() + "\r\n"; }

// Column of the series tables: K/QK, P/QP, RK/RP, NV, YP.
enum Group { KQK, PQP, RKRP, NV, YP };

// Any type code not listed here, including P, QP and unknown codes, falls into the P/QP column.
Group GroupOf(std::int16_t type)
{
    switch (type) {
    case RvType::K: case RvType::QK: case RvType::D: case RvType::Old: return KQK;
    case RvType::RK: case RvType::RP: return RKRP;
    case RvType::NV: return NV;
    case RvType::YP: return YP;
    default: return PQP;
    }
}

// The series defaults of parameters 1-120, as the driver writes them.
QString SeriesDefault(int n, std::int16_t type)
{
    // Parameters not named in the switch default to "0"; old is true for the K/QK and P/QP
    // columns, and so for every type outside the new-generation ones.
    const Group g = GroupOf(type);
    const bool old = g == KQK || g == PQP;
    // Picks one of four literals by column; the K/QK and P/QP columns share the first one.
    auto pick = [&](const char* oldGen, const char* rkrp, const char* nv, const char* yp) {
        switch (g) {
        case KQK: case PQP: return QString::fromLatin1(oldGen);
        case RKRP: return QString::fromLatin1(rkrp);
        case NV: return QString::fromLatin1(nv);
        case YP: return QString::fromLatin1(yp);
        }
        return QString();
    };
    switch (n) {
    case 1: return QStringLiteral("1");
    case 2: return QStringLiteral("1");
    case 4: return QStringLiteral("1");
    case 5: return QStringLiteral("2");
    case 6: return old ? QStringLiteral("0.1") : QStringLiteral("1");
    case 7: return QStringLiteral("2");
    case 8: return pick("9999999", "9999999", "9999999", "99999999");
    case 9: return pick("-9999999", "-9999999", "-9999999", "-99999999");
    case 10: return QStringLiteral("2");
    case 11: return old ? QStringLiteral("60") : QStringLiteral("999");
    case 12: case 13: case 14: return QStringLiteral("2");
    case 15: return QStringLiteral("1");
    case 16: return pick("2000", "2000", "2000", "15000");
    case 17: return QStringLiteral("1");
    case 19: return pick("10000", "4000", "4000", "30000");
    case 20: return pick("4866", "4866", "4866", "37749");
    case 21: return pick("2", "999", "999", "9999");
    case 22: return QStringLiteral("1000");
    case 23: return old ? QStringLiteral("2") : QStringLiteral("3");
    case 25: return g == NV ? QStringLiteral("40") : QStringLiteral("70");
    case 26: return old ? QStringLiteral("1") : QStringLiteral("0");
    case 27: return g == YP ? QStringLiteral("100") : QStringLiteral("250");
    case 28: return QStringLiteral("2");
    case 29: return QStringLiteral("1");
    case 31: return old ? QStringLiteral("20") : QStringLiteral("0");
    case 32: return old ? QStringLiteral("1") : QStringLiteral("0");
    case 35: case 36: return QStringLiteral("1");
    case 37: return g == YP ? QStringLiteral("10000") : QStringLiteral("1500");
    case 38: return QStringLiteral("3");
    case 39: return QStringLiteral("100");
    case 42: return QStringLiteral("1");
    case 45: return g == YP ? QStringLiteral("2097151") : QStringLiteral("270335");
    case 46: return g == YP ? QStringLiteral("15000") : QStringLiteral("2000");
    case 47: return QStringLiteral("100");
    case 48: return old ? QStringLiteral("0") : QStringLiteral("2");
    case 50: return pick("0", "33792", "33792", "32768");
    case 52: return old ? QStringLiteral("1") : QStringLiteral("0");
    case 53: return (old || g == NV) ? QStringLiteral("1") : QStringLiteral("0");
    case 61: return g == YP ? QStringLiteral("1025") : QStringLiteral("0");
    case 62: return QStringLiteral("200");
    case 63: case 64: case 65: return QStringLiteral("500");
    case 66: return QStringLiteral("1");
    case 67: return g == YP ? QStringLiteral("770000") : QStringLiteral("100000");
    case 70: case 71: return QStringLiteral("1");
    // Chosen by the exact type, not by its column: only QK and RK get 0.3.
    case 72: return (type == RvType::QK || type == RvType::RK) ? QStringLiteral("0.3") : QStringLiteral("1");
    case 87: return QStringLiteral("1000");
    case 88: return g == YP ? QStringLiteral("800") : QStringLiteral("100");
    case 89: return g == YP ? QStringLiteral("5500") : QStringLiteral("700");
    case 101: return g == NV ? QStringLiteral("8") : QStringLiteral("0");
    default: return QStringLiteral("0");
    }
}

struct Identity {
    std::int16_t type;
    const char* series;
    const char* rom;
    const char* model;
};

// The order sets both the order of SeriesNames and the fallback of IdentityOf, which returns the
// third entry (P).
const Identity kIdentities[] = {
    {RvType::K, "K", "Ver3.40K.A", "RV3108"},
    {RvType::QK, "QK", "Ver3.30QK.A", "RV3108"},
    {RvType::P, "P", "Ver3.70P.A", "RV3116"},
    {RvType::QP, "QP", "Ver3.70QP.A", "RV7124"},
    {RvType::RK, "RK", "Ver4.02.00QP3", "RV7152"},
    {RvType::RP, "RP", "Ver4.02.00QP3", "RV7124"},
    {RvType::NV, "NV", "Ver6.00.00NV", "RV8101"},
    {RvType::YP, "YP", "Ver7.01.00YP", "RV9108"},
    {RvType::D, "D", "Ver2.10D.A", "RV3108"},
    {RvType::Old, "Old", "Ver1.00A.0", "RV3108"},
};

const Identity& IdentityOf(std::int16_t type)
{
    for (const Identity& id : kIdentities)
        if (id.type == type)
            return id;
    // An unknown type code gets the P identity, so its series name, ROM text and model come from
    // that row.
    return kIdentities[2];
}

bool IsNumber(const QString& s)
{
    // Accepts an optional sign and a decimal with digits on at least one side of the point: "+12",
    // "3." and ".5" pass, while "", "1e3" and "." are refused.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return re.match(s).hasMatch();
}

bool ParseIndex(const QString& s, int& out)
{
    // At most nine digits and no sign, so toInt cannot overflow: "999999999" is below 2^31.
    static const QRegularExpression re(QStringLiteral("^\\d{1,9}$"));
    if (!re.match(s).hasMatch())
        return false;
    out = s.toInt();
    return true;
}

// A trailing '*' turns the pattern into a prefix: "L9*" matches "L9 40" and "L9M 92"; without it
// only the identical command matches.
bool Matches(const QString& pattern, const QString& command)
{
    if (pattern.endsWith(u'*'))
        return command.startsWith(pattern.left(pattern.size() - 1));
    return command == pattern;
}


// Live M-form readings (computed from the actuator unless set apart).
bool IsLiveMValue(int n) { return n == 18 || n == 24 || n == 90 || n == 92 || n == 94 || n == 95 || n == 97; }

// The full-scale value of parameter 67 (the integral limiter).
double IntegralFullScale(std::int16_t type) { return type == RvType::YP ? 770000.0 : 100000.0; }

struct FieldbusSetting {
    const char* name;
    const char* kind;       // "L9M 1020"
    const char* register61;
};

// Register values the fieldbus dialogs read as valid: CC-Link station 1 at
// 10 Mbps (0x0401), PROFIBUS station 3 (0x0F03), DeviceNet 8 bytes, 500 kbps,
// station 63 (0x023F), EtherCAT alias on with device ID 1.
const FieldbusSetting kFieldbuses[] = {
    {"cclink", "2", "1025"},   {"profibus", "3", "3843"}, {"devicenet", "4", "575"},
    {"ethercat", "5", "65537"}, {"ethernetip", "6", "0"},
};

// Always writes exactly count lines, truncating or padding with zeros: values {5, 7} with count 4
// give "5", "7", "0", "0".
QByteArray Lines(const std::vector<int>& values, int count)
{
    QByteArray out;
    out.reserve(count * 8);
    for (int i = 0; i < count; ++i) {
        out += QByteArray::number(i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0);
        out += "\r\n";
    }
    return out;
}

} // namespace

// The call order matters. The resolver kind must be set before FillIdentification writes parameter
// 1009 from it, SetResolverKind then also fills the memory words, ApplyServoSettings needs the
// parameters just reset, and Sync takes the first clock tick as the time base.
SimEngine::SimEngine(std::int16_t type)
    : m_type(type), m_model(type == RvType::YP ? 4194304 : 540672, m_plant), m_resolver(m_plant.seed)
{
    m_romVersion = QString::fromLatin1(IdentityOf(type).rom);
    m_serial = QStringLiteral("SN%1-0001").arg(QString::fromLatin1(IdentityOf(type).series));
    // Types that report a resolver kind start with kind 3; the rest start with kind 2.
    m_resolver.SetKind(ReportsResolverKind() ? 3 : 2);
    ResetParams();
    FillIdentification();
    SetResolverKind(m_resolver.Kind());
    ApplyServoSettings();
    Sync();
}

QString SimEngine::SeriesName() const { return QString::fromLatin1(IdentityOf(m_type).series); }

QStringList SimEngine::SeriesNames()
{
    QStringList names;
    for (const Identity& id : kIdentities)
        names << QString::fromLatin1(id.series);
    return names;
}

std::int16_t SimEngine::TypeFromSeriesName(const QString& name)
{
    // The comparison ignores case, so "qk" finds QK; a name with no match gives RvType::Undefined.
    for (const Identity& id : kIdentities)
        if (name.compare(QString::fromLatin1(id.series), Qt::CaseInsensitive) == 0)
            return id.type;
    return RvType::Undefined;
}

void SimEngine::FillIdentification()
{
    // Clears every working override, including those outside 1001-1110; FactoryReset saves 1006,
    // 1015 and 1020 before calling this.
    m_mparams.clear();
    m_mparams[1001] = QStringLiteral("1.00");
    m_mparams[1002] = QStringLiteral("1.00");
    m_mparams[1003] = QStringLiteral("2.00");
    m_mparams[1004] = QStringLiteral("D0012345");
    m_mparams[1005] = QStringLiteral("A0067890");
    m_mparams[1006] = QString::fromLatin1(IdentityOf(m_type).model);
    m_mparams[1007] = QStringLiteral("0");
    m_mparams[1008] = QStringLiteral("0");
    // The text carries 0 for kind 2 and 1 for kind 3, matching SetResolverKind.
    m_mparams[1009] = m_resolver.Kind() == 2 ? QStringLiteral("RESOLVER KIND= 0") : QStringLiteral("RESOLVER KIND= 1");
    m_mparams[1011] = QStringLiteral("2");
    m_mparams[1014] = QString::number(PulsesPerTurn());
    m_mparams[1015] = QStringLiteral("00");
    m_mparams[1019] = m_type == RvType::RK ? QStringLiteral("8") : m_type == RvType::RP ? QStringLiteral("3") : QStringLiteral("0");
    // Only the new-generation types get the interface kind 1020; for the others it stays absent
    // unless set later.
    if (IsNewGeneration())
        m_mparams[1020] = QStringLiteral("2");
    m_mparams[1022] = QStringLiteral("0000");
    m_mparams[1101] = QStringLiteral("01");
    m_mparams[1102] = QStringLiteral("01");
    m_mparams[1103] = QStringLiteral("00");
    m_mparams[1110] = QStringLiteral("01");
    // The maximum rotation speed in rpm ("L9 40" is the setting).
    m_mparams[40] = QStringLiteral("240");
}

// Must agree with the pulse count passed to the ActuatorModel in the constructor and in
// RebuildActuator.
long long SimEngine::PulsesPerTurn() const { return m_type == RvType::YP ? 4194304 : 540672; }

bool SimEngine::IsPointSeries() const
{
    return m_type == RvType::RK || m_type == RvType::RP || m_type == RvType::YP;
}

bool SimEngine::IsNewGeneration() const
{
    return m_type == RvType::RK || m_type == RvType::RP || m_type == RvType::NV || m_type == RvType::YP;
}

bool SimEngine::ReportsResolverKind() const
{
    return IsNewGeneration() || m_type == RvType::QP || m_type == RvType::QK || m_type == RvType::FY1st;
}

bool SimEngine::HasPointTable() const { return IsPointSeries(); }

// ---------------------------------------------------------------------------
// Time and the actuator

void SimEngine::SetClock(IClock* clock)
{
    // The first Sync books the time that passed on the old clock. Clearing m_clockStarted makes
    // the second Sync take the new clock's current tick as its base, so a switch of clocks never
    // causes a jump in time.
    Sync();
    m_clock = clock;
    m_clockStarted = false;
    Sync();
}

void SimEngine::Sync()
{
    const DWORD tick = m_clock ? m_clock->TickCount() : GetTickCount();
    if (!m_clockStarted) {
        m_clockStarted = true;
        m_lastTick = tick;
    }
    // The subtraction is done on the unsigned ticks and read as signed, so a wrap is handled: a
    // tick of 5 after 0xFFFFFFFB gives 10 ms. A clock that goes back gives a negative delta, which
    // is ignored while m_lastTick keeps its old value.
    const std::int32_t delta = static_cast<std::int32_t>(tick - m_lastTick);
    if (delta > 0) {
        m_steps += static_cast<long long>(delta) * ActuatorModel::kStepsPerMs;
        m_lastTick = tick;
    }
    // A running program is handed on whenever less than half the look-ahead
    // is left.
    for (;;) {
        // Refills the queue before each stretch of time, so a program never runs dry between two
        // looks.
        FeedProgram();
        long long until = m_steps;
        if (m_programRunning && !m_programWaiting) {
            const long long end = m_model.QueueEndStep();
            if (end != ActuatorModel::kNever) {
                // Stops halfway through the queued look-ahead so that FeedProgram can top it up.
                // With look-ahead L, queue end at L and now at 0, the model first advances only to
                // L/2. If that point has already passed, the model runs to the queue end instead.
                long long next = end - kProgramLookAhead / 2;
                if (next <= m_model.Now())
                    next = end;
                // Only a point still ahead may cap the advance; otherwise the model runs straight
                // to m_steps.
                if (next > m_model.Now())
                    until = std::min(until, next);
            }
        }
        m_model.AdvanceTo(until);
        // An alarm drops the program, even when it is reset before the next look.
        if (!m_model.ServoActive())
            m_programRunning = m_programWaiting = false;
        // Repeats until the model has caught up with the wall time.
        if (until >= m_steps)
            break;
    }
    // Runs after the model has advanced, so an estimate finished during this stretch immediately
    // writes its gains.
    FinishAutoTuning();
}

long long SimEngine::NowStep()
{
    Sync();
    return m_steps;
}

// The model is rebuilt from scratch with the current plant. Only the motor position, the user
// shift and the servo state (on unless mode 5) carry over. The model then advances to m_steps so
// its time matches, and the servo settings are applied again because the new model starts with
// none.
void SimEngine::RebuildActuator()
{
    Sync();
    const double position = m_model.MotorPosition();
    const double shift = m_model.UserShift();
    m_model = ActuatorModel(PulsesPerTurn(), m_plant);
    m_model.Teleport(position);
    m_model.SetUserShift(shift);
    m_model.SetServoOn(m_mode != 5);
    m_model.AdvanceTo(m_steps);
    ApplyServoSettings();
}

void SimEngine::SetResonanceHz(double hz)
{
    // Kept between 5 and 1500 Hz before the actuator is rebuilt with it.
    m_plant.resonanceHz = std::clamp(hz, 5.0, 1500.0);
    RebuildActuator();
}

void SimEngine::SetInertiaRatio(double loadToRotor)
{
    m_plant.inertiaRatio = std::clamp(loadToRotor, 0.0, kMaxInertiaRatio);
    RebuildActuator();
}

void SimEngine::SetSeed(std::uint32_t seed)
{
    // The resolver is rebuilt with the new seed, but its kind and fault flag are carried over so
    // only the error curves change.
    m_plant.seed = seed;
    const int kind = m_resolver.Kind();
    const bool fault = m_resolver.Fault();
    m_resolver = ResolverModel(seed);
    m_resolver.SetKind(kind);
    m_resolver.SetFault(fault);
    RebuildActuator();
}

int SimEngine::WorkingInt(int number, int fallback) const
{
    bool ok = false;
    const double v = MParam(number).toDouble(&ok);
    // Reads the working value, which falls back to the stored one for 1-120. Text that is not a
    // number, and values that are infinite or NaN, give the fallback. Other values are clamped to
    // ±2e9 before the cast so they fit an int: "1e12" gives 2000000000 and "abc" gives the
    // fallback.
    return ok && std::isfinite(v) ? static_cast<int>(std::clamp(v, -2e9, 2e9)) : fallback;
}

double SimEngine::WorkingReal(int number, double fallback) const
{
    bool ok = false;
    const double v = MParam(number).toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
}

void SimEngine::ApplyServoSettings()
{
    ActuatorModel::Servo s;
    // Gains: the gain switch's cell; at 0-0 the parameters 80-82; with
    // those all 0 (never tuned) at 0-0 or at the factory switch 8-0, a cell
    // matched to the nominal load.
    int g1 = 0, g2 = 0;
    // NV keeps its gain switch in parameters 101 and 102; the other types keep it in 1015, as two
    // hexadecimal digits.
    if (m_type == RvType::NV) {
        g1 = WorkingInt(101);
        g2 = WorkingInt(102);
    } else {
        const QString sw = MParam(1015).rightJustified(2, u'0');
        // Each character is read as one hexadecimal digit: "3A" gives 3 and 10, and "5" padded to
        // "05" gives 0 and 5. A character that is not a hexadecimal digit gives 0.
        g1 = QString(sw[0]).toInt(nullptr, 16);
        g2 = QString(sw[1]).toInt(nullptr, 16);
    }
    DriverGainTable::Gains n;
    const double i80 = WorkingReal(80), p81 = WorkingReal(81), d82 = WorkingReal(82);
    const bool tuned = i80 != 0.0 || p81 != 0.0 || d82 != 0.0;
    // A non-zero switch selects a table cell, except 8-0 with 80-82 all zero. So 8-0 with tuned
    // values still uses cell 8-0, 0-0 with tuned values normalises 80-82, and 0-0 or an untuned
    // 8-0 takes the default cell.
    if ((g1 != 0 || g2 != 0) && !(g1 == 8 && g2 == 0 && !tuned)) {
        // Values read from 101/102 can lie outside 0-15, so the cell indices are clamped.
        n = DriverGainTable::Cell(std::clamp(g1, 0, 15), std::clamp(g2, 0, 15));
    } else if (tuned) {
        const double def72 = SeriesDefault(72, m_type).toDouble();
        // Parameter 80 is written as i times the series default of 72 (see SetGainsFromLevel).
        // This factor undoes that and scales by the present 72: with 72 at its default 0.3, the
        // factor is 1/0.3 and an i80 of 0.6 gives 2.0.
        const double factor = WorkingReal(72, def72) / def72 / def72;
        n = DriverGainTable::Normalise(DriverGainTable::UnitsOf(Model()), {d82, p81, i80 * factor});
    } else {
        const DriverGainTable::Index cell = DriverGainTable::DefaultCell();
        n = DriverGainTable::Cell(cell.g1, cell.g2);
    }
    // Negative gains from the table or from the parameters are treated as zero.
    s.d = std::max(0.0, n.d);
    s.p = std::max(0.0, n.p);
    s.i = std::max(0.0, n.i);
    // A fraction of the series full scale: 50000 on a non-YP type gives 0.5, and the result is
    // held between 0 and 1.
    s.integralLimit = std::clamp(WorkingReal(67, IntegralFullScale(m_type)) / IntegralFullScale(m_type), 0.0, 1.0);
    // Bit 1 enables low-pass 1 (62), bit 2 low-pass 2 (63), bit 4 notch 1 (64, Q from 70) and bit
    // 8 notch 2 (65, Q from 71). A filter whose bit is clear keeps the Servo struct's own value.
    const int switches = WorkingInt(66);
    if (switches & 1)
        s.lowPass1Hz = WorkingReal(62);
    if (switches & 2)
        s.lowPass2Hz = WorkingReal(63);
    if (switches & 4) {
        s.notch1Hz = WorkingReal(64);
        s.notch1Q = WorkingReal(70, 1.0);
    }
    if (switches & 8) {
        s.notch2Hz = WorkingReal(65);
        s.notch2Q = WorkingReal(71, 1.0);
    }
    s.deviationLimit = std::max(0.0, WorkingReal(19));
    // The working 40 is the maximum rotation speed that FillIdentification sets; ResetParams
    // leaves it in place.
    s.maxSpeedRpm = WorkingReal(40, 0.0);
    m_model.SetServo(s);
    // Parameter 1011 is the sample period in milliseconds, held between 1 and 10.
    m_model.SetRecordingPeriod(std::clamp(WorkingInt(1011, 2), 1, 10) * ActuatorModel::kStepsPerMs);
}

void SimEngine::SetGainsFromLevel(double level, bool stored)
{
    // Without an estimate from auto tuning, an inertia ratio of 6 is used.
    const double inertia = m_inertiaEstimate > 0.0 ? m_inertiaEstimate : 6.0;
    const DriverGainTable::Units units = DriverGainTable::UnitsOf(Model());
    const double def72 = SeriesDefault(72, m_type).toDouble();
    DriverGainTable::Index cell = DriverGainTable::TunedCell(level, inertia);
    DriverGainTable::Gains g = DriverGainTable::ModelGains(units, cell.g1, cell.g2);
    // Only values the parameters accept (80 up to 32, 81 up to 512, 82 up to 2048).
    while (cell.g1 > 0 && (g.i * def72 > 32.0 || g.p > 512.0 || g.d > 2048.0))
        g = DriverGainTable::ModelGains(units, --cell.g1, cell.g2);
    // i is written multiplied by the default of 72, so ApplyServoSettings gets g.i back as long as
    // 72 is at its default.
    WriteParam(80, Format("%.4f", g.i * def72), stored);
    WriteParam(81, Format("%.4f", g.p), stored);
    WriteParam(82, Format("%.4f", g.d), stored);
}

void SimEngine::FinishAutoTuning()
{
    double inertia = 0.0;
    // Does nothing unless the model holds a fresh estimate; TakeAutoTuningEstimate hands it over
    // once.
    if (!m_model.TakeAutoTuningEstimate(inertia))
        return;
    m_inertiaEstimate = inertia;
    // The new gains are stored (not working values), at the response level in parameter 83, which
    // defaults to 1.
    SetGainsFromLevel(WorkingReal(83, 1.0), true);
}

// ---------------------------------------------------------------------------

std::vector<SimEngine::TimedReply> SimEngine::ReceiveTimed(const QByteArray& bytes)
{
    // Bytes after the last '\n' stay in m_received and are joined with the next call, so a command
    // may arrive in several pieces.
    std::vector<TimedReply> out;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', from);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        // Into the fixed buffer while the line fits; the rest of a longer
        // line is dropped as it comes.
        const qsizetype n = end - from;
        // While the line so far fits kReceiveBufferSize it is copied. Once it does not, the flag
        // stays set until the line ends, the rest of the line is dropped, and the whole line is
        // answered with "*".
        if (!m_receiveOverflow && m_receivedCount + n <= kReceiveBufferSize) {
            std::copy(bytes.constData() + from, bytes.constData() + end, m_received.data() + m_receivedCount);
            m_receivedCount += n;
        } else {
            m_receiveOverflow = true;
        }
        from = end;
        // An unfinished line waits for more bytes.
        if (lf < 0)
            break;
        QByteArray text(m_received.data(), m_receivedCount);
        const bool overflow = m_receiveOverflow;
        m_receivedCount = 0;
        m_receiveOverflow = false;
        // The transcript keeps the line as received, including its CR LF, and also keeps
        // overflowed lines.
        if (m_keepTranscript)
            m_transcript << QString::fromLatin1(text);
        if (overflow) {
            // Time still advances for a refused line.
            Sync();
            if (!m_silent)
                out.push_back({0, kRefused});
            continue;
        }
        // Removes the LF and an optional CR, so "L3\r\n" and "L3\n" are the same command.
        text.chop(1);
        if (text.endsWith('\r'))
            text.chop(1);
        // Delayed replies that Answer produces for this line follow its immediate reply, in order.
        m_pendingDelayed.clear();
        const QByteArray now = Answer(QString::fromLatin1(text));
        if (!now.isEmpty())
            out.push_back({0, now});
        for (TimedReply& r : m_pendingDelayed)
            out.push_back(std::move(r));
        m_pendingDelayed.clear();
    }
    return out;
}

QByteArray SimEngine::Receive(const QByteArray& bytes)
{
    // All replies are joined at once, and any delays are ignored.
    QByteArray out;
    for (const TimedReply& r : ReceiveTimed(bytes))
        out += r.bytes;
    return out;
}

// Like Receive for one command without line framing, so a command longer than the buffer is not
// refused here.
QByteArray SimEngine::Execute(const QString& command)
{
    m_pendingDelayed.clear();
    QByteArray out = Answer(command);
    for (const TimedReply& r : m_pendingDelayed)
        out += r.bytes;
    m_pendingDelayed.clear();
    return out;
}

std::optional<QByteArray> SimEngine::TakeForced(const QString& command)
{
    // The first matching entry in the order they were added wins.
    for (auto it = m_forced.begin(); it != m_forced.end(); ++it) {
        if (!Matches(it->pattern, command))
            continue;
        // Copied before a possible erase, which would invalidate it. A positive count is used up
        // and the entry then removed; a negative count never reaches zero, so that entry stays for
        // good.
        Forced f = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            m_forced.erase(it);
        // A silent entry yields an empty reply, which ReceiveTimed does not send.
        return f.silent ? QByteArray() : f.bytes;
    }
    return std::nullopt;
}

QByteArray SimEngine::Answer(const QString& command)
{
    // Syncs first so forced replies, the handler and Builtin all see the current time. When
    // silent, nothing is answered at all.
    Sync();
    if (m_silent)
        return {};
    if (auto forced = TakeForced(command))
        return *forced;
    if (m_handler)
        if (auto custom = m_handler(command))
            return *custom;
    return Builtin(command);
}

void SimEngine::ForceReply(const QString& pattern, const QString& reply, int times)
{
    ForceRawReply(pattern, Line(reply), times);
}

void SimEngine::ForceReplyLines(const QString& pattern, const QStringList& lines, int times)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += Line(l);
    ForceRawReply(pattern, bytes, times);
}

void SimEngine::ForceRawReply(const QString& pattern, const QByteArray& bytes, int times)
{
    // A count of 0 adds nothing.
    if (times != 0)
        m_forced.push_back({pattern, bytes, false, times});
}

void SimEngine::ForceSilence(const QString& pattern, int times)
{
    if (times != 0)
        m_forced.push_back({pattern, {}, true, times});
}

// ---------------------------------------------------------------------------

void SimEngine::SetModel(const QString& v)
{
    // Through SetMParam, so the servo settings are rebuilt with the new model's gain units.
    SetMParam(1006, v);
}

bool SimEngine::SetFieldbus(const QString& name)
{
    for (const FieldbusSetting& f : kFieldbuses) {
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) != 0)
            continue;
        SetInterfaceKind(QString::fromLatin1(f.kind));
        // Sets the stored value and removes any working override, so MParam reads the stored one.
        m_params[61] = QString::fromLatin1(f.register61);
        m_mparams.remove(61);
        if (QLatin1String(f.name) == QLatin1String("ethernetip")) {
            // 192.168.1.10, 255.255.255.0, 192.168.1.1 as the address control packs them.
            m_params[103] = QStringLiteral("3232235786");
            m_params[104] = QStringLiteral("4294967040");
            m_params[105] = QStringLiteral("3232235777");
            for (int n : {103, 104, 105})
                m_mparams.remove(n);
        }
        return true;
    }
    return false;
}

QStringList SimEngine::FieldbusNames()
{
    QStringList names;
    for (const FieldbusSetting& f : kFieldbuses)
        names << QString::fromLatin1(f.name);
    return names;
}

void SimEngine::SetResolverKind(int kind)
{
    // Any value other than 2 counts as kind 3.
    const int k = kind == 2 ? 2 : 3;
    m_resolver.SetKind(k);
    m_mparams[1009] = k == 2 ? QStringLiteral("RESOLVER KIND= 0") : QStringLiteral("RESOLVER KIND= 1");
    // The older types report the kind in a memory word, by firmware version.
    for (const char* address : {"0007FF8", "A007FF8", "0203FF8"})
        SetIoWord(QString::fromLatin1(address), k == 2 ? QStringLiteral("0000") : QStringLiteral("0001"));
}

// Rebuilds the stored parameters from scratch, so stored values outside 1-120 are lost except the
// point parameters on the point series. Working overrides of 1-120 are dropped except 40.
void SimEngine::ResetParams()
{
    m_params.clear();
    for (int n = 1; n <= 120; ++n)
        m_params[n] = SeriesDefault(n, m_type);
    if (IsPointSeries()) {
        for (int n = kFirstPointParam; n <= kLastPointParam; ++n)
            m_params[n] = QStringLiteral("0");
        SetPointCommon(1, 1, 1);
    }
    for (int n = 1; n <= 120; ++n)
        if (n != 40)
            m_mparams.remove(n);
}

QString SimEngine::DefaultParam(int number) const
{
    return number >= 1 && number <= 120 ? SeriesDefault(number, m_type) : QString();
}

// Only 1-120 change servo settings, so only they trigger a rebuild.
void SimEngine::SetParam(int number, const QString& value)
{
    m_params[number] = value;
    if (number >= 1 && number <= 120)
        ApplyServoSettings();
}

QString SimEngine::Param(int number) const { return m_params.value(number); }

bool SimEngine::HasParam(int number) const { return m_params.contains(number); }

void SimEngine::SetMParam(int number, const QString& value)
{
    m_mparams[number] = value;
    ApplyServoSettings();
}

// Lookup order: an explicit working value, then a live reading for 18, 24, 90, 92, 94, 95 and 97,
// then the stored value for 1-120. Anything else gives an empty string, which L9M refuses.
QString SimEngine::MParam(int number) const
{
    if (m_mparams.contains(number))
        return m_mparams.value(number);
    if (IsLiveMValue(number)) {
        const double degrees = DegreesOf(m_model.ReportedPosition());
        switch (number) {
        // The deviation is rounded to whole pulses and is 0 while the servo is inactive; the live
        // numbers with no case here read "0".
        case 18: return QString::number(m_model.ServoActive() ? std::llround(m_model.Deviation()) : 0LL);
        case 24: return Format("%.1f", m_model.TemperatureRise());
        case 92: return QString::number(m_resolver.Value92(degrees, m_type == RvType::NV));
        case 94: return QString::number(m_resolver.Value94(degrees));
        case 95: return QString::number(m_resolver.Value95(degrees));
        default: return QStringLiteral("0");
        }
    }
    if (number >= 1 && number <= 120)
        return m_params.value(number);
    return {};
}

void SimEngine::SetPointRow(int row, int order, int unit1, int unit2, const QString& setting1,
                            const QString& setting2)
{
    // Rows outside 0-63 are ignored.
    if (row < 0 || row > 63)
        return;
    // Row r takes parameters 200 + 5r to 204 + 5r, so row 63 ends at 519.
    const int base = 200 + 5 * row;
    m_params[base] = QString::number(order);
    m_params[base + 1] = QString::number(unit1);
    m_params[base + 2] = QString::number(unit2);
    m_params[base + 3] = setting1;
    m_params[base + 4] = setting2;
}

void SimEngine::SetPointCommon(int order, int unit1, int unit2)
{
    m_params[197] = QString::number(order);
    m_params[198] = QString::number(unit1);
    m_params[199] = QString::number(unit2);
}

void SimEngine::SetProgram(int number, const QString& text)
{
    // Numbers outside 0 to kProgramCount - 1 are ignored; empty text means there is no program
    // (see HasProgram).
    if (number >= 0 && number < kProgramCount)
        m_programs[number] = text;
}

QString SimEngine::Program(int number) const
{
    return number >= 0 && number < kProgramCount ? m_programs[number] : QString();
}

bool SimEngine::HasProgram(int number) const { return !Program(number).isEmpty(); }

void SimEngine::DeleteProgram(int number) { SetProgram(number, QString()); }

void SimEngine::ClearPrograms()
{
    for (QString& p : m_programs)
        p.clear();
}

std::vector<int> SimEngine::ProgramNumbers() const
{
    std::vector<int> numbers;
    for (int i = 0; i < kProgramCount; ++i)
        if (!m_programs[i].isEmpty())
            numbers.push_back(i);
    return numbers;
}

QString SimEngine::IoWord(const QString& address) const
{
    // The address is looked up upper-cased, and an address never set reads "0000".
    return m_ioWords.value(address.toUpper(), QStringLiteral("0000"));
}

void SimEngine::SetMode(int mode)
{
    m_mode = mode;
    // Mode 5 turns the servo off, and it also drops a running or waiting program.
    m_model.SetServoOn(mode != 5);
    if (mode == 5)
        m_programRunning = m_programWaiting = false;
}

QStringList SimEngine::Alarms() const
{
    QStringList all;
    // The model's own alarm comes first, followed by the engine's list.
    if (!m_model.Alarm().isEmpty())
        all << m_model.Alarm();
    return all + m_alarms;
}

void SimEngine::SetPosition(long long pulses)
{
    // Syncs first so the jump happens at the current time rather than in the past.
    Sync();
    m_model.Teleport(static_cast<double>(pulses));
}

long long SimEngine::Position() const { return std::llround(m_model.PlannedEnd()); }

long long SimEngine::UserPosition() const
{
    // Reported position minus the origin (parameter 3) and the user shift: 1000 - 200 - 100 gives
    // 700.
    return m_model.ReportedPosition() - Param(3).toLongLong() - std::llround(m_model.UserShift());
}

double SimEngine::DegreesOf(long long pulses) const
{
    // 540672 pulses a turn makes 135168 pulses 90 degrees.
    return static_cast<double>(pulses) * 360.0 / static_cast<double>(PulsesPerTurn());
}

void SimEngine::FactoryReset()
{
    ++m_factoryResets;
    ResetParams();
    ClearPrograms();
    // The model, interface kind and gain switch survive FillIdentification, which clears them; the
    // kind is restored only if it was set.
    const QString model = Model();
    const QString kind = m_mparams.value(1020);
    const QString gain = m_mparams.value(1015);
    FillIdentification();
    SetModel(model);
    if (!kind.isEmpty())
        SetInterfaceKind(kind);
    SetGainSwitch(gain);
    m_inertiaEstimate = 0.0;
    ApplyServoSettings();
}

// ---------------------------------------------------------------------------
// Streams

ActuatorModel::Recording SimEngine::CompletedRecording(DWORD& delayMs)
{
    // With no pending recording, and the last one absent or complete, it is returned as is with no
    // delay.
    delayMs = 0;
    ActuatorModel::Recording r = m_model.LastRecording();
    const long long pending = m_model.PendingRecordingEnd();
    if (pending < 0 && (!r.exists || r.Complete()))
        return r;
    // Still being taken (or about to be, by the test motion): finish it on a
    // copy of the actuator. A move that starts meanwhile starts the
    // recording that is sent.
    ActuatorModel ahead = m_model;
    if (pending >= 0)
        ahead.AdvanceTo(pending);
    // At most 16 steps, each to the end the recording currently reports.
    for (int guard = 0; guard < 16 && !ahead.LastRecording().Complete(); ++guard)
        ahead.AdvanceTo(ahead.LastRecording().EndStep());
    r = ahead.LastRecording();
    const long long steps = std::max(0LL, ahead.Now() - m_steps);
    // The time until the copy's end, rounded up to whole milliseconds: 2.5 ms of steps gives 3.
    delayMs = static_cast<DWORD>((steps + ActuatorModel::kStepsPerMs - 1) / ActuatorModel::kStepsPerMs);
    return r;
}

QByteArray SimEngine::Stream(bool motionChannel, bool closingLine)
{
    DWORD delay = 0;
    std::vector<int> values;
    // Set samples take the place of any recording on both channels.
    if (!m_samples.empty()) {
        values = m_samples;
    } else {
        const ActuatorModel::Recording r = CompletedRecording(delay);
        if (r.exists) {
            // The motion channel is b and the command channel is a.
            const auto& channel = motionChannel ? r.b : r.a;
            values.assign(channel.begin(), channel.end());
        }
    }
    QByteArray out = Lines(values, kSpeedSamples);
    if (closingLine)
        out += Line(QStringLiteral("0"));
    // An unfinished recording turns the whole reply into a delayed one, and nothing is sent
    // immediately.
    if (delay == 0)
        return out;
    m_pendingDelayed.push_back({delay, out});
    return {};
}

std::vector<int> SimEngine::SpeedSamples()
{
    return RecordedMotion();
}

std::vector<int> SimEngine::RecordedMotion()
{
    if (!m_samples.empty())
        return m_samples;
    Sync();
    DWORD delay = 0;
    const ActuatorModel::Recording r = CompletedRecording(delay);
    // Without any recording it gives kSpeedSamples zeros.
    return r.exists ? std::vector<int>(r.b.begin(), r.b.end()) : std::vector<int>(kSpeedSamples, 0);
}

std::vector<int> SimEngine::RecordedCommand()
{
    if (!m_samples.empty())
        return m_samples;
    Sync();
    DWORD delay = 0;
    const ActuatorModel::Recording r = CompletedRecording(delay);
    return r.exists ? std::vector<int>(r.a.begin(), r.a.end()) : std::vector<int>(kSpeedSamples, 0);
}

QByteArray SimEngine::IoMonitorLines()
{
    // The samples since the previous request, each taken at a whole
    // millisecond of the driver's time and labelled with it: one at every
    // change of the inputs or outputs, the rest spread evenly, at most the
    // set number and one a millisecond. The first request after the monitor
    // goes on also takes the samples of the moments before, as the
    // driver keeps them.
    const long long nowMs = m_steps / ActuatorModel::kStepsPerMs;
    // A negative count means no samples.
    const long long count = std::max(0, m_ioLinesPerRequest);
    long long fromMs = m_ioLastMs;   // the samples lie after it
    if (m_ioFresh) {
        // The first request after the monitor goes on starts from when it went on, or count
        // milliseconds back, whichever is earlier. It never starts before a sample that was
        // already reported.
        fromMs = std::min(m_ioOnMs, nowMs - count);
        if (m_ioReported)
            fromMs = std::max(fromMs, m_ioLastMs);
        m_ioFresh = false;
    }
    const long long span = nowMs - fromMs;
    // At most one sample a millisecond: 10 ms since the last sample with a count of 4 gives 4
    // samples, and 3 ms gives 3.
    const long long n = std::min(count, span);
    if (n <= 0)
        return {};
    const std::vector<long long> changes = m_model.IoChangesMs(fromMs, nowMs);
    std::vector<long long> times;
    if (static_cast<long long>(changes.size()) >= n) {
        // Changes only; the later ones come with the next request.
        times.assign(changes.begin(), changes.begin() + n);
    } else {
        // An even spread, each change taking the place of the nearest
        // sample that is not a change itself.
        std::vector<bool> isChange(static_cast<size_t>(n), false);
        for (long long k = 0; k < n; ++k)
            times.push_back(fromMs + (k + 1) * span / n);
        for (long long c : changes) {
            size_t best = times.size();
            for (size_t k = 0; k < times.size(); ++k)
                if (!isChange[k] && (best == times.size() || std::llabs(times[k] - c) < std::llabs(times[best] - c)))
                    best = k;
            times[best] = c;
            isChange[best] = true;
        }
        std::sort(times.begin(), times.end());
    }
    if (!m_ioReported) {
        m_ioReported = true;
        // Every label counts from the first sample ever reported, which is 0.
        m_ioOriginMs = times.front();
    }
    QByteArray out;
    for (long long t : times) {
        const ActuatorModel::IoState s = m_model.IoStateAt(t * ActuatorModel::kStepsPerMs);
        // The time label, the inputs and outputs as four hexadecimal digits, and the aux value.
        out += Line(Format("%lld %04X %04X %d", t - m_ioOriginMs, s.inputs, s.outputs, s.aux));
    }
    m_ioLastMs = times.back();
    return out;
}

// ---------------------------------------------------------------------------
// Motion

NcInterpreter::Context SimEngine::MotionContext() const
{
    // Starts from the planned end and planned shift rather than the present ones, so new blocks
    // chain onto what is already queued.
    NcInterpreter::Context c;
    c.pulsesPerTurn = PulsesPerTurn();
    c.origin = static_cast<double>(Param(3).toLongLong());
    c.camCurve = WorkingInt(1, 1);
    c.homeDirection = WorkingInt(4, 1);
    c.homeSpeedRpm = WorkingReal(5, 2.0);
    c.position = m_model.PlannedEnd();
    c.userShift = m_model.PlannedUserShift();
    return c;
}

void SimEngine::RunProgram()
{
    // A driver with its servo off does not move; a running program goes on,
    // one waiting for the start input goes on once its motion is done.
    if (m_mode == 5 || !m_model.ServoActive() || m_model.IsBusy())
        return;
    if (m_programRunning && !m_programWaiting)
        return;
    if (m_programRunning) {
        // A waiting program is resumed with its modal state intact, while a new start loads the
        // selected program from its first block.
        m_programWaiting = false;
    } else {
        if (!HasProgram(m_selectedProgram))
            return;
        m_program.Load(m_programs[m_selectedProgram]);
        m_programRunning = true;
    }
    // The start input pulses on each start or resume.
    m_model.PulseStartInput();
    FeedProgram();
}

void SimEngine::StopProgram()
{
    // Clearing both flags stops FeedProgram, so no more blocks are queued.
    m_programRunning = false;
    m_programWaiting = false;
    m_model.StopAfterCurrent();
}

void SimEngine::FeedProgram()
{
    if (!m_programRunning)
        return;
    if (m_programWaiting)
        return;
    const long long now = m_model.Now();
    const long long end = m_model.QueueEndStep();
    // Only tops up when the queue end is known and less than the look-ahead is queued; an end of
    // kNever leaves the program unfed.
    if (end == ActuatorModel::kNever || end - now >= kProgramLookAhead)
        return;
    NcInterpreter::Context c = MotionContext();
    std::vector<ActuatorModel::Segment> segments;
    // The horizon is the missing part of the look-ahead: with 0.3 of it queued, the interpreter
    // may plan 0.7 more. Mode 2 runs the program block by block.
    const NcInterpreter::Pause pause = m_program.Continue(c, segments, kProgramLookAhead - (end - now), m_mode == 2);
    for (const auto& s : segments)
        m_model.Enqueue(s);
    if (pause == NcInterpreter::Pause::Wait)
        m_programWaiting = true;
    else if (pause == NcInterpreter::Pause::End)
        m_programRunning = false;
}

void SimEngine::RunBlock(const QString& block)
{
    NcInterpreter::Context c = MotionContext();
    std::vector<ActuatorModel::Segment> segments;
    // The MDI interpreter keeps its modal state from block to block, and whether the block ended a
    // program is ignored.
    m_mdi.Block(block, c, segments);
    for (const auto& s : segments)
        m_model.Enqueue(s);
}

void SimEngine::StartHoming()
{
    if (m_mode == 5)
        return;
    const NcInterpreter::Context c = MotionContext();
    const double target = c.origin;
    // Homing goes straight to the origin (parameter 3) at 10 rpm, which is 60 degrees a second, so
    // a quarter turn takes 1.5 s. The time is held between 0.1 s and one hour.
    const double degrees = std::abs(target - c.position) * 360.0 / static_cast<double>(PulsesPerTurn());
    const double seconds = std::clamp(degrees / (NcInterpreter::kDefaultSpeedRpm * 6.0), 0.1, 3600.0);
    m_model.Enqueue({ActuatorModel::Segment::Kind::Move, target,
                     std::llround(seconds * 1000.0 * ActuatorModel::kStepsPerMs), c.camCurve});
}

// ---------------------------------------------------------------------------

QByteArray SimEngine::WriteParam(int n, const QString& value, bool stored)
{
    // A stored write also drops the working override of 1-120, so reading it back gives the new
    // value; a working write leaves the stored value as it was.
    if (stored) {
        m_params[n] = value;
        if (n >= 1 && n <= 120)
            m_mparams.remove(n);
    } else {
        m_mparams[n] = value;
    }
    ApplyServoSettings();
    return kOk;
}

QByteArray SimEngine::Builtin(const QString& command)
{
    // The command word ends at the first blank, and the arguments are the remaining
    // blank-separated words.
    const qsizetype blank = command.indexOf(u' ');
    const QString word = blank < 0 ? command : command.left(blank);
    const QString rest = blank < 0 ? QString() : command.mid(blank + 1);
    const QStringList args = rest.split(u' ', Qt::SkipEmptyParts);

    // Operation modes: every mode the terminal offers.
    static const QRegularExpression modeRe(QStringLiteral("^M(\\d{1,2})$"));
    if (const auto m = modeRe.match(word); m.hasMatch() && args.isEmpty()) {
        const int mode = m.captured(1).toInt();
        // M1 to M7 and M10 are accepted, and "M05" counts as M5; any other number, or any
        // argument, is refused.
        if ((mode >= 1 && mode <= 7) || mode == 10) {
            SetMode(mode);
            return kOk;
        }
        return kRefused;
    }

    if (word == u"S1" || word == u"S2" || word == u"S4" || word == u"S8") {
        if (!args.isEmpty())
            return kRefused;
        if (word == u"S1")
            RunProgram();
        else if (word == u"S2")
            StopProgram();
        else if (word == u"S4")
            StartHoming();
        else if (m_model.ServoActive() && !m_model.IsBusy())
            m_model.StartTestMotion(m_type >= RvType::Old && m_type <= RvType::QP ? 4 : 2);   // 1 ms or 0.5 ms a sample
        return kOk;
    }
    if (word == u"S7") {
        if (!args.isEmpty())
            return kRefused;
        // Current alarms are moved to the history before both the lists and the model's alarm are
        // cleared.
        for (const QString& a : Alarms())
            m_history << a;
        m_alarms.clear();
        m_model.ResetAlarm();
        return kOk;
    }
    if (word == u"S3") {
        if (rest.trimmed().isEmpty())
            return kRefused;
        // The whole trimmed rest is one block, so it may contain blanks.
        RunBlock(rest.trimmed());
        return kOk;
    }

    if (word == u"L1") {
        if (!args.isEmpty())
            return kRefused;
        const QStringList alarms = Alarms();
        if (alarms.isEmpty())
            return Line(QStringLiteral("NO ALARM"));
        QString text;
        for (const QString& a : alarms)
            text += QStringLiteral("ALM") + a.left(1) + u' ';
        return Line(text);
    }
    if (word == u"L2") {
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
        if (args.size() != 1 || !hex.match(args[0]).hasMatch())
            return kRefused;
        return Line(IoWord(args[0]));
    }
    if (word == u"L3" || word == u"L4" || word == u"L5" || word == u"L6") {
        if (!args.isEmpty())
            return kRefused;
        const long long position = m_model.ReportedPosition();
        const long long user = UserPosition();
        if (word == u"L3")
            return Line(QString::number(position));
        if (word == u"L4")
            return Line(Format("%.3f", DegreesOf(position)));
        if (word == u"L5")
            return Line(QString::number(user));
        return Line(Format("%.3f", DegreesOf(user)));
    }
    if (word == u"L7" || word == u"L7M") {
        int n = 0;
        if (args.size() < 2 || !ParseIndex(args[0], n))
            return kRefused;
        // The value is the whole rest after the number, so "L7 5 1 2" gives "1 2", which IsNumber
        // refuses.
        const QString value = rest.mid(rest.indexOf(args[0]) + args[0].size()).trimmed();
        if (value.isEmpty() || value.contains(u'\r'))
            return kRefused;
        const bool stored = word == u"L7";
        if (stored) {
            const bool point = IsPointSeries() && n >= kFirstPointParam && n <= kLastPointParam;
            // Stored writes accept only 1-120, plus the point parameters on the point series;
            // working writes accept any number from 1 up.
            if (!((n >= 1 && n <= 120) || point) || !IsNumber(value))
                return kRefused;
        } else if (n < 1 || !IsNumber(value)) {
            return kRefused;
        }
        WriteParam(n, value, stored);
        if (n == 83) {
            // The response level: with the servo off it starts the driver's
            // auto tuning. With the servo on it is only stored, so a parameter
            // store reads back exactly what it wrote.
            const double level = value.toDouble();
            // Only level 1 or more starts tuning, with the servo off (mode 5), no alarm and the
            // actuator idle. Parameter 89, multiplied by 1000, is passed along, and a negative
            // value counts as 0.
            if (level >= 1.0 && m_mode == 5 && Alarms().isEmpty() && !m_model.IsBusy())
                m_model.StartAutoTuning(std::max(0.0, WorkingReal(89)) * 1000.0);
        }
        return kOk;
    }
    if (word == u"L9" || word == u"L9M" || word == u"L9m") {
        int n = 0;
        if (args.size() != 1 || !ParseIndex(args[0], n))
            return kRefused;
        QString value;
        // On D and Old, "L9 47" to "L9 49" read the live resolver values instead of stored
        // parameters.
        if (word == u"L9" && (m_type == RvType::D || m_type == RvType::Old) && n >= 47 && n <= 49) {
            // The older types read their resolver values as parameters.
            const double degrees = DegreesOf(m_model.ReportedPosition());
            value = QString::number(n == 47   ? m_resolver.Value94(degrees)
                                    : n == 48 ? m_resolver.Value92(degrees, false)
                                              : m_resolver.Value95(degrees));
        } else {
            value = word == u"L9" ? Param(n) : MParam(n);
        }
        // Numbers with no value, such as unset stored ones or unknown working ones, are refused.
        if (value.isEmpty())
            return kRefused;
        return Line(value);
    }
    if (word == u"L10")
        return args.isEmpty() ? Line(QString::number(m_selectedProgram)) : kRefused;
    if (word == u"L11") {
        static const QRegularExpression prog(QStringLiteral("^O(\\d{1,3});(.*)$"));
        const auto m = prog.match(rest);
        if (!m.hasMatch())
            return kRefused;
        // Leading zeros are dropped in the saved header: "O012;N1..." is stored as "O12;N1...".
        const int n = m.captured(1).toInt();
        if (n >= kProgramCount)
            return kRefused;
        m_programs[n] = QStringLiteral("O%1;").arg(n) + m.captured(2);
        return kOk;
    }
    if (word == u"L12") {
        int n = 0;
        if (args.size() != 1 || !ParseIndex(args[0], n) || !HasProgram(n))
            return kRefused;
        return Line(m_programs[n]);
    }
    if (word == u"L13") {
        if (!args.isEmpty())
            return kRefused;
        const std::vector<int> numbers = ProgramNumbers();
        // "[002] 1 5 " lists two programs with a trailing blank, and no programs gives "[000]".
        QString text = Format("[%03d]", static_cast<int>(numbers.size()));
        if (!numbers.empty()) {
            text += u' ';
            for (int n : numbers)
                text += QString::number(n) + u' ';
        }
        return Line(text);
    }
    // Speed data: exactly 1000 lines.
    if (word == u"L15" || word == u"L20")
        return args.isEmpty() ? Stream(word == u"L15", false) : kRefused;
    if (word == u"L16") {
        int n = 0;
        if (args.size() != 1 || !ParseIndex(args[0], n) || n >= kProgramCount)
            return kRefused;
        // Selection does not check whether the program exists; S1 then does nothing.
        m_selectedProgram = n;
        return kOk;
    }
    if (word == u"L17") {
        if (args.size() != 1)
            return kRefused;
        static const QRegularExpression five(QStringLiteral("^\\d{5}$"));
        // Five digits are always a factory reset, guarded when a guard is set; so "09999" resets
        // everything, while "9999" clears all programs.
        if (five.match(args[0]).hasMatch()) {
            if (!m_factoryGuard.isEmpty() && args[0] != m_factoryGuard)
                return kRefused;
            FactoryReset();
            return kOk;
        }
        int n = 0;
        if (!ParseIndex(args[0], n))
            return kRefused;
        if (n == 9999) {
            ClearPrograms();
            return kOk;
        }
        // Deleting a program that does not exist is refused.
        if (!HasProgram(n))
            return kRefused;
        DeleteProgram(n);
        return kOk;
    }
    if (word == u"L21")
        return args.isEmpty() ? Line(QStringLiteral("M%1").arg(m_mode)) : kRefused;
    if (word == u"L22" || word == u"L91") {
        if (!args.isEmpty())
            return kRefused;
        // L22 lists current alarms, and L91 lists the history collected by S7.
        const QStringList list = word == u"L22" ? Alarms() : m_history;
        if (list.isEmpty())
            return Line(QStringLiteral("NO ALARM"));
        QString text;
        for (const QString& a : list)
            text += a + u' ';
        return Line(text);
    }
    if (word == u"L23") {
        if (!args.isEmpty())
            return kRefused;
        // Waveform acquisition: a recording from now on; the second line
        // comes when it is complete.
        m_model.StartRecording(std::clamp(WorkingInt(1011, 2), 1, 10) * ActuatorModel::kStepsPerMs);
        // Milliseconds from now to the end of the new recording; MONITOR STOP waits that long
        // behind MONITOR START.
        const DWORD ms = static_cast<DWORD>(m_model.LastRecording().EndStep() - m_steps) / ActuatorModel::kStepsPerMs;
        m_pendingDelayed.push_back({ms, Line(QStringLiteral("MONITOR STOP"))});
        return Line(QStringLiteral("MONITOR START"));
    }
    if (word == u"L80") {
        if (args.size() != 1)
            return kRefused;
        if (args[0] == u"0") {
            m_ioMonitorOn = false;
            return kOk;
        }
        if (args[0] == u"2") {
            // A repeated "L80 2" while on keeps the first start time.
            if (!m_ioMonitorOn) {
                m_ioOnMs = m_steps / ActuatorModel::kStepsPerMs;
                m_ioFresh = true;
            }
            m_ioMonitorOn = true;
            return kOk;
        }
        // The last recording: 1000 lines and a closing line.
        if (args[0] == u"66" || args[0] == u"67")
            return Stream(args[0] == u"67", true);
        return kRefused;
    }
    if (word == u"L81")
        return args.isEmpty() ? IoMonitorLines() : kRefused;
    if (word == u"L88")
        return args.isEmpty() ? Line(m_romVersion) : kRefused;
    if (word == u"L89")
        return args.isEmpty() ? Line(m_serial) : kRefused;
    if (word == u"L99") {
        if (args.size() != 2)
            return kRefused;
        // Three lines of the same form: the address, then G1 at characters
        // 11-12 and G2 at 14-15 as two-digit hexadecimal bytes.
        const QString g = MParam(1015).rightJustified(2, u'0');
        // With switch "3A", "L99 1a 0" gives "1A : 03 0A", and the line is sent three times.
        const QString line = QStringLiteral("%1 : 0%2 0%3").arg(args[0].toUpper(), g.left(1), g.right(1));
        return Line(line) + Line(line) + Line(line);
    }
    // Any other command word is refused.
    return kRefused;
}

} // namespace sim
