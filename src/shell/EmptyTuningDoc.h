#pragma once
// The tuning status page's sub-document, as far as the settings document needs it.
// It holds no data yet: it resets and carries the driver type, keeps no
// container record, and opens or saves no file of its own.
#include "shell/TuningSubDoc.h"
#include "driver/RvTypeSBookMng.h"

class CEmptyTuningDoc : public CTuningSubDoc {
public:
    CEmptyTuningDoc();
    ~CEmptyTuningDoc() override;

    BOOL HasContainerRecord() const override { return FALSE; }
    BOOL OnOpenDocument(const QString& path) override;
    BOOL OnSaveDocument(const QString& path) override;
    CRvTypeMng& GetTypeMng() override { return m_typeMng; }

    CRvTypeSBookMng m_typeMng;
};
