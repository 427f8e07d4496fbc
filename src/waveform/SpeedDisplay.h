#pragma once
// The rules of the speed page's display, apart from its windows: the spins'
// scale tables, the cursor, the scroll bar, the choice of graphs and scopes,
// the display-content dialog, the graph pane's drawing and the printed page.
#include "platform/Types.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class CPlotCanvas;
class CRvSpeedDoc;
class QWidget;

class CSpeedDisplay {
public:
    enum class Scale { Time, Rpm, Pulse };
    // Scroll bar requests, numbered as the platform's scroll codes.
    enum ScrollCode {
        kLineLeft = 0,
        kLineRight = 1,
        kPageLeft = 2,
        kPageRight = 3,
        kThumbPosition = 4,
        kThumbTrack = 5,
        kLeft = 6,
        kRight = 7,
        kEndScroll = 8,
    };
    static constexpr int kScrollMax = 100;

    // The scale a spin position text stands for (the text is the buddy
    // edit's). The first character decides; "1" means 10 only as "10";
    // texts beginning with "-" must match whole; any other text is read as
    // a number.
    static double ScaleFromSpinText(Scale scale, const QString& text);
    static void ApplyScaleText(CRvSpeedDoc& doc, Scale scale, const QString& text);

    // The cursor's move in pixels when the cursor spin goes from oldPos to
    // newPos (0..1000, wrapping): +1, -1 or 0.
    static int CursorStep(int oldPos, int newPos);
    // Moves the cursor for the spin's new position and remembers it.
    static void MoveCursor(CRvSpeedDoc& doc, int newPos);

    // The scroll bar's position after a request (0..100); codes the bar does
    // not move for leave it.
    static int ScrollPosition(int code, int current, int thumb);

    // Channel 1 or 2 shows graph n: TRUE when the views must be drawn again.
    static BOOL SelectGraph(CRvSpeedDoc& doc, int channel, int n);
    static void SetDoubleScope(CRvSpeedDoc& doc, BOOL on);
    // The display-content dialog on the document's settings; TRUE after OK.
    static BOOL EditMonitorMode(CRvSpeedDoc& doc, QWidget* owner);

    // The graph pane's mouse: press, move with the button down, release,
    // double click.
    static void MouseDown(CRvSpeedDoc& doc, QPoint p);
    static void MouseMove(CRvSpeedDoc& doc, QPoint p);
    static void MouseUp(CRvSpeedDoc& doc, QPoint p);
    static void DoubleClick(CRvSpeedDoc& doc, QPoint p);

    // Pulses per revolution the plots use.
    static int PlotMode(CRvSpeedDoc& doc);
    // The whole graph pane (client: the pane's drawing area).
    static void DrawPane(CPlotCanvas& dc, CRvSpeedDoc& doc, const QRect& client);
    static void DrawCursorText(CPlotCanvas& dc, CRvSpeedDoc& doc, int x);
    // What the pane must make room for: all DrawPane draws but the cursor
    // line, which goes wherever the mouse takes it.
    static void DrawPaneToMeasure(CPlotCanvas& dc, CRvSpeedDoc& doc);

    // Printing: the plot's scale on a page of that size (device units), 1
    // when the page holds less than twice the plot.
    static int PrintScale(int physicalWidth, int physicalHeight, int offsetX, int offsetY);
    // The memo the print setup proposes.
    static QString PrintMemo(const CRvSpeedDoc& doc, const QString& documentTitle);
    // The printed texts' size in tenths of a point on a page of that
    // resolution (dots per inch): 15 a scale step, at most 18 points, and no
    // larger in plot units than on a 600 dpi page.
    static int PrintFontTenths(int scale, int dpi);
    // Channel 1 with its caption, memo and serial number, black on white, on
    // a page of that resolution.
    static void DrawPrintPage(CPlotCanvas& dc, CRvSpeedDoc& doc, int scale, const QString& fontFace, int dpi);

private:
    static void DrawPaneParts(CPlotCanvas& dc, CRvSpeedDoc& doc, const QRect& client, bool cursorLine);
};
