/*
 * Draws framed plots onto a CPlotCanvas. SetFrame fixes a frame by left, bottom, width and height
 * in plot units, and every coordinate is multiplied by m_nScale. Each public Draw routine draws
 * the frame and a grid, then its traces clipped to the frame, then scales and titles. The speed
 * plot derives its scales per trace through MakeSpeedAxes from the zooms, scroll and sample
 * interval, while the FFT plots place kBins bins of n/256 Hz each. StateGuard and ClipGuard
 * restore pen, alignment and clip whenever a step returns.
 */
#include "waveform/GraphPlot.h"

#include "platform/Format.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// 2^24. Round and GridStep clamp to it, so no double outside int range reaches a cast.
constexpr double kCoordinateLimit = 16777216.0;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kCyan = RGB(0, 255, 255);
const COLORREF kMagenta = RGB(255, 0, 255);

using Samples = std::array<double, CGraphPlot::kSamples>;

// The trace must hold kSamples values. Smoothing works on the copy, so the caller's buffer is left
// as it was.
Samples SmoothedCopy(const double* trace, int passes)
{
    Samples a;
    std::copy(trace, trace + CGraphPlot::kSamples, a.begin());
    CGraphPlot::Smooth(a.data(), passes);
    return a;
}

// False for zero, negatives, NaN and infinities, the values that would make a scale divide by zero
// or run off.
bool Positive(double v) { return std::isfinite(v) && v > 0.0; }

// Puts back the pen and the text alignment a drawing step changed.
class StateGuard {
public:
    // Captures the pen and alignment at construction and restores them in the destructor, so every
    // early return of a drawing step still puts them back. The clip is left to ClipGuard.
    explicit StateGuard(CPlotCanvas& dc) : m_dc(dc), m_pen(dc.GetPen()), m_align(dc.GetTextAlign()) {}
    ~StateGuard()
    {
        m_dc.SelectPen(m_pen);
        m_dc.SetTextAlign(m_align);
    }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    CPlotCanvas& m_dc;
    CanvasPen m_pen;
    UINT m_align;
};

// Cuts what is drawn to a rectangle while it lives, then puts back the clip before.
class ClipGuard {
public:
    // SetClipRect hands back the clip it replaces, and the destructor restores that one.
    ClipGuard(CPlotCanvas& dc, const QRect& rect) : m_dc(dc), m_previous(dc.SetClipRect(rect)) {}
    ~ClipGuard() { m_dc.SetClipRect(m_previous); }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

private:
    CPlotCanvas& m_dc;
    QRect m_previous;
};

// trunc(v) as a count of grid steps, 0 when it cannot be one.
int GridStep(double v)
{
    // 51.2 gives 51. 0.7 gives 0, and so no grid lines. NaN fails both tests and also gives 0.
    const double t = std::trunc(v);
    return t >= 1.0 && t <= kCoordinateLimit ? static_cast<int>(t) : 0;
}

} // namespace

// The scales of the speed plot: o the first sample shown, n samples drawn,
// p pixels per sample, f the sample value of 100 rpm, k plot units per
// sample unit.
struct CGraphPlot::SpeedAxes {
    bool valid = false;
    int o = 0;
    int n = 0;
    double p = 0.0;
    double f = 0.0;
    double k = 0.0;
};

CGraphPlot::CGraphPlot(int mode) : m_nMode(mode) {}

void CGraphPlot::SetFrame(int width, int height, int left, int bottom, int scale)
{
    m_nWidth = width;
    m_nHeight = height;
    m_nLeft = left;
    m_nBottom = bottom;
    m_nScale = scale;
}

void CGraphPlot::SetFrame(int width, int height, int left, int bottom, int scale, int mode)
{
    SetFrame(width, height, left, bottom, scale);
    m_nMode = mode;
}

// A 512 x 200 frame at left 50, bottom 240, scale 1 has corners (50, 40) and (562, 240). The point
// form includes the right and bottom edges, so a mark on the bottom line counts as inside.
QRect CGraphPlot::GetFrameRect() const
{
    const int S = m_nScale;
    return QRect(QPoint(S * m_nLeft, S * (m_nBottom - m_nHeight)), QPoint(S * (m_nLeft + m_nWidth), S * m_nBottom));
}

// Adds a half and casts: 2.4 gives 2 and 2.6 gives 3. NaN gives 0, and infinities clamp to plus or
// minus 2^24.
int CGraphPlot::Round(double v)
{
    const double r = v + 0.5;
    if (std::isnan(r))
        return 0;
    return static_cast<int>(std::clamp(r, -kCoordinateLimit, kCoordinateLimit));
}

void CGraphPlot::Smooth(double* a, int passes)
{
    // The page offers 0 to 10 passes; more than this changes nothing visible.
    passes = std::clamp(passes, 0, 1000);
    // Each pass averages every sample with its right neighbour, left to right in place, so a[i +
    // 1] still holds this pass's old value. The last sample never changes: [0, 4, 8] becomes [2,
    // 6, 8].
    for (int pass = 0; pass < passes; ++pass)
        for (int i = 0; i < kSamples - 1; ++i)
            a[i] = (a[i] + a[i + 1]) / 2;
}

int CGraphPlot::FirstShownSample(double timeZoom, int scroll)
{
    if (!Positive(timeZoom))
        return 0;
    // Zoom 2 and scroll 50 give (1000 - 500) x 50 / 100 = 250. Scroll 100 gives 500, the last
    // start that still shows 500 samples. Zoom 1 gives 0 whatever the scroll.
    return std::clamp(Round((1000 - 1000 / timeZoom) * scroll / 100), 0, kSamples);
}

// ---- frame, grids, scales, texts ----

void CGraphPlot::DrawFrame(CPlotCanvas& dc)
{
    StateGuard guard(dc);
    const int S = m_nScale, L = m_nLeft, B = m_nBottom, W = m_nWidth, H = m_nHeight;
    // A black frame on a black text colour, a white one for any other.
    dc.SelectPen(CanvasPen::SolidPen(dc.GetTextColor() == kBlack ? kBlack : kWhite));
    dc.MoveTo(S * L, S * (B - H));
    dc.LineTo(S * L, S * B);
    dc.LineTo(S * (L + W), S * B);
    dc.LineTo(S * (L + W), S * (B - H));
    dc.LineTo(S * L, S * (B - H));
}

void CGraphPlot::DrawGrid(CPlotCanvas& dc, double x)
{
    StateGuard guard(dc);
    const int S = m_nScale, L = m_nLeft, B = m_nBottom, W = m_nWidth, H = m_nHeight;
    const CanvasPen dotted = CanvasPen::DotPen(dc.GetTextColor());
    const CanvasPen red = CanvasPen::SolidPen(kRed);
    // Ten columns and four rows, or eight rows when x > 0. For W 512 the step is 51 and 512 / 51 =
    // 10, giving nine inner verticals. H 200 gives three inner rows, or seven when dy is 25.
    const double dx = W / 10.0;
    double dy = H * 0.25;
    if (x > 0)
        dy /= 2;

    dc.SelectPen(dotted);
    if (const int step = GridStep(dx)) {
        for (int i = 1; i < W / step; ++i) {
            const int xi = Round((L + i * dx) * S);
            dc.MoveTo(xi, S * (B - H));
            dc.LineTo(xi, S * B);
        }
    }
    if (const int step = GridStep(dy)) {
        for (int i = 1; i < H / step; ++i) {
            const int yi = Round((B - i * dy) * S);
            dc.MoveTo(S * L, yi);
            dc.LineTo(S * (L + W), yi);
        }
    }
    dc.SelectPen(red);
    const int C = GetCentre();
    dc.MoveTo(S * L, S * C);
    dc.LineTo(S * (L + W), S * C);

    // Without a finite x the grid is still drawn, but no axis numbers are written.
    if (!std::isfinite(x))
        return;
    for (int i = 0; i <= 5; ++i) {
        double value;
        // x > 0 gives six labels of 400 i / x, one every second column. x <= 0 gives five labels
        // of i x (-100 x). DrawGain at n 1000 passes -2, labelling 0, 200, ... 800, close to where
        // bin (i + 1) x 3.9 Hz lands at 2 units per bin.
        if (x > 0) {
            value = (400.0 * i) / x;
        } else {
            if (i == 5)
                break;
            value = i * (-100.0) * x;
        }
        dc.TextOut(Round((L + 2 * i * dx) * S), S * (B + 17), Format(QStringLiteral("%.0f"), value));
    }
}

void CGraphPlot::DrawLogGrid(CPlotCanvas& dc, double step, int zeroY, double top)
{
    StateGuard guard(dc);
    const int S = m_nScale, L = m_nLeft, B = m_nBottom, W = m_nWidth, H = m_nHeight;
    const CanvasPen dotted = CanvasPen::DotPen(dc.GetTextColor());
    const CanvasPen solid = CanvasPen::SolidPen(dc.GetTextColor());
    // Three decades span the width, with 2 to 1000 placed at log10(f) x W / 3. So 10, 100 and 1000
    // fall on W / 3, 2W / 3 and W, and those three lines are solid.
    for (int d = 0; d <= 2; ++d) {
        for (int a = 2; a <= 10; ++a) {
            // The decade positions are computed in single precision.
            const float f = static_cast<float>(a * std::pow(10.0, d));
            const float lg = std::log10(f);
            const int x = Round((static_cast<double>(lg) * W / 3 + L) * S);
            dc.SelectPen(a == 10 ? solid : dotted);
            dc.MoveTo(x, S * (B - H));
            dc.LineTo(x, S * B);
        }
    }
    dc.SelectPen(dotted);
    // Horizontal lines every step units. DrawGainLog passes the height of 10 dB, and DrawPhaseLog
    // the height of 90 degrees.
    if (const int ts = GridStep(step)) {
        for (int i = 1; i < H / ts; ++i) {
            const int y = Round((B - i * step) * S);
            dc.MoveTo(S * L, y);
            dc.LineTo(S * (L + W), y);
        }
    }
    if (top >= 0) {
        dc.SelectPen(CanvasPen::SolidPen(kRed));
        dc.MoveTo(S * L, S * zeroY);
        dc.LineTo(S * (L + W), S * zeroY);
    }
    // The axis numbers are the decade exponents 0, 1 and 2, sitting at 1, 10 and 100 Hz.
    for (int d = 0; d <= 2; ++d)
        dc.TextOut(Round((d * W / 3.0 + L) * S), S * (B + 17), Format(QStringLiteral("%d"), d));
}

void CGraphPlot::DrawLeftScale(CPlotCanvas& dc, double top, double bottomValue, int zeroY)
{
    const int S = m_nScale, L = m_nLeft, B = m_nBottom, H = m_nHeight;
    // A top of 0 writes nothing at the top, and the 0 label is written only when the top is not
    // negative.
    if (top != 0)
        dc.TextOut(S * (L - 20), S * (B - H + 5), Format(QStringLiteral("%3.0f"), top));
    dc.TextOut(S * (L - 20), S * (B + 5), Format(QStringLiteral("%3.0f"), bottomValue));
    if (top >= 0)
        dc.TextOut(S * (L - 20), S * (zeroY + 5), Format(QStringLiteral("%3.0f"), 0.0));
}

void CGraphPlot::DrawRightScale(CPlotCanvas& dc, double top, double bottomValue, int zeroY)
{
    const int S = m_nScale, L = m_nLeft, B = m_nBottom, W = m_nWidth, H = m_nHeight;
    const int x = S * (L + W + 20);
    dc.TextOut(x, S * (B - H + 5), Format(QStringLiteral("%3.0f"), top));
    dc.TextOut(x, S * (B + 5), Format(QStringLiteral("%3.0f"), bottomValue));
    dc.TextOut(x, S * (zeroY + 5), Format(QStringLiteral("%1.0f"), 0.0));
}

void CGraphPlot::DrawTitles(CPlotCanvas& dc, const QString& title, const QString& xUnit, const QString& leftUnit,
                            const QString& rightUnit, const QString& caption)
{
    StateGuard guard(dc);
    const int S = m_nScale, L = m_nLeft, B = m_nBottom, W = m_nWidth, H = m_nHeight;
    dc.TextOut(S * (L + W), S * (rightUnit.isEmpty() ? B + 17 : B + 37), xUnit);
    dc.TextOut(S * (L - 20), S * (B - H - 10), leftUnit);
    dc.TextOut(S * (L + W + 5), S * (B - H - 10), rightUnit);
    // Titles and caption are written at the baseline with this alignment. The units above use
    // whatever alignment the caller had set, which the guard restores afterwards.
    dc.SetTextAlign(TA_BASELINE);
    dc.TextOut(S * (L + 20), S * (B - H), title);
    dc.TextOut(S * (L + 10), S * (B - H - 14), caption);
}

void CGraphPlot::DrawMaximum(CPlotCanvas& dc, double value, int x, int y, const QString& label)
{
    StateGuard guard(dc);
    const int S = m_nScale, L = m_nLeft, B = m_nBottom, H = m_nHeight;
    dc.SetTextAlign(TA_BASELINE);
    // The text is written even when there is nothing to mark.
    dc.TextOut(S * (L + 190), S * (B - H), Format(QStringLiteral(" Maximum value = %5.1f   %s"), value, label));
    // A maximum beyond the scale has no place in the frame to mark.
    if (!GetFrameRect().contains(x, y))
        return;
    // A small triangle with its tip on the point and its base 5 units above, then a dotted line
    // down to the frame's bottom.
    const QPoint triangle[3] = {{x, y}, {x + 3 * S, y - 5 * S}, {x - 3 * S, y - 5 * S}};
    dc.SelectPen(CanvasPen::SolidPen(dc.GetTextColor() == kBlack ? kBlue : kYellow));
    dc.Polygon(triangle, 3);
    dc.SelectPen(CanvasPen::DotPen(kCyan));
    dc.MoveTo(x, y);
    dc.LineTo(x, S * B);
}

void CGraphPlot::DrawMovingAngle(CPlotCanvas& dc, double angle, int shift)
{
    StateGuard guard(dc);
    const int S = m_nScale;
    dc.SetTextAlign(TA_BASELINE);
    dc.TextOut(S * m_nLeft, S * (m_nBottom - shift + 40), Format(QStringLiteral("Moving angle = %5.1f"), angle));
}

// ---- speed plot ----

CGraphPlot::SpeedAxes CGraphPlot::MakeSpeedAxes(double timeZoom, double rpmZoom, int scroll, double interval) const
{
    SpeedAxes ax;
    // The sample value of 100 rpm: m_nMode 1000 and an interval of 2 ms give 1000 x 100 x 2 /
    // 60000 = 3.33.
    ax.f = static_cast<double>(m_nMode) * 100 * interval / 60000;
    // A zero interval, zoom or pulse count would make every scale infinite.
    if (!Positive(timeZoom) || !Positive(rpmZoom) || !Positive(interval) || !Positive(ax.f))
        return ax;
    ax.valid = true;
    ax.o = FirstShownSample(timeZoom, scroll);
    const double visible = 1000 / timeZoom;
    // Capped so that a tiny zoom's sample count still fits an int.
    ax.n = static_cast<int>(std::min(visible, 1.0e6));
    ax.p = m_nWidth / visible;
    // At rpm zoom 1, 100 rpm reaches half the height, the frame edge seen from the centre line. H
    // 200 and f 3.33 give k = 30.
    ax.k = (m_nHeight * 0.5) / ax.f * rpmZoom;
    return ax;
}

int CGraphPlot::X(const SpeedAxes& ax, int j) const { return Round((m_nLeft + j * ax.p) * m_nScale); }

void CGraphPlot::DrawSpeedWave(CPlotCanvas& dc, const double* second, const double* first, double timeZoom,
                               double rpmZoom, double pulseZoom, int showMaximum, int showSpeed,
                               int showAcceleration, int showMovement, int filterPasses, int scroll,
                               double interval, int angleShift, const QString& caption)
{
    DrawFrame(dc);
    // 2 x zoom / interval puts DrawGrid's labels 200 x interval / zoom ms apart, the time two
    // columns span. Interval 1 and zoom 1 label 0, 200, ... 1000.
    DrawGrid(dc, Positive(timeZoom) && Positive(interval) ? 2 * timeZoom / interval : NAN);
    if (showSpeed)
        DrawSpeedTraces(dc, second, first, timeZoom, rpmZoom, filterPasses, scroll, interval, showMaximum);
    if (showAcceleration)
        DrawAcceleration(dc, second, timeZoom, rpmZoom, filterPasses, scroll, interval);
    if (showMovement)
        DrawMovement(dc, second, timeZoom, pulseZoom, filterPasses, scroll, interval, angleShift);
    const int C = GetCentre();
    if (Positive(rpmZoom))
        DrawLeftScale(dc, 100 / rpmZoom, -100 / rpmZoom, C);
    if (Positive(pulseZoom))
        DrawRightScale(dc, 100 / pulseZoom, -100 / pulseZoom, C);
    DrawTitles(dc, QStringLiteral("< Wave >"), QStringLiteral("(msec)"), QStringLiteral("  (rpm)"),
               QStringLiteral("  (Pulse)"), caption);
}

void CGraphPlot::DrawSpeedTraces(CPlotCanvas& dc, const double* second, const double* first, double timeZoom,
                                 double rpmZoom, int filterPasses, int scroll, double interval, int showMaximum)
{
    const SpeedAxes ax = MakeSpeedAxes(timeZoom, rpmZoom, scroll, interval);
    if (!ax.valid || !second || !first)
        return;
    StateGuard guard(dc);
    const int S = m_nScale, C = GetCentre(), o = ax.o;
    auto y = [&](double v) { return Round((C - v * ax.k) * S); };
    const Samples a = SmoothedCopy(second, filterPasses);

    // The largest absolute smoothed value is sought over all samples, not just the shown ones, and
    // the first of equal values wins.
    int m = 0;
    for (int i = 1; i < kSamples; ++i)
        if (std::fabs(a[static_cast<size_t>(i)]) > std::fabs(a[static_cast<size_t>(m)]))
            m = i;
    // The maximum's place counted from the first shown sample, or 0 when it lies before it.
    const int r = std::max(m - o, 0);

    QPoint marker(X(ax, 0), y(0.0));
    if (o < kSamples) {
        ClipGuard clip(dc, GetFrameRect());
        // The raw trace is drawn in the pen the caller left selected. It starts from the sample
        // before the window, so the first segment joins in from the left edge. The green smoothed
        // trace then goes over it.
        dc.MoveTo(X(ax, 0), y(o == 0 ? 0.0 : first[o - 1]));
        for (int j = 0; j < ax.n && o + j < kSamples; ++j)
            dc.LineTo(X(ax, j + 1), y(first[o + j]));

        dc.SelectPen(CanvasPen::SolidPen(kGreen));
        marker = QPoint(X(ax, 0), y(a[static_cast<size_t>(o)]));
        dc.MoveTo(marker);
        // Both loops stop after ax.n points or at the end of the data, whichever comes first.
        for (int j = 0; j < ax.n && o + j < kSamples; ++j) {
            const QPoint point(X(ax, j + 1), y(a[static_cast<size_t>(o + j)]));
            dc.LineTo(point);
            // When r is 0, the marker keeps the window's first smoothed point.
            if (j == r - 1)
                marker = point;
        }
    }
    if (!showMaximum)
        return;
    // trunc(interval) ms per sample, kept to what an int label can say.
    const long long step = static_cast<long long>(std::min(std::trunc(interval), 1.0e9));
    const QString label = Format(QStringLiteral("%d%s"), step * r, QStringLiteral("(msec)"));
    // Turns the sample back into rpm, the inverse of ax.f: a sample equal to f gives 100.
    DrawMaximum(dc, a[static_cast<size_t>(m)] / interval * 60000 / m_nMode, marker.x(), marker.y(), label);
}

void CGraphPlot::DrawAcceleration(CPlotCanvas& dc, const double* second, double timeZoom, double rpmZoom,
                                  int filterPasses, int scroll, double interval)
{
    const SpeedAxes ax = MakeSpeedAxes(timeZoom, rpmZoom, scroll, interval);
    if (!ax.valid || !second)
        return;
    StateGuard guard(dc);
    const int S = m_nScale, C = GetCentre(), o = ax.o;
    const Samples a = SmoothedCopy(second, filterPasses);
    auto at = [&](int i) { return a[static_cast<size_t>(i)]; };
    ClipGuard clip(dc, GetFrameRect());
    dc.SelectPen(CanvasPen::SolidPen(kMagenta));
    // Each point is the difference of neighbouring smoothed samples. d0 is 0 at the very first
    // sample and past the end of the data.
    const double d0 = o > 0 && o < kSamples ? at(o) - at(o - 1) : 0.0;
    dc.MoveTo(X(ax, 1), Round((C - d0 * ax.k * 10) * S));
    for (int i = 2; i <= ax.n && o + i - 1 < kSamples; ++i)
        dc.LineTo(X(ax, i), Round((C - (at(o + i - 1) - at(o + i - 2)) * ax.k / 100 * ax.f) * S));
}

void CGraphPlot::DrawMovement(CPlotCanvas& dc, const double* second, double timeZoom, double pulseZoom,
                              int filterPasses, int scroll, double interval, int angleShift)
{
    // The rpm zoom plays no part here; 1 only makes the common scales valid.
    const SpeedAxes ax = MakeSpeedAxes(timeZoom, 1.0, scroll, interval);
    if (!ax.valid || !second || !Positive(pulseZoom))
        return;
    StateGuard guard(dc);
    const int S = m_nScale, C = GetCentre(), o = ax.o;
    const Samples a = SmoothedCopy(second, filterPasses);
    // A running sum of the smoothed speed. The positions from 900 on are summed and divided by 100
    // to form the base, which is subtracted so those positions average to about 0.
    Samples position;
    double sum = 0.0;
    for (int i = 0; i < kSamples; ++i)
        position[static_cast<size_t>(i)] = sum += a[static_cast<size_t>(i)];
    double tail = 0.0;
    for (int i = 900; i < kSamples; ++i)
        tail += position[static_cast<size_t>(i)];
    const double base = tail / 100;
    const double total = position[kSamples - 1];

    const double f = ax.f;
    // fullScale is the pulse value at the frame edge, and kp places it half the height from the
    // centre.
    const double fullScale = f / pulseZoom;
    const double kp = (m_nHeight * 0.5) / f * pulseZoom;
    auto y = [&](double v) { return Round((C - v * kp) * S); };
    const int topY = y(fullScale);
    const int bottomY = y(-fullScale);
    // Where the line from q to c meets the edge at yEdge.
    auto crossing = [](QPoint q, QPoint c, int yEdge) {
        if (c.x() == q.x())
            return QPoint(c.x(), yEdge);
        // The slope is an integer: from (0, 0) to (10, 35), g is 3, so the edge at y 60 is met at
        // x 20.
        const int g = (c.y() - q.y()) / (c.x() - q.x());
        if (g == 0)  // flatter than one unit per unit: the integer slope says nothing
            return QPoint(c.x(), yEdge);
        return QPoint(Round(q.x() + static_cast<double>(yEdge - q.y()) / g), yEdge);
    };

    {
        ClipGuard clip(dc, GetFrameRect());
        dc.SelectPen(CanvasPen::SolidPen(dc.GetTextColor() == kBlack ? kBlue : kYellow));
        bool running = false;
        for (int j = 1; j <= ax.n && o + j - 1 < kSamples; ++j) {
            const size_t idx = static_cast<size_t>(o + j - 1);
            // c is the position off the base, scaled by f / 100. q is the position one sample
            // earlier, recovered by taking back this sample's speed.
            const int c = Round((position[idx] - base) * f / 100);
            const int q = Round(c - a[idx] * f / 100);
            const QPoint current(X(ax, j), y(c));
            const QPoint previous(X(ax, j - 1), y(q));
            const bool currentInside = std::abs(c) < fullScale;
            const bool previousInside = std::abs(q) < fullScale;
            // A run starts at the current point when the previous point was inside, otherwise at
            // the edge crossing on the previous point's side. Leaving the band moves the pen to
            // the crossing and ends the run.
            if (currentInside) {
                if (!running) {
                    dc.MoveTo(previousInside ? current : crossing(previous, current, q > 0 ? topY : bottomY));
                    running = true;
                }
                dc.LineTo(current);
            } else {
                if (previousInside)
                    dc.MoveTo(crossing(previous, current, c > 0 ? topY : bottomY));
                running = false;
            }
        }
    }
    // The final position times 360 over m_nMode, written 40 units below the frame bottom less
    // angleShift.
    DrawMovingAngle(dc, total * 360 / m_nMode, angleShift);
}

// ---- FFT plots ----

int CGraphPlot::LogX(double frequency) const
{
    // 1 Hz sits at the left edge, 10 Hz a third of the way in, and 1000 Hz at the right edge. Zero
    // or negative frequencies give infinite or NaN logs, which Round clamps or turns into 0.
    return Round((std::log10(frequency) * m_nWidth / 3 + m_nLeft) * m_nScale);
}

void CGraphPlot::DrawWave(CPlotCanvas& dc, const double* samples, int n, const QString& caption)
{
    const int S = m_nScale, L = m_nLeft, C = GetCentre();
    double peak = 0.0;
    // The last ten samples count neither for the peak nor in the trace, and equal magnitudes take
    // the later one.
    for (int i = 0; samples && i <= n - 11; ++i)
        if (std::fabs(samples[i]) >= std::fabs(peak))
            peak = samples[i];
    const double magnitude = std::fabs(peak);
    double A = magnitude;
    // The scale is rounded up: 23.4 gives 30, 3.2 gives 4, and 0.6 stays 0.6.
    if (magnitude > 10)
        A = std::ceil(magnitude / 10) * 10;
    else if (magnitude > 1)
        A = std::ceil(magnitude);
    // A wave that is all zero is drawn on the centre line.
    const double k = Positive(A) ? (m_nHeight / 2.0) / A : 0.0;

    DrawFrame(dc);
    DrawGrid(dc, -1);
    if (samples && n > 0) {
        ClipGuard clip(dc, GetFrameRect());
        const double p = static_cast<double>(m_nWidth) / n;
        // Starts on the centre line one step in. Sample r - 1 is drawn at L + r x p, and n 1000
        // gives p 0.512.
        dc.MoveTo(Round((L + p) * S), Round(C * static_cast<double>(S)));
        for (int r = 1; r <= n - 10; ++r)
            dc.LineTo(Round((L + r * p) * S), Round((C - samples[r - 1] * k) * S));
    }
    DrawLeftScale(dc, A, -A, C);
    DrawTitles(dc, QStringLiteral("< Wave >"), QStringLiteral("(msec)"), QStringLiteral("(p/msec)"), QString(),
               caption);
}

void CGraphPlot::DrawGain(CPlotCanvas& dc, const double* gain, int n, const QString& caption)
{
    const int S = m_nScale, L = m_nLeft, B = m_nBottom;
    // Bin spacing: n 1000 gives 3.90625 Hz.
    const double df = n / 256.0;
    double h = gain ? gain[0] : 0.0;
    double peak = 0.0;
    for (int i = 0; gain && i < kBins; ++i) {
        h = std::max(h, gain[i]);
        // The maximum is sought only above 70 Hz; with df 3.9 that means bins 18 on. h, the scale
        // top, takes every bin.
        if (df > 0 && i > 70 / df && gain[i] > peak)
            peak = gain[i];
    }
    // 12.3 becomes 15, and a top at or below 1 is kept as it is.
    if (h > 1)
        h = std::ceil(h / 5) * 5;
    const double g = Positive(h) ? m_nHeight / h : 0.0;

    DrawFrame(dc);
    DrawGrid(dc, -n / 500.0);
    QPoint marker(S * L, S * B);
    QString label;
    if (gain) {
        ClipGuard clip(dc, GetFrameRect());
        for (int i = 0; i < kBins; ++i) {
            // Bars stand 2 units apart from the frame's left edge, and bin i is labelled (i + 1) x
            // df, as BinFrequency does.
            const int x = S * (L + 2 * i);
            const int top = Round((B - gain[i] * g) * S);
            dc.MoveTo(x, S * B);
            dc.LineTo(x, top);
            // Every bin equal to peak moves the marker, so the last one wins. With no gain, the
            // marker stays at the bottom-left corner and the label is empty.
            if (gain[i] == peak) {
                marker = QPoint(x, top);
                label = Format(QStringLiteral("%.0f(Hz)"), (i + 1) * df);
            }
        }
    }
    DrawLeftScale(dc, h, 0, B);
    DrawMaximum(dc, peak, marker.x(), marker.y(), label);
    DrawTitles(dc, QStringLiteral("< Gain >"), QStringLiteral("(Hz)"), QString(), QString(), caption);
}

void CGraphPlot::DrawPhase(CPlotCanvas& dc, const double* phase, int n, const QString& caption)
{
    const int S = m_nScale, L = m_nLeft, C = GetCentre();
    // Plus or minus 180 degrees fill the frame from the centre.
    const double k = (m_nHeight / 2.0) / 180;
    DrawFrame(dc);
    DrawGrid(dc, -n / 500.0);
    if (phase) {
        ClipGuard clip(dc, GetFrameRect());
        dc.MoveTo(S * (L + 2), Round((C - phase[0] * k) * S));
        // Bin i sits at 2 i + 2, one bin to the right of DrawGain's bars and at the same (i + 1) x
        // df place.
        for (int i = 1; i < kBins; ++i)
            dc.LineTo(S * (L + 2 * i + 2), Round((C - phase[i] * k) * S));
    }
    DrawLeftScale(dc, 180, -180, C);
    DrawTitles(dc, QStringLiteral("< Phase >"), QStringLiteral("(Hz)"), QStringLiteral("(deg)"), QString(), caption);
}

void CGraphPlot::DrawGainLog(CPlotCanvas& dc, const double* gain, int n, const QString& caption)
{
    const int S = m_nScale, B = m_nBottom;
    const double df = n / 256.0;
    std::array<double, kBins> d{};
    std::array<bool, kBins> present{};
    double dmax = -100, dmin = 100, peak = -100;
    bool any = false;
    for (int i = 0; gain && i < kBins; ++i) {
        // Non-positive gains and NaN have no dB value.
        if (!(gain[i] > 0))
            continue;  // zero (or no magnitude at all): placed at the floor below
        const size_t u = static_cast<size_t>(i);
        present[u] = true;
        any = true;
        d[u] = 20 * std::log10(gain[i]);
        dmax = std::max(dmax, d[u]);
        dmin = std::min(dmin, d[u]);
        if (df > 0 && i > 70 / df && d[u] > peak)
            peak = d[u];
    }
    double top = 0, low = 0;
    if (any) {
        // Ends are rounded out to 10 dB unless everything lies within 1 dB: -43 to 12 gives low
        // -50 and top 20.
        if (dmax > 1 || dmin < -1) {
            top = std::ceil(dmax / 10) * 10;
            low = std::floor(dmin / 10) * 10;
        } else {
            top = dmax;
            low = dmin;
        }
    }
    // Equal ends (or nothing to show) leave the scale flat at the bottom.
    const double g = top > low ? m_nHeight / (top - low) : 0.0;
    // With that example and H 200, g is 200 / 70, and the 0 dB row sits 143 units above the
    // bottom.
    const int zeroY = B - Round(g * std::fabs(low));
    for (int i = 0; i < kBins; ++i)
        if (!present[static_cast<size_t>(i)])
            d[static_cast<size_t>(i)] = low;

    DrawFrame(dc);
    DrawLogGrid(dc, g * 10, zeroY, top);
    QPoint marker;
    QString label;
    if (gain && df > 0) {
        ClipGuard clip(dc, GetFrameRect());
        // Bin k is placed at (k + 1) x df Hz, matching BinFrequency. The marker starts at bin 0,
        // and the last present bin equal to peak wins. Without gain the marker stays at (0, 0).
        marker = QPoint(LogX(df), Round((zeroY - d[0] * g) * S));
        label = Format(QStringLiteral("%.0f(Hz)"), df);
        dc.MoveTo(marker);
        for (int i = 2; i <= kBins; ++i) {
            const size_t u = static_cast<size_t>(i - 1);
            const QPoint point(LogX(i * df), Round((zeroY - d[u] * g) * S));
            dc.LineTo(point);
            if (present[u] && d[u] == peak) {
                marker = point;
                label = Format(QStringLiteral("%.0f(Hz)"), i * df);
            }
        }
    }
    DrawLeftScale(dc, top, low, zeroY);
    DrawMaximum(dc, peak, marker.x(), marker.y(), label);
    DrawTitles(dc, QStringLiteral("< Gain Log >"), QStringLiteral("(log Hz)"), QStringLiteral("(dB)"), QString(),
               caption);
}

void CGraphPlot::DrawPhaseLog(CPlotCanvas& dc, const double* phase, int n, const QString& caption)
{
    const int S = m_nScale, C = GetCentre();
    const double df = n / 256.0;
    const double k = (m_nHeight / 2.0) / 180;
    DrawFrame(dc);
    // Grid rows fall every quarter height, which is 90 degrees. A top of 180 puts the red zero
    // line on the centre.
    DrawLogGrid(dc, m_nHeight * 0.25, C, 180);
    if (phase && df > 0) {
        ClipGuard clip(dc, GetFrameRect());
        dc.MoveTo(LogX(df), Round((C - phase[0] * k) * S));
        for (int i = 2; i <= kBins; ++i)
            dc.LineTo(LogX(i * df), Round((C - phase[i - 1] * k) * S));
    }
    DrawLeftScale(dc, 180, -180, C);
    DrawTitles(dc, QStringLiteral("< Phase Log >"), QStringLiteral("(log Hz)"), QStringLiteral("(deg)"), QString(),
               caption);
}
