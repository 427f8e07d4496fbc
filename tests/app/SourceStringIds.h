#pragma once
// The string ids the program's code asks for, found in its source tree.
#include "platform/Types.h"

#include <QString>
#include <map>

// Ids handed to the string-table and message-box functions and their wrappers
// (LoadStringId, AfxMessageBox, RvMessageBoxId, ViewBox..., Ask...): literal ids, each branch of a "?:",
// the base of "id + offset", named constants, and tables of ids passed by
// name. Each id maps to the first place it was found ("file:line").
std::map<UINT, QString> StringIdsInSource(const QString& sourceDir);
