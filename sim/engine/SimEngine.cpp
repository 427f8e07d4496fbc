#include "engine/SimEngine.h"

#include "driver/RvTypeCodes.h"
#include "platform/Format.h"

#include <QRegularExpression>
#include <cmath>

namespace sim {

namespace {

const QByteArray kOk = "0\r\n";
const QByteArray kRefused = "*\r\n";

QByteArray Line(const QString& text) { return text.toLatin1() + "\r\n"; }

// Column of the series tables: K/QK, P/QP, RK/RP, NV, YP.
enum Group { KQK, PQP, RKRP, NV, YP };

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
    const Group g = GroupOf(type);
    const bool old = g == KQK || g == PQP;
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
    return kIdentities[2];
}

bool IsNumber(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return re.match(s).hasMatch();
}

bool ParseIndex(const QString& s, int& out)
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,9}$"));
    if (!re.match(s).hasMatch())
        return false;
    out = s.toInt();
    return true;
}

bool Matches(const QString& pattern, const QString& command)
{
    if (pattern.endsWith(u'*'))
        return command.startsWith(pattern.left(pattern.size() - 1));
    return command == pattern;
}

// Degrees after an "A" address in an MDI block ("G90.1A12.5F2" -> 12.5).
std::optional<double> AxisValue(const QString& block)
{
    static const QRegularExpression re(QStringLiteral("A([+-]?\\d+(\\.\\d*)?)"));
    const auto m = re.match(block);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toDouble();
}

} // namespace

SimEngine::SimEngine(std::int16_t type) : m_type(type)
{
    m_romVersion = QString::fromLatin1(IdentityOf(type).rom);
    m_serial = QStringLiteral("SN%1-0001").arg(QString::fromLatin1(IdentityOf(type).series));
    ResetParams();
    FillIdentification();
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
    for (const Identity& id : kIdentities)
        if (name.compare(QString::fromLatin1(id.series), Qt::CaseInsensitive) == 0)
            return id.type;
    return RvType::Undefined;
}

void SimEngine::FillIdentification()
{
    const bool yp = m_type == RvType::YP;
    const bool newGen = m_type == RvType::RK || m_type == RvType::RP || m_type == RvType::NV || yp;
    m_mparams.clear();
    m_mparams[1001] = QStringLiteral("1.00");
    m_mparams[1002] = QStringLiteral("1.00");
    m_mparams[1003] = QStringLiteral("2.00");
    m_mparams[1004] = QStringLiteral("D0012345");
    m_mparams[1005] = QStringLiteral("A0067890");
    m_mparams[1006] = QString::fromLatin1(IdentityOf(m_type).model);
    m_mparams[1007] = QStringLiteral("0");
    m_mparams[1008] = QStringLiteral("0");
    m_mparams[1009] = QStringLiteral("RESOLVER KIND= 1");
    m_mparams[1011] = QStringLiteral("2");
    m_mparams[1014] = QString::number(PulsesPerTurn());
    m_mparams[1015] = QStringLiteral("00");
    m_mparams[1019] = m_type == RvType::RK ? QStringLiteral("8") : m_type == RvType::RP ? QStringLiteral("3") : QStringLiteral("0");
    if (newGen)
        m_mparams[1020] = QStringLiteral("2");
    m_mparams[1022] = QStringLiteral("0000");
    m_mparams[1101] = QStringLiteral("01");
    m_mparams[1102] = QStringLiteral("01");
    m_mparams[1103] = QStringLiteral("00");
    m_mparams[1110] = QStringLiteral("01");
    // Values the status displays read in the M form.
    m_mparams[18] = QStringLiteral("0");
    m_mparams[19] = QStringLiteral("0");
    m_mparams[24] = QStringLiteral("0");
    m_mparams[36] = QStringLiteral("0");
    m_mparams[40] = QStringLiteral("240");
    for (int n : {90, 92, 94, 95, 97})
        m_mparams[n] = QStringLiteral("0");
}

long long SimEngine::PulsesPerTurn() const { return m_type == RvType::YP ? 4194304 : 540672; }

bool SimEngine::IsPointSeries() const
{
    return m_type == RvType::RK || m_type == RvType::RP || m_type == RvType::YP;
}

bool SimEngine::HasPointTable() const { return IsPointSeries(); }

// ---------------------------------------------------------------------------

QByteArray SimEngine::Receive(const QByteArray& bytes)
{
    m_partial += bytes;
    QByteArray out;
    for (;;) {
        const qsizetype lf = m_partial.indexOf('\n');
        if (lf < 0)
            break;
        const QByteArray raw = m_partial.left(lf + 1);
        m_partial.remove(0, lf + 1);
        m_transcript << QString::fromLatin1(raw);
        QByteArray text = raw;
        text.chop(1);
        if (text.endsWith('\r'))
            text.chop(1);
        out += Answer(QString::fromLatin1(text));
    }
    return out;
}

QByteArray SimEngine::Execute(const QString& command) { return Answer(command); }

std::optional<QByteArray> SimEngine::TakeForced(const QString& command)
{
    for (auto it = m_forced.begin(); it != m_forced.end(); ++it) {
        if (!Matches(it->pattern, command))
            continue;
        Forced f = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            m_forced.erase(it);
        return f.silent ? QByteArray() : f.bytes;
    }
    return std::nullopt;
}

QByteArray SimEngine::Answer(const QString& command)
{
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
    if (times != 0)
        m_forced.push_back({pattern, bytes, false, times});
}

void SimEngine::ForceSilence(const QString& pattern, int times)
{
    if (times != 0)
        m_forced.push_back({pattern, {}, true, times});
}

// ---------------------------------------------------------------------------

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
}

QString SimEngine::DefaultParam(int number) const
{
    return number >= 1 && number <= 120 ? SeriesDefault(number, m_type) : QString();
}

void SimEngine::SetParam(int number, const QString& value) { m_params[number] = value; }

QString SimEngine::Param(int number) const { return m_params.value(number); }

bool SimEngine::HasParam(int number) const { return m_params.contains(number); }

void SimEngine::SetMParam(int number, const QString& value) { m_mparams[number] = value; }

QString SimEngine::MParam(int number) const
{
    if (m_mparams.contains(number))
        return m_mparams.value(number);
    if (number >= 1 && number <= 120)
        return m_params.value(number);
    return {};
}

void SimEngine::SetPointRow(int row, int order, int unit1, int unit2, const QString& setting1,
                            const QString& setting2)
{
    if (row < 0 || row > 63)
        return;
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
    return m_ioWords.value(address.toUpper(), QStringLiteral("0000"));
}

void SimEngine::FactoryReset()
{
    ++m_factoryResets;
    ResetParams();
    ClearPrograms();
    const QString model = Model();
    const QString kind = m_mparams.value(1020);
    const QString gain = m_mparams.value(1015);
    FillIdentification();
    SetModel(model);
    if (!kind.isEmpty())
        SetInterfaceKind(kind);
    SetGainSwitch(gain);
}

std::vector<int> SimEngine::SpeedSamples() const
{
    if (!m_samples.empty())
        return m_samples;
    // A damped step response towards 1000.
    std::vector<int> s(kSpeedSamples);
    for (int i = 0; i < kSpeedSamples; ++i)
        s[i] = static_cast<int>(std::lround(1000.0 * (1.0 - std::exp(-i / 60.0) * std::cos(i / 12.0))));
    return s;
}

QByteArray SimEngine::Stream(const QString& closing) const
{
    const std::vector<int> samples = SpeedSamples();
    QByteArray out;
    out.reserve(kSpeedSamples * 7);
    for (int i = 0; i < kSpeedSamples; ++i)
        out += Line(QString::number(i < static_cast<int>(samples.size()) ? samples[i] : 0));
    out += Line(closing);
    return out;
}

QByteArray SimEngine::IoMonitorLines()
{
    QByteArray out;
    for (int i = 0; i < m_ioLinesPerRequest; ++i) {
        const int t = m_ioTime++;
        const unsigned inputs = ((t / 50) % 2) ? 0x0001u : 0x0000u;
        const unsigned outputs = ((t / 100) % 2) ? 0x0002u : 0x0000u;
        out += Line(Format("%d %04X %04X %d", t, inputs, outputs, t % 1000));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Motion

void SimEngine::ApplyMove(const QString& numberedBlock, Modal& modal)
{
    // A program block may carry its sequence number ("N10G90A90F1.5").
    QString block = numberedBlock;
    if (block.startsWith(u'N')) {
        qsizetype i = 1;
        while (i < block.size() && block[i].isDigit())
            ++i;
        block = block.mid(i);
    }
    const double ppt = static_cast<double>(PulsesPerTurn());
    const long long offset = Param(3).toLongLong();
    auto move = [&](int mode, double degrees) {
        const long long pulses = std::llround(degrees * ppt / 360.0);
        if (mode == 90)
            m_position = pulses + offset;
        else
            m_position += pulses;
    };
    if (block.startsWith(u"G90") || block.startsWith(u"G91")) {
        modal.mode = block.startsWith(u"G90") ? 90 : 91;
        if (auto deg = AxisValue(block))
            move(modal.mode, *deg);
    } else if (block == u"G104" || block == u"G105") {
        modal.pulses = block == u"G104";
        modal.divisions = 0;
    } else if (block.startsWith(u"G101")) {
        const double count = AxisValue(block).value_or(0);
        modal.pulses = false;
        modal.divisions = count >= 1 && count <= 255 ? static_cast<int>(count) : 0;
    } else if (block.startsWith(u'A') && modal.mode != 0) {
        if (auto value = AxisValue(block)) {
            const double degrees = modal.pulses      ? *value * 360.0 / ppt
                                   : modal.divisions ? *value * 360.0 / modal.divisions
                                                     : *value;
            move(modal.mode, degrees);
        }
    }
}

void SimEngine::RunMotion(const QString& command)
{
    // A driver with its servo off does not move.
    if (m_mode == 5)
        return;
    if (command == u"S4") {
        m_position = Param(3).toLongLong();
    } else if (command == u"S1" && HasProgram(m_selectedProgram)) {
        Modal modal;
        for (const QString& block : m_programs[m_selectedProgram].split(u';', Qt::SkipEmptyParts))
            ApplyMove(block.trimmed(), modal);
    }
}

// ---------------------------------------------------------------------------

QByteArray SimEngine::Builtin(const QString& command)
{
    const qsizetype blank = command.indexOf(u' ');
    const QString word = blank < 0 ? command : command.left(blank);
    const QString rest = blank < 0 ? QString() : command.mid(blank + 1);
    const QStringList args = rest.split(u' ', Qt::SkipEmptyParts);

    // Operation modes.
    static const QRegularExpression modeRe(QStringLiteral("^M(\\d{1,2})$"));
    if (const auto m = modeRe.match(word); m.hasMatch() && args.isEmpty()) {
        const int mode = m.captured(1).toInt();
        if (mode == 1 || mode == 2 || mode == 3 || mode == 5 || mode == 10) {
            m_mode = mode;
            return kOk;
        }
        return kRefused;
    }

    if (word == u"S1" || word == u"S2" || word == u"S4" || word == u"S8") {
        if (!args.isEmpty())
            return kRefused;
        RunMotion(word);
        return kOk;
    }
    if (word == u"S7") {
        if (!args.isEmpty())
            return kRefused;
        for (const QString& a : m_alarms)
            m_history << a;
        m_alarms.clear();
        return kOk;
    }
    if (word == u"S3") {
        if (rest.trimmed().isEmpty())
            return kRefused;
        Modal modal;
        ApplyMove(rest.trimmed(), modal);
        return kOk;
    }

    if (word == u"L1") {
        if (!args.isEmpty())
            return kRefused;
        if (m_alarms.isEmpty())
            return Line(QStringLiteral("NO ALARM"));
        QString text;
        for (const QString& a : m_alarms)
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
        const double ppt = static_cast<double>(PulsesPerTurn());
        const long long user = m_position - Param(3).toLongLong();
        if (word == u"L3")
            return Line(QString::number(m_position));
        if (word == u"L4")
            return Line(Format("%.3f", static_cast<double>(m_position) * 360.0 / ppt));
        if (word == u"L5")
            return Line(QString::number(user));
        return Line(Format("%.3f", static_cast<double>(user) * 360.0 / ppt));
    }
    if (word == u"L7" || word == u"L7M") {
        int n = 0;
        if (args.size() < 2 || !ParseIndex(args[0], n))
            return kRefused;
        const QString value = rest.mid(rest.indexOf(args[0]) + args[0].size()).trimmed();
        if (value.isEmpty() || value.contains(u'\r'))
            return kRefused;
        if (word == u"L7M") {
            if (n < 1 || !IsNumber(value))
                return kRefused;
            m_mparams[n] = value;
            return kOk;
        }
        const bool point = IsPointSeries() && n >= kFirstPointParam && n <= kLastPointParam;
        if (!((n >= 1 && n <= 120) || point) || !IsNumber(value))
            return kRefused;
        m_params[n] = value;
        return kOk;
    }
    if (word == u"L9" || word == u"L9M" || word == u"L9m") {
        int n = 0;
        if (args.size() != 1 || !ParseIndex(args[0], n))
            return kRefused;
        const QString value = word == u"L9" ? Param(n) : MParam(n);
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
        QString text = Format("[%03d]", static_cast<int>(numbers.size()));
        if (!numbers.empty()) {
            text += u' ';
            for (int n : numbers)
                text += QString::number(n) + u' ';
        }
        return Line(text);
    }
    if (word == u"L15" || word == u"L20")
        return args.isEmpty() ? Stream(QStringLiteral("0")) : kRefused;
    if (word == u"L16") {
        int n = 0;
        if (args.size() != 1 || !ParseIndex(args[0], n) || n >= kProgramCount)
            return kRefused;
        m_selectedProgram = n;
        return kOk;
    }
    if (word == u"L17") {
        if (args.size() != 1)
            return kRefused;
        static const QRegularExpression five(QStringLiteral("^\\d{5}$"));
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
        const QStringList& list = word == u"L22" ? m_alarms : m_history;
        if (list.isEmpty())
            return Line(QStringLiteral("NO ALARM"));
        QString text;
        for (const QString& a : list)
            text += a + u' ';
        return Line(text);
    }
    if (word == u"L23") {
        return args.isEmpty() ? Line(QStringLiteral("MONITOR START")) + Line(QStringLiteral("MONITOR STOP"))
                              : kRefused;
    }
    if (word == u"L80") {
        if (args.size() != 1)
            return kRefused;
        if (args[0] == u"0") {
            m_ioMonitorOn = false;
            return kOk;
        }
        if (args[0] == u"2") {
            m_ioMonitorOn = true;
            return kOk;
        }
        if (args[0] == u"66" || args[0] == u"67")
            return Stream(QStringLiteral("0"));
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
        const QString line = QStringLiteral("%1 : 0%2 0%3").arg(args[0].toUpper(), g.left(1), g.right(1));
        return Line(line) + Line(line) + Line(line);
    }
    return kRefused;
}

} // namespace sim
