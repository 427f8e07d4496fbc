#pragma once
// A canvas that draws nothing and keeps the far right and bottom edges of
// what would be drawn: the size a surface needs to show a drawing made at
// fixed coordinates. Texts are measured in a font and placed by their
// alignment as the painter canvas places them; the ground a drawing fills
// asks for nothing (it is as large as the surface is made).
#include "platform/PlotCanvas.h"

#include <QFont>
#include <QSize>
#include <functional>

class QPaintDevice;
class QWidget;

class CExtentCanvas : public CPlotCanvas {
public:
    // font: the default font of the texts; device: the one they are drawn on.
    CExtentCanvas(const QFont& font, const QPaintDevice* device);
    ~CExtentCanvas() override;

    QSize Extent() const { return QSize(m_right, m_bottom); }

    // The extent of what draw draws on the widget, in the widget's font.
    static QSize Measure(const QWidget* widget, const std::function<void(CPlotCanvas&)>& draw);

protected:
    void DrawLine(QPoint from, QPoint to) override;
    void DrawPolygon(const QPoint* points, int count) override;
    void DrawText(QPoint at, const QString& text) override;
    void FillRect(const QRect&, COLORREF) override {}

private:
    void Take(QRect r);

    QFont m_font;
    const QPaintDevice* m_device;
    int m_right = 0;
    int m_bottom = 0;
};
