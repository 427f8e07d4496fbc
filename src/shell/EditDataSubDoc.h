#pragma once
// What the settings document uses of the edit data (sub-document 0).
#include "shell/SubDocument.h"
#include <QString>

class CEditDataSubDoc : public CSubDocument {
public:
    QString m_strDriverType;
    // When 1, storing to a ".txt" path writes the NC program text.
    int m_bTextExport = 0;
    // Applies m_strDriverType to the edit data's type manager.
    virtual void UpdateTypeManager() = 0;
};
