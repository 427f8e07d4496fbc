#pragma once
// A small stand-in for the framework document: new, open, save through
// Serialize, the modified flag, path and title. Views and frames are not part of it.
#include "platform/Types.h"
#include <QString>

class CArchive;
class CException;

class CDocument {
public:
    // "Save changes to %1?"
    static constexpr UINT kAskToSave = 61699;

    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Empties the document and forgets its path.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; a failure is reported to the user,
    // the contents are emptied and FALSE is returned. A named pipe, a socket
    // or a device is refused before anything is read or emptied.
    virtual BOOL OnOpenDocument(const QString& path);
    // Writes the file through Serialize. The file on disk is replaced only
    // when the whole document was written, so a failed save leaves the old
    // file as it was. A failure is reported to the user; FALSE. A named
    // pipe, a socket or a device under that name is refused and left alone.
    virtual BOOL OnSaveDocument(const QString& path);
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);

    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    BOOL IsModified() const { return m_bModified; }

    // Before a modified document is closed: "Save changes to <title>?" with
    // Yes, No and Cancel (string 61699). Yes saves through DoFileSave. TRUE
    // when the document may close; FALSE after Cancel or a save that did not
    // happen. An unmodified document closes without a question.
    virtual BOOL SaveModified();
    // Saves the document in its own form; TRUE when it was saved. Here: under
    // its path, FALSE when it has none.
    virtual BOOL DoFileSave();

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
