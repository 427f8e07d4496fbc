#include "shell/View.h"
#include "shell/ChildFrame.h"

#include <QPalette>

CView::CView(QWidget* parent) : QWidget(parent) {}

CView::~CView() = default;

CChildFrame* CView::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrame*>(w))
            return frame;
    return nullptr;
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnPageLeave(quintptr, qintptr) {}

CPlaceholderView::CPlaceholderView(QWidget* parent) : CView(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}
