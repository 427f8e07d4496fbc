/*
 * Keeps one function-local source function that GetCommDlg calls on each use, so the link is
 * looked up fresh each time. ScopedCommDlg swaps in a fixed link and puts the previous source
 * back.
 */
#include "driver/CommDlgAccess.h"

namespace {

std::function<CMSCommDlg*()>& Source()
{
    static std::function<CMSCommDlg*()> source;
    return source;
}

} // namespace

CMSCommDlg* GetCommDlg()
{
    const auto& source = Source();
    return source ? source() : nullptr;
}

void SetCommDlgSource(std::function<CMSCommDlg*()> source) { Source() = std::move(source); }

// The previous source is saved before it is replaced, so nested scopes restore in reverse order of
// creation.
ScopedCommDlg::ScopedCommDlg(CMSCommDlg* link) : m_previous(Source())
{
    Source() = [link] { return link; };
}

ScopedCommDlg::~ScopedCommDlg() { Source() = std::move(m_previous); }
