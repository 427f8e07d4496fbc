#pragma once
// The resolver check sub-document, as far as the settings document needs it.
// It holds no data yet: it resets and carries the driver type, keeps no
// container record, and opens or saves no file of its own.
#include "shell/CheckSubDoc.h"
#include "driver/RvTypeMng.h"

class CEmptyResolverCheckDoc : public CCheckSubDoc {
public:
    CEmptyResolverCheckDoc();
    ~CEmptyResolverCheckDoc() override;

    BOOL HasContainerRecord() const override { return FALSE; }
    BOOL OnOpenDocument(const QString& path) override;
    BOOL OnSaveDocument(const QString& path) override;
    void UpdateType() override;

    CRvTypeMng m_typeMng;
};
