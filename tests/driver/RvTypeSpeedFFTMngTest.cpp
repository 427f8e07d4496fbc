/*
 * Checks two managers derived from CRvTypeMng: CRvTypeFFTMng's per-type FFT parameters, and
 * CRvTypeSpeedMng's sampling constants, full-scale range list and time-scale cycle. Each test
 * switches one object between types with SetType and reads its answers. A plain CRvTypeMng answers
 * 0 to the same calls. Boxes from CheckNewGenType are captured to check that both derived classes
 * show string 3116.
 */
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeFFTMng.h"
#include "driver/RvTypeSpeedMng.h"
#include "platform/MessageBox.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(RvTypeFFTMng, FftParametersByType)
{
    CRvTypeFFTMng m;
    // Parameter A is 62 for every type except D, which gives 51. B is 500 for Old, D, K, QK, P and
    // QP, and 1000 for the rest, Undefined included.
    struct { int type, a, b; } cases[] = {
        {RvType::Undefined, 62, 1000}, {RvType::Old, 62, 500}, {RvType::D, 51, 500},  {RvType::K, 62, 500},
        {RvType::QK, 62, 500},         {RvType::P, 62, 500},   {RvType::QP, 62, 500}, {RvType::QP2, 62, 1000},
        {RvType::RK, 62, 1000},        {RvType::RP, 62, 1000}, {RvType::FY1st, 62, 1000},
        {RvType::NV, 62, 1000},        {RvType::YP, 62, 1000},
    };
    for (auto c : cases) {
        m.SetType(c.type);
        EXPECT_EQ(m.GetFftParamA(), c.a) << c.type;
        EXPECT_EQ(m.GetFftParamB(), c.b) << c.type;
    }
    CRvTypeMng base;
    EXPECT_EQ(base.GetFftParamA(), 0);
    EXPECT_EQ(base.GetFftParamB(), 0);
}

TEST(RvTypeSpeedMng, ConstantsByType)
{
    CRvTypeSpeedMng m;
    // Only RP, NV and YP have a sample period and 12 channels. RK has just the 100000 full scale,
    // YP's full scale is 770000, and the other types give zeros.
    struct { int type, period, channels, scale; } cases[] = {
        {RvType::RK, 0, 0, 100000},   {RvType::RP, 700, 12, 100000}, {RvType::NV, 1500, 12, 100000},
        {RvType::YP, 700, 12, 770000}, {RvType::P, 0, 0, 0},         {RvType::QP2, 0, 0, 0},
        {RvType::FY1st, 0, 0, 0},      {RvType::Undefined, 0, 0, 0},
    };
    for (auto c : cases) {
        m.SetType(c.type);
        EXPECT_EQ(m.GetSamplePeriod(), c.period) << c.type;
        EXPECT_EQ(m.GetChannelCount(), c.channels) << c.type;
        EXPECT_EQ(m.GetFullScale(), c.scale) << c.type;
    }
    m.SetType(RvType::RK);
    // For RK, these four model names give 0.3, matched case-sensitively, and other names give 1.0.
    // YP gives 1.0 even for these names, and QP gives 0.0.
    for (const char* large : {"RV7152R", "RV7190R", "RV7230R", "RV710VR"})
        EXPECT_EQ(m.GetTimeFactor(QString::fromLatin1(large)), 0.3) << large;
    EXPECT_EQ(m.GetTimeFactor("RV7108R"), 1.0);
    EXPECT_EQ(m.GetTimeFactor("rv7152r"), 1.0);
    m.SetType(RvType::YP);
    EXPECT_EQ(m.GetTimeFactor("RV7152R"), 1.0);
    m.SetType(RvType::QP);
    EXPECT_EQ(m.GetTimeFactor("RV7152R"), 0.0);
    CRvTypeMng base;
    base.SetType(RvType::YP);
    EXPECT_EQ(base.GetFullScale(), 0);
    EXPECT_EQ(base.GetTimeFactor("RV7152R"), 0.0);
}

TEST(RvTypeSpeedMng, FullScaleChoicesAndSteps)
{
    CRvTypeSpeedMng m;
    m.SetType(RvType::RP);
    QStringList choices;
    // For RP, indices 0 to 4 give the ranges 1000 to 100000, and -1 and 5 give "0". GetLowerRange
    // steps down one entry and gives "0" below the first entry or for a value not in the list.
    for (int i = -1; i <= 5; ++i)
        choices << m.GetRangeText(i);
    EXPECT_EQ(choices, QStringList({"0", "1000", "5000", "10000", "50000", "100000", "0"}));
    EXPECT_EQ(m.GetLowerRange("100000"), "50000");
    EXPECT_EQ(m.GetLowerRange("5000"), "1000");
    EXPECT_EQ(m.GetLowerRange("1000"), "0");
    EXPECT_EQ(m.GetLowerRange("770000"), "0");

    m.SetType(RvType::YP);
    // YP's list runs from 10000 at index 0 to 770000 at index 4, with 400000 just below the top.
    EXPECT_EQ(m.GetRangeText(4), "770000");
    EXPECT_EQ(m.GetRangeText(0), "10000");
    EXPECT_EQ(m.GetLowerRange("770000"), "400000");
    EXPECT_EQ(m.GetLowerRange("10000"), "0");

    m.SetType(RvType::QP);
    // QP has no list, so every index and step gives "0".
    EXPECT_EQ(m.GetRangeText(2), "0");
    EXPECT_EQ(m.GetLowerRange("100000"), "0");
}

TEST(RvTypeSpeedMng, TimeScaleChoicesAndCycle)
{
    CRvTypeSpeedMng m;
    m.SetType(RvType::RK);
    // For RK the text at an index depends on the model: index 2 is 0.3 for RV7152R and 1.0 for
    // RV7108R. Index 5 gives "0.0".
    EXPECT_EQ(m.GetTimeScaleText(2, "RV7152R"), "0.3");
    EXPECT_EQ(m.GetTimeScaleText(2, "RV7108R"), "1.0");
    EXPECT_EQ(m.GetTimeScaleText(0, "RV710VR"), "0.1");
    EXPECT_EQ(m.GetTimeScaleText(5, "RV710VR"), "0.0");

    // Following the cycle from its first entry visits every choice once.
    QStringList cycle{"0.3"};
    // The cycle ends with "0", which stops the loop. The expected list checks both the order and
    // that no entry repeats.
    while (cycle.back() != "0")
        cycle << m.GetNextTimeScale(cycle.back(), "RV7230R");
    EXPECT_EQ(cycle, QStringList({"0.3", "0.2", "0.6", "0.1", "1.0", "0"}));

    m.SetType(RvType::NV);
    cycle = {"1.0"};
    while (cycle.back() != "0")
        cycle << m.GetNextTimeScale(cycle.back(), "RV7152R");
    EXPECT_EQ(cycle, QStringList({"1.0", "0.5", "2.0", "0.3", "3.0", "0"}));
    // A value not in NV's cycle gives "0".
    EXPECT_EQ(m.GetNextTimeScale("0.1", ""), "0");
    EXPECT_EQ(m.GetTimeScaleText(4, "RV7152R"), "3.0");

    m.SetType(RvType::FY1st);
    EXPECT_EQ(m.GetTimeScaleText(2, "RV7152R"), "0.0");
    EXPECT_EQ(m.GetNextTimeScale("1.0", "RV7152R"), "0");
}

TEST(RvTypeSpeedFFTMng, NewGenerationCheckShowsItsOwnMessage)
{
    // New-generation types pass with no box. A failing check shows a box only with flag 1, so
    // flags 0 and 2 stay silent.
    ScriptedMessageBoxes boxes;
    CRvTypeSpeedMng speed;
    CRvTypeFFTMng fft;
    for (int type : {RvType::RK, RvType::RP, RvType::NV, RvType::YP}) {
        speed.SetType(type);
        fft.SetType(type);
        EXPECT_TRUE(speed.CheckNewGenType(1));
        EXPECT_TRUE(fft.CheckNewGenType(1));
    }
    EXPECT_TRUE(boxes.Records().empty());
    speed.SetType(RvType::FY1st);
    fft.SetType(RvType::QP2);
    EXPECT_FALSE(speed.CheckNewGenType(0));
    EXPECT_FALSE(fft.CheckNewGenType(2));
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_FALSE(speed.CheckNewGenType(1));
    EXPECT_FALSE(fft.CheckNewGenType(1));
    ASSERT_EQ(boxes.Ids(), std::vector<int>({3116, 3116}));
    EXPECT_EQ(boxes.Records()[0].type, MB_OK | MB_ICONWARNING);
}
