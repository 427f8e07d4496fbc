// What the equal-segment editor does without its window: which controls the
// settings enable and show, and the program list with its slots.
#include "generators/EqualSegmentControls.h"
#include "generators/EqualSegmentPrograms.h"
#include "generators/codec/EqualSegmentProgram.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Fixture for tests that drive one controls object and one program through a series of handler
// calls, so each step sees what the earlier steps left behind.
class ControlsTest : public ::testing::Test {
protected:
    // Declared first, so English is in place before controls and s are built and lasts until they
    // are destroyed; the list entries compared below are English texts.
    ScopedLanguage language{StringLanguage::English};
    CEqualSegmentControls controls;
    CEqualSegmentProgram s;
};

TEST_F(ControlsTest, FieldsFollowTheSelections)
{
    // Each case changes a default program and lists control numbers expected enabled, disabled,
    // shown or hidden; numbers a case leaves out are not checked, so an empty list asserts
    // nothing.
    const struct {
        const char* name;
        std::function<void(CEqualSegmentProgram&)> set;
        std::vector<int> enabled;
        std::vector<int> disabled;
        std::vector<int> shown;
        std::vector<int> hidden;
    } cases[] = {
        {"defaults", [](CEqualSegmentProgram&) {}, {1085, 1112, 1084, 1011, 1086, 1087, 1200},
         {1088, 1089, 1023, 1025, 1026, 1024, 1091, 1090}, {1085, 1084}, {1201, 1202, 1203, 1199, 1024, 1090}},
        {"home 1, speed switch on", [](CEqualSegmentProgram& p) { p.m_strHomePos = "1"; p.m_bHomeSpeedSet = true; },
         {1085, 1112}, {1084, 1202, 1011}, {1203, 1085}, {1201}},
        {"home 1, speed switch off", [](CEqualSegmentProgram& p) { p.m_strHomePos = "1"; },
         {}, {1085, 1112, 1084, 1202, 1011}, {1203}, {}},
        {"home 2 in seconds, pulses", [](CEqualSegmentProgram& p) { p.m_nHomeSpeedUnit = 1; p.m_nHomeShiftUnit = 1; },
         {}, {}, {1201, 1223, 1202, 1225}, {1085, 1222, 1084, 1224, 1203}},
        {"dwell, brake delay, M code bits", [](CEqualSegmentProgram& p) {
             p.m_strAfterStop = "2"; p.m_bDelay = true; p.m_strMCode = "1"; p.m_strBit2 = "3"; },
         {1088, 1089, 1023, 1025, 1026}, {}, {}, {}},
        {"parameter switches", [](CEqualSegmentProgram& p) { p.m_bCam = true; p.m_bRangeWidth = true; },
         {1024, 1090}, {1091, 1092}, {}, {1024, 1090}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh controls object and program per case, not the fixture's, so no case inherits the
        // enabling left by the one before.
        CEqualSegmentControls state;
        CEqualSegmentProgram p;
        c.set(p);
        state.EnableFieldsFromSelections(p);
        for (int id : c.enabled)
            EXPECT_TRUE(state.IsEnabled(id)) << id;
        for (int id : c.disabled)
            EXPECT_FALSE(state.IsEnabled(id)) << id;
        for (int id : c.shown)
            EXPECT_TRUE(state.IsVisible(id)) << id;
        for (int id : c.hidden)
            EXPECT_FALSE(state.IsVisible(id)) << id;
    }
}

// Home position 1 narrows the direction list to two entries and the units to rpm, and moves a
// program that held a removed choice onto the first remaining one; position 2 brings both full
// lists back.
TEST_F(ControlsTest, HomePositionOneTakesAwayNearWayAndSecondsUntilTwoComesBack)
{
    s.m_strHomeDir = "3:Near Head";
    s.m_nHomeSpeedUnit = 1;
    s.m_bHomeSpeedSet = true;
    s.m_strHomePos = "1:Home position";
    controls.OnHomePosition(s);
    EXPECT_EQ(controls.m_homeDirEntries, QStringList({"1:CW", "2:CCW"}));
    EXPECT_EQ(controls.m_unitEntries, QStringList({"rpm"}));
    EXPECT_EQ(s.m_strHomeDir, QStringLiteral("1:CW"));
    EXPECT_EQ(s.m_nHomeSpeedUnit, 0);
    EXPECT_FALSE(s.m_bHomeSpeedSet);
    EXPECT_TRUE(controls.IsVisible(1203));
    EXPECT_FALSE(controls.IsEnabled(1085));

    s.m_strHomePos = "2:Indexed position";
    controls.OnHomePosition(s);
    EXPECT_EQ(controls.m_homeDirEntries, QStringList({"1:CW", "2:CCW", "3:Near Head"}));
    EXPECT_EQ(controls.m_unitEntries, QStringList({"rpm", "sec"}));
    EXPECT_FALSE(controls.IsVisible(1203));
    EXPECT_TRUE(controls.IsEnabled(1084));
}

// Each list handler resets the values it no longer uses: M code "3:Not use" sets the first bit to
// "0" and blanks the other two, and a blank second bit blanks the third.
TEST_F(ControlsTest, ListChangesResetWhatTheyNoLongerUse)
{
    s.m_strMCode = "1";
    s.m_strBit1 = "3";
    s.m_strBit2 = "5";
    s.m_strBit3 = "6";
    controls.OnMCode(s);
    EXPECT_TRUE(controls.IsEnabled(1023));
    s.m_strMCode = "3:Not use";
    controls.OnMCode(s);
    EXPECT_EQ(QStringList({s.m_strBit1, s.m_strBit2, s.m_strBit3}), QStringList({"0", " ", " "}));
    for (int id : {1023, 1025, 1026})
        EXPECT_FALSE(controls.IsEnabled(id)) << id;

    s.m_strBit2 = "4";
    controls.OnSecondBit(s);
    EXPECT_TRUE(controls.IsEnabled(1026));
    s.m_strBit2 = " ";
    s.m_strBit3 = "7";
    controls.OnSecondBit(s);
    EXPECT_EQ(s.m_strBit3, QStringLiteral(" "));
    EXPECT_FALSE(controls.IsEnabled(1026));

    // Picking a brake turns on the delay switch in s, and picking cam "5:MC2" turns on the MC2
    // time switch, so these handlers change the program as well as the controls.
    s.m_strBrake = "1:Use";
    controls.OnBrake(s);
    EXPECT_TRUE(s.m_bDelay);
    EXPECT_TRUE(controls.IsEnabled(1089));
    s.m_strCam = "5:MC2";
    controls.OnCam(s);
    EXPECT_TRUE(s.m_bMC2Time);
}

// OnSwitch enables or disables a switch's field from the switch value in s and returns an unsigned
// number that differs per switch; SwitchField is static and reports a switch's field and a text.
TEST_F(ControlsTest, SwitchesEnableTheirFieldAndExplain)
{
    s.m_bDelay = true;
    EXPECT_EQ(controls.OnSwitch(1200, s), 4310u);
    EXPECT_TRUE(controls.IsEnabled(1089));
    s.m_bHomeSpeedSet = false;
    EXPECT_EQ(controls.OnSwitch(1203, s), 4309u);
    EXPECT_FALSE(controls.IsEnabled(1085));
    EXPECT_FALSE(controls.IsEnabled(1112));
    s.m_bTorqueLimit = true;
    EXPECT_EQ(controls.OnSwitch(1193, s), 4311u);
    EXPECT_TRUE(controls.IsEnabled(1092));
    int field = 0;
    QString text;
    ASSERT_TRUE(CEqualSegmentControls::SwitchField(1194, field, text));
    EXPECT_EQ(field, 1090);
    EXPECT_EQ(text, QStringLiteral("1500"));
}

// A program list over slots holding equal-segment programs 3 and 7, an NC
// program at 5 and a settings record without program at 9.
class ProgramsTest : public ::testing::Test {
protected:
    // Generates programs 3 and 7 through the same call the editor uses and puts a text with no
    // memo in slot 5; the list is built only afterwards, so it reflects all three slots.
    void SetUp() override
    {
        for (int n : {3, 7}) {
            CEqualSegmentProgram p;
            p.m_strMemo = QStringLiteral("M%1").arg(n);
            p.m_strPrgNo = QString::number(n);
            p.m_nSegments = n;
            p.GenerateProgram(programs->m_astrProgram, programs->m_astrMemo);
        }
        programs->m_astrProgram[5] = QStringLiteral(":O5;N1G105;N2M30;");
        // The list holds the recognised equal-segment programs, 3 and 7, in slot order; slot 5 is
        // only reported as taken.
        programs->ListRecognised(-540672, 540671);
    }
    std::unique_ptr<CEqualSegmentPrograms> programs = std::make_unique<CEqualSegmentPrograms>();
    QList<int> Numbers() const
    {
        QList<int> n;
        for (const auto& e : programs->Entries())
            n << e.number;
        return n;
    }
};

// After listing, the last entry is selected; IsTaken answers from the slots, so the NC text at 5
// counts while the empty slot 4 does not.
TEST_F(ProgramsTest, ListsRecognisedProgramsWithTheLastSelected)
{
    EXPECT_EQ(Numbers(), QList<int>({3, 7}));
    EXPECT_EQ(programs->SelectedNumber(), 7);
    EXPECT_EQ(programs->Entries()[0].memo, QStringLiteral("M3"));
    EXPECT_TRUE(programs->IsTaken(5));
    EXPECT_TRUE(programs->IsTaken(3));
    EXPECT_FALSE(programs->IsTaken(4));
}

// Change empties the program and memo slots of the old number, appends the new number at the end
// and selects it; the other slots keep their texts.
TEST_F(ProgramsTest, ChangeEmptiesBothSlotsOfTheOldNumber)
{
    programs->Select(0);
    programs->Change(3, 8, QStringLiteral("moved"));
    EXPECT_EQ(Numbers(), QList<int>({7, 8}));
    EXPECT_EQ(programs->SelectedNumber(), 8);
    EXPECT_TRUE(programs->m_astrProgram[3].isEmpty());
    EXPECT_TRUE(programs->m_astrMemo[3].isEmpty());
    EXPECT_FALSE(programs->m_astrProgram[7].isEmpty());
}

TEST_F(ProgramsTest, NewAndChangeFindTheirEntriesByNumber)
{
    // Renumbering 3 (first in the list) as 7 (second) removes 7's entry
    // first; the entry of 3 must still be the one removed, not whatever
    // moved into its place.
    programs->Select(0);
    programs->Change(3, 7, QStringLiteral("seven"));
    EXPECT_EQ(Numbers(), QList<int>({7}));
    EXPECT_EQ(programs->Entries()[0].memo, QStringLiteral("seven"));

    // A second entry, 2, is added and selected; Select(0) picks 7 again, and renumbering it onto 2
    // leaves a single entry, 2.
    programs->AppendAndSelect(2, QStringLiteral("two"));
    programs->Select(0);
    programs->Change(7, 2, QStringLiteral("again"));
    EXPECT_EQ(Numbers(), QList<int>({2}));
    EXPECT_EQ(programs->SelectedNumber(), 2);

    // New over a number whose slot holds NC text empties that slot and appends the number; New of
    // a number already listed moves it to the end, giving 5, 2.
    programs->New(5, QStringLiteral("over NC"));
    EXPECT_EQ(Numbers(), QList<int>({2, 5}));
    EXPECT_TRUE(programs->m_astrProgram[5].isEmpty());
    programs->New(2, QStringLiteral("anew"));
    EXPECT_EQ(Numbers(), QList<int>({5, 2}));
}

TEST_F(ProgramsTest, DeleteAndMarking)
{
    // Delete removes the entry and empties both slots of its number.
    programs->Delete(3);
    EXPECT_EQ(Numbers(), QList<int>({7}));
    EXPECT_TRUE(programs->m_astrProgram[3].isEmpty());
    EXPECT_TRUE(programs->m_astrMemo[3].isEmpty());

    // Marking puts "*" before the program and memo texts of listed programs only, leaving the NC
    // text at 5 as it was; a second call adds no second "*".
    programs->MarkRecognised();
    EXPECT_TRUE(programs->m_astrProgram[7].startsWith(QStringLiteral("*M7:O7;")));
    EXPECT_TRUE(programs->m_astrMemo[7].startsWith(QStringLiteral("*M7;")));
    EXPECT_EQ(programs->m_astrProgram[5], QStringLiteral(":O5;N1G105;N2M30;"));
    programs->MarkRecognised();
    EXPECT_FALSE(programs->m_astrProgram[7].startsWith(QStringLiteral("**")));
    EXPECT_FALSE(programs->m_astrMemo[7].startsWith(QStringLiteral("**")));
}

} // namespace
