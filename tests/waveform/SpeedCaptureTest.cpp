// The speed page's capture against the simulated driver: the two passes of
// each series, the timers on the virtual clock, a capture the driver leaves
// unfinished, a link lost half-way, waveform acquisition and the monitor length.
#include "SpeedPageTestSupport.h"

#include "driver/RvTypeCodes.h"
#include "platform/SerialPort.h"
#include "platform/StringTable.h"
#include "waveform/MonitRangeDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Compares a trace of doubles with integer samples one by one. Checking the size first keeps
// std::equal from reading past the end of samples.
bool SameSamples(const CRvSpeedDoc::Trace& trace, const std::vector<int>& samples)
{
    return samples.size() == trace.size() &&
           std::equal(trace.begin(), trace.end(), samples.begin(), [](double a, int b) { return a == b; });
}

// The capture commands of an M-form driver and of the others, each ending in CRLF.
const QStringList kMForm = {"L89\r\n", "L9M 1011\r\n", "L80 66\r\n", "L80 67\r\n"};
const QStringList kClassic = {"L89\r\n", "L20\r\n", "L15\r\n"};

} // namespace

TEST_F(SpeedPageTest, EachSeriesCapturesItsTwoPassesIntoTheChosenGraph)
{
    // Every series is covered, with the QP ROM on both sides of the M-form boundary: 3.64 counts
    // and 3.63 does not. Only D reads its NC parameter with L9 32.
    const struct {
        std::int16_t type;
        const char* rom;  // null: the series' own
        int mForm;
        const char* ncParam;
    } cases[] = {
        {RvType::RP, nullptr, 1, "L9 26\r\n"},       {RvType::RK, nullptr, 1, "L9 26\r\n"},
        {RvType::NV, nullptr, 1, "L9 26\r\n"},       {RvType::YP, nullptr, 1, "L9 26\r\n"},
        {RvType::QK, nullptr, 1, "L9 26\r\n"},       {RvType::QP, "Ver3.64QP.A", 1, "L9 26\r\n"},
        {RvType::QP, "Ver3.63QP.A", 0, "L9 26\r\n"}, {RvType::P, nullptr, 0, "L9 26\r\n"},
        {RvType::K, nullptr, 0, "L9 26\r\n"},        {RvType::D, nullptr, 0, "L9 32\r\n"},
        {RvType::Old, nullptr, 0, "L9 26\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.rom ? c.rom : ""));
        Connect(c.type);
        if (c.rom)
            link->engine().SetRomVersion(QString::fromLatin1(c.rom));
        // The two passes must bring back the command and the motion the engine recorded here.
        RecordAMove();
        const std::vector<int> command = link->engine().RecordedCommand();
        const std::vector<int> motion = link->engine().RecordedMotion();
        ChooseGraph(3);

        page->capture.OnMonitorStart();
        EXPECT_EQ(page->Status(), LoadStringId(4046));
        EXPECT_TRUE(page->capture.IsCapturing());
        // The first tick takes the first pass and asks for the second, the next one ends.
        link->Advance(1000);
        EXPECT_EQ(page->capture.GetCapturePhase(), 1);
        link->Advance(1000);

        EXPECT_EQ(page->capture.IsMForm(), c.mForm);
        EXPECT_EQ(CaptureCommands(), c.mForm ? kMForm : kClassic);
        EXPECT_TRUE(link->Transcript().contains(QString::fromLatin1(c.ncParam)));
        EXPECT_FALSE(page->capture.IsCapturing());
        // The capture ends once, as Received, with a single box and the status text cleared.
        EXPECT_EQ(page->endings, std::vector<int>{CSpeedCapture::Received});
        EXPECT_EQ(link->BoxIds(), std::vector<int>{CSpeedCapture::IDS_GOT_SPEED_DATA});
        EXPECT_TRUE(page->Status().isEmpty());

        CRvSpeedDoc& doc = Speed();
        EXPECT_EQ(doc.m_nGraph1, 3);
        EXPECT_EQ(page->selectedGraph, 3);
        // 2.0 is the capture length a driver gives unless parameter 1011 is set.
        EXPECT_EQ(doc.m_dInterval1, 2.0);
        EXPECT_TRUE(SameSamples(doc.m_trace1First, command));
        EXPECT_TRUE(SameSamples(doc.m_trace1Second, motion));
        EXPECT_NE(command, motion);
        EXPECT_TRUE(settings->IsModified());
        EXPECT_EQ(page->texts[1027], doc.GetCaption(1));
        EXPECT_EQ(page->texts[1021], doc.m_strSerialNo);
        EXPECT_FALSE(doc.m_strSerialNo.isEmpty());

        // Stored as graph 3: the same waveform comes back from its file.
        const auto stored = std::make_unique<CRvSpeedDoc>();
        stored->SetWorkFolder(Work());
        // Restoring graph 3's file into the second slot of a fresh document shows the capture was
        // written to disk, not only kept in memory.
        ASSERT_TRUE(stored->RestoreWave(doc.GetWaveFilePath(3), 2));
        EXPECT_EQ(stored->m_trace2First, doc.m_trace1First);
        EXPECT_EQ(stored->m_trace2Second, doc.m_trace1Second);
        EXPECT_EQ(stored->GetCaption(2), doc.GetCaption(1));
        QFile::remove(doc.GetWaveFilePath(3));
        // Dropping the page lets the next Connect start from a fresh one.
        page.reset();
    }
}

TEST_F(SpeedPageTest, IntervalComesFromTheDriverAndAReplyThatIsNoNumberKeepsZero)
{
    Connect(RvType::RP);
    // The interval is parameter 1011's reply, so 5 gives 5.0. A refused read then gives 0.0 rather
    // than the earlier 5.0, so each start sets it anew.
    link->engine().SetMParam(1011, QStringLiteral("5"));
    ChooseGraph(1);
    page->capture.OnMonitorStart();
    EXPECT_EQ(Speed().m_dInterval1, 5.0);

    link->engine().ForceRefusal(QStringLiteral("L9M 1011"));
    ChooseGraph(1);
    page->capture.OnMonitorStart();
    EXPECT_EQ(Speed().m_dInterval1, 0.0);
}

TEST_F(SpeedPageTest, APassIsTakenWhenItsLastLineArrivesNotAtTheNextTick)
{
    Connect(RvType::RP);
    RecordAMove();
    // Each pass arrives 500 ms after its command, one line a millisecond.
    link->backend().SetReplyDelay(500);
    link->backend().SetLinePacing(1);
    ChooseGraph(2);
    page->capture.OnMonitorStart();
    // At 1500 ms the first pass is in and the second command is out.
    Wait(1500, 50);
    EXPECT_EQ(page->capture.GetCapturePhase(), 1);
    EXPECT_EQ(link->Transcript().last(), QStringLiteral("L80 67\r\n"));
    // The second pass is complete 1500 ms later; its timer would tick only at 2500.
    Wait(1550, 50);
    EXPECT_EQ(page->endings, std::vector<int>{CSpeedCapture::Received});
}

TEST_F(SpeedPageTest, AnExchangeThatIsNotTheCapturesIsRefusedByTheLinkAndThePassGoesOn)
{
    Connect(RvType::RP);
    link->backend().SetReplyDelay(500);
    ChooseGraph(1);
    page->capture.OnMonitorStart();
    // The first pass is readable when an exchange the capture did not ask
    // for (a path no refusal message caught) comes: the link sends nothing
    // of it and answers it as refused, without a message.
    link->clock().Advance(600);
    link->backend().SetReplyDelay(0);
    QString reply;
    // Query reports failure with a "*" reply, the same as a driver's refusal, and the transcript
    // still ends with the first pass's command.
    EXPECT_FALSE(link->dlg().Query(QStringLiteral("L21\r\n"), reply));
    EXPECT_EQ(reply, QStringLiteral("*"));
    EXPECT_EQ(link->Transcript().last(), QStringLiteral("L80 66\r\n"));
    EXPECT_TRUE(link->BoxIds().empty());
    // Pumping delivers the first pass, which is still taken, and the second command follows.
    link->Pump();
    EXPECT_EQ(page->capture.GetCapturePhase(), 1);
    EXPECT_EQ(link->Transcript().last(), QStringLiteral("L80 67\r\n"));
    link->Advance(1000);
    EXPECT_EQ(page->endings, std::vector<int>{CSpeedCapture::Received});
}

TEST_F(SpeedPageTest, LeavingThePageStopsTheCaptureAndShowsTheStoredGraph)
{
    Connect(RvType::RP);
    // The driver sends a tenth of the first pass and stops.
    link->engine().ForceReplyLines(QStringLiteral("L80 66"), QStringList(100, QStringLiteral("7")));
    ChooseGraph(4);
    page->capture.OnMonitorStart();
    Wait(5000, 1000);
    EXPECT_TRUE(page->capture.IsCapturing());
    EXPECT_EQ(link->dlg().GetRecvMode(), 3);
    EXPECT_EQ(page->Status(), LoadStringId(4046));
    EXPECT_FALSE(page->texts[1027].isEmpty());

    // Only the notice with both parameters 0 stops it.
    page->capture.OnStopMonitor(1);
    // With 1 the timer is still set and the capture goes on.
    EXPECT_TRUE(page->timers.IsSet(CSpeedCapture::kCaptureTimer));
    page->capture.OnStopMonitor(0);
    EXPECT_FALSE(page->timers.IsSet(CSpeedCapture::kCaptureTimer));
    EXPECT_FALSE(page->capture.IsCapturing());
    EXPECT_TRUE(page->Status().isEmpty());
    EXPECT_EQ(page->endings, std::vector<int>{CSpeedCapture::Stopped});
    // Graph 4 was never stored: the sample wave, and no time under it.
    std::array<double, 1000> sample{};
    CRvSpeedDoc::FillSampleWave(sample.data());
    EXPECT_TRUE(std::equal(sample.begin(), sample.end(), Speed().m_trace1First.begin()));
    EXPECT_TRUE(Speed().GetCaption(1).isEmpty());
    EXPECT_TRUE(page->texts[1027].isEmpty());

    const QStringList sent = link->Transcript();
    // Fifteen more seconds bring no command, message or file, so a stopped capture leaves no
    // timeout running.
    Wait(15000, 1000);
    EXPECT_EQ(link->Transcript(), sent);
    EXPECT_TRUE(link->BoxIds().empty());
    EXPECT_FALSE(QFile::exists(Speed().GetWaveFilePath(4)));
    // The link files no more samples; what the driver did not send stays owed.
    EXPECT_EQ(link->dlg().GetRecvMode(), 0);
    EXPECT_TRUE(link->dlg().IsOwed());
}

TEST_F(SpeedPageTest, ACaptureTheDriverLeavesUnfinishedEndsAsAReplyTimeOut)
{
    // The wait is the capture's length (parameter 1011, 2 s unless set) and
    // 10 s for the first line of a pass, then 10 s from line to line.
    const struct {
        const char* name;
        std::function<void(SimLink&)> driver;
        DWORD stillRunningAt;
        DWORD endedBy;
        bool trickle = false;   // then a digit a second
    } cases[] = {
        {"silent", [](SimLink& l) { l.engine().ForceSilence(QStringLiteral("L80 66")); }, 11000, 13000},
        {"a digit a second, never a line feed",
         [](SimLink& l) { l.engine().ForceRawReply(QStringLiteral("L80 66"), QByteArray("1")); }, 11000, 13000, true},
        {"silent, 5 s capture",
         [](SimLink& l) {
             l.engine().SetMParam(1011, QStringLiteral("5"));
             l.engine().ForceSilence(QStringLiteral("L80 66"));
         },
         14000, 16000},
        {"a line every 100 ms, then nothing",
         [](SimLink& l) {
             l.engine().ForceReplyLines(QStringLiteral("L80 66"), QStringList(100, QStringLiteral("7")));
             l.backend().SetLinePacing(100);
         },
         19000, 21000},
        {"second pass silent", [](SimLink& l) { l.engine().ForceSilence(QStringLiteral("L80 67")); }, 12000, 14000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Connect(RvType::RP);
        CRvSpeedDoc& doc = Speed();
        // Graph 4 is stored first with known values so the checks can see that the failed capture
        // leaves it alone.
        doc.m_trace1First.fill(11.0);
        doc.m_trace1Second.fill(22.0);
        doc.SetCaption(1, QStringLiteral("kept"));
        ASSERT_TRUE(doc.StoreWave(4, 1));
        const QByteArray before = ReadFileBytes(doc.GetWaveFilePath(4));
        c.driver(*link);
        ChooseGraph(4);
        page->capture.OnMonitorStart();
        // While the message is up the page already shows the stored graph.
        QString shownAtMessage;
        // The hook reads the page at the moment the message appears.
        link->boxes().OnBox([&](const MessageBoxRecord&) { shownAtMessage = page->texts[1027]; });

        // Digits without a line feed arrive every second up to 30 s, yet the capture ends within
        // the silent bounds. A line feed is therefore needed before the wait starts again.
        for (DWORD ms = 1000; c.trickle && ms <= 30000; ms += 1000)
            link->backend().Inject(QByteArray("2"), ms);
        Wait(c.stillRunningAt);
        EXPECT_TRUE(page->capture.IsCapturing());
        EXPECT_TRUE(link->BoxIds().empty());
        Wait(c.endedBy - c.stillRunningAt);

        // The timeout closes the port and ends the capture as LinkLost, with box 3018 under
        // caption 3053 and an error icon.
        EXPECT_FALSE(page->capture.IsCapturing());
        EXPECT_FALSE(page->timers.IsSet(CSpeedCapture::kCaptureTimer));
        EXPECT_FALSE(link->dlg().IsPortOpen());
        EXPECT_EQ(page->endings, std::vector<int>{CSpeedCapture::LinkLost});
        ASSERT_EQ(link->BoxIds(), std::vector<int>{3018});
        EXPECT_EQ(link->boxes().Records()[0].caption, LoadStringId(3053));
        EXPECT_EQ(link->boxes().Records()[0].Icon(), static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(page->Status(), LoadStringId(4000));
        // Graph 4 as it was stored, on the screen and in its file.
        EXPECT_EQ(ReadFileBytes(doc.GetWaveFilePath(4)), before);
        EXPECT_EQ(doc.m_trace1First[0], 11.0);
        EXPECT_EQ(doc.m_trace1Second[999], 22.0);
        EXPECT_EQ(doc.GetCaption(1), QStringLiteral("kept"));
        EXPECT_EQ(page->texts[1027], QStringLiteral("kept"));
        EXPECT_EQ(shownAtMessage, QStringLiteral("kept"));
        // The hook refers to this iteration's shownAtMessage and page, so it is cleared before
        // they go out of scope.
        link->boxes().OnBox({});
        QFile::remove(doc.GetWaveFilePath(4));
        page.reset();
    }
}

TEST_F(SpeedPageTest, ALinkLostHalfWayStoresNothingAndShowsTheStoredGraph)
{
    // Event 1008 ends the capture with no message from the link, while DeviceLost brings box 3018.
    // Either way nothing is stored, and the graph shown goes back to graph 5's file or, if graph 5
    // was never stored, to the sample wave.
    const struct {
        bool graphStored;
        short event;
        std::vector<int> boxes;   // the link's own message only
    } cases[] = {
        {false, 1008, {}},
        {true, 1008, {}},
        {true, CommEvent::DeviceLost, {3018}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.graphStored ? "graph 5 stored before" : "graph 5 never stored")
                                        << ", event " << c.event);
        Connect(RvType::RP);
        CRvSpeedDoc& doc = Speed();
        if (c.graphStored) {
            doc.m_trace1First.fill(11.0);
            doc.m_trace1Second.fill(22.0);
            doc.SetCaption(1, QStringLiteral("kept"));
            ASSERT_TRUE(doc.StoreWave(5, 1));
        }
        RecordAMove();
        // At 2 ms a line, a thousand-line pass takes about 2 s, so at 2100 ms the first pass is in
        // and the second is under way.
        link->backend().SetLinePacing(2);
        ChooseGraph(5);
        page->capture.OnMonitorStart();
        Wait(2100);
        ASSERT_EQ(page->capture.GetCapturePhase(), 1);
        // The first pass is already in the document's first trace, and the loss below must undo
        // it.
        EXPECT_TRUE(SameSamples(doc.m_trace1First, link->engine().RecordedCommand()));
        // Graph 5's file as it stands before the loss, to compare with afterwards.
        const QByteArray before = ReadFileBytes(doc.GetWaveFilePath(5));

        // The port reports an error in the middle of the second pass.
        Wait(1000);
        link->backend().InjectError(c.event);
        Wait(2000);

        EXPECT_FALSE(link->dlg().IsPortOpen());
        EXPECT_FALSE(page->capture.IsCapturing());
        EXPECT_EQ(page->endings, std::vector<int>{CSpeedCapture::LinkLost});
        EXPECT_EQ(page->Status(), LoadStringId(4000));
        EXPECT_EQ(link->BoxIds(), c.boxes);
        EXPECT_EQ(ReadFileBytes(doc.GetWaveFilePath(5)), before);
        if (c.graphStored) {
            EXPECT_EQ(doc.m_trace1First[0], 11.0);
            EXPECT_EQ(doc.m_trace1Second[999], 22.0);
            EXPECT_EQ(doc.GetCaption(1), QStringLiteral("kept"));
        } else {
            std::array<double, 1000> sample{};
            CRvSpeedDoc::FillSampleWave(sample.data());
            EXPECT_TRUE(std::equal(sample.begin(), sample.end(), doc.m_trace1First.begin()));
            EXPECT_TRUE(std::equal(sample.begin(), sample.end(), doc.m_trace1Second.begin()));
            EXPECT_TRUE(doc.GetCaption(1).isEmpty());
        }
        // The time shown is that of the wave shown.
        EXPECT_EQ(page->texts[1027], doc.GetCaption(1));
        QFile::remove(doc.GetWaveFilePath(5));
        page.reset();
    }
}

TEST_F(SpeedPageTest, TheEndOfACaptureIsAnnouncedBeforeItsMessage)
{
    Connect(RvType::RP);
    std::vector<int> endingsAtBox;
    // endings is read when the box appears, which shows the ending is reported first.
    link->boxes().OnBox([&](const MessageBoxRecord&) { endingsAtBox = page->endings; });
    ChooseGraph(1);
    page->capture.OnMonitorStart();
    Wait(2000, 1000);
    EXPECT_EQ(endingsAtBox, std::vector<int>{CSpeedCapture::Received});
    ASSERT_EQ(link->boxes().Records().size(), 1u);
    EXPECT_EQ(link->boxes().Records()[0].text, QStringLiteral("Get Speed Data!"));
    EXPECT_EQ(link->boxes().Records()[0].caption, ApplicationTitle());
}

TEST_F(SpeedPageTest, MonitorStartAsksFirstAndCancelChangesNothing)
{
    Connect(RvType::RP);
    CRvSpeedDoc& doc = Speed();
    doc.m_bDoubleScope = 1;
    doc.m_nTuneResultView = 1;
    // The graph dialog opens on the page's selected graph, 6 here.
    page->selectedGraph = 6;
    int shownGraph = 0;
    script.On<CRvSpdGraphNumDlg>([&](CRvSpdGraphNumDlg& d) {
        shownGraph = GetComboSelData(d.GetDlgItemAs<QComboBox>(CRvSpdGraphNumDlg::IDC_GRAPH));
        d.OnCancel();
    });
    page->capture.OnMonitorStart();
    EXPECT_EQ(shownGraph, 6);
    // Cancel sets the static cancelled flag, sends nothing and leaves the view settings as they
    // were.
    EXPECT_EQ(CSpeedCapture::MonitorStartCancelled(), 1);
    EXPECT_TRUE(link->Transcript().isEmpty());
    EXPECT_EQ(doc.m_bDoubleScope, 1);
    EXPECT_EQ(doc.m_nTuneResultView, 1);
    EXPECT_EQ(doc.m_nGraph1, 1);

    // Accepting clears the double scope, shows the single one, turns the tuning result view off
    // and makes 6 the number of graph 1.
    ChooseGraph(6);
    page->capture.OnMonitorStart();
    EXPECT_EQ(CSpeedCapture::MonitorStartCancelled(), 0);
    EXPECT_EQ(doc.m_bDoubleScope, 0);
    EXPECT_EQ(page->singleScopeShown, 1);
    EXPECT_EQ(doc.m_nTuneResultView, 0);
    EXPECT_EQ(doc.m_nGraph1, 6);
}

// A failed exchange is no serial number, and neither is a "*": the link's
// refusal reads the same as the driver's.
TEST_F(SpeedPageTest, AFailedSerialReadKeepsTheLastSerialNumber)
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
        SCOPED_TRACE(c.name);
        Connect(RvType::RP);
        Speed().m_strSerialNo = QStringLiteral("SN-7");
        page->texts[CSpeedCapture::IDC_SERIAL] = QStringLiteral("SN-7");
        c.answer(link->engine());
        ChooseGraph(1);
        page->capture.OnMonitorStart();
        // Silence, a refusal and an empty reply all keep SN-7 in the document and on the page.
        // Only a real answer replaces both.
        const QString expected = c.serial ? QString::fromLatin1(c.serial) : QStringLiteral("SN-7");
        EXPECT_EQ(Speed().m_strSerialNo, expected);
        EXPECT_EQ(page->texts[CSpeedCapture::IDC_SERIAL], expected);
    }
}

TEST_F(SpeedPageTest, AClosedLinkAsksAndReconnectsOnlyOnOk)
{
    // Cancel on the closed-port question shows status text 4000, sends nothing and never opens the
    // graph dialog.
    Connect(RvType::RP, SimLink::Port::Closed);
    link->boxes().Answer(IDCANCEL);
    page->capture.OnMonitorStart();
    EXPECT_EQ(link->BoxIds(), std::vector<int>{3000});
    EXPECT_EQ(page->Status(), LoadStringId(4000));
    EXPECT_EQ(page->reconnects, 0);
    EXPECT_TRUE(link->Transcript().isEmpty());
    EXPECT_EQ(script.Count(QStringLiteral("CRvSpdGraphNumDlg")), 0);

    // OK reopens the link and reads the driver before the graph is asked for.
    link->boxes().Answer(IDOK);
    ChooseGraph(2);
    page->capture.OnMonitorStart();
    EXPECT_EQ(page->reconnects, 1);
    EXPECT_TRUE(link->dlg().IsPortOpen());
    // The first command after reconnecting is L88, and the model text gains the "[RP type]" suffix
    // from the identification.
    EXPECT_EQ(link->Transcript().value(0), QStringLiteral("L88\r\n"));
    EXPECT_EQ(page->texts[1002], Speed().m_strModel + QStringLiteral("[RP type]"));
    EXPECT_TRUE(page->capture.IsCapturing());
}

TEST_F(SpeedPageTest, MFormRuleGoesByTypeCodeAndVersion)
{
    // QK and QP from 3.64 count as M-form, as do RP, RK, NV and YP. The listed P, QP2, K, FY1st
    // and undefined cases do not.
    const struct {
        int type;
        double version;
        int mForm;
    } cases[] = {
        {RvType::QK, 3.3, 1},  {RvType::QP, 3.64, 1}, {RvType::QP, 3.63, 0}, {RvType::RP, 4.0, 1},
        {RvType::RK, 4.0, 1},  {RvType::NV, 6.0, 1},  {RvType::YP, 7.0, 1},  {RvType::P, 3.7, 0},
        {RvType::QP2, 3.9, 0}, {RvType::K, 3.4, 0},   {RvType::FY1st, 8.0, 0}, {RvType::Undefined, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSpeedCapture::IsMFormDriver(c.type, c.version), c.mForm) << c.type << " " << c.version;
}

TEST_F(SpeedPageTest, AFailedIdentificationKeepsTheMFormFlagAndTheTexts)
{
    Connect(RvType::RP);
    page->capture.ReadDriverIdentity();
    ASSERT_EQ(page->capture.IsMForm(), 1);
    const QString type = Speed().m_strDriverType;
    // A silent driver on the second read changes nothing that the first read set.
    link->engine().SetSilent(true);
    page->capture.ReadDriverIdentity();
    EXPECT_EQ(page->capture.IsMForm(), 1);
    EXPECT_EQ(Speed().m_strDriverType, type);
    EXPECT_EQ(Speed().GetTypeMng().GetType(), RvType::RP);
}

TEST_F(SpeedPageTest, WaveformAcquisitionHoldsTheMainWindowUntilTheRecordingIsDone)
{
    Connect(RvType::RP);
    // The acquisition sends L23, disables the main window at once and sets a 100 ms enable timer.
    // When the timer fires, the window is enabled and the timer is killed.
    page->capture.FetchWaveform();
    EXPECT_EQ(link->Transcript(), QStringList{QStringLiteral("L23\r\n")});
    EXPECT_TRUE(page->Status().isEmpty());
    EXPECT_TRUE(link->BoxIds().empty());
    EXPECT_EQ(page->mainWindow, std::vector<BOOL>{FALSE});
    EXPECT_EQ(page->timers.Elapse(CSpeedCapture::kEnableTimer), 100u);
    link->Advance(100);
    EXPECT_EQ(page->mainWindow, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_FALSE(page->timers.IsSet(CSpeedCapture::kEnableTimer));
}

TEST_F(SpeedPageTest, WaveformAcquisitionThatFailsLeavesTheMainWindowEnabled)
{
    // A refusal at once, or one after MONITOR START, gives one warning box. The main window is
    // disabled and then enabled again, with no timer left.
    const QStringList replies[] = {{"*"}, {"MONITOR START", "*"}};
    for (const QStringList& lines : replies) {
        SCOPED_TRACE(lines.join(u' ').toStdString());
        Connect(RvType::RP);
        link->engine().ForceReplyLines(QStringLiteral("L23"), lines);
        page->capture.FetchWaveform();
        ASSERT_EQ(link->boxes().Records().size(), 1u);
        EXPECT_EQ(link->boxes().Records()[0].text, QStringLiteral("Get Failed to waveform"));
        EXPECT_EQ(link->boxes().Records()[0].Icon(), static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(page->mainWindow, (std::vector<BOOL>{FALSE, TRUE}));
        EXPECT_TRUE(page->Status().isEmpty());
        EXPECT_FALSE(page->timers.IsSet(CSpeedCapture::kEnableTimer));
        page.reset();
    }
}

// The driver answers "MONITOR STOP" when its recording is complete: the
// acquisition waits for the longest recording the length dialog sets, or a
// longer one the page read, and the time of a reply; no longer.
TEST_F(SpeedPageTest, WaveformAcquisitionWaitsForTheWholeRecording)
{
    // Worked: parameter 1011 is 10, so the wait is 10 s plus 10 s for the reply, 20 s in all, and
    // a stop at 10.2 s ends it at once. A previously read interval of 30 is longer and gives 40 s,
    // so a stop at 35 s still arrives. Without a stop the acquisition gives up at 20 s with box
    // 3018 and the failure box.
    const struct {
        const char* name;
        double known;     // the interval the page read (0: none)
        DWORD stopAfter;  // 0: never
    } cases[] = {
        {"10 s length, the stop after 10.2 s", 0, 10200},
        {"a 30 s interval read, the stop after 35 s", 30, 35000},
        {"no stop: given up after 10 s and 10 s", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Connect(RvType::RP);
        link->engine().SetMParam(1011, QStringLiteral("10"));
        Speed().m_dInterval1 = c.known;
        // On L23 the handler queues MONITOR START at once and MONITOR STOP after stopAfter, and
        // returns an empty reply in place of the engine's.
        link->engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
            if (command != u"L23")
                return std::nullopt;
            link->backend().Inject("MONITOR START\r\n");
            if (c.stopAfter)
                link->backend().Inject("MONITOR STOP\r\n", c.stopAfter);
            return QByteArray();
        });
        const DWORD start = GetTickCount();
        page->capture.FetchWaveform();
        const DWORD elapsed = GetTickCount() - start;
        // The handler refers to this iteration's c, so it is removed before the next iteration.
        link->engine().SetHandler({});
        if (c.stopAfter) {
            EXPECT_TRUE(link->BoxIds().empty());
            EXPECT_EQ(page->timers.Elapse(CSpeedCapture::kEnableTimer), 100u);
            EXPECT_GE(elapsed, c.stopAfter);
            // FetchWaveform returns within 200 ms of the stop.
            EXPECT_LT(elapsed, c.stopAfter + 200);
        } else {
            EXPECT_EQ(link->BoxIds(), std::vector<int>({3018, CSpeedCapture::IDS_ACQUIRE_FAILED}));
            EXPECT_EQ(page->mainWindow, (std::vector<BOOL>{FALSE, TRUE}));
            EXPECT_GE(elapsed, 20000u);
            EXPECT_LT(elapsed, 20200u);
        }
        EXPECT_TRUE(page->Status().isEmpty());
        page.reset();
    }
}

TEST_F(SpeedPageTest, MonitorLengthReadsAndWritesParameter1011)
{
    Connect(RvType::RP);
    link->engine().SetMParam(1011, QStringLiteral("3"));
    int shown = -1;
    // The dialog shows the length read from the driver and writes 7 back.
    script.On<CMonitRangeDlg>([&](CMonitRangeDlg& d) {
        shown = d.GetDlgItemText(CMonitRangeDlg::IDC_SECONDS).toInt();
        d.SetDlgItemText(CMonitRangeDlg::IDC_SECONDS, QStringLiteral("7"));
        d.OnOK();
    });
    page->capture.OnMonitorLength();
    EXPECT_EQ(shown, 3);
    // From the read onward, the transcript holds exactly the read and then the write.
    EXPECT_EQ(link->Transcript().mid(link->Transcript().indexOf(QStringLiteral("L9M 1011\r\n"))),
              (QStringList{"L9M 1011\r\n", "L7M 1011 7\r\n"}));
    QString reply;
    EXPECT_TRUE(link->dlg().ReadParamM(1011, reply));
    EXPECT_EQ(reply, QStringLiteral("7"));
    EXPECT_TRUE(link->BoxIds().empty());

    // Out of range is refused by the dialog; a refused write is reported.
    link->ClearTranscript();
    // 11 is outside the dialog's range and is refused without ending the dialog, while 4 is
    // accepted.
    script.On<CMonitRangeDlg>([&](CMonitRangeDlg& d) {
        d.SetDlgItemText(CMonitRangeDlg::IDC_SECONDS, QStringLiteral("11"));
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        d.SetDlgItemText(CMonitRangeDlg::IDC_SECONDS, QStringLiteral("4"));
        d.OnOK();
    });
    // The driver refuses the write, which is reported with box 3111 naming the command.
    link->engine().ForceRefusal(QStringLiteral("L7M 1011 4"));
    page->capture.OnMonitorLength();
    EXPECT_EQ(link->Transcript().last(), QStringLiteral("L7M 1011 4\r\n"));
    ASSERT_FALSE(link->boxes().Records().empty());
    EXPECT_EQ(link->boxes().Records().back().id, 3111);
    EXPECT_TRUE(link->boxes().Records().back().text.contains(QStringLiteral("L7M 1011 4")));
}
