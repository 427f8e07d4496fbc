#include "platform/FileKindIconProvider.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMimeType>
#include <QStyle>

namespace {

QIcon StyleIcon(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

} // namespace

QIcon CFileKindIconProvider::icon(const QFileInfo& info) const
{
    // The platform theme's per-file icon is never asked: it may read the file.
    if (info.absoluteFilePath().isEmpty() || info.isRoot())
        return icon(Drive);
    if (info.isDir()) {
        const QIcon folder = QIcon::fromTheme(QStringLiteral("folder"));
        if (!folder.isNull())
            return folder;
        return StyleIcon(info.isSymLink() ? QStyle::SP_DirLinkIcon : QStyle::SP_DirIcon);
    }
    // By extension: a stat for pipes, sockets and devices, the name for the rest.
    const QMimeType mime = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QIcon themed = QIcon::fromTheme(mime.iconName());
    if (!themed.isNull())
        return themed;
    if (info.isFile())
        return StyleIcon(info.isSymLink() ? QStyle::SP_FileLinkIcon : QStyle::SP_FileIcon);
    return QIcon();
}

QString CFileKindIconProvider::type(const QFileInfo& info) const
{
    // The toolkit reads nothing for entries that are not regular files.
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mime = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}
