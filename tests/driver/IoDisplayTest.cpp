// The live I/O display against the driver simulator: the poll of each series,
// the lamps of the three words, the driver preparation, the signal labels and
// the CC-Link readings; the dialog's timer, link check and monitor.
#include "driver/CCLinkMonitDlg.h"
#include "driver/ControlTextMap.h"
#include "driver/IoDisplayRules.h"
#include "driver/IohyoujiDlg.h"
#include "driver/RvTypeCodes.h"
#include "platform/DialogRunner.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "support/SimLink.h"
#include "DriverHold.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// On() and Off() are the two texts a lamp pair can show, loaded from the string table by id, so
// every expectation compares against whatever the table holds rather than fixed words.
QString On() { return LoadStringId(4083); }
QString Off() { return LoadStringId(4084); }

// The lamp pair shows on (1), off (0) or was never written (-1).
int Lamp(const ControlTextMap& view, int onId)
{
    // A pair whose on-half was never written returns -1, which keeps "never touched" apart from
    // "off"; the older-series check relies on this to see that the second emergency stop pair
    // stays blank.
    if (!view.HasText(onId))
        return -1;
    const QString on = view.GetText(onId);
    // The off-half always sits at onId + 1, so pairs take consecutive ids and the loops below step
    // by two, e.g. input lamp a = 3 is read at ids 206 and 207.
    const QString off = view.GetText(onId + 1);
    if (on == On() && off == Off())
        return 1;
    if (on == Off() && off == On())
        return 0;
    // Any other combination, such as both halves showing On(), is reported here and returns -2, a
    // value no expectation uses, so the calling EXPECT_EQ fails as well.
    ADD_FAILURE() << "lamp " << onId << " shows an inconsistent pair";
    return -2;
}

// view is declared before rules, so it is constructed first; that order matters because rules
// takes a reference to view in its initializer list.
struct Display {
    explicit Display(SimLink& link) : rules(&link.dlg(), view) {}
    ControlTextMap view;
    CIoDisplayRules rules;
};

// Words is the exact command list of one poll, in order: three "L2" word reads, plus "L9M 1022"
// for the newer series; transcripts are compared to it element by element.
QStringList Words(bool newGen)
{
    QStringList w = {"L2 E080008\r\n", "L2 E080004\r\n", "L2 5FFFFC0\r\n"};
    if (newGen)
        w << "L9M 1022\r\n";
    return w;
}

} // namespace

TEST(IoDisplay, OnePollOfEverySeries)
{
    // Each entry pairs a series code with the value IsNewGenType must report for it; only the
    // entries marked true should send the fourth read.
    const struct {
        std::int16_t type;
        bool newGen;
    } series[] = {{RvType::Old, false}, {RvType::D, false},  {RvType::K, false},  {RvType::QK, false},
                  {RvType::P, false},   {RvType::QP, false}, {RvType::RK, true},  {RvType::RP, true},
                  {RvType::NV, true},   {RvType::YP, true}};
    for (const auto& s : series) {
        SCOPED_TRACE(s.type);
        SimLink link(s.type);
        link.engine().SetIoWord("E080008", "0001");
        // With 1022 at "0000", its bit 1 is clear, which the new-series check at 264 expects to
        // show as lamp on.
        link.engine().SetMParam(1022, "0000");
        Display d(link);
        // PrepareDriver runs first so the rules know the series; its own traffic is then cleared
        // so the transcript holds only the poll's commands.
        d.rules.PrepareDriver();
        EXPECT_EQ(d.rules.IsNewGenType(), s.newGen);
        link.ClearTranscript();

        EXPECT_TRUE(d.rules.PollIo());
        EXPECT_EQ(link.Transcript(), Words(s.newGen));
        EXPECT_EQ(Lamp(d.view, 200), 1);   // input 5
        // The first word "0001" sets only bit 0, so lamp 200 (a = 0) is on and lamp 202 (a = 1) is
        // off.
        EXPECT_EQ(Lamp(d.view, 202), 0);
        if (s.newGen) {
            EXPECT_EQ(Lamp(d.view, 264), 1);   // second emergency stop: bit 1 is 0
        } else {
            // For older series the poll never reads 1022, so neither half of the pair is written
            // and both read as empty text.
            EXPECT_EQ(d.view.GetText(264), "");
            EXPECT_EQ(d.view.GetText(265), "");
        }
    }
}

TEST(IoDisplay, LampsOfTheThreeWords)
{
    SimLink link;
    Display d(link);
    // ShowIoWords takes the three words as hex text directly and sends nothing, so the lamp
    // mapping is checked without the link; lamp index a matches bit a of its word.
    d.rules.ShowIoWords("0001", "0000", "6000");
    // Inputs 5-18: only input 5, and input 17 by negative logic.
    for (int a = 0; a < 14; ++a)
        EXPECT_EQ(Lamp(d.view, 200 + 2 * a), a == 0 || a == 12 ? 1 : 0) << "input lamp " << a;
    // Outputs 33-48: only 44 and 45 (negative logic).
    for (int a = 0; a < 16; ++a)
        EXPECT_EQ(Lamp(d.view, 228 + 2 * a), a == 11 || a == 12 ? 1 : 0) << "output lamp " << a;
    // The third word "6000" lights both pairs 260 and 262; the later call with "0000" there turns
    // 260 off again.
    EXPECT_EQ(Lamp(d.view, 260), 1);
    EXPECT_EQ(Lamp(d.view, 262), 1);

    // Every bit of the digits, lowest digit last: "8421" sets bits 0, 5, 10, 15.
    d.rules.ShowIoWords("0000", "8421", "0000");
    for (int a = 0; a < 16; ++a) {
        const bool set = a == 0 || a == 5 || a == 10 || a == 15;
        // For the two negative-logic outputs the lamp is the inverse of the bit: a = 10 is set, so
        // its lamp is on; a = 11 is clear, so output 44 is also lit.
        EXPECT_EQ(Lamp(d.view, 228 + 2 * a), (a == 11 || a == 12) ? !set : set) << "output lamp " << a;
    }
    EXPECT_EQ(Lamp(d.view, 260), 0);
}

TEST(IoDisplay, APairIsRewrittenOnlyWhenItChanges)
{
    SimLink link;
    Display d(link);
    d.rules.ShowIoWords("0001", "0000", "0000");
    // ClearWrites zeroes the per-id write counters, so only the writes of the next calls are
    // counted.
    d.view.ClearWrites();
    d.rules.ShowIoWords("0001", "0000", "0000");
    // Sending the same word again writes neither half of pair 200, so a steady display is not
    // redrawn on each poll.
    EXPECT_EQ(d.view.Writes(200), 0);
    EXPECT_EQ(d.view.Writes(201), 0);
    d.rules.ShowIoWords("0000", "0000", "0000");
    // Once bit 0 clears, each half of the pair is written exactly once.
    EXPECT_EQ(d.view.Writes(200), 1);
    EXPECT_EQ(d.view.Writes(201), 1);
    EXPECT_EQ(Lamp(d.view, 200), 0);
}

TEST(IoDisplay, AShortWordLeavesTheLampsOfItsMissingDigits)
{
    SimLink link;
    Display d(link);
    // "FFFF" first lights every input except input 17, whose negative logic turns it off when its
    // bit is set.
    d.rules.ShowIoWords("FFFF", "0000", "0000");
    // A two-digit word only replaces the top digits; the lamps of the low bits keep the state
    // "FFFF" gave them.
    d.rules.ShowIoWords("00", "0000", "0000");
    // Digits 0 and 1 arrived (bits 8-15), digits 2 and 3 (bits 0-7) did not.
    for (int a = 0; a < 8; ++a)
        EXPECT_EQ(Lamp(d.view, 200 + 2 * a), 1) << a;
    // Bits 8-13 now read 0, so their lamps go off, except a = 12 (input 17), which by negative
    // logic comes on.
    for (int a = 8; a < 14; ++a)
        EXPECT_EQ(Lamp(d.view, 200 + 2 * a), a == 12 ? 1 : 0) << a;
}

TEST(IoDisplay, AFailedWordStopsThePollAndKeepsTheLamps)
{
    // The three reply forms that carry no value: the driver's "*", the link's "Com Err" and an
    // empty reply.
    for (const char* failure : {"*", "Com Err", ""}) {
        SCOPED_TRACE(failure);
        SimLink link(RvType::RP);
        link.engine().SetIoWord("E080008", "0001");
        Display d(link);
        // The series is set directly on m_typeMng rather than through PrepareDriver.
        d.rules.m_typeMng.SetType(RvType::RP);
        ASSERT_TRUE(d.rules.PollIo());
        link.engine().SetIoWord("E080008", "0000");
        // The first word now reads "0000", while the second word's reply is forced to fail; the
        // expected transcript shows that the third word and the 1022 read are never sent.
        link.engine().ForceReply("L2 E080004", failure);
        link.ClearTranscript();
        EXPECT_FALSE(d.rules.PollIo());
        EXPECT_EQ(link.Transcript(), QStringList({"L2 E080008\r\n", "L2 E080004\r\n"}));
        // Lamp 200 still shows 1 although this poll read "0000" for its word, so a failed poll
        // applies none of its words, not even those read before the failure.
        EXPECT_EQ(Lamp(d.view, 200), 1);
    }
}

TEST(IoDisplay, AFailedSecondEmergencyStopReplyLeavesItsLamp)
{
    SimLink link(RvType::NV);
    Display d(link);
    d.rules.m_typeMng.SetType(RvType::NV);
    // Read as a digit, "C" has bit 1 cleared (lamp on) and "*" set (lamp off):
    // each failure is tried where it would flip the lamp.
    const struct {
        const char* word;
        int lamp;
        const char* failure;
    } cases[] = {{"2000", 0, "Com Err"}, {"0000", 1, "*"}, {"0", 1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        link.engine().SetMParam(1022, c.word);
        ASSERT_TRUE(d.rules.PollIo());
        EXPECT_EQ(Lamp(d.view, 264), c.lamp);
        link.engine().ForceReply("L9M 1022", c.failure);
        EXPECT_TRUE(d.rules.PollIo());
        EXPECT_EQ(Lamp(d.view, 264), c.lamp);
    }
}

TEST(IoDisplay, ClosedLinkStopsThePollWithoutTraffic)
{
    // With the port closed nothing is sent: PollIo fails, and PrepareDriver writes string 4000
    // into control 1001.
    SimLink link(RvType::RP, SimLink::Port::Closed);
    Display d(link);
    EXPECT_FALSE(d.rules.PollIo());
    d.rules.PrepareDriver();
    EXPECT_EQ(d.view.GetText(1001), LoadStringId(4000));
    EXPECT_TRUE(link.Transcript().isEmpty());
}

TEST(IoDisplay, PreparationCorrectsTheProgramOutputParameterAndReadsTheInterfaceKind)
{
    {
        SimLink link(RvType::P);
        // Parameter 26 is preset to "2"; preparation reads it, writes "1" back with "L7 26 1" and
        // raises one warning box, 3001, formatted with the number 26.
        link.engine().SetParam(26, "2");
        Display d(link);
        d.rules.PrepareDriver();
        EXPECT_EQ(link.Transcript(), QStringList({"L88\r\n", "L9 26\r\n", "L7 26 1\r\n"}));
        ASSERT_EQ(link.boxes().Records().size(), 1u);
        const MessageBoxRecord& box = link.boxes().Records()[0];
        EXPECT_EQ(box.id, 3001);
        EXPECT_EQ(box.text, Format(LoadStringId(3001), 26));
        EXPECT_EQ(box.caption, LoadStringId(3072));
        EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(link.engine().Param(26), "1");
        EXPECT_EQ(d.view.GetText(1002), "P type");
        // The P series shows "P type" in control 1002 and leaves control 3 disabled.
        EXPECT_FALSE(d.view.IsEnabled(3));
    }
    {
        SimLink link(RvType::D);
        Display d(link);
        d.rules.PrepareDriver();
        // The D series reads parameter 32 instead, and with nothing to correct it sends no write
        // and shows no box.
        EXPECT_EQ(link.Transcript(), QStringList({"L88\r\n", "L9 32\r\n"}));
        EXPECT_TRUE(link.boxes().Records().empty());
    }
    // For YP the last command is "L9M 1020", whose reply is kept in m_strIfKind;
    // EnableTypeControls enables control 3 only for kind "2" and disables 1227 and 265 only for
    // kind "7".
    for (const char* kind : {"2", "3", "7"}) {
        SimLink link(RvType::YP);
        link.engine().SetInterfaceKind(kind);
        Display d(link);
        d.rules.PrepareDriver();
        d.rules.EnableTypeControls();
        EXPECT_EQ(link.Transcript().last(), "L9M 1020\r\n");
        EXPECT_EQ(d.rules.m_strIfKind, kind);
        EXPECT_EQ(d.view.IsEnabled(3), QString(kind) == "2") << kind;
        EXPECT_EQ(d.view.IsEnabled(1227), QString(kind) != "7") << kind;
        EXPECT_EQ(d.view.IsEnabled(265), QString(kind) != "7") << kind;
    }
    {
        SimLink link(RvType::QP);
        Display d(link);
        d.rules.PrepareDriver();
        d.rules.EnableTypeControls();
        // QP hides both new-series pairs 264/265 and the controls 1227 and 1228.
        for (int id : {1227, 1228, 264, 265})
            EXPECT_FALSE(d.view.IsShown(id)) << id;
        EXPECT_FALSE(d.view.IsEnabled(3));
    }
}

TEST(IoDisplay, LabelsFollowTheIoAssignment)
{
    SimLink link(RvType::NV);
    // BuildIoLabels draws the label texts from M parameters 52 and 36 and parameter 36; with these
    // values inputs 9 and 10 take their alternate texts.
    link.engine().SetMParam(52, "999");
    link.engine().SetMParam(36, "4");
    link.engine().SetParam(36, "4");
    Display d(link);
    d.rules.m_typeMng.SetType(RvType::NV);
    d.rules.BuildIoLabels();
    EXPECT_EQ(d.view.GetText(1321), LoadStringId(4439));   // input 9, alternate
    EXPECT_EQ(d.view.GetText(1215), LoadStringId(4085));   // input 10, alternate
    EXPECT_EQ(d.view.GetText(1220), "14 " + LoadStringId(4089));   // "Servo ON (Not)"
    EXPECT_EQ(d.view.GetText(1219), "18 " + LoadStringId(4094));
    EXPECT_EQ(d.view.GetText(1225), "50 " + LoadStringId(4102));
}

TEST(IoDisplay, FieldbusReadings)
{
    // ErrorText reads the reply as hex bits and joins one string per set bit: "33" sets bits 0, 1,
    // 4 and 5, giving 4103-4106 in order, and "0012" sets bits 1 and 4, giving 4104 and 4105.
    EXPECT_EQ(CIoDisplayRules::ErrorText("33"),
              LoadStringId(4103) + LoadStringId(4104) + LoadStringId(4105) + LoadStringId(4106));
    EXPECT_EQ(CIoDisplayRules::ErrorText("00"), "NO ALARM");
    EXPECT_EQ(CIoDisplayRules::ErrorText("0012"), LoadStringId(4104) + LoadStringId(4105));
    EXPECT_EQ(CIoDisplayRules::ErrorText("0C"), "");   // bits 2 and 3 name nothing

    const struct {
        const char* reply;
        const char* baud;
    } bauds[] = {{"00", "156kbps"}, {"01", "625kbps"}, {"102", "2.5Mbps"}, {"3", "5Mbps"},
                 {"04", "10Mbps"},  {"05", "ERR"},     {"-1", "ERR"}};
    for (const auto& b : bauds)
        EXPECT_EQ(CIoDisplayRules::BaudRateText(b.reply), b.baud) << b.reply;
    EXPECT_EQ(CIoDisplayRules::OccupiedText("004"), "4");
    EXPECT_EQ(CIoDisplayRules::StationText("1063"), "63");

    // A reply without a value never reads as a healthy station.
    for (const char* failure : {"*", "Com Err", ""}) {
        EXPECT_EQ(CIoDisplayRules::BaudRateText(failure), "ERR") << failure;
        EXPECT_EQ(CIoDisplayRules::ErrorText(failure), "ERR") << failure;
        EXPECT_EQ(CIoDisplayRules::OccupiedText(failure), "ERR") << failure;
        EXPECT_EQ(CIoDisplayRules::StationText(failure), "ERR") << failure;
    }
}

// ---------------------------------------------------------------------------
// The dialog.

TEST(IohyoujiDlg, CreateShowsTheSeriesControlsAndThePollRunsOnTimer2)
{
    SimLink link(RvType::RP);
    link.engine().SetInterfaceKind("2");
    // Interface kind "2" makes control 3 enabled after Create.
    link.engine().SetIoWord("E080004", "0800");   // output 44 bit set: Alarm1 off
    CIohyoujiDlg dlg(&link.dlg());
    dlg.Create();
    EXPECT_TRUE(dlg.GetDlgItem(3)->isEnabled());
    EXPECT_FALSE(dlg.IsPolling());   // the main frame starts it

    dlg.StartPolling();
    EXPECT_EQ(dlg.m_nTimerId, 2u);
    link.ClearTranscript();
    // Only timer id 2 polls; a tick of any other id sends nothing.
    dlg.OnTimer(1);   // another timer
    EXPECT_TRUE(link.Transcript().isEmpty());
    dlg.OnTimer(2);
    EXPECT_EQ(link.Transcript(), Words(true));
    // Ids 250/251 are output 44's pair (228 + 2·11); its set bit shows as off through negative
    // logic.
    EXPECT_EQ(dlg.GetDlgItemText(250), Off());
    EXPECT_EQ(dlg.GetDlgItemText(251), On());

    dlg.StopPolling();
    // StopPolling resets m_nTimerId to 0, and a later tick of id 2 sends nothing.
    EXPECT_EQ(dlg.m_nTimerId, 0u);
    link.ClearTranscript();
    dlg.OnTimer(2);
    EXPECT_TRUE(link.Transcript().isEmpty());
}

TEST(IohyoujiDlg, ATickDuringAnotherExchangeIsSkippedAndThePollGoesOn)
{
    SimLink link(RvType::RP);
    link.backend().SetDrainPolls(3);
    CIohyoujiDlg dlg(&link.dlg());
    dlg.StartPolling();
    // The tick is queued so it runs inside the Query's wait; the transcript holding only "L21"
    // shows it sent nothing, and the timer stays running with no box shown.
    QMetaObject::invokeMethod(&dlg, [&] { dlg.OnTimer(2); }, Qt::QueuedConnection);

    QString reply;
    EXPECT_TRUE(link.dlg().Query("L21\r\n", reply));
    EXPECT_EQ(reply, "M1");
    EXPECT_EQ(link.Transcript(), QStringList({"L21\r\n"}));
    EXPECT_TRUE(dlg.IsPolling());
    EXPECT_TRUE(link.boxes().Records().empty());
}

TEST(IohyoujiDlg, AFailedPollStopsTheTimer)
{
    SimLink link(RvType::K);
    CIohyoujiDlg dlg(&link.dlg());
    dlg.StartPolling();
    // Refusing the first word makes PollIo fail, and OnTimer responds by stopping the timer.
    link.engine().ForceRefusal("L2 E080008");
    dlg.OnTimer(2);
    EXPECT_FALSE(dlg.IsPolling());
}

TEST(IohyoujiDlg, DisplayButtonAsksToOpenAClosedLink)
{
    SimLink link(RvType::RP, SimLink::Port::Closed);
    CIohyoujiDlg dlg(&link.dlg());
    dlg.Create();
    // Cancelling box 3000 leaves the port closed, starts no poll and sends nothing.
    link.boxes().Answer(IDCANCEL);
    dlg.OnOK();
    EXPECT_EQ(link.BoxIds(), std::vector<int>({3000}));
    EXPECT_FALSE(dlg.IsPolling());
    EXPECT_TRUE(link.Transcript().isEmpty());

    link.boxes().Answer(IDOK);
    dlg.OnOK();
    EXPECT_TRUE(link.dlg().IsPortOpen());
    EXPECT_TRUE(dlg.IsPolling());
    // Confirming opens the port, prepares the driver again and starts the poll.
    EXPECT_EQ(link.Transcript().first(), "L88\r\n");   // the driver is prepared again

    // A click starts a stopped poll without asking.
    dlg.StopPolling();
    dlg.OnLButtonDown();
    EXPECT_TRUE(dlg.IsPolling());
    // Both 3000 boxes come from the two OnOK calls; the click added none.
    EXPECT_EQ(link.BoxIds(), std::vector<int>({3000, 3000}));
}

TEST(IohyoujiDlg, CloseStopsThePollAndHides)
{
    SimLink link(RvType::RP);
    CIohyoujiDlg dlg(&link.dlg());
    dlg.Create();
    dlg.show();
    dlg.StartPolling();
    // OnCancel stops the poll and hides the dialog instead of destroying it, so it can be shown
    // again.
    dlg.OnCancel();
    EXPECT_FALSE(dlg.IsPolling());
    EXPECT_FALSE(dlg.isVisible());
}

TEST(IohyoujiDlg, FieldbusMonitorStopsThePollWhileItIsOpen)
{
    SimLink link(RvType::RP);
    // The monitor reads these four M parameters in the order the transcript shows: "03" gives
    // 5Mbps, "02" occupies 2, "15" is the station and "01" sets error bit 0.
    link.engine().SetMParam(1101, "03");
    link.engine().SetMParam(1110, "02");
    link.engine().SetMParam(1102, "15");
    link.engine().SetMParam(1103, "01");
    ScriptedDialogs script;
    CIohyoujiDlg dlg(&link.dlg());
    dlg.StartPolling();
    bool pollingInside = true;
    script.On<CCCLinkMonitDlg>([&](CCCLinkMonitDlg& m) {
        pollingInside = dlg.IsPolling();
        EXPECT_EQ(m.GetDlgItemText(CCCLinkMonitDlg::IDC_BAUD), "5Mbps");
        EXPECT_EQ(m.GetDlgItemText(CCCLinkMonitDlg::IDC_OCCUPIED), "2");
        EXPECT_EQ(m.GetDlgItemText(CCCLinkMonitDlg::IDC_STATION), "15");
        EXPECT_EQ(m.m_strErrors, LoadStringId(4103));
        m.OnOK();
    });
    link.ClearTranscript();
    dlg.OnFieldbusStatus();
    // The poll is off while the modal monitor runs and back on once it closes.
    EXPECT_FALSE(pollingInside);
    EXPECT_TRUE(dlg.IsPolling());
    EXPECT_EQ(link.Transcript(),
              QStringList({"L9M 1101\r\n", "L9M 1110\r\n", "L9M 1102\r\n", "L9M 1103\r\n"}));
    EXPECT_EQ(script.Count("CCCLinkMonitDlg"), 1);
}

// While a run holds the driver the display's poll sends nothing, yet keeps
// its timer and reads again once the run lets go. A score table's hold
// leaves the poll reading.
TEST(IohyoujiDlg, WhileARunHoldsTheDriverThePollWaitsAndReadsAgainAfter)
{
    using Kind = CDriverHold::Kind;
    // A Run hold silences both ticks but keeps the timer running; a Table hold lets both ticks
    // read the full word list.
    for (Kind kind : {Kind::Run, Kind::Table}) {
        SCOPED_TRACE(kind == Kind::Run ? "run" : "table");
        SimLink link(RvType::RP);
        CIohyoujiDlg dlg(&link.dlg());
        dlg.Create();
        dlg.StartPolling();
        link.ClearTranscript();

        ScopedDriverHold hold(kind);
        dlg.OnTimer(CIohyoujiDlg::kPollTimerId);
        dlg.OnTimer(CIohyoujiDlg::kPollTimerId);
        EXPECT_EQ(link.Transcript(), kind == Kind::Run ? QStringList() : Words(true) + Words(true));
        EXPECT_TRUE(dlg.IsPolling());
        EXPECT_TRUE(link.BoxIds().empty());

        hold.Release();
        link.ClearTranscript();
        dlg.OnTimer(CIohyoujiDlg::kPollTimerId);
        // After Release the very next tick reads again, with no restart needed.
        EXPECT_EQ(link.Transcript(), Words(true));
    }
}

// "Display" and the fieldbus status start exchanges: while a run holds the
// driver they are refused with the run's message and send nothing; a click,
// which only wakes the poll, does nothing at all.
TEST(IohyoujiDlg, WhileARunHoldsTheDriverItsButtonsAreRefusedAndAClickDoesNothing)
{
    using Action = std::function<void(CIohyoujiDlg&)>;
    // refusal lists the box ids each action must raise under a Run hold; readsWhenFree tells which
    // actions send commands once the hold is gone.
    const struct {
        const char* name;
        Action act;
        std::vector<int> refusal;
        bool readsWhenFree;   // the signal names' parameters, the fieldbus status
    } cases[] = {
        {"display", [](CIohyoujiDlg& d) { d.GetDlgItemAs<QPushButton>(IDOK)->click(); }, {62432}, true},
        {"fieldbus status", [](CIohyoujiDlg& d) { d.OnFieldbusStatus(); }, {62432}, true},
        {"left click",
         [](CIohyoujiDlg& d) {
             // A real press event goes through sendEvent, so the dialog's own event dispatch is
             // exercised rather than OnLButtonDown directly.
             QMouseEvent event(QEvent::MouseButtonPress, QPointF(4, 4), d.mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&d, &event);
         },
         {}, false},
        {"context menu", [](CIohyoujiDlg& d) { d.OnContextMenu(); }, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(RvType::RP);
        link.engine().SetInterfaceKind("2");
        ScriptedDialogs script;
        script.OnEvery<CCCLinkMonitDlg>([](CCCLinkMonitDlg& m) { m.OnOK(); });
        CIohyoujiDlg dlg(&link.dlg());
        dlg.Create();
        dlg.show();
        link.ClearTranscript();

        ScopedDriverHold hold(CDriverHold::Kind::Run);
        c.act(dlg);
        EXPECT_EQ(link.BoxIds(), c.refusal);
        EXPECT_TRUE(link.Transcript().isEmpty());
        // Create alone does not start the poll, so under the hold it stays stopped.
        EXPECT_FALSE(dlg.IsPolling());
        EXPECT_EQ(script.Count("CCCLinkMonitDlg"), 0);

        // Free again: the poll starts, and the buttons read what they show.
        hold.Release();
        c.act(dlg);
        // After release each action starts the poll, but only "display" and the fieldbus status
        // send commands; the unchanged box list shows that no further box was raised.
        EXPECT_EQ(!link.Transcript().isEmpty(), c.readsWhenFree);
        EXPECT_TRUE(dlg.IsPolling());
        EXPECT_EQ(link.BoxIds(), c.refusal);
    }
}
