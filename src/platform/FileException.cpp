/*
 * Maps errno values to CFileException causes, turns a cause into a message that names the file,
 * and raises the exception. OsErrorToException gives a cause for m_cause, GetErrorMessage reads
 * m_cause and m_strFileName, and AfxThrowFileException builds one from its arguments and throws
 * it.
 */
#include "platform/FileException.h"
#include <cerrno>

int CFileException::OsErrorToException(LONG lOsError)
{
    // Several errno values share one cause: EROFS and EISDIR both give accessDenied. Any value not
    // listed, the unknown -1 among them, gives genericException, and only 0 gives none.
    switch (lOsError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

BOOL CFileException::GetErrorMessage(QString& message, UINT* pnHelpContext) const
{
    // The help context, when asked for, is always 0.
    if (pnHelpContext)
        *pnHelpContext = 0;
    // An empty file name reads as "an unnamed file", so every message names something.
    const QString file = m_strFileName.isEmpty() ? QStringLiteral("an unnamed file") : m_strFileName;
    switch (m_cause) {
    // The only cause that leaves the message empty and returns FALSE.
    case none:
        message.clear();
        return FALSE;
    case fileNotFound:
        message = QStringLiteral("%1 was not found.").arg(file);
        break;
    case badPath:
        message = QStringLiteral("%1 contains an invalid path.").arg(file);
        break;
    case tooManyOpenFiles:
        message = QStringLiteral("%1 could not be opened because there are too many open files.").arg(file);
        break;
    case accessDenied:
        message = QStringLiteral("Access to %1 was denied.").arg(file);
        break;
    case invalidFile:
        message = QStringLiteral("An invalid file handle was associated with %1.").arg(file);
        break;
    case removeCurrentDir:
        message = QStringLiteral("%1 could not be removed because it is the current directory.").arg(file);
        break;
    case directoryFull:
        message = QStringLiteral("%1 could not be created because the directory is full.").arg(file);
        break;
    case badSeek:
        message = QStringLiteral("Seek failed on %1.").arg(file);
        break;
    case hardIO:
        message = QStringLiteral("A hardware I/O error was reported while accessing %1.").arg(file);
        break;
    case sharingViolation:
        message = QStringLiteral("A sharing violation occurred while accessing %1.").arg(file);
        break;
    case lockViolation:
        message = QStringLiteral("A locking violation occurred while accessing %1.").arg(file);
        break;
    case diskFull:
        message = QStringLiteral("Disk full while accessing %1.").arg(file);
        break;
    case endOfFile:
        message = QStringLiteral("An attempt was made to access %1 past its end.").arg(file);
        break;
    // Reached by genericException, which has no case of its own, and by any cause outside the
    // enum.
    default:
        message = QStringLiteral("An unexpected error occurred while accessing %1.").arg(file);
        break;
    }
    return TRUE;
}

void AfxThrowFileException(int cause, LONG lOsError, const QString& fileName)
{
    // Thrown by value; lOsError stays -1 and the name empty unless the caller passes them.
    throw CFileException(cause, lOsError, fileName);
}
