#pragma once
// Shared helpers that need the main window: the always-enabled command
// update, enabling the main window, the status bar's driver-type pane, and
// the work folders of the documents.
#include "platform/Types.h"
#include <QString>

class CCmdUI;

// Enables the command it is asked about (for commands, such as drop-down
// group buttons, that have no handler of their own).
void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
// A box's or a capture's hold on the main window while it works: disabled
// (bEnable FALSE) until it lets go (TRUE). The window is enabled only when
// nothing else holds it (a score table), see CMainFrame::SetBusyHold.
// Nonzero when the main window was disabled before, 0 without a main window.
BOOL EnableMainWindow(const void* holder, BOOL bEnable);
// A page going away: once its window has gone, and no document window is
// left, the status bar's driver-type pane shows none (string 5011). The window
// list is asked later because a window being destroyed is half in it still.
void BlankTypePaneAfterLastWindow();

// Work folder + "/AIGain/", "/RvSpeedWav/" or "/RvFFTWav/". fromApplication 1:
// the folder of the document window made last; otherwise that of the active
// document window (empty when there is none). Nothing is created.
QString GetAIGainFolder(int fromApplication);
QString GetSpeedWaveFolder(int fromApplication);
QString GetFFTWaveFolder(int fromApplication);
