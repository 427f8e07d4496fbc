#include "AIGainTestSupport.h"

#include "driver/PrmInfoRPRK.h"

#include <vector>

namespace {

// A tuner judging 2 ms samples of a 540672-pulse turn with the default
// settings: settling bands 13 pulses (30") and 2 pulses (5"), condition 1
// 13 pulses, condition 2 42 pulses (100"), condition 3 0 pulses (1").
class JudgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CAIGainTuneCondition& c = tuner.Condition();
        c.m_dSamplePeriod = 0.002;
        c.m_nPulsesPerRev = 540672;
    }
    // The motion ends at index 100 (first trace) and the deviation from the
    // final position is x (the second trace holds its steps).
    int Judge(const std::vector<std::pair<int, double>>& deviations, const QString& alarm = QStringLiteral("NO ALARM"))
    {
        CAIGainSpeedRecord& r = tuner.Record();
        r = CAIGainSpeedRecord();
        r.m_strAlarm = alarm;
        std::fill(r.m_first.begin(), r.m_first.begin() + 100, 7.0);
        std::array<double, 1000> x{};
        for (const auto& [index, value] : deviations)
            x[static_cast<size_t>(index)] = value;
        for (int k = 0; k < 1000; ++k)
            r.m_second[static_cast<size_t>(k)] = x[static_cast<size_t>(k)] - (k ? x[static_cast<size_t>(k - 1)] : 0.0);
        tuner.JudgeSettling();
        return r.m_nScore;
    }
    CAIGainTuner tuner;
};

TEST_F(JudgeTest, ScoreIsHundredLessSettlingTimeAndFailedConditions)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, double>> x;
        int score;
    } cases[] = {
        {"inside every band", {{100, 2}, {150, -2}, {300, 1}}, 100},
        // 40 samples (80 ms) after the start: 8 points outside 30", 2 outside 5".
        {"worked example", {{140, 20}}, 90},
        // Three excursions above condition 1's band (times 3): 10 points more.
        {"three excursions", {{101, 20}, {103, 20}, {105, 20}}, 89},
        {"two excursions", {{101, 20}, {103, 20}}, 99},
        // Below the band on the first sample: no zone yet, so no excursion.
        {"first sample below", {{100, -20}}, 100},
        // Three times beyond 100" is 100 points: the score stops at 0.
        {"clamped to zero", {{101, 50}, {103, 50}, {105, 50}, {240, 50}}, 0},
        // Only the window of 250 samples counts.
        {"after the window", {{351, 500}}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Judge(c.x), c.score);
    }
}

TEST_F(JudgeTest, AnAlarmScoresMinusOneWhateverTheTraces)
{
    EXPECT_EQ(Judge({}, QStringLiteral("11 ")), -1);
}

TEST_F(JudgeTest, TimePenaltiesCountFromTheStartToTheLastSampleOutsideEachBand)
{
    std::array<double, 1000> x{};
    x[140] = 20;   // beyond both bands
    x[190] = 5;    // beyond band 2 only
    int t1 = -1, t2 = -1;
    tuner.ComputeTimePenalties(x.data(), 100, 250, t1, t2);
    EXPECT_EQ(t1, 8);   // round(80 ms x 0.1)
    EXPECT_EQ(t2, 4);   // round(180 ms x 0.02) = round(3.6)
    // The walk includes index start + window.
    x.fill(0);
    x[350] = 20;
    tuner.ComputeTimePenalties(x.data(), 100, 250, t1, t2);
    EXPECT_EQ(t1, 50);
    EXPECT_EQ(tuner.TimePenalty(-1, 100, 0.1), 0);
}

TEST_F(JudgeTest, ATraceStillMovingAtItsEndIsJudgedWithinItsSamples)
{
    CAIGainSpeedRecord& r = tuner.Record();
    r.m_first.fill(3.0);        // the motion never ends: start index 1000
    r.m_second.fill(1.0);
    tuner.JudgeSettling();
    EXPECT_EQ(r.m_nScore, 100);
    // Without a sample period the window is empty; the start sample alone counts.
    tuner.Condition().m_dSamplePeriod = 0.0;
    EXPECT_EQ(Judge({{100, 20}}), 100);
    EXPECT_EQ(Judge({{101, 20}}), 100);
}

TEST_F(JudgeTest, PeakSpeedAndItsRpmScale)
{
    // 2 ms samples (move time 1.0 s); 540672 pulses a turn: 1 pulse a sample is
    // 60000 / 2 / 540672 rpm.
    CAIGainSpeedRecord& r = tuner.Record();
    r.m_first.fill(0);
    r.m_first[10] = -360.448;   // -20 rpm, met first
    r.m_first[20] = 360.448;    // the same size later
    CRvSpeedDoc doc;
    doc.m_nFilter1 = 0;
    EXPECT_NEAR(tuner.ComputePeakSpeed(&doc), -20.0, 1e-9);
    // The test move goes backwards first: the scale follows the size of the peak.
    EXPECT_EQ(tuner.GetRpmScaleText(&doc), QStringLiteral("5"));
    // One smoothing pass halves a lone sample.
    doc.m_nFilter1 = 1;
    EXPECT_NEAR(tuner.ComputePeakSpeed(&doc), -10.0, 1e-9);
    // Without pulses per turn there is no speed.
    tuner.Condition().m_nPulsesPerRev = 0;
    EXPECT_EQ(tuner.ComputePeakSpeed(&doc), 0.0);

    const struct {
        double rpm;
        const char* text;
    } scales[] = {{0, "10"},   {2, "10"},   {2.01, "9"}, {4, "9"},   {5, "8"},    {8, "7"},    {10, "6"},
                  {20, "5"},   {25, "4"},   {40, "3"},   {50, "2"},  {100, "1"},  {200, "0"},  {400, "-1"},
                  {400.5, "-2"}, {-45, "2"}};
    for (const auto& s : scales)
        EXPECT_EQ(CAIGainTuner::RpmScaleTextForPeak(s.rpm), QString::fromLatin1(s.text)) << s.rpm;
}

TEST_F(JudgeTest, GainsMustLieWithinTheSeriesLimits)
{
    // RP series: 80 within 0..32, 81 within 0..512, 82 within 0..2048; all four values are checked.
    const struct {
        double iWritten, p, d, iRaw;
        BOOL inRange;
    } cases[] = {{32, 512, 2048, 32, TRUE}, {32.0001, 1, 1, 1, FALSE}, {1, 1, 1, 40, FALSE},
                 {1, 512.5, 1, 1, FALSE},   {1, 1, 2049, 1, FALSE},     {1, -0.1, 1, 1, FALSE}};
    CPrmInfoRPRK info;
    for (const auto& c : cases)
        EXPECT_EQ(CAIGainTuner::CheckPidRange(&info, c.iWritten, c.p, c.d, c.iRaw), c.inRange) << c.iWritten << " " << c.p;
    EXPECT_FALSE(CAIGainTuner::CheckPidRange(nullptr, 1, 1, 1, 1));
    // Each series has its own limits; a type without AI gain tuning has none.
    EXPECT_TRUE(CAIGainTuner::CheckPidRangeForDriver(RvType::NV, 1, 1, 1, 1));
    EXPECT_FALSE(CAIGainTuner::CheckPidRangeForDriver(RvType::P, 1, 1, 1, 1));
}

} // namespace
