/*
 * Rebuilds equal-segment programs the way the hidden editor would read them, without showing
 * anything. For each slot, ParseProgram parses the text into m_settings. ReadSettings then checks
 * a copy of those settings as the editor's fields would show and read them back. Accepted settings
 * are regenerated into the same slot of both arrays. A member flag set by ParseProgram picks which
 * near-way entry ReadSettings offers, so the order in which slots are parsed matters. The
 * anonymous-namespace helpers imitate the fields' number-text rule and list selection.
 */
#include "generators/codec/EqualSegmentRecogniser.h"

#include "generators/codec/ProgramTextNumbers.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

#include <QStringList>

namespace {

// The number-text rule of the editor's decimal and integer fields.
bool NumberTextOk(const QString& text, bool decimal)
{
    // Empty text fails, as does any character outside the set, so exponent forms such as "1e-05"
    // fail.
    if (text.isEmpty())
        return false;
    const QString charset = decimal ? QStringLiteral("0123456789+-.") : QStringLiteral("0123456789+-");
    for (QChar c : text) {
        if (!charset.contains(c))
            return false;
    }
    // A sign anywhere but first fails, for example "1-2" or "+-3".
    if (text.lastIndexOf(QLatin1Char('+')) > 0 || text.lastIndexOf(QLatin1Char('-')) > 0)
        return false;
    // A leading sign needs a nonzero digit after it: "+0", "-0.00" and a lone "-" fail, while
    // "-0.5" passes.
    if (text[0] == u'+' || text[0] == u'-') {
        bool nonZeroDigit = false;
        for (QChar c : text.mid(1))
            nonZeroDigit = nonZeroDigit || (c >= u'1' && c <= u'9');
        if (!nonZeroDigit)
            return false;
    }
    // Decimal text may hold at most one point, so "1.2.3" fails.
    return !decimal || text.count(QLatin1Char('.')) <= 1;
}

// A real field: shown with six significant digits, checked as number text,
// read back in single precision and range-checked.
bool ReadReal(float& value, float lo, float hi)
{
    // The value is printed as the field would show it and then read back, so 1.23456789 becomes
    // 1.23457 on success.
    const QString shown = Format("%.*g", 6, static_cast<double>(value));
    if (!NumberTextOk(shown, true))
        return false;
    const float read = ProgramTextNumbers::ToFloat(ProgramTextNumbers::LeadingReal(shown));
    // The range is checked on the read-back value, and both bounds are inclusive.
    if (read < lo || read > hi)
        return false;
    value = read;
    return true;
}

bool InRange(std::int32_t value, std::int32_t lo, std::int32_t hi) { return value >= lo && value <= hi; }

// The entries of a list filled from consecutive string ids.
QStringList Entries(UINT firstId, UINT lastId, bool blankFirst = false)
{
    QStringList entries;
    // Blank-first lists carry " " as their first item, so a blank bit code selects it before any
    // numbered entry.
    if (blankFirst)
        entries << QStringLiteral(" ");
    for (UINT id = firstId; id <= lastId; ++id)
        entries << LoadStringId(id);
    return entries;
}

// The list item a code text selects: the first entry that begins with it.
// A code no entry begins with cannot be shown, so the reading fails.
bool SelectItem(QString& code, const QStringList& entries)
{
    for (const QString& entry : entries) {
        // This is a case-insensitive prefix test where the first match wins, so entry order
        // matters when several entries share a prefix.
        if (entry.startsWith(code, Qt::CaseInsensitive)) {
            code = entry;
            return true;
        }
    }
    return false;
}

} // namespace

CEqualSegmentRecogniser::CEqualSegmentRecogniser(std::int32_t pulseMin, std::int32_t pulseMax)
    : m_pulseMin(pulseMin), m_pulseMax(pulseMax)
{
}

int CEqualSegmentRecogniser::ParseProgram(int n)
{
    // Slots outside 0 to 999 are not read, and m_settings stays as it was.
    if (n < 0 || n >= CEqualSegmentProgram::SlotCount)
        return 0;
    const int result = m_settings.ParseProgramText(m_astrProgram[static_cast<size_t>(n)]);
    // The flag is set only here and never cleared, so once any home position 1 program is
    // recognised, every later ReadSettings uses the other near-way entry.
    if (result != 0 && m_settings.m_strHomePos.startsWith(QLatin1Char('1')))
        m_nearEntryReplaced = true;
    return result;
}

bool CEqualSegmentRecogniser::ReadSettings(CEqualSegmentProgram& settings) const
{
    // Every check works on this copy, and settings is assigned only after all of them pass.
    CEqualSegmentProgram s = settings;

    if (!InRange(s.m_nSegments, 1, 255) || !ReadReal(s.m_fMoveTime, 0.01f, 100.0f)
        || !ReadReal(s.m_fDwell, 0.01f, 99.99f) || !ReadReal(s.m_fDelay, 0.01f, 99.99f)
        || !ReadReal(s.m_fMC2Time, 0.01f, 50.0f) || !InRange(s.m_nTorqueLimit, 1, 100)
        || !InRange(s.m_nOutput1, 0, 99) || !InRange(s.m_nOutput2, 0, 99)
        || !InRange(s.m_lRangeWidth, 1, 270336) || !ReadReal(s.m_fHomeTime, 0.01f, 100.0f)
        || !InRange(s.m_lHomeShiftPulse, m_pulseMin, m_pulseMax)
        || !ReadReal(s.m_fHomeSpeed, 1.0f, 100.0f) || !ReadReal(s.m_fHomeShiftDeg, -360.0f, 360.0f))
        return false;

    // Home position 1 offers no "nearer way" direction.
    const bool home1 = s.m_strHomePos.startsWith(QLatin1Char('1'));
    const QString nearEntry = LoadStringId(m_nearEntryReplaced ? 4312 : 4708);
    QStringList directions = Entries(4706, 4707);
    // For home position 1 the list keeps only the two entries, so a direction code that matches
    // only the added entry refuses the program.
    if (!home1)
        directions << nearEntry;
    // Each code text becomes the whole entry it selects, and any code that no entry begins with
    // refuses the program.
    if (!SelectItem(s.m_strHomePos, Entries(4704, 4705)) || !SelectItem(s.m_strHomeDir, directions)
        || !SelectItem(s.m_strDirection, Entries(4713, 4714))
        || !SelectItem(s.m_strAfterStop, Entries(4715, 4716)) || !SelectItem(s.m_strBrake, Entries(4717, 4718))
        || !SelectItem(s.m_strMCode, Entries(4719, 4721)) || !SelectItem(s.m_strBit1, Entries(4722, 4729))
        || !SelectItem(s.m_strBit2, Entries(4722, 4729, true))
        || !SelectItem(s.m_strBit3, Entries(4722, 4729, true)) || !SelectItem(s.m_strCam, Entries(4730, 4734))
        || !SelectItem(s.m_strMAnswer, Entries(4735, 4736))
        || !SelectItem(s.m_strAnswerInput, Entries(4737, 4738)))
        return false;

    settings = s;
    return true;
}

void CEqualSegmentRecogniser::RecogniseAll()
{
    for (int i = 0; i < CEqualSegmentProgram::SlotCount; ++i) {
        const QString& text = m_astrProgram[static_cast<size_t>(i)];
        // Empty slots and rejected texts are skipped; a result of 2 still goes on, and
        // ReadSettings' range checks decide.
        if (text.isEmpty() || ParseProgram(i) == 0)
            continue;
        CEqualSegmentProgram s = m_settings;
        // The memo is the text before the first ":"; when there is none, left(-1) yields the whole
        // text.
        s.m_strMemo = text.left(text.indexOf(QLatin1Char(':')));
        s.m_strPrgNo = QString::number(i);
        // A refused program keeps its old texts, and only slot i is rewritten, so later slots are
        // read as they were.
        if (ReadSettings(s))
            s.GenerateProgram(m_astrProgram, m_astrMemo);
    }
}
