/*
 * A view joins at most one document's view list and leaves it on a change or on destruction. It
 * finds its frame by walking up the widget parents.
 */
#include "shell/View.h"
#include "shell/ChildFrame.h"
#include "shell/RvSuiteDoc.h"

CView::CView(QWidget* parent) : QWidget(parent) {}

CView::~CView()
{
    // Leaving here keeps the document from holding a destroyed view.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::SetDocument(CRvSuiteDoc* doc)
{
    // The same document returns early, so it is not removed and added again.
    if (doc == m_pDocument)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = doc;
    if (doc)
        doc->AddView(this);
}

// By default a content change only schedules a repaint.
void CView::OnUpdate(CView*, qintptr) { update(); }

CChildFrame* CView::GetParentFrame() const
{
    // The nearest CChildFrame ancestor, or null when there is none.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrame*>(w))
            return frame;
    return nullptr;
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnPageLeave(quintptr, qintptr) {}
