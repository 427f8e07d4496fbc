/*
 * Turns the canvas's drawing calls into QPainter calls. Each call applies the canvas's current pen
 * and raster mode (XOR or plain source-over) before it draws, so nothing depends on what earlier
 * calls left on the painter. The clip is kept by saving the painter's state under it and restoring
 * that state when the clip changes or the canvas is destroyed, so the canvas holds at most one
 * saved state at a time.
 */
#include "platform/PainterCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace {

QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

CPainterCanvas::CPainterCanvas(QPainter* painter) : m_painter(painter)
{
    // A null painter leaves the canvas inert: each drawing call and ClipChanged return at once.
    if (m_painter) {
        m_defaultFont = m_painter->font();
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
}

CPainterCanvas::~CPainterCanvas()
{
    if (m_clipSaved)
        m_painter->restore();
}

void CPainterCanvas::ClipChanged()
{
    if (!m_painter)
        return;
    // The painter's own clip comes back with its saved state.
    if (m_clipSaved) {
        m_painter->restore();
        m_clipSaved = false;
    }
    const QRect& clip = GetClipRect();
    // A null clip rectangle means no clip of the canvas, so the painter keeps only its own.
    if (clip.isNull())
        return;
    m_painter->save();
    m_clipSaved = true;
    m_painter->setClipRect(clip, Qt::IntersectClip);
}

void CPainterCanvas::ApplyPen(COLORREF colour, const CanvasPen& pen)
{
    if (pen.style == CanvasPen::Null) {
        m_painter->setPen(Qt::NoPen);
        return;
    }
    // Widths 0 and 1 are one device pixel, as on the platform.
    QPen qpen(ToColor(colour), pen.width > 1 ? pen.width : 0);
    qpen.setStyle(pen.style == CanvasPen::Dot ? Qt::DotLine : Qt::SolidLine);
    qpen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(qpen);
}

void CPainterCanvas::ApplyRop()
{
    // Only R2_XORPEN maps to XOR; any other mode draws plainly over the destination.
    m_painter->setCompositionMode(GetROP2() == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                         : QPainter::CompositionMode_SourceOver);
}

void CPainterCanvas::DrawLine(QPoint from, QPoint to)
{
    if (!m_painter)
        return;
    ApplyPen(GetPen().colour, GetPen());
    ApplyRop();
    m_painter->drawLine(from, to);
}

void CPainterCanvas::DrawPolygon(const QPoint* points, int count)
{
    if (!m_painter)
        return;
    ApplyPen(GetPen().colour, GetPen());
    ApplyRop();
    m_painter->setBrush(QBrush(ToColor(GetBrush())));
    m_painter->drawPolygon(points, count);
    // The brush is cleared so no fill is left set on the caller's painter.
    m_painter->setBrush(Qt::NoBrush);
}

void CPainterCanvas::DrawText(QPoint at, const QString& text)
{
    if (!m_painter || text.isEmpty())
        return;
    const QFont font = SelectedFont(m_defaultFont);
    m_painter->setFont(font);
    const QFontMetrics metrics(font, m_painter->device());
    const QRect box = TextBox(at, text, metrics);
    ApplyRop();
    // In OPAQUE mode the text box is first filled with the background colour, under the same
    // raster mode as the text.
    if (GetBkMode() == OPAQUE)
        m_painter->fillRect(box, ToColor(GetBkColor()));
    ApplyPen(GetTextColor(), CanvasPen::SolidPen(GetTextColor()));
    // drawText takes the baseline, so the box's top is moved down by the font's ascent.
    m_painter->drawText(QPoint(box.left(), box.top() + metrics.ascent()), text);
}

void CPainterCanvas::FillRect(const QRect& rect, COLORREF colour)
{
    if (!m_painter)
        return;
    ApplyRop();
    m_painter->fillRect(rect, ToColor(colour));
}
