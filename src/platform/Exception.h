#pragma once
// Base of the framework-style exceptions that file and archive code throws.
// They are thrown by value and caught by reference (catch (CException& e)),
// so a handler that swallows one has nothing left to delete.
#include "platform/Types.h"
#include <QString>
#include <exception>

class CException : public std::exception {
public:
    ~CException() override = default;

    // The text a user would be shown for this exception; FALSE when there is none.
    virtual BOOL GetErrorMessage(QString& message, UINT* pnHelpContext = nullptr) const
    {
        Q_UNUSED(pnHelpContext);
        message.clear();
        return FALSE;
    }
    QString ErrorMessage() const
    {
        QString text;
        GetErrorMessage(text);
        return text;
    }
    const char* what() const noexcept override { return "CException"; }
};
