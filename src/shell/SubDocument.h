#pragma once
// Base of the settings document's sub-documents: a framework document that
// may or may not keep a record in the container file.
#include "platform/Document.h"

class CSubDocument : public CDocument {
public:
    // FALSE for a sub-document whose container record does not exist yet: the
    // container then gets no section for it and a stored section is not read.
    virtual BOOL HasContainerRecord() const { return TRUE; }
};
