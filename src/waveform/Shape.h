#pragma once
// Two points of the speed graph pane: where the mouse was pressed (start)
// and where the cursor stands (end).
#include <QPoint>

class CShape {
public:
    QPoint m_ptStart;
    QPoint m_ptEnd;
};
