/*
 * Helpers that reach the main window through GetMainFrame: the always-enabled update, the busy
 * hold on the main window, blanking the driver-type pane once no document window is left, and the
 * AIGain, RvSpeedWav and RvFFTWav subfolders of a work folder. Each of them does nothing, or
 * returns 0 or an empty path, when there is no main window.
 */
#include "shell/FrameUtilities.h"

#include "platform/CommandRegistry.h"
#include "platform/StringTable.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/RvSuiteApp.h"

#include <QPointer>
#include <QTimer>

void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

BOOL EnableMainWindow(const void* holder, BOOL bEnable)
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return 0;
    // Read before SetBusyHold changes the window, so the result tells the state the window was in
    // before this hold.
    const BOOL wasDisabled = main->isEnabled() ? FALSE : TRUE;
    main->SetBusyHold(holder, bEnable ? FALSE : TRUE);
    return wasDisabled;
}

void BlankTypePaneAfterLastWindow()
{
    // The QPointer and the timer's context object both cover the main window being destroyed
    // before the queued check runs.
    QPointer<CMainFrame> main = GetMainFrame();
    if (main)
        QTimer::singleShot(0, main, [main] {
            if (main && !main->MDIGetActive())
                main->SetPaneText(1, LoadStringId(5011));
        });
}

namespace {

QString Folder(int fromApplication, const char* sub)
{
    // Only the value 1 takes the application's folder; 0, 2 or any other value takes the active
    // document window's folder.
    if (fromApplication == 1)
        return CChildFrame::SubfolderOf(AfxGetRvSuiteApp().GetWorkFolder(), sub);
    CMainFrame* main = GetMainFrame();
    CChildFrame* child = main ? main->MDIGetActive() : nullptr;
    return child ? CChildFrame::SubfolderOf(child->GetWorkFolder(), sub) : QString();
}

} // namespace

QString GetAIGainFolder(int fromApplication) { return Folder(fromApplication, "AIGain"); }
QString GetSpeedWaveFolder(int fromApplication) { return Folder(fromApplication, "RvSpeedWav"); }
QString GetFFTWaveFolder(int fromApplication) { return Folder(fromApplication, "RvFFTWav"); }
