/*
 * Paints the FFT document's graphs into a scrolling drawing area. The area's paint callback passes
 * each repaint to the static Draw, which lays out one tall frame or two stacked ones. DrawGraph
 * then picks the plot routine for each graph code. OnInitialUpdate and OnUpdate only ask the area
 * to repaint, so every value drawn is read from the document at paint time.
 */
#include "waveform/FFTGraphView.h"

#include "platform/PlotCanvas.h"
#include "platform/ScrolledDrawing.h"
#include "shell/RvSuiteDoc.h"
#include "waveform/GraphPlot.h"
#include "waveform/RvFFTWinDoc.h"

#include <QVBoxLayout>

CFFTGraphView::CFFTGraphView(QWidget* parent) : CView(parent)
{
    setMinimumSize(300, 200);
    m_area = new CScrolledDrawing(
        [this](CPlotCanvas& dc, const QRect& client) {
            // Without an attached document, or when sub-document FFT is not a CRvFFTWinDoc, the
            // pane is plain black.
            if (CRvFFTWinDoc* doc = GetFFTDoc())
                Draw(dc, *doc, client.size());
            else
                dc.FillSolidRect(client, RGB(0, 0, 0));
        },
        {}, this);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_area);
}

CFFTGraphView::~CFFTGraphView() = default;

CRvFFTWinDoc* CFFTGraphView::GetFFTDoc() const
{
    CRvSuiteDoc* doc = GetDocument();
    return doc ? dynamic_cast<CRvFFTWinDoc*>(doc->m_subDocs.FFT()) : nullptr;
}

void CFFTGraphView::OnInitialUpdate() { m_area->Redraw(); }

void CFFTGraphView::OnUpdate(CView*, qintptr) { m_area->Redraw(); }

void CFFTGraphView::DrawGraph(CPlotCanvas& dc, CGraphPlot& plot, CRvFFTWinDoc& doc, int code, int display,
                              const QString& caption)
{
    const int n = doc.m_nPointCount;
    switch (code) {
    case 1: plot.DrawGain(dc, doc.GetGain(display), n, caption); break;
    case 2: plot.DrawGainLog(dc, doc.GetGain(display), n, caption); break;
    case 3: plot.DrawPhase(dc, doc.GetPhase(display), n, caption); break;
    case 4: plot.DrawPhaseLog(dc, doc.GetPhase(display), n, caption); break;
    // Any code outside 1 to 4 falls back to the wave.
    default: plot.DrawWave(dc, doc.GetWave(display), n, caption); break;
    }
}

void CFFTGraphView::Draw(CPlotCanvas& dc, CRvFFTWinDoc& doc, const QSize& client)
{
    CGraphPlot plot;
    int height = 200;
    int bottom = 240;
    // The caller's pen is selected again at the end.
    const CanvasPen oldPen = dc.SelectPen(CanvasPen::SolidPen(RGB(0, 255, 0)));
    dc.SetTextColor(doc.m_captionColour);
    dc.FillSolidRect(QRect(QPoint(0, 0), client), RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    // A single graph takes the space of both: height 400 and bottom 480.
    if (!doc.m_bDoubleGraph) {
        height *= 2;
        bottom *= 2;
    }
    plot.SetFrame(512, height, 50, bottom, 1, CGraphPlot::kModeStandard);
    DrawGraph(dc, plot, doc, doc.m_nGraphCode1, 1, doc.GetDisplayCaption(1));
    if (doc.m_bDoubleGraph) {
        // 240 x 2 + 8 = 488, so the second frame spans 288 to 488. That leaves 48 units under the
        // first frame's bottom at 240, where its axis numbers and x unit are written at 257 and
        // 277.
        bottom = bottom * 2 + 8;
        plot.SetFrame(512, height, 50, bottom, 1, CGraphPlot::kModeStandard);
        DrawGraph(dc, plot, doc, doc.m_nGraphCode2, 2, doc.GetDisplayCaption(2));
    }
    dc.SelectPen(oldPen);
}
