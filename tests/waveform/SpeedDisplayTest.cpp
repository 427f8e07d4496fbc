// The speed page's display rules: spin tables, cursor, scroll bar, graph and
// scope choices, the display-content dialog, the graph pane and the printed page.
#include "WaveformTestSupport.h"

#include "platform/DialogRunner.h"
#include "platform/RecordingCanvas.h"
#include "waveform/MonitModeDlg.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/SpeedDisplay.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Scale = CSpeedDisplay::Scale;
using Item = CRecordingCanvas::Item;

// Counts recorded texts equal to text as a whole; the pane tests tell one scope from two by how
// many "< Wave >" and "No.N" labels were drawn.
int CountTexts(const CRecordingCanvas& dc, const QString& text)
{
    int n = 0;
    for (const Item& i : dc.Texts())
        n += i.text == text ? 1 : 0;
    return n;
}

// Fixture giving each test a fresh document bound to the test's work folder, so graphs stored by
// SelectGraph and StoreWave land there.
class SpeedDisplayTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        doc = std::make_unique<CRvSpeedDoc>();
        doc->SetWorkFolder(Work());
        // Asserted because OnNewDocument fills the sample wave and the defaults that later
        // expectations start from; an ASSERT failing in SetUp stops the test.
        ASSERT_TRUE(doc->OnNewDocument());
    }
    std::unique_ptr<CRvSpeedDoc> doc;
};

} // namespace

// The three scales use different tables: "6" gives 8 for Time but 10 for Rpm and Pulse, and "-3"
// gives -3 for Time and Rpm but 0.05 for Pulse. "11" and "25" match the table by their first
// character, while "-30" and " 3" are read as numbers, and unreadable "" and "x" give 0.
TEST(SpeedDisplayRules, SpinPositionTextsGiveTheScalesOfTheTable)
{
    const struct {
        const char* text;
        double time, rpm, pulse;
    } cases[] = {
        {"-3", -3, -3, 0.05}, {"-2", -2, 0.125, 0.1}, {"-1", -1, 0.25, 0.25}, {"0", 0, 0.5, 0.5},
        {"1", 1, 1, 1},       {"2", 2, 2, 2},         {"3", 2.5, 2.5, 2.5},   {"4", 4, 4, 4},
        {"5", 5, 5, 5},       {"6", 8, 10, 10},       {"7", 10, 12.5, 12.5},  {"8", 16, 20, 20},
        {"9", 20, 25, 25},    {"10", 40, 50, 50},
        // The first character decides; "1" stands for 10 only as "10".
        {"11", 1, 1, 1},      {"25", 2, 2, 2},        {"9x", 20, 25, 25},
        // "-" texts match whole, anything else is read as a number.
        {"-30", -30, -30, -30}, {"-2.5", -2.5, -2.5, -2.5}, {"", 0, 0, 0}, {"x", 0, 0, 0}, {" 3", 3, 3, 3},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(CSpeedDisplay::ScaleFromSpinText(Scale::Time, text), c.time) << c.text;
        EXPECT_EQ(CSpeedDisplay::ScaleFromSpinText(Scale::Rpm, text), c.rpm) << c.text;
        EXPECT_EQ(CSpeedDisplay::ScaleFromSpinText(Scale::Pulse, text), c.pulse) << c.text;
    }
}

// Only the exact ends count as a wrap: 1000 to 0 is a step up and 0 to 1000 a step down. 500 to 0
// and 500 to 1000 follow the sign of the difference, and an unchanged position gives 0.
TEST(SpeedDisplayRules, CursorMovesOnePixelTheWayTheSpinTurned)
{
    const struct {
        int oldPos, newPos, step;
    } cases[] = {
        {0, 1, 1},     {5, 4, -1},     {7, 7, 0},   {999, 1000, 1}, {1, 0, -1},
        {1000, 0, 1},  // wrapped upwards
        {0, 1000, -1}, // wrapped downwards
        {500, 0, -1},  {500, 1000, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSpeedDisplay::CursorStep(c.oldPos, c.newPos), c.step) << c.oldPos << " -> " << c.newPos;
}

// A line moves by 1 and a page by 10 (10 gives 0 or 20), clamped to 0..100, so 4 pages left to 0
// and 95 right to 100. Both thumb codes take the thumb value, 140 clamping to 100; kLeft, kRight
// and kEndScroll keep the current position even with a thumb of 77.
TEST(SpeedDisplayRules, ScrollRequestsMoveTheBarWithinItsRange)
{
    using S = CSpeedDisplay;
    const struct {
        int code, current, thumb, result;
    } cases[] = {
        {S::kLineLeft, 10, 0, 9},        {S::kLineRight, 10, 0, 11},     {S::kPageLeft, 10, 0, 0},
        {S::kPageRight, 10, 0, 20},      {S::kLineLeft, 0, 0, 0},        {S::kLineRight, 100, 0, 100},
        {S::kPageLeft, 4, 0, 0},         {S::kPageRight, 95, 0, 100},    {S::kThumbTrack, 10, 63, 63},
        {S::kThumbPosition, 10, 37, 37}, {S::kThumbTrack, 10, 140, 100}, {S::kLeft, 30, 0, 30},
        {S::kRight, 30, 0, 30},          {S::kEndScroll, 30, 77, 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSpeedDisplay::ScrollPosition(c.code, c.current, c.thumb), c.result) << c.code << " " << c.current;
}

// The scale is the smaller of the width and height quotients by 590 and 600, each after taking
// twice the offset off the page, with at least 1. For 4960x7016 with offsets of 200: 4560/590 is
// 7.7 and 6616/600 is 11.0, so 7. With no offsets it is 8, and a 0x0 page still gives 1.
TEST(SpeedDisplayRules, PrintScaleIsTheWholeNumberOfPlotsThePageHolds)
{
    const struct {
        int width, height, offsetX, offsetY, scale;
    } cases[] = {
        {1180, 1200, 0, 0, 2},    {1179, 1200, 0, 0, 1},  {1180, 1199, 0, 0, 1},    {590, 600, 0, 0, 1},
        {4960, 7016, 0, 0, 8},    {4960, 7016, 200, 200, 7}, {9921, 14031, 0, 0, 16}, {7016, 4960, 0, 0, 8},
        {0, 0, 0, 0, 1},          {1280, 1300, 50, 50, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSpeedDisplay::PrintScale(c.width, c.height, c.offsetX, c.offsetY), c.scale)
            << c.width << "x" << c.height << " offsets " << c.offsetX << "," << c.offsetY;
}

TEST_F(SpeedDisplayTest, MouseSetsThePressPointAndDragsTheCursor)
{
    // The press also puts the end back at (50,50), whatever the end was before.
    CSpeedDisplay::MouseDown(*doc, QPoint(100, 200));
    EXPECT_EQ(doc->m_shape.m_ptStart, QPoint(100, 200));
    EXPECT_EQ(doc->m_shape.m_ptEnd, QPoint(50, 50));
    CSpeedDisplay::MouseMove(*doc, QPoint(140, 210));
    EXPECT_EQ(doc->m_shape.m_ptEnd, QPoint(140, 210));
    CSpeedDisplay::MouseUp(*doc, QPoint(150, 205));
    EXPECT_EQ(doc->m_shape.m_ptEnd, QPoint(150, 205));
    // A release where the press was keeps the cursor where it was dragged to.
    CSpeedDisplay::MouseDown(*doc, QPoint(300, 100));
    CSpeedDisplay::MouseUp(*doc, QPoint(300, 100));
    EXPECT_EQ(doc->m_shape.m_ptEnd, QPoint(150, 205));
    // A double click sets the end to the last press point, (300,100), not to the clicked point
    // (301,101).
    CSpeedDisplay::DoubleClick(*doc, QPoint(301, 101));
    EXPECT_EQ(doc->m_shape.m_ptEnd, QPoint(300, 100));
}

TEST_F(SpeedDisplayTest, CursorSpinMovesTheCursorAndRemembersItsPosition)
{
    doc->m_shape.m_ptEnd = QPoint(200, 77);
    // The stored spin position goes 0 to 1 (+1), 1 to 2 (+1) and 2 to 1 (-1), a net single pixel
    // right with y unchanged.
    for (int pos : {1, 2, 1})
        CSpeedDisplay::MoveCursor(*doc, pos);
    EXPECT_EQ(doc->m_shape.m_ptEnd, QPoint(201, 77));
    doc->m_nCursorSpinPos = 1000;
    // From the stored 1000 to 0 is the upward wrap: one pixel right, and the new position 0 is
    // kept for the next turn.
    CSpeedDisplay::MoveCursor(*doc, 0);
    EXPECT_EQ(doc->m_shape.m_ptEnd.x(), 202);
    EXPECT_EQ(doc->m_nCursorSpinPos, 0);
}

TEST_F(SpeedDisplayTest, ChoosingGraphsLoadsTheirFilesAndRedrawsWhatIsSeen)
{
    doc->m_trace1First.fill(3.0);
    doc->SetCaption(1, QStringLiteral("three"));
    // Graph 3 now holds a trace of 3.0 captioned "three"; MakeSampleWave then resets channel 1, so
    // later values can only come from the file.
    ASSERT_TRUE(doc->StoreWave(3, 1));
    doc->MakeSampleWave(1);

    // Channel 2 is loaded in single scope, but nothing needs drawing.
    EXPECT_FALSE(CSpeedDisplay::SelectGraph(*doc, 2, 3));
    EXPECT_EQ(doc->m_nGraph2, 3);
    EXPECT_EQ(doc->m_trace2First[500], 3.0);
    EXPECT_EQ(doc->GetCaption(2), QStringLiteral("three"));
    // The same number again changes nothing.
    doc->m_trace2First[500] = 9.0;
    // The 9.0 written just before survives, so selecting the current number does not read the file
    // again.
    EXPECT_FALSE(CSpeedDisplay::SelectGraph(*doc, 2, 3));
    EXPECT_EQ(doc->m_trace2First[500], 9.0);
    // Double scope reads channel 2's graph again.
    CSpeedDisplay::SetDoubleScope(*doc, TRUE);
    EXPECT_EQ(doc->m_bDoubleScope, 1);
    EXPECT_EQ(doc->m_trace2First[500], 3.0);
    EXPECT_TRUE(CSpeedDisplay::SelectGraph(*doc, 2, 7));
    EXPECT_EQ(doc->GetCaption(2), QString());   // never stored: the sample wave

    // Channel 1 is drawn in either scope mode, so choosing its graph asks for a redraw; the title
    // joins the number with the stored caption.
    EXPECT_TRUE(CSpeedDisplay::SelectGraph(*doc, 1, 3));
    EXPECT_EQ(doc->m_nGraph1, 3);
    EXPECT_EQ(doc->MakeGraphTitle(1), QStringLiteral("No.3 [three]"));
    CSpeedDisplay::SetDoubleScope(*doc, FALSE);
    EXPECT_EQ(doc->m_bDoubleScope, 0);
}

TEST_F(SpeedDisplayTest, DisplayContentDialogEditsTheDocumentOnOkOnly)
{
    ScriptedDialogs script;
    doc->m_nFilter1 = 4;
    doc->m_bShowMove2 = 0;
    QString filterShown;
    // The scripted dialog first checks that it opened from the document: filter 1 as text, Move2
    // off, Maximum on from the new document's defaults.
    script.On<CMonitModeDlg>([&](CMonitModeDlg& d) {
        filterShown = d.GetDlgItemText(CMonitModeDlg::IDC_FILTER1);
        EXPECT_EQ(d.IsDlgButtonChecked(CMonitModeDlg::IDC_MOVE2), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(CMonitModeDlg::IDC_MAXIMUM), 1u);
        d.SetDlgItemText(CMonitModeDlg::IDC_FILTER2, QStringLiteral("11"));
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());   // out of range: refused
        d.SetDlgItemText(CMonitModeDlg::IDC_FILTER2, QStringLiteral("0"));
        d.CheckDlgButton(CMonitModeDlg::IDC_MAXIMUM, 0);
        d.CheckDlgButton(CMonitModeDlg::IDC_SPEED1, 0);
        d.OnOK();
    });
    // Over both OnOK calls in the script only the second ends the dialog. The returned true means
    // OK, and only the fields edited in the dialog change; filter 1 keeps its 4.
    EXPECT_TRUE(CSpeedDisplay::EditMonitorMode(*doc, nullptr));
    EXPECT_EQ(filterShown, QStringLiteral("4"));
    EXPECT_EQ(doc->m_nFilter2, 0);
    EXPECT_EQ(doc->m_bShowMax, 0);
    EXPECT_EQ(doc->m_bShowSpeed1, 0);
    EXPECT_EQ(doc->m_nFilter1, 4);
    // Exactly one message box is recorded for the whole edit.
    EXPECT_EQ(m_boxes.Records().size(), 1u);

    script.On<CMonitModeDlg>([](CMonitModeDlg& d) {
        d.CheckDlgButton(CMonitModeDlg::IDC_MAXIMUM, 1);
        d.OnCancel();
    });
    // Cancel returns false and drops the Maximum box checked in the dialog, so m_bShowMax stays at
    // the 0 written by the first edit.
    EXPECT_FALSE(CSpeedDisplay::EditMonitorMode(*doc, nullptr));
    EXPECT_EQ(doc->m_bShowMax, 0);
}

TEST_F(SpeedDisplayTest, PaneShowsOneOrTwoScopesAndTheCursor)
{
    doc->m_dTimeScale = 2.0;
    doc->m_shape.m_ptEnd = QPoint(300, 99);
    const CanvasPen cursorPen = CanvasPen::DotPen(RGB(0, 255, 255));
    // Both scope modes draw into an 800x600 pane, which always starts with a black fill.
    for (const int twoScopes : {0, 1}) {
        SCOPED_TRACE(twoScopes);
        doc->m_bDoubleScope = twoScopes;
        CRecordingCanvas dc;
        CSpeedDisplay::DrawPane(dc, *doc, QRect(0, 0, 800, 600));
        ASSERT_FALSE(dc.Items().empty());
        EXPECT_EQ(dc.Items().front().kind, Item::Fill);
        EXPECT_EQ(dc.Items().front().colour, RGB(0, 0, 0));
        EXPECT_EQ(CountTexts(dc, QStringLiteral("< Wave >")), twoScopes ? 2 : 1);
        EXPECT_EQ(CountTexts(dc, QStringLiteral("No.1")), 1);
        EXPECT_EQ(CountTexts(dc, QStringLiteral("No.2")), twoScopes ? 1 : 0);
        const std::vector<Item> cursor = dc.LinesWithPen(cursorPen);
        ASSERT_FALSE(cursor.empty());
        // The dotted cyan cursor runs at its x from the document's cursor top to its cursor
        // bottom: 40 to 440 in one scope, 32 to 213 in two.
        EXPECT_EQ(cursor.back().from, QPoint(300, twoScopes ? 32 : 40));
        EXPECT_EQ(cursor.back().to, QPoint(300, twoScopes ? 213 : 440));
        // 250 pixels from the plot's left edge at zoom 2 and 2 ms a sample.
        const Item* text = dc.FindText(QStringLiteral("Cursor position =  500.0 msec "));
        ASSERT_NE(text, nullptr);
        // In one scope the text sits at 480, 40 below the cursor's end. In two it is at 248, moved
        // by the document's text shift of -232.
        EXPECT_EQ(text->from, QPoint(300, twoScopes ? 248 : 480));
        EXPECT_EQ(text->align, TA_BASELINE);
        // The drawing leaves the canvas at baseline and centre alignment, while the cursor text
        // was recorded with baseline alignment only.
        EXPECT_EQ(dc.GetTextAlign(), static_cast<UINT>(TA_BASELINE | TA_CENTER));
    }
}

TEST_F(SpeedDisplayTest, EachScopesTracesAreCutToItsOwnFrame)
{
    doc->m_bDoubleScope = 1;
    doc->m_dRpmScale = 50;
    CRecordingCanvas dc;
    CSpeedDisplay::DrawPane(dc, *doc, QRect(0, 0, 800, 600));
    // Collects each distinct clip rectangle in the order first used, ignoring unclipped items.
    std::vector<QRect> clips;
    for (const Item& i : dc.Items())
        if (!i.clip.isNull() && std::find(clips.begin(), clips.end(), i.clip) == clips.end())
            clips.push_back(i.clip);
    // Both frames are 500 wide from x 50 and 180 tall. The second starts 246 below the first.
    const std::vector<QRect> frames = {QRect(QPoint(50, 32), QPoint(550, 212)),
                                       QRect(QPoint(50, 278), QPoint(550, 458))};
    EXPECT_EQ(clips, frames);
    // The cursor and its text are not part of a trace.
    EXPECT_TRUE(dc.LinesWithPen(CanvasPen::DotPen(RGB(0, 255, 255))).back().clip.isNull());
}

TEST_F(SpeedDisplayTest, CursorTextOfAZeroIntervalShowsZero)
{
    doc->m_dInterval1 = 0.0;
    CRecordingCanvas dc;
    CSpeedDisplay::DrawCursorText(dc, *doc, 400);
    // A zero interval still gives a cursor text, reading 0.0 at the usual width.
    EXPECT_NE(dc.FindText(QStringLiteral("Cursor position =    0.0 msec ")), nullptr);
}

TEST_F(SpeedDisplayTest, TuneResultViewShowsTheRecordOfTheShownCellOrNothing)
{
    // In tune result view the pane shows the record of the tuner's shown cell, here G1 3 and G2
    // 10.
    doc->m_nTuneResultView = 1;
    CAIGainTuner& tuner = doc->GetTuner();
    tuner.Condition().m_nShownG1 = 3;
    tuner.Condition().m_nShownG2 = 10;
    {
        CRecordingCanvas dc;
        CSpeedDisplay::DrawPane(dc, *doc, QRect(0, 0, 800, 600));
        // With no record stored for that cell, only the black ground is drawn.
        ASSERT_EQ(dc.Items().size(), 1u);   // the black ground, no cursor either
        EXPECT_EQ(dc.Items().front().kind, Item::Fill);
    }
    CAIGainSpeedRecord record;
    record.m_nG1 = 3;
    record.m_nG2 = 10;
    record.m_dP = 1.23455;
    record.m_dI = 0.5;
    record.m_dIWritten = 0.75;
    record.m_dD = 12.0;
    record.m_nMeasured = 1;
    record.m_first.fill(5.0);
    ASSERT_TRUE(tuner.Table().StoreRecord(record));
    CRecordingCanvas dc;
    CSpeedDisplay::DrawPane(dc, *doc, QRect(0, 0, 800, 600));
    const struct {
        const char* text;
        QPoint at;
    } texts[] = {{"G1G2 = 3A ", {648, 42}}, {"P:1.2346 ", {640, 64}}, {"I:0.5000 ", {640, 86}}, {"D:12.0000 ", {640, 108}}};
    for (const auto& t : texts) {
        const Item* item = dc.FindText(QString::fromLatin1(t.text));
        ASSERT_NE(item, nullptr) << t.text;
        EXPECT_EQ(item->from, t.at);
    }
    // The record's wave is drawn as one scope with no "No.1" title.
    EXPECT_EQ(CountTexts(dc, QStringLiteral("No.1")), 0);
    EXPECT_EQ(CountTexts(dc, QStringLiteral("< Wave >")), 1);
}

TEST_F(SpeedDisplayTest, PrintedPageIsChannelOneWithItsTextsAtTheScale)
{
    doc->SetCaption(1, QStringLiteral("Fri Jan  2 03:04:05 2026"));
    doc->m_strMemo = QStringLiteral("axis 2");
    doc->m_strSerialNo = QStringLiteral("SN0042");
    doc->m_bDoubleScope = 1;
    // 15 tenths of a point a scale step up to 18 points; a printer finer than
    // 600 dpi gets the size that is as many plot units as at 600 dpi.
    const struct {
        int scale, dpi, fontTenths;
    } cases[] = {{1, 96, 15}, {3, 300, 45}, {4, 300, 60}, {12, 600, 180}, {13, 600, 180}, {16, 1200, 120},
                 {33, 2400, 123}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " at " << c.dpi);
        CRecordingCanvas dc;
        CSpeedDisplay::DrawPrintPage(dc, *doc, c.scale, QStringLiteral("MS PGothic"), c.dpi);
        const int s = c.scale;
        const struct {
            QString text;
            int y;
        } lines[] = {{doc->GetCaption(1), 525}, {"<< Memo >>", 550}, {"axis 2", 565}, {"<< Serial No. >>", 585}, {"SN0042", 600}};
        for (const auto& l : lines) {
            const Item* item = dc.FindText(l.text);
            ASSERT_NE(item, nullptr) << l.text.toStdString();
            EXPECT_EQ(item->from, QPoint(50 * s, l.y * s));
            EXPECT_EQ(item->align, TA_BASELINE);
            EXPECT_EQ(item->colour, RGB(0, 0, 0));
            EXPECT_EQ(item->font, (CanvasFont{QStringLiteral("MS PGothic"), c.fontTenths}));
        }
        // One plot, channel 1 only, without a title, in black on paper.
        EXPECT_EQ(CountTexts(dc, QStringLiteral("< Wave >")), 1);
        EXPECT_EQ(CountTexts(dc, QStringLiteral("No.2")), 0);
        EXPECT_EQ(CountTexts(dc, QStringLiteral("No.1")), 0);
        const std::vector<Item> frame = dc.LinesWithPen(CanvasPen::SolidPen(RGB(0, 0, 0)));
        ASSERT_FALSE(frame.empty());
        // The first solid black line starts at (50,40) scaled, the top left of the printed frame.
        EXPECT_EQ(frame.front().from, QPoint(50 * s, 40 * s));
    }
}

TEST_F(SpeedDisplayTest, PrintedTextsDoNotRunIntoEachOtherOnThePrinter)
{
    // The fullest page: a 50 rpm wave with its maximum and every trace, the
    // widest scale values, a caption, and a memo with a descender and CJK.
    for (size_t i = 0; i < doc->m_trace1Second.size(); ++i)
        doc->m_trace1First[i] = doc->m_trace1Second[i] = 901.12 * std::sin(static_cast<double>(i) / 40.0);
    doc->m_dRpmScale = 1;
    doc->m_dPulseScale = 0.05;
    doc->m_bShowMax = doc->m_bShowSpeed1 = doc->m_bShowAccel = doc->m_bShowMove1 = 1;
    doc->SetCaption(1, QStringLiteral("No.1 Fri Jan  2 03:04:05 2026"));
    doc->m_strMemo = QStringLiteral("RV7124R Setting jog \u8A2D\u5B9A");
    doc->m_strSerialNo = QStringLiteral("SN0042");

    const struct {
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
        int dpi;
    } pages[] = {{QPageSize::A4, QPageLayout::Portrait, 1200},
                 {QPageSize::A4, QPageLayout::Landscape, 1200},
                 {QPageSize::Letter, QPageLayout::Portrait, 600}};
    for (const auto& page : pages) {
        // The English and the Japanese module's face.
        for (const QString& face :
             {QStringLiteral("MS PGothic"), QStringLiteral("\uFF2D\uFF33\uFF30 \u30B4\u30B7\u30C3\u30AF")}) {
            // A real PDF printer at each page size, orientation and resolution provides the paper
            // and printable rectangles and the font metrics; nothing is printed.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(page.size));
            printer.setPageOrientation(page.orientation);
            printer.setResolution(page.dpi);
            const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
            const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
            // As in printing, the printable area's left and top are passed as the offsets, so the
            // scale is the one the page would get.
            const int scale = CSpeedDisplay::PrintScale(paper.width(), paper.height(), printable.left(),
                                                        printable.top());
            SCOPED_TRACE(testing::Message() << page.size << " " << page.orientation << " at " << page.dpi
                                            << " dpi, scale " << scale);
            CRecordingCanvas dc;
            CSpeedDisplay::DrawPrintPage(dc, *doc, scale, face, printer.resolution());

            // Where each text puts ink, placed by its alignment as the painter places it.
            std::vector<std::pair<QString, QRect>> ink;
            for (const Item& t : dc.Texts()) {
                // Texts of only spaces put no ink and would count as overlaps of nothing.
                if (t.text.trimmed().isEmpty())
                    continue;
                QFont font(t.font.face);
                font.setPointSizeF(t.font.pointTenths / 10.0);
                // The font is rebuilt from the recorded face and tenths of a point and measured on
                // the printer, so sizes match its resolution.
                const QFontMetrics metrics(font, &printer);
                int x = t.from.x();
                // Centred text begins half its advance left of its anchor. Baseline text needs no
                // vertical shift; top-aligned text has its baseline one ascent lower.
                if ((t.align & TA_HORZMASK) == TA_CENTER)
                    x -= metrics.horizontalAdvance(t.text) / 2;
                int baseline = t.from.y();
                if ((t.align & TA_VERTMASK) == TA_TOP)
                    baseline += metrics.ascent();
                // The tight bounding rectangle is relative to the baseline origin, so it is moved
                // to the text's start and baseline.
                ink.emplace_back(t.text, metrics.tightBoundingRect(t.text).translated(x, baseline));
            }
            // More than 20 texts have to be found, so the pairwise check cannot pass on an almost
            // empty page.
            ASSERT_GT(ink.size(), 20u);
            for (size_t i = 0; i < ink.size(); ++i)
                for (size_t j = i + 1; j < ink.size(); ++j)
                    EXPECT_FALSE(ink[i].second.intersects(ink[j].second))
                        << "\"" << ink[i].first.toStdString() << "\" and \"" << ink[j].first.toStdString() << "\"";
        }
    }
}

TEST_F(SpeedDisplayTest, PrintMemoProposesModelAndTitleWhenEmpty)
{
    doc->m_strModel = QStringLiteral("RV7124R");
    // With an empty memo, the proposal is the model, a space and the given title.
    EXPECT_EQ(CSpeedDisplay::PrintMemo(*doc, QStringLiteral("Setting1")), QStringLiteral("RV7124R Setting1"));
    doc->m_strMemo = QStringLiteral("own memo");
    // A memo of its own is returned unchanged, and the title is ignored.
    EXPECT_EQ(CSpeedDisplay::PrintMemo(*doc, QStringLiteral("Setting1")), QStringLiteral("own memo"));
}
