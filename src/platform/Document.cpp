/*
 * Implements the document life cycle on top of the subclass's Serialize: opening runs it over a
 * CFile in load mode, saving runs it over a CMemFile whose bytes then replace the target through
 * QSaveFile. Both keep the modified flag and turn any CException into a message box through
 * ReportSaveLoadException. SaveModified asks before a modified document closes and saves through
 * DoFileSave, which uses the stored path.
 */
#include "platform/Document.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MemFile.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/UserFiles.h"

#include <QFileInfo>
#include <QSaveFile>

CDocument::CDocument() = default;
CDocument::~CDocument() = default;

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const QString& path)
{
    if (RefuseSpecialFile(path))
        return FALSE;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
        ReportSaveLoadException(path, &error, FALSE);
        return FALSE;
    }
    // Contents are emptied only once the file opened, so a failed open leaves the document as it
    // was; during Serialize it counts as modified, and only a completed load clears the flag.
    DeleteContents();
    SetModifiedFlag(TRUE);
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (const CException& e) {
        // Half-read contents are dropped so the document is never left partly loaded.
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(path, &e, FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const QString& path)
{
    // The new file would take the place of a pipe, a socket or a device.
    if (RefuseSpecialFile(path))
        return FALSE;
    try {
        // Serialise into memory under the target's name (documents choose
        // their record form from it), then replace the file in one step.
        CMemFile memory;
        memory.SetFilePath(path);
        CArchive ar(&memory, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        // QSaveFile writes to a temporary file and renames it over the target on commit; a failed
        // open, short write or commit throws accessDenied, which the catch below reports.
        const QByteArray bytes = memory.Detach();
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw CFileException(CFileException::accessDenied, -1, path);
    } catch (const CException& e) {
        ReportSaveLoadException(path, &e, TRUE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    const QString prompt = LoadStringId(kAskToSave).arg(GetTitle());
    // Any answer other than Cancel or Yes, that is No, lets the document close unsaved.
    switch (RvMessageBoxId(nullptr, kAskToSave, prompt, QString(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // With no stored path DoFileSave returns FALSE, so the close is stopped.
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    return m_strPathName.isEmpty() ? FALSE : OnSaveDocument(m_strPathName);
}

void CDocument::SetPathName(const QString& path, BOOL)
{
    m_strPathName = path;
    // The title is the last path component: "/data/run.cfg" gives "run.cfg".
    m_strTitle = QFileInfo(path).fileName();
}

void CDocument::ReportSaveLoadException(const QString&, const CException* e, BOOL bSaving)
{
    QString text;
    if (const auto* ae = dynamic_cast<const CArchiveException*>(e)) {
        // These four archive causes read as a format error; any other archive cause leaves the
        // text empty and gets the generic failure text below.
        if (ae->m_cause == CArchiveException::badIndex || ae->m_cause == CArchiveException::endOfFile
            || ae->m_cause == CArchiveException::badClass || ae->m_cause == CArchiveException::badSchema)
            text = QStringLiteral("Unexpected file format.");
    } else if (e) {
        e->GetErrorMessage(text);
    }
    if (text.isEmpty())
        text = bSaving ? QStringLiteral("Failed to save document.") : QStringLiteral("Failed to open document.");
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}
