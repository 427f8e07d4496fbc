#pragma once
// The FFT sub-document, as far as the settings document needs it.
// It holds no data yet: it resets and carries the driver type, keeps no
// container record, and opens or saves no file of its own.
#include "shell/FFTSubDoc.h"
#include "driver/RvTypeFFTMng.h"

class CEmptyFFTDoc : public CFFTSubDoc {
public:
    CEmptyFFTDoc();
    ~CEmptyFFTDoc() override;

    BOOL HasContainerRecord() const override { return FALSE; }
    BOOL OnOpenDocument(const QString& path) override;
    BOOL OnSaveDocument(const QString& path) override;
    void RefreshTypeMng() override;
    BOOL SaveNumberedFiles(const QString& path) override;

    CRvTypeFFTMng m_typeMng;
};
