#pragma once
// What the settings document uses of the I/O check and the resolver check
// (sub-documents 3 and 4).
#include "shell/SubDocument.h"
#include <QString>

class CCheckSubDoc : public CSubDocument {
public:
    QString m_strDriverType;
    // Applies m_strDriverType to the document's type manager.
    virtual void UpdateType() = 0;
};
