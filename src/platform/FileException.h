#pragma once
// Raised by CFile and CMemFile when the operating system refuses an operation.
#include "platform/Exception.h"

class CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };
    static constexpr int generic = genericException;

    explicit CFileException(int cause = none, LONG lOsError = -1, const QString& fileName = QString())
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(fileName) {}

    BOOL GetErrorMessage(QString& message, UINT* pnHelpContext = nullptr) const override;
    const char* what() const noexcept override { return "CFileException"; }

    // The cause that fits an errno value.
    static int OsErrorToException(LONG lOsError);

    int m_cause;
    LONG m_lOsError;  // errno, -1 when not known
    QString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, const QString& fileName = QString());
