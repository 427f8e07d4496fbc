#include "platform/UserFiles.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {
// "%1 already exists.\nDo you want to replace it?"
constexpr UINT kReplaceQuestion = 62440;
// "%1\ncannot be opened or saved: it is not a file but a named pipe, a socket or a device."
constexpr UINT kNotAFile = 62441;
// "The following files already exist:\n%1\nDo you want to replace them?"
constexpr UINT kReplaceSeveral = 62442;
} // namespace

bool IsSpecialFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool RefuseSpecialFile(const QString& path, QWidget* owner)
{
    if (!IsSpecialFile(path))
        return false;
    RvMessageBoxId(owner, kNotAFile, LoadStringId(kNotAFile).arg(QDir::toNativeSeparators(path)), QString(),
                   MB_OK | MB_ICONWARNING);
    return true;
}

bool HasWildcard(const QString& fileName)
{
    return fileName.contains(u'*') || fileName.contains(u'?');
}

bool ConfirmReplace(const QString& path, QWidget* owner) { return ConfirmReplace(QStringList{path}, owner); }

bool ConfirmReplace(const QStringList& paths, QWidget* owner)
{
    // Only a file is replaced; a folder or a pipe under the name is refused
    // where it would be written.
    QStringList existing;
    for (const QString& path : paths)
        if (const QFileInfo info(path); info.isFile())
            existing << info.fileName();
    if (existing.isEmpty())
        return true;
    const UINT id = existing.size() == 1 ? kReplaceQuestion : kReplaceSeveral;
    const QString text = LoadStringId(id).arg(existing.join(u'\n'));
    return RvMessageBoxId(owner, id, text, QString(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
