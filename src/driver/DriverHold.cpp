/*
 * Tracks every set CDriverHold in one static list in the order it was set; the static queries read
 * that list, and the link's operations, to decide who may read or write. Each Check call first
 * clears an orphaned recording mode, then either allows the action or shows one refusal box. The
 * box is chosen by precedence: a run hold first, then another window's operation, then a table
 * hold. A single listener is told whenever IsHeld or IsRunning flips.
 */
#include "driver/DriverHold.h"

#include "driver/CommDlgAccess.h"
#include "driver/LinkOperation.h"
#include "driver/MSCommDlg.h"
#include "platform/EventPump.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <vector>

namespace {

// The list does not own its holds; each hold removes itself in Set(None), which its destructor
// calls.
std::vector<const CDriverHold*>& Holds()
{
    static std::vector<const CDriverHold*> holds;
    return holds;
}

std::function<void()>& Listener()
{
    static std::function<void()> listener;
    return listener;
}

// Returns the earliest set hold of that kind, so the refusal names the oldest run.
const CDriverHold* FirstOf(CDriverHold::Kind kind)
{
    const auto it = std::find_if(Holds().begin(), Holds().end(), [kind](const CDriverHold* h) { return h->GetKind() == kind; });
    return it == Holds().end() ? nullptr : *it;
}

// The run hold that keeps writer out; null when writer is that hold, or
// when there is none.
const CDriverHold* RunOtherThan(const CDriverHold* writer)
{
    // A run writer is exempt from every run hold, including another run if one is set.
    if (writer && writer->GetKind() == CDriverHold::Kind::Run)
        return nullptr;
    return FirstOf(CDriverHold::Kind::Run);
}

const CLinkOperation* OperationOutside(const QWidget* window)
{
    const CMSCommDlg* link = GetCommDlg();
    return link ? link->OperationOutside(window) : nullptr;
}

// A capture mode 2 that no recording keeps is nobody's: every command would
// be dropped in it.
void DropOrphanedRecordingMode()
{
    // With no link there is no mode to reset.
    CMSCommDlg* link = GetCommDlg();
    if (link && link->GetRecvMode() == 2 && !link->HasOperations())
        link->SetRecvMode(0);
}

const CLinkOperation* OperationWithin(const QWidget* window)
{
    const CMSCommDlg* link = GetCommDlg();
    return link ? link->OperationWithin(window) : nullptr;
}

void Tell(QWidget* owner, UINT id, const QString& text)
{
    // A box that waited would stop the command whose pump shows it.
    if (IsPumpingEvents())
        RvMessageBoxNoWait(owner, id, text, QString(), MB_OK | MB_ICONWARNING);
    else
        RvMessageBoxId(owner, id, text, QString(), MB_OK | MB_ICONWARNING);
}

// Measuring falls through to the generic run text.
UINT RunRefusalId(const CDriverHold& run)
{
    switch (run.GetDoing()) {
    case CDriverHold::Doing::Applying: return CDriverHold::IDS_APPLYING;
    case CDriverHold::Doing::GivingBack: return CDriverHold::IDS_GIVING_BACK;
    case CDriverHold::Doing::Measuring: break;
    }
    return CDriverHold::IDS_RUN_HOLDS;
}

} // namespace

// Destruction goes through Set, so removal and listener notification happen exactly as for an
// explicit release.
CDriverHold::~CDriverHold() { Set(Kind::None); }

void CDriverHold::Set(Kind kind, Doing doing)
{
    // Doing is updated even when the kind is unchanged, so a run can switch from Applying to
    // GivingBack without re-registering.
    m_doing = doing;
    if (kind == m_kind)
        return;
    // The global state is captured before the change so the listener fires only on a real flip.
    const bool held = IsHeld();
    const bool running = IsRunning();
    m_kind = kind;
    // Erasing and re-adding moves a hold whose kind changes to the end of the list.
    std::erase(Holds(), this);
    if (kind != Kind::None)
        Holds().push_back(this);
    // For example, a second table hold set while one already exists leaves IsHeld true and
    // IsRunning false, so no call is made.
    if ((held != IsHeld() || running != IsRunning()) && Listener()) {
        // A copy: the listener may change while it runs.
        const std::function<void()> listener = Listener();
        listener();
    }
}

bool CDriverHold::IsHeld() { return !Holds().empty(); }

bool CDriverHold::IsRunning() { return FirstOf(Kind::Run) != nullptr; }

bool CDriverHold::MayWrite(const CDriverHold* writer)
{
    // With nothing held, any caller may write, including a null writer.
    if (!IsHeld())
        return true;
    // With only table hold A set, writer A may write but a null writer may not; once a run B is
    // set, A may not write either.
    return writer && writer->IsSet() && !RunOtherThan(writer);
}

bool CDriverHold::MayExchange(const QWidget* window, const CDriverHold* writer)
{
    // Table holds are not consulted here, so reads continue while a table holds the driver.
    return !RunOtherThan(writer) && !OperationOutside(window);
}

void CDriverHold::TellRefused(QWidget* owner, const CDriverHold* writer, const QWidget* window)
{
    if (!window)
        window = owner;
    // The table text is the fallback when neither a run nor an outside operation is the cause.
    UINT id = IDS_TABLE_HOLDS;
    QString text;
    if (const CDriverHold* run = RunOtherThan(writer)) {
        id = RunRefusalId(*run);
    } else if (const CLinkOperation* operation = OperationOutside(window)) {
        id = IDS_LINK_ELSEWHERE;
        // The refusal names the other window, what its operation does, and how to end it.
        text = Format(LoadStringId(id), operation->WindowName(), operation->What(), operation->HowToEnd());
    }
    if (text.isEmpty())
        text = LoadStringId(id);
    Tell(owner, id, text);
}

bool CDriverHold::CheckExchange(QWidget* owner, const CDriverHold* writer, const QWidget* window)
{
    if (!window)
        window = owner;
    // The orphaned mode is cleared before judging, and it stays cleared even if the check refuses.
    DropOrphanedRecordingMode();
    if (MayExchange(window, writer))
        return true;
    TellRefused(owner, writer, window);
    return false;
}

bool CDriverHold::CheckWrite(QWidget* owner, const CDriverHold* writer, const QWidget* window)
{
    if (!window)
        window = owner;
    DropOrphanedRecordingMode();
    // MayWrite is checked first; either failing leads to the same TellRefused, which picks the
    // cause.
    if (MayWrite(writer) && MayExchange(window, writer))
        return true;
    TellRefused(owner, writer, window);
    return false;
}

bool CDriverHold::CheckAlone(QWidget* owner)
{
    // A null owner has no window to search, so it always passes.
    const CLinkOperation* operation = owner ? OperationWithin(owner) : nullptr;
    if (!operation)
        return true;
    Tell(owner, IDS_OWN_OPERATION, Format(LoadStringId(IDS_OWN_OPERATION), operation->What(), operation->HowToEnd()));
    return false;
}

bool CDriverHold::CheckWriteAlone(QWidget* owner, const CDriverHold* writer)
{
    // CheckAlone runs only if CheckWrite passed, so the user sees at most one box.
    return CheckWrite(owner, writer) && CheckAlone(owner);
}

bool CDriverHold::CheckExchangeAlone(QWidget* owner, const CDriverHold* writer)
{
    return CheckExchange(owner, writer) && CheckAlone(owner);
}

void CDriverHold::SetChangeListener(std::function<void()> listener) { Listener() = std::move(listener); }
