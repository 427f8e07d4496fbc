#pragma once
// Raised by CArchive: reading past the end of the data, a length that cannot
// be right, writing to a loading archive and the like.
#include "platform/Exception.h"

class CArchiveException : public CException {
public:
    enum {
        none,
        genericException,
        readOnly,   // a write to an archive that is loading
        endOfFile,  // the data ended inside a value
        writeOnly,  // a read from an archive that is storing
        badIndex,   // a count or length that the data cannot hold
        badClass,
        badSchema,
    };
    static constexpr int generic = genericException;

    explicit CArchiveException(int cause = none, const QString& fileName = QString())
        : m_cause(cause), m_strFileName(fileName) {}

    BOOL GetErrorMessage(QString& message, UINT* pnHelpContext = nullptr) const override;
    const char* what() const noexcept override { return "CArchiveException"; }

    int m_cause;
    QString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, const QString& fileName = QString());
