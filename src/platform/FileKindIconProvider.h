#pragma once
// Icons and type names for the file dialogs' folder lists, taken from each
// entry's name and from its kind as stat reports it (folder, file, link,
// pipe, device), never from its contents. The toolkit's own provider guesses
// the type of a file with an unknown name by reading it, and reading some
// files never ends (/proc/kmsg), which hangs the program.
#include <QFileIconProvider>
#include <QMimeDatabase>

class CFileKindIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    // The icon theme's icon for the type the name gives, else the style's
    // icon for the kind of entry.
    QIcon icon(const QFileInfo& info) const override;
    // A regular file's type by name ("unknown" when no name pattern fits);
    // other entries as the toolkit names them (folder, drive, shortcut).
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase m_types;
};
