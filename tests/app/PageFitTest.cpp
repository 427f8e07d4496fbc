// Every page of a document window at the main window's first size and on an
// 800 x 600 screen, in both languages: each control lies where the document
// area shows it or where a shown scroll bar brings it, and no label, edit or
// spin box is squeezed below its own height, whichever pages were made before.
// What each drawn pane draws (the speed graph, the FFT graphs, the I/O chart)
// is in view or reached by the scroll bars on the way: every text whole,
// every line and mark; the speed graph's cell caption with the graph's own bar.
#include "app/Gallery.h"
#include "app/LayoutCheck.h"
#include "app/ModuleLanguage.h"
#include "app/SubsystemRegistration.h"

#include "editdata/NumberSpin.h"
#include "iocheck/IOStatusView.h"
#include "iocheck/RvIOChkDoc.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkPage.h"
#include "iocheck/RvRChkView.h"
#include "platform/RecordingCanvas.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "waveform/AIGainSpeedRecord.h"
#include "waveform/FFTGraphView.h"
#include "waveform/FFTMeasurement.h"
#include "waveform/RvFFTWinDoc.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/SpeedDisplay.h"
#include "waveform/SpeedGraphView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr QSize kFirstWindowSize(859, 637);
constexpr QSize kSmallScreenWindowSize(800, 600);

QString Name(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += u' ' + w->objectName();
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(l->text().left(24));
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(b->text().left(24));
    return name;
}

// The shift along one axis that brings [lo, hi] inside [0, size) with the
// scroll bar moved within its range, the smallest one; none if there is none.
std::optional<int> Shift(int lo, int hi, int size, const QScrollBar* bar, bool pixels)
{
    const int needLo = -lo, needHi = size - 1 - hi;
    if (needLo > needHi)
        return std::nullopt;   // larger than the viewport: never seen whole
    // A bar one cannot see moves nothing; a bar of items reaches every item.
    const bool moves = bar->isVisible() && bar->maximum() > bar->minimum();
    int from = 0, to = 0;
    if (moves && pixels) {
        from = bar->value() - bar->maximum();
        to = bar->value() - bar->minimum();
    } else if (moves) {
        from = needLo;
        to = needHi;
    }
    from = std::max(from, needLo);
    to = std::min(to, needHi);
    if (from > to)
        return std::nullopt;
    return std::clamp(0, from, to);
}

// Why the rect (in w's coordinates) cannot be seen whole in `top` with the
// scroll bars on the way; empty when it can.
QString Unreachable(const QWidget* w, QRect r, const QWidget* top)
{
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
        r.translate(child->pos());
        auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area && area->viewport() == p) {
            const bool pixels = qobject_cast<const QScrollArea*>(area) != nullptr;
            const auto dx = Shift(r.left(), r.right(), p->width(), area->horizontalScrollBar(), pixels);
            const auto dy = Shift(r.top(), r.bottom(), p->height(), area->verticalScrollBar(), pixels);
            if (!dx || !dy)
                return QStringLiteral("out of reach of %1's scroll bars (%2,%3 %4x%5 in %6x%7)")
                    .arg(Name(area)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(p->width()).arg(p->height());
            r.translate(*dx, *dy);
        }
        if (!p->rect().contains(r))
            return QStringLiteral("cut by %1 (%2,%3 %4x%5 in %6x%7)")
                .arg(Name(p)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(p->width()).arg(p->height());
        if (p == top)
            return QString();
    }
    return QStringLiteral("not in the document area");
}

// Controls a user reads or works; the parts of a combo or spin box go with it.
bool IsControl(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p))
            return false;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QScrollBar*>(w)
        || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const CNumberSpin*>(w);
}

// The height a control needs to show itself whole; 0 for none checked.
int NeededHeight(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->hasHeightForWidth() ? l->heightForWidth(l->width()) : l->minimumSizeHint().height();
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const CNumberSpin*>(w))
        return w->minimumSizeHint().height();
    return 0;
}

// What is cut or squeezed on the page in front.
QStringList PageFaults(CMainFrame& main, CChildFrame& child)
{
    QStringList out;
    const QWidget* area = main.findChild<QMdiArea*>()->viewport();
    QWidget* page = child.GetCurrentPageWindow();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || !IsControl(w))
            continue;
        if (const QString why = Unreachable(w, w->rect(), area); !why.isEmpty())
            out << Name(w) + QStringLiteral(": ") + why;
        if (const int need = NeededHeight(w); need > w->height())
            out << QStringLiteral("%1: %2 high, needs %3").arg(Name(w)).arg(w->height()).arg(need);
    }
    return out;
}

// The widget a drawn pane paints on: the surface its scroll area moves, or
// the pane itself when it has none.
QWidget* SurfaceOf(QWidget* pane)
{
    if (auto* area = pane->findChild<QScrollArea*>(); area && area->widget())
        return area->widget();
    return pane;
}

// Where each text of a drawing lies on its surface, measured in the
// surface's font and placed by its alignment, within its clip.
std::vector<std::pair<QString, QRect>> DrawnTexts(const CRecordingCanvas& dc, const QWidget* surface)
{
    const QFontMetrics metrics(surface->font(), surface);
    std::vector<std::pair<QString, QRect>> boxes;
    for (const CRecordingCanvas::Item& t : dc.Texts()) {
        if (t.text.trimmed().isEmpty())
            continue;
        QRect box = CPlotCanvas::TextBoxAt(t.from, t.align, t.text, metrics);
        if (!t.clip.isNull())
            box &= t.clip;
        if (!box.isEmpty())
            boxes.emplace_back(t.text, box);
    }
    return boxes;
}

// The rectangles the lines and marks of a drawing cover, within their clip.
std::vector<QRect> DrawnShapes(const CRecordingCanvas& dc)
{
    std::vector<QRect> shapes;
    for (const CRecordingCanvas::Item& item : dc.Items()) {
        QRect r;
        if (item.kind == CRecordingCanvas::Item::Line)
            r = QRect(item.from, item.to).normalized();
        else if (item.kind == CRecordingCanvas::Item::Polygon)
            for (const QPoint& p : item.points)
                r |= QRect(p, QSize(1, 1));
        if (!item.clip.isNull())
            r &= item.clip;
        if (!r.isEmpty())
            shapes.push_back(r);
    }
    return shapes;
}

// What of a drawing on the surface the document area can neither show nor
// scroll to: a text must be seen whole; a line or mark reached (its corners
// each brought into view, so all between them can be).
QStringList DrawingFaults(CMainFrame& main, const QWidget* surface, const CRecordingCanvas& dc)
{
    QStringList out;
    const QWidget* area = main.findChild<QMdiArea*>()->viewport();
    for (const auto& [text, box] : DrawnTexts(dc, surface))
        if (const QString why = Unreachable(surface, box, area); !why.isEmpty())
            out << QStringLiteral("text \"%1\": %2").arg(text, why);
    std::set<std::pair<int, int>> corners;
    for (const QRect& r : DrawnShapes(dc))
        for (const QPoint p : {r.topLeft(), r.bottomRight()})
            corners.insert({p.x(), p.y()});
    for (const auto& [x, y] : corners)
        if (const QString why = Unreachable(surface, QRect(x, y, 1, 1), area); !why.isEmpty())
            out << QStringLiteral("line or mark at %1,%2: %3").arg(x).arg(y).arg(why);
    return out;
}

// The part of a widget the document area shows now, in the widget's coordinates.
QRect ShownPart(const QWidget* w, const QWidget* top)
{
    QRect shown = w->rect();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        shown &= QRect(w->mapFrom(p, QPoint(0, 0)), p->size());
        if (p == top)
            break;
    }
    return shown;
}

// The speed page shows a score-table cell: its caption at the top right, the
// gains under it.
bool ShowScoreTableCell(CRvSpeedDoc& doc)
{
    doc.m_nTuneResultView = 1;
    CAIGainTuner& tuner = doc.GetTuner();
    tuner.Condition().m_nShownG1 = 9;
    tuner.Condition().m_nShownG2 = 4;
    CAIGainSpeedRecord record;
    record.m_nG1 = 9;
    record.m_nG2 = 4;
    record.m_dP = 10.3828;
    record.m_dI = 0.2935;
    record.m_dD = 105.3316;
    record.m_nMeasured = 1;
    record.m_first.fill(5.0);
    return tuner.Table().StoreRecord(record);
}

// The speed graph's drawing, and its cell caption in view with the graph
// scrolled to its right end.
QStringList SpeedGraphFaults(CMainFrame& main, CSpeedGraphView& graph, CRvSpeedDoc& doc)
{
    const QWidget* area = main.findChild<QMdiArea*>()->viewport();
    QScrollArea* drawing = graph.DrawingArea();
    QScrollBar* across = drawing->horizontalScrollBar();
    across->setValue(across->maximum());
    QApplication::processEvents();
    const QWidget* surface = graph.DrawingSurface();
    CRecordingCanvas dc;
    CSpeedDisplay::DrawPane(dc, doc, surface->rect());
    QStringList out = DrawingFaults(main, surface, dc);
    bool captionSeen = false;
    for (const auto& [text, box] : DrawnTexts(dc, surface)) {
        if (!text.startsWith(QStringLiteral("G1G2 = ")))
            continue;
        captionSeen = true;
        if (!ShownPart(surface, area).contains(box))
            out << QStringLiteral("caption \"%1\" at %2,%3 %4x%5 cut with the graph scrolled to its end")
                       .arg(text).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
    }
    if (!captionSeen)
        out << QStringLiteral("no cell caption drawn");
    across->setValue(across->minimum());
    return out;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The FFT graphs as the page shows them: one or two, each of a kind, as the
// page opens and after a Test Mode run.
struct FFTCase {
    const char* name;
    int doubleGraph;
    int code1;
    int code2;
    bool measured;
};
constexpr FFTCase kFFTCases[] = {
    {"two graphs as new: wave, gain in dB over log Hz", 1, 0, 2, false},
    {"one graph as new: wave", 0, 0, 2, false},
    {"two graphs after a Test Mode run", 1, 0, 2, true},
    {"one graph after a Test Mode run: gain in dB over log Hz", 0, 2, 0, true},
    {"two graphs after a Test Mode run: gain and phase over log Hz", 1, 1, 4, true},
    {"one graph after a Test Mode run: phase", 0, 3, 0, true},
};

// What a Test Mode run leaves: the captured speed, ringing at a resonance,
// analysed into both displays with the time of the capture as their label.
void AnalyseCapture(CRvFFTWinDoc& doc)
{
    std::vector<std::int32_t> samples(CRvFFTWinDoc::kSamples);
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = static_cast<std::int32_t>(std::lround(800.0 * std::sin(0.5 * static_cast<double>(k))
                                                           * std::exp(-static_cast<double>(k) / 300.0)));
    CFFTMeasurement::AnalyseSpeedData(samples.data(), doc);
}

// Every case of the FFT page shown in the window in front.
QStringList FFTPageFaults(CMainFrame& main, CChildFrame& child)
{
    QStringList out;
    child.SwitchPage(kPageFFT);
    auto* graph = child.GetPageWindow(kPageFFT)->findChild<CFFTGraphView*>();
    auto* doc = dynamic_cast<CRvFFTWinDoc*>(child.GetActiveDocument()->m_subDocs.FFT());
    if (!graph || !doc)
        return {QStringLiteral("no FFT graph pane")};
    for (const FFTCase& c : kFFTCases) {
        if (c.measured)
            AnalyseCapture(*doc);
        doc->m_bDoubleGraph = c.doubleGraph;
        doc->m_nGraphCode1 = c.code1;
        doc->m_nGraphCode2 = c.code2;
        child.GetActiveDocument()->UpdateAllViews(nullptr);
        Settle();
        const QWidget* surface = SurfaceOf(graph);
        CRecordingCanvas dc;
        CFFTGraphView::Draw(dc, *doc, surface->size());
        for (const QString& fault : DrawingFaults(main, surface, dc))
            out << QStringLiteral("%1: %2").arg(QString::fromLatin1(c.name), fault);
    }
    return out;
}

// The I/O chart in the window in front, as the page opens and with a
// recording of signals switching.
QStringList IOChartFaults(CMainFrame& main, CChildFrame& child)
{
    QStringList out;
    child.SwitchPage(kPageIOCheck);
    auto* chart = child.GetPageWindow(kPageIOCheck)->findChild<CIOStatusView*>();
    auto* doc = dynamic_cast<CRvIOChkDoc*>(child.GetActiveDocument()->m_subDocs.IOCheck());
    if (!chart || !doc)
        return {QStringLiteral("no I/O chart pane")};
    for (const bool recorded : {false, true}) {
        if (recorded) {
            constexpr int kSamples = 400;
            for (int i = 0; i < kSamples; ++i) {
                doc->SampleWords()[i] = (i / 20) % 2 ? 0x5555 : 0x2AAA;
                doc->SampleTimes()[i] = i * 10;
            }
            doc->m_nSampleCount = kSamples;
        }
        child.GetActiveDocument()->UpdateAllViews(nullptr);
        Settle();
        const QWidget* surface = SurfaceOf(chart);
        CRecordingCanvas dc;
        chart->OnDraw(dc);
        for (const QString& fault : DrawingFaults(main, surface, dc))
            out << (recorded ? QStringLiteral("recorded: ") : QStringLiteral("as new: ")) + fault;
    }
    return out;
}

// Each language as its desktop draws it.
struct Language {
    Module module;
    const char* family;
    const char* name;
};
constexpr Language kLanguages[] = {{Module::Japanese, kJapaneseDesktopFamily, "Japanese"},
                                   {Module::English, kEnglishDesktopFamily, "English"}};

// The window as after the user maximised it and restored it at that size.
void MaximiseAndRestore(CMainFrame& main, QSize size)
{
    main.showMaximized();
    Settle();
    main.showNormal();
    main.resize(size);
    Settle();
}

class PageFit : public testing::Test {
protected:
    void SetUp() override
    {
        m_factories = CSubDocSet::GetFactories();
        RegisterSubsystems();
    }
    void TearDown() override { CSubDocSet::SetFactories(m_factories); }

private:
    CSubDocSet::Factories m_factories;
};

// Runs the check in each language as its desktop draws it, on a new main
// window with one document.
void InEachLanguage(const std::function<void(CMainFrame&, CChildFrame&)>& check)
{
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        const ModuleLanguage module(language.module);
        const ApplicationFont font(QString::fromUtf8(language.family));
        GalleryScene scene;
        check(scene.MainWindow(), scene.Document());
    }
}

// The page in front has nothing cut or squeezed.
void ExpectPageFits(CMainFrame& main, CChildFrame& child)
{
    Settle();
    const QStringList faults = PageFaults(main, child);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Each page in turn, made as the user first shows it when it is new.
void ExpectEveryPageFits(CMainFrame& main, CChildFrame& child)
{
    for (int page = 0; page < kPageCount; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        child.SwitchPage(page);
        ExpectPageFits(main, child);
    }
}

TEST_F(PageFit, EveryControlOfEveryPageIsInViewOrReachedByAScrollBarAndNoneIsSqueezed)
{
    InEachLanguage([](CMainFrame& main, CChildFrame& child) {
        ASSERT_EQ(main.size(), kFirstWindowSize);
        {
            SCOPED_TRACE("new window");
            ExpectEveryPageFits(main, child);
        }
        // The resolver check page grows while it is shown: every group a sweep may show.
        auto* check = qobject_cast<CRvRChkView*>(child.GetPageWindow(kPageResolverCheck));
        ASSERT_NE(check, nullptr);
        check->GetRChkDoc().m_nResolverKind = 3;
        check->Page().ResetResultDisplay();
        check->Page().ApplyDisplaySettings(1, 1);
        {
            SCOPED_TRACE("new window, every group of the resolver check");
            ExpectPageFits(main, child);
        }
        // Every page made, so the largest one has had its chance to force its size on the others.
        for (const QSize size : {kFirstWindowSize, kSmallScreenWindowSize}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
            MaximiseAndRestore(main, size);
            ExpectEveryPageFits(main, child);
            // The I/O chart's bar is the only way back through a recording:
            // in view as the page opens, without scrolling the page first.
            child.SwitchPage(kPageIOCheck);
            Settle();
            auto* chart = dynamic_cast<CIOStatusView*>(CChildFrame::CollectViews(child.GetPageWindow(kPageIOCheck)).back());
            ASSERT_NE(chart, nullptr);
            const QWidget* area = main.findChild<QMdiArea*>()->viewport();
            EXPECT_EQ(ShownPart(chart->ScrollBar(), area), chart->ScrollBar()->rect());
        }
    });
}

TEST_F(PageFit, TheSpeedGraphsCellCaptionAndBottomLabelsCanBeScrolledTo)
{
    InEachLanguage([](CMainFrame& main, CChildFrame& child) {
        // Every page made first, as by a user who looked at each.
        for (int page = kPageCount - 1; page >= 0; --page)
            child.SwitchPage(page);
        child.SwitchPage(kPageSpeed);
        auto* speed = dynamic_cast<CRvSpeedDoc*>(child.GetActiveDocument()->m_subDocs.Speed());
        ASSERT_NE(speed, nullptr);
        ASSERT_TRUE(ShowScoreTableCell(*speed));
        auto* graph = child.GetPageWindow(kPageSpeed)->findChild<CSpeedGraphView*>();
        ASSERT_NE(graph, nullptr);
        graph->OnUpdate(nullptr, 0);
        for (const QSize size : {kFirstWindowSize, kSmallScreenWindowSize}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
            MaximiseAndRestore(main, size);
            const QStringList faults = SpeedGraphFaults(main, *graph, *speed);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    });
}

TEST_F(PageFit, WhatTheFFTGraphsAndTheIOChartDrawIsInViewOrReachedByAScrollBar)
{
    InEachLanguage([](CMainFrame& main, CChildFrame& child) {
        for (const QSize size : {kFirstWindowSize, kSmallScreenWindowSize}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
            MaximiseAndRestore(main, size);
            const QStringList faults = FFTPageFaults(main, child) + IOChartFaults(main, child);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
        // Two document windows one above the other: each pane has half the room.
        SCOPED_TRACE("tiled");
        MaximiseAndRestore(main, kFirstWindowSize);
        ASSERT_FALSE(GetDocTemplates().isEmpty());
        GetDocTemplates().front()->OpenDocumentFile(QString());
        main.MDIActivate(&child);
        main.MDITile(true);
        Settle();
        ASSERT_EQ(main.ChildFrames().size(), 2);
        const QStringList faults = FFTPageFaults(main, child) + IOChartFaults(main, child);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    });
}

} // namespace
