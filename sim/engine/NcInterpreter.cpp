#include "engine/NcInterpreter.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace sim {

namespace {

struct Word {
    QChar letter;
    double value;
    QString text;   // the number as written ("90.1")
};

// Splits "G91.1G105G11A-90f0.5" into its words; a letter without a number
// is skipped.
std::vector<Word> Words(const QString& block)
{
    std::vector<Word> words;
    qsizetype i = 0;
    while (i < block.size()) {
        const QChar c = block[i].toUpper();
        if (!c.isLetter()) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (j < block.size() && (block[j] == u'-' || block[j] == u'+'))
            ++j;
        while (j < block.size() && (block[j].isDigit() || block[j] == u'.'))
            ++j;
        const QString number = block.mid(i + 1, j - i - 1);
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (ok && std::isfinite(v))
            words.push_back({c, v, number});
        i = j;
    }
    return words;
}

constexpr double kMaxSeconds = 3600.0;

} // namespace

void NcInterpreter::Reset()
{
    m_absolute = true;
    m_timeMode = false;
    m_speed = kDefaultSpeedRpm;
    m_time = kDefaultTime;
}

bool NcInterpreter::Block(const QString& block, Context& ctx, std::vector<ActuatorModel::Segment>& out)
{
    using Segment = ActuatorModel::Segment;
    const double perDegree = static_cast<double>(ctx.pulsesPerTurn) / 360.0;
    std::optional<double> angle;
    double dwellSeconds = 0.0;
    bool dwell = false;
    bool origin = false;
    bool end = false;
    for (const Word& w : Words(block)) {
        if (w.letter == u'G') {
            if (w.text == u"90" || w.text == u"90.1")
                m_absolute = true;
            else if (w.text == u"91" || w.text == u"91.1")
                m_absolute = false;
            else if (w.text == u"10")
                m_timeMode = false;
            else if (w.text == u"11")
                m_timeMode = true;
            else if (w.text == u"4" || w.text == u"04")
                dwell = true;
            else if (w.text == u"92" || w.text == u"92.1")
                origin = true;
        } else if (w.letter == u'A') {
            angle = w.value;
        } else if (w.letter == u'F') {
            if (w.value > 0.0)
                (m_timeMode ? m_time : m_speed) = w.value;
        } else if (w.letter == u'P') {
            dwellSeconds = w.value;
        } else if (w.letter == u'M') {
            if (w.value == 30.0 || w.value == 2.0)
                end = true;
            else if (static_cast<int>(out.size()) < kMaxSegments)
                out.push_back({Segment::Kind::Strobe, 0.0, 0, 0});
        }
    }
    if (static_cast<int>(out.size()) >= kMaxSegments)
        return false;
    if (origin) {
        if (angle) {
            ctx.userShift = ctx.position - ctx.origin - *angle * perDegree;
            out.push_back({Segment::Kind::Origin, ctx.userShift, 0, 0});
        }
    } else if (dwell) {
        const double seconds = std::clamp(dwellSeconds, 0.0, kMaxSeconds);
        out.push_back({Segment::Kind::Dwell, 0.0, std::llround(seconds * 1000.0 * ActuatorModel::kStepsPerMs), 0});
    } else if (angle) {
        const double target = m_absolute ? ctx.origin + ctx.userShift + *angle * perDegree : ctx.position + *angle * perDegree;
        const double degrees = std::abs(target - ctx.position) / perDegree;
        double seconds = m_timeMode ? m_time : degrees / (m_speed * 6.0);
        seconds = std::clamp(seconds, 0.001, kMaxSeconds);
        out.push_back({Segment::Kind::Move, target, std::llround(seconds * 1000.0 * ActuatorModel::kStepsPerMs),
                       ctx.camCurve});
        ctx.position = target;
    }
    return !end;
}

void NcInterpreter::Program(const QString& text, Context& ctx, std::vector<ActuatorModel::Segment>& out)
{
    Reset();
    const QStringList blocks = text.split(u';', Qt::SkipEmptyParts);
    for (const QString& raw : blocks) {
        const QString block = raw.trimmed();
        if (block.startsWith(u'O') || block.startsWith(u'o'))
            continue;   // the program number
        if (!Block(block, ctx, out))
            break;
    }
}

} // namespace sim
