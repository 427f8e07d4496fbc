/*
 * Hosts the speed page's graph pane. A scrolled drawing surface hands painting, measuring and
 * mouse input to CSpeedDisplay against the speed sub-document, above a 0..100 horizontal scroll
 * bar. Each path first looks the document up through GetSpeedDoc; with none found it does nothing,
 * or paints the pane black. The bar's requests are turned into the display's scroll codes, and its
 * value is stored in the document's m_nScrollPos before each redraw; OnInitialUpdate pushes the
 * stored position back into the bar. A left press sets m_bCaptured and the release clears it, so
 * only moves between the two drag the cursor.
 */
#include "waveform/SpeedGraphView.h"

#include "platform/PlotCanvas.h"
#include "shell/RvSuiteDoc.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/SpeedDisplay.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The scroll code of a scroll bar action; -1 for none.
int ScrollCodeOf(int action)
{
    // kThumbPosition and kEndScroll have no action here; SliderNoAction and any other action give
    // -1, which the caller skips.
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return CSpeedDisplay::kLineLeft;
    case QAbstractSlider::SliderSingleStepAdd: return CSpeedDisplay::kLineRight;
    case QAbstractSlider::SliderPageStepSub: return CSpeedDisplay::kPageLeft;
    case QAbstractSlider::SliderPageStepAdd: return CSpeedDisplay::kPageRight;
    case QAbstractSlider::SliderMove: return CSpeedDisplay::kThumbTrack;
    case QAbstractSlider::SliderToMinimum: return CSpeedDisplay::kLeft;
    case QAbstractSlider::SliderToMaximum: return CSpeedDisplay::kRight;
    default: return -1;
    }
}

} // namespace

CSpeedGraphView::CSpeedGraphView(QWidget* parent) : CView(parent)
{
    setMinimumSize(300, 200);
    // The first callback paints the pane, or black when no speed document is found; the second
    // only measures what the surface must make room for, so a pane smaller than the drawing
    // scrolls instead of cutting text off.
    m_area = new CScrolledDrawing(
        [this](CPlotCanvas& dc, const QRect& client) {
            if (CRvSpeedDoc* doc = GetSpeedDoc())
                CSpeedDisplay::DrawPane(dc, *doc, client);
            else
                dc.FillSolidRect(client, RGB(0, 0, 0));
        },
        [this](CPlotCanvas& dc) {
            if (CRvSpeedDoc* doc = GetSpeedDoc())
                CSpeedDisplay::DrawPaneToMeasure(dc, *doc);
        },
        this);
    m_area->SetMouse({[this](QMouseEvent* e) { MousePress(e); }, [this](QMouseEvent* e) { MouseMove(e); },
                      [this](QMouseEvent* e) { MouseRelease(e); }, [this](QMouseEvent* e) { MouseDoubleClick(e); }});
    m_bar = new QScrollBar(Qt::Horizontal, this);
    // The steps set here only decide how Qt moves the slider before actionTriggered; the position
    // kept is the one CSpeedDisplay::ScrollPosition returns.
    m_bar->setRange(0, CSpeedDisplay::kScrollMax);
    m_bar->setSingleStep(1);
    m_bar->setPageStep(10);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_area, 1);
    box->addWidget(m_bar);
    // The bar's own move is replaced by the page's rule for the request.
    connect(m_bar, &QScrollBar::actionTriggered, this, [this](int action) {
        const int code = ScrollCodeOf(action);
        // Qt emits actionTriggered after moving sliderPosition but before value follows, so
        // value() is still the old position and sliderPosition() the thumb; the position set here
        // becomes the new value.
        if (code >= 0)
            m_bar->setSliderPosition(CSpeedDisplay::ScrollPosition(code, m_bar->value(), m_bar->sliderPosition()));
    });
    // Any change of value, whether from the rule above, a drag or OnInitialUpdate, is written to
    // the document before the pane redraws, so the drawing always reads the bar's current
    // position.
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (CRvSpeedDoc* doc = GetSpeedDoc())
            doc->m_nScrollPos = value;
        Redraw();
    });
}

CSpeedGraphView::~CSpeedGraphView() = default;

CRvSpeedDoc* CSpeedGraphView::GetSpeedDoc() const
{
    CRvSuiteDoc* doc = GetDocument();
    // Null when the view has no document or the speed sub-document is not a CRvSpeedDoc.
    return doc ? dynamic_cast<CRvSpeedDoc*>(doc->m_subDocs.Speed()) : nullptr;
}

QWidget* CSpeedGraphView::DrawingSurface() const { return m_area->Surface(); }

void CSpeedGraphView::OnInitialUpdate()
{
    // If this changes the bar's value, valueChanged writes the same value back and redraws; the
    // redraw below covers the case where nothing changed.
    if (CRvSpeedDoc* doc = GetSpeedDoc())
        m_bar->setValue(doc->m_nScrollPos);
    Redraw();
}

void CSpeedGraphView::OnUpdate(CView*, qintptr) { Redraw(); }

void CSpeedGraphView::Redraw() { m_area->Redraw(); }

void CSpeedGraphView::MousePress(QMouseEvent* event)
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    if (!doc || event->button() != Qt::LeftButton)
        return;
    CSpeedDisplay::MouseDown(*doc, event->position().toPoint());
    // Moves reach the display only while this is set, so a move begun outside the pane or with
    // another button is ignored.
    m_bCaptured = true;
}

void CSpeedGraphView::MouseMove(QMouseEvent* event)
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    // No button test here: every move between a left press and its release goes to the display.
    if (!doc || !m_bCaptured)
        return;
    CSpeedDisplay::MouseMove(*doc, event->position().toPoint());
    Redraw();
}

void CSpeedGraphView::MouseRelease(QMouseEvent* event)
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    // A release of another button leaves the drag running; the flag is cleared before MouseUp so
    // the drag ends even if the display does nothing.
    if (!doc || !m_bCaptured || event->button() != Qt::LeftButton)
        return;
    m_bCaptured = false;
    CSpeedDisplay::MouseUp(*doc, event->position().toPoint());
    Redraw();
}

void CSpeedGraphView::MouseDoubleClick(QMouseEvent* event)
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    if (!doc || event->button() != Qt::LeftButton)
        return;
    CSpeedDisplay::DoubleClick(*doc, event->position().toPoint());
    Redraw();
}
