// The resolver check sweep against the simulated driver on the virtual
// clock: start, steps, readings, kind detection, the end of a sweep, stop
// and link failures.
#include "RChkTestSupport.h"

#include "platform/Format.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

QStringList Lines(std::initializer_list<const char*> commands)
{
    QStringList out;
    for (const char* c : commands)
        out << QString::fromLatin1(c) + QStringLiteral("\r\n");
    return out;
}

// The commands of one tick.
QStringList TickTranscript(SweepRig& rig)
{
    rig.link.ClearTranscript();
    rig.page.OnTimer(CRvRChkPage::kTimerId);
    return rig.link.Transcript();
}

// A page whose steps only record their angle.
class CountingPage : public CRvRChkPage {
public:
    using CRvRChkPage::CRvRChkPage;
    BOOL MeasureStep(double angle) override
    {
        angles.push_back(angle);
        return TRUE;
    }
    std::vector<double> angles;
};

} // namespace

TEST(RChkSweep, StartAndStepsByDriverType)
{
    const struct {
        std::int16_t type;
        int kind;
        QStringList identityAndKind;   // before "L89"
        QStringList step;              // one step where the actuator stands at its target
        DWORD stepSleep;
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
        rig.page.OnStart();
        ASSERT_EQ(rig.page.m_nTimerId, CRvRChkPage::kTimerId) << c.type;
        EXPECT_EQ(rig.timerMs, 500u);
        EXPECT_EQ(rig.doc.m_nResolverKind, c.kind) << c.type;
        EXPECT_EQ(rig.link.Transcript(),
                  c.identityAndKind
                      + Lines({"L89", "M3", "L7M 1 5", "L7M 2 1", "S3 G105G10", "S3 G92.1A0", "S3 G90.1A10.000F2",
                               "L6", "L6", "L6", "L7M 2 0.3"}))
            << c.type;
        for (int id : {1074, 1071, 1073, 1162})
            EXPECT_FALSE(rig.controls.IsEnabled(id));

        const DWORD slept = rig.link.Slept();
        EXPECT_EQ(TickTranscript(rig), c.step) << c.type;
        EXPECT_EQ(rig.link.Slept() - slept, c.stepSleep) << c.type;
        EXPECT_EQ(rig.doc.m_nRowCount, 1);
        EXPECT_EQ(rig.controls.GetText(1078), QStringLiteral("10.000"));

        rig.Tick();
        EXPECT_EQ(rig.doc.m_nRowCount, 2);
        EXPECT_EQ(rig.doc.m_pTarget[0], 10.0);
        EXPECT_EQ(rig.doc.m_pTarget[1], 11.0);
        EXPECT_NEAR(rig.doc.m_pMeasured[1], 11.0, 0.05);
        EXPECT_EQ(rig.doc.m_pAlarm[1], QStringLiteral("NO ALARM"));
        EXPECT_EQ(rig.doc.m_pMove[1].size(), 5);
        EXPECT_FALSE(rig.timerRunning);
        for (int id : {1074, 1071, 1073, 1162})
            EXPECT_TRUE(rig.controls.IsEnabled(id));
        EXPECT_FALSE(rig.controls.IsShown(1155));
        EXPECT_FALSE(rig.controls.IsShown(1157));
        EXPECT_EQ(rig.BoxTexts(), QStringList({"Good !"})) << c.type;
        EXPECT_EQ(rig.doc.m_strJudgement, QStringLiteral("Good !"));
        EXPECT_FALSE(rig.doc.m_strStartTime.isEmpty());
        EXPECT_EQ(rig.doc.m_strStartTime, rig.controls.GetText(1043));
        EXPECT_EQ(rig.doc.m_strStopTime, rig.controls.GetText(1044));
        EXPECT_FALSE(rig.doc.m_strStopTime.isEmpty());
        EXPECT_EQ(rig.doc.m_strSerialNo, rig.controls.GetText(1021));
    }
}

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
    for (int id = 1079; id <= 1086; ++id) {
        counts << rig.controls.GetText(id);
        counted += rig.controls.GetText(id).toLongLong();
    }
    EXPECT_EQ(rig.doc.m_strHistogram, counts.join(QStringLiteral("  ")));
    EXPECT_EQ(counted + rig.controls.GetText(1094).toLongLong(), 361);

    // Already near -170: no approach move.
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
        SimLink link(RvType::P);
        ScopedCommDlg comm(&link.dlg());
        CRvRChkDoc doc;
        doc.OnNewDocument();
        ControlTextMap controls;
        CountingPage page(doc, controls);
        page.m_dStart = c.start;
        page.m_dStop = c.stop;
        page.m_dStep = c.step;
        page.OnStart();
        ASSERT_EQ(page.m_nTimerId, CRvRChkPage::kTimerId);
        while (page.m_nTimerId != 0)
            page.OnTimer(CRvRChkPage::kTimerId);
        EXPECT_EQ(static_cast<int>(page.angles.size()), c.steps) << c.start << " " << c.step;
        // 999 rows at most: from the 1000th step on the last row is rewritten and not counted.
        EXPECT_EQ(doc.m_nRowCount, std::min(c.steps, 999));
        EXPECT_EQ(page.m_nRow, std::min(c.steps, 999));
        EXPECT_LE(page.angles.back(), c.stop == -5 ? 5.0 : c.stop);
    }
}

TEST(RChkSweep, StopOrPageLeaveDuringAStepEndsTheSweepOnceTheStepReturns)
{
    for (const bool leave : {false, true}) {
        SweepRig rig(RvType::P);
        rig.Range(10, 20, 1);
        rig.page.OnStart();
        rig.page.OnTimer(CRvRChkPage::kTimerId);
        int m5 = 0;
        rig.link.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
            if (command == u"M5" && ++m5 == 1) {
                // A tick and the user's stop arrive while the step runs.
                rig.page.OnTimer(CRvRChkPage::kTimerId);
                if (leave)
                    rig.page.OnStopRequest(0, 0);
                else
                    rig.page.OnStop();
                EXPECT_TRUE(rig.BoxTexts().isEmpty());
            }
            return std::nullopt;
        });
        rig.link.ClearTranscript();
        rig.page.OnTimer(CRvRChkPage::kTimerId);
        // The step ran to its end, once, and the sweep ended with its verdict.
        EXPECT_EQ(rig.link.Transcript().count(QStringLiteral("M3\r\n")), 1);
        EXPECT_EQ(rig.link.Transcript().last(), QStringLiteral("L9M 95\r\n"));
        EXPECT_EQ(rig.doc.m_nRowCount, 2);
        EXPECT_EQ(rig.page.m_nTimerId, 0u);
        EXPECT_FALSE(rig.timerRunning);
        EXPECT_EQ(rig.page.m_nStop, 1);
        EXPECT_EQ(rig.BoxTexts(), QStringList({"Good !"}));
        // Later ticks and stops find no sweep.
        rig.link.ClearTranscript();
        rig.page.OnTimer(CRvRChkPage::kTimerId);
        rig.page.OnStop();
        EXPECT_TRUE(rig.link.Transcript().isEmpty());
        EXPECT_EQ(rig.BoxTexts().size(), 1);
    }
}

TEST(RChkSweep, StopBeforeTheFirstStepIsNoGoodResult)
{
    SweepRig rig(RvType::P);
    rig.Range(10, 20, 1);
    rig.page.OnStart();
    rig.page.OnStop();
    EXPECT_EQ(rig.BoxTexts(), QStringList({"NG !"}));
    EXPECT_EQ(rig.link.boxes().Records().back().Icon(), static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(rig.doc.m_strJudgement, QStringLiteral("NG !"));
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
    SweepRig rig(RvType::RP);
    rig.Range(10, 20, 1);
    rig.page.OnStart();
    rig.page.OnTimer(CRvRChkPage::kTimerId);
    rig.page.OnTimer(CRvRChkPage::kTimerId);
    rig.page.OnStop();
    EXPECT_EQ(rig.doc.m_nRowCount, 2);
    EXPECT_EQ(rig.BoxTexts(), QStringList({"Good !"}));
    EXPECT_EQ(rig.doc.m_strHistogram.count(u'\n'), 1);
    EXPECT_NE(rig.doc.m_strMean[1], QStringLiteral("-"));
    EXPECT_EQ(rig.controls.GetText(1129), rig.doc.m_strMean[1]);
}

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
        rig.page.OnTimer(CRvRChkPage::kTimerId);
        rig.page.OnTimer(CRvRChkPage::kTimerId);
        const QString lastGood = rig.controls.GetText(1044);
        rig.link.Advance(60000);   // the stop time differs from the last good step's
        c.fail(rig.link.engine());
        rig.page.OnTimer(CRvRChkPage::kTimerId);
        EXPECT_EQ(rig.BoxTexts(), c.boxes) << c.name;
        EXPECT_EQ(rig.link.boxes().Records().back().caption, QStringLiteral("Message"));
        EXPECT_EQ(rig.link.boxes().Records().back().Icon(), static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(rig.doc.m_nRowCount, 2) << c.name;
        EXPECT_EQ(rig.doc.m_strStopTime, lastGood) << c.name;
        EXPECT_TRUE(rig.doc.m_strJudgement.isEmpty()) << c.name;
        EXPECT_EQ(rig.doc.m_strHistogram, QStringLiteral("0  0  0  0  2  0  0  0")) << c.name;
        EXPECT_EQ(rig.page.m_nTimerId, 0u);
        EXPECT_TRUE(rig.controls.IsEnabled(1074));
    }
}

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
        EXPECT_EQ(rig.page.m_nTimerId, 0u);
        EXPECT_FALSE(rig.timerRunning);
        EXPECT_FALSE(rig.link.Transcript().contains(QStringLiteral("L7M 2 0.3\r\n")));
    }
}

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
        EXPECT_EQ(rig.link.Transcript().value(c.query[1] == u'9' ? 0 : 1),
                  QString::fromLatin1(c.query) + QStringLiteral("\r\n"));
    }
}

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
        for (int id : {1079, 1080, 1081, 1082, 1083, 1084, 1085, 1086, 1094})
            counted += rig.controls.GetText(id).toInt();
        for (int id = 1095; id <= 1126; ++id)
            counted += rig.controls.GetText(id).toInt();
        EXPECT_EQ(counted, total) << c.first << " " << c.second;
        for (int id : c.labels)
            EXPECT_GE(rig.controls.GetText(id).toInt(), 1) << c.first << " " << c.second << " label " << id;
        EXPECT_EQ(rig.controls.GetText(1088), QString::number(rig.doc.m_pFirst[0]));
    }
}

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

TEST(RChkSweep, PositionWaitFoldsAndGivesUpAfter100Readings)
{
    SweepRig rig(RvType::P);
    rig.link.engine().ForceReply(QStringLiteral("L6"), QStringLiteral("359.980"));
    EXPECT_TRUE(rig.page.MoveAndWaitForPosition(0.0));
    EXPECT_EQ(rig.doc.m_pTarget[0], 0.0);
    EXPECT_EQ(rig.doc.m_pMeasured[0], 359.98);
    EXPECT_EQ(rig.controls.GetText(1077), QStringLiteral("359.980"));

    rig.link.engine().ForceReply(QStringLiteral("L6"), QStringLiteral("0.051"), -1);
    rig.link.ClearTranscript();
    const DWORD slept = rig.link.Slept();
    EXPECT_FALSE(rig.page.MoveAndWaitForPosition(0.0));
    EXPECT_EQ(rig.link.Transcript().size(), 101);
    EXPECT_EQ(rig.link.Slept() - slept, 101u * 500u);

    // A start position that is never reached starts nothing.
    rig.Range(10, 20, 1);
    rig.page.OnStart();
    EXPECT_EQ(rig.BoxTexts(), QStringList({"ERROR !"}));
    EXPECT_EQ(rig.page.m_nTimerId, 0u);
}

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
    EXPECT_EQ(rig.page.m_nTimerId, CRvRChkPage::kTimerId);
    EXPECT_EQ(rig.controls.GetText(1002), QStringLiteral("RV3116[P type]"));
}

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
    rig.Tick();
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

TEST(RChkSweep, ASerialReadThatFailsKeepsTheLastSerialNumber)
{
    const struct {
        const char* name;
        std::function<void(sim::SimEngine&)> answer;
        const char* serial;   // nullptr: the one before
    } cases[] = {
        {"silent", [](sim::SimEngine& e) { e.ForceSilence(QStringLiteral("L89")); }, nullptr},
        {"refused", [](sim::SimEngine& e) { e.ForceRefusal(QStringLiteral("L89")); }, "*"},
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
