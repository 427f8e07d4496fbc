#pragma once
// A drawing made at fixed coordinates, in a pane that may be smaller than
// it: the surface it is painted on is never smaller than the drawing's
// extent (what it draws, its texts measured in the surface's font), and the
// area around the surface scrolls it. So no text of a graph or chart is cut
// or out of reach in a small window.
#include <QScrollArea>
#include <functional>

class CPlotCanvas;
class QMouseEvent;

class CScrolledDrawing : public QScrollArea {
    Q_OBJECT
public:
    // Paints the drawing on a surface of that client rectangle.
    using Paint = std::function<void(CPlotCanvas& dc, const QRect& client)>;
    // Draws what the surface must make room for; without it, what Paint draws.
    using Measure = std::function<void(CPlotCanvas& dc)>;
    // The surface's mouse, in the drawing's coordinates.
    struct Mouse {
        std::function<void(QMouseEvent*)> press, move, release, doubleClick;
    };

    explicit CScrolledDrawing(Paint paint, Measure measure = {}, QWidget* parent = nullptr);
    ~CScrolledDrawing() override;

    // What the drawing is painted on and the mouse works in.
    QWidget* Surface() const { return m_surface; }
    void SetMouse(Mouse mouse) { m_mouse = std::move(mouse); }
    // The size the surface needs for the drawing as it is now.
    QSize Extent() const;
    // The surface takes the size of what is drawn now, then draws again.
    void Redraw();
    void FitSurface();

private:
    class SurfaceWidget;

    Paint m_paint;
    Measure m_measure;
    Mouse m_mouse;
    QWidget* m_surface;
};
