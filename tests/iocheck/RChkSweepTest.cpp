// The resolver check sweep against the simulated driver on the virtual
// clock: start, steps through their states and pauses, readings, kind
// detection, the end of a sweep, stop, the end at once and link failures.
#include "RChkTestSupport.h"

#include "driver/MSCommDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"

#include <QList>
#include <QPair>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Adds CRLF to each command, in the form the link transcript records sent commands, so lists can
// be compared directly.
QStringList Lines(std::initializer_list<const char*> commands)
{
    QStringList out;
    for (const char* c : commands)
        out << QString::fromLatin1(c) + QStringLiteral("\r\n");
    return out;
}

// A page whose steps only record their angle, and end at once.
class CountingPage : public CRvRChkPage {
public:
    using CRvRChkPage::CRvRChkPage;
    // Records the angle and ends the step at once as Done, so each timer tick runs exactly one
    // step and sends nothing.
    void BeginStep(double angle) override
    {
        angles.push_back(angle);
        EndStep(StepEnd::Done);
    }
    std::vector<double> angles;
};

// The commands from the first that starts with trigger on.
QStringList From(const QStringList& sent, const QString& trigger)
{
    for (qsizetype i = 0; i < sent.size(); ++i)
        if (sent[i].startsWith(trigger))
            return sent.mid(i);
    return {};
}

} // namespace

// For each driver type, a sweep from 10 to 11 in steps of 1 is started. The test checks the
// start-up exchange, then runs its two steps and checks the end of the sweep.
TEST(RChkSweep, StartAndStepsByDriverType)
{
    const struct {
        std::int16_t type;
        int kind;
        QStringList identityAndKind;   // before "L89"
        QStringList step;              // one step where the actuator stands at its target
        // Virtual milliseconds from a step's first command to its last: 700 for the P, RP and K
        // types, and 2500 for D.
        DWORD stepPauses;              // from its first command to its last
    } cases[] = {
        {RvType::P, 2,
         Lines({"L88", "L9M 1006", "L9 26", "L88", "L2 0203FF8", "L2 0203FFE"}),
         Lines({"M3", "S3 G90.1A10.000F2", "L6", "M5", "L6", "L6", "L6", "M1", "L1", "L9m 90", "L6", "L9M 92",
                "L9M 95"}),
         700},
        {RvType::RP, 3,
         Lines({"L88", "L9M 1019", "L9M 1006", "L9 26", "L9M 1009", "L9M 97"}),
         Lines({"M3", "S3 G90.1A10.000F2", "L6", "M5", "L6", "L6", "L6", "M10", "L1", "L9m 90", "L6", "L9M 94",
                "L9M 92"}),
         700},
        // The older types settle for a second twice, read their values as
        // parameters and are not asked for parameter 90; the NC output is parameter 32.
        {RvType::D, 2,
         Lines({"L88", "L9 32", "L88", "L2 0007FF8"}),
         Lines({"M3", "S3 G90.1A10.000F2", "L6", "M5", "L6", "M1", "L1", "L6", "L9 48", "L9 49"}),
         2500},
        {RvType::K, 2,
         Lines({"L88", "L9 26", "L88", "L2 A007FF8", "L2 A007FFE"}),
         Lines({"M3", "S3 G90.1A10.000F2", "L6", "M5", "L6", "L6", "L6", "M1", "L1", "L9m 90", "L6", "L9M 92",
                "L9M 95"}),
         700},
    };
    for (const auto& c : cases) {
        SweepRig rig(c.type);
        rig.Range(10, 11, 1);
        // OnStart returns with the sweep running and its moves left to the timer. The link must
        // not have slept, and the step timer must be set.
        rig.page.OnStart();
        // The start's move is waited for from the timer: the edits are
        // disabled from here, and nothing is waited for in place.
        EXPECT_TRUE(rig.page.IsSweeping()) << c.type;
        EXPECT_FALSE(rig.controls.IsEnabled(1071));
        EXPECT_EQ(rig.controls.GetText(1001),
                  Format(LoadStringId(62455), LoadStringId(62450)));
        EXPECT_EQ(rig.link.Slept(), 0u) << c.type;
        ASSERT_TRUE(rig.Started()) << c.type;
        // The step timer runs every 500 ms; the step checks below expect each step to begin at a
        // multiple of 500 ms after timerSetAt.
        EXPECT_EQ(rig.timerMs, 500u);
        EXPECT_EQ(rig.doc.m_nResolverKind, c.kind) << c.type;
        // The identity and kind queries come first, then "L89" (the serial number read, as
        // ASerialReadThatFailsKeepsTheLastSerialNumber shows), then the start-up commands, which
        // end with "L7M 2 0.3".
        EXPECT_EQ(rig.link.Transcript(),
                  c.identityAndKind
                      + Lines({"L89", "M3", "L7M 1 5", "L7M 2 1", "S3 G105G10", "S3 G92.1A0", "S3 G90.1A10.000F2",
                               "L6", "L6", "L6", "L7M 2 0.3"}))
            << c.type;
        // These four controls are disabled for as long as the sweep runs; the checks below expect
        // them enabled again once it ends.
        for (int id : {1074, 1071, 1073, 1162})
            EXPECT_FALSE(rig.controls.IsEnabled(id));

        std::vector<DWORD> times;
        // Step returns the commands that one step sent and fills times with the tick at which each
        // was sent.
        EXPECT_EQ(rig.Step(&times), c.step) << c.type;
        ASSERT_EQ(times.size(), static_cast<size_t>(c.step.size()));
        EXPECT_EQ(times.back() - times.front(), c.stepPauses) << c.type;
        // The step began on a tick of the step timer.
        EXPECT_EQ((times.front() - rig.timerSetAt) % 500, 0u);
        EXPECT_EQ(rig.link.Slept(), 0u) << c.type;
        EXPECT_EQ(rig.doc.m_nRowCount, 1);
        EXPECT_EQ(rig.controls.GetText(1078), QStringLiteral("10.000"));

        // The next step begins on the first tick after this one ended.
        const DWORD firstEnded = times.back();
        // The second step is the last in the range 10 to 11, so it ends the sweep. It must start
        // after the first step ended, within one period and on a tick.
        rig.Step(&times);
        ASSERT_FALSE(times.empty());
        EXPECT_GT(times.front(), firstEnded);
        EXPECT_LE(times.front() - firstEnded, 500u);
        EXPECT_EQ((times.front() - rig.timerSetAt) % 500, 0u);
        EXPECT_FALSE(rig.page.IsSweeping());
        EXPECT_EQ(rig.doc.m_nRowCount, 2);
        EXPECT_EQ(rig.doc.m_pTarget[0], 10.0);
        EXPECT_EQ(rig.doc.m_pTarget[1], 11.0);
        EXPECT_NEAR(rig.doc.m_pMeasured[1], 11.0, 0.05);
        EXPECT_EQ(rig.doc.m_pAlarm[1], QStringLiteral("NO ALARM"));
        // The move text is always five characters long, for example "0.012".
        EXPECT_EQ(rig.doc.m_pMove[1].size(), 5);
        EXPECT_FALSE(rig.timerRunning);
        for (int id : {1074, 1071, 1073, 1162})
            EXPECT_TRUE(rig.controls.IsEnabled(id));
        EXPECT_FALSE(rig.controls.IsShown(1155));
        EXPECT_FALSE(rig.controls.IsShown(1157));
        EXPECT_TRUE(rig.controls.GetText(1001).isEmpty());
        // A clean sweep shows exactly one box, "Good !", and its text is also the judgement stored
        // in the document.
        EXPECT_EQ(rig.BoxTexts(), QStringList({"Good !"})) << c.type;
        EXPECT_EQ(rig.doc.m_strJudgement, QStringLiteral("Good !"));
        EXPECT_FALSE(rig.doc.m_strStartTime.isEmpty());
        // The start time, stop time and serial number in the document are the texts that controls
        // 1043, 1044 and 1021 show.
        EXPECT_EQ(rig.doc.m_strStartTime, rig.controls.GetText(1043));
        EXPECT_EQ(rig.doc.m_strStopTime, rig.controls.GetText(1044));
        EXPECT_FALSE(rig.doc.m_strStopTime.isEmpty());
        EXPECT_EQ(rig.doc.m_strSerialNo, rig.controls.GetText(1021));
        // No link operation may be left queued once the sweep has ended.
        EXPECT_FALSE(rig.link.dlg().HasOperations());
    }
}

// From -180 to 180 in steps of 1 there are 361 steps, counting both ends. The approach move to
// -170 is sent two commands after "S3 G92.1A0".
TEST(RChkSweep, FullTurnIs361StepsComingFromMinus170)
{
    SweepRig rig(RvType::P);
    EXPECT_EQ(rig.Run(-180, 180, 1), 361);
    const QStringList t = rig.link.Transcript();
    EXPECT_EQ(t.indexOf(QStringLiteral("S3 G90A-170F2\r\n")), t.indexOf(QStringLiteral("S3 G92.1A0\r\n")) + 2);
    EXPECT_TRUE(t.contains(QStringLiteral("S3 G90.1A-180.000F2\r\n")));
    EXPECT_EQ(rig.doc.m_nRowCount, 361);
    EXPECT_EQ(rig.doc.m_pTarget[0], -180.0);
    EXPECT_EQ(rig.doc.m_pTarget[360], 180.0);
    EXPECT_EQ(rig.BoxTexts(), QStringList({"Good !"}));
    QStringList counts;
    long long counted = 0;
    // The texts of labels 1079 to 1086, joined with two blanks, must equal the document's
    // histogram. Their sum plus label 1094 must be 361, so each step is counted exactly once.
    for (int id = 1079; id <= 1086; ++id) {
        counts << rig.controls.GetText(id);
        counted += rig.controls.GetText(id).toLongLong();
    }
    EXPECT_EQ(rig.doc.m_strHistogram, counts.join(QStringLiteral("  ")));
    EXPECT_EQ(counted + rig.controls.GetText(1094).toLongLong(), 361);

    // Already near -170: no approach move, the steps' timer runs at once.
    SweepRig near(RvType::P);
    near.link.engine().ForceReply(QStringLiteral("L6"), QStringLiteral("-166.000"));
    near.Range(-180, -179, 1);
    near.page.OnStart();
    EXPECT_FALSE(near.link.Transcript().contains(QStringLiteral("S3 G90A-170F2\r\n")));
    EXPECT_EQ(near.page.m_nTimerId, CRvRChkPage::kTimerId);
}

TEST(RChkSweep, StepCountsFollowTheDoubleAngle)
{
    const struct {
        double start, stop, step;
        int steps;
    } cases[] = {{-180, 180, 1, 361}, {-180, 180, 0.1, 3601}, {-360, 360, 0.1, 7200}, {10, 10, 1, 1}, {5, -5, 1, 1}};
    for (const auto& c : cases) {
        BasicSweepRig<CountingPage> rig(RvType::P);
        rig.Range(c.start, c.stop, c.step);
        rig.page.OnStart();
        ASSERT_TRUE(rig.Started());
        // CountingPage ends each step at once, so the loop ticks until the page clears its timer
        // id, which ends the sweep.
        while (rig.page.m_nTimerId != 0)
            rig.page.OnTimer(CRvRChkPage::kTimerId);
        EXPECT_EQ(static_cast<int>(rig.page.angles.size()), c.steps) << c.start << " " << c.step;
        // 999 rows at most: from the 1000th step on the last row is rewritten and not counted.
        EXPECT_EQ(rig.doc.m_nRowCount, std::min(c.steps, 999));
        EXPECT_EQ(rig.page.m_nRow, std::min(c.steps, 999));
        // No step goes past the stop angle. For the reversed range 5..-5 the bound is 5, the start
        // angle, since that is the only step.
        EXPECT_LE(rig.page.angles.back(), c.stop == -5 ? 5.0 : c.stop);
    }
}

// No command stops a move: Stop, or leaving the page, while a step is under
// way sends nothing; the step completes and counts, "Stopping..." is shown
// meanwhile, and then the sweep ends with its judgement.
TEST(RChkSweep, StopOrPageLeaveDuringAStepLetsTheStepCompleteAndCount)
{
    const struct {
        const char* name;
        bool leave;
        const char* during;   // the step's command the stop follows
    } cases[] = {
        {"stop during the move", false, "S3 G90.1A11.000F2"},
        {"page leave during the move", true, "S3 G90.1A11.000F2"},
        {"stop with the servo off", false, "M5"},
        {"page leave with the servo off", true, "M5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SweepRig rig(RvType::P);
        rig.Range(10, 20, 1);
        rig.page.OnStart();
        rig.Step();
        ASSERT_EQ(rig.doc.m_nRowCount, 1);
        rig.link.ClearTranscript();
        const QString during = QString::fromLatin1(c.during);
        ASSERT_TRUE(rig.AdvanceUntil([&] { return !From(rig.link.Transcript(), during).isEmpty(); }));
        const qsizetype sent = rig.link.Transcript().size();
        // OnStopRequest(0, 0) is the page-leave path; OnStop is the Stop button.
        if (c.leave)
            rig.page.OnStopRequest(0, 0);
        else
            rig.page.OnStop();
        // The stop sends no command of its own; it only marks the sweep as stopping and changes
        // the status text.
        EXPECT_EQ(rig.link.Transcript().size(), sent);
        EXPECT_TRUE(rig.page.IsSweeping());
        EXPECT_TRUE(rig.page.IsStopping());
        EXPECT_EQ(rig.controls.GetText(1001), LoadStringId(CRvRChkPage::IDS_STOPPING));
        EXPECT_TRUE(rig.BoxTexts().isEmpty());

        // Finish runs the virtual clock until the sweep is over.
        rig.Finish();
        // The step ran to its end, once, and counts.
        const QStringList step = rig.link.Transcript();
        // "M3" appears once, so the step was not started again. It still reaches "M1" (servo on
        // again) and its last reading "L9M 95", and its row makes two rows in all.
        EXPECT_EQ(step.count(QStringLiteral("M3\r\n")), 1);
        EXPECT_TRUE(step.contains(QStringLiteral("M1\r\n")));
        EXPECT_EQ(step.last(), QStringLiteral("L9M 95\r\n"));
        EXPECT_EQ(rig.doc.m_nRowCount, 2);
        EXPECT_EQ(rig.doc.m_pTarget[1], 11.0);
        EXPECT_FALSE(rig.timerRunning);
        EXPECT_EQ(rig.page.m_nStop, 1);
        EXPECT_EQ(rig.BoxTexts(), QStringList({"Good !"}));
        EXPECT_TRUE(rig.controls.GetText(1001).isEmpty());
        EXPECT_EQ(rig.doc.m_strStopTime, GetTimeStampText(1));
        // Later ticks and stops find no sweep.
        rig.link.ClearTranscript();
        // After the end, two seconds of ticks and another Stop send nothing and show no second
        // box.
        rig.Advance(2000);
        rig.page.OnStop();
        EXPECT_TRUE(rig.link.Transcript().isEmpty());
        EXPECT_EQ(rig.BoxTexts().size(), 1);
    }
}

// Stop while the actuator still goes to the start angle sends nothing new:
// the move completes, and the sweep ends with the judgement of nothing
// measured.
TEST(RChkSweep, StopDuringTheStartsMoveEndsOnceThePositionIsReached)
{
    // With the range 90 to 92 the page is in its start move right after OnStart, so the Stop lands
    // during that move.
    SweepRig rig(RvType::P);
    rig.Range(90, 92, 1);
    rig.page.OnStart();
    ASSERT_TRUE(rig.page.IsInStep());
    const qsizetype sent = rig.link.Transcript().size();
    rig.page.OnStop();
    EXPECT_EQ(rig.controls.GetText(1001), LoadStringId(CRvRChkPage::IDS_STOPPING));
    rig.Finish();
    const QStringList after = rig.link.Transcript().mid(sent);
    ASSERT_FALSE(after.isEmpty());
    // After the stop only position reads "L6" follow, until the actuator stands near 90, as
    // control 1077 shows.
    for (const QString& c : after)
        EXPECT_EQ(c, QStringLiteral("L6\r\n"));
    EXPECT_NEAR(rig.controls.GetText(1077).toDouble(), 90.0, 0.05);
    // Nothing was measured, so the verdict is "NG !" and no rows are kept.
    EXPECT_EQ(rig.BoxTexts(), QStringList({"NG !"}));
    EXPECT_EQ(rig.doc.m_nRowCount, 0);
    EXPECT_EQ(rig.doc.m_strStopTime, GetTimeStampText(1));
    EXPECT_TRUE(rig.controls.IsEnabled(1071));
    EXPECT_FALSE(rig.link.dlg().HasOperations());
}

TEST(RChkSweep, StopBeforeTheFirstStepIsNoGoodResult)
{
    SweepRig rig(RvType::P);
    rig.Range(10, 20, 1);
    rig.page.OnStart();
    ASSERT_TRUE(rig.Started());
    // Between steps Stop ends the sweep at once.
    rig.page.OnStop();
    EXPECT_FALSE(rig.page.IsSweeping());
    EXPECT_EQ(rig.BoxTexts(), QStringList({"NG !"}));
    EXPECT_EQ(rig.link.boxes().Records().back().Icon(), static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(rig.doc.m_strJudgement, QStringLiteral("NG !"));
    // With no rows, the first mean and deviation are shown as "-".
    EXPECT_EQ(rig.doc.m_strMean[0], QStringLiteral("-"));
    EXPECT_EQ(rig.doc.m_strDeviation[0], QStringLiteral("-"));
    EXPECT_EQ(rig.doc.m_nRowCount, 0);
    EXPECT_EQ(rig.doc.m_strStopTime, rig.controls.GetText(1044));

    // A stop without a sweep judges nothing again.
    rig.page.OnStop();
    EXPECT_EQ(rig.BoxTexts().size(), 1);
}

TEST(RChkSweep, StopButtonJudgesWhatWasMeasured)
{
    // Two RP steps, then Stop between steps: the two rows are judged "Good !". The histogram text
    // has two lines, and label 1129 shows the second mean.
    SweepRig rig(RvType::RP);
    rig.Range(10, 20, 1);
    rig.page.OnStart();
    rig.Step();
    rig.Step();
    ASSERT_FALSE(rig.page.IsInStep());
    rig.page.OnStop();
    EXPECT_EQ(rig.doc.m_nRowCount, 2);
    EXPECT_EQ(rig.BoxTexts(), QStringList({"Good !"}));
    EXPECT_EQ(rig.doc.m_strHistogram.count(u'\n'), 1);
    EXPECT_NE(rig.doc.m_strMean[1], QStringLiteral("-"));
    EXPECT_EQ(rig.controls.GetText(1129), rig.doc.m_strMean[1]);
}

// What must have the link ends the sweep at once, after the exchange under
// way: the servo comes on again when the step had switched it off, and
// nothing is judged.
TEST(RChkSweep, AnEndAtOnceSwitchesTheServoOnAgainAndJudgesNothing)
{
    const struct {
        const char* name;
        // The end comes after this command has been sent; sent lists what the transcript holds
        // from this command on.
        const char* after;    // the command the end follows
        bool inState;         // asked inside that command's exchange
        QStringList sent;     // from that command on
        int rows;
    } cases[] = {
        {"during the start's move", "S3 G90.1A10.000F2", false, Lines({"S3 G90.1A10.000F2", "L6"}), 0},
        {"during a step's move", "S3 G90.1A11.000F2", false, Lines({"S3 G90.1A11.000F2", "L6"}), 1},
        {"with the servo off", "M5", false, Lines({"M5", "M1"}), 1},
        {"in the moving check", "M5", true, Lines({"M5", "M1"}), 1},
        {"in the readings", "L9m 90", true, Lines({"L9m 90"}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SweepRig rig(RvType::P);
        rig.Range(10, 20, 1);
        const QString after = QString::fromLatin1(c.after);
        bool ended = false;
        // As the program ends it for what must have the link.
        const auto end = [&] {
            ended = true;
            rig.link.dlg().EndOperations();
        };
        rig.page.OnStart();
        // Cases with one row run a whole step first and clear the transcript, so the checks see
        // only the second step.
        if (c.rows > 0) {
            rig.Step();
            rig.link.ClearTranscript();
        }
        if (c.inState) {
            // The command drains for a while: what is queued meanwhile is
            // dispatched inside the exchange.
            rig.link.backend().SetDrainPolls(2);
            rig.link.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
                if (!ended && command == after.trimmed())
                    QMetaObject::invokeMethod(&rig.link.dlg(), end, Qt::QueuedConnection);
                return std::nullopt;
            });
            rig.AdvanceUntil([&] { return ended; });
        } else {
            // Otherwise the end comes between exchanges, right after the command has been seen in
            // the transcript.
            ASSERT_TRUE(rig.AdvanceUntil([&] { return !From(rig.link.Transcript(), after).isEmpty(); }));
            end();
        }
        ASSERT_TRUE(ended);
        EXPECT_FALSE(rig.page.IsSweeping());
        // Five more seconds must not send anything past the expected commands or start a timer.
        rig.Advance(5000);
        EXPECT_EQ(From(rig.link.Transcript(), after), c.sent);
        EXPECT_TRUE(rig.BoxTexts().isEmpty());
        EXPECT_TRUE(rig.doc.m_strJudgement.isEmpty());
        EXPECT_EQ(rig.doc.m_nRowCount, c.rows);
        EXPECT_FALSE(rig.timerRunning);
        EXPECT_FALSE(rig.timers.IsSet(CRvRChkPage::kPauseTimerId));
        EXPECT_TRUE(rig.controls.IsEnabled(1071));
        EXPECT_TRUE(rig.controls.GetText(1001).isEmpty());
        EXPECT_FALSE(rig.doc.m_strStopTime.isEmpty());
        EXPECT_EQ(rig.doc.m_strStopTime, rig.controls.GetText(1044));
        // Each measured row in these cases lands in the fifth of the eight histogram counts, and
        // no verdict is stored.
        EXPECT_EQ(rig.doc.m_strHistogram, QStringLiteral("0  0  0  0  %1  0  0  0").arg(c.rows));
        EXPECT_NE(rig.link.engine().Mode(), 5);
        EXPECT_FALSE(rig.link.dlg().HasOperations());
    }
}

// The D and Old types settle for a second after the servo comes on; an end at
// once keeps that settle before whoever wanted the link sends, with the link
// busy and the windows painted meanwhile.
TEST(RChkSweep, AnEndAtOnceLetsTheOlderTypesSettleAfterTheServoOn)
{
    const struct {
        std::int16_t type;
        bool settles;
    } cases[] = {{RvType::D, true}, {RvType::Old, true}, {RvType::P, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        SweepRig rig(c.type);
        rig.Range(10, 20, 1);
        rig.page.OnStart();
        ASSERT_TRUE(rig.Started());
        ASSERT_TRUE(rig.AdvanceUntil([&] { return rig.link.Transcript().endsWith(QStringLiteral("M5\r\n")); }));

        QList<QPair<QString, DWORD>> sent;
        // Half a second after the servo-on: is the link still busy?
        constexpr UINT kProbe = 99;
        std::optional<bool> busyMidway;
        // The handler records each command with its tick. On "M1" it sets the probe.
        rig.link.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
            sent << qMakePair(command, GetTickCount());
            if (command == u"M1")
                rig.timers.Set(kProbe, 500, [&](UINT) {
                    rig.timers.Kill(kProbe);
                    busyMidway = rig.link.dlg().IsBusy() != FALSE;
                });
            return std::nullopt;
        });
        // As the program ends it for what must have the link, which then
        // asks the driver at once.
        rig.link.dlg().EndOperations();
        EXPECT_FALSE(rig.page.IsSweeping());
        QString reply;
        // The query "L21" is made at once, as the one that wanted the link; it must wait out the
        // settle that follows "M1".
        EXPECT_TRUE(rig.link.dlg().Query(QStringLiteral("L21\r\n"), reply));
        rig.Advance(5000);
        // The handler captures locals by reference, so it is removed before they go out of scope
        // at the end of the loop body.
        rig.link.engine().SetHandler({});

        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].first, QStringLiteral("M1"));
        EXPECT_EQ(sent[1].first, QStringLiteral("L21"));
        const DWORD gap = sent[1].second - sent[0].second;
        // D and Old: at least 1000 ms between "M1" and "L21", and the link is reported busy
        // halfway through. P: less than 1000 ms.
        if (c.settles) {
            EXPECT_GE(gap, 1000u);
            EXPECT_EQ(busyMidway, std::optional<bool>(true));
        } else {
            EXPECT_LT(gap, 1000u);
        }
        EXPECT_TRUE(rig.BoxTexts().isEmpty());
    }
}

// After two good steps the driver fails in four ways. Each must end the sweep with an error box
// and no verdict, keeping the two rows and the last good stop time.
TEST(RChkSweep, NoAnswerEndsTheSweepWithErrorAndNoVerdict)
{
    const struct {
        const char* name;
        std::function<void(sim::SimEngine&)> fail;
        QStringList boxes;
    } cases[] = {
        {"silent driver", [](sim::SimEngine& e) { e.SetSilent(true); },
         {LoadStringId(3018), QStringLiteral("ERROR !")}},
        {"refused position", [](sim::SimEngine& e) { e.ForceRefusal(QStringLiteral("L6")); }, {"ERROR !"}},
        {"refused reading", [](sim::SimEngine& e) { e.ForceRefusal(QStringLiteral("L9M 95")); }, {"ERROR !"}},
        {"empty reading", [](sim::SimEngine& e) { e.ForceReply(QStringLiteral("L9M 92"), QString()); }, {"ERROR !"}},
    };
    for (const auto& c : cases) {
        SweepRig rig(RvType::P);
        rig.Range(10, 20, 1);
        rig.page.OnStart();
        rig.Step();
        rig.Step();
        const QString lastGood = rig.controls.GetText(1044);
        // The stop time differs from the last good step's.
        rig.link.clock().SetNow(rig.link.clock().Now().addSecs(60));
        c.fail(rig.link.engine());
        rig.Finish();
        EXPECT_EQ(rig.BoxTexts(), c.boxes) << c.name;
        EXPECT_EQ(rig.link.boxes().Records().back().caption, QStringLiteral("Message"));
        EXPECT_EQ(rig.link.boxes().Records().back().Icon(), static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(rig.doc.m_nRowCount, 2) << c.name;
        EXPECT_EQ(rig.doc.m_strStopTime, lastGood) << c.name;
        EXPECT_TRUE(rig.doc.m_strJudgement.isEmpty()) << c.name;
        // Both kept rows fall in the fifth count, as in the end-at-once cases.
        EXPECT_EQ(rig.doc.m_strHistogram, QStringLiteral("0  0  0  0  2  0  0  0")) << c.name;
        EXPECT_EQ(rig.page.m_nTimerId, 0u);
        EXPECT_TRUE(rig.controls.IsEnabled(1074));
    }
}

// A refusal during start-up (the RP kind query, the P kind query or the position read) must show
// "ERROR !" and start nothing. The last start-up command "L7M 2 0.3" must not be sent.
TEST(RChkSweep, NoAnswerAtTheStartStartsNothing)
{
    const struct {
        std::int16_t type;
        const char* refused;
    } cases[] = {{RvType::RP, "L9M 1009"}, {RvType::P, "L2 0203FF8"}, {RvType::P, "L6"}};
    for (const auto& c : cases) {
        SweepRig rig(c.type);
        rig.link.engine().ForceRefusal(QString::fromLatin1(c.refused), -1);
        rig.Range(10, 20, 1);
        rig.page.OnStart();
        EXPECT_EQ(rig.BoxTexts(), QStringList({"ERROR !"})) << c.refused;
        EXPECT_FALSE(rig.page.IsSweeping());
        EXPECT_FALSE(rig.timerRunning);
        EXPECT_FALSE(rig.link.Transcript().contains(QStringLiteral("L7M 2 0.3\r\n")));
        EXPECT_TRUE(rig.controls.IsEnabled(1071));
        EXPECT_FALSE(rig.link.dlg().HasOperations());
    }
}

// The kind is set to 7 before detection, so a result of 7 means the answer left the kind
// unchanged. For example, "0005" on P and "RESOLVER KIND= 9" on RK both leave 7.
TEST(RChkSweep, ResolverKindFromTheDriversAnswer)
{
    const struct {
        std::int16_t type;
        const char* query;
        const char* answer;
        int kind;   // 7: left as it was
    } cases[] = {
        {RvType::P, "L2 0203FF8", "0000", 2},   {RvType::P, "L2 0203FF8", "00FF", 2},
        {RvType::P, "L2 0203FF8", "1201", 3},   {RvType::P, "L2 0203FF8", "0002", 3},
        {RvType::P, "L2 0203FF8", "0005", 7},   {RvType::K, "L2 A007FF8", "0001", 3},
        {RvType::D, "L2 0007FF8", "0001", 3},   {RvType::RP, "L9M 1009", "RESOLVER KIND= 0", 2},
        {RvType::RP, "L9M 1009", "RESOLVER KIND= 1", 3}, {RvType::QK, "L9M 1009", "RESOLVER KIND= 2", 3},
        {RvType::NV, "L9M 1009", "RESOLVER KIND=255", 2}, {RvType::RK, "L9M 1009", "RESOLVER KIND= 9", 7},
    };
    for (const auto& c : cases) {
        SweepRig rig(c.type);
        ASSERT_TRUE(rig.page.ReadDriverIdentity());
        rig.doc.m_nResolverKind = 7;
        rig.link.engine().ForceReply(QString::fromLatin1(c.query), QString::fromLatin1(c.answer));
        rig.link.ClearTranscript();
        EXPECT_TRUE(rig.page.DetectResolverKind());
        EXPECT_EQ(rig.doc.m_nResolverKind, c.kind) << c.type << " " << c.answer;
        // Types queried with "L9M 1009" send the kind query first. Types queried with "L2" send it
        // second, because the transcript starts with "L88" after the identity read.
        EXPECT_EQ(rig.link.Transcript().value(c.query[1] == u'9' ? 0 : 1),
                  QString::fromLatin1(c.query) + QStringLiteral("\r\n"));
    }
}

// Each case forces both readings for a one-step sweep and checks that they are counted once, in
// the expected label. Kind 2 fills one count and kind 3 fills two.
TEST(RChkSweep, ReadingsCountInTheirLabels)
{
    const struct {
        std::int16_t type;
        int kind;
        const char* first;    // "L9M 92" (kind 2) or "L9M 94" (kind 3)
        const char* second;   // "L9M 95" (kind 2) or "L9M 92" (kind 3)
        std::vector<int> labels;
    } cases[] = {
        // P type: a = (x / 4) AND 7, b = y / 512, |a - b| folded above 4.
        {RvType::P, 2, "20", "1100", {1085}},
        {RvType::P, 2, "0", "4095", {1081}},
        {RvType::P, 2, "20", "0", {1079}},
        // NV type: x AND 7, minus 8 above 4.
        {RvType::NV, 2, "6", "0", {1080}},
        {RvType::NV, 2, "12", "0", {1086}},
        // Kind 3: each value / 4096 truncated toward zero; outside -8 .. 7 a tooth shift.
        {RvType::RP, 3, "20580", "-4095", {1108, 1119}},
        {RvType::RP, 3, "-36864", "-32768", {1094, 1111}},
        {RvType::RP, 3, "32768", "-40000", {1094}},
    };
    for (const auto& c : cases) {
        SweepRig rig(c.type);
        rig.link.engine().SetResolverKind(c.kind);
        const bool two = c.kind == 2;
        rig.link.engine().ForceReply(two ? QStringLiteral("L9M 92") : QStringLiteral("L9M 94"), QString::fromLatin1(c.first));
        rig.link.engine().ForceReply(two ? QStringLiteral("L9M 95") : QStringLiteral("L9M 92"), QString::fromLatin1(c.second));
        EXPECT_EQ(rig.Run(10, 10, 1), 1);
        const int total = two ? 1 : 2;
        int counted = 0;
        // Labels 1079 to 1086 and 1094 are added together with 1095 to 1126, so a reading counted
        // in two places would make the sum exceed the number of readings.
        for (int id : {1079, 1080, 1081, 1082, 1083, 1084, 1085, 1086, 1094})
            counted += rig.controls.GetText(id).toInt();
        for (int id = 1095; id <= 1126; ++id)
            counted += rig.controls.GetText(id).toInt();
        EXPECT_EQ(counted, total) << c.first << " " << c.second;
        for (int id : c.labels)
            EXPECT_GE(rig.controls.GetText(id).toInt(), 1) << c.first << " " << c.second << " label " << id;
        // Label 1088 shows the first value stored for row 0.
        EXPECT_EQ(rig.controls.GetText(1088), QString::number(rig.doc.m_pFirst[0]));
    }
}

// "ALM7 " is shown but stored as "NO ALARM" and not counted. Parameter 90 at "1" turns "NO ALARM"
// into "ALM F". Any counted alarm makes the verdict "NG !" with an "Alarm" line.
TEST(RChkSweep, AlarmTexts)
{
    const struct {
        const char* l1;
        const char* prm90;
        const char* shown;
        const char* stored;
        int alarms;
        const char* verdict;
    } cases[] = {
        {"ALM7 ", "0", "ALM7 ", "NO ALARM", 0, "Good !"},
        {"ALM1 ", "0", "ALM1 ", "ALM1 ", 1, "NG !\r\nAlarm"},
        {"NO ALARM", "1", "ALM F", "ALM F", 1, "NG !\r\nAlarm"},
        {"", "0", "", "", 0, "Good !"},
    };
    for (const auto& c : cases) {
        SweepRig rig(RvType::P);
        rig.link.engine().ForceReply(QStringLiteral("L1"), QString::fromLatin1(c.l1));
        rig.link.engine().ForceReply(QStringLiteral("L9m 90"), QString::fromLatin1(c.prm90));
        rig.Run(10, 10, 1);
        EXPECT_EQ(rig.controls.GetText(1092), QString::fromLatin1(c.shown)) << c.l1;
        EXPECT_EQ(rig.doc.m_pAlarm[0], QString::fromLatin1(c.stored)) << c.l1;
        EXPECT_EQ(rig.page.m_nAlarmCount, c.alarms) << c.l1;
        EXPECT_EQ(rig.doc.m_nAlarmCount, c.alarms) << c.l1;
        EXPECT_EQ(rig.doc.m_strJudgement, QString::fromLatin1(c.verdict)) << c.l1;
    }
}

// The position is read as 359.980 on every request, so the step's end depends on the folded
// difference of 0.02 from the target 0. The stored and shown value stays 359.980, not folded.
TEST(RChkSweep, PositionWaitFoldsTheDifference)
{
    // 359.98 for a target of 0 is 0.02 away: in position.
    SweepRig rig(RvType::P);
    rig.link.engine().ForceReply(QStringLiteral("L6"), QStringLiteral("359.980"), -1);
    EXPECT_EQ(rig.Run(0, 0, 1), 1);
    EXPECT_EQ(rig.doc.m_pTarget[0], 0.0);
    EXPECT_EQ(rig.doc.m_pMeasured[0], 359.98);
    EXPECT_EQ(rig.controls.GetText(1077), QStringLiteral("359.980"));
    EXPECT_EQ(rig.doc.m_strJudgement, QStringLiteral("Good !"));
}

// A position never reached: 101 readings half a second apart, then the
// sweep ends. Without Stop that is an error; under Stop the move does not
// count, a message says the position was not reached, and the steps done
// are judged.
TEST(RChkSweep, APositionNeverReachedEndsAfter101Readings)
{
    const auto notReached = [](const char* target) {
        return Format(LoadStringId(CRvRChkPage::IDS_NOT_REACHED), target);
    };
    const struct {
        const char* name;
        bool inStep;
        bool stop;
        QStringList boxes;
        int rows;
    } cases[] = {
        {"the start's move", false, false, {"ERROR !"}, 0},
        {"the start's move under Stop", false, true, {notReached("0.000"), "NG !"}, 0},
        {"a step's move", true, false, {"ERROR !"}, 1},
        {"a step's move under Stop", true, true, {notReached("1.000"), "Good !"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SweepRig rig(RvType::P);
        rig.Range(0, 5, 1);
        const QString move = c.inStep ? QStringLiteral("S3 G90.1A1.000F2") : QStringLiteral("S3 G90.1A0.000F2");
        std::optional<DWORD> movedAt;
        std::optional<DWORD> boxAt;
        // The handler notes the tick of the first move to the target; the box hook notes the tick
        // of the first box.
        rig.link.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
            if (command == move && !movedAt)
                movedAt = GetTickCount();
            return std::nullopt;
        });
        rig.link.boxes().OnBox([&](const MessageBoxRecord&) {
            if (!boxAt)
                boxAt = GetTickCount();
        });
        if (!c.inStep)
            rig.link.engine().ForceReply(QStringLiteral("L6"), QStringLiteral("0.051"), -1);
        rig.page.OnStart();
        // In the step cases the first row is completed normally, and only then is the position
        // held off, while the step toward 1.000 begins.
        if (c.inStep) {
            ASSERT_TRUE(rig.Started());
            rig.AdvanceUntil([&] { return rig.doc.m_nRowCount == 1 && !rig.page.IsInStep(); });
            rig.link.engine().ForceReply(QStringLiteral("L6"), QStringLiteral("0.051"), -1);
            rig.AdvanceUntil([&] { return movedAt.has_value(); });
        }
        ASSERT_TRUE(movedAt.has_value());
        if (c.stop)
            rig.page.OnStop();
        rig.Finish();
        // mid(1) drops the move command itself, leaving only the 101 position reads.
        const QStringList readings = From(rig.link.Transcript(), move).mid(1);
        EXPECT_EQ(readings.size(), 101);
        for (const QString& command : readings)
            EXPECT_EQ(command, QStringLiteral("L6\r\n"));
        ASSERT_TRUE(boxAt.has_value());
        EXPECT_EQ(*boxAt - *movedAt, 101u * 500u);
        EXPECT_EQ(rig.BoxTexts(), c.boxes);
        EXPECT_EQ(rig.doc.m_nRowCount, c.rows);
        EXPECT_FALSE(rig.page.IsSweeping());
        EXPECT_TRUE(rig.controls.IsEnabled(1071));
        EXPECT_FALSE(rig.link.dlg().HasOperations());
        // Under Stop the first box is a warning naming the target that was not reached, and the
        // steps already done are judged.
        if (c.stop) {
            EXPECT_EQ(rig.link.BoxIds().front(), static_cast<int>(CRvRChkPage::IDS_NOT_REACHED));
            EXPECT_EQ(rig.link.boxes().Records().front().Icon(), static_cast<UINT>(MB_ICONWARNING));
        }
    }
}

// For the YP type, box 3200 is shown and no command starting with "M" or "S" is sent, so nothing
// moves and no timer is set.
TEST(RChkSweep, YpTypeIsRefusedBeforeAnythingMoves)
{
    SweepRig rig(RvType::YP);
    rig.Range(10, 20, 1);
    rig.page.OnStart();
    EXPECT_EQ(rig.link.BoxIds(), std::vector<int>{3200});
    for (const QString& c : rig.link.Transcript())
        EXPECT_FALSE(c.startsWith(u'M') || c.startsWith(u'S')) << c.toStdString();
    EXPECT_EQ(rig.page.m_nTimerId, 0u);
}

TEST(RChkSweep, ClosedLinkAsksToOpenIt)
{
    // With the port closed, box 3000 answered Cancel starts nothing, sends nothing and shows the
    // text of string 4000 in the status.
    SweepRig rig(RvType::P, SimLink::Port::Closed);
    rig.link.boxes().Answer(IDCANCEL);
    rig.Range(10, 20, 1);
    rig.page.OnStart();
    EXPECT_EQ(rig.link.BoxIds(), std::vector<int>{3000});
    EXPECT_EQ(rig.controls.GetText(1001), LoadStringId(4000));
    EXPECT_TRUE(rig.link.Transcript().isEmpty());

    // OK opens the link, identifies the driver and starts.
    rig.page.OnStart();
    EXPECT_EQ(rig.link.BoxIds(), std::vector<int>({3000, 3000}));
    EXPECT_TRUE(rig.Started());
    EXPECT_EQ(rig.controls.GetText(1002), QStringLiteral("RV3116[P type]"));
}

// An RP driver reporting model "RV5116" is stored as "RV5116R". It sets m_nShowServoOffMove and
// shows controls 1000 and 1155 to 1158; a P sweep shows none of this.
TEST(RChkSweep, ServoOffMovementOfTheModelsThatNeedIt)
{
    // An RP-type actuator whose model has "5" third shows the movement, and a
    // largest movement of a degree or more fails a kind 2 check.
    SweepRig rig(RvType::RP);
    rig.link.engine().SetModel(QStringLiteral("RV5116"));
    rig.link.engine().SetResolverKind(2);
    rig.Range(-180, 180, 1);
    rig.page.OnStart();
    EXPECT_EQ(rig.doc.m_strModel, QStringLiteral("RV5116R"));
    EXPECT_EQ(rig.doc.m_nShowServoOffMove, 1);
    for (int id : {1000, 1155, 1156, 1157, 1158})
        EXPECT_TRUE(rig.controls.IsShown(id)) << id;
    rig.Finish();
    // The largest movement is at least 1.0, so the kind 2 check fails with the servo-off reason.
    // Control 1156 shows the value formatted as "%5.3f".
    EXPECT_GE(rig.doc.m_fCogMax, 1.0f);
    EXPECT_EQ(rig.controls.GetText(1156), Format("%5.3f", rig.doc.m_fCogMax));
    EXPECT_EQ(rig.doc.m_strJudgement, QStringLiteral("NG !\r\nMovement at servo off"));
    // The largest movement stays on show, the current one goes.
    EXPECT_TRUE(rig.controls.IsShown(1156));
    EXPECT_FALSE(rig.controls.IsShown(1155));

    SweepRig p(RvType::P);
    p.Range(10, 10, 1);
    p.page.OnStart();
    EXPECT_EQ(p.doc.m_nShowServoOffMove, 0);
    EXPECT_FALSE(p.controls.IsShown(1000));
}

// With a faulty resolver both types fail with "Counts over"; the kind 3 RP check adds "One-tooth
// shift". Both show an error icon.
TEST(RChkSweep, FaultyResolverIsJudgedNoGoodWithItsReasons)
{
    const struct {
        std::int16_t type;
        int kind;
        const char* verdict;
    } cases[] = {
        {RvType::P, 2, "NG !\r\nCounts over"},
        {RvType::RP, 3, "NG !\r\nCounts over\r\nOne-tooth shift"},
    };
    for (const auto& c : cases) {
        SweepRig rig(c.type);
        rig.link.engine().SetResolverFault(true);
        rig.Run(-180, 180, 2);
        EXPECT_EQ(rig.doc.m_nResolverKind, c.kind);
        EXPECT_EQ(rig.doc.m_strJudgement, QString::fromLatin1(c.verdict)) << c.type;
        EXPECT_EQ(rig.link.boxes().Records().back().Icon(), static_cast<UINT>(MB_ICONERROR));
    }
}

// A failed identity read returns false and changes neither the driver type nor the model nor the
// ROM version. After Reset, with the driver answering, the RP identity is stored and shown in
// control 1002.
TEST(RChkSweep, FailedIdentificationKeepsTheDocumentsIdentity)
{
    SweepRig rig(RvType::RP);
    rig.doc.m_strModel = QStringLiteral("RV5116R");
    rig.doc.m_strRomVersion = QStringLiteral("Ver old");
    rig.link.engine().SetSilent(true);
    EXPECT_FALSE(rig.page.ReadDriverIdentity());
    EXPECT_EQ(rig.doc.m_strDriverType, QStringLiteral("P type"));
    EXPECT_EQ(rig.doc.m_strModel, QStringLiteral("RV5116R"));
    EXPECT_EQ(rig.doc.m_strRomVersion, QStringLiteral("Ver old"));

    rig.link.engine().SetSilent(false);
    rig.link.dlg().Reset();
    EXPECT_TRUE(rig.page.ReadDriverIdentity());
    EXPECT_EQ(rig.doc.m_strDriverType, QStringLiteral("RP type"));
    EXPECT_EQ(rig.doc.m_typeMng.GetType(), RvType::RP);
    EXPECT_EQ(rig.doc.m_strModel, QStringLiteral("RV7124R"));
    EXPECT_EQ(rig.controls.GetText(1002), QStringLiteral("RV7124R[RP type]"));
}

// If the serial read stays silent, is refused or comes back empty, the serial from before, "SN-7",
// stays in both the document and control 1021. Only a real answer replaces it.
TEST(RChkSweep, ASerialReadThatFailsKeepsTheLastSerialNumber)
{
    const struct {
        const char* name;
        std::function<void(sim::SimEngine&)> answer;
        const char* serial;   // nullptr: the one before
    } cases[] = {
        {"silent", [](sim::SimEngine& e) { e.ForceSilence(QStringLiteral("L89")); }, nullptr},
        {"refused", [](sim::SimEngine& e) { e.ForceRefusal(QStringLiteral("L89")); }, nullptr},
        {"empty", [](sim::SimEngine& e) { e.ForceReply(QStringLiteral("L89"), QString()); }, nullptr},
        {"answered", [](sim::SimEngine& e) { e.SetSerial(QStringLiteral("SN-9")); }, "SN-9"},
    };
    for (const auto& c : cases) {
        SweepRig rig(RvType::RP);
        rig.doc.m_strSerialNo = QStringLiteral("SN-7");
        rig.controls.SetText(1021, QStringLiteral("SN-7"));
        c.answer(rig.link.engine());
        rig.Range(10, 11, 1);
        rig.page.OnStart();
        const QString expected = c.serial ? QString::fromLatin1(c.serial) : QStringLiteral("SN-7");
        EXPECT_EQ(rig.doc.m_strSerialNo, expected) << c.name;
        EXPECT_EQ(rig.controls.GetText(1021), expected) << c.name;
    }
}
