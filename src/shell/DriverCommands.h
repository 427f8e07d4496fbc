#pragma once
// The ribbon's commands that use the driver, whichever window or page carries
// them out: writers write to it or start a capture or a tuning run, readers
// only read it. While a run or a score table holds the driver (CDriverHold)
// the main window shows the writers disabled and refuses them; while a run
// holds it, or another window's operation has the link, every one of them is
// refused with a word before anything is sent. The port commands, the page
// buttons and the score table command are never among them.
#include "platform/Types.h"

#include <initializer_list>

enum class DriverUse { None, Reads, Writes };

void MarkDriverWriterCommands(std::initializer_list<UINT> ids);
void MarkDriverReaderCommands(std::initializer_list<UINT> ids);
DriverUse DriverCommandUse(UINT id);
