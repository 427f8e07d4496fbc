#pragma once
// What the settings document uses of the FFT data (sub-document 2).
#include "shell/SubDocument.h"
#include <QString>

class CFFTSubDoc : public CSubDocument {
public:
    QString m_strDriverType;
    // Applies m_strDriverType to the FFT type manager.
    virtual void RefreshTypeMng() = 0;
    // Saves the ten slots as numbered files beside path ("fft(1).rvf").
    virtual BOOL SaveNumberedFiles(const QString& path) = 0;
};
