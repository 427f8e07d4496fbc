#pragma once
// Stand-in for the edit data until its own class replaces it. It holds no
// data yet: on New it takes the remembered driver type and passes it to its
// type manager; it keeps no container record and opens or saves no file.
#include "shell/EditDataSubDoc.h"
#include "driver/RvTypeSBookMng.h"

class CSBookWinDoc : public CEditDataSubDoc {
public:
    CSBookWinDoc();
    ~CSBookWinDoc() override;

    BOOL HasContainerRecord() const override { return FALSE; }
    BOOL OnOpenDocument(const QString& path) override;
    BOOL OnSaveDocument(const QString& path) override;
    BOOL OnNewDocument() override;
    void UpdateTypeManager() override;

    CRvTypeSBookMng m_typeMng;
};
