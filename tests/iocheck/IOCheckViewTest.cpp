// The I/O check page: its registration, the form's scale, view modes, name
// selection, repeat dialog and printing, and the chart view's drawing,
// cursors, right button and scrolling.
#include "IOCheckTestSupport.h"

#include "driver/CommDlgAccess.h"
#include "driver/RvTypeCodes.h"
#include "iocheck/IOChartCursor.h"
#include "iocheck/IOCheckRegistration.h"
#include "iocheck/IOCheckStrings.h"
#include "iocheck/IONameSelDlg.h"
#include "iocheck/IOStatusView.h"
#include "iocheck/RvIOChkView.h"
#include "iocheck/SetIORepeatDlg.h"
#include "platform/AppPrinter.h"
#include "platform/DialogRunner.h"
#include "platform/RecordingCanvas.h"
#include "platform/SerialPort.h"
#include "platform/StringTable.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/PageViews.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "shell/common/PrintSetDlg.h"
#include "support/SimLink.h"

#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <memory>

namespace {

// Every test here starts from a new suite document with the I/O check registered, one form view
// and one chart view on it, and a simulated RP link standing in for the comm dialog.
class IOCheckViewTest : public IOCheckTest {
protected:
    void SetUp() override
    {
        IOCheckTest::SetUp();
        // The factory list is saved before RegisterIOCheck so that TearDown can put it back,
        // leaving the next test with the set it found.
        m_factories = CSubDocSet::GetFactories();
        RegisterIOCheck();
        // The form's model field appends this text in brackets;
        // FirstDisplayShowsTheDocumentAndAsksTheDriver expects the model followed by "[RP type]".
        GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
        doc = std::make_unique<CRvSuiteDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        // The I/O check sub-document comes from the sub-document set. The cast and the assert stop
        // every test if registration did not make a CRvIOChkDoc.
        io = dynamic_cast<CRvIOChkDoc*>(doc->m_subDocs.IOCheck());
        ASSERT_NE(io, nullptr);
        form = std::make_unique<CRvIOChkView>();
        chart = std::make_unique<CIOStatusView>();
        form->SetDocument(doc.get());
        chart->SetDocument(doc.get());
    }
    void TearDown() override
    {
        // Both views were handed doc.get(), so they are destroyed before the document they point
        // to.
        form.reset();
        chart.reset();
        doc.reset();
        CSubDocSet::SetFactories(m_factories);
        // Page slot 0 holds the form and slot 1 the chart, both created in
        // PageSixIsTheFormAndTheChart. Both are removed so the registration does not outlive the
        // test.
        PageViews::Unregister(kPageIOCheck, 0);
        PageViews::Unregister(kPageIOCheck, 1);
        IOCheckTest::TearDown();
    }
    // n samples, one every 10 ms.
    void Fill(int n)
    {
        // Sample i is taken at 10*i ms, and its word alternates between 0 and 1 on bit 0.
        // Fill(50), for example, ends at 490 ms.
        for (int i = 0; i < n; ++i) {
            io->SampleTimes()[i] = 10 * i;
            io->SampleWords()[i] = i & 1;
        }
        // The count is set only after the arrays are written, so no reader sees a count that
        // covers unwritten slots.
        io->m_nSampleCount = n;
    }

    // The link is declared before scopedLink because members are built in declaration order: the
    // scope takes the address of link's dialog, and it ends before the link is destroyed.
    SimLink link{RvType::RP};
    ScopedCommDlg scopedLink{&link.dlg()};
    // These are the scripted replies that the tests set with On, OnEvery, Reply and ReplyFile for
    // the dialogs the views open.
    ScriptedDialogs script;
    std::unique_ptr<CRvSuiteDoc> doc;
    CRvIOChkDoc* io = nullptr;
    std::unique_ptr<CRvIOChkView> form;
    std::unique_ptr<CIOStatusView> chart;

private:
    CSubDocSet::Factories m_factories;
};

TEST_F(IOCheckViewTest, PageSixIsTheFormAndTheChart)
{
    // Slot 0 of the I/O check page must create the form and slot 1 the chart. The loop then checks
    // that each control id the other tests read exists on the form.
    std::unique_ptr<CView> left(PageViews::Create(kPageIOCheck, 0));
    std::unique_ptr<CView> right(PageViews::Create(kPageIOCheck, 1));
    EXPECT_NE(dynamic_cast<CRvIOChkView*>(left.get()), nullptr);
    EXPECT_NE(dynamic_cast<CIOStatusView*>(right.get()), nullptr);
    for (int id : {1001, 1002, 1021, 1030, 1031, 1033, 1043, 1044, 1046, 1047, 1050, 1051})
        EXPECT_NE(form->GetDlgItem(id), nullptr) << id;
}

TEST_F(IOCheckViewTest, FirstDisplayShowsTheDocumentAndAsksTheDriver)
{
    io->m_strStartTime = QStringLiteral("start");
    io->m_strSerialNo = QStringLiteral("SN-7");
    form->OnInitialUpdate();
    EXPECT_EQ(form->GetDlgItemText(1043), QStringLiteral("start"));
    EXPECT_EQ(form->GetDlgItemText(1021), QStringLiteral("SN-7"));
    EXPECT_EQ(form->GetDlgItemText(1002), io->m_strModel + QStringLiteral("[RP type]"));
    // In the normal view the scale spin's upper bound is 4. In the real-time view it becomes 6, as
    // TheScaleSpinSetsZoomOrWindowByViewMode shows.
    EXPECT_EQ(form->GetScaleUpper(), 4);
    EXPECT_EQ(io->m_pLink, &link.dlg());
    // The first display binds the document to the link's dialog and sends "L9M 58" to the driver.
    EXPECT_TRUE(link.Transcript().contains(QStringLiteral("L9M 58\r\n")));

    // A loaded record keeps the assignment values it brought.
    io->m_bLoaded = 1;
    link.ClearTranscript();
    CRvIOChkView second;
    second.SetDocument(doc.get());
    second.OnInitialUpdate();
    // With m_bLoaded set, a second form's first display must not send "L9M 36", so the loaded
    // values are not asked for again.
    EXPECT_FALSE(link.Transcript().contains(QStringLiteral("L9M 36\r\n")));
}

TEST_F(IOCheckViewTest, TheScaleSpinSetsZoomOrWindowByViewMode)
{
    form->OnInitialUpdate();
    const double zooms[] = {1.0, 2.0, 2.5, 5.0, 5.0};
    // In the normal view each step up walks the zoom 1, 2, 2.5, 5, and a step at 5 stays at 5.
    for (double zoom : zooms) {
        EXPECT_EQ(io->m_dZoom, zoom);
        form->StepScale(1);
    }
    // Switching to the real-time view sets a 5000 ms window and raises the spin's upper bound to
    // 6. The check mark follows the mode.
    form->ExecuteCommand(CRvIOChkView::ID_REAL_TIME_VIEW_MODE);
    EXPECT_EQ(io->m_nViewMode, 1);
    EXPECT_EQ(io->m_nRealTimeWindow, 5000);
    EXPECT_EQ(form->GetScaleUpper(), 6);
    CCmdUI ui(CRvIOChkView::ID_REAL_TIME_VIEW_MODE);
    form->UpdateCommand(ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    const int windows[] = {10000, 5000, 2000, 1000, 500, 200, 200};
    // This first step up takes the window from 5000 to 10000. Each step down then gives 5000,
    // 2000, 1000, 500 and 200, and a further step stays at 200.
    form->StepScale(1);
    for (int w : windows) {
        EXPECT_EQ(io->m_nRealTimeWindow, w);
        form->StepScale(-1);
    }
    // Going back to the normal view resets the zoom to 1.0 rather than keeping the 5 reached
    // earlier.
    form->ExecuteCommand(CRvIOChkView::ID_NORMAL_VIEW_MODE);
    EXPECT_EQ(io->m_nViewMode, 0);
    EXPECT_EQ(io->m_dZoom, 1.0);
    EXPECT_EQ(form->GetScaleUpper(), 4);
    CCmdUI normal(CRvIOChkView::ID_NORMAL_VIEW_MODE);
    form->UpdateCommand(normal);
    EXPECT_EQ(normal.m_nCheck, 1);
}

TEST_F(IOCheckViewTest, NameSelectionKeepsTheFirstTwentyOneAndSetsTheView)
{
    form->OnInitialUpdate();
    int listed = -1;
    script.On<CIONameSelDlg>([&](CIONameSelDlg& d) {
        auto* names = d.GetDlgItemAs<QListWidget>(CIONameSelDlg::IDC_NAMES);
        auto* shown = d.GetDlgItemAs<QListWidget>(CIONameSelDlg::IDC_SELECTED);
        // There are 32 names. The default selection lists 19 of them, with row 0 selected and row
        // 4 not.
        ASSERT_EQ(names->count(), 32);
        EXPECT_EQ(shown->count(), 19);  // the default selection
        EXPECT_TRUE(names->item(0)->isSelected());
        EXPECT_FALSE(names->item(4)->isSelected());
        for (int row = 0; row < 32; ++row)
            names->item(row)->setSelected(row >= 3);
        listed = shown->count();
        d.GetDlgItemAs<QRadioButton>(CIONameSelDlg::IDC_REAL_TIME_VIEW)->setChecked(true);
        d.OnOK();
    });
    io->m_bLoaded = 1;
    form->OnIONameSelect();
    EXPECT_EQ(listed, 21);
    // Bits 3 to 23 are the 21 kept rows: 0xFFFFF8.
    EXPECT_EQ(io->m_dwSelectMask, 0xFFFFF8u);  // rows 3 to 23
    EXPECT_EQ(io->m_nViewMode, 1);
    EXPECT_EQ(io->m_nRealTimeWindow, 5000);
    // Accepting the name dialog clears m_bLoaded, which the test set just before.
    EXPECT_EQ(io->m_bLoaded, 0);

    // A cancelled dialog leaves the mask from the accepted run.
    script.Reply<CIONameSelDlg>(IDCANCEL);
    form->OnIONameSelect();
    EXPECT_EQ(io->m_dwSelectMask, 0xFFFFF8u);
    // Rows are taken lowest first, so with a limit of 2 the list {31, 0, 5, 5} keeps rows 0 and 5,
    // which is bit 0 plus bit 5: 0x21.
    EXPECT_EQ(CIONameSelDlg::MaskFromRows({31, 0, 5, 5}, 2), 0x21u);
}

TEST_F(IOCheckViewTest, TheRepeatCountIsOneTo999)
{
    struct Case {
        const char* text;
        int box;  // 0: accepted
    };
    // Only 1 to 999 are accepted. 1000 and 0 raise box 61714. "-0" raises 3092, the same box as
    // "x" and not the one 0 raises, so the sign makes the text unreadable before any range check.
    for (const Case& c : {Case{"999", 0}, Case{"1", 0}, Case{"1000", 61714}, Case{"0", 61714}, Case{"-0", 3092},
                          Case{"x", 3092}}) {
        SCOPED_TRACE(c.text);
        CSetIORepeatDlg dlg;
        int result = 0;
        script.On<CSetIORepeatDlg>([&](CSetIORepeatDlg& d) {
            // The repeat field opens at "1" in every case.
            EXPECT_EQ(d.GetDlgItemText(CSetIORepeatDlg::IDC_REPEAT), QStringLiteral("1"));
            d.SetDlgItemText(CSetIORepeatDlg::IDC_REPEAT, QString::fromLatin1(c.text));
            d.OnOK();
            // A rejected value keeps the dialog open, so result stays 0. Otherwise it takes the
            // dialog's modal result.
            result = d.IsEnded() ? d.GetModalResult() : 0;
        });
        // Both box recorders are cleared per case, so each case sees only its own message.
        m_boxes.Clear();
        link.boxes().Clear();
        RunModal(dlg);
        if (c.box == 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dlg.m_nRepeat, QString::fromLatin1(c.text).toInt());
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(link.boxes().Ids(), std::vector<int>{c.box});
        }
    }
}

TEST_F(IOCheckViewTest, TheFormRunsTheMonitoringAndLeavingThePageStopsIt)
{
    form->OnInitialUpdate();
    script.OnEvery<CSetIORepeatDlg>([](CSetIORepeatDlg& d) {
        d.SetDlgItemText(CSetIORepeatDlg::IDC_REPEAT, QStringLiteral("999"));
        d.OnOK();
    });
    form->OnMonitorStart();
    EXPECT_TRUE(form->Monitor().IsMonitoring());
    // The accepted repeat count is shown in field 1046, and the status line shows the receiving
    // string while monitoring.
    EXPECT_EQ(form->GetDlgItemText(1046), QStringLiteral("999"));
    EXPECT_EQ(form->GetDlgItemText(1001), LoadStringId(IDS_IOCHK_RECEIVING));
    link.Advance(1000);
    // The modified flag is cleared first, so the check below proves that the timer tick set it.
    doc->SetModifiedFlag(FALSE);
    form->Monitor().OnTimer(CIOMonitor::kTimerId);
    // One tick after 1000 ms of simulated time stores 100 samples.
    EXPECT_EQ(io->m_nSampleCount, 100);
    EXPECT_TRUE(doc->IsModified());

    // Leaving the page stops monitoring, sets the link's receive mode to 0, clears the status
    // line, and stamps a stop time that field 1044 shows.
    form->OnPageLeave(0, 0);
    EXPECT_FALSE(form->Monitor().IsMonitoring());
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_EQ(form->GetDlgItemText(1001), QString());
    EXPECT_EQ(form->GetDlgItemText(1044), io->m_strStopTime);
    EXPECT_FALSE(io->m_strStopTime.isEmpty());

    // The window end while monitoring switches the monitor off; the page's
    // destruction then sends nothing.
    form->OnMonitorStart();
    link.ClearTranscript();
    form->OnWindowEnd();
    // The window end sends exactly "L80 0\r\n". It stops monitoring but leaves the stop time
    // empty, unlike leaving the page.
    EXPECT_EQ(link.Transcript(), QStringList{"L80 0\r\n"});
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_FALSE(form->Monitor().IsMonitoring());
    EXPECT_TRUE(io->m_strStopTime.isEmpty());
    form->OnMonitorStart();
    link.ClearTranscript();
    // Destroying the form after OnWindowEnd has already stopped the run must send nothing more to
    // the link.
    form.reset();
    EXPECT_TRUE(link.Transcript().isEmpty());
}

TEST_F(IOCheckViewTest, TheLinksEndOfTheRecordingIsThePagesStop)
{
    form->OnInitialUpdate();
    script.OnEvery<CSetIORepeatDlg>([](CSetIORepeatDlg& d) {
        d.SetDlgItemText(CSetIORepeatDlg::IDC_REPEAT, QStringLiteral("999"));
        d.OnOK();
    });
    // Without a recording there is nothing to end.
    link.ClearTranscript();
    // With no recording, EndOperations returns false and sends nothing.
    EXPECT_FALSE(link.dlg().EndOperations());
    EXPECT_TRUE(link.Transcript().isEmpty());

    form->OnMonitorStart();
    link.Advance(1000);
    form->Monitor().OnTimer(CIOMonitor::kTimerId);
    ASSERT_TRUE(form->IsTimerActive());
    link.ClearTranscript();
    // While the page records, the link's EndOperations sends "L80 0" and returns true. It stops
    // the monitor and its timer, clears the status line and stamps the stop time. The sample count
    // stays at the 100 already read.
    EXPECT_TRUE(link.dlg().EndOperations());
    EXPECT_EQ(link.Transcript(), QStringList{"L80 0\r\n"});
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_FALSE(link.engine().IoMonitorOn());
    EXPECT_FALSE(form->Monitor().IsMonitoring());
    EXPECT_FALSE(form->IsTimerActive());
    EXPECT_EQ(form->GetDlgItemText(1001), QString());
    EXPECT_FALSE(io->m_strStopTime.isEmpty());
    EXPECT_EQ(form->GetDlgItemText(1044), io->m_strStopTime);
    EXPECT_EQ(io->m_nSampleCount, 100);

    link.ClearTranscript();
    // A second call finds nothing running and returns false.
    EXPECT_FALSE(link.dlg().EndOperations());
    EXPECT_TRUE(link.Transcript().isEmpty());

    // A page that goes while it records leaves the link nothing to call:
    // its mode 2 just ends.
    form->OnMonitorStart();
    // Mode 2 is the link's receive mode while the page records.
    ASSERT_EQ(link.dlg().GetRecvMode(), 2);
    form.reset();
    link.ClearTranscript();
    // The form is gone, so ending mode 2 sends nothing but still returns true and sets the mode
    // back to 0.
    EXPECT_TRUE(link.dlg().EndOperations());
    EXPECT_TRUE(link.Transcript().isEmpty());
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
}

TEST_F(IOCheckViewTest, TheLinkStatusFollowsTheLinkAndALostLinkEndsTheRecording)
{
    // The page opens on a closed link, which the port setting then opens.
    link.dlg().DisConnect();
    form->OnInitialUpdate();
    // While the link is closed, the status line shows string 4000. It clears when the link is
    // reset and returns when the link is disconnected again.
    EXPECT_EQ(form->GetDlgItemText(1001), LoadStringId(4000));
    link.dlg().Reset();
    EXPECT_EQ(form->GetDlgItemText(1001), QString());
    link.dlg().DisConnect();
    EXPECT_EQ(form->GetDlgItemText(1001), LoadStringId(4000));
    link.dlg().Reset();

    script.OnEvery<CSetIORepeatDlg>([](CSetIORepeatDlg& d) { d.OnOK(); });
    form->OnMonitorStart();
    ASSERT_TRUE(form->Monitor().IsMonitoring());
    link.Advance(1000);
    form->Monitor().OnTimer(CIOMonitor::kTimerId);
    link.Advance(1000);
    // The device is lost after a second 1000 ms. The pump delivers the error, which ends the
    // monitoring.
    link.backend().InjectError(CommEvent::DeviceLost);
    link.Pump();
    EXPECT_FALSE(form->Monitor().IsMonitoring());
    // The 200 samples include the second 1000 ms gathered before the loss. The stop time is still
    // stamped and shown.
    EXPECT_EQ(io->m_nSampleCount, 200);
    EXPECT_FALSE(io->m_strStopTime.isEmpty());
    EXPECT_EQ(form->GetDlgItemText(1044), io->m_strStopTime);
    EXPECT_EQ(form->GetDlgItemText(1001), LoadStringId(4000));
    // Stopping after the loss leaves the closed-link status in place.
    form->OnMonitorStop();
    EXPECT_EQ(form->GetDlgItemText(1001), LoadStringId(4000));
    // The link's own lost-link message is the only one.
    ASSERT_EQ(link.boxes().Records().size(), 1u);
    EXPECT_EQ(link.boxes().Records()[0].id, 3018);
}

TEST_F(IOCheckViewTest, ADriverThatFallsSilentEndsThePagesRecording)
{
    form->OnInitialUpdate();
    script.OnEvery<CSetIORepeatDlg>([](CSetIORepeatDlg& d) {
        d.SetDlgItemText(CSetIORepeatDlg::IDC_REPEAT, QStringLiteral("999"));
        d.OnOK();
    });
    form->OnMonitorStart();
    link.Advance(1000);
    form->Monitor().OnTimer(CIOMonitor::kTimerId);
    link.Pump();
    link.engine().SetSilent(true);
    // At most 11 ticks are run, so a monitor that never stops cannot loop forever. The loop ends
    // early once monitoring has stopped.
    for (int tick = 0; tick < 11 && form->Monitor().IsMonitoring(); ++tick) {
        link.Advance(1000);
        form->Monitor().OnTimer(CIOMonitor::kTimerId);
    }
    EXPECT_FALSE(form->Monitor().IsMonitoring());
    EXPECT_FALSE(form->IsTimerActive());
    // The 200 samples gathered before the driver went silent are kept, and the link's one message
    // is box 3018.
    EXPECT_EQ(io->m_nSampleCount, 200);
    EXPECT_FALSE(io->m_strStopTime.isEmpty());
    EXPECT_EQ(form->GetDlgItemText(1044), io->m_strStopTime);
    EXPECT_EQ(form->GetDlgItemText(1001), LoadStringId(4000));
    EXPECT_EQ(link.BoxIds(), std::vector<int>{3018});
}

TEST_F(IOCheckViewTest, ASerialReadThatFailsLeavesTheFieldAndTheDocument)
{
    script.OnEvery<CSetIORepeatDlg>([](CSetIORepeatDlg& d) { d.OnOK(); });
    io->m_strSerialNo = QStringLiteral("SN-7");
    form->OnInitialUpdate();
    ASSERT_EQ(form->GetDlgItemText(1021), QStringLiteral("SN-7"));
    // The driver does not answer the serial read: the link gives it up.
    link.engine().ForceSilence(QStringLiteral("L89"));
    form->OnMonitorStart();
    EXPECT_FALSE(form->Monitor().IsMonitoring());
    EXPECT_FALSE(link.dlg().IsPortOpen());
    EXPECT_EQ(io->m_strSerialNo, QStringLiteral("SN-7"));
    EXPECT_EQ(form->GetDlgItemText(1021), QStringLiteral("SN-7"));

    // A link that closed before the serial read (the driver went silent
    // at the identity read) reads nothing new either.
    link.dlg().Reset();
    // Silencing "L88" makes the link close at that command, before any serial read, so again
    // nothing new is read.
    link.engine().ForceSilence(QStringLiteral("L88"));
    form->OnMonitorStart();
    EXPECT_TRUE(link.Transcript().contains(QStringLiteral("L88\r\n")));
    EXPECT_FALSE(link.dlg().IsPortOpen());
    EXPECT_EQ(io->m_strSerialNo, QStringLiteral("SN-7"));
    EXPECT_EQ(form->GetDlgItemText(1021), QStringLiteral("SN-7"));

    // Reopened, the driver's answer is taken again.
    link.dlg().Reset();
    // After a reset the start succeeds, and both the document and field 1021 take the engine's
    // serial number. OnMonitorStop ends that run.
    form->OnMonitorStart();
    EXPECT_EQ(io->m_strSerialNo, link.engine().Serial());
    EXPECT_EQ(form->GetDlgItemText(1021), link.engine().Serial());
    form->OnMonitorStop();
}

TEST_F(IOCheckViewTest, APortThatClosesWhileThePageIsTornDownIsNotFollowed)
{
    form->OnInitialUpdate();
    // Made last, so gone after the page's own controls: the port closes
    // when the status line no longer exists.
    auto* last = new QObject(form.get());
    // The port is closed from inside the form's destruction. The test checks only that the port
    // ends closed and otherwise relies on the teardown not crashing.
    QObject::connect(last, &QObject::destroyed, [this] { link.dlg().DisConnect(); });
    form.reset();
    EXPECT_FALSE(link.dlg().IsPortOpen());
}

TEST_F(IOCheckViewTest, ChartViewDrawsTheChartCursorsAndTheirTime)
{
    Fill(50);
    chart->OnInitialUpdate();
    // At zoom 1, sample time t is drawn at x = 165 + t. Cursor 1 sits on sample 0 and cursor 2 at
    // 615, which is 450 ms.
    EXPECT_EQ(io->m_cursor1.drawnX, 165);
    EXPECT_EQ(io->m_cursor2.drawnX, 615);
    CRecordingCanvas dc;
    chart->OnDraw(dc);
    const auto cursors = dc.LinesWithPen(CanvasPen::DotPen(RGB(0, 255, 255)));
    ASSERT_EQ(cursors.size(), 2u);
    // Cursors are dotted cyan lines from y 20 to 360, drawn with the XOR pen, cursor 2 first. The
    // traces use a solid green pen.
    EXPECT_EQ(cursors[0].from, QPoint(615, 20));
    EXPECT_EQ(cursors[0].to, QPoint(615, 360));
    EXPECT_EQ(cursors[1].from, QPoint(165, 20));
    EXPECT_EQ(cursors[0].rop, R2_XORPEN);
    EXPECT_FALSE(dc.LinesWithPen(CanvasPen::SolidPen(RGB(0, 255, 0))).empty());
    const auto* text = dc.FindText(QStringLiteral("Cursor position =       450 msec "));
    ASSERT_NE(text, nullptr);
    // The cursor time is drawn at (20, 475) with baseline and left alignment, with the number in a
    // fixed-width field.
    EXPECT_EQ(text->from, QPoint(20, 475));
    EXPECT_EQ(text->align, TA_BASELINE | TA_LEFT);
}

TEST_F(IOCheckViewTest, CursorsSnapToSamples)
{
    struct Case {
        double zoom;
        int mouse, x;
    };
    const Case cases[] = {
        {1.0, 100, 165}, {1.0, 170, 165}, {1.0, 171, 175}, {1.0, 612, 615}, {1.0, 900, 615},
        {2.5, 168, 169}, {2.5, 900, 613}, {5.0, 166, 165}, {5.0, 167, 167},
    };
    Fill(1000);
    for (const Case& c : cases) {
        io->m_dZoom = c.zoom;
        EXPECT_EQ(CIOChartCursor::Snap(*io, c.mouse), c.x) << c.zoom << " " << c.mouse;
    }
    // Real time: the nearest visible sample (window 1000 ms from 0: 0.45 units a ms).
    io->m_nViewMode = 1;
    io->m_nRealTimeWindow = 1000;
    io->m_nScrollPos = 0;
    Fill(10);
    io->SampleTimes()[5] = 100;  // 50 .. 100 ..
    for (int i = 6; i < 10; ++i)
        io->SampleTimes()[i] = 2000 + i;  // beyond the window
    // With 0.45 px per ms, samples at 0, 10, 20, 30 and 40 ms lie at 165 to 183, and the 100 ms
    // sample at 210. Mouse 200 is 10 from 210 and 17 from 183. Samples past the window are never
    // chosen, so 600 also gives 210.
    EXPECT_EQ(CIOChartCursor::Snap(*io, 100), 165);
    EXPECT_EQ(CIOChartCursor::Snap(*io, 185), 183);   // 40 ms
    EXPECT_EQ(CIOChartCursor::Snap(*io, 200), 210);   // 100 ms, nearer than 40
    EXPECT_EQ(CIOChartCursor::Snap(*io, 600), 210);
    EXPECT_EQ(CIOChartCursor::SampleIndexAt(*io, 210), 5);
}

TEST_F(IOCheckViewTest, ACursorAtOrPastTheLastSampleReadsAsUnknown)
{
    const QString unknown = LoadStringId(IDS_IOCHK_CURSOR_UNKNOWN);
    struct Case {
        int count, x1, x2;
        const char* text;
    };
    const Case cases[] = {
        {50, 165, 215, "Cursor position =        50 msec "},
        {50, 215, 165, "Cursor position =        50 msec "},
        {46, 165, 615, "Cursor position =       450 msec "},
        {45, 165, 615, nullptr},   // cursor 2 on sample 45 of 45
        {45, 615, 165, nullptr},   // cursor 1 past the end
        {0, 165, 165, nullptr},
    };
    for (const Case& c : cases) {
        Fill(c.count);
        io->m_cursor1.drawnX = c.x1;
        io->m_cursor2.drawnX = c.x2;
        EXPECT_EQ(CIOChartCursor::CursorText(*io), c.text ? QString::fromLatin1(c.text) : unknown)
            << c.count << " " << c.x1 << " " << c.x2;
    }
}

TEST_F(IOCheckViewTest, ClicksDragsAndDoubleClicksMoveTheCursors)
{
    Fill(100);
    chart->OnInitialUpdate();
    // A press at 301 snaps to 305, nearer than 295, and stores it in cursor2.x. The drawn line
    // stays at 615 until the mouse moves.
    chart->OnLButtonDown(false, 301, 50);
    EXPECT_EQ(io->m_cursor2.x, 305);
    EXPECT_EQ(io->m_cursor2.drawnX, 615);  // the line moves when the mouse does
    EXPECT_TRUE(chart->IsDragging());
    chart->OnMouseMove(false, 401, 60);
    EXPECT_EQ(io->m_cursor2.drawnX, 405);
    chart->OnLButtonUp();
    EXPECT_FALSE(chart->IsDragging());
    // After the button is released, moves no longer drag the cursor.
    chart->OnMouseMove(false, 500, 60);
    EXPECT_EQ(io->m_cursor2.drawnX, 405);
    // A double click puts the drawn line back at the x stored by the last press, 305.
    chart->OnLButtonDblClk(false);
    EXPECT_EQ(io->m_cursor2.drawnX, 305);

    // Shift held on the press targets cursor 1: 251 snaps to 255, and the drag draws it at 225.
    chart->OnLButtonDown(true, 251, 50);
    EXPECT_EQ(io->m_cursor1.x, 255);
    chart->OnMouseMove(true, 221, 50);
    EXPECT_EQ(io->m_cursor1.drawnX, 225);
    EXPECT_EQ(io->m_cursor2.drawnX, 305);
    chart->OnMouseMove(false, 321, 50);  // Shift let go: the drag moves cursor 2
    EXPECT_EQ(io->m_cursor2.drawnX, 325);
    chart->OnLButtonUp();
    // Shift with a double click restores cursor 1 to its pressed position, 255.
    chart->OnLButtonDblClk(true);
    EXPECT_EQ(io->m_cursor1.drawnX, 255);
}

TEST_F(IOCheckViewTest, RightButtonShowsIntervalsInTheNormalViewOnly)
{
    // In the normal view, the intervals show only while the right button is down. In the real-time
    // view the press changes nothing.
    chart->OnRButtonDown();
    EXPECT_EQ(io->m_bShowInterval, 1);
    chart->OnRButtonUp();
    EXPECT_EQ(io->m_bShowInterval, 0);
    io->m_nViewMode = 1;
    chart->OnRButtonDown();
    EXPECT_EQ(io->m_bShowInterval, 0);
}

TEST_F(IOCheckViewTest, ScrollingStaysWithinZeroToHundred)
{
    using V = CIOStatusView;
    struct Case {
        int from, code, position, to;
    };
    const Case cases[] = {
        {50, V::SB_LINELEFT, 0, 49},     {50, V::SB_LINERIGHT, 0, 51},  {50, V::SB_PAGELEFT, 0, 40},
        {50, V::SB_PAGERIGHT, 0, 60},    {50, V::SB_THUMBTRACK, 7, 7},  {50, V::SB_THUMBPOSITION, 500, 100},
        {95, V::SB_PAGERIGHT, 0, 100},   {3, V::SB_PAGELEFT, 0, 0},     {0, V::SB_LINELEFT, 0, 0},
        {50, V::SB_ENDSCROLL, 9, 50},
    };
    for (const Case& c : cases) {
        // Each case first places the bar at its from value through SB_THUMBPOSITION.
        chart->OnHScroll(V::SB_THUMBPOSITION, c.from);
        chart->OnHScroll(c.code, c.position);
        EXPECT_EQ(io->m_nScrollPos, c.to) << c.from << " " << c.code;
        EXPECT_EQ(chart->ScrollBar()->value(), c.to);
    }
    // A monitoring start shows the newest samples: the bar follows the document.
    io->m_nScrollPos = 100;
    // Updating the views copies the document's scroll position onto the bar.
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(chart->ScrollBar()->value(), 100);
}

TEST(IOCheckPrint, PrintScaleFromThePrintableArea)
{
    struct Case {
        int width, height, offX, offY, scale;
    };
    const Case cases[] = {
        {4800, 6000, 0, 0, 8}, {5000, 6100, 100, 50, 8}, {1136, 1200, 0, 0, 2},
        {1135, 6000, 0, 0, 1}, {600, 700, 0, 0, 1},      {100, 100, 80, 80, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRvIOChkView::PrintScale(c.width, c.height, c.offX, c.offY), c.scale) << c.width << "x" << c.height;
}

TEST_F(IOCheckViewTest, PrintedPageHoldsTheChartAndTheRunsTexts)
{
    Fill(20);
    io->m_strStartTime = QStringLiteral("start");
    io->m_strMemo = QStringLiteral("memo");
    CRecordingCanvas dc;
    // At scale 8, every coordinate below is a page unit times 8: the traces start at x 208*8, and
    // the first text, the chart name, is at (208*8, 36*8) in the chart face at size 140.
    form->OnPrint(dc, 8);
    const auto traces = dc.LinesWithPen(CanvasPen::SolidPen(RGB(0, 255, 0), 4));
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces.front().from.x(), 208 * 8);
    const auto* name = dc.FindText(dc.Texts().front().text);
    EXPECT_EQ(name->font, (CanvasFont{LoadStringId(IDS_IOCHK_CHART_FACE), 140}));
    EXPECT_EQ(name->from, QPoint(208 * 8, 36 * 8));
    // Paper is black on white: the frame in the black pen and the normal view's grid.
    EXPECT_EQ(dc.LinesWithPen(CanvasPen::DotPen(RGB(0, 0, 0))).size(), 8u);
    std::vector<std::pair<QString, int>> lines;
    for (const auto& t : dc.Texts())
        if (t.align == (TA_BASELINE | TA_LEFT) && t.from.x() == 400)
            lines.emplace_back(t.text, t.from.y());
    // Each heading is followed by its text 120 below, and the next heading comes 160 further down.
    // An empty stop time and serial number still take their lines.
    const std::vector<std::pair<QString, int>> expected{
        {"<< StartTime >>", 3800}, {"start", 3920}, {"<< StopTime >>", 4080},   {"", 4200},
        {"<< Memo >>", 4400},      {"memo", 4520},  {"<< Serial No. >>", 4680}, {"", 4800}};
    EXPECT_EQ(lines, expected);
    // Printing leaves the canvas with a default pen and top-left text alignment.
    EXPECT_EQ(dc.GetPen(), CanvasPen());
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
}

TEST_F(IOCheckViewTest, PrintingAsksForTheMemoAndWritesThePage)
{
    Fill(60);
    // Without a printer the page goes into the PDF file named for it.
    const ScopedPrintersInstalled none(false);
    const QString pdf = Path("chart.pdf");
    doc->SetTitle(QStringLiteral("line3"));
    QString proposed;
    script.On<CPrintSetDlg>([&](CPrintSetDlg& d) {
        proposed = d.GetDlgItemText(CPrintSetDlg::IDC_MEMO);
        d.SetDlgItemText(CPrintSetDlg::IDC_MEMO, QStringLiteral("after the fix"));
        d.OnOK();
    });
    script.ReplyFile(pdf);
    form->ExecuteCommand(ID_FILE_PRINT);
    // The memo dialog proposes "RV Series " followed by the document title. The accepted memo is
    // stored in the document before the page is written to the PDF file that the script names.
    EXPECT_EQ(proposed, QStringLiteral("RV Series line3"));
    EXPECT_EQ(io->m_strMemo, QStringLiteral("after the fix"));
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));

    // Cancel at the memo prints nothing.
    QFile::remove(pdf);
    script.Reply<CPrintSetDlg>(IDCANCEL);
    form->ExecuteCommand(ID_FILE_PRINT);
    // Cancelling at the memo dialog asks for no file, so the request count stays at 1 and the
    // removed PDF is not written again.
    EXPECT_EQ(script.FileRequests().size(), 1u);
    EXPECT_FALSE(QFile::exists(pdf));

    // With a printer the print dialog asks on the program's printer.
    {
        const ScopedPrintersInstalled some(true);
        // The memo dialog is accepted unchanged, so the print dialog opens, and it is then
        // rejected.
        script.Reply<CPrintSetDlg>(IDOK);
        QPrinter* asked = nullptr;
        script.On<QPrintDialog>([&](QPrintDialog& d) {
            asked = d.printer();
            d.done(QDialog::Rejected);
        });
        form->ExecuteCommand(ID_FILE_PRINT);
        EXPECT_EQ(asked, &AppPrinter());
    }

    QPrinter* previewed = nullptr;
    script.On<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) { previewed = d.printer(); });
    // The preview also draws on the application's printer.
    form->ExecuteCommand(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(previewed, &AppPrinter());
}

} // namespace
