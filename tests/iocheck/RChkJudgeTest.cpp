// The judgement of a finished resolver check: statistics, reason bits,
// verdict texts and the histogram text.
#include "driver/ControlTextMap.h"
#include "driver/RvTypeCodes.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkJudge.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Writes each count as decimal text into consecutive control ids from first on, so eight counts
// from 1079 fill 1079 to 1086.
void SetCounts(ControlTextMap& c, int first, const std::vector<int>& counts)
{
    for (size_t i = 0; i < counts.size(); ++i)
        c.SetText(first + static_cast<int>(i), QString::number(counts[i]));
}

// The manager's driver type text is emptied and the document renewed before type, model and the
// cog maximum are set, so no value from an earlier case carries over; UpdateType runs only after
// the type text is in place.
void Prepare(CRvRChkDoc& doc, const QString& type, const QString& model, float cogMax)
{
    GetRvDocManager()->SetDriverTypeText(QString());
    doc.OnNewDocument();
    doc.m_strDriverType = type;
    doc.UpdateType();
    doc.m_strModel = model;
    doc.m_fCogMax = cogMax;
}

} // namespace

// Each bin's value is the first value plus its index, so bins run from -3 to 4. In the first case
// 90 counts sit at 0 and 5 at each of -1 and 1: the mean is 0 and the deviation is sqrt(10/100) =
// 0.316. In the third, one count at -3 and one at 4 give a mean of 0.5 and a deviation of 3.5.
TEST(RChkJudge, StatisticsOfOneHistogram)
{
    const struct {
        std::vector<long long> counts;   // bins -3 .. 4
        const char* mean;
        const char* deviation;
    } cases[] = {
        {{0, 0, 5, 90, 5, 0, 0, 0}, "0.000", "0.316"},
        {{0, 0, 0, 0, 0, 0, 0, 3}, "4.000", "0.000"},
        {{1, 0, 0, 0, 0, 0, 0, 1}, "0.500", "3.500"},
        {{0, 0, 13, 282, 66, 0, 0, 0}, "0.147", "0.444"},
        // Nothing in the bins: no value, shown as "-".
        {{0, 0, 0, 0, 0, 0, 0, 0}, "-", "-"},
    };
    for (const auto& c : cases) {
        // Arguments are the counts, the value of the first bin and the number of bins.
        const CRvRChkJudge::Stats s = CRvRChkJudge::Statistics(c.counts.data(), -3, 8);
        EXPECT_EQ(CRvRChkJudge::MeanText(s), QString::fromLatin1(c.mean)) << c.mean;
        EXPECT_EQ(CRvRChkJudge::DeviationText(s), QString::fromLatin1(c.deviation)) << c.deviation;
    }
    // The squared differences are single precision: 1/3 of a bin off gives
    // 0.111111112 per count, not 0.111111111.
    const long long third[] = {2, 1};
    // Two counts at 0 and one at 1 give a mean of 1/3.
    const CRvRChkJudge::Stats s = CRvRChkJudge::Statistics(third, 0, 2);
    const float d0 = static_cast<float>(0.0 - 1.0 / 3.0), d1 = static_cast<float>(1.0 - 1.0 / 3.0);
    // Each difference is squared in float and then summed and divided in double, which is the
    // precision the result must match exactly.
    EXPECT_EQ(s.deviation, std::sqrt((2.0 * static_cast<double>(d0 * d0) + static_cast<double>(d1 * d1)) / 3.0));
}

// The bits are 1 for counts over, 2 for a one-tooth shift, 4 for alarms and 8 for movement at
// servo off. JudgementText lists its reasons in the same order. For the P type a count at -3, +3
// or +4 is over, and any nonzero tooth shift or alarm count sets its bit.
TEST(RChkJudge, SingleHistogramBits)
{
    const struct {
        const char* type;
        const char* model;
        float cogMax;
        std::vector<int> counts;   // offsets -3 .. 4
        int toothShift;
        int alarms;
        int bits;
    } cases[] = {
        {"P type", "RV3116", 0.5f, {0, 0, 5, 90, 5, 0, 0, 0}, 0, 0, 0},
        {"P type", "RV3116", 0.5f, {1, 0, 5, 90, 5, 0, 0, 0}, 0, 0, 1},
        {"P type", "RV3116", 0.5f, {0, 0, 5, 90, 5, 0, 1, 0}, 0, 0, 1},
        {"P type", "RV3116", 0.5f, {0, 0, 5, 90, 5, 0, 0, 1}, 0, 0, 1},
        // The NV type only counts +4 as outer.
        {"NV type", "RV8101N", 0.5f, {1, 0, 5, 90, 5, 0, 1, 0}, 0, 0, 0},
        {"NV type", "RV8101N", 0.5f, {0, 0, 5, 90, 5, 0, 0, 1}, 0, 0, 1},
        {"P type", "RV3116", 0.5f, {0, 0, 5, 90, 5, 0, 0, 0}, 2, 0, 2},
        {"P type", "RV3116", 0.5f, {0, 0, 5, 90, 5, 0, 0, 0}, 0, 3, 4},
        // Servo-off movement: QP, RP and YP types whose model has "5" third, from 1 degree.
        {"RP type", "RV5116R", 1.0f, {0, 0, 5, 90, 5, 0, 0, 0}, 0, 0, 8},
        {"RP type", "RV5116R", 0.999f, {0, 0, 5, 90, 5, 0, 0, 0}, 0, 0, 0},
        {"QP type", "RV5116Q", 2.0f, {0, 0, 5, 90, 5, 0, 0, 0}, 0, 0, 8},
        {"YP type", "RV5108Y", 2.0f, {0, 0, 5, 90, 5, 0, 0, 0}, 0, 0, 8},
        {"P type", "RV5116", 2.0f, {0, 0, 5, 90, 5, 0, 0, 0}, 0, 0, 0},
        {"RP type", "RV Series", 9.0f, {0, 0, 5, 90, 5, 0, 0, 0}, 0, 0, 0},
        {"RP type", "RV", 9.0f, {0, 0, 5, 90, 5, 0, 0, 0}, 0, 0, 0},
        {"RP type", "RV5116R", 1.0f, {1, 0, 5, 90, 5, 0, 0, 1}, 4, 1, 15},
    };
    for (const auto& c : cases) {
        CRvRChkDoc doc;
        Prepare(doc, QString::fromLatin1(c.type), QString::fromLatin1(c.model), c.cogMax);
        ControlTextMap controls;
        // The single histogram's counts sit at 1079 to 1086 and the tooth shift at 1094. The
        // judgement writes the mean to 1090 and the deviation to 1091, matching the document's
        // first mean and deviation texts.
        SetCounts(controls, 1079, c.counts);
        controls.SetText(1094, QString::number(c.toothShift));
        EXPECT_EQ(CRvRChkJudge::JudgeSingleHistogram(controls, doc, c.alarms), c.bits)
            << c.type << " " << c.model << " " << c.cogMax;
        EXPECT_EQ(doc.m_nAlarmCount, c.alarms);
        EXPECT_EQ(doc.m_strToothShift, QString::number(c.toothShift));
        EXPECT_EQ(controls.GetText(1090), doc.m_strMean[0]);
        EXPECT_EQ(controls.GetText(1091), doc.m_strDeviation[0]);
    }
}

// Each histogram has 16 bins for the values -8 to 7: the first sits at 1095 and the second at
// 1111. Index 3 holds -5 and index 13 holds 5, so either one counts as over, while -4 and 4 do
// not.
TEST(RChkJudge, DoubleHistogramBits)
{
    const struct {
        std::vector<int> first;    // values -8 .. 7
        std::vector<int> second;
        int toothShift;
        int bits;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 4, 9, 4, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 4, 9, 4, 0, 0, 0, 0, 0, 0}, 0, 0},
        // One count at 5 in the second histogram, the first clean.
        {{0, 0, 0, 0, 0, 0, 0, 4, 9, 4, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 4, 9, 4, 0, 0, 0, 1, 0, 0}, 0, 1},
        {{0, 0, 0, 1, 0, 0, 0, 4, 9, 4, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 4, 9, 4, 0, 0, 0, 0, 0, 0}, 0, 1},
        // -4 and 4 are inside.
        {{0, 0, 0, 0, 1, 0, 0, 4, 9, 4, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 4, 9, 4, 0, 0, 1, 0, 0, 0}, 0, 0},
        {{0, 0, 0, 0, 0, 0, 0, 4, 9, 4, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 4, 9, 4, 0, 0, 0, 0, 0, 0}, 1, 2},
    };
    for (const auto& c : cases) {
        // Bit 8 never: even a model that would show the movement.
        CRvRChkDoc doc;
        Prepare(doc, QStringLiteral("RP type"), QStringLiteral("RV5116R"), 5.0f);
        ControlTextMap controls;
        SetCounts(controls, 1095, c.first);
        SetCounts(controls, 1111, c.second);
        controls.SetText(1094, QString::number(c.toothShift));
        EXPECT_EQ(CRvRChkJudge::JudgeDoubleHistogram(controls, doc, 0), c.bits);
        // The second histogram's mean and deviation go to 1129 and 1130, next to the first one's
        // mean at 1090.
        EXPECT_EQ(controls.GetText(1090), doc.m_strMean[0]);
        EXPECT_EQ(controls.GetText(1129), doc.m_strMean[1]);
        EXPECT_EQ(controls.GetText(1130), doc.m_strDeviation[1]);
    }
}

// With no bits, the second argument alone chooses "Good !" or "NG !". Otherwise each set bit adds
// its reason after "NG !" on its own CRLF line. Japanese keeps both headers and translates only
// the reasons.
TEST(RChkJudge, VerdictTextsInBothLanguages)
{
    EXPECT_EQ(CRvRChkJudge::JudgementText(0, true), QStringLiteral("Good !"));
    EXPECT_EQ(CRvRChkJudge::JudgementText(0, false), QStringLiteral("NG !"));
    EXPECT_EQ(CRvRChkJudge::JudgementText(15, true),
              QStringLiteral("NG !\r\nCounts over\r\nOne-tooth shift\r\nAlarm\r\nMovement at servo off"));
    EXPECT_EQ(CRvRChkJudge::JudgementText(2 | 8, true), QStringLiteral("NG !\r\nOne-tooth shift\r\nMovement at servo off"));
    ScopedLanguage japanese(StringLanguage::Japanese);
    EXPECT_EQ(CRvRChkJudge::JudgementText(0, true), QStringLiteral("Good !"));
    EXPECT_EQ(CRvRChkJudge::JudgementText(15, true),
              QStringLiteral("NG !\r\n度数オーバー\r\n一歯ズレ\r\nアラーム\r\nサーボオフ時の移動量"));
    EXPECT_EQ(LoadStringId(2004), QStringLiteral("<度数>"));
}

TEST(RChkJudge, HistogramTextGoesToTheDocumentAndBack)
{
    CRvRChkDoc doc;
        Prepare(doc, QStringLiteral("P type"), QStringLiteral("RV3116"), 0.0f);
    ControlTextMap controls;
    SetCounts(controls, 1079, {0, 0, 5, 90, 5, 0, 0, 0});

    // Another kind leaves the text as it is.
    doc.m_strHistogram = QStringLiteral("kept");
    // The kind left by Prepare is neither 2 nor 3, so storing does not touch the text.
    CRvRChkJudge::StoreHistogramText(controls, doc);
    EXPECT_EQ(doc.m_strHistogram, QStringLiteral("kept"));

    doc.m_nResolverKind = 2;
    CRvRChkJudge::StoreHistogramText(controls, doc);
    // Kind 2 joins the eight single-histogram counts with two blanks each.
    EXPECT_EQ(doc.m_strHistogram, QStringLiteral("0  0  5  90  5  0  0  0"));

    doc.m_nResolverKind = 3;
    // Kind 3 stores 32 counts from 1095 on, 16 per line with a line feed between them. So 1111,
    // the second histogram's first bin, starts the second line.
    for (int i = 0; i < 32; ++i)
        controls.SetText(1095 + i, QString::number(i));
    CRvRChkJudge::StoreHistogramText(controls, doc);
    EXPECT_EQ(doc.m_strHistogram, QStringLiteral("0  1  2  3  4  5  6  7  8  9  10  11  12  13  14  15\n"
                                                 "16  17  18  19  20  21  22  23  24  25  26  27  28  29  30  31"));

    // Restoring splits at blanks and the line feed: the 17th count goes to 1111.
    ControlTextMap restored;
    // Restoring reads the kind and the text back into fresh controls, id after id.
    CRvRChkJudge::RestoreHistogramText(restored, doc);
    EXPECT_EQ(restored.GetText(1110), QStringLiteral("15"));
    EXPECT_EQ(restored.GetText(1111), QStringLiteral("16"));
    EXPECT_EQ(restored.GetText(1126), QStringLiteral("31"));

    // A short text fills what it has.
    doc.m_nResolverKind = 2;
    // Leading, doubled and trailing blanks yield no empty counts: only 1079 and 1080 get text and
    // 1081 stays without one.
    doc.m_strHistogram = QStringLiteral("  7   8 ");
    ControlTextMap part;
    CRvRChkJudge::RestoreHistogramText(part, doc);
    EXPECT_EQ(part.GetText(1079), QStringLiteral("7"));
    EXPECT_EQ(part.GetText(1080), QStringLiteral("8"));
    EXPECT_FALSE(part.HasText(1081));
}

// JudgeAndReport judges, shows one box with the verdict and stores the verdict in the document's
// judgement text.
TEST(RChkJudge, VerdictBoxes)
{
    ScriptedMessageBoxes boxes;
    CRvRChkDoc doc;
        Prepare(doc, QStringLiteral("P type"), QStringLiteral("RV3116"), 0.0f);
    doc.m_nResolverKind = 2;
    ControlTextMap controls;
    SetCounts(controls, 1079, {0, 0, 5, 90, 5, 0, 0, 0});
    controls.SetText(1094, QStringLiteral("0"));
    // A good verdict gets the caption "Message" and no icon.
    CRvRChkJudge::JudgeAndReport(controls, doc, 0, nullptr);
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, QStringLiteral("Good !"));
    EXPECT_EQ(boxes.Records()[0].caption, QStringLiteral("Message"));
    EXPECT_EQ(boxes.Records()[0].Icon(), 0u);
    EXPECT_EQ(doc.m_strJudgement, QStringLiteral("Good !"));

    // Nothing measured is no good result.
    SetCounts(controls, 1079, {0, 0, 0, 0, 0, 0, 0, 0});
    CRvRChkJudge::JudgeAndReport(controls, doc, 0, nullptr);
    ASSERT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(boxes.Records()[1].text, QStringLiteral("NG !"));
    EXPECT_EQ(boxes.Records()[1].Icon(), static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(doc.m_strMean[0], QStringLiteral("-"));
    EXPECT_EQ(doc.m_strDeviation[0], QStringLiteral("-"));
    EXPECT_EQ(controls.GetText(1090), QStringLiteral("-"));

    // A kind the check does not know is not judged.
    doc.m_nResolverKind = 0;
    doc.m_strJudgement = QStringLiteral("kept");
    CRvRChkJudge::JudgeAndReport(controls, doc, 5, nullptr);
    EXPECT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(doc.m_strJudgement, QStringLiteral("kept"));
}
