#pragma once
// A canvas that draws nothing and keeps a list of what was drawn, in order,
// each item with the state it was drawn in. Tests compare plots with it
// coordinate by coordinate.
#include "platform/PlotCanvas.h"

#include <vector>

class CRecordingCanvas : public CPlotCanvas {
public:
    struct Item {
        enum Kind { Line, Polygon, Text, Fill };
        Kind kind = Line;
        QPoint from;                 // line start, text anchor
        QPoint to;                   // line end
        std::vector<QPoint> points;  // polygon corners
        QRect rect;                  // fill
        QString text;
        CanvasPen pen;
        COLORREF colour = 0;         // brush of a polygon, text colour of a text, colour of a fill
        UINT align = 0;
        int rop = R2_COPYPEN;
        CanvasFont font;
        QRect clip;                  // the clip rectangle in force, null: none
    };

    CRecordingCanvas();
    ~CRecordingCanvas() override;

    const std::vector<Item>& Items() const { return m_items; }
    std::vector<Item> Lines() const { return OfKind(Item::Line); }
    std::vector<Item> Texts() const { return OfKind(Item::Text); }
    std::vector<Item> Polygons() const { return OfKind(Item::Polygon); }
    // The lines drawn with exactly this pen, in order.
    std::vector<Item> LinesWithPen(const CanvasPen& pen) const;
    // The first text item with this text, or null.
    const Item* FindText(const QString& text) const;
    void Clear() { m_items.clear(); }

protected:
    void DrawLine(QPoint from, QPoint to) override;
    void DrawPolygon(const QPoint* points, int count) override;
    void DrawText(QPoint at, const QString& text) override;
    void FillRect(const QRect& rect, COLORREF colour) override;

private:
    std::vector<Item> OfKind(Item::Kind kind) const;
    Item Stamp(Item::Kind kind) const;

    std::vector<Item> m_items;
};
