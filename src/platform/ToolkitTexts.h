#pragma once
// The toolkit's own texts (the buttons of message boxes, the file dialogs, the
// print preview) in the language of the interface, from the toolkit's
// translations installed with it. English needs none.
#include "platform/StringTable.h"

void UseToolkitTexts(StringLanguage language);
