/*
 * Starts the speed page's two tuning commands, each only when there is a speed document and a link
 * and CDriverHold allows a write. Both pass the page's reconnect, its driver identity read and its
 * status text to the tuning code as callbacks. The semi-automatic test also starts the page's
 * monitor capture and polls whether it has finished. While it runs, the capture's captureEnded
 * signal closes the receiving box.
 */
#include "waveform/SpeedPageTuning.h"

#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "waveform/AutoTuningSequence.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/SemiAutoTuning.h"

namespace {
constexpr UINT IDS_RECEIVING_BOX = 3004;
} // namespace

void CSpeedPageTuning::OnAutoTuning(CSpeedCapture::Page& page, CSpeedCapture& capture, CMSCommDlg* link)
{
    CRvSpeedDoc* doc = page.GetSpeedDoc();
    if (!doc || !link || !CDriverHold::CheckWriteAlone(page.GetOwner()))
        return;
    CAutoTuningSequence::RunOnSpeedPage(
        *doc, *link, page.GetOwner(), [&page] { page.Reconnect(nullptr); },
        [&capture] { capture.ReadDriverIdentity(); },
        [&page](const QString& text) { page.SetItemText(CSpeedCapture::IDC_STATUS, text); });
}

void CSpeedPageTuning::OnSemiAutoTuning(CSpeedCapture::Page& page, CSpeedCapture& capture, CMSCommDlg* link)
{
    CRvSpeedDoc* doc = page.GetSpeedDoc();
    if (!doc || !link || !CDriverHold::CheckWriteAlone(page.GetOwner()))
        return;
    CSemiAutoTuning::Hooks hooks;
    hooks.owner = page.GetOwner();
    hooks.setStatus = [&page](const QString& text) { page.SetItemText(CSpeedCapture::IDC_STATUS, text); };
    hooks.reconnect = [&page] { page.Reconnect(nullptr); };
    hooks.identify = [&capture] { capture.ReadDriverIdentity(); };
    hooks.startMonitor = [&capture] {
        capture.OnMonitorStart();
        // The monitor counts as started only when its start was not cancelled.
        return CSpeedCapture::MonitorStartCancelled() == 0;
    };
    // Both passes are in; a capture that is no longer running (the link was
    // lost, the page was left) is not waited for either.
    hooks.captureFinished = [&capture, link] {
        return (link->GetRecvMode() == 0 && capture.GetCapturePhase() == 1) || !capture.IsCapturing();
    };
    // Connected only for the test's length: once Run returns, the disconnect stops later captures
    // from closing message boxes.
    const QMetaObject::Connection closing =
        QObject::connect(&capture, &CSpeedCapture::captureEnded, &capture, [] { CloseReceivingBox(); });
    CSemiAutoTuning(*link, doc->GetTypeMng(), std::move(hooks)).Run();
    QObject::disconnect(closing);
}

void CSpeedPageTuning::CloseReceivingBox()
{
    // The box is identified by its text, string 3004 from the string table.
    EndShownMessageBox(LoadStringId(IDS_RECEIVING_BOX));
}
