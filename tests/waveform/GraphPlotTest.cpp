/*
 * Tests CGraphPlot by drawing into a recording canvas, which keeps each line, polygon and text
 * with its pen, clip and alignment, and then checking coordinates, counts and label strings. One
 * test paints through a QPainter onto an image and counts pixels instead. The fixture sets the
 * canvas up as a graph pane does, with white text and the cyan trace pen selected, and uses a
 * default plot whose frame runs from (50,40) to (550,240). Segments strips recorded lines down to
 * their end points so whole drawings compare with EXPECT_EQ, and PrintTo makes failures readable.
 */
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "waveform/GraphPlot.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Item = CRecordingCanvas::Item;
using Trace = std::array<double, 1000>;

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kCyan = RGB(0, 255, 255);
// The pen selected in SetUp. The first capture's trace is drawn in the caller's pen, so
// LinesWithPen(kTracePen) picks out exactly that trace.
const CanvasPen kTracePen = CanvasPen::SolidPen(kCyan);
// The pens of the speed plot's traces: first capture (the caller's), second
// capture, acceleration, movement.
const CanvasPen kTracePens[] = {kTracePen, CanvasPen::SolidPen(RGB(0, 255, 0)), CanvasPen::SolidPen(RGB(255, 0, 255)),
                                CanvasPen::SolidPen(RGB(255, 255, 0))};

// A 50 rpm wave (2 ms a sample) in both captures.
std::array<double, 1000> FiftyRpmWave()
{
    std::array<double, 1000> wave{};
    // An amplitude of 901.12 pulses a sample shows as 50.0 rpm (the speed test has 900 showing as
    // 49.9). With i/40 one period is about 251 samples, so the 1000 samples hold about four
    // periods.
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = 901.12 * std::sin(static_cast<double>(i) / 40.0);
    return wave;
}

// End points only, without pen or clip, so an expectation compares geometry alone; the defaulted
// == lets whole vectors be compared.
struct Segment {
    QPoint from, to;
    bool operator==(const Segment&) const = default;
};

// Keeps the recording order, so an expected list must follow the order in which the plot drew its
// lines.
std::vector<Segment> Segments(const std::vector<Item>& items)
{
    std::vector<Segment> out;
    for (const Item& i : items)
        out.push_back({i.from, i.to});
    return out;
}

// Found by gtest through argument-dependent lookup, so failing comparisons print each segment as
// (x,y)-(x,y) rather than raw bytes.
void PrintTo(const Segment& s, std::ostream* os)
{
    *os << "(" << s.from.x() << "," << s.from.y() << ")-(" << s.to.x() << "," << s.to.y() << ")";
}

// A screen canvas as the graph pane sets it up: white text, cyan trace pen.
class GraphPlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // DrawFrame takes its pen from the text colour, so this must be set before any frame is
        // drawn.
        m_dc.SetTextColor(kWhite);
        m_dc.SelectPen(kTracePen);
    }
    CRecordingCanvas m_dc;
    CGraphPlot m_plot;  // width 500, height 200, left 50, bottom 240, scale 1: centre 140
};

TEST_F(GraphPlotTest, FrameIsTheClosedRectangleInThePenOfTheTextColour)
{
    m_plot.DrawFrame(m_dc);
    // Top = bottom 240 - height 200 = 40 and right = left 50 + width 500 = 550. The four sides
    // come in drawing order: down the left, along the bottom, up the right, back along the top.
    const std::vector<Segment> expected = {
        {{50, 40}, {50, 240}}, {{50, 240}, {550, 240}}, {{550, 240}, {550, 40}}, {{550, 40}, {50, 40}}};
    EXPECT_EQ(Segments(m_dc.LinesWithPen(CanvasPen::SolidPen(kWhite))), expected);

    // On paper: black text, black frame, everything times the print scale.
    CRecordingCanvas paper;
    CGraphPlot plot;
    // Scale 3 multiplies every coordinate: the top-left corner (50, 440-400 = 40) becomes
    // (150,120) and the bottom-right corner (550,440) becomes (1650,1320).
    plot.SetFrame(500, 400, 50, 440, 3);
    plot.DrawFrame(paper);
    const auto lines = paper.LinesWithPen(CanvasPen::SolidPen(RGB(0, 0, 0)));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].from, QPoint(150, 120));
    EXPECT_EQ(lines[1].to, QPoint(1650, 1320));
}

TEST_F(GraphPlotTest, LinearGridOfTheSpeedPlotLabelsMilliseconds)
{
    m_plot.DrawGrid(m_dc, 1.0);  // 2 x time zoom 1 / interval 2 ms
    const auto dotted = m_dc.LinesWithPen(CanvasPen::DotPen(kWhite));
    // Nine verticals at x 100 to 500 and seven horizontals 25 apart from y 215 up to 65. The edges
    // themselves get no dotted line.
    ASSERT_EQ(dotted.size(), 9u + 7u);  // every 50 units across, every 25 down (halved)
    EXPECT_EQ(Segments({dotted[0]}), std::vector<Segment>({{{100, 40}, {100, 240}}}));
    EXPECT_EQ(dotted[8].from.x(), 500);
    EXPECT_EQ(dotted[9].from, QPoint(50, 215));
    EXPECT_EQ(dotted[15].from, QPoint(50, 65));
    // The red zero line runs across the frame at the centre, y 140.
    EXPECT_EQ(Segments(m_dc.LinesWithPen(CanvasPen::SolidPen(RGB(255, 0, 0)))),
              std::vector<Segment>({{{50, 140}, {550, 140}}}));
    const auto texts = m_dc.Texts();
    ASSERT_EQ(texts.size(), 6u);
    // There are 1000 samples at 2 ms, so 2000 ms span 500 units. That puts a label every 100 units
    // worth 400 ms, and 17 units below the bottom edge (y 257).
    const char* labels[] = {"0", "400", "800", "1200", "1600", "2000"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(texts[static_cast<size_t>(i)].text, QString::fromLatin1(labels[i]));
        EXPECT_EQ(texts[static_cast<size_t>(i)].from, QPoint(50 + 100 * i, 257));
    }
}

TEST_F(GraphPlotTest, LinearGridOfTheSpectraLabelsFrequenciesAndLeavesOutTheLast)
{
    m_plot.DrawGrid(m_dc, -1000 / 500.0);  // 1000 samples: labels 0, 200, ... 800 Hz
    // The verticals stay nine, but the horizontals fall to three, one every 50 units down.
    EXPECT_EQ(m_dc.LinesWithPen(CanvasPen::DotPen(kWhite)).size(), 9u + 3u);
    const auto texts = m_dc.Texts();
    // The sixth label (1000 Hz, at the right edge) is not written, so only five remain.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[1].text, QStringLiteral("200"));
    EXPECT_EQ(texts[4].text, QStringLiteral("800"));
    // The fifth label sits at 50 + 4 x 100.
    EXPECT_EQ(texts[4].from, QPoint(450, 257));
}

TEST_F(GraphPlotTest, LogarithmicGridSpansThreeDecades)
{
    m_plot.DrawLogGrid(m_dc, 50, 140, 0);
    const auto solid = m_dc.LinesWithPen(CanvasPen::SolidPen(kWhite));
    // Three decades over 500 units make 166.7 units a decade, so the decade lines fall at 216.7 ->
    // 217, 383.3 -> 383 and 550.
    ASSERT_EQ(solid.size(), 3u);  // 10, 100 and 1000 Hz
    EXPECT_EQ(solid[0].from, QPoint(217, 40));
    EXPECT_EQ(solid[1].from.x(), 383);
    EXPECT_EQ(solid[2].from.x(), 550);
    const auto dotted = m_dc.LinesWithPen(CanvasPen::DotPen(kWhite));
    ASSERT_EQ(dotted.size(), 24u + 3u);
    // The first decade starts at x 50, and log10(2) x 166.7 = 50.2 puts 2 Hz at x 100. Each decade
    // has eight dotted lines (2 to 9), giving 24, plus three horizontals 50 apart, the first at y
    // 190.
    EXPECT_EQ(dotted[0].from.x(), 100);  // 2 Hz
    EXPECT_EQ(dotted[24].from, QPoint(50, 190));
    EXPECT_EQ(m_dc.LinesWithPen(CanvasPen::SolidPen(RGB(255, 0, 0))).size(), 1u);
    const auto texts = m_dc.Texts();
    ASSERT_EQ(texts.size(), 3u);
    // The labels stand at the decade lines, 17 units below the bottom edge.
    EXPECT_EQ(texts[1].text, QStringLiteral("1"));
    EXPECT_EQ(texts[1].from, QPoint(217, 257));

    // A negative top has no zero line.
    CRecordingCanvas dc;
    // A fresh canvas, so the zero line counted above does not carry over into this check.
    m_plot.DrawLogGrid(dc, 50, 140, -1);
    EXPECT_TRUE(dc.LinesWithPen(CanvasPen::SolidPen(RGB(255, 0, 0))).empty());
}

TEST_F(GraphPlotTest, FirstShownSampleFollowsZoomAndScroll)
{
    const struct {
        double zoom;
        int scroll, first;
    } rows[] = {{1, 50, 0}, {2, 100, 500}, {2, 50, 250}, {4, 100, 750}, {2, 0, 0}, {2, -10, 0}, {0, 50, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(CGraphPlot::FirstShownSample(r.zoom, r.scroll), r.first) << r.zoom << " " << r.scroll;
}

TEST_F(GraphPlotTest, SmoothingHalvesEachStepAndKeepsTheLastSample)
{
    Trace a{};
    for (int i = 0; i < 1000; ++i)
        a[static_cast<size_t>(i)] = 4.0 * i;
    Trace b = a;
    // Zero steps leaves the samples untouched.
    CGraphPlot::Smooth(b.data(), 0);
    EXPECT_EQ(b, a);
    // One step replaces each sample by the mean of itself and the next: (0+4)/2 = 2, (40+44)/2 =
    // 42, (3992+3996)/2 = 3994. Sample 999 has no next sample and stays 3996.
    CGraphPlot::Smooth(b.data(), 1);
    EXPECT_EQ(b[0], 2.0);
    EXPECT_EQ(b[10], 42.0);
    EXPECT_EQ(b[998], 3994.0);
    EXPECT_EQ(b[999], 3996.0);
}

TEST_F(GraphPlotTest, SpeedTracesMarkTheMaximumAndLabelItsTime)
{
    Trace second{}, first{};
    second[300] = 900.0;
    // Both zooms are 1, there is no scroll, and the interval is 2 ms; only the second capture has
    // a non-zero sample, 900 pulses at sample 300.
    m_plot.DrawSpeedTraces(m_dc, second.data(), first.data(), 1.0, 1.0, 0, 0, 2.0, 1);
    // 1000 samples over 500 units: x(j) = Round(50 + j / 2).
    const auto firstLines = m_dc.LinesWithPen(kTracePen);
    ASSERT_EQ(firstLines.size(), 1000u);
    EXPECT_EQ(firstLines[0].from, QPoint(50, 140));
    EXPECT_EQ(firstLines[999].to, QPoint(550, 140));
    const auto green = m_dc.LinesWithPen(CanvasPen::SolidPen(RGB(0, 255, 0)));
    ASSERT_EQ(green.size(), 1000u);
    // 900 pulses per 2 ms is 49.9 rpm; 100 rpm is half the height.
    EXPECT_EQ(green[300].to, QPoint(201, 90));
    // The marker is the point drawn for j = 299.
    const auto polygons = m_dc.Polygons();
    ASSERT_EQ(polygons.size(), 1u);
    // A triangle with its apex at the marked point and its base 5 units above it, 3 units to
    // either side.
    EXPECT_EQ(polygons[0].points, std::vector<QPoint>({{200, 140}, {203, 135}, {197, 135}}));
    EXPECT_EQ(polygons[0].pen, CanvasPen::SolidPen(RGB(255, 255, 0)));
    // The time label is 300 samples x 2 ms = 600 ms. The text stands at the frame's top edge, y
    // 40.
    const Item* text = m_dc.FindText(QStringLiteral(" Maximum value =  49.9   600(msec)"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->from, QPoint(240, 40));
    EXPECT_EQ(text->align, TA_BASELINE);
    // A dotted line in the caller's colour drops from the marker to the bottom edge.
    EXPECT_EQ(Segments(m_dc.LinesWithPen(CanvasPen::DotPen(kCyan))), std::vector<Segment>({{{200, 140}, {200, 240}}}));
}

TEST_F(GraphPlotTest, AMaximumBeforeTheFirstShownSampleIsLabelledZero)
{
    Trace second{}, first{};
    second[300] = 900.0;
    // Zoom 2, scrolled to the end: samples 500 to 999, one unit each.
    m_plot.DrawSpeedTraces(m_dc, second.data(), first.data(), 2.0, 1.0, 0, 100, 2.0, 1);
    EXPECT_EQ(m_dc.LinesWithPen(kTracePen).size(), 500u);
    EXPECT_NE(m_dc.FindText(QStringLiteral(" Maximum value =  49.9   0(msec)")), nullptr);
    ASSERT_EQ(m_dc.Polygons().size(), 1u);
    EXPECT_EQ(m_dc.Polygons()[0].points[0], QPoint(50, 140));  // the move-to point
}

TEST_F(GraphPlotTest, AccelerationStartsAtSampleOneOfTheView)
{
    Trace second{};
    second[1] = 100.0;
    // Time zoom 2 shows 500 samples, one unit each. Starting at sample 1 leaves 499 lines, the
    // first beginning at x 51.
    m_plot.DrawAcceleration(m_dc, second.data(), 2.0, 1.0, 0, 0, 2.0);
    const auto lines = m_dc.LinesWithPen(CanvasPen::SolidPen(RGB(255, 0, 255)));
    ASSERT_EQ(lines.size(), 499u);
    EXPECT_EQ(lines[0].from, QPoint(51, 140));
    // A step of 100 sample units is 100 x H x zoom / 200 units.
    EXPECT_EQ(lines[0].to, QPoint(52, 40));
    EXPECT_EQ(lines[1].to, QPoint(53, 240));
}

TEST_F(GraphPlotTest, MovementIsClippedAtTheFrameEvenForShallowCrossings)
{
    // Two pulses per sample for 100 samples, then standing: the position
    // enters the band from below. At zoom 10 a sample is 5 units wide and
    // the crossing is flatter than one unit per unit.
    Trace second{};
    for (int i = 0; i < 100; ++i)
        second[static_cast<size_t>(i)] = 2.0;
    m_plot.DrawMovement(m_dc, second.data(), 10.0, 1.0, 0, 0, 2.0, 0);
    const auto lines = m_dc.LinesWithPen(CanvasPen::SolidPen(RGB(255, 255, 0)));
    ASSERT_FALSE(lines.empty());
    // At 5 units a sample, x 300 is 50 samples into the view.
    EXPECT_EQ(lines[0].from, QPoint(300, 240));  // crossing of the bottom edge, at the current x
    EXPECT_EQ(lines[0].to, QPoint(300, 240));
    for (const Item& l : lines) {
        EXPECT_GE(l.to.y(), 40);
        EXPECT_LE(l.to.y(), 240);
    }
    EXPECT_EQ(lines.back().to, QPoint(550, 140));  // standing at the final position
    const Item* angle = m_dc.FindText(QStringLiteral("Moving angle =   0.1"));
    ASSERT_NE(angle, nullptr);
    // The angle text is written at the left edge, 40 units below the frame's bottom.
    EXPECT_EQ(angle->from, QPoint(50, 280));
}

// After AI gain tuning the page may be left at +-2 rpm while the wave is 50 rpm.
TEST_F(GraphPlotTest, TracesBeyondTheScaleAreCutAtTheFrameAndTheTextsAroundItAreNot)
{
    const Trace wave = FiftyRpmWave();
    CGraphPlot plot;
    // This frame is 400 high, so its top is 440 - 400 = 40.
    plot.SetFrame(500, 400, 50, 440, 1);
    const QRect frame(QPoint(50, 40), QPoint(550, 440));
    EXPECT_EQ(plot.GetFrameRect(), frame);
    plot.DrawSpeedWave(m_dc, wave.data(), wave.data(), 1, 50, 1, 1, 1, 1, 1, 0, 0, 2.0, 0, QStringLiteral("No.1"));

    int traceLines = 0, beyond = 0;
    for (const Item& i : m_dc.Items()) {
        // A recorded line counts as a trace only if it is a line drawn in one of the four trace
        // pens. Every other item belongs to the frame, grid or texts.
        const bool trace = i.kind == Item::Line && std::find(std::begin(kTracePens), std::end(kTracePens), i.pen) !=
                                                       std::end(kTracePens);
        if (trace) {
            ++traceLines;
            EXPECT_EQ(i.clip, frame);
            beyond += frame.contains(i.to) ? 0 : 1;
        } else {
            // Frame, grid, scales, titles and the maximum's text keep their places, uncut.
            EXPECT_TRUE(i.clip.isNull()) << i.kind << " " << i.text.toStdString();
        }
    }
    EXPECT_GT(traceLines, 2000);
    EXPECT_GT(beyond, 1000);   // without the clip they would run over the texts
    // The canvas's clip is back to none after the call, so the cut applied only to the traces.
    EXPECT_TRUE(m_dc.GetClipRect().isNull());
    // The maximum lies off the scale: its value is written, its marker has no place.
    bool valueShown = false;
    for (const Item& t : m_dc.Texts())
        valueShown |= t.text.startsWith(QStringLiteral(" Maximum value =")) && t.text.contains(QStringLiteral("50.0"));
    EXPECT_TRUE(valueShown);
    // With the maximum off the scale there is no triangle and no dotted drop line.
    EXPECT_TRUE(m_dc.Polygons().empty());
    EXPECT_TRUE(m_dc.LinesWithPen(CanvasPen::DotPen(kCyan)).empty());

    // The FFT plots cut their traces to their frames as well.
    CRecordingCanvas fft;
    fft.SetTextColor(kWhite);
    fft.SelectPen(kTracePen);
    // 500 samples give 490 lines, since the last ten are not drawn. The 512-point phase plot draws
    // 255 lines; their sum is the 745 checked below.
    m_plot.DrawWave(fft, wave.data(), 500, QString());
    m_plot.DrawPhaseLog(fft, wave.data(), 512, QString());
    const std::vector<Item> fftLines = fft.LinesWithPen(kTracePen);
    ASSERT_EQ(fftLines.size(), 490u + 255u);
    for (const Item& l : fftLines)
        EXPECT_EQ(l.clip, m_plot.GetFrameRect());
}

TEST_F(GraphPlotTest, OnAPainterNoTraceShowsOutsideTheFrameNorOutsideThePaintersOwnClip)
{
    const Trace wave = FiftyRpmWave();
    QImage image(600, 500, QImage::Format_RGB32);
    image.fill(Qt::black);
    CGraphPlot plot;
    plot.SetFrame(500, 400, 50, 440, 1);
    {
        QPainter painter(&image);
        // The pane's own clip covers only x < 300, so the plot must draw inside both this clip and
        // its own frame.
        painter.setClipRect(QRect(0, 0, 300, 500));   // the pane's own drawing area
        CPainterCanvas dc(&painter);
        dc.SetTextColor(kWhite);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE | TA_CENTER);
        dc.SelectPen(kTracePen);
        plot.DrawSpeedWave(dc, wave.data(), wave.data(), 1, 50, 1, 1, 1, 1, 1, 0, 0, 2.0, 0, QString());
    }
    const QRect frame = plot.GetFrameRect();
    const QRgb traceColours[] = {qRgb(0, 255, 255), qRgb(0, 255, 0), qRgb(255, 0, 255), qRgb(255, 255, 0)};
    int inside = 0, outside = 0, pastClip = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Any pixel right of x 300 that is not black means something was drawn past the
            // painter's clip.
            if (x >= 300)
                pastClip += p != qRgb(0, 0, 0) ? 1 : 0;
            // Pixels are counted only if they match one of the four trace colours exactly, and are
            // then split by whether they lie in the frame.
            if (std::find(std::begin(traceColours), std::end(traceColours), p) != std::end(traceColours))
                (frame.contains(x, y) ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(pastClip, 0);
}

TEST_F(GraphPlotTest, SpeedPlotWithoutAUsableScaleDrawsNoTraceAndNoBadNumber)
{
    Trace second{}, first{};
    // Every second-capture sample is 1e300, and the first capture holds a NaN, so any division by
    // a bad scale would show up in the texts.
    second.fill(1e300);
    first[3] = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double timeZoom, rpmZoom, pulseZoom, interval;
    } rows[] = {{1, 1, 1, 0}, {0, 1, 1, 2}, {1, 0, 1, 2}, {1, 1, 0, 2}, {1, 1, 1, -2}};
    for (const auto& r : rows) {
        CRecordingCanvas dc;
        dc.SetTextColor(kWhite);
        m_plot.DrawSpeedWave(dc, second.data(), first.data(), r.timeZoom, r.rpmZoom, r.pulseZoom, 1, 1, 1, 1, 1, 0,
                             r.interval, 0, QStringLiteral("c"));
        for (const Item& t : dc.Texts()) {
            EXPECT_FALSE(t.text.contains(QStringLiteral("nan"))) << t.text.toStdString();
            EXPECT_FALSE(t.text.contains(QStringLiteral("inf"))) << t.text.toStdString();
        }
        // A zero pulse zoom leaves only the movement out.
        EXPECT_EQ(dc.LinesWithPen(CanvasPen::SolidPen(RGB(0, 255, 0))).empty(), r.pulseZoom != 0);
        // The movement (yellow) is drawn in no row.
        EXPECT_TRUE(dc.LinesWithPen(CanvasPen::SolidPen(RGB(255, 255, 0))).empty());
    }
    // Absurd samples with usable scales stay within the coordinate limit.
    CRecordingCanvas dc;
    m_plot.DrawSpeedWave(dc, second.data(), first.data(), 1, 1, 1, 1, 1, 1, 1, 0, 0, 2.0, 0, QString());
    for (const Item& l : dc.Lines())
        EXPECT_LE(std::abs(l.to.y()), 16777216);
}

TEST_F(GraphPlotTest, SpeedWaveDrawsScalesAndTitles)
{
    Trace second{}, first{};
    // Time zoom 1, rpm zoom 2 and pulse zoom 0.5.
    m_plot.DrawSpeedWave(m_dc, second.data(), first.data(), 1, 2, 0.5, 0, 0, 0, 0, 1, 0, 2.0, 0,
                         QStringLiteral("No.1"));
    const struct {
        const char* text;
        QPoint at;
    } rows[] = {{" 50", {30, 45}},      {"-50", {30, 245}},       {"  0", {30, 145}},  {"200", {570, 45}},
                {"-200", {570, 245}},   {"(msec)", {550, 277}}, {"  (rpm)", {30, 30}},
                {"  (Pulse)", {555, 30}}, {"< Wave >", {70, 40}}, {"No.1", {60, 26}}};
    for (const auto& r : rows) {
        const Item* t = m_dc.FindText(QString::fromLatin1(r.text));
        ASSERT_NE(t, nullptr) << r.text;
        EXPECT_EQ(t->from, r.at) << r.text;
    }
    EXPECT_EQ(m_dc.FindText(QStringLiteral("< Wave >"))->align, TA_BASELINE);
    EXPECT_EQ(m_dc.FindText(QStringLiteral("(msec)"))->align, TA_LEFT | TA_TOP);
}

TEST_F(GraphPlotTest, TimeWaveScaleRoundsUpTheLargestSample)
{
    const struct {
        double peak;
        const char *top, *bottom;
        int y;
    } rows[] = {{23, " 30", "-30", 63}, {-7.2, "  8", " -8", 230}, {0.4, "  0", " -0", 40}};
    for (const auto& r : rows) {
        std::vector<double> samples(50, 0.0);
        samples[5] = r.peak;
        samples[45] = 1000.0;  // among the last ten: neither searched nor drawn
        CRecordingCanvas dc;
        dc.SelectPen(kTracePen);
        m_plot.DrawWave(dc, samples.data(), 50, QString());
        const auto lines = dc.LinesWithPen(kTracePen);
        // 50 samples less the last ten leave 40 lines, with 500/50 = 10 units a sample.
        ASSERT_EQ(lines.size(), 40u);
        EXPECT_EQ(lines[5].to, QPoint(110, r.y)) << r.peak;  // sample 5 is drawn for r = 6
        EXPECT_NE(dc.FindText(QString::fromLatin1(r.top)), nullptr) << r.peak;
        EXPECT_NE(dc.FindText(QString::fromLatin1(r.bottom)), nullptr) << r.peak;
    }
    // All zero: everything on the centre line.
    std::vector<double> zero(50, 0.0);
    CRecordingCanvas dc;
    dc.SelectPen(kTracePen);
    m_plot.DrawWave(dc, zero.data(), 50, QString());
    for (const Item& l : dc.LinesWithPen(kTracePen))
        EXPECT_EQ(l.to.y(), 140);
}

TEST_F(GraphPlotTest, LinearGainMarksThePeakAboveSeventyHertz)
{
    std::array<double, 256> gain{};
    // The peak search skips bin 10 (below 70 Hz), but the largest value, 9, still sets the scale,
    // which rounds up to 10.
    gain[10] = 9.0;  // below 70 Hz: sets the scale, not the peak
    gain[100] = 4.0;
    m_plot.DrawGain(m_dc, gain.data(), 512, QString());  // 2 Hz per bin
    const auto bars = m_dc.LinesWithPen(kTracePen);
    ASSERT_EQ(bars.size(), 256u);
    // Bin 100 stands at x 50 + 2 x 100 = 250. Its bar is 4/10 of 200 units tall, from 240 up to
    // 160.
    EXPECT_EQ(Segments({bars[100]}), std::vector<Segment>({{{250, 240}, {250, 160}}}));  // scale 10
    // The peak frequency is (100 + 1) x 2 Hz = 202 Hz.
    EXPECT_NE(m_dc.FindText(QStringLiteral(" Maximum value =   4.0   202(Hz)")), nullptr);
    EXPECT_NE(m_dc.FindText(QStringLiteral(" 10")), nullptr);
}

TEST_F(GraphPlotTest, LogGainKeepsSmallRangesExactAndPutsZeroGainsAtTheFloor)
{
    // Within +-1 dB the scale ends are the exact extremes: the top bin
    // touches the top edge and the bottom bin the bottom edge.
    std::array<double, 256> gain;
    gain.fill(1.0);
    // 1.05 is about +0.42 dB and 0.95 about -0.45 dB, both inside 1 dB, so they become the scale's
    // ends.
    gain[100] = 1.05;
    gain[50] = 0.95;
    m_plot.DrawGainLog(m_dc, gain.data(), 512, QString());
    const auto lines = m_dc.LinesWithPen(kTracePen);
    ASSERT_EQ(lines.size(), 255u);
    EXPECT_EQ(lines[99].to.y(), 40);   // bin 100 is drawn for i = 101
    EXPECT_EQ(lines[49].to.y(), 240);

    // 0.1 to 10 (-20 to +20 dB): a zero bin lies at the floor, not at +10 dB.
    gain.fill(1.0);
    gain[0] = 0.1;
    gain[200] = 10.0;
    gain[120] = 0.0;
    CRecordingCanvas dc;
    dc.SelectPen(kTracePen);
    m_plot.DrawGainLog(dc, gain.data(), 512, QString());
    const auto log = dc.LinesWithPen(kTracePen);
    // 0.1 and 10 set the scale at -20 and +20 dB. The zero gain at bin 120 lands at the floor, and
    // bin 200 at the top, labelled (200 + 1) x 2 = 402 Hz.
    EXPECT_EQ(log[119].to.y(), 240);
    EXPECT_EQ(log[199].to.y(), 40);
    EXPECT_NE(dc.FindText(QStringLiteral(" Maximum value =  20.0   402(Hz)")), nullptr);

    // Nothing but zeros: a flat line at the bottom, no division by zero.
    gain.fill(0.0);
    CRecordingCanvas flat;
    flat.SelectPen(kTracePen);
    m_plot.DrawGainLog(flat, gain.data(), 512, QString());
    // All zeros: every line ends on the bottom edge, y 240.
    for (const Item& l : flat.LinesWithPen(kTracePen))
        EXPECT_EQ(l.to.y(), 240);
}

TEST_F(GraphPlotTest, PhasePlotsSpanPlusMinus180Degrees)
{
    std::array<double, 256> phase{};
    phase[0] = 180.0;
    phase[255] = -180.0;
    m_plot.DrawPhase(m_dc, phase.data(), 512, QString());
    auto lines = m_dc.LinesWithPen(kTracePen);
    ASSERT_EQ(lines.size(), 255u);
    // +180 degrees maps to the top edge (40) and -180 to the bottom (240). x grows 2 units a bin:
    // bin 0 is at 52 and bin 255 at 50 + 2 x 256 = 562.
    EXPECT_EQ(lines[0].from, QPoint(52, 40));
    EXPECT_EQ(lines[254].to, QPoint(562, 240));

    CRecordingCanvas dc;
    dc.SelectPen(kTracePen);
    m_plot.DrawPhaseLog(dc, phase.data(), 512, QString());
    lines = dc.LinesWithPen(kTracePen);
    ASSERT_EQ(lines.size(), 255u);
    // Bin k is (k + 1) x 2 Hz on the three-decade log axis. 2 Hz falls at x 100, and 512 Hz at 50
    // + 166.7 x log10(512) = 501.6 -> 502.
    EXPECT_EQ(lines[0].from, QPoint(100, 40));    // 2 Hz
    EXPECT_EQ(lines[254].to, QPoint(502, 240));   // 512 Hz
}

TEST_F(GraphPlotTest, EveryOperationPutsBackThePenTheAlignmentAndTheClip)
{
    Trace trace{};
    trace[10] = 50;
    std::array<double, 256> bins{};
    bins.fill(1.0);
    const UINT align = TA_BASELINE | TA_CENTER;
    const std::function<void(CPlotCanvas&)> operations[] = {
        [&](CPlotCanvas& dc) { m_plot.DrawFrame(dc); },
        [&](CPlotCanvas& dc) { m_plot.DrawGrid(dc, 1); },
        [&](CPlotCanvas& dc) { m_plot.DrawLogGrid(dc, 10, 140, 0); },
        [&](CPlotCanvas& dc) { m_plot.DrawTitles(dc, "t", "x", "l", "r", "c"); },
        [&](CPlotCanvas& dc) { m_plot.DrawMaximum(dc, 1, 100, 100, "l"); },
        [&](CPlotCanvas& dc) { m_plot.DrawMovingAngle(dc, 1, 0); },
        [&](CPlotCanvas& dc) {
            m_plot.DrawSpeedWave(dc, trace.data(), trace.data(), 1, 1, 1, 1, 1, 1, 1, 1, 0, 2, 0, "c");
        },
        [&](CPlotCanvas& dc) { m_plot.DrawWave(dc, trace.data(), 100, "c"); },
        [&](CPlotCanvas& dc) { m_plot.DrawGain(dc, bins.data(), 512, "c"); },
        [&](CPlotCanvas& dc) { m_plot.DrawPhase(dc, bins.data(), 512, "c"); },
        [&](CPlotCanvas& dc) { m_plot.DrawGainLog(dc, bins.data(), 512, "c"); },
        [&](CPlotCanvas& dc) { m_plot.DrawPhaseLog(dc, bins.data(), 512, "c"); },
    };
    // Each operation gets a fresh canvas with this clip, the cyan pen and a centred baseline
    // alignment, and must leave all three as it found them.
    const QRect callersClip(0, 0, 300, 300);
    for (size_t i = 0; i < std::size(operations); ++i) {
        CRecordingCanvas dc;
        dc.SelectPen(kTracePen);
        dc.SetTextAlign(align);
        dc.SetClipRect(callersClip);
        operations[i](dc);
        EXPECT_EQ(dc.GetPen(), kTracePen) << i;
        EXPECT_EQ(dc.GetTextAlign(), align) << i;
        EXPECT_EQ(dc.GetClipRect(), callersClip) << i;
    }
}

} // namespace
