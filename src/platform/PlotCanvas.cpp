/*
 * Holds the drawing state shared by every plot back end and turns the device-context style calls
 * into the four virtual primitives. Each setter stores the new value with std::exchange and
 * returns the old one, so a caller can restore it. LineTo draws from the stored current position
 * and then moves it. The clip setter tells the back end only when the rectangle actually changes,
 * and SelectedFont and TextBoxAt turn the selected font and alignment into a concrete QFont and
 * text box.
 */
#include "platform/PlotCanvas.h"

#include <QFontMetrics>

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
    // ClipChanged runs only on a real change, so setting the same rectangle again costs the back
    // end nothing.
    if (previous != rect)
        ClipChanged();
    return previous;
}

void CPlotCanvas::LineTo(int x, int y)
{
    const QPoint to(x, y);
    DrawLine(m_current, to);
    // The end point becomes current after drawing, so a run of LineTo calls draws one connected
    // polyline.
    m_current = to;
}

void CPlotCanvas::Polygon(const QPoint* points, int count)
{
    // A null array or a count of zero or less reaches no back end and draws nothing.
    if (points && count > 0)
        DrawPolygon(points, count);
}

void CPlotCanvas::TextOut(int x, int y, const QString& text) { DrawText(QPoint(x, y), text); }

void CPlotCanvas::FillSolidRect(const QRect& rect, COLORREF colour) { FillRect(rect, colour); }

QFont CPlotCanvas::SelectedFont(const QFont& defaultFont) const
{
    // An empty face means the caller's default font, and pointTenths is then ignored.
    if (m_font.face.isEmpty())
        return defaultFont;
    QFont font(m_font.face);
    // A size of zero or less keeps QFont's own default size; 95 tenths gives 9.5 points.
    if (m_font.pointTenths > 0)
        font.setPointSizeF(m_font.pointTenths / 10.0);
    return font;
}

QRect CPlotCanvas::TextBoxAt(QPoint at, UINT align, const QString& text, const QFontMetrics& metrics)
{
    const int width = metrics.horizontalAdvance(text);
    int x = at.x();
    // TA_CENTER (6) contains TA_RIGHT's bit (2), so the masked value is compared with == rather
    // than tested bit by bit.
    if ((align & TA_HORZMASK) == TA_CENTER)
        x -= width / 2;
    else if ((align & TA_HORZMASK) == TA_RIGHT)
        x -= width;
    int baseline = at.y();
    // With ascent 10, descent 3 and y = 50: TA_TOP puts the baseline at 60 (box top 50), TA_BOTTOM
    // puts it at 47, and TA_BASELINE keeps it at 50.
    if ((align & TA_VERTMASK) == TA_TOP)
        baseline += metrics.ascent();
    else if ((align & TA_VERTMASK) == TA_BOTTOM)
        baseline -= metrics.descent();
    return QRect(x, baseline - metrics.ascent(), width, metrics.height());
}
