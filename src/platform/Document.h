#pragma once
// A small stand-in for the framework document: new, open, save through
// Serialize, the modified flag, path and title. Views and frames are not part of it.
#include "platform/Types.h"
#include <QString>

class CArchive;
class CException;

class CDocument {
public:
    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Empties the document and forgets its path.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; a failure is reported to the user,
    // the contents are emptied and FALSE is returned.
    virtual BOOL OnOpenDocument(const QString& path);
    // Writes the file through Serialize. The file on disk is replaced only
    // when the whole document was written, so a failed save leaves the old
    // file as it was. A failure is reported to the user; FALSE.
    virtual BOOL OnSaveDocument(const QString& path);
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);

    // For a modified document, asks whether to save the changes (Yes, No,
    // Cancel). Yes saves to the document's path, or to one the user chooses
    // when it has none. TRUE when the caller may go on (not modified, No, or
    // saved); FALSE on Cancel or a failed save.
    virtual BOOL SaveModified();

    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    BOOL IsModified() const { return m_bModified; }

    const QString& GetPathName() const { return m_strPathName; }
    // Sets the path and makes its file name the title.
    virtual void SetPathName(const QString& path, BOOL bAddToMRU = TRUE);
    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title) { m_strTitle = title; }

protected:
    // Shows what went wrong while reading or writing a file.
    virtual void ReportSaveLoadException(const QString& path, const CException* e, BOOL bSaving);

private:
    QString m_strPathName;
    QString m_strTitle;
    BOOL m_bModified = FALSE;
};
