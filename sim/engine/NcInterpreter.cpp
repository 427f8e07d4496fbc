/*
 * Turns NC program text and single MDI blocks into ActuatorModel segments. Load splits the text
 * into blocks and their N labels; Continue runs them from m_next through Execute, which reads a
 * block's words, updates the modal state kept between blocks (positioning, unit, divisions, time
 * mode, speed, ramps, cam curve, home settings) and appends segments. Moves advance ctx.position,
 * so each block plans from where the previous one ends. Continue pauses at an end, a wait, a
 * rotation, the horizon of planned steps or a call limit.
 */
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
        bool ok = false;
        const double v = block.mid(i + 1, j - i - 1).toDouble(&ok);
        if (ok && std::isfinite(v))
            words.push_back({c, v});
        i = j;
    }
    return words;
}

// "G08" and "G8", "G90.10" and "G90.1" are the same code.
bool Is(double value, double code) { return std::abs(value - code) < 1e-6; }

constexpr double kMaxSeconds = 3600.0;
constexpr int kMaxDivisions = 255;

// Clamped to 0..3600 s, then counted in 0.25 ms steps: 0.5 s gives 2000 steps, a negative time 0.
long long Steps(double seconds)
{
    return std::llround(std::clamp(seconds, 0.0, kMaxSeconds) * 1000.0 * ActuatorModel::kStepsPerMs);
}

} // namespace

// Restores only the modal state; the loaded blocks and the next-block index stay.
void NcInterpreter::Reset()
{
    m_positioning = Positioning::Absolute;
    m_unit = Unit::Degree;
    m_divisions = 1;
    m_timeMode = false;
    m_speed = kDefaultSpeedRpm;
    m_time = kDefaultTime;
    m_accelTime = kDefaultRampTime;
    m_decelTime = kDefaultRampTime;
    m_camCurve = 0;
    m_homeDirection = 0;
    m_homeSpeed = 0.0;
}

// Pulses per unit of an A word: with 36000 pulses a turn, 100 in degrees and 4500 with 8
// divisions.
double NcInterpreter::PulsesPer(const Context& ctx) const
{
    const double turn = static_cast<double>(ctx.pulsesPerTurn);
    switch (m_unit) {
    case Unit::Pulse: return 1.0;
    case Unit::Division: return turn / m_divisions;
    case Unit::Degree: break;
    }
    return turn / 360.0;
}

double NcInterpreter::MoveTarget(double a, const Context& ctx) const
{
    const double turn = static_cast<double>(ctx.pulsesPerTurn);
    const double zero = ctx.origin + ctx.userShift;
    const double user = ctx.position - zero;
    const double per = PulsesPer(ctx);
    switch (m_positioning) {
    case Positioning::Absolute:
        return zero + a * per;
    case Positioning::Relative: {
        if (m_unit != Unit::Division)
            return ctx.position + a * per;
        // Off a division position the way to the next one counts as the
        // first division; 0 goes to the nearest one.
        const double k = std::round(a);
        const double q = user / per;
        const double base = k > 0.0 ? std::floor(q + 1e-6) : k < 0.0 ? std::ceil(q - 1e-6) : std::round(q);
        return zero + (base + k) * per;
    }
    case Positioning::Shorter:
    case Positioning::Clockwise:
    case Positioning::CounterClockwise:
        break;
    }
    // The target angle modulo one turn, reached the way the code asks.
    double ahead = std::fmod(a * per - user, turn);
    if (ahead < 0.0)
        ahead += turn;
    if (ahead < 1e-6 || turn - ahead < 1e-6)
        ahead = 0.0;
    double delta = ahead;
    if (m_positioning == Positioning::CounterClockwise)
        delta = ahead > 0.0 ? ahead - turn : 0.0;
    else if (m_positioning == Positioning::Shorter && ahead > turn / 2.0)
        delta = ahead - turn;
    return ctx.position + delta;
}

NcInterpreter::Flow NcInterpreter::Execute(const QString& block, Context& ctx, std::vector<ActuatorModel::Segment>& out,
                                           int& jumpTo)
{
    using Segment = ActuatorModel::Segment;
    const std::vector<Word> words = Words(block);
    std::optional<double> a, f, p, s, j;
    bool divisions = false, dwell = false, rotate = false, home = false, parameter = false;
    bool coordinate = false, homeShift = false, accel = false, decel = false;
    // The last A, F, P, S or J word of a block wins; G codes not listed are ignored.
    for (const Word& w : words) {
        const double v = w.value;
        if (w.letter == u'G') {
            if (Is(v, 90))
                m_positioning = Positioning::Absolute;
            else if (Is(v, 90.1))
                m_positioning = Positioning::Shorter;
            else if (Is(v, 90.2))
                m_positioning = Positioning::Clockwise;
            else if (Is(v, 90.3))
                m_positioning = Positioning::CounterClockwise;
            else if (Is(v, 91) || Is(v, 91.1))
                m_positioning = Positioning::Relative;
            else if (Is(v, 10))
                m_timeMode = false;
            else if (Is(v, 11))
                m_timeMode = true;
            else if (Is(v, 104))
                m_unit = Unit::Pulse;
            else if (Is(v, 105))
                m_unit = Unit::Degree;
            else if (Is(v, 101))
                divisions = true;
            else if (Is(v, 4))
                dwell = true;
            else if (Is(v, 7))
                rotate = true;
            else if (Is(v, 8))
                accel = true;
            else if (Is(v, 9))
                decel = true;
            else if (Is(v, 28))
                home = true;
            else if (Is(v, 79))
                parameter = true;
            else if (Is(v, 92))
                coordinate = true;
            else if (Is(v, 92.1))
                homeShift = true;
        } else if (w.letter == u'A') {
            a = v;
        } else if (w.letter == u'F') {
            f = v;
        } else if (w.letter == u'P') {
            p = v;
        } else if (w.letter == u'S') {
            s = v;
        } else if (w.letter == u'J') {
            j = v;
        }
    }
    // Applied after all words are read, so a G11 anywhere in the block makes F a move time in
    // seconds instead of a speed; zero or negative F changes nothing.
    if (f && *f > 0.0)
        (m_timeMode ? m_time : m_speed) = *f;
    // Truncated to an integer label; Continue jumps there once the block has run.
    if (j && *j >= 0.0 && *j <= 1e9)
        jumpTo = static_cast<int>(*j);

    // M codes in their order: the strobe for each output, then the end or the wait.
    bool end = false, wait = false;
    for (const Word& w : words) {
        if (w.letter != u'M')
            continue;
        if (Is(w.value, 30) || Is(w.value, 2))
            end = true;
        else if (Is(w.value, 0))
            wait = true;
        else if (static_cast<int>(out.size()) < kMaxSegments)
            out.push_back({Segment::Kind::Strobe, 0.0, 0, 0});
    }
    // The cap counts every segment in out, also those of earlier blocks of the same call; once
    // reached, the block plans no motion and ends the run.
    if (static_cast<int>(out.size()) >= kMaxSegments)
        return Flow::End;

    const double turn = static_cast<double>(ctx.pulsesPerTurn);
    // The ramp times of a rotation, also in its own block.
    if ((accel || decel) && p && *p >= 0.0)
        (accel ? m_accelTime : m_decelTime) = std::min(*p, kMaxSeconds);
    // Each block does one action, in this precedence: G101, G79, G92 or G92.1, G4, G7, then G28 or
    // an A word.
    if (divisions) {
        // The A word is the number of divisions, not a move.
        if (a && *a >= 1.0 && *a <= kMaxDivisions) {
            m_unit = Unit::Division;
            m_divisions = static_cast<int>(std::lround(*a));
        }
    } else if (parameter) {
        if (s && p) {
            if (Is(*s, 1))
                m_camCurve = static_cast<int>(std::lround(std::clamp(*p, 0.0, 99.0)));
            else if (Is(*s, 4))
                m_homeDirection = static_cast<int>(std::lround(std::clamp(*p, 0.0, 9.0)));
            else if (Is(*s, 5) && *p > 0.0)
                m_homeSpeed = *p;
        }
    } else if (coordinate || homeShift) {
        if (a) {
            // G92 picks the shift that makes the present position read A: at 100 pulses a degree,
            // position 5000, origin 0 and A10 give a shift of 4000. The Origin segment carries the
            // shift so the model applies it at its place in the queue.
            ctx.userShift = coordinate ? ctx.position - ctx.origin - *a * PulsesPer(ctx) : *a * PulsesPer(ctx);
            out.push_back({Segment::Kind::Origin, ctx.userShift, 0, 0});
        }
    } else if (dwell) {
        out.push_back({Segment::Kind::Dwell, 0.0, Steps(p.value_or(0.0)), 0});
    } else if (rotate) {
        if (a && *a != 0.0) {
            // rpm to pulses/s: A30 at 36000 pulses a turn gives 18000. Ramps take at least one
            // step; ctx.position stays, as the stopping point is not known yet.
            Segment r{Segment::Kind::Rotate, *a * turn / 60.0, std::max(1LL, Steps(m_accelTime)), 0};
            r.stopSteps = std::max(1LL, Steps(m_decelTime));
            if (m_unit == Unit::Division) {
                r.grid = turn / m_divisions;
                r.gridOrigin = ctx.origin + ctx.userShift;
            }
            out.push_back(r);
        }
    } else if (home || a) {
        double target = 0.0;
        double speed = m_speed;
        if (home) {
            // To user 0 by the home direction, at the home speed.
            double ahead = std::fmod(ctx.origin + ctx.userShift - ctx.position, turn);
            if (ahead < 0.0)
                ahead += turn;
            if (ahead < 1e-6 || turn - ahead < 1e-6)
                ahead = 0.0;
            // Direction 1 only moves forward, 2 only backward, anything else the shorter way; a
            // G79 S4 value overrides the context's.
            const int direction = m_homeDirection > 0 ? m_homeDirection : ctx.homeDirection;
            double delta = ahead;
            if (direction == 2)
                delta = ahead > 0.0 ? ahead - turn : 0.0;
            else if (direction != 1 && ahead > turn / 2.0)
                delta = ahead - turn;
            target = ctx.position + delta;
            speed = m_homeSpeed > 0.0 ? m_homeSpeed : ctx.homeSpeedRpm > 0.0 ? ctx.homeSpeedRpm : kDefaultSpeedRpm;
        } else {
            target = MoveTarget(*a, ctx);
        }
        const double degrees = std::abs(target - ctx.position) * 360.0 / turn;
        // rpm × 6 is degrees per second, so 90° at 30 rpm takes 0.5 s, 2000 steps; the 1 ms floor
        // gives even a zero-length move 4 steps. G28 ignores time mode.
        const double seconds = std::clamp(m_timeMode && !home ? m_time : degrees / (speed * 6.0), 0.001, kMaxSeconds);
        out.push_back({Segment::Kind::Move, target, Steps(seconds), m_camCurve > 0 ? m_camCurve : ctx.camCurve});
        ctx.position = target;
    }
    // An end code wins over a wait in the same block.
    if (end)
        return Flow::End;
    return wait ? Flow::Wait : Flow::Next;
}

bool NcInterpreter::Block(const QString& block, Context& ctx, std::vector<ActuatorModel::Segment>& out)
{
    // One block on the shared modal state, with any J word ignored; false once the block ends the
    // run.
    int jumpTo = -1;
    return Execute(block, ctx, out, jumpTo) != Flow::End;
}

void NcInterpreter::Load(const QString& text)
{
    Reset();
    m_blocks.clear();
    m_next = 0;
    for (const QString& raw : text.split(u';', Qt::SkipEmptyParts)) {
        const QString block = raw.trimmed();
        // A label comes from the block's first N word only.
        if (block.isEmpty() || block.startsWith(u'O') || block.startsWith(u'o'))
            continue;   // the program number
        ProgramBlock b{block, -1};
        for (const Word& w : Words(block)) {
            if (w.letter == u'N') {
                if (w.value >= 0.0 && w.value <= 1e9)
                    b.label = static_cast<int>(w.value);
                break;
            }
        }
        m_blocks.push_back(b);
    }
}

NcInterpreter::Pause NcInterpreter::Continue(Context& ctx, std::vector<ActuatorModel::Segment>& out,
                                             long long horizonSteps, bool singleBlock)
{
    using Kind = ActuatorModel::Segment::Kind;
    // planned sums the Move and Dwell steps of this call; timed notes whether any segment took
    // time.
    long long planned = 0;
    bool timed = false;
    for (int n = 0; n < kMaxBlocksPerCall; ++n) {
        if (m_next >= m_blocks.size())
            return Pause::End;
        if (static_cast<int>(out.size()) >= kMaxSegments)
            return Pause::Horizon;
        const size_t first = out.size();
        int jumpTo = -1;
        const Flow flow = Execute(m_blocks[m_next].text, ctx, out, jumpTo);
        ++m_next;
        if (flow == Flow::End)
            return Pause::End;
        // The jump follows the block, even one that waits; a missing label ends the run.
        if (jumpTo >= 0) {
            const auto target = std::find_if(m_blocks.begin(), m_blocks.end(),
                                             [&](const ProgramBlock& b) { return b.label == jumpTo; });
            if (target == m_blocks.end())
                return Pause::End;   // nowhere to go on
            m_next = static_cast<size_t>(target - m_blocks.begin());
        }
        bool turning = false;
        for (size_t i = first; i < out.size(); ++i) {
            if (out[i].kind == Kind::Rotate)
                turning = true;
            else if (out[i].kind == Kind::Move || out[i].kind == Kind::Dwell)
                planned += out[i].steps;
            timed = timed || out[i].kind == Kind::Move || (out[i].kind == Kind::Dwell && out[i].steps > 0);
        }
        if (flow == Flow::Wait || singleBlock)
            return Pause::Wait;
        // Nothing after a rotation runs before it is stopped.
        if (turning || planned >= horizonSteps)
            return Pause::Horizon;
    }
    // After kMaxBlocksPerCall blocks, a run that passed no time, such as a block that only jumps
    // to itself, ends instead of resuming forever.
    return timed ? Pause::Horizon : Pause::End;
}

void NcInterpreter::Program(const QString& text, Context& ctx, std::vector<ActuatorModel::Segment>& out)
{
    Load(text);
    // With kNever as horizon the run goes on until an end, a wait, a rotation or a limit.
    Continue(ctx, out, ActuatorModel::kNever);
}

} // namespace sim
