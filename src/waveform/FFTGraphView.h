#pragma once
// Page 5, right pane: the FFT document's two display buffers drawn as their
// graph codes say (one graph, or two one above the other). Clicking it does
// nothing and does not make it the active view.
//
// The graphs are drawn at fixed positions; a pane smaller than the drawing
// scrolls it, so both graphs and their axes can be reached in a small window.
#include "shell/View.h"

class CGraphPlot;
class CPlotCanvas;
class CRvFFTWinDoc;
class CScrolledDrawing;

class CFFTGraphView : public CView {
    Q_OBJECT
public:
    explicit CFFTGraphView(QWidget* parent = nullptr);
    ~CFFTGraphView() override;

    CRvFFTWinDoc* GetFFTDoc() const;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, qintptr lHint) override;

    // The pane as the screen shows it, into a client area of that size.
    static void Draw(CPlotCanvas& dc, CRvFFTWinDoc& doc, const QSize& client);
    // One graph by its code (0 wave, 1 gain, 2 gain dB over log Hz, 3 phase,
    // 4 phase over log Hz), from the buffer of that display.
    static void DrawGraph(CPlotCanvas& dc, CGraphPlot& plot, CRvFFTWinDoc& doc, int code, int display,
                          const QString& caption);

    QSize sizeHint() const override { return QSize(600, 500); }

private:
    CScrolledDrawing* m_area;
};
