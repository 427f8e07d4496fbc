#include "driver/CommDlgAccess.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace {

std::function<CMSCommDlg*()>& Source()
{
    static std::function<CMSCommDlg*()> source;
    return source;
}

std::function<bool()>& HeldSource()
{
    static std::function<bool()> source;
    return source;
}

constexpr UINT kDriverHeld = 62431;

} // namespace

CMSCommDlg* GetCommDlg()
{
    const auto& source = Source();
    return source ? source() : nullptr;
}

void SetCommDlgSource(std::function<CMSCommDlg*()> source) { Source() = std::move(source); }

bool IsDriverHeld()
{
    const auto& source = HeldSource();
    return source && source();
}

void SetDriverHeldSource(std::function<bool()> source) { HeldSource() = std::move(source); }

void TellDriverHeld(QWidget* owner)
{
    RvMessageBoxId(owner, kDriverHeld, LoadStringId(kDriverHeld), QString(), MB_OK | MB_ICONWARNING);
}

ScopedCommDlg::ScopedCommDlg(CMSCommDlg* link) : m_previous(Source())
{
    Source() = [link] { return link; };
}

ScopedCommDlg::~ScopedCommDlg() { Source() = std::move(m_previous); }
