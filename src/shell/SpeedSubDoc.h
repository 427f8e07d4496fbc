#pragma once
// What the settings document uses of the speed waveform (sub-document 1).
#include "shell/SubDocument.h"
#include <QString>
#include <QStringList>

class CSpeedSubDoc : public CSubDocument {
public:
    QString m_strDriverType;
    // Applies m_strDriverType to the speed type manager.
    virtual void RefreshTypeMng() = 0;
    // Saves the graphs as numbered files beside path ("wave(3).rvs"), those
    // of them in files only: the files a question named before the save, so
    // a capture that ends meanwhile adds none. The result of the last save,
    // 1 when there was nothing to save.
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
