#pragma once
// The tuning status page's document (sub-document 6): only the driver type of
// the window and its type manager. Nothing of the page is kept in any file:
// the container gets no section for it, and saving it on its own is refused.
#include "driver/RvTypeSBookMng.h"
#include "shell/TuningSubDoc.h"

class CRvThuningDoc : public CTuningSubDoc {
public:
    CRvThuningDoc();
    ~CRvThuningDoc() override;

    // Takes the remembered driver type of the program when it is a known one,
    // else "P type", and makes the parameter information of that series.
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    BOOL HasContainerRecord() const override { return FALSE; }
    BOOL OnOpenDocument(const QString& path) override;
    // The page has nothing to write: a save (a ".txt" Save As while the page
    // is shown) fails with the framework's save message and writes no file.
    BOOL OnSaveDocument(const QString& path) override;
    CRvTypeMng& GetTypeMng() override { return m_typeMng; }

    CRvTypeSBookMng m_typeMng;
};
