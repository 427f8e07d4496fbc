// I/O monitoring: the sample word, the monitor line, and what goes over the
// line and into the document from the start through the ticks (on the
// virtual clock) to the stop, including the ring's wrap.
#include "IOCheckTestSupport.h"

#include "driver/CommDlgAccess.h"
#include "driver/RvTypeCodes.h"
#include "iocheck/IOCheckStrings.h"
#include "iocheck/IOMonitorLine.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"
#include "support/SimLink.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace {

TEST(IOSampleWord, PacksInputsOutputsAndTheTwoHighOutputs)
{
    struct Case {
        quint32 inputs, outputs, word;
    };
    const Case cases[] = {
        {0x0001, 0x0000, 0x00000001},
        {0x3FFF, 0x0000, 0x00003FFF},
        {0xC000, 0x0000, 0x00000000},          // inputs 14 and 15 are dropped
        {0x0000, 0x0001, 0x00004000},          // output 0 is signal 14
        {0x0000, 0x8000, 0x20000000},          // output 15 is signal 29
        {0x0000, 0x1FFF0000, 0x00000000},      // outputs 16 to 28 are dropped
        {0x0000, 0x20000000, 0x40000000},      // output 29 is signal 30
        {0x0000, 0x40000000, 0x80000000},      // output 30 is signal 31
        {0x0000, 0x80000000, 0x00000000},      // output 31 is dropped
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<quint32>(CIOMonitorLine::PackWord(c.inputs, c.outputs)), c.word)
            << std::hex << c.inputs << " " << c.outputs;
}

TEST(IOMonitorLine, ReadsFourNumbersLeniently)
{
    struct Case {
        const char* line;
        qint32 time;
        quint32 inputs, outputs;
        qint32 aux;
    };
    const Case cases[] = {
        {"1234 0100 2000 -15", 1234, 0x100, 0x2000, -15},
        {"7 ff FFFF 3", 7, 0xFF, 0xFFFF, 3},
        {"10 80000000 60000000 0", 10, 0x80000000, 0x60000000, 0},
        {"10 1FFFFFFFF 0 0", 10, 0xFFFFFFFF, 0, 0},       // too long: saturated
        {"12 0100", 12, 0x100, 0x100, 100},               // missing fields read the last text again
        {"99", 99, 0x99, 0x99, 99},                       // no blank: one text for all four
        {"", 0, 0, 0, 0},
        {"x y z w", 0, 0, 0, 0},
        {"5  0100 1 2", 5, 0x100, 0x100, 1},              // blanks before a number are skipped
        {"99999999999 0 0 0", 0x7FFFFFFF, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CIOMonitorLine l = CIOMonitorLine::Parse(QString::fromLatin1(c.line));
        EXPECT_EQ(l.time, c.time);
        EXPECT_EQ(l.inputs, c.inputs);
        EXPECT_EQ(l.outputs, c.outputs);
        EXPECT_EQ(l.aux, c.aux);
    }
}

class IOMonitorTest : public IOCheckTest {
protected:
    void SetUp() override
    {
        IOCheckTest::SetUp();
        GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
        ASSERT_TRUE(host.doc.OnNewDocument());
    }
    // Lines the driver sends, filed by the link; then one tick.
    void Tick()
    {
        link.Advance(1000);
        monitor.OnTimer(CIOMonitor::kTimerId);
    }
    QStringList Sent() const { return link.Transcript(); }
    int Count(const QString& command) const { return static_cast<int>(Sent().count(command)); }

    SimLink link{RvType::RP};
    ScopedCommDlg scopedLink{&link.dlg()};
    RecordingHost host;
    CIOMonitor monitor{host};
};

TEST_F(IOMonitorTest, StartSwitchesTheMonitorOnAndEachTickDecodesTheNewLines)
{
    host.repeatAnswer = 3;
    monitor.OnMonitorStart();
    const QStringList tail{"L9M 36\r\n", "L9M 52\r\n", "L9M 53\r\n", "L9M 54\r\n", "L9M 56\r\n", "L9M 57\r\n",
                           "L9M 58\r\n", "L89\r\n", "L1\r\n", "L80 2\r\n", "L81\r\n"};
    ASSERT_GE(Sent().size(), tail.size());
    EXPECT_EQ(Sent().mid(Sent().size() - tail.size()), tail);
    EXPECT_EQ(Sent().first(), QStringLiteral("L88\r\n"));
    EXPECT_EQ(link.dlg().GetRecvMode(), 2);
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(host.timerInterval, 1000);
    EXPECT_TRUE(monitor.IsMonitoring());
    EXPECT_EQ(host.labels[1046], QStringLiteral("3"));
    EXPECT_EQ(host.labels[1047], QStringLiteral("0"));
    EXPECT_EQ(host.labels[1043], GetTimeStampText(1));
    EXPECT_EQ(host.labels[1044], QString());
    EXPECT_EQ(host.doc.m_strSerialNo, QStringLiteral("SNRP-0001"));
    EXPECT_EQ(host.labels[1021], host.doc.m_strSerialNo);
    EXPECT_EQ(host.labels[1001], LoadStringId(IDS_IOCHK_RECEIVING));
    EXPECT_EQ(host.labels[1002], QStringLiteral("%1[RP type]").arg(host.doc.m_strModel));
    EXPECT_EQ(host.doc.m_nScrollPos, 100);
    EXPECT_EQ(host.doc.m_nSampleCount, 0);

    link.ClearTranscript();
    Tick();
    EXPECT_EQ(host.doc.m_nSampleCount, 100);
    EXPECT_EQ(host.doc.m_nSampleCount, link.dlg().GetSampleCount());
    EXPECT_EQ(host.modifications, 1);
    EXPECT_EQ(Sent(), QStringList{"L81\r\n"});
    Tick();
    EXPECT_EQ(host.doc.m_nSampleCount, 200);
    const qint32* times = host.doc.SampleTimes();
    EXPECT_EQ(times[0], 0);
    for (int i = 1; i < 200; ++i)
        ASSERT_GT(times[i], times[i - 1]) << i;
    // Each sample's word is the packing of its line.
    for (int i : {0, 99, 150, 199}) {
        const CIOMonitorLine line = CIOMonitorLine::Parse(link.dlg().m_pLines[i]);
        EXPECT_EQ(host.doc.SampleWords()[i], CIOMonitorLine::PackWord(line.inputs, line.outputs)) << i;
        EXPECT_EQ(host.doc.AuxValues()[i], line.aux) << i;
    }
}

TEST_F(IOMonitorTest, TheLinesUpToTheWrapEndTheLastCapture)
{
    // The driver samples at most once a millisecond: 7000 lines take 7 s.
    link.engine().SetIoMonitorLinesPerRequest(7000);
    link.Advance(7000);
    monitor.OnMonitorStart();
    for (int tick = 0; tick < 4; ++tick) {
        link.Advance(6000);
        Tick();
    }
    ASSERT_EQ(host.doc.m_nSampleCount, 28000);
    ASSERT_TRUE(monitor.IsMonitoring());
    link.ClearTranscript();
    link.clock().SetNow(QDateTime(QDate(2026, 1, 2), QTime(4, 0, 0)));
    link.Advance(6000);
    Tick();  // the ring holds 35000 lines since the start: it wrapped at 30000

    // The capture keeps every line up to the wrap, then the monitoring ends.
    EXPECT_EQ(host.doc.m_nSampleCount, 30000);
    const qint32* times = host.doc.SampleTimes();
    for (int i = 27990; i < 30000; ++i)
        ASSERT_GT(times[i], times[i - 1]) << i;
    EXPECT_FALSE(monitor.IsMonitoring());
    EXPECT_FALSE(host.timerRunning);
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_EQ(monitor.GetCapturesDone(), 1);
    EXPECT_EQ(host.labels[1047], QStringLiteral("1"));
    EXPECT_EQ(host.doc.m_strStopTime, GetTimeStampText(1));
    EXPECT_EQ(host.labels[1044], host.doc.m_strStopTime);
    EXPECT_EQ(host.labels[1001], QString());
    // The tick still ends as ticks do: the document is redrawn and one request goes out.
    EXPECT_EQ(Sent(), (QStringList{"L80 0\r\n", "L81\r\n"}));
}

TEST_F(IOMonitorTest, MoreCapturesBeginAfterTheWrapAndEndlessOnesKeepCounting)
{
    for (int repeats : {2, 999}) {
        SCOPED_TRACE(repeats);
        host.repeatAnswer = repeats;
        // 7000 lines take the driver 7 s.
        link.engine().SetIoMonitorLinesPerRequest(7000);
        link.Advance(7000);
        monitor.OnMonitorStart();
        for (int tick = 0; tick < 4; ++tick) {
            link.Advance(6000);
            Tick();
        }
        const QString firstStart = host.doc.m_strStartTime;
        link.clock().SetNow(QDateTime(QDate(2026, 1, 3), QTime(5, 0, 0)));
        link.Advance(6000);
        Tick();
        EXPECT_TRUE(monitor.IsMonitoring());
        EXPECT_EQ(monitor.GetCapturesDone(), 1);
        EXPECT_EQ(monitor.GetRepeatsLeft(), repeats == 999 ? 999 : 1);
        // The new capture holds the lines after the wrap, timed from its own first one.
        EXPECT_EQ(host.doc.m_nSampleCount, 5000);
        EXPECT_EQ(host.doc.SampleTimes()[0], 0);
        EXPECT_NE(host.doc.m_strStartTime, firstStart);
        EXPECT_EQ(host.labels[1043], host.doc.m_strStartTime);
        for (int tick = 0; tick < 4; ++tick) {
            link.Advance(6000);
            Tick();
        }
        EXPECT_EQ(monitor.IsMonitoring(), repeats == 999);
        EXPECT_EQ(monitor.GetCapturesDone(), 2);
        monitor.OnMonitorStop();
        EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    }
}

TEST_F(IOMonitorTest, ATimeBaseOfZeroCountsAsTaken)
{
    host.repeatAnswer = 1;
    link.engine().ForceReplyLines(QStringLiteral("L81"), {"0 1 0 5", "10 0 1 6", "25 1 0 7"});
    monitor.OnMonitorStart();
    link.Pump();
    monitor.OnTimer(CIOMonitor::kTimerId);
    ASSERT_EQ(host.doc.m_nSampleCount, 3);
    EXPECT_EQ(host.doc.SampleTimes()[0], 0);
    EXPECT_EQ(host.doc.SampleTimes()[1], 10);
    EXPECT_EQ(host.doc.SampleTimes()[2], 25);
    EXPECT_EQ(host.doc.SampleWords()[1], 0x4000);
    EXPECT_EQ(host.doc.AuxValues()[2], 7);
}

TEST_F(IOMonitorTest, AnAlarmIsResetAndANoReplyToTheAlarmQueryEndsTheStart)
{
    link.engine().SetAlarms({QStringLiteral("11")});
    monitor.OnMonitorStart();
    EXPECT_EQ(Count(QStringLiteral("S7\r\n")), 1);
    EXPECT_TRUE(monitor.IsMonitoring());
    monitor.OnMonitorStop();

    link.ClearTranscript();
    link.engine().ForceReply(QStringLiteral("L1"), QStringLiteral("Com Err"));
    monitor.OnMonitorStart();
    EXPECT_EQ(Count(QStringLiteral("L1\r\n")), 1);
    EXPECT_EQ(Count(QStringLiteral("S7\r\n")), 0);
    EXPECT_EQ(Count(QStringLiteral("L80 2\r\n")), 0);
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_FALSE(host.timerRunning);
    EXPECT_FALSE(monitor.IsMonitoring());
    // The times and the serial number were already taken.
    EXPECT_EQ(host.labels[1043], GetTimeStampText(1));
    EXPECT_FALSE(host.labels[1021].isEmpty());
}

TEST_F(IOMonitorTest, StartingTwiceStoppingIdleAndLeavingThePage)
{
    monitor.OnMonitorStart();
    link.ClearTranscript();
    monitor.OnMonitorStart();  // mode 2 runs: nothing happens
    EXPECT_EQ(host.repeatDialogs, 1);
    EXPECT_TRUE(Sent().isEmpty());

    monitor.OnStopRequest(1);  // not the page-leave notice
    EXPECT_TRUE(monitor.IsMonitoring());
    monitor.OnStopRequest(0);
    EXPECT_FALSE(monitor.IsMonitoring());
    EXPECT_EQ(Sent(), QStringList{"L80 0\r\n"});
    EXPECT_EQ(host.doc.m_strStopTime, GetTimeStampText(1));

    // Stopping when no monitor runs only stops the timer.
    link.ClearTranscript();
    host.timerRunning = true;
    monitor.OnMonitorStop();
    EXPECT_TRUE(Sent().isEmpty());

    // The page's window end switches the monitor off without a stop time.
    monitor.OnMonitorStart();
    host.doc.m_strStopTime.clear();
    link.ClearTranscript();
    monitor.OnDestroy();
    EXPECT_EQ(Sent(), QStringList{"L80 0\r\n"});
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_TRUE(host.doc.m_strStopTime.isEmpty());
    EXPECT_FALSE(host.timerRunning);
}

TEST_F(IOMonitorTest, ALostLinkEndsTheRecordingAsStopDoesAndKeepsWhatCame)
{
    monitor.OnMonitorStart();
    Tick();
    ASSERT_EQ(host.doc.m_nSampleCount, 100);
    // The next hundred lines arrive, then the device goes away.
    link.Advance(1000);
    link.backend().InjectError(CommEvent::DeviceLost);
    link.Pump();
    ASSERT_FALSE(link.dlg().IsPortOpen());
    link.ClearTranscript();
    host.updates = 0;

    monitor.OnTimer(CIOMonitor::kTimerId);
    EXPECT_FALSE(monitor.IsMonitoring());
    EXPECT_FALSE(host.timerRunning);
    EXPECT_EQ(host.doc.m_nSampleCount, 200);
    EXPECT_EQ(host.labels[1001], QString());
    EXPECT_EQ(host.doc.m_strStopTime, GetTimeStampText(1));
    EXPECT_EQ(host.labels[1044], host.doc.m_strStopTime);
    EXPECT_GE(host.updates, 1);
    EXPECT_TRUE(Sent().isEmpty());
    // The link's own lost-link message is the only one.
    auto onlyTheLinksMessage = [&] {
        ASSERT_EQ(link.boxes().Records().size(), 1u);
        EXPECT_EQ(link.boxes().Records()[0].id, 3018);
    };
    onlyTheLinksMessage();

    // Monitor Stop afterwards has nothing left to end.
    host.doc.m_strStopTime.clear();
    monitor.OnMonitorStop();
    EXPECT_TRUE(host.doc.m_strStopTime.isEmpty());
    onlyTheLinksMessage();
}

TEST_F(IOMonitorTest, ADriverThatFallsSilentIsGivenUpAsALostLinkAndWhatCameIsKept)
{
    host.repeatAnswer = 999;
    monitor.OnMonitorStart();
    Tick();
    Tick();
    // The lines answering the last request arrive, then the driver says no more.
    link.Pump();
    const int lines = link.dlg().GetSampleCount();
    ASSERT_GT(lines, 200);
    link.engine().SetSilent(true);
    const DWORD silentFrom = GetTickCount();
    int ticks = 0;
    while (monitor.IsMonitoring() && ticks < 20) {
        Tick();
        ++ticks;
        if (monitor.IsMonitoring()) {
            EXPECT_LT(GetTickCount() - silentFrom, CMSCommDlg::kStreamLineWaitMs) << ticks;
        }
    }
    EXPECT_LE(ticks, 11);
    EXPECT_FALSE(monitor.IsMonitoring());
    EXPECT_FALSE(host.timerRunning);
    EXPECT_FALSE(link.dlg().IsPortOpen());
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_EQ(link.BoxIds(), std::vector<int>{3018});
    // No more waiting on the silent driver to switch its monitor off.
    EXPECT_EQ(Count(QStringLiteral("L80 0\r\n")), 0);
    EXPECT_LE(GetTickCount() - silentFrom, 11000u);
    EXPECT_EQ(host.doc.m_nSampleCount, lines);
    EXPECT_EQ(host.doc.m_strStopTime, GetTimeStampText(1));
    EXPECT_EQ(host.labels[1044], host.doc.m_strStopTime);
    EXPECT_EQ(host.labels[1001], QString());

    // Stop afterwards has nothing left to end.
    host.doc.m_strStopTime.clear();
    monitor.OnMonitorStop();
    EXPECT_TRUE(host.doc.m_strStopTime.isEmpty());
    EXPECT_EQ(link.BoxIds(), std::vector<int>{3018});
}

// One monitoring on its own simulated driver, for the tables of cases.
struct MonitorRig {
    MonitorRig()
    {
        GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
        EXPECT_TRUE(host.doc.OnNewDocument());
    }
    void Tick()
    {
        link.Advance(1000);
        monitor.OnTimer(CIOMonitor::kTimerId);
    }

    SimLink link{RvType::RP};
    ScopedCommDlg scopedLink{&link.dlg()};
    RecordingHost host;
    CIOMonitor monitor{host};
};

TEST_F(IOCheckTest, OnlyTenSecondsWithoutACompleteLineGiveARecordingUp)
{
    // "L81" goes out every second; the driver sends a line for every nth
    // one. Characters without their line feed count for nothing.
    const struct {
        const char* name;
        int every;         // 0: never
        bool partial;      // the other requests get a line without its end
        int answeredTicks; // ticks before the driver falls silent
        int minTicks;      // ticks after that before it is given up
    } cases[] = {
        {"every request", 1, false, 30, 10},
        {"every ninth request", 9, false, 30, 6},
        {"every ninth, halves between", 9, true, 30, 6},
        {"no line from the start", 0, false, 0, 10},
        {"no line from the start, halves", 0, true, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorRig rig;
        rig.host.repeatAnswer = 999;
        int requests = 0;
        rig.link.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
            if (command != u"L81")
                return std::nullopt;
            ++requests;
            if (c.every == 0 || requests % c.every != 0)
                return QByteArray(c.partial ? "5 1 0" : "");
            return QByteArray("5 1 0 0\r\n");
        });
        rig.monitor.OnMonitorStart();
        ASSERT_TRUE(rig.monitor.IsMonitoring());
        for (int tick = 0; tick < c.answeredTicks; ++tick) {
            rig.Tick();
            ASSERT_TRUE(rig.monitor.IsMonitoring()) << tick;
        }
        EXPECT_TRUE(rig.link.BoxIds().empty());

        // The answer to the last request arrives, then nothing more.
        rig.link.Pump();
        rig.link.engine().SetSilent(true);
        const int lines = rig.link.dlg().GetSampleCount();
        int ticks = 0;
        while (rig.monitor.IsMonitoring() && ticks < 30) {
            rig.Tick();
            ++ticks;
        }
        EXPECT_FALSE(rig.monitor.IsMonitoring());
        EXPECT_GE(ticks, c.minTicks);
        EXPECT_LE(ticks, 11);
        EXPECT_EQ(rig.link.BoxIds(), std::vector<int>{3018});
        EXPECT_EQ(rig.host.doc.m_nSampleCount, lines);
    }
}

TEST_F(IOCheckTest, AFailedSerialReadKeepsTheLastSerialNumber)
{
    const struct {
        const char* name;
        std::function<void(sim::SimEngine&)> answer;
        const char* serial;   // nullptr: the one before
    } cases[] = {
        {"silent", [](sim::SimEngine& e) { e.ForceSilence(QStringLiteral("L89")); }, nullptr},
        {"no reply", [](sim::SimEngine& e) { e.ForceReply(QStringLiteral("L89"), QStringLiteral("Com Err")); },
         nullptr},
        {"refused", [](sim::SimEngine& e) { e.ForceRefusal(QStringLiteral("L89")); }, nullptr},
        {"empty", [](sim::SimEngine& e) { e.ForceReply(QStringLiteral("L89"), QString()); }, nullptr},
        {"answered", [](sim::SimEngine&) {}, "SNRP-0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorRig rig;
        rig.host.doc.m_strSerialNo = QStringLiteral("SN-7");
        rig.host.labels[1021] = QStringLiteral("SN-7");
        c.answer(rig.link.engine());
        rig.monitor.OnMonitorStart();
        const QString expected = c.serial ? QString::fromLatin1(c.serial) : QStringLiteral("SN-7");
        EXPECT_EQ(rig.host.doc.m_strSerialNo, expected);
        EXPECT_EQ(rig.host.labels[1021], expected);
        rig.monitor.OnMonitorStop();
    }
}

TEST_F(IOMonitorTest, RepeatDialogCancelledStartsNothing)
{
    host.repeatAnswer = 0;
    monitor.OnMonitorStart();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_FALSE(monitor.IsMonitoring());
}

TEST_F(IOMonitorTest, IdentificationThatFailsKeepsTheDocumentsTexts)
{
    host.doc.m_strDriverType = QStringLiteral("RP type");
    host.doc.m_strModel = QStringLiteral("RV3108R");
    host.doc.m_strRomVersion = QStringLiteral("Ver2.00RP");
    link.engine().ForceReply(QStringLiteral("L88"), QStringLiteral("Com Err"));
    EXPECT_FALSE(monitor.ReadDriverIdentity());
    EXPECT_EQ(host.doc.m_strDriverType, QStringLiteral("RP type"));
    EXPECT_EQ(host.doc.m_strModel, QStringLiteral("RV3108R"));
    EXPECT_EQ(host.doc.m_strRomVersion, QStringLiteral("Ver2.00RP"));
    EXPECT_FALSE(host.labels.contains(1002));
}

TEST_F(IOMonitorTest, AssignmentParametersByDriverGeneration)
{
    link.engine().SetParam(36, QStringLiteral("4"));
    link.engine().SetParam(52, QStringLiteral("999"));
    link.engine().SetParam(58, QStringLiteral("11"));
    link.engine().ForceRefusal(QStringLiteral("L9M 53"));
    std::fill(host.doc.m_nIOParams, host.doc.m_nIOParams + 7, qint16(9));
    monitor.ReadIOParameters(&link.dlg());
    EXPECT_EQ(Sent(), (QStringList{"L9M 36\r\n", "L9M 52\r\n", "L9M 53\r\n", "L9M 54\r\n", "L9M 56\r\n", "L9M 57\r\n",
                                   "L9M 58\r\n"}));
    EXPECT_EQ(host.doc.m_nIOParams[0], 4);
    EXPECT_EQ(host.doc.m_nIOParams[1], 999);
    EXPECT_EQ(host.doc.m_nIOParams[2], 0);   // refused
    EXPECT_EQ(host.doc.m_nIOParams[6], 11);

    // Older types have only parameter 36; a value beyond 16 bits does not wrap.
    link.ClearTranscript();
    host.doc.m_strDriverType = QStringLiteral("K type");
    host.doc.UpdateType();
    link.engine().ForceReply(QStringLiteral("L9 36"), QStringLiteral("65539"));
    monitor.ReadIOParameters(&link.dlg());
    EXPECT_EQ(Sent(), QStringList{"L9 36\r\n"});
    EXPECT_EQ(host.doc.m_nIOParams[0], 32767);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(host.doc.m_nIOParams[i], 0);
    monitor.ReadIOParameters(nullptr);
    EXPECT_EQ(Sent(), QStringList{"L9 36\r\n"});
}

class IOMonitorClosedTest : public IOCheckTest {
protected:
    SimLink link{RvType::RP, SimLink::Port::Closed};
    ScopedCommDlg scopedLink{&link.dlg()};
    RecordingHost host;
    CIOMonitor monitor{host};
};

TEST_F(IOMonitorClosedTest, AClosedLinkIsOfferedToBeOpened)
{
    ASSERT_TRUE(host.doc.OnNewDocument());
    link.boxes().Answer(IDCANCEL);
    monitor.OnMonitorStart();
    EXPECT_EQ(link.boxes().Ids(), std::vector<int>{3000});
    EXPECT_EQ(host.labels[1001], LoadStringId(4000));
    EXPECT_EQ(host.repeatDialogs, 0);
    EXPECT_TRUE(link.Transcript().isEmpty());

    // OK opens it, identifies the driver again and goes on.
    link.boxes().Clear();
    link.boxes().Answer(IDOK);
    host.repeatAnswer = 0;
    monitor.OnMonitorStart();
    EXPECT_TRUE(link.dlg().IsPortOpen());
    EXPECT_EQ(link.Transcript().value(0), QStringLiteral("L88\r\n"));
    EXPECT_EQ(host.repeatDialogs, 1);
    EXPECT_EQ(host.doc.m_pLink, &link.dlg());
}

} // namespace
