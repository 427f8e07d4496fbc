// The I/O timing chart's geometry on the recording canvas: frame, grid and
// names on screen and paper, the normal view at each zoom and scroll, the
// real-time view's window, the sample intervals and the time axis.
#include "IOCheckTestSupport.h"

#include "driver/RvTypeCodes.h"
#include "iocheck/IOCheckStrings.h"
#include "iocheck/IOTimeChart.h"
#include "platform/RecordingCanvas.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <vector>

namespace {

// Each trace piece is drawn in this colour, so RowPieces and the edge count use it to tell traces
// from the frame, grid and text.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
const CanvasPen kTrace = CanvasPen::SolidPen(kGreen);
// Every chart in these tests is built with these values as its last argument; the name test at the
// end depends on them.
const qint16 kParams[7] = {0, 1, 1, 0, 0, 0, 0};

// The words and times are parallel arrays; Count goes by words, so times must be at least as long.
struct Samples {
    std::vector<qint32> words, times;
    int Count() const { return static_cast<int>(words.size()); }
};

// n samples every `step` ms; signal 0 changes every third sample.
Samples Regular(int n, int step = 10)
{
    // For n = 7 the words are 0,0,0,1,1,1,0 and the times are 0,10,...,60, so row 0 changes level
    // after samples 2 and 5.
    Samples s;
    for (int i = 0; i < n; ++i) {
        s.words.push_back((i / 3) % 2);
        s.times.push_back(i * step);
    }
    return s;
}

// The chart view's screen chart, or the page's paper chart at a scale.
CIOTimeChart ScreenChart() { return CIOTimeChart(595, 450, 340, 20, 360, 1, RvType::RP, nullptr, kParams); }
// The paper chart's coordinates come out multiplied by the scale: at scale 2 its grid runs from y
// 40 to 720 against the screen's 20 to 360.
CIOTimeChart PaperChart(int scale) { return CIOTimeChart(518, 360, 340, 50, 360, scale, RvType::RP, nullptr, kParams); }

// This is the canvas state the chart must hand back; later checks expect this pen and this
// alignment after Draw returns.
void Prepare(CRecordingCanvas& dc, COLORREF text)
{
    dc.SelectPen(kTrace);
    dc.SetTextColor(text);
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.SetBkMode(TRANSPARENT);
}

// Draw receives the window width and scroll; in the real-time view the start is (last time −
// window) × scroll / 100, so times ending at 9000 with window 1000 and scroll 10 start at 800.
void Draw(CIOTimeChart& chart, CRecordingCanvas& dc, int mode, const Samples& s, int scroll, int window,
          std::uint32_t mask, double zoom, int showInterval = 0)
{
    chart.Draw(dc, mode, s.words.data(), s.times.data(), nullptr, scroll, window, s.Count(), mask, showInterval, zoom);
}

// One horizontal piece of a trace: from x to x2 at the high (1) or low (0) level.
struct Piece {
    int x, x2, level;
    bool operator==(const Piece&) const = default;
};

// The horizontal pieces of row `row`'s trace, left to right.
std::vector<Piece> RowPieces(const CRecordingCanvas& dc, int row, int scale = 1)
{
    // Row 0's high level is at y 25 and its low at 35; each later row is 16 lower, so row 20's low
    // is 355.
    const int high = (25 + 16 * row) * scale, low = (35 + 16 * row) * scale;
    std::vector<Piece> pieces;
    // Only horizontal green lines at exactly this row's two levels count, so vertical edges and
    // other rows are left out.
    for (const auto& l : dc.Lines())
        if (l.pen.colour == kGreen && l.from.y() == l.to.y() && (l.from.y() == high || l.from.y() == low))
            pieces.push_back({l.from.x(), l.to.x(), l.from.y() == high ? 1 : 0});
    // The sort is stable, so pieces that start at the same x keep the order they were drawn in.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.x < b.x; });
    return pieces;
}

// The x positions come in drawing order, not sorted, which is why the real-time grid lists run
// right to left.
std::vector<int> DottedXs(const CRecordingCanvas& dc, COLORREF colour)
{
    std::vector<int> xs;
    for (const auto& l : dc.LinesWithPen(CanvasPen::DotPen(colour)))
        xs.push_back(l.from.x());
    return xs;
}

TEST(IOTimeChart, FrameAndGridOnScreenAndPaper)
{
    Samples none;
    {
        CRecordingCanvas dc;
        Prepare(dc, kWhite);
        CIOTimeChart chart = ScreenChart();
        Draw(chart, dc, 0, none, 0, 10000, 1, 1.0);
        std::vector<std::pair<QPoint, QPoint>> frame;
        for (const auto& l : dc.LinesWithPen(CanvasPen::SolidPen(kWhite)))
            frame.emplace_back(l.from, l.to);
        // The four sides go round the frame from x 20 to 615 and y 20 to 360, then the separator
        // at x 165 between the names and the traces.
        const std::vector<std::pair<QPoint, QPoint>> expected{
            {{20, 20}, {615, 20}}, {{615, 20}, {615, 360}}, {{615, 360}, {20, 360}}, {{20, 360}, {20, 20}},
            {{165, 20}, {165, 360}}};
        EXPECT_EQ(frame, expected);
        EXPECT_TRUE(DottedXs(dc, kWhite).empty());  // no grid in the screen's normal view
        EXPECT_EQ(dc.GetPen(), kTrace);
    }
    struct Case {
        bool paper;
        int mode;
        std::vector<int> grid;
    };
    const Case cases[] = {
        {false, 1, {502, 390, 277, 165}},
        {true, 0, {496, 576, 656, 736, 816, 896, 976, 1056}},  // (208 + 40i) x 2
        {true, 1, {956, 776, 596, 416}},                       // (568 - 90i) x 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.paper ? "paper" : "screen") << " mode " << c.mode);
        CRecordingCanvas dc;
        Prepare(dc, c.paper ? kBlack : kWhite);
        CIOTimeChart chart = c.paper ? PaperChart(2) : ScreenChart();
        Draw(chart, dc, c.mode, none, 0, 1000, 1, 1.0);
        EXPECT_EQ(DottedXs(dc, c.paper ? kBlack : kWhite), c.grid);
        for (const auto& l : dc.LinesWithPen(CanvasPen::DotPen(c.paper ? kBlack : kWhite))) {
            // Each grid line spans the frame's full height, and on paper that height is doubled by
            // the scale.
            EXPECT_EQ(l.from.y(), c.paper ? 40 : 20);
            EXPECT_EQ(l.to.y(), c.paper ? 720 : 360);
        }
    }
}

TEST(IOTimeChart, TwentyOneNamesLineUpWithTheirRows)
{
    CRecordingCanvas dc;
    Prepare(dc, kWhite);
    CIOTimeChart chart = ScreenChart();
    Samples s = Regular(5);
    // Every word is zero, so every row is low and only the names and flat traces are drawn.
    std::fill(s.words.begin(), s.words.end(), 0);
    const std::uint32_t mask = 0x1FFFFF;  // signals 0 to 20
    Draw(chart, dc, 0, s, 0, 1000, mask, 1.0);
    const auto texts = dc.Texts();
    ASSERT_EQ(texts.size(), 21u);
    for (int k = 0; k < 21; ++k) {
        EXPECT_EQ(texts[k].text, chart.GetName(k));
        // Each name is right-aligned to the separator at x 165, with its baseline one pixel below
        // its row's low level (35 + 16k).
        EXPECT_EQ(texts[k].from, QPoint(165, 36 + 16 * k));
        EXPECT_EQ(texts[k].align, TA_BASELINE | TA_RIGHT);
        EXPECT_EQ(texts[k].font.face, LoadStringId(IDS_IOCHK_CHART_FACE));
    }
    // The last row's low level is the frame's bottom row of pixels but five.
    EXPECT_EQ(RowPieces(dc, 20).back().level, 0);
    EXPECT_EQ(dc.Lines().back().to.y(), 355);
    EXPECT_EQ(dc.GetTextAlign(), TA_BASELINE | TA_CENTER);
    // The font has been put back, so the chart's named face does not leak onto the canvas.
    EXPECT_TRUE(dc.GetFont().face.isEmpty());
    // A name chosen by the assignment values: parameter 52 is 1 on this driver.
    EXPECT_EQ(chart.GetName(9), LoadStringId(4827));
}

TEST(IOTimeChart, NormalViewShowsAScreenOfSamplesByZoomAndScroll)
{
    struct Case {
        int count;
        double zoom;
        int scroll;
        int first, drawn, width;
    };
    // At zoom 1 a screen holds 45 samples 10 px wide, so 100 samples scrolled fully start at 55.
    // At zoom 2 it holds 90 five-pixel samples, and scroll 50 of 1000 starts at (1000 − 90) / 2 =
    // 455. At zoom 5 it holds 225 samples, starting at 775.
    const Case cases[] = {
        {100, 1.0, 100, 55, 45, 10}, {100, 1.0, 0, 0, 45, 10},   {30, 1.0, 100, 0, 30, 10},
        {1000, 2.0, 50, 455, 90, 5}, {1000, 2.5, 0, 0, 113, 4},  {1000, 2.5, 100, 888, 112, 4},
        {1000, 5.0, 100, 775, 225, 2}, {1000, 1.0, 250, 955, 45, 10},  // scroll beyond 100 counts as 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " samples, zoom " << c.zoom << ", scroll " << c.scroll);
        CRecordingCanvas dc;
        Prepare(dc, kWhite);
        CIOTimeChart chart = ScreenChart();
        const Samples s = Regular(c.count);
        Draw(chart, dc, 0, s, c.scroll, 1000, 1, c.zoom);
        const std::vector<Piece> pieces = RowPieces(dc, 0);
        ASSERT_EQ(static_cast<int>(pieces.size()), c.drawn);
        for (int j = 0; j < c.drawn; ++j) {
            // A column starts at Rnd(10j/zoom) past the separator; at zoom 2.5 column 3 is at 165
            // + 12 = 177.
            const int x = 165 + CIOTimeChart::Rnd(10.0 * j / c.zoom);
            ASSERT_EQ(pieces[j], (Piece{x, x + c.width, s.words[c.first + j] & 1})) << "column " << j;
        }
        // An edge wherever the signal changes inside the screen, none at its start.
        int edges = 0;
        // Vertical lines in the trace pen are the edges between levels.
        for (const auto& l : dc.Lines())
            if (l.pen == kTrace && l.from.x() == l.to.x())
                ++edges;
        int changes = 0;
        // Changes are counted only between neighbours that are both drawn, so the first drawn
        // sample never makes an edge.
        for (int i = c.first + 1; i < c.first + c.drawn; ++i)
            changes += (s.words[i] & 1) != (s.words[i - 1] & 1);
        EXPECT_EQ(edges, changes);
    }
}

TEST(IOTimeChart, RealTimeViewShowsTheWindowAndRunsToItsRightEdge)
{
    // The last time is 4990 ms.
    const Samples s = Regular(500);  // every 10 ms over 5 s
    for (int scroll : {100, 0}) {
        SCOPED_TRACE(scroll);
        CRecordingCanvas dc;
        Prepare(dc, kWhite);
        CIOTimeChart chart = ScreenChart();
        Draw(chart, dc, 1, s, scroll, 1000, 1, 1.0);
        const std::vector<Piece> pieces = RowPieces(dc, 0);
        // Scroll 100 with a 1000 ms window starts at 4990 − 1000 = 3990, which is sample 399's
        // time.
        const int first = scroll == 100 ? 399 : 0;  // the window starts at 3990 ms, or at 0
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.front().x, 165);
        EXPECT_EQ(pieces.back().x2, 615);
        // Each piece runs from one sample to the next at the first one's level.
        for (const Piece& p : pieces) {
            // The last piece runs to the right edge and has no following sample to check it
            // against.
            if (p.x2 == 615)
                continue;
            // This inverts the x mapping: 450 px for 1000 ms is 0.45 px per ms, and dividing by 10
            // ms per sample gives the index of the sample that ends the piece.
            const int i = first + CIOTimeChart::Rnd((p.x2 - 165) / 0.45 / 10.0);
            EXPECT_EQ(p.level, s.words[i - 1] & 1) << "piece ending at " << p.x2;
        }
    }
    long long q = 0;
    int f = 0;
    // RealTimeStart returns the window's start time and its first sample through the reference
    // arguments.
    CIOTimeChart::RealTimeStart(s.times.data(), s.Count(), 1000, 100, q, f);
    EXPECT_EQ(q, 3990);
    EXPECT_EQ(f, 399);
}

TEST(IOTimeChart, AWindowWithoutSamplesShowsTheStateBeforeIt)
{
    struct Case {
        std::vector<qint32> words, times;
        int scroll;
        int level;
    };
    const Case cases[] = {
        {{0, 1, 0, 0}, {0, 10, 2000, 9000}, 10, 1},  // window 800..1800: sample 1 holds
        {{1, 0}, {3000, 100}, 0, 1},                 // nothing before the first sample: its own state
    };
    for (const Case& c : cases) {
        CRecordingCanvas dc;
        Prepare(dc, kWhite);
        CIOTimeChart chart = ScreenChart();
        chart.Draw(dc, 1, c.words.data(), c.times.data(), nullptr, c.scroll, 1000, static_cast<int>(c.words.size()),
                   1, 0, 1.0);
        // A window with no sample inside is drawn as one piece across the whole trace width.
        EXPECT_EQ(RowPieces(dc, 0), (std::vector<Piece>{{165, 615, c.level}}));
    }
}

TEST(IOTimeChart, SampleIntervalsAreStaggeredUnderTheNormalView)
{
    Samples s = Regular(8);
    // Time goes back from 15 to 14, so that interval is −1, which is shown as the unsigned 32-bit
    // 4294967295.
    s.times = {5, 15, 14, 30, 40, 50, 60, 70};
    CRecordingCanvas dc;
    Prepare(dc, kWhite);
    CIOTimeChart chart = ScreenChart();
    Draw(chart, dc, 0, s, 0, 1000, 1, 1.0, 1);
    std::vector<std::pair<QString, QPoint>> shown;
    for (const auto& t : dc.Texts())
        if (t.align == TA_RIGHT)
            shown.emplace_back(t.text, t.from);
    // The intervals sit under their columns, 10 px apart, and step down 15 px over six rows before
    // they start again at y 360.
    const std::vector<std::pair<QString, QPoint>> expected{
        {"5", {165, 360}},           {"10", {175, 375}},  {"4294967295", {185, 390}}, {"16", {195, 405}},
        {"10", {205, 420}},          {"10", {215, 435}},  {"10", {225, 360}},         {"10", {235, 375}},
        {"(msec)", {265, 450}}};
    EXPECT_EQ(shown, expected);

    // Not in the real-time view.
    CRecordingCanvas rt;
    Prepare(rt, kWhite);
    Draw(chart, rt, 1, s, 0, 1000, 1, 1.0, 1);
    EXPECT_EQ(rt.FindText(QStringLiteral("4294967295")), nullptr);
}

TEST(IOTimeChart, WithoutSamplesOnlyFrameNamesAndAxisAreDrawn)
{
    CRecordingCanvas dc;
    Prepare(dc, kWhite);
    CIOTimeChart chart = ScreenChart();
    // With mask 0x3 only two names are drawn, and with no samples there is no trace at all.
    Draw(chart, dc, 1, Samples{}, 100, 5000, 0x3, 1.0);
    EXPECT_TRUE(dc.LinesWithPen(kTrace).empty());
    std::vector<std::pair<QString, QPoint>> axis;
    for (const auto& t : dc.Texts())
        if (t.align == (TA_BASELINE | TA_CENTER))
            axis.emplace_back(t.text, t.from);
    const std::vector<std::pair<QString, QPoint>> expected{
        {"0", {165, 375}}, {"2500", {390, 375}}, {"5000", {615, 375}}, {"(msec)", {610, 390}}};
    EXPECT_EQ(axis, expected);
    EXPECT_EQ(dc.Texts().size(), 2u + 4u);
}

} // namespace
