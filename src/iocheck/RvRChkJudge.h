#pragma once
// Turns the counts of a finished resolver check into its stored result: the
// histogram text, the mean and standard deviation of each histogram, the
// failure reasons and the verdict "Good !" or "NG !" with one line per
// reason. The counts live in the page's count labels:
//   resolver kind 2: tooth offsets -3 .. 4 in labels 1079 .. 1086;
//   resolver kind 3: first readings -8 .. 7 in 1095 .. 1110, second
//   readings -8 .. 7 in 1111 .. 1126;
//   both kinds: readings outside their bins (one-tooth shifts) in 1094.
#include "platform/Types.h"

#include <QString>

class CRvRChkDoc;
class IControlView;
class QWidget;

class CRvRChkJudge {
public:
    // Reason bits.
    enum : int {
        kOuterBins = 1,
        kToothShift = 2,
        kAlarm = 4,
        kServoOffMove = 8,
    };

    struct Stats {
        long long n = 0;
        double mean = 0.0;
        double deviation = 0.0;
    };
    // Mean and population deviation of counts[i] at bin firstBin + i; each
    // squared difference is taken in single precision, as the results have
    // always been computed.
    static Stats Statistics(const long long* counts, int firstBin, int binCount);
    // "%.3f", or "-" when nothing fell into the bins.
    static QString MeanText(const Stats& s);
    static QString DeviationText(const Stats& s);

    // A count label's number; a text that is not a number counts as 0.
    static long long LabelCount(const IControlView& controls, int id);

    // Labels -> the document's histogram text (kinds 2 and 3 only).
    static void StoreHistogramText(const IControlView& controls, CRvRChkDoc& doc);
    // The document's histogram text -> labels (kinds 2 and 3 only).
    static void RestoreHistogramText(IControlView& controls, const CRvRChkDoc& doc);

    // Fill the statistics labels and the document; return the reason bits.
    static int JudgeSingleHistogram(IControlView& controls, CRvRChkDoc& doc, int alarmCount);
    static int JudgeDoubleHistogram(IControlView& controls, CRvRChkDoc& doc, int alarmCount);

    // "Good !" when there is no reason and something was measured; else
    // "NG !" followed by the lines of the reasons set.
    static QString JudgementText(int bits, bool measured);

    // The end of a sweep of kind 2 or 3: the histogram text is assumed
    // stored; judges, writes the judgement text and shows it (caption 3072).
    // Other kinds are not judged.
    static void JudgeAndReport(IControlView& controls, CRvRChkDoc& doc, int alarmCount, QWidget* owner);
};
