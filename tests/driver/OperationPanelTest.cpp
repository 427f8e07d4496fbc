// The operation panel against the driver simulator: the status poll of each
// series, the alarm and mode texts, the servo gain page, every button, and
// the dialog's timer, link check and page layout.
#include "driver/ControlTextMap.h"
#include "driver/PanelExchange.h"
#include "driver/RvTypeCodes.h"
#include "driver/SetonDlg.h"
#include "driver/SetonPrompts.h"
#include "driver/SetonRules.h"
#include "platform/StringTable.h"
#include "support/SimLink.h"
#include "DriverHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace {

using R = CSetonRules;

// Answers the panel's questions from a script and records them.
class ScriptedPrompts : public ISetonPrompts {
public:
    // Keeps each directory listing the panel offers and fills in the scripted program number.
    // Returning false makes SelectProgram stop after the directory read, as ProgramSelection
    // checks.
    bool SelectProgram(const QString& directory, QString& number) override
    {
        directories.push_back(directory);
        number = programNumber;
        return answer;
    }
    // Keeps the choice the panel preselected before replacing it with the scripted one, so tests
    // can check which option the panel proposed for the driver's current mode.
    bool ChooseServo(int& choice) override
    {
        preselected.push_back(choice);
        choice = chosen;
        return answer;
    }
    // Shares `preselected`, `chosen` and `answer` with ChooseServo. A test that triggers only one
    // chooser therefore sees exactly one entry.
    bool ChooseBrake(int& choice) override
    {
        preselected.push_back(choice);
        choice = chosen;
        return answer;
    }
    // Only stores the pointer and type name and sends nothing. The tests check the handover by
    // pointer equality against the simulator's link.
    void SetHomeOffset(CMSCommDlg* link, const QString& typeName) override
    {
        homeOffsetLink = link;
        homeOffsetType = typeName;
    }

    // Defaults to accepting every prompt; tests set false to act as a cancelled dialog.
    bool answer = true;
    int chosen = 0;
    QString programNumber;
    QStringList directories;
    // Gets one entry per ChooseServo or ChooseBrake call, so an empty vector means the panel
    // showed no chooser at all.
    std::vector<int> preselected;
    // Stays null until SetHomeOffset runs. The held-driver test uses null to prove the home offset
    // command was refused.
    CMSCommDlg* homeOffsetLink = nullptr;
    QString homeOffsetType;
};

// Members are built in declaration order, and `rules` is constructed with a reference to `view`.
// `view` must therefore stay declared first, or rules would receive an unconstructed map.
struct Panel {
    explicit Panel(SimLink& link) : rules(&link.dlg(), view) {}
    ControlTextMap view;
    CSetonRules rules;
};

// Exact commands of one status-only poll, each ended by CR LF and in the order sent. Tests compare
// whole transcripts with it or with a prefix of it.
const QStringList kStatusPoll = {"L1\r\n", "L21\r\n", "L10\r\n", "L3\r\n", "L4\r\n",
                                 "L5\r\n", "L6\r\n",  "L9M 18\r\n", "L9M 24\r\n"};
// Extra reads a gain-page poll sends after kStatusPoll. They start with parameter 83, the servo
// gain, followed by the gain switch and three parameter reads.
const QStringList kGainPoll = {"L9 83\r\n", "L9M 1015\r\n", "L21\r\n", "L9M 80\r\n", "L9M 81\r\n", "L9M 82\r\n"};

} // namespace

TEST(PanelExchange, HexDigitBitsAndLeadingNumbers)
{
    // Characters that are not hex digits are tested by their character code. For example, 'G' is
    // 71 = 1000111b, so bit 0 is 1, and '*' is 42 = 101010b, so bit 1 is 1. Hex digits use their
    // value: 'A' = 1010b gives bit 1 = 1, and 'C' = 1100b gives bit 1 = 0.
    const struct {
        char16_t c;
        int bit;
        int expected;
    } bits[] = {{u'0', 0, 0}, {u'1', 0, 1}, {u'8', 3, 1}, {u'7', 3, 0}, {u'A', 1, 1}, {u'a', 3, 1},
                {u'F', 2, 1}, {u'f', 0, 1}, {u'G', 0, 1},   // "G" keeps its code 71
                {u'*', 1, 1}, {u'C', 1, 0}};
    for (const auto& b : bits)
        EXPECT_EQ(TestHexDigitBit(QChar(b.c), b.bit), b.expected) << char(b.c) << " bit " << b.bit;
    // LeadingInt skips leading blanks, takes a sign, and stops at the first non-digit, so "
    // -12abc" reads as -12.
    EXPECT_EQ(LeadingInt(" -12abc"), -12);
    // A number too large for int clamps to INT_MAX instead of wrapping.
    EXPECT_EQ(LeadingInt("99999999999999"), INT_MAX);
    // Reads hex digits until the first non-hex character: "1F" is 31 and 'z' ends the number.
    EXPECT_EQ(LeadingHex("1Fz"), 31);
    // The exponent is honoured: -1.5e2 is -150.
    EXPECT_DOUBLE_EQ(LeadingReal(" -1.5e2x"), -150.0);
    // Infinity, NaN and out-of-range values all come back as 0.0 rather than as non-finite
    // numbers.
    EXPECT_EQ(LeadingReal("inf"), 0.0);
    EXPECT_EQ(LeadingReal("nan"), 0.0);
    EXPECT_EQ(LeadingReal("1e999"), 0.0);
}

TEST(OperationPanel, OnePollOfEverySeries)
{
    // Runs one poll for every series to check that the same command sequence and the same display
    // formats hold across them.
    for (std::int16_t type : {RvType::Old, RvType::D, RvType::K, RvType::QK, RvType::P, RvType::QP,
                              RvType::RK, RvType::RP, RvType::NV, RvType::YP}) {
        SCOPED_TRACE(type);
        SimLink link(type);
        // A quarter turn in each series' own pulse count always shows as 90 degrees, whatever the
        // resolution, so one expected text fits all types.
        const long long turn = link.engine().PulsesPerTurn();
        link.engine().SetPosition(turn / 4);
        link.engine().SetSelectedProgram(12);
        link.engine().SetMode(3);
        Panel p(link);
        // The driver type and mode must be known before polling. The transcript is cleared
        // afterwards so only the poll's own commands are compared.
        p.rules.DetectDriverAndMode();
        link.ClearTranscript();

        EXPECT_TRUE(p.rules.PollStatus(false));
        EXPECT_EQ(link.Transcript(), kStatusPoll);
        EXPECT_EQ(p.view.GetText(R::IDC_ALARM), "NO ALARM");
        EXPECT_EQ(p.view.GetText(R::IDC_MODE), "MDI mode");
        EXPECT_EQ(p.view.GetText(R::IDC_PROGRAM), "12");
        // The pulse field shows the raw count, while the degree fields are formatted with three
        // decimals.
        EXPECT_EQ(p.view.GetText(R::IDC_POS_PULSE), QString::number(turn / 4));
        EXPECT_EQ(p.view.GetText(R::IDC_POS_DEGREE), "90.000");
        EXPECT_EQ(p.view.GetText(R::IDC_USER_DEGREE), "90.000");
        EXPECT_EQ(p.view.GetText(R::IDC_TEMPERATURE), "   0.0");

        // Only newer series append the gain reads when PollStatus is asked for the gain page. For
        // the others, the true case is not checked.
        if (p.rules.IsNewGenType()) {
            link.ClearTranscript();
            EXPECT_TRUE(p.rules.PollStatus(true));
            EXPECT_EQ(link.Transcript(), kStatusPoll + kGainPoll);
        }
    }
}

TEST(OperationPanel, AlarmTexts)
{
    // Each case sets m_strTypeName directly, because the text chosen for the same alarm code
    // depends on the series. "ALM8" gives a table text for K and QP but a fixed English text for
    // RP.
    SimLink link(RvType::RP);
    Panel p(link);
    // Alarm texts come from the string table by id, so the expectations follow whatever the table
    // holds.
    auto text = [](UINT id) { return LoadStringId(id); };
    const struct {
        const char* type;
        const char* reply;
        QString expected;
    } cases[] = {
        {"RP type", "NO ALARM", "NO ALARM"},
        {"RP type", "ALM4 ALMC ", text(4210) + text(4218)},
        {"RP type", "ALM4 ALMC", text(4210) + text(4218)},
        {"RP type", "ALM- ALM_ ", text(4226) + text(4226)},
        {"K type", "ALM8 ", text(4214)},
        {"QP type", "ALM8 ", text(4214)},
        {"RP type", "ALM8 ", "NC program error\r\n"},
        {"RP type", "ALM0 ALM9 ALMU ", text(4206) + text(4215) + text(4224)},
        {"RP type", "ALMZ ", text(4225)},
        {"RP type", "ALM", text(4225)},          // a group of exactly 3 characters
        {"RP type", "ALM4 AL", text(4210)},      // a short remainder adds nothing
        {"RP type", "AB", text(4225)},
    };
    // The reply is split into groups. A trailing blank makes no difference, an unknown code letter
    // or a lone three-character "ALM" gives the same text as "ALMZ", and a remainder too short for
    // a group adds nothing.
    for (const auto& c : cases) {
        p.rules.m_strTypeName = c.type;
        EXPECT_EQ(p.rules.AlarmText(c.reply), c.expected) << c.type << " " << c.reply;
    }

    // The simulator's alarms produce the same display text as the reply "ALM4 ALMC" in the table
    // above. This shows that the live poll goes through AlarmText.
    link.engine().SetAlarms({"41", "C2"});
    ASSERT_TRUE(p.rules.PollStatus(false));
    EXPECT_EQ(p.view.GetText(R::IDC_ALARM), text(4210) + text(4218));
}

TEST(OperationPanel, ModeTexts)
{
    SimLink link;
    Panel p(link);
    // Known mode replies map to fixed texts or a string-table entry. Unknown ones such as "M9",
    // and a bare "M", are shown unchanged.
    EXPECT_EQ(p.rules.ModeText("M1"), "Automatic mode");
    EXPECT_EQ(p.rules.ModeText("M5"), "Servo off");
    EXPECT_EQ(p.rules.ModeText("M7"), LoadStringId(4859));
    EXPECT_EQ(p.rules.ModeText("M9"), "M9");
    EXPECT_EQ(p.rules.ModeText("M"), "M");
}

TEST(OperationPanel, AFailedReplyStopsThePollAndTheShownValuesStay)
{
    // Each kind of failed reply is tried: a refusal, a link error text and an empty reply.
    for (const char* failure : {"*", "Com Err", ""}) {
        SCOPED_TRACE(failure);
        SimLink link(RvType::RP);
        Panel p(link);
        ASSERT_TRUE(p.rules.PollStatus(false));
        const QString shown = p.view.GetText(R::IDC_POS_DEGREE);
        link.engine().SetPosition(1000);
        // The failure is placed on L4, the fifth command. The poll must therefore stop after
        // exactly five commands and leave the position texts from the earlier poll, even though
        // the simulator has moved.
        link.engine().ForceReply("L4", failure);
        link.ClearTranscript();
        EXPECT_FALSE(p.rules.PollStatus(false));
        EXPECT_EQ(link.Transcript(), kStatusPoll.mid(0, 5));
        EXPECT_EQ(p.view.GetText(R::IDC_POS_DEGREE), shown);
    }
    // On a closed port the poll fails before sending anything.
    SimLink closed(RvType::RP, SimLink::Port::Closed);
    Panel p(closed);
    EXPECT_FALSE(p.rules.PollStatus(false));
    EXPECT_TRUE(closed.Transcript().isEmpty());
}

TEST(OperationPanel, GainPageEnablesTheServoGainOnlyWhenItMayBeChanged)
{
    const struct {
        const char* param83;
        const char* gainSwitch;
        int mode;
        bool enabled;
    } cases[] = {{"5", "00", 1, true},  {"5", "00", 3, true},  {"0", "00", 1, false},
                 {"5", "01", 1, false}, {"5", "10", 1, false}, {"5", "00", 5, false},
                 {"5", "00", 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.param83 << " " << c.gainSwitch << " M" << c.mode);
        SimLink link(RvType::YP);
        link.engine().SetParam(83, c.param83);
        link.engine().SetGainSwitch(c.gainSwitch);
        link.engine().SetMode(c.mode);
        link.engine().SetParam(80, "12");
        Panel p(link);
        ASSERT_TRUE(p.rules.PollStatus(true));
        EXPECT_EQ(p.view.IsEnabled(R::IDC_SERVO_GAIN), c.enabled);
        EXPECT_EQ(p.view.GetText(R::IDC_GAIN_SWITCH), c.gainSwitch);
        // Parameter 80 is shown in the integral field in every case, whether or not the gain may
        // be changed.
        EXPECT_EQ(p.view.GetText(R::IDC_INTEGRAL), "12");
    }
}

TEST(OperationPanel, ServoGainTakesTheFocusOnceWhenTheSwitchTurnsToZero)
{
    SimLink link(RvType::RP);
    Panel p(link);
    // Two polls with an unchanged switch give one focus request. The request follows the switch
    // turning to "00", not each poll that sees it.
    p.rules.PollStatus(true);
    p.rules.PollStatus(true);
    EXPECT_EQ(p.view.FocusRequests(), std::vector<int>({R::IDC_SERVO_GAIN}));
    // Switching to "01" and back to "00" produces a second request, so the focus moves again after
    // each return to zero.
    link.engine().SetGainSwitch("01");
    p.rules.PollStatus(true);
    link.engine().SetGainSwitch("00");
    p.rules.PollStatus(true);
    EXPECT_EQ(p.view.FocusRequests(), std::vector<int>({R::IDC_SERVO_GAIN, R::IDC_SERVO_GAIN}));
}

TEST(OperationPanel, ServoGainEditSendsOnlyNewGainsOfOneToThirtyTwo)
{
    const struct {
        const char* text;
        bool sent;
    } cases[] = {{"5", true},  {"32", true}, {"1", true},  {"3", false}, {"0", false},
                 {"33", false}, {"99", false}, {"-5", false}, {"ab", false}, {"", false}, {"1a", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SimLink link(RvType::RP);
        Panel p(link);
        // Sets the current gain directly so that "3" counts as unchanged and is not sent again.
        p.rules.m_nServoGain = 3;
        EXPECT_EQ(p.rules.ServoGainEdited(c.text), c.sent);
        QStringList expected;
        if (c.sent)
            expected << QStringLiteral("L7 83 %1\r\n").arg(c.text);
        // These three reads follow in every case, including when nothing was written.
        expected << "L9M 80\r\n" << "L9M 81\r\n" << "L9M 82\r\n";
        EXPECT_EQ(link.Transcript(), expected);
        // The stored gain changes only when the write was sent, e.g. "32" → 32, "33" → stays 3.
        EXPECT_EQ(p.rules.m_nServoGain, c.sent ? QString(c.text).toInt() : 3);
    }
}

TEST(OperationPanel, MotionButtons)
{
    using Button = void (CSetonRules::*)();
    const struct {
        const char* name;
        Button button;
        int mode;
        QStringList sent;
    } cases[] = {
        {"start in MDI", &R::AutoStart, 3, {"L21\r\n", "M1\r\n", "S1\r\n"}},
        {"start in automatic", &R::AutoStart, 1, {"L21\r\n", "S1\r\n"}},
        {"start with servo off", &R::AutoStart, 5, {"L21\r\n"}},
        {"stop", &R::AutoStop, 2, {"L21\r\n", "M1\r\n", "S2\r\n"}},
        {"stop in automatic", &R::AutoStop, 1, {"L21\r\n", "S2\r\n"}},
        {"single block", &R::SingleBlock, 1, {"L21\r\n", "M2\r\n", "S1\r\n"}},
        {"single block in single block", &R::SingleBlock, 2, {"L21\r\n", "S1\r\n"}},
        {"single block with servo off", &R::SingleBlock, 5, {"L21\r\n"}},
        {"home", &R::HomePositioning, 3, {"L21\r\n", "S4\r\n"}},
        {"home with servo off", &R::HomePositioning, 5, {"L21\r\n"}},
        {"alarm reset", &R::AlarmReset, 5, {"S7\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(RvType::RP);
        link.engine().SetMode(c.mode);
        Panel p(link);
        (p.rules.*c.button)();
        EXPECT_EQ(link.Transcript(), c.sent);
    }
}

TEST(OperationPanel, StartRunsTheSelectedProgramAndThePollShowsWhereTheActuatorIs)
{
    SimLink link(RvType::RP);
    // Two relative moves of 90 and 45 degrees should leave the actuator at 135 degrees.
    link.engine().SetProgram(7, "O7;G91A90F10;G91A45F10;M30;");
    link.engine().SetSelectedProgram(7);
    link.engine().SetMode(3);
    Panel p(link);
    p.rules.AutoStart();
    // The moves take their time (2.25 s at 10 rpm).
    link.Advance(5000);
    ASSERT_TRUE(p.rules.PollStatus(false));
    EXPECT_EQ(p.view.GetText(R::IDC_POS_DEGREE), "135.000");
    EXPECT_EQ(p.view.GetText(R::IDC_MODE), "Automatic mode");

    // Home positioning brings the user coordinate back to zero once the simulated time has passed.
    p.rules.HomePositioning();
    link.Advance(5000);
    ASSERT_TRUE(p.rules.PollStatus(false));
    EXPECT_EQ(p.view.GetText(R::IDC_USER_DEGREE), " 0.000");
}

TEST(OperationPanel, ProgramSelection)
{
    SimLink link(RvType::RP);
    link.engine().SetProgram(5, "O5;M30;");
    link.engine().SetProgram(9, "O9;M30;");
    Panel p(link);
    ScriptedPrompts prompts;
    prompts.programNumber = "9";
    p.rules.SelectProgram(&prompts);
    // L13 reads the program directory. The prompt receives its text, with the count and the
    // numbers 5 and 9, and the chosen number is sent with L16.
    EXPECT_EQ(prompts.directories, QStringList({"[002] 5 9 "}));
    EXPECT_EQ(link.Transcript(), QStringList({"L13\r\n", "L16 9\r\n"}));
    EXPECT_EQ(link.engine().SelectedProgram(), 9);

    link.ClearTranscript();
    prompts.answer = false;
    p.rules.SelectProgram(&prompts);
    // A cancelled prompt leaves only the directory read in the transcript.
    EXPECT_EQ(link.Transcript(), QStringList({"L13\r\n"}));

    link.ClearTranscript();
    prompts.answer = true;
    link.engine().ForceRefusal("L13");
    p.rules.SelectProgram(&prompts);
    // The count is 2 from the first two calls. A refused L13 shows no prompt, so the count does
    // not grow to 3.
    EXPECT_EQ(prompts.directories.size(), 2);   // no dialog for a refused directory
    EXPECT_EQ(link.Transcript(), QStringList({"L13\r\n"}));
}

TEST(OperationPanel, ServoOnOff)
{
    const struct {
        int mode;
        int preselected;
        int chosen;
        bool ok;
        QStringList sent;
    } cases[] = {{5, 1, 0, true, {"L21\r\n", "M1\r\n"}},
                 {1, 0, 1, true, {"L21\r\n", "M5\r\n"}},
                 {3, 0, 0, true, {"L21\r\n", "M1\r\n"}},
                 {1, 0, 1, false, {"L21\r\n"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SimLink link(RvType::RP);
        link.engine().SetMode(c.mode);
        Panel p(link);
        ScriptedPrompts prompts;
        prompts.chosen = c.chosen;
        prompts.answer = c.ok;
        p.rules.ServoOnOff(&prompts);
        EXPECT_EQ(prompts.preselected, std::vector<int>({c.preselected}));
        EXPECT_EQ(link.Transcript(), c.sent);
    }
}

TEST(OperationPanel, BrakeReturnsTheDriverToItsMode)
{
    const struct {
        const char* name;
        std::int16_t type;
        int mode;
        const char* state;
        int preselected;
        int chosen;
        QStringList sent;
    } cases[] = {
        {"release", RvType::RP, 2, "0000", 0, 1,
         {"L21\r\n", "L2 5FFFFC0\r\n", "M3\r\n", "S3 M69\r\n", "M2\r\n"}},
        {"hold", RvType::RP, 1, "8000", 1, 0,
         {"L21\r\n", "L2 5FFFFC0\r\n", "M3\r\n", "S3 M68\r\n", "M1\r\n"}},
        {"D type", RvType::D, 3, "0000", 0, 0, {"L21\r\n", "L2 E200\r\n", "M3\r\n", "S3 M68\r\n", "M3\r\n"}},
        {"servo off", RvType::RP, 5, "0000", -1, 0, {"L21\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(c.type);
        link.engine().SetMode(c.mode);
        // Both I/O words are set because the address read depends on the series under test.
        link.engine().SetIoWord("5FFFFC0", c.state);
        link.engine().SetIoWord("E200", c.state);
        Panel p(link);
        // Runs detection so the rules know the series, which picks the I/O address. Clearing the
        // transcript leaves only the brake's own commands.
        p.rules.DetectDriverAndMode();
        link.ClearTranscript();
        ScriptedPrompts prompts;
        prompts.chosen = c.chosen;
        p.rules.Brake(&prompts);
        if (c.preselected >= 0)
            EXPECT_EQ(prompts.preselected, std::vector<int>({c.preselected}));
        else
            EXPECT_TRUE(prompts.preselected.empty());
        EXPECT_EQ(link.Transcript(), c.sent);
    }
}

TEST(OperationPanel, BrakeNeverSendsAFailedModeReplyBack)
{
    for (const char* failure : {"*", "Com Err", ""}) {
        SCOPED_TRACE(failure);
        SimLink link(RvType::RP);
        // A failed mode reply must end the brake at once. No chooser is shown and no mode command
        // is sent, because there is no valid mode to restore.
        link.engine().ForceReply("L21", failure);
        Panel p(link);
        ScriptedPrompts prompts;
        p.rules.Brake(&prompts);
        EXPECT_EQ(link.Transcript(), QStringList({"L21\r\n"}));
        EXPECT_TRUE(prompts.preselected.empty());
    }
}

TEST(OperationPanel, HomeOffsetHandsOverTheLinkAndTheTypeName)
{
    SimLink link(RvType::YP);
    Panel p(link);
    p.rules.DetectDriverAndMode();
    ScriptedPrompts prompts;
    p.rules.HomeOffset(&prompts);
    // The prompt receives the simulator's own link and the type name found by detection.
    EXPECT_EQ(prompts.homeOffsetLink, &link.dlg());
    EXPECT_EQ(prompts.homeOffsetType, "YP type");
    // With no prompts object, HomeOffset returns without doing anything.
    p.rules.HomeOffset(nullptr);   // no dialogs: nothing happens
}

TEST(OperationPanel, PageLayout)
{
    SimLink link;
    Panel p(link);
    const struct {
        int id;
        bool shown[3];
        bool enabled[3];
    } cases[] = {{R::IDC_AUTO_START, {true, false, false}, {true, false, false}},
                 {R::IDC_AUTO_STOP, {true, true, false}, {true, true, false}},
                 {R::IDC_BRAKE, {false, true, false}, {false, true, false}},
                 {R::IDC_IO_DISPLAY, {false, true, false}, {false, true, false}},
                 {R::IDC_ALARM_RESET, {true, true, false}, {true, true, true}},
                 {R::IDC_SERVO_GAIN, {false, false, true}, {true, true, true}},
                 {R::IDC_GAIN_SWITCH, {false, false, true}, {true, true, true}}};
    for (int tab = 0; tab < 3; ++tab) {
        p.rules.LayoutPage(tab);
        for (const auto& c : cases) {
            EXPECT_EQ(p.view.IsShown(c.id), c.shown[tab]) << c.id << " tab " << tab;
            EXPECT_EQ(p.view.IsEnabled(c.id), c.enabled[tab]) << c.id << " tab " << tab;
        }
        // Each layout ends by asking for focus on the tab control.
        EXPECT_EQ(p.view.FocusRequests().back(), R::IDC_TAB);
    }
    // The MDI control stays disabled after every layout.
    EXPECT_FALSE(p.view.IsEnabled(R::IDC_MDI));
}

// ---------------------------------------------------------------------------
// The dialog.

TEST(SetonDlg, CreateAddsTheGainPageForTheNewerSeries)
{
    {
        // A newer series gets the third, gain, tab. Create reads parameter 83 and seeds the rules,
        // the edit and the slider with it, ending on that read.
        SimLink link(RvType::NV);
        link.engine().SetParam(83, "7");
        CSetonDlg dlg(&link.dlg());
        dlg.Create();
        EXPECT_EQ(dlg.m_tab->count(), 3);
        EXPECT_EQ(dlg.Rules().m_nServoGain, 7);
        EXPECT_EQ(dlg.m_edit->text(), "7");
        EXPECT_EQ(dlg.m_slider->value(), 7);
        EXPECT_EQ(link.Transcript().last(), "L9 83\r\n");
        // Create alone does not start the poll timer.
        EXPECT_FALSE(dlg.IsPolling());
    }
    {
        SimLink link(RvType::K);
        CSetonDlg dlg(&link.dlg());
        dlg.Create();
        EXPECT_EQ(dlg.m_tab->count(), 2);
        // An older series gets two tabs, and Create sends only the driver check and one parameter
        // read.
        EXPECT_EQ(link.Transcript(), QStringList({"L88\r\n", "L9 26\r\n"}));
    }
}

TEST(SetonDlg, ThePollRunsOnTimer1AndSkipsATickDuringAnotherExchange)
{
    SimLink link(RvType::RP);
    CSetonDlg dlg(&link.dlg());
    dlg.StartPollTimer();
    // The poll timer always gets id 1. A tick for any other id is ignored and sends nothing.
    EXPECT_EQ(dlg.m_nTimerId, 1u);
    dlg.OnTimer(2);
    EXPECT_TRUE(link.Transcript().isEmpty());
    dlg.OnTimer(1);
    EXPECT_EQ(link.Transcript(), kStatusPoll);

    link.ClearTranscript();
    // The link pumps queued events while waiting for a reply. This lets the timer tick below run
    // during the Query.
    link.backend().SetDrainPolls(3);
    // The tick is queued so that it arrives inside the Query's wait. It must be skipped because
    // another exchange is in progress, so only the query's own command appears.
    QMetaObject::invokeMethod(&dlg, [&] { dlg.OnTimer(1); }, Qt::QueuedConnection);
    QString reply;
    EXPECT_TRUE(link.dlg().Query("L9 83\r\n", reply));
    EXPECT_EQ(link.Transcript(), QStringList({"L9 83\r\n"}));
    EXPECT_TRUE(dlg.IsPolling());

    // A refused first poll command makes the tick fail, and a failed poll stops the timer.
    link.engine().ForceRefusal("L1");
    dlg.OnTimer(1);
    EXPECT_FALSE(dlg.IsPolling());
    dlg.StopPollTimer();
    // Stopping the timer resets the stored id to 0.
    EXPECT_EQ(dlg.m_nTimerId, 0u);
}

TEST(SetonDlg, ButtonsRunWithThePollStoppedAndStartItAgain)
{
    SimLink link(RvType::RP);
    link.engine().SetMode(3);
    CSetonDlg dlg(&link.dlg());
    ScriptedPrompts prompts;
    dlg.SetPrompts(&prompts);
    bool pollingInside = true;
    // The handler samples the polling state at the moment S1 reaches the driver. This proves the
    // button stopped the poll before sending.
    link.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
        if (command == u"S1")
            pollingInside = dlg.IsPolling();
        return std::nullopt;
    });
    dlg.OnBnClickedAutoStart();
    EXPECT_FALSE(pollingInside);
    EXPECT_TRUE(dlg.IsPolling());
    EXPECT_EQ(link.Transcript(), QStringList({"L21\r\n", "M1\r\n", "S1\r\n"}));

    link.ClearTranscript();
    prompts.chosen = 1;
    // Choice 1 in the servo chooser sends M5, and the poll is restarted afterwards as for start.
    dlg.OnBnClickedServoOnOff();
    EXPECT_EQ(link.Transcript(), QStringList({"L21\r\n", "M5\r\n"}));
    EXPECT_TRUE(dlg.IsPolling());
}

TEST(SetonDlg, ServoGainEditWritesTheGainAndMovesTheSlider)
{
    SimLink link(RvType::RP);
    link.engine().SetParam(83, "4");
    CSetonDlg dlg(&link.dlg());
    dlg.Create();
    link.ClearTranscript();
    // "12" is within 1 to 32, so it is written to parameter 83 and the slider follows. Polling
    // resumes afterwards.
    dlg.m_edit->setText("12");
    dlg.OnEnUpdateServoGain();
    EXPECT_EQ(link.engine().Param(83), "12");
    EXPECT_EQ(dlg.m_slider->value(), 12);
    EXPECT_TRUE(dlg.IsPolling());

    // "40" is out of range. Neither the parameter nor the slider changes.
    dlg.m_edit->setText("40");
    dlg.OnEnUpdateServoGain();
    EXPECT_EQ(link.engine().Param(83), "12");
    EXPECT_EQ(dlg.m_slider->value(), 12);
}

TEST(SetonDlg, StatusButtonAsksToOpenAClosedLink)
{
    SimLink link(RvType::RP, SimLink::Port::Closed);
    CSetonDlg dlg(&link.dlg());
    dlg.Create();
    dlg.StartPollTimer();
    // The box with id 3000 asks to open the closed link. Cancel leaves the poll stopped even
    // though the timer was started before.
    link.boxes().Answer(IDCANCEL);
    dlg.OnBnClickedStatusDisplay();
    EXPECT_EQ(link.BoxIds(), std::vector<int>({3000}));
    EXPECT_FALSE(dlg.IsPolling());

    // OK opens the port, detects the series and starts polling.
    link.boxes().Answer(IDOK);
    dlg.OnBnClickedStatusDisplay();
    EXPECT_TRUE(link.dlg().IsPortOpen());
    EXPECT_TRUE(dlg.IsPolling());
    EXPECT_EQ(dlg.Rules().m_strTypeName, "RP type");
}

TEST(SetonDlg, CloseStopsThePollAndHides)
{
    SimLink link(RvType::RP);
    CSetonDlg dlg(&link.dlg());
    dlg.Create();
    dlg.show();
    dlg.StartPollTimer();
    // OnCancel stops the poll and hides the dialog.
    dlg.OnCancel();
    EXPECT_FALSE(dlg.IsPolling());
    EXPECT_FALSE(dlg.isVisible());
}

namespace {

// Types one character into the servo gain edit over its whole text.
void TypeServoGain(CSetonDlg& dlg, QChar c)
{
    // Selecting all text makes the typed character replace the whole gain rather than being
    // appended.
    dlg.m_edit->selectAll();
    // The key event carries text, so the line edit inserts the character as if it were typed.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(dlg.m_edit, &press);
}

// The up (0) or down (1) arrow of the servo gain's up-down control.
QToolButton* SpinArrow(CSetonDlg& dlg, int index)
{
    // Index 0 is taken as the up arrow and index 1 as the down arrow. The function returns null
    // when the control has fewer arrow buttons.
    const auto arrows = dlg.m_spin->findChildren<QToolButton*>();
    return index < arrows.size() ? arrows[index] : nullptr;
}

using PanelAction = std::function<void(CSetonDlg&)>;

struct PanelCommand {
    const char* name;
    PanelAction act;
};

// Every control of the panel that writes to the driver.
std::vector<PanelCommand> PanelWriters()
{
    // Wraps a dialog member-function pointer in a PanelAction so button handlers and the gain-edit
    // lambdas share one list.
    auto handler = [](void (CSetonDlg::*f)()) { return PanelAction([f](CSetonDlg& d) { (d.*f)(); }); };
    return {
        {"automatic start", handler(&CSetonDlg::OnBnClickedAutoStart)},
        {"automatic stop", handler(&CSetonDlg::OnBnClickedAutoStop)},
        {"single block", handler(&CSetonDlg::OnBnClickedSingleBlock)},
        {"select program", handler(&CSetonDlg::OnBnClickedSelectProgram)},
        {"alarm reset", handler(&CSetonDlg::OnBnClickedAlarmReset)},
        {"brake", handler(&CSetonDlg::OnBnClickedBrake)},
        {"home positioning", handler(&CSetonDlg::OnBnClickedHomePositioning)},
        {"servo on-off", handler(&CSetonDlg::OnBnClickedServoOnOff)},
        {"home offset", handler(&CSetonDlg::OnBnClickedHomeOffset)},
        {"servo gain typed", [](CSetonDlg& d) { TypeServoGain(d, u'9'); }},
        {"servo gain up", [](CSetonDlg& d) { SpinArrow(d, 0)->click(); }},
        {"servo gain down", [](CSetonDlg& d) { SpinArrow(d, 1)->click(); }},
    };
}

} // namespace

// While a score table or a run holds the driver, every command that would
// write to the driver is refused with nothing sent, in the words of the
// hold; under a table the poll reads on, under a run it waits. Once the
// driver is free the command goes out again.
TEST(SetonDlg, WhileTheDriverIsHeldCommandsAreRefusedAndThePollGoesOn)
{
    using Kind = CDriverHold::Kind;
    // Every writer is tried under both hold kinds. Each kind is paired with the single refusal box
    // id it must raise.
    for (const auto& [kind, box] : {std::pair{Kind::Table, 62431}, std::pair{Kind::Run, 62432}})
    for (const auto& c : PanelWriters()) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(box);
        SimLink link(RvType::RP);
        link.engine().SetMode(3);
        link.engine().SetParam(83, "4");
        link.engine().SetProgram(9, "O9;M30;");
        CSetonDlg dlg(&link.dlg());
        ScriptedPrompts prompts;
        prompts.programNumber = "9";
        prompts.chosen = 1;
        dlg.SetPrompts(&prompts);
        dlg.Create();
        dlg.show();
        // The gain tab is shown so its edit and spin arrows exist and can be used. The ASSERT
        // stops the case before a null arrow would be clicked.
        dlg.m_tab->setCurrentIndex(CSetonRules::kGainTab);
        ASSERT_TRUE(SpinArrow(dlg, 1));
        dlg.StartPollTimer();
        link.ClearTranscript();

        // The hold lasts until Release or the end of the loop body.
        ScopedDriverHold hold(kind);
        c.act(dlg);
        // A refused command raises exactly one box and sends nothing. It shows no prompt, and
        // leaves the driver mode, parameter 83 and the displayed gain as they were.
        EXPECT_EQ(link.BoxIds(), std::vector<int>({box}));
        EXPECT_TRUE(link.Transcript().isEmpty());
        EXPECT_TRUE(prompts.directories.isEmpty());
        EXPECT_TRUE(prompts.preselected.empty());
        EXPECT_EQ(prompts.homeOffsetLink, nullptr);
        EXPECT_EQ(link.engine().Mode(), 3);
        EXPECT_EQ(link.engine().Param(83), "4");
        EXPECT_EQ(dlg.Rules().m_nServoGain, 4);
        EXPECT_EQ(dlg.m_edit->text(), "4");
        EXPECT_EQ(dlg.m_slider->value(), 4);

        // Under a table the poll still reads the status and the gain page;
        // under a run it waits.
        EXPECT_TRUE(dlg.IsPolling());
        // One manual tick shows whether the poll reads under this kind of hold.
        dlg.OnTimer(CSetonDlg::kPollTimerId);
        EXPECT_EQ(link.Transcript(), kind == Kind::Table ? kStatusPoll + kGainPoll : QStringList());

        hold.Release();
        link.ClearTranscript();
        c.act(dlg);
        // Home offset sends nothing itself and only hands over the link, so either one of the two
        // counts as having run. The box count stays 1: no new refusal is raised.
        EXPECT_TRUE(!link.Transcript().isEmpty() || prompts.homeOffsetLink);
        EXPECT_EQ(link.BoxIds().size(), 1u);
    }

    // The status display and the I/O display do not write: they still work.
    SimLink link(RvType::RP);
    CSetonDlg dlg(&link.dlg());
    dlg.Create();
    // Tab 1 is where the I/O display button is shown.
    dlg.m_tab->setCurrentIndex(1);
    int ioDisplays = 0;
    QObject::connect(&dlg, &CSetonDlg::ioDisplayRequested, [&] { ++ioDisplays; });
    // A hold of the default kind.
    ScopedDriverHold hold;
    dlg.OnBnClickedStatusDisplay();
    EXPECT_TRUE(dlg.IsPolling());
    // The I/O display only emits a signal, which is counted and not refused.
    dlg.GetDlgItemAs<QPushButton>(R::IDC_IO_DISPLAY)->click();
    EXPECT_EQ(ioDisplays, 1);
    EXPECT_TRUE(link.BoxIds().empty());
}

// Opening the panel corrects the NC program output, a write: while the
// driver is held the parameter is only read, and the user is told when the
// correction is due. It is made once the driver is free.
TEST(SetonDlg, OpenedWhileHeldThePanelOnlyReadsTheNcProgramOutput)
{
    const struct {
        std::int16_t type;
        int param;
        const char* value;
        bool due;
    } cases[] = {{RvType::K, 26, "2", true}, {RvType::K, 26, "0", false}, {RvType::D, 32, "2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.value);
        SimLink link(c.type);
        link.engine().SetParam(c.param, c.value);
        ScopedDriverHold hold;
        CSetonDlg dlg(&link.dlg());
        dlg.Create();
        const QString read = QStringLiteral("L9 %1\r\n").arg(c.param);
        // Under the hold, Create only checks the driver and reads the parameter. It raises a box
        // only when a correction is due, and the parameter keeps its value.
        EXPECT_EQ(link.Transcript(), QStringList({"L88\r\n", read}));
        EXPECT_EQ(link.BoxIds(), c.due ? std::vector<int>({62431}) : std::vector<int>());
        EXPECT_EQ(link.engine().Param(c.param), c.value);

        hold.Release();
        link.ClearTranscript();
        // Once free, detection writes 1 to the parameter when it was due and sends no write
        // otherwise.
        dlg.Rules().DetectDriverAndMode();
        QStringList expected({"L88\r\n", read});
        if (c.due)
            expected << QStringLiteral("L7 %1 1\r\n").arg(c.param);
        EXPECT_EQ(link.Transcript(), expected);
    }
}

// A run's exchanges follow each other closely: while it holds the driver the
// panel's poll sends nothing, yet keeps its timer and reads again once the
// run lets go. A score table's hold leaves the poll reading.
TEST(SetonDlg, WhileARunHoldsTheDriverThePollWaitsAndReadsAgainAfter)
{
    using Kind = CDriverHold::Kind;
    const struct {
        Kind kind;
        int tab;
    } cases[] = {{Kind::Run, 0}, {Kind::Run, CSetonRules::kGainTab}, {Kind::Table, 0}, {Kind::Table, CSetonRules::kGainTab}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind == Kind::Run ? "run" : "table") << " tab " << c.tab);
        SimLink link(RvType::RP);
        CSetonDlg dlg(&link.dlg());
        dlg.Create();
        dlg.m_tab->setCurrentIndex(c.tab);
        dlg.StartPollTimer();
        // The expected poll includes the gain reads only when the gain tab is current.
        const QStringList poll = c.tab == CSetonRules::kGainTab ? kStatusPoll + kGainPoll : kStatusPoll;
        link.ClearTranscript();

        ScopedDriverHold hold(c.kind);
        // Two ticks under a run send nothing, while under a table each tick polls in full. Neither
        // stops the timer nor raises a box.
        dlg.OnTimer(CSetonDlg::kPollTimerId);
        dlg.OnTimer(CSetonDlg::kPollTimerId);
        EXPECT_EQ(link.Transcript(), c.kind == Kind::Run ? QStringList() : poll + poll);
        EXPECT_TRUE(dlg.IsPolling());
        EXPECT_TRUE(link.BoxIds().empty());

        hold.Release();
        link.ClearTranscript();
        // After release a single tick reads the full poll again.
        dlg.OnTimer(CSetonDlg::kPollTimerId);
        EXPECT_EQ(link.Transcript(), poll);
    }
}

// The status display and a click on the panel start exchanges of their own
// (on a closed link: the question to open it, then the driver check). While
// a run holds the driver the button is refused with the run's message, and a
// click does nothing at all: no box, nothing sent, no poll.
TEST(SetonDlg, WhileARunHoldsTheDriverTheStatusDisplayIsRefusedAndAClickDoesNothing)
{
    using Action = std::function<void(CSetonDlg&)>;
    // Builds a press at (4, 4) in dialog coordinates with the matching screen position, delivered
    // straight to the dialog.
    auto press = [](Qt::MouseButton button) {
        return Action([button](CSetonDlg& d) {
            QMouseEvent event(QEvent::MouseButtonPress, QPointF(4, 4), d.mapToGlobal(QPointF(4, 4)), button, button,
                              Qt::NoModifier);
            QApplication::sendEvent(&d, &event);
        });
    };
    const struct {
        const char* name;
        Action act;
        std::vector<int> refusal;
    } cases[] = {
        {"status display", [](CSetonDlg& d) { d.GetDlgItemAs<QPushButton>(R::IDC_STATUS_DISPLAY)->click(); }, {62432}},
        {"left click", press(Qt::LeftButton), {}},
        {"context menu", [](CSetonDlg& d) { d.OnContextMenu(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(RvType::RP, SimLink::Port::Closed);
        CSetonDlg dlg(&link.dlg());
        dlg.Create();
        dlg.show();
        link.ClearTranscript();

        ScopedDriverHold hold(CDriverHold::Kind::Run);
        c.act(dlg);
        EXPECT_EQ(link.BoxIds(), c.refusal);
        EXPECT_TRUE(link.Transcript().isEmpty());
        // The closed port stays closed and the poll stays stopped, so nothing tried to open the
        // link.
        EXPECT_FALSE(link.dlg().IsPortOpen());
        EXPECT_FALSE(dlg.IsPolling());

        // Free again: the question to open the link comes, and OK prepares the driver.
        hold.Release();
        // Earlier boxes are cleared so that only the box raised after release is compared.
        link.boxes().Clear();
        link.boxes().Answer(IDOK);
        c.act(dlg);
        EXPECT_EQ(link.BoxIds(), std::vector<int>({3000}));
        // value(0) yields an empty string when nothing was sent, so the check fails cleanly
        // instead of indexing an empty list.
        EXPECT_EQ(link.Transcript().value(0), "L88\r\n");
        EXPECT_TRUE(dlg.IsPolling());
    }
}
