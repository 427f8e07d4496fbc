#pragma once
// What the settings document uses of the FFT data (sub-document 2).
#include "shell/SubDocument.h"
#include <QString>
#include <QStringList>

class CFFTSubDoc : public CSubDocument {
public:
    QString m_strDriverType;
    // Applies m_strDriverType to the FFT type manager.
    virtual void RefreshTypeMng() = 0;
    // Saves the ten slots as numbered files beside path ("fft(1).rvf"), those
    // of them in files only (the files a question named before the save).
    virtual BOOL SaveNumberedFiles(const QString& path, const QStringList& files) = 0;
    // All the files NumberedFilePaths names.
    BOOL SaveNumberedFiles(const QString& path) { return SaveNumberedFiles(path, NumberedFilePaths(path)); }
    // The files SaveNumberedFiles would write for path, so that the save
    // dialog can ask about them first; none by default.
    virtual QStringList NumberedFilePaths(const QString& path) const
    {
        Q_UNUSED(path);
        return {};
    }
};
