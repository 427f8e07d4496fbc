// The FFT page against the simulated driver: Test Mode and its capture, the
// graph choosers, Set Filter, printing, and AI filter tuning from the
// ribbon command to the stored or restored filters.
#include "FFTTestSupport.h"

#include "platform/DialogRunner.h"
#include "platform/RecordingCanvas.h"
#include "platform/SerialPort.h"
#include "platform/StringTable.h"
#include "shell/CommandIds.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "shell/common/Utilities.h"
#include "waveform/AIFilterDetailSettingDlg.h"
#include "waveform/AIFilterProgressDlg.h"
#include "waveform/AIFilterSettingDlg.h"
#include "waveform/FFTGraphView.h"
#include "waveform/FftCalc.h"
#include "waveform/FFTRegistration.h"
#include "waveform/GraphPlot.h"
#include "waveform/RvFFTWinView.h"
#include "waveform/ScopeDlg.h"
#include "waveform/SetFilterDlg.h"
#include "waveform/TestModeDlg.h"

#include "shell/PageViews.h"
#include "support/WindowSystemInput.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Counts the updates the settings document sends its views.
class CountingView : public CView {
public:
    // Each update the settings document sends adds one. Tests set the count back to zero before a
    // step, then compare it, to tell a redraw from a silent load.
    void OnUpdate(CView*, qintptr) override { ++updates; }
    int updates = 0;
};

// Reads the text of the child with this id under the parent, taken as a QLabel. It serves both the
// page's status and serial labels and the progress box's value labels.
QString LabelText(QWidget* parent, int id) { return qobject_cast<QLabel*>(FindDlgItem(parent, id))->text(); }

// The commands from the first one that starts with the text on.
QStringList From(const QStringList& transcript, const QString& first)
{
    // The match is by prefix, so "L1" also matches "L15\r\n" or "L19 …". Where only the bare
    // command is meant, the text must include "\r". When nothing matches, the iterator is the end
    // and the result is an empty list.
    const auto it = std::find_if(transcript.begin(), transcript.end(), [&](const QString& c) { return c.startsWith(first); });
    return QStringList(it, transcript.end());
}

} // namespace

// Each test gets the FFT page registered on a fresh subdocument factory set. It also gets a
// window's settings document, built by Open, and scripted dialogs that answer the page's modal
// boxes.
class FFTPageTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        // Keeps the factory set as it was before RegisterFFTPage, so TearDown can put it back and
        // the registration does not leak into other tests.
        m_factories = CSubDocSet::GetFactories();
        RegisterFFTPage();
        // Starts every test with an empty driver type text on the document manager.
        GetRvDocManager()->SetDriverTypeText(QString());
    }
    void TearDown() override
    {
        // The page, its documents and the link go first. Only then are the factories restored and
        // the page views under 5 unregistered, so nothing outlives what it was made from.
        Close();
        CSubDocSet::SetFactories(m_factories);
        PageViews::Unregister(5, 0);
        PageViews::Unregister(5, 1);
        WaveformTest::TearDown();
    }
    // The page on a window's settings document, on a simulated driver of the type.
    void Open(std::int16_t type = RvType::RP, double resonance = 300)
    {
        // Open may be called more than once in a test, for example to switch the driver type or in
        // each row of a table. Closing first tears down the previous set in its reverse order
        // before the new one is built.
        Close();
        m_link = std::make_unique<SimLink>(type);
        // The simulated engine's resonance is what the captured spectrum later peaks at. The
        // tuning tests open with 150 Hz to check the notch lands there.
        m_link->engine().SetResonanceHz(resonance);
        // Made after the link and reset before it in Close, so the link's dialog is installed for
        // the page while the documents exist.
        m_scoped = std::make_unique<ScopedCommDlg>(&m_link->dlg());
        m_settings = std::make_unique<CRvSuiteDoc>();
        m_settings->SetWorkFolder(Work());
        ASSERT_TRUE(m_settings->OnNewDocument());
        m_view = std::make_unique<CRvFFTWinView>();
        m_graph = std::make_unique<CFFTGraphView>();
        m_counter = std::make_unique<CountingView>();
        // All three views hang on one settings document. The counting view thus sees every update
        // the FFT page causes, whether it comes through the page view or the graph view.
        for (CView* v : {static_cast<CView*>(m_view.get()), static_cast<CView*>(m_graph.get()),
                         static_cast<CView*>(m_counter.get())})
            v->SetDocument(m_settings.get());
        // Only the page view is initialised. Whatever it sends or shows at start-up is then
        // cleared, so each test's transcript and box records begin with its own step.
        m_view->OnInitialUpdate();
        Link().ClearTranscript();
        Link().boxes().Clear();
    }
    // Gone in the reverse order of making, so the link source nests back.
    void Close()
    {
        m_graph.reset();
        m_view.reset();
        m_counter.reset();
        m_settings.reset();
        m_scoped.reset();
        m_link.reset();
    }
    SimLink& Link() { return *m_link; }
    CRvFFTWinDoc& Doc() { return *dynamic_cast<CRvFFTWinDoc*>(m_settings->m_subDocs.FFT()); }
    CRvFFTWinView& View() { return *m_view; }
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(FindDlgItem(m_view.get(), id)); }

    // Test Mode into a slot, in a mode, through the scripted dialog.
    void StartTestMode(int slot, int mode = 0)
    {
        // The handler runs when the page opens its Test Mode dialog. It picks the slot in combo
        // 1995 by item data, checks 1992 for mode 0 or 1993 otherwise, and presses OK.
        m_dialogs.On<CTestModeDlg>([slot, mode](CTestModeDlg& d) {
            SetComboSelData(d.GetDlgItemAs<QComboBox>(1995), slot);
            d.CheckDlgButton(mode == 0 ? 1992 : 1993, 1);
            d.OnOK();
        });
        // Runs the whole preparation synchronously. When it returns, either the capture is under
        // way with the page's timer set, or the attempt has ended.
        View().OnTestMode();
    }
    // Lets the capture arrive and the page's timer see it.
    void FinishCapture()
    {
        // Advances virtual time in 10 ms steps, at most 300 of them, so 3 s, until the link leaves
        // its receive mode. The assert then fails a test whose capture did not finish in that
        // time.
        for (int i = 0; i < 300 && Link().dlg().GetRecvMode() != 0; ++i)
            Link().Advance(10);
        ASSERT_EQ(Link().dlg().GetRecvMode(), 0);
        // The page only sees a finished capture on a tick of its own timer. One tick after the
        // receive mode ends is enough to store and show it.
        View().OnTimer(View().GetTimerId());
    }
    // Lets virtual time pass with the page's timer ticking every 100 ms while it runs.
    void Poll(DWORD ms)
    {
        // One tick per 100 ms of virtual time, stopping early once the page kills its timer. For
        // example, Poll(9500) makes 95 ticks if the capture keeps running.
        for (DWORD t = 0; t < ms && View().GetTimerId() != 0; t += 100) {
            Link().Advance(100);
            View().OnTimer(View().GetTimerId());
        }
    }

    // The original factory set, restored in TearDown.
    CSubDocSet::Factories m_factories;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<SimLink> m_link;
    std::unique_ptr<ScopedCommDlg> m_scoped;
    std::unique_ptr<CRvSuiteDoc> m_settings;
    std::unique_ptr<CRvFFTWinView> m_view;
    std::unique_ptr<CFFTGraphView> m_graph;
    std::unique_ptr<CountingView> m_counter;
};

TEST_F(FFTPageTest, TestModePreparesTheDriverAndPutsEverythingBack)
{
    Open();
    // A distinct value for limit 19, so the write that restores it can be told from the temporary
    // one in the transcript.
    Link().engine().SetMParam(19, QStringLiteral("5000"));
    Link().engine().SetSerial(QStringLiteral("SN-9"));
    StartTestMode(7);
    // The full preparation from the serial read onward. The limit 19 is read, set to 540672 for
    // the test motion, then written back as 5000 after it. The capture request is last.
    EXPECT_EQ(From(Link().Transcript(), QStringLiteral("L89")),
              QStringList({"L89\r\n", "L9 62\r\n", "L9 63\r\n", "L9 64\r\n", "L9 65\r\n", "L9 66\r\n", "L9 69\r\n",
                           "L9 70\r\n", "L9 71\r\n", "L1\r\n", "L21\r\n", "M3\r\n", "L9M 19\r\n",
                           "L7M 19 540672\r\n", "S8\r\n", "L7M 19 5000\r\n", "M1\r\n", "L21\r\n", "M5\r\n",
                           "L15\r\n"}));
    EXPECT_EQ(Link().engine().MParam(19), QStringLiteral("5000"));
    EXPECT_EQ(LabelText(&View(), 1021), QStringLiteral("SN-9"));
    EXPECT_EQ(LabelText(&View(), 1001), QStringLiteral("Receiving..."));
    // The first filter value held by the document is the one read from parameter 62, the first of
    // the reads above.
    EXPECT_EQ(Doc().m_astrFilterPrm[0], Link().engine().Param(62));
    EXPECT_NE(View().GetTimerId(), 0);
    // Both graphs show the slot chosen.
    EXPECT_EQ(Doc().GetSlot(1), 7);
    EXPECT_EQ(Doc().GetSlot(2), 7);
    EXPECT_EQ(GetComboSelData(Combo(1999)), 7);

    // Ticks before the capture is complete do nothing.
    View().OnTimer(View().GetTimerId());
    // A tick while samples are still arriving shows no box and leaves the timer running.
    EXPECT_TRUE(Link().boxes().Records().empty());
    // Queued answers for the two boxes the finished capture shows, in order: OK to the first, then
    // NO to the second, whose id is 3115.
    Link().boxes().Answer(IDOK);
    Link().boxes().Answer(IDNO);
    FinishCapture();
    EXPECT_EQ(View().GetTimerId(), 0);
    ASSERT_EQ(Link().boxes().Records().size(), 2u);
    EXPECT_EQ(Link().boxes().Records()[0].text, QStringLiteral("Get Speed Data!"));
    EXPECT_EQ(Link().boxes().Records()[1].id, 3115);
    EXPECT_TRUE(LabelText(&View(), 1001).isEmpty());
    // The spectrum is in slot 7 and shown in both graphs; the servo stays off.
    EXPECT_EQ(Doc().GetWave(1)[10], Link().dlg().m_pValues[10]);
    EXPECT_EQ(Doc().GetWave(2)[10], Doc().GetWave(1)[10]);
    EXPECT_EQ(Doc().m_nGraphCode1, 0);
    EXPECT_EQ(Doc().m_nGraphCode2, 2);
    // A measured slot gets a time stamp label, and the slot's temporary file is written. This is
    // the same file the files tests read back.
    EXPECT_EQ(Doc().GetLabel(1), GetTimeStampText(1));
    EXPECT_TRUE(QFileInfo(Doc().GetSlotFilePath(7)).isFile());
    EXPECT_TRUE(m_settings->IsModified());
    EXPECT_GE(m_counter->updates, 1);
    // The engine is left in the mode the last M5 command set before the capture.
    EXPECT_EQ(Link().engine().Mode(), 5);
    // The resonance stands out in the band.
    const double* gain = Doc().GetGain(1);
    // Searches gain bins 25 to 126 only, then turns the peak bin into hertz. The tolerance is two
    // bins of 1000 / 256 ≈ 3.9 Hz each, so a 300 Hz resonance must land within about 292.2 to
    // 307.8 Hz.
    const int peak = static_cast<int>(std::max_element(gain + 25, gain + 127) - gain);
    EXPECT_NEAR(CFftCalc::BinFrequency(peak, 1000), 300, 2 * 1000 / 256.0);
}

TEST_F(FFTPageTest, AFailedSerialReadKeepsTheLastSerialNumber)
{
    Open();
    Doc().m_strSerialNo = QStringLiteral("SN-7");
    View().SetSerialText(QStringLiteral("SN-7"));
    // The serial read times out. The document's serial and the page's label keep their earlier
    // text instead of being emptied.
    Link().engine().ForceSilence(QStringLiteral("L89"));
    StartTestMode(7);
    EXPECT_EQ(Doc().m_strSerialNo, QStringLiteral("SN-7"));
    EXPECT_EQ(LabelText(&View(), 1021), QStringLiteral("SN-7"));
}

TEST_F(FFTPageTest, TestModeOfOlderTypesReadsTheirOwnParameters)
{
    Open(RvType::D);
    StartTestMode(1, 1);
    // The older driver type reads its eight filter values from 51 to 60, skipping 56 and 57, in
    // place of 62 to 71.
    const QStringList reads = Only(From(Link().Transcript(), QStringLiteral("L89")), {"L9 "});
    EXPECT_EQ(reads, QStringList({"L9 51\r\n", "L9 52\r\n", "L9 53\r\n", "L9 54\r\n", "L9 55\r\n", "L9 58\r\n",
                                  "L9 59\r\n", "L9 60\r\n"}));
    // The filter response was asked for; 500 points for the older types.
    EXPECT_EQ(Link().Transcript().last(), QStringLiteral("L20\r\n"));
    // Older types get 500 points, and the filter response request is the last command sent.
    EXPECT_EQ(Doc().m_nPointCount, 500);
}

TEST_F(FFTPageTest, TestModeThatFailsAtTheTestMotionStillPutsTheLimitAndModeBack)
{
    Open();
    Link().engine().SetMParam(19, QStringLiteral("5000"));
    // The test motion's reply is an error. The limit and mode are still put back, and no capture
    // is started, so the timer stays off.
    Link().engine().ForceReply(QStringLiteral("S8"), QStringLiteral("Com Err"));
    StartTestMode(1);
    EXPECT_EQ(From(Link().Transcript(), QStringLiteral("S8")),
              QStringList({"S8\r\n", "L7M 19 5000\r\n", "M1\r\n"}));
    EXPECT_EQ(View().GetTimerId(), 0);
    EXPECT_EQ(Link().engine().MParam(19), QStringLiteral("5000"));

    // A cancelled dialog sends nothing beyond the page's start.
    Link().ClearTranscript();
    // A cancelled Test Mode dialog ends the command before anything is sent to the driver.
    m_dialogs.Reply<CTestModeDlg>(IDCANCEL);
    View().OnTestMode();
    EXPECT_TRUE(Link().Transcript().isEmpty());
}

TEST_F(FFTPageTest, TestModeCutShortByATimeOutSaysSoOnceAndSendsNothingMore)
{
    // Each command of the preparation in turn falls silent: the link closes
    // the port with 3018, and no restore, servo off or capture follows.
    const struct {
        const char* silent;
        // Set only for the S7 row: with alarm 41 present the preparation sends S7, which the
        // alarm-free transcript above does not contain.
        bool alarm = false;
    } cases[] = {
        {"L89"}, {"L9 62"}, {"L9 71"}, {"L1"}, {"S7", true}, {"L21"}, {"M3"}, {"L9M 19"},
        {"L7M 19 540672"}, {"S8"}, {"L7M 19 5000"}, {"M1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silent);
        Open();
        Link().engine().SetMParam(19, QStringLiteral("5000"));
        if (c.alarm)
            Link().engine().SetAlarms({QStringLiteral("41")});
        Link().engine().ForceSilence(QString::fromLatin1(c.silent));
        StartTestMode(1);
        // Exactly one box per row, the link's time-out, whatever step went silent. The silent
        // command is also the last one sent, so nothing follows the closed port.
        EXPECT_EQ(Link().BoxIds(), std::vector<int>{3018});
        EXPECT_FALSE(Link().dlg().IsPortOpen());
        const QStringList sent = From(Link().Transcript(), QStringLiteral("L89"));
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last(), QString::fromLatin1(c.silent) + QStringLiteral("\r\n"));
        EXPECT_EQ(View().GetTimerId(), 0);
    }
}

TEST_F(FFTPageTest, LeavingThePageGivesUpTheCapture)
{
    Open();
    // The samples come a line every 10 ms, as on a slow line.
    Link().backend().SetLinePacing(10);
    StartTestMode(2);
    ASSERT_NE(View().GetTimerId(), 0);
    Link().Advance(2000);
    // A leave call with 1 keeps the capture and its timer. Only the call with 0 gives it up and
    // clears the status label.
    View().OnPageLeave(1, 0);
    EXPECT_NE(View().GetTimerId(), 0);
    View().OnPageLeave(0, 0);
    EXPECT_EQ(View().GetTimerId(), 0);
    EXPECT_TRUE(LabelText(&View(), 1001).isEmpty());
    // Later commands wait for the rest of the samples and get their own replies.
    EXPECT_EQ(Link().dlg().GetRecvMode(), 0);
    EXPECT_TRUE(Link().dlg().IsOwed());
    QString reply;
    EXPECT_TRUE(Link().dlg().Query(QStringLiteral("L21\r\n"), reply));
    EXPECT_EQ(reply, QStringLiteral("M5"));
    EXPECT_FALSE(Link().dlg().IsOwed());
    EXPECT_TRUE(Link().BoxIds().empty());
}

TEST_F(FFTPageTest, ACaptureThatFallsSilentOrLosesItsLinkWritesNothing)
{
    // No complete line for 10 s after the request or between two lines ends
    // the capture as a reply time-out; a link lost on the way ends it too.
    const struct {
        const char* name;
        std::function<void(SimLink&)> driver;
        // The event is injected after Poll reaches stillRunningAt, then pumped so the link sees
        // it.
        short lost;   // the port's event at stillRunningAt; 0: none
        DWORD stillRunningAt;
        DWORD endedBy;
        std::vector<int> boxes;
        // When set, a "2" with no line feed is injected every second up to 30 s. This keeps bytes
        // coming without ever completing a line.
        bool trickle = false;   // then a digit a second
    } cases[] = {
        {"silent", [](SimLink& l) { l.engine().ForceSilence(QStringLiteral("L15")); }, 0, 9500, 10500, {3018}},
        {"a digit a second, never a line feed",
         [](SimLink& l) { l.engine().ForceRawReply(QStringLiteral("L15"), QByteArray("1")); }, 0, 9500, 10500,
         {3018}, true},
        {"a line every 50 ms, then nothing",
         [](SimLink& l) {
             l.engine().ForceReplyLines(QStringLiteral("L15"), QStringList(100, QStringLiteral("7")));
             l.backend().SetLinePacing(50);
         },
         0, 14500, 15500, {3018}},
        {"device gone", [](SimLink& l) { l.backend().SetLinePacing(10); }, CommEvent::DeviceLost, 1500, 2500, {3018}},
        {"port error", [](SimLink& l) { l.backend().SetLinePacing(10); }, 1008, 1500, 2500, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // Slot 3 holds an earlier measurement.
        Link().boxes().Answer(IDOK);
        Link().boxes().Answer(IDNO);
        StartTestMode(3);
        FinishCapture();
        // Snapshots of slot 3's file, display 1's wave and its label, compared after the failed
        // run.
        const QByteArray before = ReadFileBytes(Doc().GetSlotFilePath(3));
        ASSERT_FALSE(before.isEmpty());
        const std::vector<double> wave(Doc().GetWave(1), Doc().GetWave(1) + CRvFFTWinDoc::kSamples);
        const QString label = Doc().GetLabel(1);
        // Only boxes from the failed run are counted.
        Link().boxes().Clear();

        c.driver(Link());
        StartTestMode(3);
        // Injected ahead of time at 1 s, 2 s … 30 s of virtual time. Only the trickle row does
        // this.
        for (DWORD ms = 1000; c.trickle && ms <= 30000; ms += 1000)
            Link().backend().Inject(QByteArray("2"), ms);
        // Up to just before the expected end, the capture must still be running with no box shown.
        Poll(c.stillRunningAt);
        ASSERT_NE(View().GetTimerId(), 0);
        EXPECT_TRUE(Link().boxes().Records().empty());
        if (c.lost) {
            Link().backend().InjectError(c.lost);
            Link().Pump();
        }
        Poll(c.endedBy - c.stillRunningAt);

        EXPECT_EQ(View().GetTimerId(), 0);
        EXPECT_FALSE(Link().dlg().IsPortOpen());
        EXPECT_EQ(Link().BoxIds(), c.boxes);
        // After the failure the status label shows string 4000 instead of being emptied.
        EXPECT_EQ(LabelText(&View(), 1001), LoadStringId(4000));
        EXPECT_EQ(ReadFileBytes(Doc().GetSlotFilePath(3)), before);
        EXPECT_TRUE(std::equal(wave.begin(), wave.end(), Doc().GetWave(1)));
        EXPECT_EQ(Doc().GetLabel(1), label);
    }
}

TEST_F(FFTPageTest, SlotChoosersLoadTheirDisplays)
{
    Open();
    CRvFFTWinDoc& doc = Doc();
    // Slot 4's file holds a gain of 4.0. Display 1 is then overwritten with the test data, so a
    // later reload of slot 4 shows in the gain.
    doc.GetDisplay(1).gain.fill(4.0);
    ASSERT_TRUE(doc.SaveSlot(4, 1));
    doc.FillTestData(1);
    View().OnSingleScope();
    m_counter->updates = 0;

    // Graph 2 is not shown: slot 4 is loaded but nothing is redrawn.
    SetComboSelData(Combo(1999), 4);
    // Choosing a slot for the hidden graph 2 still loads display 2 from it, but no update reaches
    // the views.
    View().OnSelectSlot2();
    EXPECT_EQ(doc.GetSlot(2), 4);
    EXPECT_EQ(doc.GetGain(2)[0], 4.0);
    EXPECT_EQ(m_counter->updates, 0);
    // Two graphs: display 2 is read again from its slot and shown.
    doc.GetDisplay(2).gain.fill(0.0);
    View().OnDoubleScope();
    EXPECT_EQ(doc.m_bDoubleGraph, 1);
    EXPECT_EQ(doc.GetGain(2)[0], 4.0);
    EXPECT_EQ(m_counter->updates, 1);

    // The slot graph 1 already shows: nothing happens.
    doc.GetDisplay(1).gain.fill(9.0);
    SetComboSelData(Combo(1998), 1);
    View().OnSelectSlot1();
    EXPECT_EQ(doc.GetGain(1)[0], 9.0);
    EXPECT_EQ(m_counter->updates, 1);
    SetComboSelData(Combo(1998), 4);
    View().OnSelectSlot1();
    EXPECT_EQ(doc.GetGain(1)[0], 4.0);
    EXPECT_EQ(m_counter->updates, 2);

    // Resetting the graph kinds: the wave when both show one slot, else the gain.
    View().OnResetGraphs();
    EXPECT_EQ(doc.m_nGraphCode1, 0);
    SetComboSelData(Combo(1998), 2);
    View().OnSelectSlot1();
    View().OnResetGraphs();
    EXPECT_EQ(doc.m_nGraphCode1, 2);
    EXPECT_EQ(doc.m_nGraphCode2, 2);
}

TEST_F(FFTPageTest, ScopeDialogKeepsFormAndAxisTogether)
{
    const struct {
        int code, form, axis;
    } codes[] = {{0, 0, 0}, {1, 1, 2}, {2, 1, 1}, {3, 2, 2}, {4, 2, 1}};
    for (const auto& c : codes) {
        int form = -1, axis = -1;
        CScopeDlg::IndexesFromCode(c.code, form, axis);
        EXPECT_EQ(form, c.form);
        EXPECT_EQ(axis, c.axis);
        EXPECT_EQ(CScopeDlg::CodeFromIndexes(form, axis), c.code);
    }
    // Form 0 is the wave, which has only the time axis, so any axis gives code 0.
    EXPECT_EQ(CScopeDlg::CodeFromIndexes(0, 2), 0);   // the wave whatever the axis

    CScopeDlg dlg;
    dlg.OnInitDialog();
    // Each choice drags the other chooser of the same graph along. Moving off the time axis gives
    // a gain, and returning to it gives the wave.
    dlg.OnFormChosen(1, CScopeDlg::kGain);      // from the time axis to log Hz
    EXPECT_EQ(dlg.m_nAxis1, CScopeDlg::kLogHz);
    dlg.OnAxisChosen(1, CScopeDlg::kTime);      // the time axis takes the wave
    EXPECT_EQ(dlg.m_nForm1, CScopeDlg::kWave);
    dlg.OnAxisChosen(2, CScopeDlg::kLinear);    // a frequency axis takes the gain
    EXPECT_EQ(dlg.m_nForm2, CScopeDlg::kGain);
    dlg.OnFormChosen(2, CScopeDlg::kPhase);     // keeps its frequency axis
    EXPECT_EQ(dlg.m_nAxis2, CScopeDlg::kLinear);
    // Button 1988 is checked after graph 2 took the phase.
    EXPECT_EQ(dlg.IsDlgButtonChecked(1982 + 6), 1u);
    EXPECT_EQ(dlg.m_nForm1, CScopeDlg::kWave);  // graph 1 untouched
}

TEST_F(FFTPageTest, SetFilterReadsLimitsAndWritesAllEight)
{
    const struct {
        std::int16_t type;
        int minimum, maximum;
        int first;
    } cases[] = {{RvType::RP, 10, 1000, 62}, {RvType::QP, 100, 500, 62}, {RvType::D, 100, 500, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Open(c.type);
        const char* const values[] = {"180", "500", "400", "500", "5", "500", "1", "1.5"};
        for (int i = 0; i < 8; ++i)
            Link().engine().SetParam(CFFTMeasurement::FilterParam(i, c.first), QString::fromLatin1(values[i]));
        int minimum = 0, maximum = 0, lowPass = 0, bits = 0;
        m_dialogs.On<CSetFilterDlg>([&](CSetFilterDlg& d) {
            minimum = d.m_nMinFreq;
            maximum = d.m_nMaxFreq;
            lowPass = d.m_nLowPass1;
            bits = d.m_nEnableBits;
            // Only these two edits are changed: 1028 becomes the second value written and 1034 the
            // seventh. The other six go back as read.
            d.SetDlgItemText(1028, QStringLiteral("250"));
            d.SetDlgItemText(1034, QStringLiteral("2.5"));
            d.OnOK();
        });
        Link().ClearTranscript();
        View().OnSetFilter();
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
        EXPECT_EQ(lowPass, 180);
        EXPECT_EQ(bits, 5);
        // The prefix with a space keeps the plain writes and leaves out the L7M ones.
        const QStringList writes = Only(Link().Transcript(), {"L7 "});
        ASSERT_EQ(writes.size(), 8);
        EXPECT_EQ(writes[0], QStringLiteral("L7 %1 180\r\n").arg(c.first));
        EXPECT_EQ(writes[1], QStringLiteral("L7 %1 250\r\n").arg(c.first + 1));
        EXPECT_EQ(writes[4], QStringLiteral("L7 %1 5\r\n").arg(c.first + 4));
        // Index 5 is written to first + 7. For type RP that is 62 + 7 = 69, skipping the two
        // numbers the reads also skip.
        EXPECT_EQ(writes[5], QStringLiteral("L7 %1 500\r\n").arg(c.first + 7));
        EXPECT_EQ(writes[6], QStringLiteral("L7 %1 2.5\r\n").arg(c.first + 8));
        EXPECT_EQ(writes[7], QStringLiteral("L7 %1 1.5\r\n").arg(c.first + 9));
    }
}

TEST_F(FFTPageTest, SetFilterStopsAtARefusedWriteAndSaysSo)
{
    Open();
    Link().engine().SetParam(69, QStringLiteral("500"));
    // The third write, to 64, is refused. Writes stop there, so only 62, 63 and 64 are sent, and
    // box 3111 says so.
    Link().engine().ForceRefusal(QStringLiteral("L7 64 *"));
    m_dialogs.On<CSetFilterDlg>([](CSetFilterDlg& d) { d.OnOK(); });
    View().OnSetFilter();
    EXPECT_EQ(Only(Link().Transcript(), {"L7 "}).size(), 3);
    EXPECT_EQ(Link().BoxIds(), std::vector<int>{3111});
}

TEST_F(FFTPageTest, SetFilterDialogChecksWhatIsTyped)
{
    CSetFilterDlg dlg;
    // Bits 4 and 8 check 1029, enable edit 1035 and disable 1026.
    dlg.m_nEnableBits = 4 | 8;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.IsDlgButtonChecked(1029), 1u);
    EXPECT_FALSE(dlg.GetDlgItem(1026)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1035)->isEnabled());

    // Leaving an edit whose text does not pass puts its default back.
    dlg.SetDlgItemText(1035, QStringLiteral("-0"));
    // "-0" does not pass, so the edit gets its default "1" back and box 3092 appears. For 1981,
    // "2001" is out of range and becomes "500".
    dlg.OnEditKillFocus(1035);
    EXPECT_EQ(dlg.GetDlgItemText(1035), QStringLiteral("1"));
    EXPECT_EQ(m_boxes.Ids(), std::vector<int>{3092});
    dlg.SetDlgItemText(1981, QStringLiteral("2001"));
    dlg.OnEditKillFocus(1981);
    EXPECT_EQ(dlg.GetDlgItemText(1981), QStringLiteral("500"));

    // Below 100 Hz: a warning, and the dialog still closes with the checks as bits.
    m_boxes.Clear();
    dlg.SetDlgItemText(1030, QStringLiteral("60"));
    dlg.CheckDlgButton(1031, 0);
    // Unchecking 1031 clears bit 8 and checking 1025 sets bit 1, so the bits go from 4|8 to 1|4. A
    // notch of 60 Hz only warns, with box 6058.
    dlg.CheckDlgButton(1025, 1);
    dlg.OnOK();
    EXPECT_EQ(m_boxes.Ids(), std::vector<int>{6058});
    EXPECT_EQ(dlg.GetModalResult(), IDOK);
    EXPECT_EQ(dlg.m_nEnableBits, 1 | 4);
    EXPECT_EQ(dlg.m_nNotch1, 60);

    // Defaults give 200 in 1026 and bits 1 alone, which disables 1030.
    dlg.OnDefaultValue();
    EXPECT_EQ(dlg.GetDlgItemText(1026), QStringLiteral("200"));
    EXPECT_EQ(dlg.m_nEnableBits, 1);
    EXPECT_FALSE(dlg.GetDlgItem(1030)->isEnabled());
}

TEST_F(FFTPageTest, SetFilterOnADriverAtItsDefaultsAcceptsItsRandomGainOfZero)
{
    Open();
    Link().engine().SetParam(66, QStringLiteral("1"));
    Link().engine().SetParam(69, QStringLiteral("0"));
    std::vector<int> boxesBeforeOk;
    int result = 0;
    m_dialogs.On<CSetFilterDlg>([&](CSetFilterDlg& d) {
        // With parameter 66 at 1, checking 1029 adds bit 4. The value written back is 1 + 4 = 5,
        // and no box appears for the random gain of 0.
        d.CheckDlgButton(1029, 1);
        d.OnFilterCheck(1029);
        boxesBeforeOk = Link().BoxIds();
        d.OnOK();
        result = d.GetModalResult();
    });
    Link().ClearTranscript();
    View().OnSetFilter();
    EXPECT_TRUE(boxesBeforeOk.empty());
    EXPECT_EQ(result, IDOK);
    const QStringList writes = Only(Link().Transcript(), {"L7 "});
    EXPECT_TRUE(writes.contains(QStringLiteral("L7 69 0\r\n")));
    EXPECT_TRUE(writes.contains(QStringLiteral("L7 66 5\r\n")));   // notch 1 now on

    // The dialog's range ends at 2000 and takes nothing below 0.
    for (const char* refused : {"-1", "2001"}) {
        CSetFilterDlg dlg;
        dlg.OnInitDialog();
        dlg.SetDlgItemText(1981, QString::fromLatin1(refused));
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded()) << refused;
    }
}

TEST_F(FFTPageTest, SetFilterKeepsATypedFrequencyWhenAnotherEditFails)
{
    // A driver may hold a random gain outside the dialog's 0..2000.
    CSetFilterDlg dlg;
    dlg.m_nEnableBits = 1 | 4;
    // A gain outside 0..2000, as read from a driver. Leaving the notch edit flags it with box
    // 61714, resets it to 500 and keeps the typed 305.
    dlg.m_nGain = 2001;
    dlg.OnInitDialog();
    dlg.SetDlgItemText(1030, QStringLiteral("305"));
    dlg.OnEditKillFocus(1030);
    EXPECT_EQ(dlg.GetDlgItemText(1030), QStringLiteral("305"));
    EXPECT_EQ(dlg.GetDlgItemText(1981), QStringLiteral("500"));
    EXPECT_EQ(m_boxes.Ids(), std::vector<int>{61714});

    m_boxes.Clear();
    dlg.OnOK();
    EXPECT_EQ(dlg.GetModalResult(), IDOK);
    EXPECT_EQ(dlg.m_nNotch1, 305);
    EXPECT_EQ(dlg.m_nGain, 500);
}

TEST_F(FFTPageTest, PrintoutShowsEachGraphFromItsOwnBuffer)
{
    Open();
    CRvFFTWinDoc& doc = Doc();
    doc.m_bDoubleGraph = 1;
    doc.m_nGraphCode1 = 0;
    doc.m_nGraphCode2 = 0;
    // Graph 1 is flat and graph 2 a 40-high sine. Finding graph 2's exact lines proves the
    // printout drew it from display 2's buffer.
    for (int i = 0; i < 1000; ++i) {
        doc.GetWave(1)[i] = 0.0;
        doc.GetWave(2)[i] = std::sin(i / 30.0) * 40;
    }
    doc.m_strSerialNo = QStringLiteral("SN-042");
    doc.m_astrFilterPrm = {"200", "500", "305", "500", "7", "450", "1.0", "1"};
    const int scale = 3;
    CRecordingCanvas page;
    CRvFFTWinView::PrintPage(page, doc, scale);

    // Graph 2 as display 2 draws it at the second frame.
    CRecordingCanvas expected;
    expected.SelectPen(CanvasPen::SolidPen(RGB(0, 0, 0)));
    CGraphPlot plot;
    // The second graph's frame at print scale 3. Drawing the same wave into a separate canvas
    // gives the line run the page must contain.
    plot.SetFrame(512, 200, 80, 480, scale, CGraphPlot::kModeStandard);
    plot.DrawWave(expected, doc.GetWave(2), doc.m_nPointCount, QString());
    const auto lines = page.Lines();
    const auto wanted = expected.Lines();
    auto same = [](const CRecordingCanvas::Item& a, const CRecordingCanvas::Item& b) {
        return a.from == b.from && a.to == b.to && a.pen == b.pen;
    };
    // The expected lines must appear one after another in the printout. Each is compared by its
    // ends and pen only.
    EXPECT_NE(std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end(), same), lines.end());

    const auto* serial = page.FindText(QStringLiteral("<< Serial No. >>"));
    ASSERT_NE(serial, nullptr);
    // The serial heading sits at 580 units down and the first filter line at 655, each multiplied
    // by the scale. At scale 3 they fall at 1740 and 1965.
    EXPECT_EQ(serial->from, QPoint(150, 580 * scale));
    const auto* first = page.FindText(QStringLiteral(" 62 Low-pass filter 1       200"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->from, QPoint(150, 655 * scale));
    // Each filter line holds the driver's parameter number, its name and its value right-aligned
    // in a fixed width.
    EXPECT_NE(page.FindText(QStringLiteral(" 69 Random gain             450")), nullptr);
    EXPECT_NE(page.FindText(QStringLiteral(" 71 Q value of notch 2        1")), nullptr);

    const struct {
        int width, height, x, y, scale;
    } pages[] = {{1200, 2000, 0, 0, 1}, {1836, 2490, 0, 0, 3}, {4960, 7016, 100, 100, 7}, {2000, 3000, 200, 400, 2}};
    for (const auto& p : pages)
        EXPECT_EQ(CRvFFTWinView::PrintScale(p.width, p.height, p.x, p.y), p.scale) << p.width;
}

TEST_F(FFTPageTest, GraphPaneDrawsOneOrTwoGraphs)
{
    Open();
    CRvFFTWinDoc& doc = Doc();
    doc.SetSlot(2, 3);
    doc.SetLabel(2, QStringLiteral("Mon"));
    CRecordingCanvas two;
    // In a 640 × 520 pane, two graphs have frames 200 high at 40 and 288 on the line x = 50. A
    // single graph's frame spans 80 to 480. The first item drawn is the background fill.
    CFFTGraphView::Draw(two, doc, QSize(640, 520));
    // The frames: 40..240, then 288..488.
    const auto lines = two.Lines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.from == QPoint(50, 40) && l.to == QPoint(50, 240); }), lines.end());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.from == QPoint(50, 288) && l.to == QPoint(50, 488); }), lines.end());
    EXPECT_NE(two.FindText(QStringLiteral("No.1")), nullptr);
    EXPECT_NE(two.FindText(QStringLiteral("No.3 [Mon]")), nullptr);
    EXPECT_EQ(two.Items().front().kind, CRecordingCanvas::Item::Fill);

    doc.m_bDoubleGraph = 0;
    CRecordingCanvas one;
    CFFTGraphView::Draw(one, doc, QSize(640, 520));
    const auto single = one.Lines();
    EXPECT_NE(std::find_if(single.begin(), single.end(), [](const auto& l) { return l.from == QPoint(50, 80) && l.to == QPoint(50, 480); }), single.end());
    // One graph shows only display 1's caption, so display 2's is not drawn.
    EXPECT_EQ(one.FindText(QStringLiteral("No.3 [Mon]")), nullptr);
}

TEST_F(FFTPageTest, AIFilterTuningNeedsANewTypeAndNoAlarm)
{
    Open(RvType::P);
    View().OnAIFilterStart();
    // Type P is refused with box 3116 before any dialog opens.
    EXPECT_EQ(Link().BoxIds(), std::vector<int>{3116});
    EXPECT_EQ(m_dialogs.Count(QStringLiteral("CAIFilterSettingDlg")), 0);

    Open(RvType::RP);
    Link().engine().SetAlarms({QStringLiteral("41")});
    m_dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) { d.OnOK(); });
    View().OnAIFilterStart();
    // Alarm 41 stops the run after the identity step with box 6060. Nothing follows the L1
    // command, and no write is sent.
    EXPECT_EQ(Link().BoxIds(), std::vector<int>{6060});
    EXPECT_EQ(From(Link().Transcript(), QStringLiteral("L1")), QStringList{"L1\r\n"});
    EXPECT_TRUE(Only(Link().Transcript(), {"L7"}).isEmpty());

    // The setting dialog cancelled: nothing beyond the identity step.
    Link().ClearTranscript();
    m_dialogs.Reply<CAIFilterSettingDlg>(IDCANCEL);
    View().OnAIFilterStart();
    // The "\r" keeps this from matching longer L1… commands. A cancelled setting dialog leaves no
    // L1 at all.
    EXPECT_TRUE(From(Link().Transcript(), QStringLiteral("L1\r")).isEmpty());
}

TEST_F(FFTPageTest, AIFilterTuningStoresANotchAtTheResonance)
{
    Open(RvType::RP, 150);
    m_dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) {
        // The measurement goes into slot 4, chosen in combo 1906, and only notch filters are
        // tuned.
        SetComboSelData(d.GetDlgItemAs<QComboBox>(1906), 4);
        d.CheckDlgButton(1933, 1);   // notch filters only
        d.OnOK();
    });
    View().OnAIFilterStart();
    CAIFilterTuner& tuner = Doc().GetTuner();
    EXPECT_EQ(tuner.m_nPattern, 2);
    EXPECT_EQ(Doc().GetSlot(1), 4);
    EXPECT_TRUE(QFileInfo(Doc().GetSlotFilePath(4)).isFile());
    // Notch 1 on the resonance, then nothing stands out any more.
    const int notch = tuner.GetAppliedValue(64).toInt();
    // The applied notch must lie within two bins of the 150 Hz resonance. Parameter 66 ends at 4,
    // only the notch 1 bit.
    EXPECT_NEAR(notch, 150, 2 * 1000 / 256.0);
    EXPECT_EQ(Link().engine().Param(66), QStringLiteral("4"));
    EXPECT_EQ(Link().engine().Param(64), QString::number(notch));
    // The two stores of parameter 19 agree after the run.
    EXPECT_EQ(Link().engine().MParam(19), Link().engine().Param(19));
    // The box shows what was applied and waits for OK.
    CAIFilterProgressDlg* box = View().GetProgressDlg();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->GetDlgItem(IDOK)->isVisible());
    EXPECT_FALSE(box->GetDlgItem(IDCANCEL)->isVisible());
    // The box shows "-" for filters left alone and the notch value for the one applied. It waits
    // with OK shown and Stop hidden until OK is clicked.
    EXPECT_EQ(LabelText(box, 1866), QStringLiteral("-"));
    EXPECT_EQ(LabelText(box, 1870), QString::number(notch));
    EXPECT_EQ(LabelText(box, 1871), QStringLiteral("-"));
    EXPECT_EQ(LabelText(box, 1861), LoadStringId(6053));
    box->OnBnClickedOk();
    EXPECT_FALSE(box->isVisible());
}

// A close of the program asked during the last trial waits for the trial:
// its result is stored, and no box waits for OK before the program closes.
TEST_F(FFTPageTest, ACloseDuringTheLastTrialStoresItsResultAndClosesOnceTheRunIsOver)
{
    Open(RvType::RP, 150);
    QMainWindow program;
    program.show();
    m_dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) {
        d.CheckDlgButton(1933, 1);   // notch filters only: a notch, then nothing stands out
        d.OnOK();
    });
    bool queued = false;
    // On the first sleep of the second trial, a close of the window is queued once. The hook runs
    // inside the tuning run, so the close waits behind it.
    Link().clock().AddSleepHook([&](DWORD) {
        if (!queued && Doc().GetTuner().GetTrialCounter() == 2) {
            queued = true;
            QueueClose(&program);
        }
    });
    View().OnAIFilterStart();
    ASSERT_TRUE(queued);
    // When the run returns, the result is stored and no box waits for OK. The window closes only
    // when the queued close is processed.
    EXPECT_TRUE(program.isVisible());
    EXPECT_EQ(Link().engine().Param(66), QStringLiteral("4"));
    EXPECT_FALSE(View().GetProgressDlg()->isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(program.isVisible());
}

TEST_F(FFTPageTest, StoppingTuningRestoresWhatWasRead)
{
    Open();
    Link().engine().SetMParam(19, QStringLiteral("5000"));
    const QString lowPass = Link().engine().MParam(62);
    m_dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) { d.OnOK(); });
    // Stop is pressed twice during the first trial's test motion.
    int sleeps = 0;
    // Both presses come on the first sleep with the box shown. Only one question, 6051, appears,
    // and the trial's single S8 runs to its end.
    Link().clock().AddSleepHook([&](DWORD) {
        if (++sleeps == 1 && View().GetProgressDlg()->isVisible()) {
            View().GetProgressDlg()->OnBnClickedCancel();
            View().GetProgressDlg()->OnBnClickedCancel();
        }
    });
    Link().ClearTranscript();
    View().OnAIFilterStart();
    // One question; the trial ran to its end, then the read values went back.
    EXPECT_EQ(Link().BoxIds(), std::vector<int>{6051});
    EXPECT_EQ(Only(Link().Transcript(), {"S8"}).size(), 1);
    // From the restore of limit 19 onward there are nine L7 writes, and no plain L7 write appears
    // anywhere. Parameter 62 returns to the value read before the run.
    QStringList restore = From(Link().Transcript(), QStringLiteral("L7M 19 5000"));
    ASSERT_FALSE(restore.isEmpty());
    EXPECT_EQ(Only(restore, {"L7"}).size(), 9);
    EXPECT_TRUE(Only(Link().Transcript(), {"L7 "}).isEmpty());
    EXPECT_EQ(Link().engine().MParam(62), lowPass);
    EXPECT_EQ(Link().engine().MParam(19), QStringLiteral("5000"));
    EXPECT_FALSE(View().GetProgressDlg()->isVisible());
}

TEST_F(FFTPageTest, TuningWhoseCaptureFallsSilentSaysSoOnceAndTriesNothingMore)
{
    Open();
    m_dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) { d.OnOK(); });
    // The capture request falls silent. The run ends with the link's 3018 alone, and L15 is the
    // last thing sent.
    Link().engine().ForceSilence(QStringLiteral("L15"), -1);
    Link().ClearTranscript();
    View().OnAIFilterStart();
    // The link's message alone; nothing is written back over the closed port.
    EXPECT_EQ(Link().BoxIds(), std::vector<int>{3018});
    EXPECT_FALSE(Link().dlg().IsPortOpen());
    EXPECT_EQ(Link().Transcript().last(), QStringLiteral("L15\r\n"));
    EXPECT_FALSE(View().GetProgressDlg()->isVisible());
}

TEST_F(FFTPageTest, TuningStartCutShortByATimeOutPutsNothingBackOverTheClosedPort)
{
    Open();
    m_dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) { d.OnOK(); });
    // Silence on the read of 65 closes the port, so no box reports a failed write-back of the
    // readings.
    Link().engine().ForceSilence(QStringLiteral("L9M 65"));
    View().OnAIFilterStart();
    ASSERT_FALSE(Link().BoxIds().empty());
    EXPECT_EQ(Link().BoxIds().front(), 3018);
    // No box about writing the readings back.
    for (const auto& r : Link().boxes().Records())
        EXPECT_FALSE(r.text.contains(QStringLiteral("L7M"))) << r.text.toStdString();
    EXPECT_FALSE(View().GetProgressDlg()->isVisible());
}

TEST_F(FFTPageTest, FailedStartRestoresOnlyThisRunsReadings)
{
    Open();
    Link().engine().ForceRefusal(QStringLiteral("L9M 65"));
    m_dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) { d.OnOK(); });
    View().OnAIFilterStart();
    EXPECT_EQ(Link().BoxIds(), std::vector<int>{3111});
    // The read of 65 is refused. Only the values this run had read before it, 19, 62, 63 and 64,
    // are written back, each with the value read.
    EXPECT_EQ(Only(From(Link().Transcript(), QStringLiteral("L9M 65")), {"L7"}),
              QStringList({"L7M 19 " + Link().engine().MParam(19) + "\r\n", "L7M 62 " + Link().engine().MParam(62) + "\r\n",
                           "L7M 63 " + Link().engine().MParam(63) + "\r\n", "L7M 64 " + Link().engine().MParam(64) + "\r\n"}));
    EXPECT_FALSE(View().GetProgressDlg()->isVisible());
}

TEST_F(FFTPageTest, ProgressBoxSitsBesideTheMainWindow)
{
    const QRect desktop(0, 0, 1920, 1080);
    const QSize box(300, 260);
    const struct {
        QRect main;
        int viewTop;
        QPoint at;
    } cases[] = {
        {QRect(400, 100, 1200, 800), 150, QPoint(100, 150)},    // room on the left
        {QRect(100, 100, 1200, 800), 150, QPoint(1300, 150)},   // room on the right only
        {QRect(100, 100, 1700, 800), 150, QPoint(810, 150)},    // neither: centred
        {QRect(0, 0, 1920, 1080), -20, QPoint(810, 410)},       // the view's top above the screen
        {QRect(0, 0, 1920, 1080), 0, QPoint(810, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAIFilterProgressDlg::Placement(c.main, desktop, box, c.viewTop), c.at) << c.main.x();
    // A box bigger than the desktop is placed at its origin.
    EXPECT_EQ(CAIFilterProgressDlg::Placement(QRect(0, 0, 500, 500), QRect(0, 0, 200, 200), QSize(300, 300), -1),
              QPoint(0, 0));
}

TEST_F(FFTPageTest, StopDropsClicksQueuedWhileTheTrialWasBusyBeforeItAsks)
{
    int abort = 0;
    CAIFilterProgressDlg box(&abort);
    box.show();
    QWidget* stop = box.GetDlgItem(IDCANCEL);
    const QPoint centre = stop->rect().center();
    // A second press of Stop, queued while the trial did not answer.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(stop, new QMouseEvent(type, centre, stop->mapToGlobal(centre), Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier));
    // The question is answered IDCANCEL, which leaves the abort flag at 0. The two posted mouse
    // events are processed after it and show no second question.
    m_boxes.Answer(IDCANCEL);
    box.OnBnClickedCancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.Ids(), std::vector<int>({6051}));
    EXPECT_EQ(abort, 0);
    box.hide();
}

TEST_F(FFTPageTest, DetailSettingsGoIntoTheTuner)
{
    CAIFilterTuner tuner;
    const struct {
        const char* q;
        double stored;
    } qs[] = {{"2.37", 2.3}, {"4.6", 4.6}, {"0.1", 0.1}, {"9.9", 9.9}};
    for (const auto& c : qs) {
        CAIFilterDetailSettingDlg dlg(nullptr, &tuner);
        dlg.OnInitDialog();
        dlg.SetDlgItemText(1951, QString::fromLatin1(c.q));
        dlg.OnOK();
        EXPECT_EQ(dlg.GetModalResult(), IDOK) << c.q;
        EXPECT_DOUBLE_EQ(tuner.m_dFixedQ, c.stored) << c.q;
    }
    // The band's lower limit may lie above its upper one.
    CAIFilterDetailSettingDlg dlg(nullptr, &tuner);
    dlg.OnInitDialog();
    // Edit 1857 starts disabled and 1951 enabled. Checking 1935 and clearing 1934 changes that,
    // after which the low-pass 150 and notch method 1 are taken.
    EXPECT_FALSE(dlg.GetDlgItem(1857)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1951)->isEnabled());
    dlg.SetDlgItemText(1945, QStringLiteral("600"));
    dlg.SetDlgItemText(1941, QStringLiteral("300"));
    dlg.CheckDlgButton(1940, 1);
    dlg.CheckDlgButton(1937, 0);
    dlg.SetDlgItemText(1857, QStringLiteral("150"));
    dlg.CheckDlgButton(1935, 1);
    dlg.CheckDlgButton(1934, 0);
    dlg.OnOK();
    // The band limits are stored as typed even when the lower one is above the upper.
    EXPECT_EQ(tuner.m_nBandLower, 600);
    EXPECT_EQ(tuner.m_nBandUpper, 300);
    EXPECT_EQ(tuner.GetLowPassHz(), 150);
    EXPECT_EQ(tuner.m_nNotchMethod, 1);

    // Out of range or not a number: a message, and the dialog stays open.
    CAIFilterDetailSettingDlg bad(nullptr, &tuner);
    bad.OnInitDialog();
    // A band value of 5 and the text "-0" are both refused. The dialog stays open, the last box is
    // 3092, and the stored upper limit keeps 300.
    bad.SetDlgItemText(1941, QStringLiteral("5"));
    bad.OnOK();
    EXPECT_FALSE(bad.IsEnded());
    bad.SetDlgItemText(1941, QStringLiteral("-0"));
    bad.OnOK();
    EXPECT_FALSE(bad.IsEnded());
    EXPECT_EQ(m_boxes.Ids().back(), 3092);
    EXPECT_EQ(tuner.m_nBandUpper, 300);
}
