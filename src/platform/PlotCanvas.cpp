#include "platform/PlotCanvas.h"

#include <utility>

CPlotCanvas::~CPlotCanvas() = default;

CanvasPen CPlotCanvas::SelectPen(const CanvasPen& pen) { return std::exchange(m_pen, pen); }
COLORREF CPlotCanvas::SelectBrush(COLORREF colour) { return std::exchange(m_brush, colour); }
COLORREF CPlotCanvas::SetTextColor(COLORREF colour) { return std::exchange(m_textColour, colour); }
COLORREF CPlotCanvas::SetBkColor(COLORREF colour) { return std::exchange(m_bkColour, colour); }
int CPlotCanvas::SetBkMode(int mode) { return std::exchange(m_bkMode, mode); }
UINT CPlotCanvas::SetTextAlign(UINT flags) { return std::exchange(m_textAlign, flags); }
int CPlotCanvas::SetROP2(int rop) { return std::exchange(m_rop, rop); }
CanvasFont CPlotCanvas::SelectFont(const CanvasFont& font) { return std::exchange(m_font, font); }

QRect CPlotCanvas::SetClipRect(const QRect& rect)
{
    const QRect previous = std::exchange(m_clip, rect);
    if (previous != rect)
        ClipChanged();
    return previous;
}

void CPlotCanvas::LineTo(int x, int y)
{
    const QPoint to(x, y);
    DrawLine(m_current, to);
    m_current = to;
}

void CPlotCanvas::Polygon(const QPoint* points, int count)
{
    if (points && count > 0)
        DrawPolygon(points, count);
}

void CPlotCanvas::TextOut(int x, int y, const QString& text) { DrawText(QPoint(x, y), text); }

void CPlotCanvas::FillSolidRect(const QRect& rect, COLORREF colour) { FillRect(rect, colour); }
