#pragma once
// The chart of the I/O check page (page 6, right pane): the I/O timing chart
// of the document on a black ground, the two measuring cursors and the time
// between them, and a horizontal scroll bar (0 to 100 per cent) that moves
// through the samples. A left click puts cursor 2 (cursor 1 with Shift) and
// dragging moves it; holding the right button in the normal view shows the
// time between samples under the chart.
//
// The chart keeps its drawn size: in a pane smaller than that it scrolls,
// and the bar stays in view under it.
#include "platform/ScrolledDrawing.h"
#include "shell/View.h"

class CPlotCanvas;
class CRvIOChkDoc;
class QMouseEvent;
class QScrollBar;

class CIOStatusView : public CView {
    Q_OBJECT
public:
    // Scroll requests, as the scroll bar reports them.
    enum ScrollCode { SB_LINELEFT = 0, SB_LINERIGHT = 1, SB_PAGELEFT = 2, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4,
                      SB_THUMBTRACK = 5, SB_ENDSCROLL = 8 };

    explicit CIOStatusView(QWidget* parent = nullptr);
    ~CIOStatusView() override;

    CRvIOChkDoc* GetIOChkDoc() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, qintptr lHint) override;
    using CView::OnUpdate;

    // Draws the whole pane.
    void OnDraw(CPlotCanvas& dc);
    void DrawCursorInfo(CPlotCanvas& dc);

    void OnLButtonDown(bool shift, int x, int y);
    void OnMouseMove(bool shift, int x, int y);
    void OnLButtonUp();
    void OnLButtonDblClk(bool shift);
    void OnRButtonDown();
    void OnRButtonUp();
    void OnHScroll(int code, int position);

    QScrollBar* ScrollBar() const { return m_scroll; }
    // The widget the chart is drawn on (its coordinates are the chart's).
    QWidget* DrawingSurface() const { return m_surface; }
    CScrolledDrawing* DrawingArea() const { return m_area; }
    bool IsDragging() const { return m_bDrag; }

private:
    void SetScrollPosition(int position);
    void Redraw();
    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    void MouseDoubleClick(QMouseEvent* event);

    QWidget* m_surface = nullptr;
    CScrolledDrawing* m_area = nullptr;
    QScrollBar* m_scroll = nullptr;
    bool m_bDrag = false;
    bool m_bFirstCursor = false;
};
