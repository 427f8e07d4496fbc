/*
 * Turns the count labels of a finished resolver check into the document's stored histogram text,
 * its mean and deviation texts, its tooth-shift count and its verdict. A page calls
 * StoreHistogramText when a sweep ends and then JudgeAndReport, which picks the one- or
 * two-histogram judge by resolver kind. Each judge reads the counts back from the labels, writes
 * the statistics to the labels and to the document, and returns reason bits. JudgementText turns
 * those bits into the verdict text. RestoreHistogramText reverses the storing when a saved result
 * is shown again.
 */
#include "iocheck/RvRChkJudge.h"

#include "driver/ControlView.h"
#include "iocheck/RvRChkDoc.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

constexpr int kKind2First = 1079;   // offset -3
constexpr int kKind2Bins = 8;
constexpr int kHist1First = 1095;   // value -8
constexpr int kHist2First = 1111;
constexpr int kKind3Bins = 16;
constexpr int kToothShiftLabel = 1094;

// Collects the texts of count labels first .. first + count - 1, in order.
QStringList LabelTexts(const IControlView& controls, int first, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << controls.GetText(first + i);
    return texts;
}

// The buffer holds kKind3Bins (16) counts, so count may be at most 16; the callers pass 8 or 16.
CRvRChkJudge::Stats LabelStats(const IControlView& controls, int first, int firstBin, int count)
{
    long long counts[kKind3Bins] = {};
    for (int i = 0; i < count; ++i)
        counts[i] = CRvRChkJudge::LabelCount(controls, first + i);
    return CRvRChkJudge::Statistics(counts, firstBin, count);
}

bool ThirdCharIsFive(const QString& model) { return model.size() >= 3 && model[2] == u'5'; }

} // namespace

// Example: counts 1, 2, 1 at bins -1, 0, 1 give n = 4 and mean 0, squared sum 1 + 0 + 1 = 2, and
// deviation sqrt(2 / 4) ≈ 0.707. With no counts it returns at once, leaving mean and deviation at
// 0.
CRvRChkJudge::Stats CRvRChkJudge::Statistics(const long long* counts, int firstBin, int binCount)
{
    Stats s;
    double weighted = 0.0;
    for (int i = 0; i < binCount; ++i) {
        s.n += counts[i];
        weighted += static_cast<double>(firstBin + i) * static_cast<double>(counts[i]);
    }
    if (s.n <= 0)
        return s;
    s.mean = weighted / static_cast<double>(s.n);
    double sum = 0.0;
    for (int i = 0; i < binCount; ++i) {
        // The difference is rounded to float before squaring, so the result can differ from a
        // double-precision deviation in its last digits.
        const float d = static_cast<float>(static_cast<double>(firstBin + i) - s.mean);
        const float square = d * d;
        sum += static_cast<double>(counts[i]) * static_cast<double>(square);
    }
    s.deviation = std::sqrt(sum / static_cast<double>(s.n));
    return s;
}

QString CRvRChkJudge::MeanText(const Stats& s)
{
    return s.n > 0 ? Format("%.3f", s.mean) : QStringLiteral("-");
}

QString CRvRChkJudge::DeviationText(const Stats& s)
{
    return s.n > 0 ? Format("%.3f", s.deviation) : QStringLiteral("-");
}

long long CRvRChkJudge::LabelCount(const IControlView& controls, int id)
{
    bool ok = false;
    // Leading and trailing blanks are ignored; an empty or non-numeric text makes toLongLong fail,
    // and that case gives 0.
    const long long n = controls.GetText(id).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Kind 2 gives one line of 8 counts; kind 3 gives two lines of 16, first then second readings.
// Each count is separated by two spaces. Other kinds leave the old text in place.
void CRvRChkJudge::StoreHistogramText(const IControlView& controls, CRvRChkDoc& doc)
{
    const QString gap = QStringLiteral("  ");
    if (doc.m_nResolverKind == 2)
        doc.m_strHistogram = LabelTexts(controls, kKind2First, kKind2Bins).join(gap);
    else if (doc.m_nResolverKind == 3)
        doc.m_strHistogram = LabelTexts(controls, kHist1First, kKind3Bins).join(gap) + u'\n'
                           + LabelTexts(controls, kHist2First, kKind3Bins).join(gap);
}

void CRvRChkJudge::RestoreHistogramText(IControlView& controls, const CRvRChkDoc& doc)
{
    int first = 0, count = 0;
    if (doc.m_nResolverKind == 2) {
        first = kKind2First;
        count = kKind2Bins;
    } else if (doc.m_nResolverKind == 3) {
        first = kHist1First;
        count = 2 * kKind3Bins;
    } else {
        return;
    }
    // Splitting on blanks and newlines with empty parts skipped undoes both the two-space gaps and
    // the line break. For kind 3 the 32 pieces fill labels 1095 .. 1126, which run on without a
    // gap. Labels beyond the pieces found keep their text.
    static const QRegularExpression separators(QStringLiteral("[ \\n]"));
    const QStringList pieces = doc.m_strHistogram.split(separators, Qt::SkipEmptyParts);
    for (int i = 0; i < count && i < pieces.size(); ++i)
        controls.SetText(first + i, pieces[i]);
}

int CRvRChkJudge::JudgeSingleHistogram(IControlView& controls, CRvRChkDoc& doc, int alarmCount)
{
    // Bins -3 .. 4 sit in labels 1079 .. 1086.
    const Stats s = LabelStats(controls, kKind2First, -3, kKind2Bins);
    doc.m_strMean[0] = MeanText(s);
    doc.m_strDeviation[0] = DeviationText(s);
    // 1090 and 1091 are the page's first mean and deviation labels.
    controls.SetText(1090, doc.m_strMean[0]);
    controls.SetText(1091, doc.m_strDeviation[0]);
    doc.m_strToothShift = controls.GetText(kToothShiftLabel);

    // Maps a tooth offset to its label: count(-3) reads 1079 and count(4) reads 1086.
    auto count = [&](int offset) { return LabelCount(controls, kKind2First + offset + 3); };
    int bits = 0;
    // For "NV type" only offset 4 is an outer bin; other types also fail on -3 and 3.
    if (doc.m_strDriverType == u"NV type" ? count(4) != 0 : count(-3) + count(3) + count(4) > 0)
        bits |= kOuterBins;
    if (LabelCount(controls, kToothShiftLabel) != 0)
        bits |= kToothShift;
    if (alarmCount != 0)
        bits |= kAlarm;
    // The servo-off movement fails only for QP, RP or YP types whose model has '5' as third
    // character, and only when the largest movement reached 1.0.
    const bool movingType = doc.m_strDriverType == u"QP type" || doc.m_strDriverType == u"RP type"
                         || doc.m_typeMng.IsTypeYP();
    if (movingType && ThirdCharIsFive(doc.m_strModel) && doc.m_fCogMax >= 1.0f)
        bits |= kServoOffMove;
    doc.m_nAlarmCount = alarmCount;
    return bits;
}

int CRvRChkJudge::JudgeDoubleHistogram(IControlView& controls, CRvRChkDoc& doc, int alarmCount)
{
    const Stats s1 = LabelStats(controls, kHist1First, -8, kKind3Bins);
    const Stats s2 = LabelStats(controls, kHist2First, -8, kKind3Bins);
    doc.m_strMean[0] = MeanText(s1);
    doc.m_strMean[1] = MeanText(s2);
    doc.m_strDeviation[0] = DeviationText(s1);
    doc.m_strDeviation[1] = DeviationText(s2);
    controls.SetText(1090, doc.m_strMean[0]);
    controls.SetText(1129, doc.m_strMean[1]);
    controls.SetText(1091, doc.m_strDeviation[0]);
    controls.SetText(1130, doc.m_strDeviation[1]);
    doc.m_strToothShift = controls.GetText(kToothShiftLabel);

    int bits = 0;
    // Values -8 .. -5 and 5 .. 7 are outer bins; label first + value + 8 turns -8 into the first
    // label of each histogram.
    for (int first : {kHist1First, kHist2First})
        for (int value : {-8, -7, -6, -5, 5, 6, 7})
            if (LabelCount(controls, first + value + 8) != 0)
                bits |= kOuterBins;
    if (LabelCount(controls, kToothShiftLabel) != 0)
        bits |= kToothShift;
    if (alarmCount != 0)
        bits |= kAlarm;
    doc.m_nAlarmCount = alarmCount;
    return bits;
}

QString CRvRChkJudge::JudgementText(int bits, bool measured)
{
    // Text 3066 ("Good !") needs both no reasons and a measurement. An unmeasured sweep with no
    // reasons gets 3067 ("NG !") alone.
    if (bits == 0 && measured)
        return LoadStringId(3066);
    QString text = LoadStringId(3067);
    const struct {
        int bit;
        UINT id;
    } reasons[] = {{kOuterBins, 3068}, {kToothShift, 3069}, {kAlarm, 3070}, {kServoOffMove, 3071}};
    for (const auto& r : reasons)
        if (bits & r.bit)
            text += LoadStringId(r.id);
    return text;
}

void CRvRChkJudge::JudgeAndReport(IControlView& controls, CRvRChkDoc& doc, int alarmCount, QWidget* owner)
{
    int bits = 0;
    bool measured = false;
    if (doc.m_nResolverKind == 2) {
        bits = JudgeSingleHistogram(controls, doc, alarmCount);
        // "-" is the mean text for empty bins, so any counted reading makes the sweep measured;
        // kind 3 needs both histograms.
        measured = doc.m_strMean[0] != u"-";
    } else if (doc.m_nResolverKind == 3) {
        bits = JudgeDoubleHistogram(controls, doc, alarmCount);
        measured = doc.m_strMean[0] != u"-" && doc.m_strMean[1] != u"-";
    } else {
        return;
    }
    // A sweep with nothing measured has nothing to call good.
    const bool good = bits == 0 && measured;
    doc.m_strJudgement = JudgementText(bits, measured);
    // The good verdict shows as a plain box; every other verdict adds the error icon.
    RvMessageBoxId(owner, good ? 3066 : 3067, doc.m_strJudgement, LoadStringId(3072),
                   good ? MB_OK : MB_OK | MB_ICONERROR);
}
