#include "driver/DriverWait.h"

#include "driver/MSCommDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace {

CDriverWait*& Innermost()
{
    static CDriverWait* innermost = nullptr;
    return innermost;
}

} // namespace

CDriverWait::CDriverWait(CMSCommDlg* link, QWidget* page, UINT what, CLinkOperation* running)
    : m_link(link), m_what(what), m_outer(Innermost())
{
    Innermost() = this;
    const bool ownLink = link && !(running && running->IsRunning());
    if (ownLink)
        m_operation.Begin(link, page, {}, [this] { m_bTaken = true; }, what);
    m_mark = std::make_unique<CLinkMark>(ownLink || !running ? m_operation : *running);
}

CDriverWait::~CDriverWait()
{
    m_mark.reset();
    m_operation.End();
    Innermost() = m_outer;
}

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
