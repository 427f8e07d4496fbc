/*
 * Paints the tuning dialog's scales in one of four styles over a fixed value range. PositionOf
 * maps a value, clamped to the range, linearly onto the width between two 12-pixel margins. The
 * tick numbers, ticks, markers and bars all take their x from it, so they follow the widget's
 * size. SetValues stores the before and after values and asks for a repaint.
 */
#include "waveform/TuningScaleBar.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr int kMargin = 12;
constexpr int kMarkerWidth = 14;
constexpr int kMarkerHeight = 12;

// Four one-pixel lines, the way the dialog's grooves have always looked.
void DrawGroove(QPainter& p, int x0, int x1, int top)
{
    // Two darker lines over two lighter ones, one pixel each, from the top down.
    const QColor colours[] = {QColor(172, 168, 153), QColor(113, 111, 100), QColor(241, 239, 226),
                              QColor(255, 255, 255)};
    for (int i = 0; i < 4; ++i) {
        p.setPen(colours[i]);
        p.drawLine(x0, top + i, x1, top + i);
    }
}

void DrawMarker(QPainter& p, int x, int baseY, bool up, const QColor& fill)
{
    const int half = kMarkerWidth / 2;
    // With up the tip points above baseY; otherwise it points below.
    const int tip = up ? baseY - kMarkerHeight : baseY + kMarkerHeight;
    QPolygon triangle;
    triangle << QPoint(x - half, baseY) << QPoint(x + half, baseY) << QPoint(x, tip);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawPolygon(triangle);
}

} // namespace

CTuningScaleBar::CTuningScaleBar(Style style, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_style(style), m_nMin(minimum), m_nMax(std::max(minimum + 1, maximum))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CTuningScaleBar::SetValues(int before, int after)
{
    m_nBefore = before;
    m_nAfter = after;
    update();
}

int CTuningScaleBar::PositionOf(int value) const
{
    // The span is at least 1 even when the widget is narrower than both margins. Example: width
    // 344 and range 0..10 give a span of 320, and value 5 lands at 12 + 5 * 320 / 10 = 172; values
    // outside the range sit at the ends.
    const int span = std::max(1, width() - 2 * kMargin);
    const int v = std::clamp(value, m_nMin, m_nMax);
    return kMargin + (v - m_nMin) * span / (m_nMax - m_nMin);
}

QSize CTuningScaleBar::sizeHint() const
{
    // Every height leaves a text line for the numbers: Ticks adds room for its short ticks, Marker
    // for one groove and marker, and the two-row styles for two marker rows.
    const int lines = fontMetrics().height();
    if (m_style == Style::Ticks)
        return {320, lines + 10};
    return {320, m_style == Style::Marker ? kMarkerHeight + lines + 14 : 2 * (kMarkerHeight + 10) + lines};
}

void CTuningScaleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int x0 = kMargin;
    const int x1 = width() - kMargin;
    const QColor blue(0, 0, 255);
    const QColor grey(127, 127, 127);

    // Tick numbers at both ends and the middle.
    p.setPen(palette().color(QPalette::WindowText));
    // The text baseline sits 2 pixels above the bottom; each number is centred on its value's x
    // but clamped to stay inside the widget. The middle number is rounded down, so a range of
    // 0..15 shows 7.
    const int textY = height() - 2;
    for (int v : {m_nMin, (m_nMin + m_nMax) / 2, m_nMax}) {
        const QString t = QString::number(v);
        const int w = fontMetrics().horizontalAdvance(t);
        p.drawText(std::clamp(PositionOf(v) - w / 2, 0, width() - w), textY, t);
    }

    switch (m_style) {
    case Style::Ticks:
        for (int v = m_nMin; v <= m_nMax; ++v)
            p.drawLine(PositionOf(v), 2, PositionOf(v), 7);
        break;
    case Style::Marker: {
        const int groove = kMarkerHeight + 4;
        DrawGroove(p, x0, x1, groove);
        // The groove's lines run from y 16 to 19; the marker's base is at 32, so its tip at 20
        // sits just under the groove.
        DrawMarker(p, PositionOf(m_nAfter), groove + 4 + kMarkerHeight, true, blue);
        break;
    }
    case Style::BeforeAfter: {
        const int row1 = kMarkerHeight + 2;
        const int row2 = row1 + 8;
        DrawGroove(p, x0, x1, row1);
        DrawGroove(p, x0, x1, row2);
        // The before marker's base is at y 1 and its tip points down to 13, just above the first
        // groove at 14; the after marker's tip reaches 26, just under the second groove at 22..25.
        DrawMarker(p, PositionOf(m_nBefore), row1 - kMarkerHeight - 1, false, grey);
        DrawMarker(p, PositionOf(m_nAfter), row2 + 4 + kMarkerHeight, true, blue);
        break;
    }
    case Style::Bars: {
        const int h = kMarkerHeight;
        const QRect back1(x0, 2, x1 - x0, h);
        const QRect back2(x0, 2 + h + 6, x1 - x0, h);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(236, 233, 216));
        p.drawRect(back1);
        p.drawRect(back2);
        p.setPen(Qt::NoPen);
        // The fill runs from the left margin to the value's x, so the minimum value gives an empty
        // fill of width 0.
        p.fillRect(QRect(x0 + 1, back1.top() + 1, PositionOf(m_nBefore) - x0, h - 1), grey);
        p.fillRect(QRect(x0 + 1, back2.top() + 1, PositionOf(m_nAfter) - x0, h - 1), blue);
        break;
    }
    }
}
