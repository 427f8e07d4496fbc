// The speed page's two panes offscreen: first display, spins, the controls
// a running capture holds, printing to PDF, the graph pane's scroll bar and
// mouse, and texts of the graph that a small window must still let one read.
#include "SpeedPageTestSupport.h"

#include "driver/RvTypeCodes.h"
#include "platform/AppPrinter.h"
#include "platform/Dialog.h"
#include "platform/RecordingCanvas.h"
#include "platform/StringTable.h"
#include "shell/CommandIds.h"
#include "shell/PageViews.h"
#include "shell/common/PrintSetDlg.h"
#include "waveform/RvSpeedView.h"
#include "waveform/ScaleSpin.h"
#include "waveform/SpeedGraphView.h"
#include "waveform/SpeedPageRegistration.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

// The graph pane of the main window at 860 x 660 (in English, and in Japanese
// with its taller ribbon), and maximised on a 1024 x 768 screen.
constexpr QSize kSmallWindowPane(677, 490);
// The Japanese pane is 8 pixels narrower and 12 pixels shorter than the English one (677 - 669,
// 490 - 478), so the labels have even less room in it.
constexpr QSize kSmallWindowPaneJapanese(669, 478);
// At this size the drawing is expected to fit whole, which
// BottomLabelsCanBeScrolledToInASmallWindow checks by finding no scroll range at all.
constexpr QSize kMaximisedPane(843, 603);

// Where each text of the pane lies, measured and placed by its alignment as
// the screen's canvas does it on that widget.
std::vector<std::pair<QString, QRect>> TextBoxes(const CRecordingCanvas& dc, const QWidget* surface)
{
    // Metrics come from the widget's own font, so the boxes follow the family that ShowGraph set
    // on the pane, not the application font.
    const QFontMetrics metrics(surface->font(), surface);
    std::vector<std::pair<QString, QRect>> boxes;
    for (const CRecordingCanvas::Item& t : dc.Texts()) {
        // Each recorded text keeps only its anchor point and alignment; TextBoxAt turns these and
        // the measured text into the rectangle it covers, in drawing-surface coordinates.
        boxes.emplace_back(t.text, CPlotCanvas::TextBoxAt(t.from, t.align, t.text, metrics));
    }
    return boxes;
}

// The part of the drawing the pane shows or lets one scroll to.
QRect Reachable(const CSpeedGraphView& graph)
{
    // A Qt scroll bar's maximum is how far the content reaches past the viewport, so the viewport
    // plus both maxima is the whole drawing one can scroll to. For example, a viewport 600 high
    // with a vertical maximum of 40 reaches row 640. When nothing needs scrolling both maxima are
    // 0 and the rectangle equals the viewport.
    const QScrollArea* area = graph.DrawingArea();
    return QRect(QPoint(0, 0), area->viewport()->size() + QSize(area->horizontalScrollBar()->maximum(),
                                                                 area->verticalScrollBar()->maximum()));
}

// Both panes of the speed page, the control strip and the graph, bound to the same settings
// document on a link connected as an RP type.
class SpeedViewTest : public SpeedPageTest {
protected:
    void SetUp() override
    {
        SpeedPageTest::SetUp();
        // The link is connected before either view exists, so first displays find an open port
        // unless a test closes it again.
        Connect(RvType::RP);
        view = std::make_unique<CRvSpeedView>();
        view->SetDocument(settings.get());
        graph = std::make_unique<CSpeedGraphView>();
        graph->SetDocument(settings.get());
        // A default size for the tests that never call ShowGraph.
        graph->resize(800, 560);
    }
    void TearDown() override
    {
        // The views go before the base tear-down, so neither outlives the document and link it
        // points at.
        graph.reset();
        view.reset();
        SpeedPageTest::TearDown();
    }
    // The text of the strip's control with that id.
    QString Label(int id) const { return ControlText(FindDlgItem(view.get(), id)); }
    // The graph pane shown at that size in a font of that family; what it draws, into dc.
    void ShowGraph(QSize size, const QString& family, CRecordingCanvas& dc)
    {
        // Starting from the application font changes only the family; size and style stay as the
        // platform gives them.
        QFont font = QApplication::font();
        font.setFamily(family);
        graph->setFont(font);
        graph->resize(size);
        graph->show();
        // First display runs after show, and processEvents then lets the layout settle, so the
        // scroll bars have their ranges for the new size before Reachable reads them.
        graph->OnInitialUpdate();
        QApplication::processEvents();
        // The pane is drawn again, this time into the recording canvas, over the surface's whole
        // rectangle, so the recorded positions are in the coordinates the scroll area scrolls.
        CSpeedDisplay::DrawPane(dc, Speed(), graph->DrawingSurface()->rect());
    }
    // Every text lies where the pane shows it or can scroll to it.
    void ExpectEveryTextReachable(const CRecordingCanvas& dc)
    {
        // Computed once, since drawing into the recording canvas does not resize the pane.
        const QRect reachable = Reachable(*graph);
        for (const auto& [text, box] : TextBoxes(dc, graph->DrawingSurface()))
            EXPECT_TRUE(reachable.contains(box)) << "\"" << text.toStdString() << "\" at (" << box.left() << ","
                                                 << box.top() << ") " << box.width() << "x" << box.height()
                                                 << " beyond " << reachable.width() << "x" << reachable.height();
    }
    // Null when the control with that id is not a CScaleSpin.
    CScaleSpin* Spin(int id) const { return qobject_cast<CScaleSpin*>(FindDlgItem(view.get(), id)); }

    std::unique_ptr<CRvSpeedView> view;
    std::unique_ptr<CSpeedGraphView> graph;
};

// Sends a left-button mouse event straight to the widget, with its global position mapped from the
// widget's own coordinates.
void Mouse(QWidget* w, QEvent::Type type, QPoint p)
{
    // Press and move report the left button as held; a release reports no button held, since the
    // button has just been let go.
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Page 4 must make the control strip for slot 0 and the graph for slot 1; both registrations are
// removed afterwards so later tests start without them.
TEST(SpeedPageRegistration, PageFourGetsTheControlStripAndTheGraph)
{
    RegisterSpeedPageViews();
    std::unique_ptr<CView> left(PageViews::Create(4, 0));
    std::unique_ptr<CView> right(PageViews::Create(4, 1));
    EXPECT_NE(dynamic_cast<CRvSpeedView*>(left.get()), nullptr);
    EXPECT_NE(dynamic_cast<CSpeedGraphView*>(right.get()), nullptr);
    PageViews::Unregister(4, 0);
    PageViews::Unregister(4, 1);
}

TEST_F(SpeedViewTest, TheStatusLineFollowsTheLink)
{
    // The page opens on a closed link, which the port setting then opens.
    link->dlg().DisConnect();
    // Opened on a closed link, the status line shows string 4000; reopening the port clears it,
    // and closing it brings the same string back, all without a message box.
    view->OnInitialUpdate();
    EXPECT_EQ(Label(CRvSpeedView::IDC_STATUS), LoadStringId(4000));
    link->dlg().Reset();
    EXPECT_EQ(Label(CRvSpeedView::IDC_STATUS), QString());
    link->dlg().DisConnect();
    EXPECT_EQ(Label(CRvSpeedView::IDC_STATUS), LoadStringId(4000));
    EXPECT_TRUE(link->boxes().Records().empty());
}

TEST_F(SpeedViewTest, APortThatClosesWhileThePageIsTornDownIsNotFollowed)
{
    view->OnInitialUpdate();
    // Made last, so gone after the page's own controls: the port closes
    // when the status line no longer exists.
    auto* last = new QObject(view.get());
    // The destroyed signal fires while the view is being torn down, after its controls are already
    // gone, so the lambda closes the port at the moment the view could no longer show it.
    QObject::connect(last, &QObject::destroyed, [this] { link->dlg().DisConnect(); });
    // Reaching the next line with the port closed, and without a crash, is the whole check.
    view.reset();
    EXPECT_FALSE(link->dlg().IsPortOpen());
}

TEST_F(SpeedViewTest, FirstDisplaySetsTheScalesAndReadsTheDriver)
{
    // The stored scales are deliberately far from what first display sets, so each check below
    // proves the value was replaced, while the serial number and the second graph choice come back
    // as stored.
    CRvSpeedDoc& doc = Speed();
    doc.m_dTimeScale = 16;
    doc.m_dRpmScale = 50;
    doc.m_dPulseScale = 4;
    doc.m_nGraph2 = 7;
    doc.m_strSerialNo = QStringLiteral("SN-old");
    view->OnInitialUpdate();
    EXPECT_EQ(doc.m_dTimeScale, 2.0);
    EXPECT_EQ(doc.m_dRpmScale, 1.0);
    EXPECT_EQ(doc.m_dPulseScale, 0.05);
    EXPECT_EQ(Label(CRvSpeedView::IDC_SERIAL), QStringLiteral("SN-old"));
    EXPECT_EQ(GetComboSelData(view->findChild<QComboBox*>(QStringLiteral("ctl2111"))), 7);
    // The first command sent to the driver on first display.
    EXPECT_EQ(link->Transcript().value(0), QStringLiteral("L88\r\n"));
    // The type line is the model followed by the bracketed type name.
    EXPECT_EQ(Label(CRvSpeedView::IDC_TYPE), doc.m_strModel + QStringLiteral("[RP type]"));
    EXPECT_TRUE(Label(CRvSpeedView::IDC_STATUS).isEmpty());
}

TEST_F(SpeedViewTest, SpinsStepThroughTheirTablesAndTheCursorWraps)
{
    view->OnInitialUpdate();
    CRvSpeedDoc& doc = Speed();
    // From rpm 1, set by first display, one step up gives 2.
    Spin(CRvSpeedView::IDC_RPM_SPIN)->Step(1);
    EXPECT_EQ(doc.m_dRpmScale, 2.0);
    // The pulse spin only reaches -3 to -1.
    Spin(CRvSpeedView::IDC_PULSE_SPIN)->Step(-1);
    // Already at the bottom, a step down leaves the pulse scale at 0.05.
    EXPECT_EQ(doc.m_dPulseScale, 0.05);
    Spin(CRvSpeedView::IDC_PULSE_SPIN)->Step(1);
    Spin(CRvSpeedView::IDC_PULSE_SPIN)->Step(1);
    Spin(CRvSpeedView::IDC_PULSE_SPIN)->Step(1);
    // Three steps up from 0.05 reach 0.25.
    EXPECT_EQ(doc.m_dPulseScale, 0.25);
    for (int i = 0; i < 8; ++i)
        Spin(CRvSpeedView::IDC_TIME_SPIN)->Step(1);
    // Eight steps up from the time scale of 2 that first display set reach 40.
    EXPECT_EQ(doc.m_dTimeScale, 40.0);

    // The cursor's end starts at x 120, so each step moves it one pixel and the wrap checks below
    // can count from there.
    doc.m_shape.m_ptEnd = QPoint(120, 60);
    // From 0 straight to 1000 reads as a turn downwards past 0.
    view->SetScaleText(CRvSpeedView::IDC_CURSOR_EDIT, QStringLiteral("1000"));
    // The edit from 0 to 1000 moved the end one pixel left, from 120 to 119.
    EXPECT_EQ(doc.m_shape.m_ptEnd.x(), 119);
    Spin(CRvSpeedView::IDC_CURSOR_SPIN)->Step(1);   // 1000 on to 0
    EXPECT_EQ(doc.m_nCursorSpinPos, 0);
    // Wrapping back to position 0 returns the end to where it started.
    EXPECT_EQ(doc.m_shape.m_ptEnd, QPoint(120, 60));
    Spin(CRvSpeedView::IDC_CURSOR_SPIN)->Step(1);
    // One step up from 0 moves the end one pixel right, to 121.
    EXPECT_EQ(doc.m_shape.m_ptEnd.x(), 121);
    Spin(CRvSpeedView::IDC_CURSOR_SPIN)->Step(-1);
    Spin(CRvSpeedView::IDC_CURSOR_SPIN)->Step(-1);  // 0 back to 1000
    EXPECT_EQ(doc.m_nCursorSpinPos, 1000);
    EXPECT_EQ(doc.m_shape.m_ptEnd.x(), 119);
}

TEST_F(SpeedViewTest, ARunningCaptureHoldsTheControlsThatWouldDisturbIt)
{
    view->OnInitialUpdate();
    // Graph 2 is chosen before the start, and the combo named ctl2110 must still show it while the
    // capture runs.
    ChooseGraph(2);
    view->ExecuteCommand(CRvSpeedView::IDC_MONITOR_START);
    ASSERT_TRUE(view->Capture().IsCapturing());
    // While the capture runs the status line shows string 4046.
    EXPECT_EQ(Label(CRvSpeedView::IDC_STATUS), LoadStringId(4046));
    for (int id : {CRvSpeedView::IDC_GRAPH1, CRvSpeedView::IDC_MONITOR_LENGTH, CRvSpeedView::IDC_FETCH_WAVEFORM})
        EXPECT_FALSE(FindDlgItem(view.get(), id)->isEnabled()) << id;
    // The start control stays enabled while the graph, length and fetch controls are held.
    EXPECT_TRUE(FindDlgItem(view.get(), CRvSpeedView::IDC_MONITOR_START)->isEnabled());
    EXPECT_EQ(GetComboSelData(view->findChild<QComboBox*>(QStringLiteral("ctl2110"))), 2);

    // Leaving the page ends the capture, clears the status line and gives the held controls back.
    view->OnPageLeave(0, 0);
    EXPECT_FALSE(view->Capture().IsCapturing());
    EXPECT_TRUE(Label(CRvSpeedView::IDC_STATUS).isEmpty());
    for (int id : {CRvSpeedView::IDC_GRAPH1, CRvSpeedView::IDC_MONITOR_LENGTH, CRvSpeedView::IDC_FETCH_WAVEFORM})
        EXPECT_TRUE(FindDlgItem(view.get(), id)->isEnabled()) << id;
}

TEST_F(SpeedViewTest, PrintingWritesOnePdfPageAtTheScaleOfThePaper)
{
    // Without a printer each print asks for its PDF file.
    const ScopedPrintersInstalled none(false);
    const QString direct = Path(QStringLiteral("direct.pdf"));
    CRvSpeedDoc& doc = Speed();
    doc.m_strModel = QStringLiteral("RV7124R");
    settings->SetTitle(QStringLiteral("Bench"));

    // The reply is queued before the command, so the file request that the print raises gets this
    // path.
    script.ReplyFile(direct);
    view->ExecuteCommand(CRvSpeedView::ID_FILE_PRINT_DIRECT);
    const QByteArray pdf = ReadFileBytes(direct);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Counting "/Type /Page" followed by a newline or a space counts page objects only: in "/Type
    // /Pages" the next character is "s", so the page tree is not counted.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
    // The PDF has the paper of the program's printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(AppPrinter().pageLayout());
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    EXPECT_EQ(view->GetPrintScale(),
              CSpeedDisplay::PrintScale(paper.width(), paper.height(), printable.left(), printable.top()));
    EXPECT_GE(view->GetPrintScale(), 2);
    // Printing directly leaves the document unmodified.
    EXPECT_FALSE(settings->IsModified());

    // Print: the setup proposes model and title as the memo; OK keeps it.
    const QString dialogPdf = Path(QStringLiteral("dialog.pdf"));
    QString proposed;
    // The hook reads the proposed memo before pressing OK, so the check below sees what the dialog
    // offered.
    script.On<CPrintSetDlg>([&](CPrintSetDlg& d) {
        proposed = d.GetDlgItemText(CPrintSetDlg::IDC_MEMO);
        d.OnOK();
    });
    script.ReplyFile(dialogPdf);
    view->ExecuteCommand(ID_FILE_PRINT);
    // The memo joins the model and the title with one space.
    EXPECT_EQ(proposed, QStringLiteral("RV7124R Bench"));
    EXPECT_EQ(doc.m_strMemo, proposed);
    // Keeping the memo stores it in the document and marks the document modified.
    EXPECT_TRUE(settings->IsModified());
    EXPECT_TRUE(ReadFileBytes(dialogPdf).startsWith("%PDF"));
    // One file request for each of the two prints so far.
    EXPECT_EQ(script.FileRequests().size(), 2u);

    // Cancel in the setup prints nothing and asks for no file.
    script.Reply<CPrintSetDlg>(IDCANCEL);
    view->ExecuteCommand(ID_FILE_PRINT);
    EXPECT_EQ(script.FileRequests().size(), 2u);
}

TEST_F(SpeedViewTest, MaximumCommandTogglesAndShowsItsState)
{
    // The maximum curve starts shown, so one command turns it off and the command's state then
    // reads unchecked.
    CRvSpeedDoc& doc = Speed();
    ASSERT_EQ(doc.m_bShowMax, 1);
    view->ExecuteCommand(CRvSpeedView::ID_SHOW_MAXIMUM);
    EXPECT_EQ(doc.m_bShowMax, 0);
    CCmdUI ui(CRvSpeedView::ID_SHOW_MAXIMUM);
    view->UpdateCommand(ui);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 0);
}

TEST_F(SpeedViewTest, GraphPaneScrollsAndDragsTheCursor)
{
    graph->OnInitialUpdate();
    CRvSpeedDoc& doc = Speed();
    QScrollBar* bar = graph->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    // A page step and a single step reach 11. Since a jump to the maximum then stays at 11, 11 is
    // the top of the range.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(doc.m_nScrollPos, 11);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(doc.m_nScrollPos, 11);
    // Two page steps down from 11 stop at 0, not below.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(doc.m_nScrollPos, 0);

    QWidget* surface = graph->DrawingSurface();
    // Press, move and release with the button held: while it is held the end follows the mouse,
    // the release sets the final end, and the start stays where the press was.
    Mouse(surface, QEvent::MouseButtonPress, QPoint(200, 100));
    Mouse(surface, QEvent::MouseMove, QPoint(260, 120));
    EXPECT_EQ(doc.m_shape.m_ptEnd, QPoint(260, 120));
    Mouse(surface, QEvent::MouseButtonRelease, QPoint(270, 120));
    EXPECT_EQ(doc.m_shape.m_ptStart, QPoint(200, 100));
    EXPECT_EQ(doc.m_shape.m_ptEnd, QPoint(270, 120));
    // Without the button down the mouse moves nothing.
    Mouse(surface, QEvent::MouseMove, QPoint(400, 120));
    EXPECT_EQ(doc.m_shape.m_ptEnd, QPoint(270, 120));
    // The pane draws without a window system.
    EXPECT_FALSE(graph->grab().isNull());
}

TEST_F(SpeedViewTest, BottomLabelsCanBeScrolledToInASmallWindow)
{
    CRvSpeedDoc& doc = Speed();
    // All five curves are turned on, so the pane draws every label it has.
    doc.m_bShowMax = doc.m_bShowSpeed1 = doc.m_bShowMove1 = doc.m_bShowSpeed2 = doc.m_bShowMove2 = 1;
    // Each case is a window size, one or two scopes, and a font family, so the labels are measured
    // at the widths that font gives them.
    const struct {
        QSize pane;
        int twoScopes;
        const char* family;
    } cases[] = {{kSmallWindowPane, 0, "DejaVu Sans"},
                 {kSmallWindowPane, 1, "DejaVu Sans"},
                 {kSmallWindowPaneJapanese, 0, "Noto Sans CJK JP"},
                 {kMaximisedPane, 0, "Noto Sans CJK JP"}};
    for (const auto& c : cases) {
        // Names the case in any failure, since the same checks run for each one.
        SCOPED_TRACE(testing::Message() << c.pane.width() << "x" << c.pane.height() << " scopes " << c.twoScopes + 1
                                        << " " << c.family);
        // Set before drawing, since the number of "Moving angle =" labels drawn follows it.
        doc.m_bDoubleScope = c.twoScopes;
        CRecordingCanvas dc;
        ShowGraph(c.pane, QString::fromLatin1(c.family), dc);
        const std::vector<CRecordingCanvas::Item> texts = dc.Texts();
        // One "Moving angle =" label per scope shows that the case drew what it was meant to
        // before its reach is checked.
        ASSERT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const auto& t) { return t.text.startsWith(QStringLiteral("Moving angle =")); }),
                  c.twoScopes + 1);
        // The cursor label is one of the bottom texts most likely to fall outside a short pane.
        ASSERT_NE(dc.FindText(QStringLiteral("Cursor position =    0.0 msec ")), nullptr);
        ExpectEveryTextReachable(dc);
        // A pane that holds the whole drawing shows no scroll bars of its own.
        if (c.pane == kMaximisedPane) {
            EXPECT_EQ(Reachable(*graph).size(), graph->DrawingArea()->viewport()->size());
        }
    }
}

TEST_F(SpeedViewTest, ScoreTableCellCaptionCanBeScrolledTo)
{
    CRvSpeedDoc& doc = Speed();
    // With this view set, and the shown cell G1 9 and G2 4 matching the stored record, the pane
    // draws that cell's caption and values.
    doc.m_nTuneResultView = 1;
    CAIGainTuner& tuner = doc.GetTuner();
    tuner.Condition().m_nShownG1 = 9;
    tuner.Condition().m_nShownG2 = 4;
    CAIGainSpeedRecord record;
    record.m_nG1 = 9;
    record.m_nG2 = 4;
    record.m_dP = 10.3828;
    record.m_dI = 0.2935;
    record.m_dD = 143.1816;
    record.m_nMeasured = 1;
    // The record must be stored, or the pane would draw no caption to check.
    ASSERT_TRUE(tuner.Table().StoreRecord(record));
    const struct {
        QSize pane;
        const char* family;
    } cases[] = {{kSmallWindowPane, "DejaVu Sans"},
                 {kSmallWindowPaneJapanese, "Noto Sans CJK JP"},
                 {kMaximisedPane, "DejaVu Sans"},
                 {kMaximisedPane, "Noto Sans CJK JP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pane.width() << "x" << c.pane.height() << " " << c.family);
        CRecordingCanvas dc;
        ShowGraph(c.pane, QString::fromLatin1(c.family), dc);
        // The caption joins the two gains as digits, 9 and 4 giving "94".
        ASSERT_NE(dc.FindText(QStringLiteral("G1G2 = 94 ")), nullptr);
        // The D gain is drawn to four decimals, with a trailing space, as the record holds it.
        ASSERT_NE(dc.FindText(QStringLiteral("D:143.1816 ")), nullptr);
        ExpectEveryTextReachable(dc);
    }
}
