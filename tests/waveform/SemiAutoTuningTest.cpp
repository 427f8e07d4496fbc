// The semi-automatic gain test: its command lines and waits on the virtual
// clock, its preconditions, the mode it returns to and the "Receiving..." box.
#include "platform/DialogRunner.h"
#include "platform/StringTable.h"
#include "support/SimLink.h"
#include "driver/RvTypeSpeedMng.h"
#include "waveform/SGainThurnDlg.h"
#include "waveform/SemiAutoTuning.h"

#include <QSlider>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// One command as the engine saw it, with the virtual-clock tick at its arrival, so tests can
// measure the waits between commands.
struct Timed {
    DWORD tick;
    QString command;
};

// A harness around one run of CSemiAutoTuning on a SimLink. It records every command with its
// tick, the tick of each 3004 box, the statuses shown and the monitor starts. It also lets a test
// decide when the capture counts as finished.
class SemiAuto {
public:
    explicit SemiAuto(std::int16_t type = RvType::RP) : link(type)
    {
        // These defaults get past every precondition: level 12, which the run sends back as "L7 83
        // 12", and mode 1.
        link.engine().SetParam(83, QStringLiteral("12"));
        link.engine().SetMode(1);
        // The handler only notes the command and its tick. Returning no reply of its own leaves
        // the answer to the engine.
        link.engine().SetHandler([this](const QString& command) -> std::optional<QByteArray> {
            timed.push_back({link.clock().TickCount(), command});
            return std::nullopt;
        });
        mng.SetType(type);
        hooks.startMonitor = [this] {
            ++monitorStarts;
            monitorTick = link.clock().TickCount();
            // Returning false stands for a monitor start that the user cancelled.
            return monitorStarted;
        };
        // The capture comes in while the user looks at the nth box.
        hooks.captureFinished = [this] { return static_cast<int>(receivingTicks.size()) >= boxesUntilCaptured; };
        hooks.setStatus = [this](const QString& s) { statuses << s; };
        // Resetting the dialog's link is how an OK on the closed-port question gets an open port.
        hooks.reconnect = [this] { link.dlg().Reset(); };
        link.boxes().OnBox([this](const MessageBoxRecord& r) {
            if (r.id == 3004)
                receivingTicks.push_back(link.clock().TickCount());
        });
    }

    // Each call builds a fresh CSemiAutoTuning over the same link, type manager and hooks.
    void Run() { CSemiAutoTuning(link.dlg(), mng, hooks).Run(); }
    QStringList Commands() const
    {
        QStringList out;
        // c is a copy, so remove does not change the transcript.
        for (QString c : link.Transcript())
            out << c.remove(QStringLiteral("\r\n"));
        return out;
    }
    DWORD TickOf(const QString& command, int nth = 0) const
    {
        // nth-- compares before it counts down, so nth 0 takes the first match and 1 takes the
        // second.
        for (const Timed& t : timed)
            if (t.command == command && nth-- == 0)
                return t.tick;
        // A missing command fails the test and gives tick 0.
        ADD_FAILURE() << "no " << command.toStdString();
        return 0;
    }
    int Count(int boxId) const
    {
        int n = 0;
        for (int id : link.BoxIds())
            n += id == boxId;
        return n;
    }

    SimLink link;
    CRvTypeSpeedMng mng;
    CSemiAutoTuning::Hooks hooks;
    ScriptedDialogs dialogs;
    std::vector<Timed> timed;
    std::vector<DWORD> receivingTicks;
    QStringList statuses;
    bool monitorStarted = true;
    int monitorStarts = 0;
    DWORD monitorTick = 0;
    int boxesUntilCaptured = 1;
};

// Scripts the next CSGainThurnDlg to take this angle and time as typed and close with OK, so the
// run does its own formatting.
void StartWith(ScriptedDialogs& dialogs, const char* angle, const char* time)
{
    dialogs.On<CSGainThurnDlg>([angle, time](CSGainThurnDlg& d) {
        d.SetDlgItemText(1171, QString::fromLatin1(angle));
        d.SetDlgItemText(1172, QString::fromLatin1(time));
        d.OnOK();
    });
}

} // namespace

TEST(SemiAutoTuning, OnePassSendsTheMovesAndWaitsOnTheClock)
{
    SemiAuto t;
    StartWith(t.dialogs, "90", "0.5");
    t.Run();
    const QStringList expected = {
        "L9 83", "L9M 1015", "L21", "L9M 80", "L9M 81", "L9M 82", "L9M 18",
        "L21", "M3", "L7 83 12", "S3 G91.1G105G11A-90f0.5", "S3 G91.1G105G11A90f0.5", "M1",
    };
    EXPECT_EQ(t.Commands(), expected);
    // Times are measured from the level write. Worked: the out move goes 500 ms later, and the
    // back move 600 ms after that, which is 0.5 s of move time plus 100 ms. M1 and the monitor
    // start follow another 600 ms on, at 1700, and the first Receiving box comes 500 ms after M1.
    const DWORD level = t.TickOf(QStringLiteral("L7 83 12"));
    EXPECT_EQ(t.TickOf(QStringLiteral("S3 G91.1G105G11A-90f0.5")) - level, 500u);
    EXPECT_EQ(t.TickOf(QStringLiteral("S3 G91.1G105G11A90f0.5")) - level, 1100u);
    EXPECT_EQ(t.TickOf(QStringLiteral("M1")) - level, 1700u);
    EXPECT_EQ(t.monitorTick - level, 1700u);
    ASSERT_EQ(t.receivingTicks.size(), 1u);
    EXPECT_EQ(t.receivingTicks[0] - level, 2200u);
    // One Receiving box with an information icon, then box 3005 as a yes/no question.
    EXPECT_EQ(t.link.BoxIds(), std::vector<int>({3004, 3005}));
    EXPECT_EQ(t.link.boxes().Records()[0].Icon(), MB_ICONINFORMATION);
    EXPECT_EQ(t.link.boxes().Records()[1].type, MB_YESNO | MB_ICONQUESTION);
    // The level and mode read before the pass are back at the end.
    EXPECT_EQ(t.link.engine().Param(83), QStringLiteral("12"));
    EXPECT_EQ(t.link.engine().Mode(), 1);
}

TEST(SemiAutoTuning, AngleIsWholeAndTimeHasOneDecimalWhileTheWaitsUseTheTime)
{
    // The command shows the angle whole and the time rounded to one decimal, but each wait is the
    // time as typed in milliseconds plus 100. Worked: 0.26 prints as 0.3 yet waits 260 + 100 =
    // 360, and 10 prints as 10.0 and waits 10100. Angle 0 still gets its minus sign on the out
    // move.
    const struct {
        const char *angle, *time, *out, *back;
        DWORD wait;
    } cases[] = {
        {"90", "0.1", "S3 G91.1G105G11A-90f0.1", "S3 G91.1G105G11A90f0.1", 200},
        {"360", "10", "S3 G91.1G105G11A-360f10.0", "S3 G91.1G105G11A360f10.0", 10100},
        {"45", "0.26", "S3 G91.1G105G11A-45f0.3", "S3 G91.1G105G11A45f0.3", 360},
        {"0", "0.25", "S3 G91.1G105G11A-0f0.3", "S3 G91.1G105G11A0f0.3", 350},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        SemiAuto t;
        StartWith(t.dialogs, c.angle, c.time);
        t.Run();
        const DWORD out = t.TickOf(QString::fromLatin1(c.out));
        EXPECT_EQ(t.TickOf(QString::fromLatin1(c.back)) - out, c.wait);
        // M1 follows the back move by the same wait, so it lands at twice the wait after the out
        // move.
        EXPECT_EQ(t.TickOf(QStringLiteral("M1")) - out, 2 * c.wait);
    }
}

TEST(SemiAutoTuning, OnlyAModeCommandIsSentBack)
{
    // Only M3, M6 and M10 are sent back as the mode to return to. A refusal, an error text, M7, a
    // reply with a second line or an empty reply leaves the back move as the last command.
    const struct {
        const char* reply;
        bool sentBack;
    } cases[] = {{"M3", true}, {"M6", true}, {"M10", true}, {"*", false}, {"Com Err", false},
                 {"M7", false}, {"M1\rL7 1 9", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        SemiAuto t;
        // The mode read before the move (the second "L21").
        t.link.engine().ForceReply(QStringLiteral("L21"), QStringLiteral("M1"));
        // Forced replies to one command are given in turn. The first L21 reads M1 and passes the
        // mode check, and the second reads the case's reply.
        t.link.engine().ForceReply(QStringLiteral("L21"), QString::fromLatin1(c.reply));
        StartWith(t.dialogs, "90", "0.5");
        t.Run();
        const QStringList commands = t.Commands();
        const QString last = commands.back();
        EXPECT_EQ(last != u"S3 G91.1G105G11A90f0.5", c.sentBack) << last.toStdString();
        if (c.sentBack) {
            EXPECT_EQ(last, QString::fromLatin1(c.reply));
        }
    }
}

TEST(SemiAutoTuning, PreconditionsEndTheCommand)
{
    // Each case fails one check, shows one warning box and opens no dialog. The command count
    // shows the order of the checks: the type is refused before anything is sent, the level after
    // one read, the gain switch after two and the mode after three.
    const struct {
        std::int16_t type;
        const char* level;
        const char* gainSwitch;
        int mode;
        int box;
        int commands;  // sent before the box
    } cases[] = {
        {RvType::RK, "12", "00", 1, 4804, 0},
        {RvType::QP, "12", "00", 1, 4804, 0},
        {RvType::NV, "0", "00", 1, 3078, 1},
        {RvType::YP, "12", "70", 1, 3079, 2},
        {RvType::RP, "12", "00", 5, 3097, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        SemiAuto t(c.type);
        t.link.engine().SetParam(83, QString::fromLatin1(c.level));
        t.link.engine().SetGainSwitch(QString::fromLatin1(c.gainSwitch));
        t.link.engine().SetMode(c.mode);
        t.Run();
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>({c.box}));
        EXPECT_EQ(t.link.boxes().Records()[0].Icon(), MB_ICONWARNING);
        EXPECT_EQ(t.Commands().size(), c.commands);
        EXPECT_TRUE(t.dialogs.Records().empty());
    }
    // An NV switch read with "L9 101" and "L9 102".
    SemiAuto nv(RvType::NV);
    // For NV the switch comes from parameters 101 and 102. Setting 101 to 2 fails the switch check
    // with the same box as YP's "70".
    nv.link.engine().SetParam(101, QStringLiteral("2"));
    nv.Run();
    EXPECT_EQ(nv.link.BoxIds(), std::vector<int>({3079}));
    EXPECT_EQ(nv.Commands(), QStringList({"L9 83", "L9 101", "L9 102"}));
}

TEST(SemiAutoTuning, ClosedPortAsksAndShowsTheStatus)
{
    SemiAuto t;
    // With the port closed, the run asks first and sends nothing. Cancel leaves status text 4000
    // shown.
    t.link.dlg().DisConnect();
    t.link.boxes().Answer(IDCANCEL);
    t.Run();
    EXPECT_EQ(t.link.BoxIds(), std::vector<int>({3000}));
    EXPECT_EQ(t.statuses, QStringList({LoadStringId(4000)}));
    EXPECT_TRUE(t.link.Transcript().isEmpty());

    SemiAuto ok;
    ok.link.dlg().DisConnect();
    ok.link.boxes().Answer(IDOK);
    ok.Run();
    // OK reconnects through the hook, clears the status and goes on with the first read.
    EXPECT_EQ(ok.statuses, QStringList({LoadStringId(4000), QString()}));
    EXPECT_EQ(ok.Commands().first(), QStringLiteral("L9 83"));
}

TEST(SemiAutoTuning, ReceivingBoxComesBackUntilTheCaptureIsIn)
{
    {
        SemiAuto t;
        // Three boxes are needed, and each comes back 100 ms after the one before.
        t.boxesUntilCaptured = 3;
        StartWith(t.dialogs, "90", "0.5");
        t.Run();
        ASSERT_EQ(t.receivingTicks.size(), 3u);
        EXPECT_EQ(t.receivingTicks[1] - t.receivingTicks[0], 100u);
        EXPECT_EQ(t.receivingTicks[2] - t.receivingTicks[1], 100u);
    }
    {
        SemiAuto t;
        // A capture that never finishes still stops the boxes, at 202 of them.
        t.boxesUntilCaptured = 100000;
        StartWith(t.dialogs, "90", "0.5");
        t.Run();
        EXPECT_EQ(t.Count(3004), 202);
    }
    {
        // A capture that came in during the wait after its start: no box
        // waits for it.
        SemiAuto t;
        t.boxesUntilCaptured = 0;
        StartWith(t.dialogs, "90", "0.5");
        t.Run();
        EXPECT_EQ(t.Count(3004), 0);
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>({3005}));
    }
    {
        SemiAuto t;
        t.monitorStarted = false;   // the graph number was cancelled
        StartWith(t.dialogs, "90", "0.5");
        t.Run();
        // Without a monitor there is no capture to wait for, so no Receiving box is shown.
        EXPECT_EQ(t.Count(3004), 0);
        EXPECT_EQ(t.monitorStarts, 1);
    }
}

TEST(SemiAutoTuning, EachPassReadsAgainAndKeepsTheLastAcceptedMove)
{
    SemiAuto t;
    // The value set here shows up in dialog item 1152.
    t.link.engine().SetMParam(81, QStringLiteral("55.5"));
    t.link.boxes().Answer(IDOK);     // Receiving...
    t.link.boxes().Answer(IDNO);     // not finished
    t.link.boxes().Answer(IDNO);     // after Close: not finished
    StartWith(t.dialogs, "30", "1.5");
    std::vector<std::pair<int, double>> shown;
    QString prm81;
    // The first later dialog edits the angle and then cancels. Both later dialogs must still show
    // 30 and 1.5, so a cancelled edit does not replace the last accepted move.
    t.dialogs.On<CSGainThurnDlg>([&](CSGainThurnDlg& d) {
        shown.emplace_back(d.m_nAngle, d.m_dTime);
        prm81 = d.GetDlgItemText(1152);
        d.SetDlgItemText(1171, QStringLiteral("120"));   // edited, then closed
        d.OnCancel();
    });
    t.dialogs.On<CSGainThurnDlg>([&](CSGainThurnDlg& d) {
        shown.emplace_back(d.m_nAngle, d.m_dTime);
        d.OnCancel();
    });
    t.Run();
    EXPECT_EQ(shown, (std::vector<std::pair<int, double>>{{30, 1.5}, {30, 1.5}}));
    EXPECT_EQ(prm81, QStringLiteral("55.5"));
    // There are three passes, and each ends in box 3005 and starts again with the L9 83 read.
    EXPECT_EQ(t.Count(3005), 3);
    EXPECT_EQ(t.Commands().count(QStringLiteral("L9 83")), 3);
}

TEST(SemiAutoTuning, DialogRefusesAGainOutsideOneToThirtyTwo)
{
    // The dialog runs alone with its message boxes scripted. Gains 0 and 33 are refused and leave
    // it open, and a time of 0.05 is refused too, so each refusal accounts for one of the three
    // boxes.
    ScriptedMessageBoxes boxes;
    CSGainThurnDlg d;
    d.m_nServoGain = 12;
    d.OnInitDialog();
    auto* slider = d.GetDlgItemAs<QSlider>(1170);
    EXPECT_EQ(slider->value(), 12);
    for (const char* bad : {"0", "33"}) {
        d.SetDlgItemText(1202, QString::fromLatin1(bad));
        d.OnOK();
        EXPECT_FALSE(d.IsEnded()) << bad;
        EXPECT_EQ(slider->value(), 12) << bad;   // the slider only follows 1 to 32
    }
    d.SetDlgItemText(1202, QStringLiteral("32"));
    EXPECT_EQ(slider->value(), 32);
    d.SetDlgItemText(1172, QStringLiteral("0.05"));
    d.OnOK();
    EXPECT_FALSE(d.IsEnded());
    d.SetDlgItemText(1172, QStringLiteral("2"));
    d.OnOK();
    EXPECT_TRUE(d.IsEnded());
    EXPECT_EQ(d.m_nServoGain, 32);
    EXPECT_EQ(boxes.Records().size(), 3u);
}
