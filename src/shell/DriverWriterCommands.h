#pragma once
// The commands that write to the driver or start a capture on it, whichever
// window or page carries them out. While a run or a score table holds the
// driver (CDriverHold), the main window shows them disabled and refuses them;
// reads, the port commands and the score table command are never among them.
#include "platform/Types.h"

#include <initializer_list>

void MarkDriverWriterCommands(std::initializer_list<UINT> ids);
bool IsDriverWriterCommand(UINT id);
