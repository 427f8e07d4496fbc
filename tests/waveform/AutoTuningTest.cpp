// The driver auto tuning: both entry points against the simulated driver,
// every dialog result, the waits, the gain-switch precondition and the motion
// wait; and the rules of the tuning dialogs themselves.
#include "editdata/TransferFixture.h"
#include "platform/DialogRunner.h"
#include "platform/StringTable.h"
#include "waveform/AutoThurnNVTypeDlg.h"
#include "waveform/AutoThurnRPTypeDlg.h"
#include "waveform/AutoTuningSequence.h"
#include "waveform/RvSpeedDoc.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Selects which entry point a TuningRun drives: Speed calls RunOnSpeedPage and Listing calls
// RunOnListing. Every scenario test loops over both values.
enum class Entry { Speed, Listing };

// Gives SCOPED_TRACE and failure messages a readable label, so a failing pass shows which entry it
// came from.
const char* Name(Entry e) { return e == Entry::Speed ? "speed page" : "listing"; }

// The listing stand-in remembers where the sequence's own commands begin:
// the dialog is made (and the listing rebuilt) right after identification.
class ListingView : public RecordingView {
public:
    // Keeps a reference to the link, so the link must outlive the view. TuningRun makes sure of
    // this by declaring its fixture before its view.
    explicit ListingView(SimLink& link) : m_link(link) {}
    // Runs the base rebuild first and then records the transcript length. For the listing entry,
    // Commands() therefore skips identification and everything else sent before the listing was
    // built.
    void BuildListing() override
    {
        RecordingView::BuildListing();
        // If the listing is rebuilt more than once, the last rebuild sets the mark.
        mark = m_link.Transcript().size();
    }
    // Stays 0 when the listing is never rebuilt, and then Commands() returns the whole transcript.
    qsizetype mark = 0;

private:
    SimLink& m_link;
};

// One command as the driver received it, with the virtual time it arrived.
struct Timed {
    // Read from link().clock().TickCount() inside the engine handler, so it is virtual time, and
    // tick differences between commands measure the sequence's waits.
    DWORD tick;
    QString command;
};

// One run of the tuning sequence against a simulated driver. The driver starts from known
// parameters, dialog answers are scripted, and every command is logged with its arrival tick.
class TuningRun {
public:
    // m_fixture is declared before m_view, so it is built first. That order matters because m_view
    // takes link(), a reference into m_fixture; swapping the declarations would hand the view a
    // link that is not yet built.
    TuningRun(Entry entry, std::int16_t type) : m_entry(entry), m_type(type), m_fixture(type), m_view(link())
    {
        sim::SimEngine& e = engine();
        // A gain switch at 00 lets Start pass its switch check for every type in kTypes.
        e.SetGainSwitch(QStringLiteral("00"));
        e.SetParam(101, QStringLiteral("0"));
        e.SetParam(102, QStringLiteral("0"));
        // 1.25, 40 and 3.5 are the values the Write result sends back, printed with six decimals,
        // for example "L7 81 40.000000".
        e.SetParam(80, QStringLiteral("1.25"));
        e.SetParam(81, QStringLiteral("40"));
        e.SetParam(82, QStringLiteral("3.5"));
        // Friction level 2 is what the driver holds; the angle is not.
        e.SetParam(87, QStringLiteral("1000"));
        // 0 differs from every type's level-3 angle in kTypes (700, 5500, 1500). Start writes the
        // angle only when it differs from the reading, so the angle command always appears in the
        // expected lists.
        e.SetParam(89, QStringLiteral("0"));
        // The actuator stands still unless a test says otherwise.
        e.ForceReply(QStringLiteral("L6"), QStringLiteral("12.000"), -1);
        // Logs each command with its tick and returns nullopt, so the simulator's own reply is
        // used. The motion test's handler returns a reply only for L6 in the same way.
        e.SetHandler([this](const QString& command) -> std::optional<QByteArray> {
            timed.push_back({link().clock().TickCount(), command});
            return std::nullopt;
        });
        // Gives the speed document the fixture's type, so the speed-page entry picks the same
        // dialog class as the listing entry.
        m_speed.GetTypeMng().SetType(type);
    }

    SimLink& link() { return m_fixture.link; }
    sim::SimEngine& engine() { return m_fixture.link.engine(); }
    ScriptedDialogs& dialogs() { return m_dialogs; }
    CRvSpeedDoc& speedDoc() { return m_speed; }
    CSBookWinDoc& editData() { return *m_fixture.doc; }
    ListingView& view() { return m_view; }

    // Queues the answer of the next dialog run, whatever class the type shows.
    void OnDialog(std::function<void(CAutoThurnDlg&)> f)
    {
        // Matches the dialog class the sequence builds: RP and YP share the RP dialog, NV has its
        // own, and every other type gets the base dialog. Queued answers are used in order, one
        // per dialog run, as the alarm-reset test's two answers show.
        switch (m_type) {
        case RvType::RP: case RvType::YP: m_dialogs.On<CAutoThurnRPTypeDlg>(std::move(f)); break;
        case RvType::NV: m_dialogs.On<CAutoThurnNVTypeDlg>(std::move(f)); break;
        default: m_dialogs.On<CAutoThurnDlg>(std::move(f)); break;
        }
    }
    // Presses the button of a result (-1: the dialog could not run).
    void Press(int result)
    {
        // Codes 1 to 4 press OK, Cancel, Write and Alarm Reset. Any other code, such as -1 or the
        // NV store code 5, ends the dialog with that value directly. Only one answer is queued, so
        // the dialog's next run is unscripted and counts as Close.
        OnDialog([result](CAutoThurnDlg& d) {
            switch (result) {
            case 1: d.OnOK(); break;
            case 2: d.OnCancel(); break;
            case 3: d.OnWrite(); break;
            case 4: d.OnAlarmReset(); break;
            default: d.EndDialog(result); break;
            }
        });
    }

    void Run()
    {
        // On the speed page the reconnect callback counts the call and resets the link's dialog,
        // and the identify callback only counts. The closed-port test checks both counters.
        if (m_entry == Entry::Speed) {
            CAutoTuningSequence::RunOnSpeedPage(
                m_speed, link().dlg(), nullptr,
                [this] {
                    ++reconnects;
                    link().dlg().Reset();
                },
                [this] { ++identifies; });
        } else {
            CAutoTuningSequence::RunOnListing(link().dlg(), editData(), m_view);
        }
    }

    // The sequence's own commands, without line ends.
    QStringList Commands()
    {
        QStringList out;
        const QStringList t = link().Transcript();
        // The listing entry starts at the view's mark; the speed entry starts at 0. Removing CRLF
        // lets the result be compared with plain literals.
        for (qsizetype i = m_entry == Entry::Listing ? m_view.mark : 0; i < t.size(); ++i)
            out << QString(t[i]).remove(QStringLiteral("\r\n"));
        return out;
    }
    // Message-box ids in the order they were shown.
    std::vector<int> Boxes() { return link().BoxIds(); }
    // Precondition: at least one box was shown. Callers use it only after a box is expected.
    const MessageBoxRecord& LastBox() { return link().boxes().Records().back(); }
    // nth counts only matching commands, because && skips the decrement on a mismatch. For
    // example, TickOf("L6", 1) passes over the first L6 and returns the second. If there is no
    // such arrival, it records a non-fatal failure and returns 0.
    DWORD TickOf(const QString& command, int nth = 0) const
    {
        for (const Timed& t : timed)
            if (t.command == command && nth-- == 0)
                return t.tick;
        ADD_FAILURE() << "no " << command.toStdString();
        return 0;
    }

    // Filled in arrival order by the handler installed in the constructor.
    std::vector<Timed> timed;
    // Times the speed page called the reconnect and identify callbacks. They stay 0 on the listing
    // entry.
    int reconnects = 0;
    int identifies = 0;

private:
    Entry m_entry;
    std::int16_t m_type;
    TransferTest m_fixture;
    ListingView m_view;
    CRvSpeedDoc m_speed;
    ScriptedDialogs m_dialogs;
};

// The commands each dialog pass sends before the dialog opens. The listing sends both the L9 and
// L9M forms of 80 to 82. The speed page sends L9M for NV and L9 for other types. The 83, 87, 88
// and 89 commands are the same for both entries.
QStringList Reads(Entry e, std::int16_t type)
{
    if (e == Entry::Listing)
        return {"L9 80", "L9M 80", "L9 81", "L9M 81", "L9 82", "L9M 82", "L9 83", "L9M 87", "L9 88", "L9 89"};
    if (type == RvType::NV)
        return {"L9M 80", "L9M 81", "L9M 82", "L9 83", "L9M 87", "L9 88", "L9 89"};
    return {"L9 80", "L9 81", "L9 82", "L9 83", "L9M 87", "L9 88", "L9 89"};
}

// The parts of the Start command list that depend on the type.
struct TypeCase {
    std::int16_t type;
    QStringList switchCheck;  // the gain-switch step of Start
    const char* angle;        // oscillation angle level 3 as the type writes it
    const char* response;     // the dialog's default response level
};

// Only tunable types appear here; K, QK and RK are checked separately as refused. The default
// response level is 5 for P and QP and 10 otherwise.
const TypeCase kTypes[] = {
    {RvType::P, {"L99 FFFF83B0 FFFF83B1"}, "L7 89 700", "L7 83 5"},
    {RvType::QP, {"L99 FFFF83B0 FFFF83B1"}, "L7 89 700", "L7 83 5"},
    {RvType::RP, {"L9M 1015"}, "L7 89 700", "L7 83 10"},
    {RvType::YP, {"L9M 1015"}, "L7 89 5500", "L7 83 10"},
    {RvType::NV, {"L7 101 0", "L7 102 0"}, "L7 89 1500", "L7 83 10"},
};

} // namespace

// For each entry, type and result, this checks the exact commands after identification, the
// message boxes, and how many times the dialog ran.
TEST(AutoTuning, EveryResultOnEveryTunableTypeFromBothEntries)
{
    for (Entry entry : {Entry::Speed, Entry::Listing}) {
        for (const TypeCase& c : kTypes) {
            const bool nv = c.type == RvType::NV;
            const QStringList reads = Reads(entry, c.type);
            // Only the NV type's first pass reads 101 and 102 first. Each pass ends with L1. For
            // example, the NV pass on the speed page is L9 101, L9 102, the seven L9M/L9 commands,
            // then L1.
            const QStringList first = (nv ? QStringList{"L9 101", "L9 102"} : QStringList{}) + reads + QStringList{"L1"};
            // A pass after an action repeats the reads without NV's 101/102 reads.
            const QStringList again = reads + QStringList{"L1"};
            struct Expected {
                int result;
                QStringList commands;
                std::vector<int> boxes;
            };
            // Cancel and -1 stop after the first pass. Alarm Reset sends S7 and L1 without a fresh
            // set of reads. Start and Write are followed by a full second pass.
            std::vector<Expected> expected = {
                {1, first + c.switchCheck + QStringList{"M5", c.angle, c.response, "L6", "L6", "L1", "M1"} + again,
                 {3009, 3010, 3011}},
                {2, first, {}},
                {-1, first, {}},
                {3, first + QStringList{"L7 80 1.250000", "L7 81 40.000000", "L7 82 3.500000"} + again, {}},
                {4, first + QStringList{"S7", "L1"}, {}},
            };
            // The NV store path writes G1 as 8 and G2 as 0, the default pair the NV dialog opens
            // with when the switch is at 0-0.
            if (nv)
                expected.push_back({5, first + QStringList{"L21", "L7 101 8", "L7 102 0"} + again, {3077, 3030}});
            for (const Expected& x : expected) {
                SCOPED_TRACE(testing::Message() << Name(entry) << " type " << c.type << " result " << x.result);
                TuningRun run(entry, c.type);
                run.Press(x.result);
                run.Run();
                EXPECT_EQ(run.Commands(), x.commands);
                EXPECT_EQ(run.Boxes(), x.boxes);
                // The dialog ran once more after an action, and never after Close.
                const int runs = x.result == 2 || x.result == -1 ? 1 : 2;
                EXPECT_EQ(static_cast<int>(run.dialogs().Records().size()), runs);
            }
        }
    }
}

TEST(AutoTuning, StartWaitsOnTheClockAndTheDriverTunesItself)
{
    TuningRun run(Entry::Speed, RvType::RP);
    // Without forced replies the simulator's own positions are used. SetMode(1) gives a starting
    // mode that must come back at the end.
    run.engine().ClearForcedReplies();   // the simulated actuator really moves
    run.engine().SetMode(1);
    run.Press(1);
    // Filled by the second, unscripted-by-Press dialog run, so it holds the values shown after
    // tuning.
    double shownAfter[3] = {};
    run.OnDialog([&](CAutoThurnDlg& d) {
        shownAfter[0] = d.m_dPrm80;
        shownAfter[1] = d.m_dPrm81;
        shownAfter[2] = d.m_dPrm82;
        d.OnCancel();
    });
    run.Run();

    // Worked timing from M5: the angle comes at 500 and the response level at 2000. A 6 s wait
    // reaches 8000, and the first motion test reads at 9000 and 10000.
    const DWORD m5 = run.TickOf(QStringLiteral("M5"));
    EXPECT_EQ(run.TickOf(QStringLiteral("L7 89 700")) - m5, 500u);
    EXPECT_EQ(run.TickOf(QStringLiteral("L7 83 10")) - m5, 2000u);
    // Then 6 s, and each motion test reads the position twice, a second apart.
    EXPECT_EQ(run.TickOf(QStringLiteral("L6"), 0) - m5, 9000u);
    EXPECT_EQ(run.TickOf(QStringLiteral("L6"), 1) - m5, 10000u);
    const QStringList commands = run.Commands();
    const qsizetype l6 = commands.count(QStringLiteral("L6"));
    EXPECT_EQ(l6 % 2, 0);
    // With one motion test, l6 is 2, so the second pass's L1 arrives at 8000 + 2 × 1000 = 10000,
    // the same tick as the last L6.
    EXPECT_EQ(run.TickOf(QStringLiteral("L1"), 1) - m5, 8000u + static_cast<DWORD>(l6) * 1000u);
    EXPECT_EQ(run.Boxes(), std::vector<int>({3009, 3010, 3011}));
    EXPECT_EQ(run.LastBox().caption, LoadStringId(3072));
    EXPECT_EQ(run.LastBox().Icon(), MB_ICONINFORMATION);
    // The driver set its gains; the servo is back on; the dialog shows them.
    EXPECT_NE(run.engine().Param(82), QStringLiteral("3.5"));
    EXPECT_EQ(run.engine().Mode(), 1);
    EXPECT_DOUBLE_EQ(shownAfter[2], run.engine().Param(82).toDouble());
    EXPECT_EQ(run.speedDoc().m_autoTunePrm[2], run.engine().Param(82));
}

// WaitMotionEnd returns 1 when two readings differ by more than 0.01, whichever one is higher. A
// 0.010 difference counts as still. Each call sleeps 2000 ms whatever it returns.
TEST(AutoTuning, MotionWaitTakesEitherDirectionAndGivesUpAfter101Tests)
{
    SimLink link(RvType::RP);
    const struct {
        const char *first, *second;
        int moving;
    } cases[] = {
        {"10.000", "12.000", 1},   // moving up counts as moving
        {"12.000", "10.000", 1},
        {"12.000", "12.010", 0},   // within 0.01
        {"12.000", "12.000", 0},
    };
    for (const auto& c : cases) {
        // Two queued replies per case, used by the two reads of a single call.
        link.engine().ForceReply(QStringLiteral("L6"), QString::fromLatin1(c.first));
        link.engine().ForceReply(QStringLiteral("L6"), QString::fromLatin1(c.second));
        const DWORD before = link.Slept();
        EXPECT_EQ(WaitMotionEnd(link.dlg()), c.moving) << c.first << " " << c.second;
        EXPECT_EQ(link.Slept() - before, 2000u);
    }

    // A position that never settles: the sequence stops testing after 101 tests.
    TuningRun run(Entry::Speed, RvType::YP);
    run.engine().ClearForcedReplies();
    int n = 0;
    // Each L6 gets a larger number, so every motion test sees movement and the loop runs to its
    // limit: 101 tests × 2 reads = 202.
    run.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
        if (command == u"L6")
            return QByteArray::number(++n) + "\r\n";
        return std::nullopt;
    });
    run.Press(1);
    run.Run();
    EXPECT_EQ(run.Commands().count(QStringLiteral("L6")), 202);
}

// Each setup leaves the gain switch nonzero or unreadable. Start must then warn, send no M5, and
// reopen the dialog.
TEST(AutoTuning, GainSwitchThatIsNotOrCannotBeReadAsZeroStopsStart)
{
    const struct {
        std::int16_t type;
        std::function<void(sim::SimEngine&)> setUp;
        const char* why;
    } cases[] = {
        {RvType::RP, [](sim::SimEngine& e) { e.SetGainSwitch(QStringLiteral("80")); }, "switch at 8-0"},
        {RvType::YP, [](sim::SimEngine& e) { e.ForceRefusal(QStringLiteral("L9M 1015")); }, "refused"},
        {RvType::RP, [](sim::SimEngine& e) { e.ForceReply(QStringLiteral("L9M 1015"), QString()); }, "empty"},
        {RvType::P, [](sim::SimEngine& e) { e.SetGainSwitch(QStringLiteral("02")); }, "P at 0-2"},
        {RvType::QP,
         [](sim::SimEngine& e) {
             // A reply whose third line is only the first address.
             e.ForceReplyLines(QStringLiteral("L99 FFFF83B0 FFFF83B1"),
                               {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("FFFF83B0")});
         },
         "short memory line"},
        {RvType::P,
         [](sim::SimEngine& e) {
             e.ForceReplyLines(QStringLiteral("L99 FFFF83B0 FFFF83B1"),
                               {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("*")});
         },
         "refused memory read"},
    };
    for (Entry entry : {Entry::Speed, Entry::Listing}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << Name(entry) << " " << c.why);
            TuningRun run(entry, c.type);
            c.setUp(run.engine());
            run.Press(1);
            run.Run();
            EXPECT_EQ(run.Boxes(), std::vector<int>({3008}));
            EXPECT_EQ(run.LastBox().Icon(), MB_ICONWARNING);
            EXPECT_EQ(run.LastBox().caption,
                      entry == Entry::Speed ? LoadStringId(3072) : QStringLiteral("Message"));
            EXPECT_FALSE(run.Commands().contains(QStringLiteral("M5")));
            EXPECT_EQ(run.dialogs().Records().size(), 2u);   // back to the dialog
        }
    }

    // A switch the previous pass read as 0-0 does not let a refused reading pass.
    TuningRun run(Entry::Speed, RvType::RP);
    run.Press(1);
    run.engine().ForceRefusal(QStringLiteral("L9M 1015"), 1);
    run.Run();
    EXPECT_EQ(run.Boxes(), std::vector<int>({3008}));
}

TEST(AutoTuning, NvSwitchThatCannotBeClearedOrReadAndTypesThatCannotTune)
{
    for (Entry entry : {Entry::Speed, Entry::Listing}) {
        SCOPED_TRACE(Name(entry));
        {
            TuningRun run(entry, RvType::NV);
            // This refuses the write that clears G2, one of the two NV switch-check writes in
            // kTypes.
            run.engine().ForceRefusal(QStringLiteral("L7 102 0"));
            run.Press(1);
            run.Run();
            EXPECT_EQ(run.Boxes(), std::vector<int>({3081}));
            EXPECT_FALSE(run.Commands().contains(QStringLiteral("M5")));
            EXPECT_EQ(run.dialogs().Records().size(), 2u);
        }
        {
            // An unreadable G1 ends the command with the reader's message.
            TuningRun run(entry, RvType::NV);
            // The NV reading happens before any dialog, so the command ends without one.
            run.engine().SetParam(101, QStringLiteral("x"));
            run.Run();
            EXPECT_EQ(run.Boxes(), std::vector<int>({3080}));
            EXPECT_TRUE(run.dialogs().Records().empty());
        }
        // These types get a single warning and no dialog. An empty Commands() on the speed entry
        // means nothing at all was sent.
        for (std::int16_t type : {RvType::K, RvType::QK, RvType::RK}) {
            TuningRun run(entry, type);
            run.Run();
            EXPECT_EQ(run.Boxes(), std::vector<int>({4792})) << type;
            EXPECT_EQ(run.LastBox().Icon(), MB_ICONWARNING);
            EXPECT_TRUE(run.dialogs().Records().empty());
            EXPECT_TRUE(run.Commands().isEmpty());
        }
    }
}

TEST(AutoTuning, ConfirmationsAlarmsAndTheServo)
{
    {
        // Cancel before the servo goes off: nothing written.
        TuningRun run(Entry::Speed, RvType::RP);
        // Box answers are used in order, one per confirmation.
        run.link().boxes().Answer(IDCANCEL);
        run.Press(1);
        run.Run();
        EXPECT_FALSE(run.Commands().contains(QStringLiteral("M5")));
        EXPECT_EQ(run.dialogs().Records().size(), 2u);
    }
    {
        // Cancel at the oscillation warning: the servo stays off, no tuning.
        TuningRun run(Entry::Listing, RvType::RP);
        run.link().boxes().Answer(IDOK);
        run.link().boxes().Answer(IDCANCEL);
        run.Press(1);
        run.Run();
        const QStringList commands = run.Commands();
        EXPECT_TRUE(commands.contains(QStringLiteral("M5")));
        EXPECT_FALSE(commands.contains(QStringLiteral("L7 83 10")));
        // M5 leaves the simulated mode at 5, and Cancel ends before M1 would restore it.
        EXPECT_EQ(run.engine().Mode(), 5);
    }
    for (Entry entry : {Entry::Speed, Entry::Listing}) {
        // An alarm after tuning: the servo stays off.
        TuningRun run(entry, RvType::YP);
        run.Press(1);
        // Raises an alarm as soon as the response level is written. This handler stands in for the
        // constructor's, so timed is not needed here.
        run.engine().SetHandler([&run](const QString& command) -> std::optional<QByteArray> {
            if (command == u"L7 83 10")
                run.engine().SetAlarms({QStringLiteral("41")});
            return std::nullopt;
        });
        run.Run();
        EXPECT_FALSE(run.Commands().contains(QStringLiteral("M1")));
        EXPECT_EQ(run.Boxes().back(), 3012);
        EXPECT_EQ(run.LastBox().Icon(), MB_ICONWARNING);
        if (entry == Entry::Speed) {
            EXPECT_EQ(run.LastBox().text, LoadStringId(3012));
            EXPECT_EQ(run.LastBox().caption, LoadStringId(3072));
        } else {
            // Only the listing puts the alarm status text in front of the message, and it uses
            // caption 3053.
            EXPECT_EQ(run.LastBox().text, QStringLiteral("ALM4 \n") + LoadStringId(3012));
            EXPECT_EQ(run.LastBox().caption, LoadStringId(3053));
        }
    }
}

TEST(AutoTuning, LevelsAreWrittenOnlyWhenTheyDifferFromTheReading)
{
    // Friction level 3 is 1500 on the RP type; the angle level equals the reading.
    TuningRun run(Entry::Speed, RvType::RP);
    // 700 equals the RP type's level-3 angle, so the angle write is skipped.
    run.engine().SetParam(89, QStringLiteral("700"));
    run.OnDialog([](CAutoThurnDlg& d) {
        // On the RP type, level 3 writes 1500 against the 1000 reading, which is level 2.
        d.GetDlgItemAs<QSlider>(1327)->setValue(3);
        d.OnOK();
    });
    run.Run();
    const QStringList commands = run.Commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("L7 87 1500")));
    EXPECT_FALSE(commands.filter(QStringLiteral("L7 89")).size());

    // A reading that failed is an empty text (level 1): any level is written.
    TuningRun refused(Entry::Listing, RvType::RP);
    // The empty reading makes the dialog open at level 1. OK then writes 500, which differs from
    // any reading.
    refused.engine().ForceRefusal(QStringLiteral("L9M 87"));
    refused.Press(1);
    refused.Run();
    EXPECT_TRUE(refused.Commands().contains(QStringLiteral("L7 87 500")));
}

TEST(AutoTuning, AlarmResetSkipsTheReadingsButShowsTheNewAlarmStatus)
{
    TuningRun run(Entry::Speed, RvType::RP);
    // The first run shows "ALMC " from this alarm, and the run after S7 shows "NO ALARM".
    run.engine().SetAlarms({QStringLiteral("C1")});
    QStringList alarms;
    run.OnDialog([&](CAutoThurnDlg& d) {
        alarms << d.m_strAlarm;
        d.OnAlarmReset();
    });
    run.OnDialog([&](CAutoThurnDlg& d) {
        alarms << d.m_strAlarm;
        d.OnCancel();
    });
    run.Run();
    EXPECT_EQ(alarms, QStringList({QStringLiteral("ALMC "), QStringLiteral("NO ALARM")}));
    // TickOf(L1, 1) is the second pass's L1. It comes 4000 ms after S7, so the sequence waits 4 s
    // after the reset.
    EXPECT_EQ(run.TickOf(QStringLiteral("L1"), 1) - run.TickOf(QStringLiteral("S7")), 4000u);
}

TEST(AutoTuning, AGainOutsideTheDialogsRangeDoesNotBlockAlarmResetOrWrite)
{
    // PRM81 may hold up to 512 on the RP type; the dialog's edit takes 0 to 256.
    const struct {
        int result;
        const char* sent;
    } cases[] = {{CAutoThurnDlg::kAlarmReset, "S7"}, {CAutoThurnDlg::kWrite, "L7 81 300.000000"}};
    for (Entry entry : {Entry::Speed, Entry::Listing}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << Name(entry) << " result " << c.result);
            TuningRun run(entry, RvType::RP);
            // 300 is above the dialog's 256 limit.
            run.engine().SetParam(81, QStringLiteral("300"));
            run.Press(c.result);
            run.Run();
            // Only the range message appears, its text names the limit, and the button's command
            // is still sent.
            ASSERT_EQ(run.Boxes(), std::vector<int>{61715});
            EXPECT_TRUE(run.LastBox().text.contains(QStringLiteral("256")));
            EXPECT_TRUE(run.Commands().contains(QString::fromLatin1(c.sent)));
            // Back to the dialog for the next pass, then Close (unscripted).
            ASSERT_EQ(run.dialogs().Records().size(), 2u);
            // The first run ended with the button's code, not with a failed check.
            EXPECT_EQ(run.dialogs().Records()[0].result, c.result);
        }
    }
}

TEST(AutoTuning, StoreOfTheNvGainSwitch)
{
    {
        TuningRun run(Entry::Speed, RvType::NV);
        // In mode 6 the store is refused with 3076 before either write. The "L7 10" filter would
        // catch both the 101 and 102 writes.
        run.engine().SetMode(6);
        run.Press(5);
        run.Run();
        EXPECT_EQ(run.Boxes(), std::vector<int>({3077, 3076}));
        EXPECT_EQ(run.LastBox().caption, QStringLiteral("Message"));
        EXPECT_TRUE(run.Commands().filter(QStringLiteral("L7 10")).isEmpty());
    }
    {
        TuningRun run(Entry::Speed, RvType::NV);
        // Even when the 101 write is refused, the 102 write is still tried, and the run ends with
        // 3031.
        run.engine().ForceRefusal(QStringLiteral("L7 101 *"));
        run.Press(5);
        run.Run();
        EXPECT_EQ(run.Boxes(), std::vector<int>({3077, 3031}));
        // Both writes were tried.
        EXPECT_EQ(run.Commands().filter(QStringLiteral("L7 10")).size(), 2);
    }
    {
        // The stored pair becomes the "before" pair.
        TuningRun run(Entry::Speed, RvType::NV);
        int before = -1;
        run.OnDialog([](CAutoThurnDlg& d) {
            // A -1 step raises G2 from 0 to 1. The dialog test shows -1 counting up to 15 and +1
            // down to 0.
            static_cast<CAutoThurnNVTypeDlg&>(d).OnG2Spin(-1);
            d.EndDialog(CAutoThurnDlg::kStore);
        });
        run.OnDialog([&](CAutoThurnDlg& d) {
            before = d.m_nG2Before;
            d.OnCancel();
        });
        run.Run();
        EXPECT_TRUE(run.Commands().contains(QStringLiteral("L7 102 1")));
        EXPECT_EQ(run.Boxes(), std::vector<int>({3077, 3030}));
        EXPECT_EQ(before, 1);
        EXPECT_EQ(run.engine().Param(102), QStringLiteral("1"));
    }
}

// A switch at 3-4 opens the dialog in Manual. Start clears the switch, and then the entries differ
// on the next run.
TEST(AutoTuning, NvDialogPairsAfterClearingDifferByEntry)
{
    for (Entry entry : {Entry::Speed, Entry::Listing}) {
        TuningRun run(entry, RvType::NV);
        run.engine().SetParam(101, QStringLiteral("3"));
        run.engine().SetParam(102, QStringLiteral("4"));
        std::vector<std::pair<int, int>> before, after;
        int method = -1;
        run.OnDialog([&](CAutoThurnDlg& d) {
            method = d.m_nMethod;
            before.emplace_back(d.m_nG1Before, d.m_nG2Before);
            after.emplace_back(d.m_nG1, d.m_nG2);
            // Start is on the Auto side.
            static_cast<CAutoThurnNVTypeDlg&>(d).OnMethod(0);
            d.OnOK();
        });
        run.OnDialog([&](CAutoThurnDlg& d) {
            before.emplace_back(d.m_nG1Before, d.m_nG2Before);
            after.emplace_back(d.m_nG1, d.m_nG2);
            d.OnCancel();
        });
        run.Run();
        EXPECT_EQ(method, 1) << Name(entry);   // a switch not at 0-0 opens in Manual
        EXPECT_EQ(before[0], std::make_pair(3, 4));
        EXPECT_EQ(after[0], std::make_pair(3, 4));
        // The speed page shows the pairs it read before clearing. The listing shows the cleared
        // 0-0 as "before" and the default 8-0 as the working pair.
        if (entry == Entry::Speed) {
            EXPECT_EQ(before[1], std::make_pair(3, 4));
            EXPECT_EQ(after[1], std::make_pair(3, 4));
        } else {
            EXPECT_EQ(before[1], std::make_pair(0, 0));
            EXPECT_EQ(after[1], std::make_pair(8, 0));
        }
    }
}

TEST(AutoTuning, ListingShowsStoredOrWorkingGainsByMethod)
{
    TuningRun run(Entry::Listing, RvType::NV);
    // 2 in parameter 101 opens the listing dialog in Manual, showing the L9M value 2.5 with the
    // working 1.25 as the alternate.
    run.engine().SetParam(101, QStringLiteral("2"));   // Manual
    run.engine().SetMParam(80, QStringLiteral("2.5"));
    double shown = 0, other = 0, afterAuto = 0;
    run.OnDialog([&](CAutoThurnDlg& d) {
        shown = d.m_dPrm80;
        other = d.m_dPrm80Alt;
        static_cast<CAutoThurnNVTypeDlg&>(d).OnMethod(0);
        afterAuto = d.m_dPrm80;
        // A second click on the chosen radio leaves the sets where they are.
        static_cast<CAutoThurnNVTypeDlg&>(d).OnMethod(0);
        EXPECT_DOUBLE_EQ(d.m_dPrm80, 1.25);
        d.OnCancel();
    });
    run.Run();
    EXPECT_DOUBLE_EQ(shown, 2.5);
    EXPECT_DOUBLE_EQ(other, 1.25);
    EXPECT_DOUBLE_EQ(afterAuto, 1.25);
    // The listing was rebuilt once, for the single dialog run.
    EXPECT_EQ(run.view().listings, 1);
}

TEST(AutoTuning, SpeedPageReadingsOutliveTheCommandAndClosedPortLoops)
{
    TuningRun run(Entry::Speed, RvType::RP);
    // A nonzero view flag must be cleared by the run.
    run.speedDoc().m_nTuneResultView = 1;
    run.Run();
    EXPECT_EQ(run.speedDoc().m_nTuneResultView, 0);
    // Index 7 holds the reading of 87, because the index is the parameter number minus 80.
    EXPECT_EQ(run.speedDoc().m_autoTunePrm[7], QStringLiteral("1000"));
    // Refused readings keep what the last run read.
    run.engine().ForceRefusal(QStringLiteral("L9M 87"));
    int friction = 0;
    run.OnDialog([&](CAutoThurnDlg& d) {
        friction = d.m_nFriction;
        d.OnCancel();
    });
    run.Run();
    // Level 2 comes from the 1000 kept from the first run, not from the refused reading.
    EXPECT_EQ(friction, 2);
    EXPECT_EQ(run.speedDoc().m_autoTunePrm[7], QStringLiteral("1000"));

    // A closed port: Cancel ends with nothing sent; OK reconnects.
    for (int answer : {IDCANCEL, IDOK}) {
        TuningRun closed(Entry::Speed, RvType::RP);
        closed.link().dlg().DisConnect();
        // Clearing the transcript makes Commands() count only what was sent after the disconnect.
        closed.link().ClearTranscript();
        closed.link().boxes().Answer(answer);
        closed.Run();
        EXPECT_EQ(closed.Boxes().front(), 3000);
        EXPECT_EQ(closed.reconnects, answer == IDOK ? 1 : 0);
        // Cancel at the closed-port box 3000 sends nothing. OK calls the reconnect and identify
        // callbacks once each and carries on.
        EXPECT_EQ(closed.Commands().isEmpty(), answer == IDCANCEL);
        EXPECT_EQ(closed.identifies, answer == IDOK ? 1 : 0);
    }
}

// ---------------------------------------------------------------- the dialogs

TEST(AutoTuningDialog, LevelsStopAtTheirLimitsBySpinAndArrowKeys)
{
    CAutoThurnNVTypeDlg d;
    // A -1 step raises the response level, so 31 reaches 32 after one step and stays there. Forty
    // +1 steps stop at 1.
    d.m_nResponse = 31;
    d.OnInitDialog();
    for (int i = 0; i < 3; ++i)
        d.OnSpinDelta(-1);
    EXPECT_EQ(d.m_nResponse, 32);
    EXPECT_EQ(d.GetDlgItemText(1494), QStringLiteral("32"));
    for (int i = 0; i < 40; ++i)
        d.OnSpinDelta(1);
    EXPECT_EQ(d.m_nResponse, 1);

    // The G1 edit takes arrow keys. From 14, Right and Up reach 15 and go no higher, and Left
    // stops at 1, so G1 runs from 1 to 15.
    QWidget* g1 = d.GetDlgItem(1522);
    const auto key = [](QWidget* w, Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    };
    d.m_nG1 = 14;
    d.UpdateData(FALSE);
    key(g1, Qt::Key_Right);
    key(g1, Qt::Key_Up);
    EXPECT_EQ(d.m_nG1, 15);
    for (int i = 0; i < 20; ++i)
        key(g1, Qt::Key_Left);
    EXPECT_EQ(d.m_nG1, 1);
    // G2 runs from 0 to 15, and +1 counts down.
    for (int i = 0; i < 20; ++i)
        d.OnG2Spin(1);
    EXPECT_EQ(d.m_nG2, 0);
    for (int i = 0; i < 20; ++i)
        d.OnG2Spin(-1);
    EXPECT_EQ(d.m_nG2, 15);

    // The base dialog's slider 1143 goes up to 9, and its default response level is 5.
    CAutoThurnDlg p;
    p.OnInitDialog();
    EXPECT_EQ(p.GetDlgItemAs<QSlider>(1143)->maximum(), 9);
    EXPECT_EQ(p.OnSpinDelta(-1), 0);
    EXPECT_EQ(p.m_nResponse, 5);
}

TEST(AutoTuningDialog, WriteAndAlarmResetEndEvenWhenAValueFailsItsCheck)
{
    const struct {
        void (CAutoThurnDlg::*press)();
        int result;
    } buttons[] = {{&CAutoThurnDlg::OnAlarmReset, CAutoThurnDlg::kAlarmReset},
                   {&CAutoThurnDlg::OnWrite, CAutoThurnDlg::kWrite}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.result);
        ScriptedMessageBoxes boxes;
        // The RP dialog checks item 1151 against 32.
        CAutoThurnRPTypeDlg d;
        d.OnInitDialog();
        // 40 fails that check, yet the dialog still ends with the button's own result.
        d.SetDlgItemText(1151, QStringLiteral("40"));   // integral gain above 32
        (d.*b.press)();
        // The range message, and the dialog ends all the same.
        ASSERT_EQ(boxes.Ids(), std::vector<int>{61715});
        EXPECT_TRUE(boxes.Records()[0].text.contains(QStringLiteral("32")));
        EXPECT_TRUE(d.IsEnded());
        EXPECT_EQ(d.GetModalResult(), b.result);
    }
}

TEST(AutoTuningDialog, NvMethodsDefaultsAndTheStoredFlag)
{
    CAutoThurnNVTypeDlg d;
    // A 0-0 switch opens in Auto with the default 8-0 working pair. Items 1518, 1536 and 1143
    // start hidden.
    d.SetGainSelection(0, 0);
    d.SetAfterValues(0, 0);
    d.OnInitDialog();
    EXPECT_EQ(d.m_nMethod, 0);
    EXPECT_EQ(std::make_pair(d.m_nG1, d.m_nG2), std::make_pair(8, 0));
    EXPECT_FALSE(d.GetDlgItem(1500)->isHidden());
    EXPECT_TRUE(d.GetDlgItem(1518)->isHidden());
    EXPECT_TRUE(d.GetDlgItem(1536)->isHidden());
    EXPECT_TRUE(d.GetDlgItem(1143)->isHidden());

    d.m_dPrm81 = 1;
    d.m_dPrm81Alt = 2;
    // Switching to Manual swaps each value with its alternate, so m_dPrm81 goes from 1 to 2, and
    // items 1500 and 1536 trade visibility.
    d.OnMethod(1);
    EXPECT_DOUBLE_EQ(d.m_dPrm81, 2);
    EXPECT_TRUE(d.GetDlgItem(1500)->isHidden());
    EXPECT_FALSE(d.GetDlgItem(1536)->isHidden());
    EXPECT_EQ(d.IsManualMethod(), 1);

    d.GetDlgItemAs<QSlider>(1327)->setValue(3);   // the level follows the slider at once
    EXPECT_EQ(d.m_nFriction, 3);
    d.m_nResponse = 20;
    // NV defaults are response 10, friction 2 and oscillation angle 3.
    d.SetDefaults();
    EXPECT_EQ(d.m_nResponse, 10);
    EXPECT_EQ(d.m_nFriction, 2);
    EXPECT_EQ(d.m_nOscAngle, 3);

    // After MarkStored, OnInitDialog leaves items 1517 and 1515 disabled.
    d.MarkStored();
    d.OnInitDialog();
    EXPECT_FALSE(d.GetDlgItem(1517)->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(1515)->isEnabled());

    // Write and its check boxes stay hidden in this dialog.
    EXPECT_TRUE(d.GetDlgItem(1155)->isHidden());
    EXPECT_TRUE(d.GetDlgItem(1148)->isHidden());
}
