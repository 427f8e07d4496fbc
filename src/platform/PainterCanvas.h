#pragma once
// The canvas on a QPainter: a widget on screen, a printer page or an image.
// The painter stays the caller's; the canvas sets its pen, brush, font and
// composition for each call and draws lines without antialiasing, pixel for
// pixel like the platform's device context (a line stops short of its end
// point). A clip rectangle is laid over whatever clip the painter had.
#include "platform/PlotCanvas.h"

#include <QFont>

class QPainter;

class CPainterCanvas : public CPlotCanvas {
public:
    // The painter's font at this time is the default font (an empty face).
    explicit CPainterCanvas(QPainter* painter);
    ~CPainterCanvas() override;

protected:
    void DrawLine(QPoint from, QPoint to) override;
    void DrawPolygon(const QPoint* points, int count) override;
    void DrawText(QPoint at, const QString& text) override;
    void FillRect(const QRect& rect, COLORREF colour) override;
    void ClipChanged() override;

private:
    void ApplyPen(COLORREF colour, const CanvasPen& pen);
    void ApplyRop();

    QPainter* m_painter;
    QFont m_defaultFont;
    bool m_clipSaved = false;   // the painter's state was saved under our clip
};
