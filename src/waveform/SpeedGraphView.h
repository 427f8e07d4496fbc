#pragma once
// The speed page's graph pane (page 4, right pane): channel 1, or both
// channels in double scope, or the AI gain record the tuning shows; a
// cursor line the mouse drags and the cursor spin moves; a horizontal
// scroll bar (0 to 100) that moves the shown part of a zoomed wave.
#include "shell/View.h"

class CRvSpeedDoc;
class QScrollBar;

class CSpeedGraphView : public CView {
    Q_OBJECT
public:
    explicit CSpeedGraphView(QWidget* parent = nullptr);
    ~CSpeedGraphView() override;

    CRvSpeedDoc* GetSpeedDoc() const;
    void OnInitialUpdate() override;
    QScrollBar* ScrollBar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect DrawingArea() const;

    QScrollBar* m_bar;
    bool m_bCaptured = false;
};
