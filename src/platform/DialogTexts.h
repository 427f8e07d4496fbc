#pragma once
// Window and control texts of the dialogs. The loaded language module may carry
// them in its dialogs/ folder (":/module/dialogs/*.tsv"), one text a line:
//     dialogId<TAB>controlId<TAB>text
// controlId 0 is the window caption. Static texts without an id of their own
// are numbered -1, -2, ... in the order the dialog lays them out. "#" starts a
// comment line; the text may hold the escapes \n \r \t \\.
// Without a module entry the dialog's own compiled-in text (the fallback) is used.
#include <QString>
#include <functional>

QString DialogText(int dialogId, int controlId, const QString& fallback = QString());

// Sees every lookup with the text the code would fall back to (the checks of
// the language modules collect what the dialogs ask for). Empty: none.
using DialogTextObserver = std::function<void(int dialogId, int controlId, const QString& fallback)>;
void SetDialogTextObserver(DialogTextObserver observer);
