#pragma once
// The driver information record (sub-document 7): identification texts read
// from the driver, kept in section 6 of the container and nowhere else.
#include "shell/RvInfoRecord.h"
#include "shell/SubDocument.h"

class CMSCommDlg;
class CRvTypeMng;

class CRvInfoDoc : public CSubDocument {
public:
    CRvInfoDoc();
    ~CRvInfoDoc() override;

    // The type code becomes 5; the texts stay.
    BOOL OnNewDocument() override;
    // Writes and reads the record only inside a container.
    void Serialize(CArchive& ar) override;

    // Fills the record from the connected driver; nothing without link or manager.
    void ReadFromDriver(CMSCommDlg* link, CRvTypeMng* typeMng);
    // Copies the record for the dialog; nothing for null.
    void CopyTo(CRvInfoRecord* target) const;

    CRvInfoRecord m_info;
};
