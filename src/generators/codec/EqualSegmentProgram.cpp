/*
 * Turns the settings of one equal-segment program into two texts and reads them back. BuildTexts
 * writes the program text, a chain of ";"-ended blocks after the memo and ":O" number, and the
 * companion text, the memo plus 21 display fields. GenerateProgram stores both texts in slot n of
 * two slot tables. ParseProgramText resets the settings to their defaults and walks a program text
 * with a Cursor, accepting only the block order that BuildTexts writes. CheckMovementTime compares
 * the movement time with the cam's limit at the maximum speed and proposes a corrected time
 * rounded up to hundredths.
 */
#include "generators/codec/EqualSegmentProgram.h"

#include "generators/codec/ProgramTextNumbers.h"
#include "platform/Format.h"

#include <cmath>

using namespace ProgramTextNumbers;

namespace {

// First keeps at most one character. Is is false for an empty code, so an unset choice never
// matches any option.
QString First(const QString& code) { return code.left(1); }
bool Is(const QString& code, char16_t c) { return !code.isEmpty() && code[0] == QChar(c); }

// Two decimals, half rounded up: 1.235 gives 1.24, apart from float error.
QString T(float x) { return CEqualSegmentProgram::FormatValue(x, 2); }

// Reading position over a program text. A value runs to the next ";" and the
// position then moves past it; a text that ends before a sought ";" is not a
// program of this form.
class Cursor {
public:
    // Only a reference is kept, so the text must outlive the cursor; in ParseProgramText the
    // parameter does.
    explicit Cursor(const QString& text) : m_text(text) {}

    // At the end the remaining view is empty, so only an empty literal matches there.
    bool At(QStringView literal) const
    {
        return m_pos <= m_text.size() && QStringView(m_text).sliced(m_pos).startsWith(literal);
    }
    // A mismatch leaves the position where it was, so the caller can try another form at the same
    // place.
    bool Take(QStringView literal)
    {
        if (!At(literal))
            return false;
        m_pos += literal.size();
        return true;
    }
    // A null QChar at the end, which matches none of the characters the parser tests for.
    QChar Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }
    // The one character at the position (empty at the end), then past it.
    QString TakeChar()
    {
        const QString c = m_text.mid(m_pos, 1);
        Skip(1);
        return c;
    }
    // Skip stops at the end of the text; MoveTo does not check its position.
    void Skip(qsizetype n) { m_pos = std::min(m_text.size(), m_pos + n); }
    void MoveTo(qsizetype pos) { m_pos = pos; }

    // An empty value is accepted: ";;" gives "" and true. Without a later ";" the position stays
    // where it was.
    bool Value(QString& value)
    {
        const qsizetype semi = m_text.indexOf(QLatin1Char(';'), m_pos);
        if (semi < 0)
            return false;
        value = m_text.mid(m_pos, semi - m_pos);
        m_pos = semi + 1;
        return true;
    }
    // Real and Whole fail only when no ";" follows. The number is taken with LeadingReal or
    // LeadingInt, and a value that is not a number is not rejected here.
    bool Real(float& value)
    {
        QString text;
        if (!Value(text))
            return false;
        value = ToFloat(LeadingReal(text));
        return true;
    }
    bool Whole(std::int32_t& value)
    {
        QString text;
        if (!Value(text))
            return false;
        value = LeadingInt(text);
        return true;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

CEqualSegmentProgram::CEqualSegmentProgram() { SetDefaultSettings(); }

// The memo and the number are left untouched. ParseProgramText relies on this reset, so an
// optional block that is absent leaves its default and its flag false.
void CEqualSegmentProgram::SetDefaultSettings()
{
    m_strHomePos = QStringLiteral("2");
    m_strHomeDir = QStringLiteral("1");
    m_fHomeSpeed = 2.0f;
    m_fHomeTime = 1.0f;
    m_nHomeSpeedUnit = 0;
    m_bHomeSpeedSet = false;
    m_fHomeShiftDeg = 0.0f;
    m_lHomeShiftPulse = 0;
    m_nHomeShiftUnit = 0;
    m_nSegments = 4;
    m_fMoveTime = 1.0f;
    m_strDirection = QStringLiteral("1");
    m_strAfterStop = QStringLiteral("1");
    m_fDwell = 1.0f;
    m_strBrake = QStringLiteral("2");
    m_fDelay = 0.1f;
    m_bDelay = false;
    m_strMCode = QStringLiteral("3");
    m_strBit1 = QStringLiteral("0");
    m_strBit2 = QStringLiteral(" ");
    m_strBit3 = QStringLiteral(" ");
    m_strCam = QStringLiteral("1");
    m_bCam = false;
    m_fMC2Time = 1.0f;
    m_bMC2Time = false;
    m_nTorqueLimit = 100;
    m_bTorqueLimit = false;
    m_nOutput1 = 0;
    m_bOutput1 = false;
    m_nOutput2 = 0;
    m_bOutput2 = false;
    m_strMAnswer = QStringLiteral("2");
    m_bMAnswer = false;
    m_strAnswerInput = QStringLiteral("2");
    m_bAnswerInput = false;
    m_lRangeWidth = 1500;
    m_bRangeWidth = false;
}

// When decimals is positive, the value is rounded half up at that many places. When decimals is
// zero or less, it is rounded up to hundredths, so 0.4693 gives ceil(46.93) / 100 = 0.47.
QString CEqualSegmentProgram::FormatValue(float x, int decimals)
{
    float v;
    if (decimals > 0) {
        const float scale = std::pow(10.0f, static_cast<float>(decimals));
        const float scaled = x * scale;
        // Beyond the float range there are no decimals left to round.
        v = std::isfinite(scaled) ? std::floor(scaled + 0.5f) / scale : x;
    } else {
        const float scaled = x * 100.0f;
        v = std::isfinite(scaled) ? std::ceil(scaled) / 100.0f : x;
    }
    if (!std::isfinite(v))
        v = x;
    // An infinite input keeps its value. Zero, and NaN from any source, print as "0".
    if (v == 0.0f || std::isnan(v))
        return QStringLiteral("0");

    const double d = static_cast<double>(v);
    const double a = std::fabs(d);
    // 0.05 gives "0.05". Small values always keep exactly two decimals and are not trimmed.
    if (a < 0.1) // "0.0" and one digit of hundredths, with the sign
        return FormatFixed(d, 2);
    // Fixed point with at most four significant digits; an exact tie at the
    // last digit rounds half away from zero.
    int places = 0;
    // The places shrink as the integer part grows: 12.35 gets two places and 123.4 gets one. From
    // 1000 upward no fraction is written.
    if (a < 1.0)
        places = 4;
    else if (a < 10.0)
        places = 3;
    else if (a < 100.0)
        places = 2;
    else if (a < 1000.0)
        places = 1;
    return TrimFractionZeros(FormatFixed(d, places));
}

// With the defaults and no flags set, the text runs: memo, ":O", number, N1G105 and N2 with the
// degree shift, N3G101A4, N5G10, N6G91A1F with the speed, N9M0, N11 with the time, N15M0, N16J11,
// N17M30 and a final ";".
void CEqualSegmentProgram::BuildTexts(QString& program, QString& companion) const
{
    const bool home1 = Is(m_strHomePos, u'1');
    const bool home2 = Is(m_strHomePos, u'2');
    const bool brake1 = Is(m_strBrake, u'1');
    const bool unitSeconds = m_nHomeSpeedUnit == 1;
    const bool unitPulse = m_nHomeShiftUnit == 1;
    // The MC2 time is written only when the cam block is written and its code is 5. The same rule
    // decides the companion's field 14.
    const bool mc2Written = m_bCam && Is(m_strCam, u'5') && m_bMC2Time;

    // Each block that follows starts with ";". Only the final block also ends with one.
    QString p = m_strMemo + QStringLiteral(":O") + m_strPrgNo;
    if (m_bCam)
        p += QStringLiteral(";N100G79S1P") + First(m_strCam);
    if (mc2Written)
        p += QStringLiteral(";N101G79S2P") + T(m_fMC2Time);
    if (m_bTorqueLimit)
        p += Format(";N102G79S39P%d", m_nTorqueLimit);
    if (m_bOutput1)
        p += Format(";N103G79S33P%d", m_nOutput1);
    if (m_bOutput2)
        p += Format(";N104G79S34P%d", m_nOutput2);
    if (m_bMAnswer)
        p += QStringLiteral(";N105G79S12P") + First(m_strMAnswer);
    if (m_bAnswerInput)
        p += QStringLiteral(";N106G79S13P") + First(m_strAnswerInput);
    if (m_bRangeWidth)
        p += Format(";N107G79S37P%d", m_lRangeWidth);
    // Only home position 2 writes a home shift: G104 with a whole pulse count, or G105 with
    // degrees.
    if (home2) {
        if (unitPulse)
            p += Format(";N1G104;N2G92.1A%d", m_lHomeShiftPulse);
        else
            p += QStringLiteral(";N1G105;N2G92.1A") + T(m_fHomeShiftDeg);
    }
    p += Format(";N3G101A%d", m_nSegments);
    if (brake1)
        p += QStringLiteral(";N4M69");
    // Home position 1 writes the N5 speed block only when a speed is set. ParseProgramText tells
    // the two home forms apart by whether N5 starts with G79S5P.
    if (home1) {
        if (m_bHomeSpeedSet)
            p += QStringLiteral(";N5G79S5P") + T(m_fHomeSpeed);
        p += QStringLiteral(";N6G79S4P") + First(m_strHomeDir) + QStringLiteral(";N7G28");
    }
    if (home2) {
        // G11 goes with the time in seconds and G10 with the speed. The N6 direction 1, 2 or 3
        // becomes +1, -1 or 0. Any other direction writes nothing before F.
        p += unitSeconds ? QStringLiteral(";N5G11") : QStringLiteral(";N5G10");
        p += QStringLiteral(";N6G91A");
        if (Is(m_strHomeDir, u'1'))
            p += QStringLiteral("1");
        else if (Is(m_strHomeDir, u'2'))
            p += QStringLiteral("-1");
        else if (Is(m_strHomeDir, u'3'))
            p += QStringLiteral("0");
        p += QStringLiteral("F") + (unitSeconds ? T(m_fHomeTime) : T(m_fHomeSpeed));
        if (Is(m_strMCode, u'2'))
            p += QStringLiteral(";N7M70");
    }
    // With brake 1, each move is bracketed by M68 and M69. The order here must match what the
    // parser expects at N8, N10 and N13.
    if (brake1)
        p += QStringLiteral(";N8M68");
    p += QStringLiteral(";N9M0");
    if (brake1)
        p += QStringLiteral(";N10M69");
    p += QStringLiteral(";N11G11G91.1A") + (Is(m_strDirection, u'1') ? QStringLiteral("1F") : QStringLiteral("-1F"))
       + T(m_fMoveTime);
    // The delay block is written only with brake 1.
    if (brake1 && m_bDelay)
        p += QStringLiteral(";N12G4P") + T(m_fDelay);
    if (brake1)
        p += QStringLiteral(";N13M68");
    // Bit 2 is written only when it is not a blank, and bit 3 only when bit 2 was written.
    if (Is(m_strMCode, u'1')) {
        p += QStringLiteral(";N14M2") + First(m_strBit1);
        if (m_strBit2 != QLatin1String(" ")) {
            p += QStringLiteral("M2") + First(m_strBit2);
            if (m_strBit3 != QLatin1String(" "))
                p += QStringLiteral("M2") + First(m_strBit3);
        }
    } else if (Is(m_strMCode, u'2')) {
        p += QStringLiteral(";N14M70");
    }
    // With after-stop 1 and M code 1 or 2, the stop is joined onto the N14 block without a ";".
    // The parser's afterStop looks for exactly that.
    if (Is(m_strAfterStop, u'1')) {
        if (Is(m_strMCode, u'3'))
            p += QStringLiteral(";N15M0");
        else if (Is(m_strMCode, u'1') || Is(m_strMCode, u'2'))
            p += QStringLiteral("M0"); // extends the N14 block
    } else if (Is(m_strAfterStop, u'2')) {
        p += QStringLiteral(";N15G4P") + T(m_fDwell);
    }
    // J10 with brake 1 and J11 otherwise. The parser requires the same choice at the end of the
    // text.
    p += brake1 ? QStringLiteral(";N16J10") : QStringLiteral(";N16J11");
    p += QStringLiteral(";N17M30;");
    program = p;

    // Fields that do not apply stay empty, so the companion always has the memo plus 21 ";"-ended
    // fields.
    QString fields[21];
    fields[0] = m_strHomePos;
    fields[1] = m_strHomeDir;
    // Home 1 fills field 2 only when a speed is set. Home 2 with seconds shows the time. Any other
    // case shows the speed in rpm.
    if (home1) {
        if (m_bHomeSpeedSet)
            fields[2] = T(m_fHomeSpeed) + QStringLiteral(" rpm");
    } else if (home2 && unitSeconds) {
        fields[2] = T(m_fHomeTime) + QStringLiteral(" sec");
    } else {
        fields[2] = T(m_fHomeSpeed) + QStringLiteral(" rpm");
    }
    if (!home1)
        fields[3] = unitPulse ? Format("%d Pulse", m_lHomeShiftPulse) : T(m_fHomeShiftDeg) + QStringLiteral(" Deg");
    fields[4] = Format("%d ", m_nSegments);
    fields[5] = T(m_fMoveTime) + QStringLiteral(" sec");
    fields[6] = m_strDirection;
    fields[7] = m_strAfterStop;
    if (!Is(m_strAfterStop, u'1'))
        fields[8] = T(m_fDwell) + QStringLiteral(" sec");
    fields[9] = m_strBrake;
    if (brake1 && m_bDelay)
        fields[10] = T(m_fDelay) + QStringLiteral(" sec");
    fields[11] = m_strMCode;
    if (Is(m_strMCode, u'1'))
        fields[12] = Format("[%s] [%s] [%s]", m_strBit1, m_strBit2, m_strBit3);
    if (m_bCam)
        fields[13] = m_strCam;
    if (mc2Written)
        fields[14] = T(m_fMC2Time) + QStringLiteral(" sec");
    if (m_bTorqueLimit)
        fields[15] = Format("%d %%", m_nTorqueLimit);
    if (m_bOutput1)
        fields[16] = Format("%d %%", m_nOutput1);
    if (m_bOutput2)
        fields[17] = Format("%d %%", m_nOutput2);
    if (m_bMAnswer)
        fields[18] = m_strMAnswer;
    if (m_bAnswerInput)
        fields[19] = m_strAnswerInput;
    if (m_bRangeWidth)
        fields[20] = Format("%d Pulse", m_lRangeWidth);

    companion = m_strMemo + QLatin1Char(';');
    for (const QString& field : fields)
        companion += field + QLatin1Char(';');
}

// ProgramText and CompanionText each build both texts and return one of them.
QString CEqualSegmentProgram::ProgramText() const
{
    QString program, companion;
    BuildTexts(program, companion);
    return program;
}

QString CEqualSegmentProgram::CompanionText() const
{
    QString program, companion;
    BuildTexts(program, companion);
    return companion;
}

// The number must be one to three ASCII digits, so n runs from 0 to 999 and "007" stores at 7. On
// any other number nothing is written and the result is false.
bool CEqualSegmentProgram::GenerateProgram(Slots& programs, Slots& companions) const
{
    if (m_strPrgNo.isEmpty() || m_strPrgNo.size() > 3)
        return false;
    for (QChar c : m_strPrgNo) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    const int n = m_strPrgNo.toInt();
    QString program, companion;
    BuildTexts(program, companion);
    programs[static_cast<size_t>(n)] = program;
    companions[static_cast<size_t>(n)] = companion;
    return true;
}

// Returns 0 for a text that is not recognised, 2 when it is read but holds a value flagged below,
// and 1 otherwise. The settings keep whatever was read before a failure.
int CEqualSegmentProgram::ParseProgramText(const QString& text)
{
    SetDefaultSettings();
    bool degenerate = false;

    // The memo and the number before the first ";" are skipped, not read into the settings.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return 0;
    const qsizetype semi = text.indexOf(QLatin1Char(';'), colon + 1);
    if (semi < 0)
        return 0;
    Cursor c(text);
    c.MoveTo(semi + 1);

    // Parameter blocks, each optional, in the order they are written.
    if (c.Take(u"N100G79S1P")) {
        // A block that is found but has no closing ";" makes the whole text unrecognised.
        if (!c.Value(m_strCam))
            return 0;
        m_bCam = true;
    }
    if (c.Take(u"N101G79S2P")) {
        if (!c.Real(m_fMC2Time))
            return 0;
        m_bMC2Time = true;
    }
    if (c.Take(u"N102G79S39P")) {
        if (!c.Whole(m_nTorqueLimit))
            return 0;
        m_bTorqueLimit = true;
    }
    if (c.Take(u"N103G79S33P")) {
        if (!c.Whole(m_nOutput1))
            return 0;
        m_bOutput1 = true;
    }
    if (c.Take(u"N104G79S34P")) {
        if (!c.Whole(m_nOutput2))
            return 0;
        m_bOutput2 = true;
    }
    if (c.Take(u"N105G79S12P")) {
        if (!c.Value(m_strMAnswer))
            return 0;
        m_bMAnswer = true;
    }
    if (c.Take(u"N106G79S13P")) {
        if (!c.Value(m_strAnswerInput))
            return 0;
        m_bAnswerInput = true;
    }
    if (c.Take(u"N107G79S37P")) {
        if (!c.Whole(m_lRangeWidth))
            return 0;
        m_bRangeWidth = true;
    }

    // Home shift.
    if (c.Take(u"N1G105;N2G92.1A")) {
        if (!c.Real(m_fHomeShiftDeg))
            return 0;
        m_nHomeShiftUnit = 0;
        // A shift of exactly 500 degrees, or 600000 pulses below, is still read but makes the
        // result 2.
        if (m_fHomeShiftDeg == 500.0f)
            degenerate = true;
    } else if (c.Take(u"N1G104;N2G92.1A")) {
        if (!c.Whole(m_lHomeShiftPulse))
            return 0;
        m_nHomeShiftUnit = 1;
        if (m_lHomeShiftPulse == 600000)
            degenerate = true;
    }

    // The segment count is the one block that every form must have. Zero is accepted but gives 2.
    if (!c.Take(u"N3G101A") || !c.Whole(m_nSegments))
        return 0;
    if (m_nSegments == 0)
        degenerate = true;

    // With no N4 block the brake is 2, and none of the N8, N10 or N13 blocks may appear.
    if (c.Take(u"N4M69;")) {
        m_strBrake = QStringLiteral("1");
    } else {
        m_strBrake = QStringLiteral("2");
        m_fDelay = 0.1f;
    }
    const bool brake1 = m_strBrake == QLatin1String("1");

    // Home part.
    if (c.At(u"N5G79S5P")) {
        // Skips the 8 characters of the matched prefix. This is home position 1 with a speed
        // block.
        c.Skip(8);
        m_strHomePos = QStringLiteral("1");
        m_bHomeSpeedSet = true;
        m_nHomeSpeedUnit = 0;
        if (!c.Real(m_fHomeSpeed))
            return 0;
        if (m_fHomeSpeed == 0.0f)
            degenerate = true;
        if (!c.Take(u"N6G79S4P") || !c.Value(m_strHomeDir))
            return 0;
        if (m_strHomeDir.isEmpty())
            degenerate = true;
        if (!c.Take(u"N7G28;"))
            return 0;
    } else if (c.At(u"N5G")) {
        // Home position 2. Skip(6) below passes over either "N5G10;" or "N5G11;".
        const bool seconds = c.At(u"N5G11;");
        if (!seconds && !c.At(u"N5G10;"))
            return 0;
        c.Skip(6);
        m_strHomePos = QStringLiteral("2");
        m_nHomeSpeedUnit = seconds ? 1 : 0;
        if (!c.Take(u"N6G91A"))
            return 0;
        // "-" is followed by "1", hence the skip of 2. Any other character leaves the direction at
        // its default and then needs the "F".
        const QChar d = c.Peek();
        if (d == u'-') {
            m_strHomeDir = QStringLiteral("2");
            c.Skip(2);
        } else if (d == u'0') {
            m_strHomeDir = QStringLiteral("3");
            c.Skip(1);
        } else if (d == u'1') {
            m_strHomeDir = QStringLiteral("1");
            c.Skip(1);
        }
        if (!c.Take(u"F"))
            return 0;
        if (!c.Real(seconds ? m_fHomeTime : m_fHomeSpeed))
            return 0;
        // In the seconds form the speed keeps its default of 2, so only the speed form can give 2
        // here.
        if (m_fHomeSpeed == 0.0f)
            degenerate = true;
        // N7M70 sets M code 2 early. The M-code step below then takes the N14 block as given.
        if (c.Take(u"N7M70;"))
            m_strMCode = QStringLiteral("2");
    } else {
        // Home position 1 without a speed block. The speed goes back to 2 and is marked as not
        // set.
        if (!c.Take(u"N6G79S4P"))
            return 0;
        m_strHomePos = QStringLiteral("1");
        m_fHomeSpeed = 2.0f;
        m_bHomeSpeedSet = false;
        if (!c.Value(m_strHomeDir))
            return 0;
        if (m_strHomeDir.isEmpty())
            degenerate = true;
        if (!c.Take(u"N7G28;"))
            return 0;
    }

    if (brake1 && !c.Take(u"N8M68;"))
        return 0;
    if (!c.Take(u"N9M0;"))
        return 0;
    if (brake1 && !c.Take(u"N10M69;"))
        return 0;

    if (!c.Take(u"N11G11G91.1A"))
        return 0;
    // Any character other than "1" is taken as "-1", and two characters are skipped.
    if (c.Peek() == u'1') {
        m_strDirection = QStringLiteral("1");
        c.Skip(1);
    } else {
        m_strDirection = QStringLiteral("2");
        c.Skip(2);
    }
    if (!c.Take(u"F") || !c.Real(m_fMoveTime))
        return 0;
    if (m_fMoveTime == 0.0f)
        degenerate = true;

    // A delay block is accepted even without brake 1.
    if (c.Take(u"N12G4P")) {
        if (!c.Real(m_fDelay))
            return 0;
        m_bDelay = true;
        if (m_fDelay == 0.0f)
            degenerate = true;
    }
    if (brake1 && !c.Take(u"N13M68;"))
        return 0;

    // M code and processing after stop.
    auto afterStop = [&]() {
        // Matches the stop joined onto N14 ("M0;"), or the dwell block with its leading ";", which
        // that block did not consume.
        if (c.Take(u"M0;")) {
            m_strAfterStop = QStringLiteral("1");
            return true;
        }
        if (c.Take(u";N15G4P")) {
            m_strAfterStop = QStringLiteral("2");
            return true;
        }
        return false;
    };
    // Skips the six characters of "N14M70" without testing them. BuildTexts writes N14M70 whenever
    // it writes N7M70.
    if (m_strMCode == QLatin1String("2") || c.At(u"N14M70")) {
        m_strMCode = QStringLiteral("2");
        c.Skip(6);
        if (!afterStop())
            return 0;
    } else if (c.Take(u"N14M2")) {
        m_strMCode = QStringLiteral("1");
        // Each bit is one character. Bits that are absent stay blanks, as BuildTexts expects.
        m_strBit1 = c.TakeChar();
        if (c.Take(u"M2")) {
            m_strBit2 = c.TakeChar();
            if (c.Take(u"M2"))
                m_strBit3 = c.TakeChar();
        }
        if (!afterStop())
            return 0;
    } else {
        // M code 3. The ";" before N15 was already consumed by the preceding block.
        m_strMCode = QStringLiteral("3");
        if (c.Take(u"N15M0;"))
            m_strAfterStop = QStringLiteral("1");
        else if (c.Take(u"N15G4P"))
            m_strAfterStop = QStringLiteral("2");
        else
            return 0;
    }

    // The dwell value follows the "N15G4P" prefix in every path. After-stop 1 puts the dwell back
    // to 1.
    if (m_strAfterStop == QLatin1String("2")) {
        if (!c.Real(m_fDwell))
            return 0;
        if (m_fDwell == 0.0f)
            degenerate = true;
    } else {
        m_fDwell = 1.0f;
    }

    // Anything after "N17M30;" is ignored.
    if (!c.Take(brake1 ? QStringView(u"N16J10;N17M30;") : QStringView(u"N16J11;N17M30;")))
        return 0;
    return degenerate ? 2 : 1;
}

// correctedTime starts as the movement time and changes only when correctTo runs.
CEqualSegmentProgram::MovementTimeCheck
CEqualSegmentProgram::CheckMovementTime(const QString& driverCam, float driverMC2Time, int maxSpeed) const
{
    MovementTimeCheck check;
    check.correctedTime = m_fMoveTime;

    const float t = m_fMoveTime;
    // The program's own cam and MC2 time take priority over the driver's when their flags are set.
    // The MC2 flag counts even when the cam block is off.
    const QString cam = m_bCam ? First(m_strCam) : First(driverCam);
    const float f = m_bMC2Time ? m_fMC2Time : driverMC2Time;
    const int n = m_nSegments;
    // Without a positive maximum speed or segment count the check has no
    // meaning; the reading of the fields refuses such segment counts anyway.
    if (maxSpeed <= 0 || n <= 0)
        return check;
    const float speed = static_cast<float>(maxSpeed);
    const float segments = static_cast<float>(n);

    // FormatValue with 0 rounds up to hundredths. For a positive limit, the proposed time is
    // therefore never below it.
    auto correctTo = [&](float x) {
        check.result = 1;
        check.correctedText = FormatValue(x, 0);
        check.correctedTime = ToFloat(LeadingReal(check.correctedText));
        check.messageId = 3051;
    };

    // One peak factor for each of cam codes 1 to 4, in that order.
    static const float kPeak[] = {1.76f, 1.28f, 2.0f, 2.18f};
    if (cam.size() == 1 && cam[0] >= u'1' && cam[0] <= u'4') {
        // w is the peak degrees per segment, and w / (6t) is in rpm because 1 rpm is 6 degrees per
        // second. With 4 segments, cam 1, t = 0.2 and a maximum of 100: w = 158.4 and 158.4 / 1.2
        // = 132 > 100, so the proposal is 0.264, shown as 0.27.
        const float a = 360.0f / segments;
        const float w = a * kPeak[cam[0].unicode() - u'1'];
        const bool tooFast = t <= 0.0f || w / (6.0f * t) > speed;
        if (tooFast)
            correctTo(w / 6.0f / speed);
    } else if (cam == QLatin1String("5")) {
        // With a maximum of 100, 4 segments and f = 1: tms = 0.264 and tmc2 = 1.013. Then t = 1.0
        // gives only message 3052, t = 0.1 is corrected to 0.27, and t = 2.5 passes.
        const float tms = 105.6f / speed / segments;
        const float tmc2 = 60.0f / speed / segments + 0.863f * f;
        // When tms equals exactly 2f and t is below it, nothing is set.
        if (t < 2.0f * f) {
            if (t >= tms)
                check.messageId = 3052;
            else if (tms < 2.0f * f)
                correctTo(tms);
            else if (tms > 2.0f * f)
                correctTo(tmc2);
        } else if (tmc2 > t) {
            correctTo(tmc2);
        }
    }
    // Another cam code has no peak factor: no check.
    return check;
}
