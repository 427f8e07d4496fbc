#include "waveform/SpeedGraphView.h"

#include "platform/PainterCanvas.h"
#include "shell/RvSuiteDoc.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/SpeedDisplay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The scroll code of a scroll bar action; -1 for none.
int ScrollCodeOf(int action)
{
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

// Room left beyond the farthest text, so none touches the pane's edge.
constexpr int kSurfaceMargin = 4;

} // namespace

// The drawing itself: it paints the pane and hands the mouse to the view.
class CSpeedGraphView::Surface : public QWidget {
public:
    explicit Surface(CSpeedGraphView& view) : m_view(view) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        CRvSpeedDoc* doc = m_view.GetSpeedDoc();
        if (!doc) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        CPainterCanvas canvas(&painter);
        CSpeedDisplay::DrawPane(canvas, *doc, rect());
        // A document changed without a word to the views still gets room for
        // its texts, once this paint is over.
        if (CSpeedDisplay::PaneExtent(*doc, this) + QSize(kSurfaceMargin, kSurfaceMargin) != minimumSize())
            QTimer::singleShot(0, &m_view, [view = &m_view] { view->FitSurface(); });
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            m_view.FitSurface();
        QWidget::changeEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override { m_view.MousePress(event); }
    void mouseMoveEvent(QMouseEvent* event) override { m_view.MouseMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { m_view.MouseRelease(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { m_view.MouseDoubleClick(event); }

private:
    CSpeedGraphView& m_view;
};

CSpeedGraphView::CSpeedGraphView(QWidget* parent) : CView(parent)
{
    setMinimumSize(300, 200);
    m_surface = new Surface(*this);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setWidget(m_surface);
    m_bar = new QScrollBar(Qt::Horizontal, this);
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
        if (code >= 0)
            m_bar->setSliderPosition(CSpeedDisplay::ScrollPosition(code, m_bar->value(), m_bar->sliderPosition()));
    });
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
    return doc ? dynamic_cast<CRvSpeedDoc*>(doc->m_subDocs.Speed()) : nullptr;
}

QWidget* CSpeedGraphView::DrawingSurface() const { return m_surface; }

void CSpeedGraphView::OnInitialUpdate()
{
    if (CRvSpeedDoc* doc = GetSpeedDoc())
        m_bar->setValue(doc->m_nScrollPos);
    Redraw();
}

void CSpeedGraphView::OnUpdate(CView*, qintptr) { Redraw(); }

void CSpeedGraphView::Redraw()
{
    FitSurface();
    m_surface->update();
}

void CSpeedGraphView::FitSurface()
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    const QSize need = doc ? CSpeedDisplay::PaneExtent(*doc, m_surface) + QSize(kSurfaceMargin, kSurfaceMargin)
                           : QSize(0, 0);
    if (need == m_surface->minimumSize())
        return;
    m_surface->setMinimumSize(need);
    // The scroll area sizes the surface and its bars anew.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_area, &request);
}

void CSpeedGraphView::MousePress(QMouseEvent* event)
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    if (!doc || event->button() != Qt::LeftButton)
        return;
    CSpeedDisplay::MouseDown(*doc, event->position().toPoint());
    m_bCaptured = true;
}

void CSpeedGraphView::MouseMove(QMouseEvent* event)
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    if (!doc || !m_bCaptured)
        return;
    CSpeedDisplay::MouseMove(*doc, event->position().toPoint());
    Redraw();
}

void CSpeedGraphView::MouseRelease(QMouseEvent* event)
{
    CRvSpeedDoc* doc = GetSpeedDoc();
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
