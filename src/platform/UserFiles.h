#pragma once
// Checks on a file the user named before the program opens or replaces it.
// Opening a named pipe waits until some other process opens its other end,
// and a socket or a device is no document either: such a name is refused,
// whatever dialog it came from.
#include <QString>
#include <QStringList>

class QWidget;

// Whether path names something that exists and is neither a regular file nor
// a folder (a named pipe, a socket, a device), through any links.
bool IsSpecialFile(const QString& path);
// Shows that path cannot be opened or saved, naming it, when IsSpecialFile;
// true when it was refused.
bool RefuseSpecialFile(const QString& path, QWidget* owner = nullptr);
// Whether a file name holds a wildcard character (* or ?). Such a name is a
// pattern only where it names nothing; "[" is an ordinary character.
bool HasWildcard(const QString& fileName);
// "<name> already exists. Do you want to replace it?", Yes or No with No the
// default, when path exists; true when it does not or the user chose Yes.
bool ConfirmReplace(const QString& path, QWidget* owner = nullptr);
// The same for a save that writes several files: one question about those
// that exist (their names one a line when there are several), asked before
// any of them is written.
bool ConfirmReplace(const QStringList& paths, QWidget* owner = nullptr);
