#pragma once
// The edit data of a settings document when the program registered no edit
// data class (tests of the shell alone). It holds no
// data yet: on New it takes the remembered driver type and passes it to its
// type manager; it keeps no container record and opens or saves no file.
#include "shell/EditDataSubDoc.h"
#include "driver/RvTypeSBookMng.h"

class CEmptyEditData : public CEditDataSubDoc {
public:
    CEmptyEditData();
    ~CEmptyEditData() override;

    BOOL HasContainerRecord() const override { return FALSE; }
    BOOL OnOpenDocument(const QString& path) override;
    BOOL OnSaveDocument(const QString& path) override;
    BOOL OnNewDocument() override;
    void UpdateTypeManager() override;

    CRvTypeSBookMng m_typeMng;
};
