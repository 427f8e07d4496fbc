/*
 * Draws the I/O timing chart through a CPlotCanvas. The constructor fills the 32 signal names once
 * from a CRvTypeMng set to the type code. Draw then outlines the frame and writes the names of the
 * selected signals in a stock pen, and restores the caller's pen for the traces of the normal or
 * real-time view. Rows follow the order of the set bits of the mask, so the kth selected signal's
 * name and trace share row k. The static helpers carry the rounding and scroll arithmetic and need
 * no chart.
 */
#include "iocheck/IOTimeChart.h"

#include "driver/RvTypeMng.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

int Bit(std::int32_t word, int signal) { return (static_cast<std::uint32_t>(word) >> signal) & 1u; }

} // namespace

CIOTimeChart::CIOTimeChart(int width, int plotWidth, int height, int left, int bottom, int scale,
                           std::int16_t typeCode, CMSCommDlg* link, const std::int16_t* ioParams)
    : m_nScale(scale)
    , m_nHeight(height)
    , m_nWidth(width)
    , m_nPlotWidth(plotWidth)
    , m_nLeft(left)
    , m_nBottom(bottom)
    , m_nType(typeCode)
{
    CRvTypeMng mng;
    mng.SetType(typeCode);
    mng.ReadIoAssignment(link, m_names, 0, ioParams);
}

CIOTimeChart::~CIOTimeChart() = default;

// Rounds half up by adding 0.5 before truncating toward zero, so 2.5 gives 3 and -1.6 gives -1;
// NaN gives 0, and values beyond int saturate.
int CIOTimeChart::Rnd(double v)
{
    const double r = std::trunc(v + 0.5);
    if (!(r == r))
        return 0;
    return static_cast<int>(std::clamp(r, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

double CIOTimeChart::SamplesPerScreen(double zoom) { return 45.0 * zoom; }

// When a screen holds all samples the view starts at 0; otherwise it starts at the scroll share of
// the overflow: 100 samples at zoom 1 hold 45 a screen, and scroll 50 gives Rnd(55 x 0.5) = 28.
int CIOTimeChart::NormalFirstSample(int count, double zoom, int scroll)
{
    const double perScreen = SamplesPerScreen(zoom);
    if (!(perScreen < count))
        return 0;
    return Rnd((count - perScreen) * std::clamp(scroll, 0, 100) / 100.0);
}

void CIOTimeChart::RealTimeStart(const std::int32_t* times, int count, int window, int scroll, long long& q, int& f)
{
    q = 0;
    f = 0;
    if (count <= 0)
        return;
    // With the last sample's time within the window the whole record fits and q stays 0; otherwise
    // q is the scroll share of the overtime: last time 25000, window 10000 and scroll 40 give q =
    // 6000. The scan then finds the first time of at least q, which relies on times rising.
    const long long last = times[count - 1];
    if (window < last) {
        q = Rnd(std::clamp(scroll, 0, 100) * static_cast<double>(last - window) / 100.0);
        while (f < count && times[f] < q)
            ++f;
    }
}

void CIOTimeChart::Draw(CPlotCanvas& dc, int viewMode, const std::int32_t* words, const std::int32_t* times,
                        const std::int32_t* /*aux*/, int scroll, int window, int count, std::uint32_t mask,
                        int showInterval, double zoom)
{
    // White text means the screen and black the paper; the frame and names use a pen of the
    // matching colour, and SelectPen hands back the caller's trace pen, which is reselected after
    // the labels.
    const CanvasPen stock = CanvasPen::SolidPen(dc.GetTextColor() == kBlack ? kBlack : kWhite);
    const CanvasPen tracePen = dc.SelectPen(stock);
    DrawFrame(dc, viewMode);
    DrawLabels(dc, mask);
    dc.SelectPen(tracePen);
    // Without arrays only the frame, the names and, in the real-time view, the time axis are
    // drawn.
    if (!words || !times)
        count = 0;
    if (viewMode == 0) {
        DrawNormalTraces(dc, words, times, scroll, count, mask, showInterval, zoom);
    } else if (viewMode == 1) {
        DrawRealTimeTraces(dc, words, times, scroll, window, count, mask);
        DrawTimeAxis(dc, window);
    }
}

void CIOTimeChart::DrawFrame(CPlotCanvas& dc, int viewMode)
{
    const int s = m_nScale;
    const int top = (m_nBottom - m_nHeight) * s;
    const int bottom = m_nBottom * s;
    const int left = m_nLeft * s;
    const int right = (m_nLeft + m_nWidth) * s;
    const int x0 = GetX0() * s;
    dc.MoveTo(left, top);
    dc.LineTo(right, top);
    dc.LineTo(right, bottom);
    dc.LineTo(left, bottom);
    dc.LineTo(left, top);
    dc.MoveTo(x0, top);
    dc.LineTo(x0, bottom);

    const COLORREF text = dc.GetTextColor();
    auto vertical = [&](int x) {
        dc.MoveTo(x * s, top);
        dc.LineTo(x * s, bottom);
    };
    // Quarter lines are counted from the right edge: with a plot width of 400 they fall 100, 200,
    // 300 and 400 units left of it, the last on the x0 divider.
    if (viewMode == 1) {
        const CanvasPen old = dc.SelectPen(CanvasPen::DotPen(text == kWhite ? kWhite : kBlack));
        for (int i = 1; i <= 4; ++i)
            vertical(m_nLeft + m_nWidth - Rnd(i * m_nPlotWidth / 4.0));
        dc.SelectPen(old);
    } else if (viewMode == 0 && text == kBlack) {
        // Paper only: the screen's normal view has no grid.
        const CanvasPen old = dc.SelectPen(CanvasPen::DotPen(kBlack));
        for (int i = 1; i <= 8; ++i)
            vertical(GetX0() + i * (m_nPlotWidth / 9));
        dc.SelectPen(old);
    }
}

void CIOTimeChart::DrawLabels(CPlotCanvas& dc, std::uint32_t mask)
{
    CanvasFont font = dc.GetFont();
    font.face = LoadStringId(4565);
    const CanvasFont oldFont = dc.SelectFont(font);
    const UINT oldAlign = dc.SetTextAlign(TA_BASELINE | TA_RIGHT);
    const int x0 = GetX0() * m_nScale;
    int row = 0;
    for (int i = 0; i < kSignals; ++i)
        if (mask & (1u << i))
            dc.TextOut(x0, (m_nBottom - m_nHeight + 16 + 16 * row++) * m_nScale, m_names[i]);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
}

void CIOTimeChart::DrawNormalTraces(CPlotCanvas& dc, const std::int32_t* words, const std::int32_t* times, int scroll,
                                    int count, std::uint32_t mask, int showInterval, double zoom)
{
    // A zoom of zero, below zero or NaN draws nothing, since the zoom divides the spacing.
    if (!(zoom > 0.0))
        return;
    const UINT oldAlign = dc.SetTextAlign(TA_RIGHT);
    const int s = m_nScale;
    const double perScreen = SamplesPerScreen(zoom);
    const int first = NormalFirstSample(count, zoom, scroll);
    // Each sample takes 10 / zoom units: at zoom 2 it is 5 units wide and a screen holds 90
    // samples.
    const int segment = Rnd(10.0 * s / zoom);
    const int x0 = GetX0();
    int lastX = x0 * s;
    for (int i = first; i < count && i < first + perScreen; ++i) {
        const int x = (x0 + Rnd(10.0 * (i - first) / zoom)) * s;
        lastX = x;
        int row = 0;
        for (int b = 0; b < kSignals; ++b) {
            if (!(mask & (1u << b)))
                continue;
            const int high = High(row), low = Low(row);
            ++row;
            // The first sample on screen has no predecessor, so it starts at its own level without
            // an edge.
            const bool wasOn = i > first && Bit(words[i - 1], b);
            if (Bit(words[i], b)) {
                if (i == first || wasOn) {
                    dc.MoveTo(x, high);
                } else {
                    dc.MoveTo(x, low);
                    dc.LineTo(x, high);
                }
                dc.LineTo(x + segment, high);
            } else {
                if (wasOn) {
                    dc.MoveTo(x, high);
                    dc.LineTo(x, low);
                } else {
                    dc.MoveTo(x, low);
                }
                dc.LineTo(x + segment, low);
            }
        }
        if (showInterval) {
            // The interval is the time since the previous sample, or the first sample's own time
            // at index 0; labels cycle through six rows 15 units apart, so sample 7 goes on the
            // second row.
            const long long interval = i > 0 ? static_cast<long long>(times[i]) - times[i - 1] : times[0];
            dc.TextOut(x, (m_nBottom + 15 * (i % 6)) * s,
                       Format(QStringLiteral("%u"), static_cast<std::uint32_t>(interval)));
        }
    }
    if (showInterval)
        dc.TextOut(lastX + 30 * s, (m_nBottom + 90) * s, QStringLiteral("(msec)"));
    dc.SetTextAlign(oldAlign);
}

void CIOTimeChart::DrawRealTimeTraces(CPlotCanvas& dc, const std::int32_t* words, const std::int32_t* times,
                                      int scroll, int window, int count, std::uint32_t mask)
{
    if (count <= 0 || window <= 0)
        return;
    const int s = m_nScale;
    // Units per millisecond: a plot width of 400 and a window of 10000 give 0.04, so a sample 2500
    // ms after q lands 100 units right of x0.
    const double e = static_cast<double>(m_nPlotWidth) / window;
    long long q = 0;
    int first = 0;
    RealTimeStart(times, count, window, scroll, q, first);
    const long long end = q + window;
    const int x0 = GetX0() * s;
    const int right = (GetX0() + m_nPlotWidth) * s;
    auto level = [&](int i, int row, int b) { return Bit(words[i], b) ? High(row) : Low(row); };
    auto xOf = [&](int i) { return x0 + Rnd(e * static_cast<double>(times[i] - q) * s); };

    if (first < count && times[first] > end) {
        // No sample inside the window: the state before it fills the plot
        // (the first sample's own state when nothing comes before it).
        const int before = std::max(first - 1, 0);
        int row = 0;
        for (int b = 0; b < kSignals; ++b) {
            if (!(mask & (1u << b)))
                continue;
            const int y = level(before, row++, b);
            dc.MoveTo(x0, y);
            dc.LineTo(right, y);
        }
        return;
    }

    for (int i = first; i < count && times[i] < end; ++i) {
        const int xc = xOf(i);
        const int xp = i > first ? xOf(i - 1) : x0;
        // When the next sample is past the window end, this sample's level runs on to the right
        // edge.
        const bool beyond = i + 1 < count && times[i + 1] >= end;
        int row = 0;
        for (int b = 0; b < kSignals; ++b) {
            if (!(mask & (1u << b)))
                continue;
            const int y = level(i, row, b);
            // The record's first sample has no earlier level, so only the pen is placed, and the
            // next sample draws on from it.
            if (i == 0) {
                dc.MoveTo(x0, y);
            } else {
                const int before = level(i - 1, row, b);
                // For the first sample in the window, the previous level is carried in from the
                // left edge.
                dc.MoveTo(i == first ? x0 : xp, before);
                dc.LineTo(xc, before);
                if (before != y)
                    dc.LineTo(xc, y);
            }
            if (beyond)
                dc.LineTo(right, y);
            ++row;
        }
    }
}

void CIOTimeChart::DrawTimeAxis(CPlotCanvas& dc, int window)
{
    const int s = m_nScale;
    const int x0 = GetX0();
    const int y = (m_nBottom + 15) * s;
    dc.TextOut(x0 * s, y, QStringLiteral("0"));
    // The axis marks 0, half the window and the window: 10000 ms gives 0, 5000 and 10000, with the
    // unit label a row lower.
    dc.TextOut((x0 + Rnd(m_nPlotWidth / 2.0)) * s, y, Format(QStringLiteral("%d"), window / 2));
    dc.TextOut((x0 + m_nPlotWidth) * s, y, Format(QStringLiteral("%d"), window));
    dc.TextOut((x0 + m_nPlotWidth - 5) * s, (m_nBottom + 30) * s, QStringLiteral("(msec)"));
}
