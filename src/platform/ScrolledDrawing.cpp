/*
 * A scroll area whose inner surface draws through a paint callback onto a painter canvas and hands
 * mouse events to optional handlers. The surface's minimum size is kept at the extent found by
 * running the measure callback, or the paint callback with an empty rect, on an extent canvas,
 * plus a margin. The widget-resizable area then stretches the surface over the viewport or shows
 * scroll bars. Redraw refits, then repaints; paints and font changes refit when the measured
 * extent has drifted.
 */
#include "platform/ScrolledDrawing.h"

#include "platform/ExtentCanvas.h"
#include "platform/PainterCanvas.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// Room left beyond the farthest text, so none touches the pane's edge.
constexpr int kMargin = 4;

} // namespace

class CScrolledDrawing::SurfaceWidget : public QWidget {
public:
    // Opaque painting means the background is not cleared first, so the paint callback must cover
    // the whole rect.
    explicit SurfaceWidget(CScrolledDrawing& owner) : m_owner(owner) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        {
            QPainter painter(this);
            CPainterCanvas canvas(&painter);
            m_owner.m_paint(canvas, rect());
        }
        // What was drawn changed without a word to the view: it still gets
        // its room, once this paint is over.
        if (m_owner.Extent() != minimumSize())
            QTimer::singleShot(0, &m_owner, [owner = &m_owner] { owner->FitSurface(); });
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            m_owner.FitSurface();
        QWidget::changeEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override { Forward(m_owner.m_mouse.press, event); }
    void mouseMoveEvent(QMouseEvent* event) override { Forward(m_owner.m_mouse.move, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Forward(m_owner.m_mouse.release, event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { Forward(m_owner.m_mouse.doubleClick, event); }

private:
    static void Forward(const std::function<void(QMouseEvent*)>& handler, QMouseEvent* event)
    {
        if (handler)
            handler(event);
    }

    CScrolledDrawing& m_owner;
};

CScrolledDrawing::CScrolledDrawing(Paint paint, Measure measure, QWidget* parent)
    : QScrollArea(parent), m_paint(std::move(paint)), m_measure(std::move(measure))
{
    setFrameShape(QFrame::NoFrame);
    // With a resizable widget the surface fills the viewport, and only its minimum size brings
    // scroll bars.
    setWidgetResizable(true);
    m_surface = new SurfaceWidget(*this);
    setWidget(m_surface);
}

CScrolledDrawing::~CScrolledDrawing() = default;

QSize CScrolledDrawing::Extent() const
{
    const QSize drawn = CExtentCanvas::Measure(m_surface, [this](CPlotCanvas& dc) {
        if (m_measure)
            m_measure(dc);
        else
            m_paint(dc, QRect());
    });
    // An empty drawing asks for no room rather than the margin alone; for example, 300x120 drawn
    // becomes 304x124.
    return drawn.isEmpty() ? QSize(0, 0) : drawn + QSize(kMargin, kMargin);
}

void CScrolledDrawing::Redraw()
{
    FitSurface();
    m_surface->update();
}

void CScrolledDrawing::FitSurface()
{
    const QSize need = Extent();
    // An unchanged extent sends no layout request, so refits scheduled from paints stop once sizes
    // agree.
    if (need == m_surface->minimumSize())
        return;
    m_surface->setMinimumSize(need);
    // The area sizes the surface and its scroll bars anew.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
}
