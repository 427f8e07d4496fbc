/*
 * Tests the tuning condition: the defaults each driver type sets, the test and check program texts
 * built from angle, time and dwell, the candidate gain cell and its shifts, the conversion of
 * sample periods and arc-seconds into sample counts and pulses, the speed record's sample kernels,
 * the choice of PID table, and saving and loading through the registry. Each test makes its own
 * CAIGainTuneCondition. The dwell in the test program and the gain adjust value follow a
 * Setting.ini when one is written, and keep their defaults when none is.
 */
#include "WaveformTestSupport.h"

#include "driver/GainPIDModels.h"
#include "platform/SettingsStore.h"
#include "shell/common/RegistryAccess.h"
#include "waveform/AIGainRegistry.h"
#include "waveform/AIGainSpeedRecord.h"
#include "waveform/AIGainTuneCondition.h"

#include <array>

namespace {

using TuneConditionTest = WaveformTest;

TEST_F(TuneConditionTest, DefaultsFollowTheDriverType)
{
    const struct {
        int type, checkDeviation, inPosRange, motorDeviation;
    } rows[] = {{9, 200, 10000, 1000}, {12, 2000, 80000, 7500}, {8, 200, 10000, 1000}};
    for (const auto& r : rows) {
        CAIGainTuneCondition c;
        // Each field is set away from its default first, so the checks prove that SetDefaults
        // overwrites it.
        c.m_nCamCurve = 4;
        c.m_nCandidateG1 = 3;
        c.m_dMoveAngle = 45.0;
        c.SetConditionData(5, {1, 2, 3, 4});
        c.m_stable[7] = 1;
        c.SetBackup(0, QStringLiteral("1"));
        c.SetDefaults(r.type);
        EXPECT_EQ(c.m_nCheckDeviation, r.checkDeviation);
        EXPECT_EQ(c.m_nInPosRange, r.inPosRange);
        EXPECT_EQ(c.m_nMotorDeviation, r.motorDeviation);
        EXPECT_EQ(c.m_nCamCurve, 1);
        EXPECT_EQ(c.m_nCandidateG1, -1);
        EXPECT_EQ(c.m_stable[7], 0);
        // Condition 5 was set to {1, 2, 3, 4} above, so getting {0, 30, 1, 0} back shows the
        // condition table is reset too.
        EXPECT_EQ(c.GetConditionData(5), (_STCONDITIONDATA{0, 30, 1, 0}));
        EXPECT_EQ(c.GetConditionData(1), (_STCONDITIONDATA{1, 100, 3, 100}));
        // The move, the program number and the backup are not defaults.
        EXPECT_EQ(c.m_dMoveAngle, 45.0);
        EXPECT_EQ(c.GetBackup(0), QStringLiteral("1"));
    }
}

TEST_F(TuneConditionTest, ProgramTextsCutAnglesAndTimesAndTakeTheDwellFromSettingIni)
{
    CAIGainTuneCondition c;
    // Untouched, the test program moves 90.0 at F1.00 with a dwell of P0.1, and the check program
    // moves 0.1 at F0.10 each way.
    EXPECT_EQ(c.GetTestMoveText(),
              QStringLiteral("N1G105;N2G92.1A0;N3G11;N4G91.1;N5A-90.0F1.00;N6G4P0.1;N7A90.0F1.00;N8M30;"));
    EXPECT_EQ(c.GetCheckMoveText(), QStringLiteral("N1G105;N2G92.1A0;N3G11;N4G91.1;N5A0.1F0.10;N6A-0.1F0.10;N7M30;"));

    ASSERT_TRUE(WriteFileBytes(Path("Setting.ini"), "[AIGainSetting]\r\nWaitTime=0.55\r\nGainAdjustValue=15\r\n"));
    c.m_dMoveAngle = 12.39;   // cut down, not rounded
    // The time is also cut down: 0.999 prints as 0.99.
    c.m_dMoveTime = 0.999;
    // SetDefaults reads Setting.ini. With WaitTime 0.55 there, the dwell prints P0.6, and the gain
    // adjust value becomes 15.
    c.SetDefaults(9);
    EXPECT_EQ(c.GetTestMoveText(),
              QStringLiteral("N1G105;N2G92.1A0;N3G11;N4G91.1;N5A-12.3F0.99;N6G4P0.6;N7A12.3F0.99;N8M30;"));
    EXPECT_EQ(CAIGainRegistry::GetGainAdjustValue(), 15);
}

TEST_F(TuneConditionTest, CandidatesAreValidCellsOrNone)
{
    CAIGainTuneCondition c;
    const struct {
        int g1, g2;
        bool valid;
    } rows[] = {{0, 0, false}, {-1, 3, false}, {3, -1, false}, {16, 3, false}, {3, 16, false},
                {0, 1, true},  {1, 0, true},   {15, 15, true}};
    for (const auto& r : rows) {
        // A valid candidate is set before each row, so a refused cell must clear it to -1 rather
        // than leave 5, 5.
        c.SetCandidate(5, 5);
        EXPECT_EQ(c.SetCandidate(r.g1, r.g2), r.valid ? TRUE : FALSE);
        // Seeded with 99 so that GetCandidate is seen to return its result whatever the outputs
        // hold.
        int g1 = 99, g2 = 99;
        EXPECT_EQ(c.GetCandidate(g1, g2), r.valid ? TRUE : FALSE);
        EXPECT_EQ(c.m_nCandidateG1, r.valid ? r.g1 : -1);
        EXPECT_EQ(c.m_nCandidateG2, r.valid ? r.g2 : -1);
    }

    // Shifts step from the current cell; the result must be a valid cell.
    c.m_nCurrentG1 = 1;
    c.m_nCurrentG2 = 1;
    const struct {
        BOOL (CAIGainTuneCondition::*shift)(int);
        int k, g1, g2;
    } shifts[] = {
        {&CAIGainTuneCondition::CandidateG1UpG2Down, 1, 2, 0}, {&CAIGainTuneCondition::CandidateG1DownG2Up, 1, 0, 2},
        {&CAIGainTuneCondition::CandidateG1Up, 2, 3, 1},       {&CAIGainTuneCondition::CandidateG1Down, 1, 0, 1},
        {&CAIGainTuneCondition::CandidateG2Up, 2, 1, 3},       {&CAIGainTuneCondition::CandidateG2Down, 1, 1, 0},
        {&CAIGainTuneCondition::CandidateG1UpG2Down, 2, -1, -1},
    };
    for (const auto& s : shifts) {
        // Calls each shift through its member pointer with its step.
        EXPECT_EQ((c.*s.shift)(s.k), s.g1 >= 0 ? TRUE : FALSE);
        EXPECT_EQ(c.m_nCandidateG1, s.g1);
        EXPECT_EQ(c.m_nCandidateG2, s.g2);
    }
    c.SetCandidate(1, 3);
    // Lowering G2 by 2 from the candidate (1, 3) gives (1, 1).
    EXPECT_TRUE(c.LowerCandidateG2(2));
    EXPECT_EQ(c.m_nCandidateG2, 1);
    c.m_nCurrentG2 = 0;
    // From the current cell (1, 0), one step down on G1 gives (0, 0), which is refused and clears
    // the candidate, so the lowering after it has nothing to work on.
    EXPECT_FALSE(c.CandidateG1Down(1));  // (0, 0)
    EXPECT_FALSE(c.LowerCandidateG2(1)); // no candidate to lower
}

TEST_F(TuneConditionTest, JudgementScalesConvertTimesAndAngles)
{
    CAIGainTuneCondition c;
    const struct {
        double period;
        int window;
    } rows[] = {{0.002, 250}, {0.001, 500}, {0.0005, 1000}, {0.0004, 0}, {0.0, 0}, {-0.002, 0}};
    for (const auto& r : rows) {
        c.m_dSamplePeriod = r.period;
        EXPECT_EQ(c.GetJudgeWindow(), r.window) << r.period;
    }
    c.m_nPulsesPerRev = 540672;
    // One revolution is 1296000 arc-seconds, so 30 arc-seconds is 540672 * 30 / 1296000 pulses,
    // rounded to the nearest.
    EXPECT_EQ(c.ArcsecToPulse(30), 13);  // 12.5155
    EXPECT_EQ(c.GetStabilityBand(1), 13);
    EXPECT_EQ(c.GetStabilityBand(2), 2);  // 5 arc-seconds: 2.08
    EXPECT_EQ(c.GetStabilityBand(3), 0);
    c.m_nPulsesPerRev = 4194304;
    // 4194304 * 10000 is beyond 32-bit range, yet the result is still 41943040000 / 1296000 =
    // 32363.46, rounded down.
    EXPECT_EQ(c.ArcsecToPulse(10000), 32363);  // no overflow on the way
    EXPECT_EQ(c.GetConditionBand(1), 324);     // 100 arc-seconds
    EXPECT_EQ(c.GetConditionBand(10), 0);

    const struct {
        double moveTime;
        int interval;
    } intervals[] = {{1.0, 2}, {0.01, 1}, {1.5, 2}, {9.0, 10}};
    for (const auto& r : intervals) {
        c.m_dMoveTime = r.moveTime;
        EXPECT_EQ(c.GetMonitorInterval(), r.interval) << r.moveTime;
    }
}

TEST_F(TuneConditionTest, ConditionsOneToThreeAlwaysTakePart)
{
    CAIGainTuneCondition c;
    for (int i = 0; i < 10; ++i)
        c.SetConditionCheck(i, 0);
    // Conditions 0 to 2 stay enabled even after their checks are cleared.
    EXPECT_TRUE(c.IsConditionEnabled(0));
    EXPECT_TRUE(c.IsConditionEnabled(2));
    EXPECT_FALSE(c.IsConditionEnabled(3));
    c.SetConditionCheck(9, 1);
    EXPECT_TRUE(c.IsConditionEnabled(9));
    // Indexes outside 0 to 9 are never enabled.
    EXPECT_FALSE(c.IsConditionEnabled(10));
    EXPECT_FALSE(c.IsConditionEnabled(-1));
    c.SetConditionTimes(10, 5);
    // The out-of-range write is ignored, and the read back is 0.
    EXPECT_EQ(c.GetConditionTimes(10), 0);
    EXPECT_EQ(c.GetConditionMinus(2), 10);
}

TEST_F(TuneConditionTest, RecordKernelsFindTheEndOfMotionAndTheDeviation)
{
    CAIGainSpeedRecord r;
    // A record of all zeros counts no samples.
    EXPECT_EQ(r.CountSamples(), 0);
    r.m_first[0] = 5.0;  // index 0 is never examined
    EXPECT_EQ(r.CountSamples(), 0);
    r.m_first[240] = -1.0;
    // The count runs to the last non-zero sample from index 1 on: a value at index 240 gives 241,
    // and one at index 999 gives 1000.
    EXPECT_EQ(r.CountSamples(), 241);
    r.m_first[999] = 1.0;
    EXPECT_EQ(r.CountSamples(), 1000);

    // Ten pulses forward, then standing: the final position is 10, so the
    // deviation runs from -9 to 0.
    r.m_second.fill(0.0);
    for (int i = 0; i < 10; ++i)
        r.m_second[static_cast<size_t>(i)] = 1.0;
    std::array<double, 1000> x{};
    // Integrate fills x with the running sum minus the final sum: after i + 1 forward pulses that
    // is i + 1 - 10, so index 0 holds -9 and index 9 onwards holds 0.
    r.Integrate(x.data());
    EXPECT_EQ(x[0], -9.0);
    EXPECT_EQ(x[8], -1.0);
    EXPECT_EQ(x[9], 0.0);
    EXPECT_EQ(x[999], 0.0);
    EXPECT_TRUE(r.HasNoAlarm());
    r.m_strAlarm = QStringLiteral("ALM 1");
    EXPECT_FALSE(r.HasNoAlarm());
}

TEST_F(TuneConditionTest, GainTableComesFromTheTypeAndTheExactModel)
{
    CAIGainTuneCondition c;
    // The table is picked from the driver type and the model together: type 9 with this model
    // gives one table, and type 12 with the other model another.
    EXPECT_EQ(c.CreatePidTable(QStringLiteral("RV7108R"), 9), 1);
    EXPECT_NE(dynamic_cast<CPIDTableRKRV7108*>(c.GetPidTable()), nullptr);
    EXPECT_GT(c.GetDGain(3, 3), 0.0);
    EXPECT_EQ(c.CreatePidTable(QStringLiteral("RV9116Y"), 12), 1);
    EXPECT_NE(dynamic_cast<CPIDTableYPRV9116*>(c.GetPidTable()), nullptr);
    // A wrong type for the model, a lower-case model or an empty model gives no table, and the
    // gains then read as 0.
    for (const auto& [model, type] : {std::pair{"RV7108R", 10}, {"rv7108r", 9}, {"RV7108R", 8}, {"", 11}}) {
        EXPECT_EQ(c.CreatePidTable(QString::fromLatin1(model), type), 0) << model << " " << type;
        EXPECT_EQ(c.GetPidTable(), nullptr);
        EXPECT_EQ(c.GetPGain(1, 1), 0.0);
    }
}

TEST_F(TuneConditionTest, RegistryKeepsTheSettingsBetweenRuns)
{
    CAIGainTuneCondition saved;
    saved.m_nCamCurve = 3;
    saved.m_nTuningMode = 1;
    saved.m_dStab1Weight = 0.25;
    saved.m_nStab2Amplitude = 7;
    saved.SetConditionData(9, {1, 500, 20, 30});
    ASSERT_EQ(CAIGainRegistry::Save(saved), 0);

    // The weights are text of "%lf"; everything else a 32-bit number.
    char16_t text[128] = {};
    CRegistryAccess registry;
    // Slot 8 holds the first stability weight, written as text.
    ASSERT_EQ(registry.Read(8, text), 0);
    EXPECT_EQ(QString::fromUtf16(text), QStringLiteral("0.250000"));

    CAIGainTuneCondition loaded;
    CAIGainRegistry::Load(loaded);
    EXPECT_EQ(loaded.m_nCamCurve, 3);
    EXPECT_EQ(loaded.m_nTuningMode, 1);
    EXPECT_EQ(loaded.m_dStab1Weight, 0.25);
    // The second weight was never saved, so it loads as its default of 0.02.
    EXPECT_EQ(loaded.m_dStab2Weight, 0.02);
    EXPECT_EQ(loaded.m_nStab2Amplitude, 7);
    EXPECT_EQ(loaded.GetConditionData(9), (_STCONDITIONDATA{1, 500, 20, 30}));

    // A weight that is not a number leaves the default.
    for (const QString& bad : {QStringLiteral("nan"), QString(), QStringLiteral("abc"), QStringLiteral("0.3x")}) {
        SCOPED_TRACE(bad.toStdString());
        // The size is in bytes and includes the terminating zero: "abc" is written as 4 UTF-16
        // units, 8 bytes.
        ASSERT_EQ(registry.Write(10, bad.utf16(), static_cast<unsigned>((bad.size() + 1) * 2)), 0);
        CAIGainTuneCondition again;
        CAIGainRegistry::Load(again);
        EXPECT_EQ(again.m_dStab2Weight, 0.02);
    }
}

TEST_F(TuneConditionTest, WithoutStoredSettingsTheDefaultsStay)
{
    CAIGainTuneCondition c;
    c.SetDefaults(12);
    CAIGainRegistry::Load(c);
    // Load finds nothing stored, so every value SetDefaults(12) set is left as it was.
    EXPECT_EQ(c.m_nCamCurve, 1);
    EXPECT_EQ(c.m_dStab1Weight, 0.1);
    EXPECT_EQ(c.GetConditionData(0), (_STCONDITIONDATA{1, 30, 3, 10}));
    // With no Setting.ini written, the gain adjust value is 1.
    EXPECT_EQ(CAIGainRegistry::GetGainAdjustValue(), 1);
}

} // namespace
