/*
 * Words a CArchiveException for the user, and throws one for code that has no archive at hand.
 */
#include "platform/ArchiveException.h"

namespace {
// An empty name, which Throw passes once the archive's file is detached, reads as a phrase instead
// of leaving a gap.
QString FileLabel(const QString& fileName)
{
    return fileName.isEmpty() ? QStringLiteral("an unnamed file") : fileName;
}
}

// Only none gives FALSE with an empty message; every other cause, unknown ones through default,
// gives TRUE and a sentence naming the file. The help context is always 0.
BOOL CArchiveException::GetErrorMessage(QString& message, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    const QString file = FileLabel(m_strFileName);
    switch (m_cause) {
    case none:
        message.clear();
        return FALSE;
    case readOnly:
        message = QStringLiteral("Tried to write to %1 while it was being read.").arg(file);
        break;
    case endOfFile:
        message = QStringLiteral("Unexpected end of file while reading %1.").arg(file);
        break;
    case writeOnly:
        message = QStringLiteral("Tried to read from %1 while it was being written.").arg(file);
        break;
    case badIndex:
        message = QStringLiteral("Unexpected file format in %1.").arg(file);
        break;
    case badClass:
        message = QStringLiteral("Invalid object found while reading %1.").arg(file);
        break;
    case badSchema:
        message = QStringLiteral("%1 was written by a newer version of the program.").arg(file);
        break;
    default:
        message = QStringLiteral("An error occurred while accessing %1.").arg(file);
        break;
    }
    return TRUE;
}

void AfxThrowArchiveException(int cause, const QString& fileName)
{
    throw CArchiveException(cause, fileName);
}
