#include "platform/PainterCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace {

QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

CPainterCanvas::CPainterCanvas(QPainter* painter) : m_painter(painter)
{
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
    m_painter->setCompositionMode(GetROP2() == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                         : QPainter::CompositionMode_SourceOver);
}

QFont CPainterCanvas::CurrentFont() const
{
    const CanvasFont& f = GetFont();
    if (f.face.isEmpty())
        return m_defaultFont;
    QFont font(f.face);
    if (f.pointTenths > 0)
        font.setPointSizeF(f.pointTenths / 10.0);
    return font;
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
    m_painter->setBrush(Qt::NoBrush);
}

void CPainterCanvas::DrawText(QPoint at, const QString& text)
{
    if (!m_painter || text.isEmpty())
        return;
    const QFont font = CurrentFont();
    m_painter->setFont(font);
    const QFontMetrics metrics(font, m_painter->device());
    const int width = metrics.horizontalAdvance(text);
    const UINT align = GetTextAlign();
    int x = at.x();
    if ((align & TA_HORZMASK) == TA_CENTER)
        x -= width / 2;
    else if ((align & TA_HORZMASK) == TA_RIGHT)
        x -= width;
    int baseline = at.y();
    if ((align & TA_VERTMASK) == TA_TOP)
        baseline += metrics.ascent();
    else if ((align & TA_VERTMASK) == TA_BOTTOM)
        baseline -= metrics.descent();
    ApplyRop();
    if (GetBkMode() == OPAQUE)
        m_painter->fillRect(QRect(x, baseline - metrics.ascent(), width, metrics.height()), ToColor(GetBkColor()));
    ApplyPen(GetTextColor(), CanvasPen::SolidPen(GetTextColor()));
    m_painter->drawText(QPoint(x, baseline), text);
}

void CPainterCanvas::FillRect(const QRect& rect, COLORREF colour)
{
    if (!m_painter)
        return;
    ApplyRop();
    m_painter->fillRect(rect, ToColor(colour));
}
