#include "driver/LinkMark.h"

#include "driver/DriverHold.h"
#include "driver/LinkOperation.h"
#include "driver/MSCommDlg.h"
#include "platform/EventPump.h"

namespace {

CLinkMark*& Innermost()
{
    static CLinkMark* innermost = nullptr;
    return innermost;
}

} // namespace

CLinkMark::CLinkMark(const CLinkOperation& operation)
    : m_operation(&operation), m_what(operation.WhatId()), m_level(DispatchLevel()), m_outer(Innermost())
{
    Innermost() = this;
}

CLinkMark::CLinkMark(const CDriverHold& hold, UINT what)
    : m_hold(&hold), m_what(what), m_level(DispatchLevel()), m_outer(Innermost())
{
    Innermost() = this;
}

CLinkMark::~CLinkMark()
{
    // Marks end in the reverse order of their making (they are scoped); one
    // that outlives an inner one is unlinked wherever it is.
    for (CLinkMark** p = &Innermost(); *p; p = &(*p)->m_outer) {
        if (*p == this) {
            *p = m_outer;
            break;
        }
    }
}

bool CLinkMark::Admits(const CMSCommDlg& link, UINT* what)
{
    const int level = DispatchLevel();
    const bool run = CDriverHold::IsRunning();
    for (const CLinkMark* m = Innermost(); m; m = m->m_outer) {
        if (m->m_level != level)
            continue;
        bool own = false;
        if (m->m_hold)
            own = m->m_hold->GetKind() == CDriverHold::Kind::Run;
        else if (!run)
            // Operations of one window go together (a test's capture inside
            // its own wait); one of another window keeps the link from it.
            own = link.HasOperation(m->m_operation) && !link.OperationOutside(m->m_operation->Page());
        if (own) {
            if (what)
                *what = m->m_what;
            return true;
        }
    }
    return false;
}
