#include "shell/FrameUtilities.h"

#include "platform/CommandRegistry.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/RvSuiteApp.h"

void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

BOOL EnableMainWindow(BOOL bEnable)
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return 0;
    const BOOL wasDisabled = main->isEnabled() ? FALSE : TRUE;
    main->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

namespace {

QString Folder(int fromApplication, const char* sub)
{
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
