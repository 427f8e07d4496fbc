/*
 * Measures a drawing without painting it: the CPlotCanvas overrides turn each line, polygon point
 * and text into a rectangle, and Take clips it and pushes the right and bottom edges out. Measure
 * runs a draw function on a fresh canvas in the widget's font.
 */
#include "platform/ExtentCanvas.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

CExtentCanvas::CExtentCanvas(const QFont& font, const QPaintDevice* device) : m_font(font), m_device(device) {}

CExtentCanvas::~CExtentCanvas() = default;

QSize CExtentCanvas::Measure(const QWidget* widget, const std::function<void(CPlotCanvas&)>& draw)
{
    CExtentCanvas dc(widget ? widget->font() : QFont(), widget);
    draw(dc);
    return dc.Extent();
}

void CExtentCanvas::DrawLine(QPoint from, QPoint to) { Take(QRect(from, to).normalized()); }

void CExtentCanvas::DrawPolygon(const QPoint* points, int count)
{
    // Each vertex counts as one pixel; the edges between vertices lie inside their box.
    for (int i = 0; i < count; ++i)
        Take(QRect(points[i], QSize(1, 1)));
}

void CExtentCanvas::DrawText(QPoint at, const QString& text)
{
    if (text.isEmpty())
        return;
    Take(TextBox(at, text, QFontMetrics(SelectedFont(m_font), m_device)));
}

void CExtentCanvas::Take(QRect r)
{
    if (!GetClipRect().isNull())
        r &= GetClipRect();
    if (r.isEmpty())
        return;
    // The +1 turns Qt's inclusive right and bottom into sizes: a line from (0,0) to (9,4) gives an
    // extent of 10×5.
    m_right = std::max(m_right, r.right() + 1);
    m_bottom = std::max(m_bottom, r.bottom() + 1);
}
