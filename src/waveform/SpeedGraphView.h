#pragma once
// The speed page's graph pane (page 4, right pane): channel 1, or both
// channels in double scope, or the AI gain record the tuning shows; a
// cursor line the mouse drags and the cursor spin moves; a horizontal
// scroll bar (0 to 100) that moves the shown part of a zoomed wave.
//
// The graph is drawn at fixed positions; a pane smaller than the drawing
// scrolls it (the drawing surface sits in a scroll area above the wave's
// scroll bar), so no text is out of reach in a small window.
#include "platform/ScrolledDrawing.h"
#include "shell/View.h"

class CRvSpeedDoc;
class QMouseEvent;
class QScrollBar;

class CSpeedGraphView : public CView {
    Q_OBJECT
public:
    explicit CSpeedGraphView(QWidget* parent = nullptr);
    ~CSpeedGraphView() override;

    CRvSpeedDoc* GetSpeedDoc() const;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, qintptr lHint) override;
    QScrollBar* ScrollBar() const { return m_bar; }
    // What the graph is drawn on and the mouse works in: never smaller than
    // the drawing, scrolled by the pane's scroll area.
    QWidget* DrawingSurface() const;
    CScrolledDrawing* DrawingArea() const { return m_area; }

private:
    // The surface takes the size of what is drawn now, then draws again.
    void Redraw();
    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    void MouseDoubleClick(QMouseEvent* event);

    CScrolledDrawing* m_area;
    QScrollBar* m_bar;
    bool m_bCaptured = false;
};
