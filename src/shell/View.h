#pragma once
// A view: one pane of a page of a document window. It belongs to the
// window's settings document, takes the commands routed to it through its
// own command table, and hears when it becomes or stops being the active view
// and when the window leaves its page (the page-leave notice, on which views
// stop their timers and monitoring).
#include "platform/CommandRegistry.h"
#include "platform/Types.h"

#include <QWidget>

class CChildFrame;
class CRvSuiteDoc;

class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    CRvSuiteDoc* GetDocument() const { return m_pDocument; }
    // Joins the document's views (and leaves the previous document's).
    void SetDocument(CRvSuiteDoc* doc);
    CChildFrame* GetParentFrame() const;

    // The page this view was made for and its pane (0 the left or only
    // pane, 1 the right pane of a split page); -1 until a window places it.
    int GetPageKind() const { return m_nPageKind; }
    int GetPane() const { return m_nPane; }
    void SetPlace(int pageKind, int pane)
    {
        m_nPageKind = pageKind;
        m_nPane = pane;
    }

    // Once, after the page was made.
    virtual void OnInitialUpdate() {}
    // The view became (bActivate) or stopped being the window's active view.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    // The page-leave notice (both parameters 0).
    virtual void OnPageLeave(quintptr wParam, qintptr lParam);
    // The window came back to this view's page after it was made (the
    // listing writes itself anew then).
    virtual void OnPageReturn() {}
    // The document's contents changed: CRvSuiteDoc::UpdateAllViews calls it
    // on every view of the document but the sender. lHint says what changed
    // (0: anything). The other OnUpdate stays the command-update table's.
    virtual void OnUpdate(CView* pSender, qintptr lHint);
    using CCmdTarget::OnUpdate;
    // The window is about to close (its close is not refused): what the page
    // still owes the driver is given back or reported now, while every
    // window is up. It may ask; FALSE when the user chose to keep the
    // program rather than leave the debt unpaid (nothing was closed).
    virtual BOOL SettleBeforeClose() { return TRUE; }
    // The window end: its close has been answered without Cancel and it goes
    // next. The page's last exchange with the driver happens here, while
    // every window is up, never from its destructor. It asks nothing.
    virtual void OnWindowEnd() {}
    // A run or a run's score table holds the driver (held, CDriverHold) or
    // no longer does: the page's controls that write to the driver or start
    // a capture are disabled while it is held. A page made while it is held
    // hears it after its initial update.
    virtual void OnDriverHold(BOOL held) { (void)held; }

private:
    CRvSuiteDoc* m_pDocument = nullptr;
    int m_nPageKind = -1;
    int m_nPane = 0;
};
