#pragma once
// Shared helpers that need the main window: the always-enabled command
// update, enabling the main window, and the work folders of the documents.
#include "platform/Types.h"
#include <QString>

class CCmdUI;

// Enables the command it is asked about (for commands, such as drop-down
// group buttons, that have no handler of their own).
void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
// Enables or disables the main window; nonzero when it was disabled before,
// 0 without a main window.
BOOL EnableMainWindow(BOOL bEnable);

// Work folder + "/AIGain/", "/RvSpeedWav/" or "/RvFFTWav/". fromApplication 1:
// the folder of the document window made last; otherwise that of the active
// document window (empty when there is none). Nothing is created.
QString GetAIGainFolder(int fromApplication);
QString GetSpeedWaveFolder(int fromApplication);
QString GetFFTWaveFolder(int fromApplication);
