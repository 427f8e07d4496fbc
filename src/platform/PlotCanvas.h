#pragma once
// The surface every plot of the program draws on: the speed and FFT graphs,
// the I/O timing chart and their printouts. It works like a device context
// of the original platform, so drawing code reads like the geometry it
// follows:
//   - coordinates are device units (ints; y grows downwards);
//   - a pen, a brush, a text colour, a background colour and mode, a text
//     alignment, a font and a raster operation are selected and stay until
//     changed; every Select/Set returns the previous value so a drawing
//     routine can put back what it changed;
//   - MoveTo sets the current position, LineTo draws from it to a point and
//     makes that point current;
//   - TextOut places text by the alignment flags (TA_*), like the platform;
//   - a clip rectangle, when set, cuts everything drawn to it.
//
// Two back ends: CPainterCanvas (screen, printer, image, through QPainter)
// and CRecordingCanvas (tests compare what was drawn, coordinate by
// coordinate). A back end implements the four Draw*/Fill primitives; the
// state lives here.
#include "platform/Types.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QFontMetrics;

// Colours as the platform writes them: 0x00BBGGRR.
using COLORREF = DWORD;
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// Text alignment flags (combine one horizontal and one vertical).
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_HORZMASK = 6;
constexpr UINT TA_VERTMASK = 24;

// Background modes: text cells are left as they are, or filled with the background colour.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Raster operations: plain drawing, or exclusive-or with what is there (drawn twice, gone).
constexpr int R2_COPYPEN = 13;
constexpr int R2_XORPEN = 7;

struct CanvasPen {
    enum Style { Solid, Dot, Null };
    Style style = Solid;
    int width = 1;
    COLORREF colour = RGB(0, 0, 0);

    static CanvasPen SolidPen(COLORREF c, int w = 1) { return {Solid, w, c}; }
    static CanvasPen DotPen(COLORREF c) { return {Dot, 1, c}; }
    bool operator==(const CanvasPen&) const = default;
};

// A font by face name and size in tenths of a point; an empty face is the
// back end's own default font.
struct CanvasFont {
    QString face;
    int pointTenths = 0;
    bool operator==(const CanvasFont&) const = default;
};

class CPlotCanvas {
public:
    CPlotCanvas() = default;
    virtual ~CPlotCanvas();
    CPlotCanvas(const CPlotCanvas&) = delete;
    CPlotCanvas& operator=(const CPlotCanvas&) = delete;

    CanvasPen SelectPen(const CanvasPen& pen);
    const CanvasPen& GetPen() const { return m_pen; }
    // The colour that fills polygons.
    COLORREF SelectBrush(COLORREF colour);
    COLORREF GetBrush() const { return m_brush; }
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return m_bkColour; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return m_textAlign; }
    int SetROP2(int rop);
    int GetROP2() const { return m_rop; }
    CanvasFont SelectFont(const CanvasFont& font);
    const CanvasFont& GetFont() const { return m_font; }
    // Nothing is drawn outside the rectangle (device units, its edges
    // included); a null rectangle lifts the clip. Returns the previous one.
    QRect SetClipRect(const QRect& rect);
    const QRect& GetClipRect() const { return m_clip; }

    void MoveTo(int x, int y) { m_current = QPoint(x, y); }
    void MoveTo(QPoint p) { m_current = p; }
    void LineTo(int x, int y);
    void LineTo(QPoint p) { LineTo(p.x(), p.y()); }
    QPoint GetCurrentPosition() const { return m_current; }
    // A closed outline in the pen, filled with the brush.
    void Polygon(const QPoint* points, int count);
    void TextOut(int x, int y, const QString& text);
    void FillSolidRect(const QRect& rect, COLORREF colour);
    // The box a text drawn at a point with an alignment fills in a font.
    static QRect TextBoxAt(QPoint at, UINT align, const QString& text, const QFontMetrics& metrics);

protected:
    // Back ends draw with the state selected at the time of the call.
    virtual void DrawLine(QPoint from, QPoint to) = 0;
    virtual void DrawPolygon(const QPoint* points, int count) = 0;
    virtual void DrawText(QPoint at, const QString& text) = 0;
    virtual void FillRect(const QRect& rect, COLORREF colour) = 0;
    // The clip rectangle has changed.
    virtual void ClipChanged() {}
    // Back ends that lay out text: the selected font (the given default when
    // none is selected), and the box a text at that point fills in it, placed
    // by the text alignment (the baseline lies at the box's top plus the
    // font's ascent).
    QFont SelectedFont(const QFont& defaultFont) const;
    QRect TextBox(QPoint at, const QString& text, const QFontMetrics& metrics) const
    {
        return TextBoxAt(at, m_textAlign, text, metrics);
    }

private:
    // The platform's initial device context: black pen, white brush, black
    // text on an opaque white background, left/top alignment.
    CanvasPen m_pen;
    COLORREF m_brush = RGB(255, 255, 255);
    COLORREF m_textColour = RGB(0, 0, 0);
    COLORREF m_bkColour = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    UINT m_textAlign = TA_LEFT | TA_TOP;
    int m_rop = R2_COPYPEN;
    CanvasFont m_font;
    QRect m_clip;
    QPoint m_current;
};
