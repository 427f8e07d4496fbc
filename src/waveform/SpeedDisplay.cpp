/*
 * Helpers for the speed page that need no window. They turn spin and scroll input into values on a
 * CRvSpeedDoc, load graphs into its channels, edit the monitor mode, and draw the graph pane and
 * the printed page. The document holds every piece of state: scales, traces, the cursor shape and
 * the graph numbers. Each draw goes through CGraphPlot::DrawSpeedWave and then the cursor line and
 * text, taken from m_shape.m_ptEnd.
 */
#include "waveform/SpeedDisplay.h"

#include "driver/PanelExchange.h"
#include "driver/RvTypeCodes.h"
#include "platform/DialogRunner.h"
#include "platform/Format.h"
#include "platform/PlotCanvas.h"
#include "waveform/GraphPlot.h"
#include "waveform/MonitModeDlg.h"
#include "waveform/RvSpeedDoc.h"

#include <algorithm>
#include <cmath>

namespace {

// Scale of each spin position "-3" to "10"; 0 where the column names none.
struct ScaleRow {
    // The text the spin shows; it is matched exactly by FindRow.
    const char* text;
    // The value of this position in each of the three scales.
    double time, rpm, pulse;
};
// Row "-3" has no time or rpm value, so those scales fall back to the number in the text itself.
constexpr ScaleRow kScaleRows[] = {
    {"-3", 0, 0, 0.05},   {"-2", 0, 0.125, 0.1}, {"-1", 0, 0.25, 0.25}, {"0", 0, 0.5, 0.5},
    {"1", 1, 1, 1},       {"2", 2, 2, 2},        {"3", 2.5, 2.5, 2.5},  {"4", 4, 4, 4},
    {"5", 5, 5, 5},       {"6", 8, 10, 10},      {"7", 10, 12.5, 12.5}, {"8", 16, 20, 20},
    {"9", 20, 25, 25},    {"10", 40, 50, 50},
};

// A Scale value outside the three cases gives 0, which makes the caller read the text as a number.
double Column(const ScaleRow& row, CSpeedDisplay::Scale scale)
{
    switch (scale) {
    case CSpeedDisplay::Scale::Time: return row.time;
    case CSpeedDisplay::Scale::Rpm: return row.rpm;
    case CSpeedDisplay::Scale::Pulse: return row.pulse;
    }
    return 0.0;
}

// Linear exact search; nullptr when no row's text matches.
const ScaleRow* FindRow(const QString& text)
{
    for (const ScaleRow& row : kScaleRows)
        if (text == QLatin1String(row.text))
            return &row;
    return nullptr;
}

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);

} // namespace

// The row is chosen from the first character, so extra characters do not break the lookup. "-2"
// must match whole, "10" is row "10", "12" is row "1", and "6.5" is row "6". A missing row or a 0
// column falls back to LeadingReal: Time "7" gives 10, but Time "-1" is parsed from its text.
double CSpeedDisplay::ScaleFromSpinText(Scale scale, const QString& text)
{
    const ScaleRow* row = nullptr;
    if (text.startsWith(u'-')) {
        row = FindRow(text);
    } else if (!text.isEmpty() && text[0] >= u'0' && text[0] <= u'9') {
        if (text[0] == u'1')
            row = FindRow(text == u"10" ? QStringLiteral("10") : QStringLiteral("1"));
        else
            row = FindRow(text.left(1));
    }
    if (row && Column(*row, scale) != 0.0)
        return Column(*row, scale);
    return LeadingReal(text);
}

void CSpeedDisplay::ApplyScaleText(CRvSpeedDoc& doc, Scale scale, const QString& text)
{
    // The value goes only to the field of the given scale; the other two stay as they were.
    const double value = ScaleFromSpinText(scale, text);
    switch (scale) {
    case Scale::Time: doc.m_dTimeScale = value; break;
    case Scale::Rpm: doc.m_dRpmScale = value; break;
    case Scale::Pulse: doc.m_dPulseScale = value; break;
    }
}

// The spin wraps between 0 and 1000, so 1000→0 is one step up. Only the sign counts: a jump from 3
// to 8 is still +1.
int CSpeedDisplay::CursorStep(int oldPos, int newPos)
{
    if (newPos == 0 && oldPos == 1000)
        return 1;   // wrapped upwards
    if (newPos == 1000 && oldPos == 0)
        return -1;  // wrapped downwards
    return newPos > oldPos ? 1 : newPos < oldPos ? -1 : 0;
}

void CSpeedDisplay::MoveCursor(CRvSpeedDoc& doc, int newPos)
{
    // The cursor moves one plot unit per spin change, whatever the spin's value.
    doc.m_shape.m_ptEnd.rx() += CursorStep(doc.m_nCursorSpinPos, newPos);
    doc.m_nCursorSpinPos = newPos;
}

// Line codes move by 1, page codes by 10, and thumb codes jump to thumb. Any other code keeps
// current. The result is always clamped, so at 5 a page-left gives 0, not -5.
int CSpeedDisplay::ScrollPosition(int code, int current, int thumb)
{
    int pos = current;
    switch (code) {
    case kLineLeft: pos = current - 1; break;
    case kLineRight: pos = current + 1; break;
    case kPageLeft: pos = current - 10; break;
    case kPageRight: pos = current + 10; break;
    case kThumbPosition:
    case kThumbTrack: pos = thumb; break;
    default: break;
    }
    return std::clamp(pos, 0, kScrollMax);
}

// Returns whether the pane must be repainted. A graph already shown is not reloaded from its file.
BOOL CSpeedDisplay::SelectGraph(CRvSpeedDoc& doc, int channel, int n)
{
    int& shown = channel == 1 ? doc.m_nGraph1 : doc.m_nGraph2;
    if (n == shown)
        return FALSE;
    doc.RestoreWave(doc.GetWaveFilePath(n), channel);
    // Updated only after RestoreWave, so the number matches what the channel holds.
    shown = n;
    // Channel 2 is seen only in double scope.
    return channel == 1 || doc.m_bDoubleScope ? TRUE : FALSE;
}

// Turning the mode off leaves channel 2's traces in place. Turning it on reloads them from graph
// N2's file.
void CSpeedDisplay::SetDoubleScope(CRvSpeedDoc& doc, BOOL on)
{
    doc.m_bDoubleScope = on ? 1 : 0;
    if (on)
        doc.RestoreWave(doc.GetWaveFilePath(doc.m_nGraph2), 2);
}

// The document changes only on IDOK. The result tells the caller whether to redraw.
BOOL CSpeedDisplay::EditMonitorMode(CRvSpeedDoc& doc, QWidget* owner)
{
    CMonitModeDlg dlg(owner);
    dlg.m_nFilter1 = doc.m_nFilter1;
    dlg.m_bMove1 = doc.m_bShowMove1;
    dlg.m_bSpeed1 = doc.m_bShowSpeed1;
    dlg.m_bAccel = doc.m_bShowAccel;
    dlg.m_bMaximum = doc.m_bShowMax;
    dlg.m_nFilter2 = doc.m_nFilter2;
    dlg.m_bMove2 = doc.m_bShowMove2;
    dlg.m_bSpeed2 = doc.m_bShowSpeed2;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    doc.m_nFilter1 = dlg.m_nFilter1;
    doc.m_bShowMove1 = dlg.m_bMove1;
    doc.m_bShowSpeed1 = dlg.m_bSpeed1;
    doc.m_bShowAccel = dlg.m_bAccel;
    doc.m_bShowMax = dlg.m_bMaximum;
    doc.m_nFilter2 = dlg.m_nFilter2;
    doc.m_bShowMove2 = dlg.m_bMove2;
    doc.m_bShowSpeed2 = dlg.m_bSpeed2;
    return TRUE;
}

void CSpeedDisplay::MouseDown(CRvSpeedDoc& doc, QPoint p) { doc.m_shape.m_ptStart = p; }

void CSpeedDisplay::MouseMove(CRvSpeedDoc& doc, QPoint p) { doc.m_shape.m_ptEnd = p; }

void CSpeedDisplay::MouseUp(CRvSpeedDoc& doc, QPoint p)
{
    // A release at the press point leaves the end where the last move put it.
    if (p != doc.m_shape.m_ptStart)
        doc.m_shape.m_ptEnd = p;
}

void CSpeedDisplay::DoubleClick(CRvSpeedDoc& doc, QPoint p)
{
    // The end is overwritten at once, so a double click puts the cursor back at the press point.
    MouseMove(doc, p);
    doc.m_shape.m_ptEnd = doc.m_shape.m_ptStart;
}

int CSpeedDisplay::PlotMode(CRvSpeedDoc& doc)
{
    // YP drivers get their own plot mode; every other type gets the standard one.
    return doc.GetTypeMng().GetType() == RvType::YP ? CGraphPlot::kModeYP : CGraphPlot::kModeStandard;
}

void CSpeedDisplay::DrawPane(CPlotCanvas& dc, CRvSpeedDoc& doc, const QRect& client)
{
    DrawPaneParts(dc, doc, client, true);
}

// The pen selected here is put back at both exits. cursorLine leaves out only the dotted line; the
// cursor text is still drawn.
void CSpeedDisplay::DrawPaneParts(CPlotCanvas& dc, CRvSpeedDoc& doc, const QRect& client, bool cursorLine)
{
    const CanvasPen oldPen = dc.SelectPen(CanvasPen::SolidPen(kCyan));
    dc.FillSolidRect(client, kBlack);
    dc.SetTextColor(doc.m_textColour);
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.SetBkMode(TRANSPARENT);
    const int mode = PlotMode(doc);

    // Any non-zero view shows the AI gain tuning record instead of the channel traces.
    if (doc.m_nTuneResultView == 0) {
        const bool twoScopes = doc.m_bDoubleScope != 0;
        CGraphPlot plot(mode);
        // In double scope the upper frame is given 180 and 212 in place of 400 and 440, and the
        // lower one 458.
        plot.SetFrame(500, twoScopes ? 180 : 400, 50, twoScopes ? 212 : 440, 1);
        plot.DrawSpeedWave(dc, doc.m_trace1Second.data(), doc.m_trace1First.data(), doc.m_dTimeScale,
                           doc.m_dRpmScale, doc.m_dPulseScale, doc.m_bShowMax, doc.m_bShowSpeed1, doc.m_bShowAccel,
                           doc.m_bShowMove1, doc.m_nFilter1, doc.m_nScrollPos, doc.GetDisplayInterval(),
                           doc.GetAngleTextShift(), doc.MakeGraphTitle(1));
        if (twoScopes) {
            CGraphPlot lower(mode);
            lower.SetFrame(500, 180, 50, 458, 1);
            // Channel 2 is timed by m_dInterval2, not by the display interval used for channel 1.
            lower.DrawSpeedWave(dc, doc.m_trace2Second.data(), doc.m_trace2First.data(), doc.m_dTimeScale,
                                doc.m_dRpmScale, doc.m_dPulseScale, doc.m_bShowMax, doc.m_bShowSpeed2,
                                doc.m_bShowAccel, doc.m_bShowMove2, doc.m_nFilter2, doc.m_nScrollPos,
                                doc.m_dInterval2, doc.GetAngleTextShift(), doc.MakeGraphTitle(2));
        }
    } else {
        // An AI gain record of the cell the tuning shows; without one, nothing more.
        CAIGainTuner& tuner = doc.GetTuner();
        const CAIGainSpeedRecord* record =
            tuner.Table().GetCellRecord(tuner.Condition().m_nShownG1, tuner.Condition().m_nShownG2);
        // Without a measured record the pane is left black: no cursor line and no cursor text.
        if (!record || !record->m_nMeasured) {
            dc.SelectPen(oldPen);
            return;
        }
        CGraphPlot plot(mode);
        plot.SetFrame(500, 400, 50, 440, 1);
        plot.DrawSpeedWave(dc, record->m_second.data(), record->m_first.data(), doc.m_dTimeScale, doc.m_dRpmScale,
                           doc.m_dPulseScale, doc.m_bShowMax, doc.m_bShowSpeed1, doc.m_bShowAccel, doc.m_bShowMove1,
                           doc.m_nFilter1, doc.m_nScrollPos, doc.GetDisplayInterval(), 0, QString());
        // G1 and G2 are shown as hex digits side by side.
        dc.TextOut(648, 42, Format(QStringLiteral("G1G2 = %X%X "), record->m_nG1, record->m_nG2));
        dc.TextOut(640, 64, Format(QStringLiteral("P:%.4f "), record->m_dP));
        dc.TextOut(640, 86, Format(QStringLiteral("I:%.4f "), record->m_dI));
        dc.TextOut(640, 108, Format(QStringLiteral("D:%.4f "), record->m_dD));
    }

    // The cursor stands where the mouse or the cursor spin last put the shape's end.
    const int x = doc.m_shape.m_ptEnd.x();
    if (cursorLine) {
        dc.SelectPen(CanvasPen::DotPen(kCyan));
        dc.MoveTo(x, doc.GetCursorTop());
        dc.LineTo(x, doc.GetCursorBottom());
    }
    DrawCursorText(dc, doc, x);
    dc.SelectPen(oldPen);
}

// An empty rectangle makes the fill cover nothing.
void CSpeedDisplay::DrawPaneToMeasure(CPlotCanvas& dc, CRvSpeedDoc& doc) { DrawPaneParts(dc, doc, QRect(), false); }

void CSpeedDisplay::DrawCursorText(CPlotCanvas& dc, CRvSpeedDoc& doc, int x)
{
    const UINT oldAlign = dc.SetTextAlign(TA_BASELINE);
    dc.SetTextColor(doc.m_textColour);
    dc.SetBkColor(kBlack);
    // Example: a time scale of 1 and an interval of 2 give a factor of 1. With x = 300 that is
    // (300-50)/1*1000/250 = 1000 ms.
    const double factor = 2.0 * doc.m_dTimeScale / doc.GetDisplayInterval();
    // Milliseconds from the plot's left edge, whatever the scroll position;
    // a zero scale or interval shows 0.
    double ms = (x - 50) / factor * 1000.0 / 250.0;
    if (!std::isfinite(ms))
        ms = 0.0;
    dc.TextOut(300, 480 + doc.GetCursorTextShift(), Format(QStringLiteral("Cursor position = %6.1f msec "), ms));
    dc.SetTextAlign(oldAlign);
}

int CSpeedDisplay::PrintScale(int physicalWidth, int physicalHeight, int offsetX, int offsetY)
{
    // How many times the 590×600 page fits across and down the printable area. For example, 4960
    // wide with offset 100 gives 4760/590 = 8.
    const int a = (physicalWidth - 2 * offsetX) / 590;
    const int b = (physicalHeight - 2 * offsetY) / 600;
    const int s = std::min(a, b);
    // A fit below 2 still prints at scale 1.
    return s < 2 ? 1 : s;
}

QString CSpeedDisplay::PrintMemo(const CRvSpeedDoc& doc, const QString& documentTitle)
{
    // An empty memo is replaced by the model and the document title.
    if (!doc.m_strMemo.isEmpty())
        return doc.m_strMemo;
    return Format(QStringLiteral("%s %s"), doc.m_strModel, documentTitle);
}

int CSpeedDisplay::PrintFontTenths(int scale, int dpi)
{
    const int s = std::max(scale, 1);
    // Example: at scale 8 this is 120 tenths, and the cap of 180 does not apply.
    int tenths = std::min(15 * s, 180);
    // The page is laid out in plot units, which grow with the printer's
    // resolution, and leaves 15 of them between text lines; the font fills
    // that as it does on a 600 dpi page (12.5 plot units to the em). Points
    // are fixed in inches, so on a finer printer the same size would be more
    // plot units and the labels would run into each other.
    if (dpi > 600)
        tenths = std::min(tenths, std::max(1, 15 * s * 600 / dpi));
    return tenths;
}

void CSpeedDisplay::DrawPrintPage(CPlotCanvas& dc, CRvSpeedDoc& doc, int scale, const QString& fontFace, int dpi)
{
    // A scale below 1 is treated as 1, so no position collapses to zero.
    const int s = std::max(scale, 1);
    CGraphPlot plot(PlotMode(doc));
    plot.SetFrame(500, 400, 50, 440, s);
    dc.SelectPen(CanvasPen::SolidPen(kBlack));
    dc.SetTextColor(kBlack);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.SelectFont(CanvasFont{fontFace, PrintFontTenths(s, dpi)});
    // Channel 1 only, also in double scope.
    plot.DrawSpeedWave(dc, doc.m_trace1Second.data(), doc.m_trace1First.data(), doc.m_dTimeScale, doc.m_dRpmScale,
                       doc.m_dPulseScale, doc.m_bShowMax, doc.m_bShowSpeed1, doc.m_bShowAccel, doc.m_bShowMove1,
                       doc.m_nFilter1, doc.m_nScrollPos, doc.GetDisplayInterval(), 0, QString());
    dc.SetTextAlign(TA_BASELINE);
    // The caption, memo and serial number sit in rows below the frame, scaled like the plot.
    dc.TextOut(50 * s, 525 * s, doc.GetCaption(1));
    dc.TextOut(50 * s, 550 * s, QStringLiteral("<< Memo >>"));
    dc.TextOut(50 * s, 565 * s, doc.m_strMemo);
    dc.TextOut(50 * s, 585 * s, QStringLiteral("<< Serial No. >>"));
    dc.TextOut(50 * s, 600 * s, doc.m_strSerialNo);
}
