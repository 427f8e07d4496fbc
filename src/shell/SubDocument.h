#pragma once
// Base of the settings document's sub-documents: a framework document that
// may or may not keep a record in the container file.
#include "platform/Document.h"

#include <QString>

class CSubDocument : public CDocument {
public:
    // FALSE for a sub-document that keeps no record in the container file
    // (the information and tuning status pages): the container then gets no
    // section for it and a stored section is not read.
    virtual BOOL HasContainerRecord() const { return TRUE; }

    // The work folder of the document window this sub-document belongs to
    // (empty when there is none). Temporary files of a sub-document go
    // there, never into another window's folder.
    virtual void SetWorkFolder(const QString& folder) { m_strWorkFolder = folder; }
    const QString& GetWorkFolder() const { return m_strWorkFolder; }

private:
    QString m_strWorkFolder;
};
