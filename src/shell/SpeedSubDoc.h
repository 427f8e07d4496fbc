#pragma once
// What the settings document uses of the speed waveform (sub-document 1).
#include "shell/SubDocument.h"
#include <QString>

class CSpeedSubDoc : public CSubDocument {
public:
    QString m_strDriverType;
    // Applies m_strDriverType to the speed type manager.
    virtual void RefreshTypeMng() = 0;
    // Saves the graphs as numbered files beside path ("wave(3).rvs"); the
    // result of the last save, 1 when there was nothing to save.
    virtual BOOL SaveNumberedFiles(const QString& path) = 0;
};
