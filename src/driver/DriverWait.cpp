#include "driver/DriverWait.h"

#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "platform/EventPump.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QWidget>

namespace {

CDriverWait*& Innermost()
{
    static CDriverWait* innermost = nullptr;
    return innermost;
}

// A box the command's own code shows waits for the user with the link free;
// one that what a wait dispatches shows (another window's) lets nothing go.
const bool g_boxesLetGo = [] {
    SetBoxWaitScope([]() -> std::shared_ptr<void> {
        CDriverWait* wait = CDriverWait::Active();
        if (!wait || !wait->IsOwnLevel())
            return nullptr;
        return std::make_shared<CDriverWait::LetGo>(wait);
    });
    return true;
}();

} // namespace

CDriverWait::CDriverWait(CMSCommDlg* link, QWidget* page, UINT what, CLinkOperation* running)
    : m_link(link), m_page(page), m_what(what), m_outer(Innermost()), m_level(DispatchLevel())
{
    Innermost() = this;
    m_bOwnLink = link && !(running && running->IsRunning());
    if (m_bOwnLink)
        Hold();
    m_mark = std::make_unique<CLinkMark>(m_bOwnLink || !running ? m_operation : *running);
}

CDriverWait::~CDriverWait()
{
    m_mark.reset();
    m_operation.End();
    Innermost() = m_outer;
}

void CDriverWait::Hold() { m_operation.Begin(m_link, m_page, {}, [this] { m_bTaken = true; }, m_what); }

bool CDriverWait::Wait(DWORD ms)
{
    m_input.Wait(ms);
    return !Ending();
}

bool CDriverWait::Ending() const { return m_bTaken || m_input.CloseAsked(); }

QString CDriverWait::ReceiveLong(DWORD ms)
{
    if (!m_link)
        return QStringLiteral("Com Err");
    return m_link->RecvLongReply(ms, [this](DWORD slice) { return Wait(slice); });
}

QString CDriverWait::StatusText() const { return Format(LoadStringId(IDS_WAITING_FOR), LoadStringId(m_what)); }

bool CDriverWait::Pause(DWORD ms, CMSCommDlg* link)
{
    if (CDriverWait* wait = Active())
        return wait->Wait(ms);
    if (link)
        return link->Pause(ms);
    return CCommandWait::Pause(ms);
}

CDriverWait* CDriverWait::Active() { return Innermost(); }

bool CDriverWait::IsOwnLevel() const { return m_level == DispatchLevel(); }

CDriverWait::LetGo::LetGo(CDriverWait* wait) : m_wait(wait), m_previous(Innermost())
{
    if (!wait)
        return;
    // What runs while the user answers is no wait's own: a servo switch of
    // another window pauses on the link, not in this wait.
    Innermost() = nullptr;
    m_bLet = wait->m_bOwnLink && wait->m_operation.IsRunning();
    if (m_bLet)
        wait->m_operation.End();
}

CDriverWait::LetGo::~LetGo()
{
    if (!m_wait)
        return;
    Innermost() = m_previous;
    if (!m_bLet)
        return;
    // Whatever got the driver while the user answered keeps it, as the
    // command's start would have been refused then.
    if (CDriverHold::MayWrite() && !m_wait->m_link->OperationOutside(m_wait->m_page))
        m_wait->Hold();
    else
        m_wait->m_bTaken = true;
}
