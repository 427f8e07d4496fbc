#pragma once
// The speed waveform sub-document until the waveform pages supply theirs.
// It holds no data yet: it resets and carries the driver type, keeps no
// container record, and opens or saves no file of its own.
#include "shell/SpeedSubDoc.h"
#include "driver/RvTypeSpeedMng.h"

class CEmptySpeedDoc : public CSpeedSubDoc {
public:
    CEmptySpeedDoc();
    ~CEmptySpeedDoc() override;

    BOOL HasContainerRecord() const override { return FALSE; }
    BOOL OnOpenDocument(const QString& path) override;
    BOOL OnSaveDocument(const QString& path) override;
    void RefreshTypeMng() override;
    BOOL SaveNumberedFiles(const QString& path) override;

    CRvTypeSpeedMng m_typeMng;
};
