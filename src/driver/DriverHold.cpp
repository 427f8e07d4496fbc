#include "driver/DriverHold.h"

#include "driver/CommDlgAccess.h"
#include "driver/MSCommDlg.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <vector>

namespace {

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

bool AnyOf(CDriverHold::Kind kind)
{
    return std::any_of(Holds().begin(), Holds().end(), [kind](const CDriverHold* h) { return h->GetKind() == kind; });
}

} // namespace

CDriverHold::~CDriverHold() { Set(Kind::None); }

void CDriverHold::Set(Kind kind)
{
    if (kind == m_kind)
        return;
    const bool held = IsHeld();
    const bool running = IsRunning();
    m_kind = kind;
    std::erase(Holds(), this);
    if (kind != Kind::None)
        Holds().push_back(this);
    if ((held != IsHeld() || running != IsRunning()) && Listener()) {
        // A copy: the listener may change while it runs.
        const std::function<void()> listener = Listener();
        listener();
    }
}

bool CDriverHold::IsHeld() { return !Holds().empty(); }

bool CDriverHold::IsRunning() { return AnyOf(Kind::Run); }

bool CDriverHold::MayWrite(const CDriverHold* writer) { return !IsHeld() || (writer && writer->IsSet()); }

void CDriverHold::TellRefused(QWidget* owner)
{
    const UINT id = IsRunning() ? IDS_RUN_HOLDS : IDS_TABLE_HOLDS;
    RvMessageBoxId(owner, id, LoadStringId(id), QString(), MB_OK | MB_ICONWARNING);
}

bool CDriverHold::CheckWrite(QWidget* owner, const CDriverHold* writer)
{
    if (MayWrite(writer))
        return true;
    TellRefused(owner);
    return false;
}

bool CDriverHold::CheckExchange(QWidget* owner)
{
    if (MayExchange())
        return true;
    TellRefused(owner);
    return false;
}

bool CDriverHold::CheckStart(QWidget* owner, const CDriverHold* writer, const void* recorder)
{
    return CheckWrite(owner, writer) && CheckRecording(owner, recorder);
}

namespace {

// In capture mode 2 the link drops every command but the monitor's request:
// a start now would fail in silence, or switch the mode under the recording
// and leave the driver's monitor on. TRUE when it may go.
bool CheckRecordingKeeps(QWidget* owner, CMSCommDlg& link)
{
    if (!link.HasRecording()) {
        // Nobody records in it: it is nobody's to keep.
        link.EndRecording();
        return true;
    }
    const QString text = Format(LoadStringId(CDriverHold::IDS_RECORDING_ELSEWHERE), link.RecordingWindowName());
    RvMessageBoxId(owner, CDriverHold::IDS_RECORDING_ELSEWHERE, text, QString(), MB_OK | MB_ICONWARNING);
    return false;
}

} // namespace

bool CDriverHold::CheckRecording(QWidget* owner, const void* recorder)
{
    CMSCommDlg* link = GetCommDlg();
    if (!link || link->GetRecvMode() != 2 || link->IsRecordingOwner(recorder))
        return true;
    return CheckRecordingKeeps(owner, *link);
}

bool CDriverHold::CheckRecordingOutside(QWidget* owner, const QWidget* window)
{
    CMSCommDlg* link = GetCommDlg();
    if (!link || link->GetRecvMode() != 2 || link->IsRecordingWithin(window))
        return true;
    return CheckRecordingKeeps(owner, *link);
}

void CDriverHold::SetChangeListener(std::function<void()> listener) { Listener() = std::move(listener); }
