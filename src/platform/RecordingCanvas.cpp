/*
 * Records each primitive the base canvas forwards as an Item, stamped with the drawing state in
 * force at that moment, and appends it in call order. The query methods scan that list and return
 * copies (or, for FindText, a pointer) filtered by kind, pen or text.
 */
#include "platform/RecordingCanvas.h"

CRecordingCanvas::CRecordingCanvas() = default;
CRecordingCanvas::~CRecordingCanvas() = default;

CRecordingCanvas::Item CRecordingCanvas::Stamp(Item::Kind kind) const
{
    // Stamp copies the state shared by every kind of item. The colour is left to each primitive,
    // because it means the brush, the text colour or the fill colour depending on the kind.
    Item item;
    item.kind = kind;
    item.pen = GetPen();
    item.align = GetTextAlign();
    item.rop = GetROP2();
    item.font = GetFont();
    item.clip = GetClipRect();
    return item;
}

void CRecordingCanvas::DrawLine(QPoint from, QPoint to)
{
    Item item = Stamp(Item::Line);
    item.from = from;
    item.to = to;
    m_items.push_back(std::move(item));
}

void CRecordingCanvas::DrawPolygon(const QPoint* points, int count)
{
    Item item = Stamp(Item::Polygon);
    // CPlotCanvas::Polygon calls this only with a non-null array and a positive count.
    item.points.assign(points, points + count);
    item.colour = GetBrush();
    m_items.push_back(std::move(item));
}

void CRecordingCanvas::DrawText(QPoint at, const QString& text)
{
    Item item = Stamp(Item::Text);
    item.from = at;
    item.text = text;
    item.colour = GetTextColor();
    m_items.push_back(std::move(item));
}

void CRecordingCanvas::FillRect(const QRect& rect, COLORREF colour)
{
    Item item = Stamp(Item::Fill);
    item.rect = rect;
    item.colour = colour;
    m_items.push_back(std::move(item));
}

std::vector<CRecordingCanvas::Item> CRecordingCanvas::OfKind(Item::Kind kind) const
{
    std::vector<Item> out;
    for (const Item& item : m_items)
        if (item.kind == kind)
            out.push_back(item);
    return out;
}

std::vector<CRecordingCanvas::Item> CRecordingCanvas::LinesWithPen(const CanvasPen& pen) const
{
    std::vector<Item> out;
    for (const Item& item : m_items)
        if (item.kind == Item::Line && item.pen == pen)
            out.push_back(item);
    return out;
}

const CRecordingCanvas::Item* CRecordingCanvas::FindText(const QString& text) const
{
    for (const Item& item : m_items)
        if (item.kind == Item::Text && item.text == text)
            return &item;
    return nullptr;
}
