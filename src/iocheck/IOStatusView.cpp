/*
 * Shows the I/O check document's timing chart in a scrolled drawing area with a horizontal bar
 * below it, and keeps no chart state of its own. Cursors, scroll position, view mode and the
 * interval flag all live in the CRvIOChkDoc reached through the suite document, and every handler
 * returns early when there is none. Each paint builds a fresh CIOTimeChart, draws the traces, then
 * both cursor lines in XOR mode and the cursor text. Mouse events on the surface go to the button
 * and move handlers, and bar actions become scroll codes that set a 0 to 100 position stored in
 * the document.
 */
#include "iocheck/IOStatusView.h"

#include "iocheck/IOChartCursor.h"
#include "iocheck/IOTimeChart.h"
#include "iocheck/RvIOChkDoc.h"
#include "platform/PlotCanvas.h"
#include "platform/ScrolledDrawing.h"
#include "shell/RvSuiteDoc.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr COLORREF kTraceColour = RGB(0, 255, 0);
constexpr COLORREF kCursorColour = RGB(0, 255, 255);
constexpr int kCursorTop = CIOChartCursor::kBottom - CIOChartCursor::kHeight;  // 20
constexpr int kInfoX = 20;
constexpr int kInfoY = 475;

} // namespace

CIOStatusView::CIOStatusView(QWidget* parent) : CView(parent)
{
    m_area = new CScrolledDrawing([this](CPlotCanvas& dc, const QRect&) { OnDraw(dc); }, {}, this);
    m_area->setObjectName(QStringLiteral("chartArea"));
    m_area->SetMouse({[this](QMouseEvent* e) { MousePress(e); }, [this](QMouseEvent* e) { MouseMove(e); },
                      [this](QMouseEvent* e) { MouseRelease(e); }, [this](QMouseEvent* e) { MouseDoubleClick(e); }});
    m_surface = m_area->Surface();
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(QStringLiteral("hscroll"));
    m_scroll->setRange(0, 100);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(10);
    connect(m_scroll, &QScrollBar::actionTriggered, this, [this](int action) {
        // The bar's own step is replaced by the view's.
        const int p = m_scroll->value();
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: OnHScroll(SB_LINELEFT, p); break;
        case QAbstractSlider::SliderSingleStepAdd: OnHScroll(SB_LINERIGHT, p); break;
        case QAbstractSlider::SliderPageStepSub: OnHScroll(SB_PAGELEFT, p); break;
        case QAbstractSlider::SliderPageStepAdd: OnHScroll(SB_PAGERIGHT, p); break;
        // While the thumb is dragged, the pending slider position is taken, because value() has
        // not moved yet when this signal arrives.
        case QAbstractSlider::SliderMove: OnHScroll(SB_THUMBTRACK, m_scroll->sliderPosition()); break;
        default: break;
        }
        // Qt applies the slider position after this signal, so setting it to the value the view
        // just stored cancels the bar's own step: at 50, a page right becomes 60 through OnHScroll
        // and stays 60 instead of 70.
        m_scroll->setSliderPosition(m_scroll->value());
    });
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_area, 1);
    box->addWidget(m_scroll);
}

CIOStatusView::~CIOStatusView() = default;

CRvIOChkDoc* CIOStatusView::GetIOChkDoc() const
{
    CRvSuiteDoc* doc = GetDocument();
    return doc ? dynamic_cast<CRvIOChkDoc*>(doc->m_subDocs.IOCheck()) : nullptr;
}

void CIOStatusView::OnInitialUpdate()
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    if (!doc)
        return;
    // A drawn x of 0 marks a cursor never placed, as after OnNewDocument resets both; cursor 2
    // then starts at the chart's right edge and cursor 1 at its x0.
    if (doc->m_cursor2.drawnX == 0) {
        doc->m_cursor2.x = doc->m_cursor2.drawnX = CIOChartCursor::kRight;
        doc->m_cursor2.y = doc->m_cursor2.drawnY = 0;
    }
    if (doc->m_cursor1.drawnX == 0)
        doc->m_cursor1.x = doc->m_cursor1.drawnX = CIOChartCursor::kX0;
    // Passing the stored position back through SetScrollPosition moves the bar and rewrites the
    // document's value clamped to 0..100.
    SetScrollPosition(doc->m_nScrollPos);
    Redraw();
}

void CIOStatusView::OnUpdate(CView*, qintptr)
{
    // The bar follows the document (a monitoring start shows the newest samples).
    if (const CRvIOChkDoc* doc = GetIOChkDoc()) {
        const QSignalBlocker quiet(m_scroll);
        m_scroll->setValue(std::clamp(doc->m_nScrollPos, 0, 100));
    }
    Redraw();
}

void CIOStatusView::Redraw() { m_area->Redraw(); }

void CIOStatusView::OnDraw(CPlotCanvas& dc)
{
    dc.FillSolidRect(m_surface->rect(), RGB(0, 0, 0));
    CRvIOChkDoc* doc = GetIOChkDoc();
    if (!doc)
        return;
    CIOTimeChart chart(CIOChartCursor::kWidth, CIOChartCursor::kPlotWidth, CIOChartCursor::kHeight,
                       CIOChartCursor::kLeft, CIOChartCursor::kBottom, 1, doc->GetTypeCode(), doc->m_pLink,
                       doc->m_nIOParams);
    // This green pen is the trace pen: Draw selects its own frame pen and restores this one before
    // the traces.
    const CanvasPen oldPen = dc.SelectPen(CanvasPen::SolidPen(kTraceColour, 1));
    const UINT oldAlign = dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    const COLORREF oldText = dc.SetTextColor(doc->m_textColour);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    chart.Draw(dc, doc->m_nViewMode, doc->SampleWords(), doc->SampleTimes(), doc->AuxValues(), doc->m_nScrollPos,
               doc->m_nRealTimeWindow, doc->ValidSampleCount(), doc->m_dwSelectMask, doc->m_bShowInterval,
               doc->m_dZoom);

    // Cursors are drawn after the traces in XOR mode at their drawn positions, cursor 2 first.
    dc.SelectPen(CanvasPen::DotPen(kCursorColour));
    const int oldRop = dc.SetROP2(R2_XORPEN);
    for (const CIOCursor* cursor : {&doc->m_cursor2, &doc->m_cursor1}) {
        dc.MoveTo(cursor->drawnX, kCursorTop);
        dc.LineTo(cursor->drawnX, CIOChartCursor::kBottom);
    }
    dc.SetROP2(oldRop);
    DrawCursorInfo(dc);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    dc.SetTextAlign(oldAlign);
    dc.SelectPen(oldPen);
}

void CIOStatusView::DrawCursorInfo(CPlotCanvas& dc)
{
    const CRvIOChkDoc* doc = GetIOChkDoc();
    if (!doc)
        return;
    const UINT oldAlign = dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    const COLORREF oldText = dc.SetTextColor(doc->m_textColour);
    const COLORREF oldBk = dc.SetBkColor(RGB(0, 0, 0));
    dc.TextOut(kInfoX, kInfoY, CIOChartCursor::CursorText(*doc));
    dc.SetBkColor(oldBk);
    dc.SetTextColor(oldText);
    dc.SetTextAlign(oldAlign);
}

void CIOStatusView::OnLButtonDown(bool shift, int x, int y)
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    if (!doc)
        return;
    const int snapped = CIOChartCursor::Snap(*doc, x);
    // Shift picks cursor 1, otherwise cursor 2; only its placed position changes here, and the
    // drawn line follows on a mouse move or a double click.
    CIOCursor& cursor = shift ? doc->m_cursor1 : doc->m_cursor2;
    cursor.x = snapped;
    cursor.y = y;
    m_bFirstCursor = shift;
    m_bDrag = true;
}

void CIOStatusView::OnMouseMove(bool shift, int x, int y)
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    if (!doc || !m_bDrag)
        return;
    // Cursor 1 moves only while Shift is still held and the press chose it; releasing Shift
    // mid-drag moves cursor 2 instead.
    CIOCursor& cursor = shift && m_bFirstCursor ? doc->m_cursor1 : doc->m_cursor2;
    cursor.drawnX = CIOChartCursor::Snap(*doc, x);
    cursor.drawnY = y;
    Redraw();
}

void CIOStatusView::OnLButtonUp() { m_bDrag = false; }

void CIOStatusView::OnLButtonDblClk(bool shift)
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    if (!doc)
        return;
    CIOCursor& cursor = shift && m_bFirstCursor ? doc->m_cursor1 : doc->m_cursor2;
    // Returns the drawn line to the placed position: a click with no drag sets only the placed x,
    // so the double click is what shows the line there.
    if (cursor.drawnX != cursor.x) {
        cursor.drawnX = cursor.x;
        cursor.drawnY = cursor.y;
    }
    Redraw();
}

void CIOStatusView::OnRButtonDown()
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    // Only the normal view shows intervals; in the real-time view the right button does nothing.
    if (!doc || doc->m_nViewMode != 0)
        return;
    doc->m_bShowInterval = 1;
    Redraw();
}

void CIOStatusView::OnRButtonUp()
{
    // The intervals go at the next redraw.
    if (CRvIOChkDoc* doc = GetIOChkDoc())
        doc->m_bShowInterval = 0;
}

void CIOStatusView::OnHScroll(int code, int position)
{
    // Starts from the bar's value: a line step is 1 and a page is 10, the thumb sets the given
    // position, and any other code keeps the value but still redraws; at 95 a page right gives
    // 105, clamped to 100.
    int p = m_scroll->value();
    switch (code) {
    case SB_LINELEFT: p -= 1; break;
    case SB_LINERIGHT: p += 1; break;
    case SB_PAGELEFT: p -= 10; break;
    case SB_PAGERIGHT: p += 10; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = position; break;
    default: break;
    }
    SetScrollPosition(p);
    Redraw();
}

void CIOStatusView::SetScrollPosition(int position)
{
    const int p = std::clamp(position, 0, 100);
    {
        const QSignalBlocker quiet(m_scroll);
        m_scroll->setValue(p);
    }
    if (CRvIOChkDoc* doc = GetIOChkDoc())
        doc->m_nScrollPos = p;
}

void CIOStatusView::MousePress(QMouseEvent* event)
{
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(shift, p.x(), p.y());
        // The grab keeps move and release events coming to the surface when a drag leaves it, so
        // the release still ends the drag.
        m_surface->grabMouse();
    } else if (event->button() == Qt::RightButton) {
        OnRButtonDown();
    }
}

void CIOStatusView::MouseMove(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    OnMouseMove(event->modifiers().testFlag(Qt::ShiftModifier), p.x(), p.y());
}

void CIOStatusView::MouseRelease(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_surface->releaseMouse();
        OnLButtonUp();
    } else if (event->button() == Qt::RightButton) {
        OnRButtonUp();
    }
}

void CIOStatusView::MouseDoubleClick(QMouseEvent* event)
{
    // A double click with another button is taken as a press, so a quick second right click still
    // shows the intervals.
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->modifiers().testFlag(Qt::ShiftModifier));
    else
        MousePress(event);
}
