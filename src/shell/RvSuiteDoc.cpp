/*
 * Keeps one settings document whose sub-documents are stored together as sections of a container,
 * read and written through CRvSuiteFileAccess. Serialize maps sections 1 to 6 onto the
 * sub-documents and keeps sections that have no record as raw bytes. Both SetDriverTypeAll and the
 * read path put every sub-document on one driver type. Save and Save As choose a container, a text
 * file or numbered sub-document files by the kind of path, taking the page and the path from the
 * prompt the main window installs.
 */
#include "shell/RvSuiteDoc.h"
#include "driver/RvTypeMng.h"
#include "platform/Archive.h"
#include "platform/FileDialogs.h"
#include "shell/CheckSubDoc.h"
#include "shell/EditDataSubDoc.h"
#include "shell/FFTSubDoc.h"
#include "shell/RecentFileList.h"
#include "shell/RvDocManager.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvInfoDoc.h"
#include "shell/RvSettingDoc.h"
#include "shell/RvSuiteFileAccess.h"
#include "shell/SpeedSubDoc.h"
#include "shell/TuningSubDoc.h"
#include "shell/common/Utilities.h"
#include "shell/View.h"

#include <algorithm>

namespace {

CRvSuiteDoc::SaveAsPrompt& ThePrompt()
{
    static CRvSuiteDoc::SaveAsPrompt prompt;
    return prompt;
}

} // namespace

void CRvSuiteDoc::SetSaveAsPrompt(SaveAsPrompt prompt) { ThePrompt() = std::move(prompt); }

CRvSuiteDoc::CRvSuiteDoc() = default;

CRvSuiteDoc::~CRvSuiteDoc()
{
    // Iterates over a copy so the loop stays valid if detaching a view changes m_views.
    for (CView* view : std::vector<CView*>(m_views))
        view->SetDocument(nullptr);
}

void CRvSuiteDoc::AddView(CView* view)
{
    // Null and already listed views are ignored, so each view is updated at most once.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CRvSuiteDoc::RemoveView(CView* view) { std::erase(m_views, view); }

void CRvSuiteDoc::UpdateAllViews(CView* pSender, qintptr lHint)
{
    // A view may go away while another one updates (a page closing); work on a copy.
    const std::vector<CView*> views = m_views;
    // Skips the sender and any view that left m_views during an earlier view's update.
    for (CView* view : views)
        if (view != pSender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(pSender, lHint);
}

BOOL CRvSuiteDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    // Every sub-document is reset and the kept raw sections are dropped, so a new document writes
    // none of an old file's unknown sections.
    for (int i = 0; i < CSubDocSet::kCount; ++i)
        m_subDocs.GetAt(i)->OnNewDocument();
    for (QByteArray& kept : m_keptSections)
        kept.clear();
    return TRUE;
}

void CRvSuiteDoc::Serialize(CArchive& ar)
{
    CRvSuiteFileAccess access;
    if (ar.IsStoring()) {
        access.SetVersionText(QStringLiteral("Ver 2.30"));
        access.ClearWriteSections();
        // Sections are produced in id order 1 to 6. A kept raw section goes back byte for byte,
        // and an id with neither a record nor kept bytes is left out.
        for (int id = 1; id <= 6; ++id) {
            // A sub-document without a record of its own gets no section.
            if (m_subDocs.HasSectionRecord(id)) {
                m_subDocs.SerializeSection(access.OpenSectionForWrite(id), id);
            } else if (!m_keptSections[id].isEmpty()) {
                CArchive* section = access.OpenSectionForWrite(id);
                section->Write(m_keptSections[id].constData(), static_cast<UINT>(m_keptSections[id].size()));
            }
        }
        // Write returns 1 on any failure, which becomes a badIndex archive exception.
        if (access.Write(ar) == 1)
            AfxThrowArchiveException(CArchiveException::badIndex);
        return;
    }

    if (access.Read(ar) != 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (int id = 1; id <= 6; ++id) {
        // Each id starts with no kept bytes. A present section with a record is read by its
        // sub-document; any other id resets its sub-document and, if the section exists, keeps its
        // bytes, read in 4096-byte pieces until Read returns 0.
        m_keptSections[id].clear();
        CArchive* section = access.FindSection(id);
        if (section && m_subDocs.HasSectionRecord(id)) {
            m_subDocs.SerializeSection(section, id);
            continue;
        }
        m_subDocs.ResetSection(id);
        if (section) {
            char buffer[4096];
            while (const UINT n = section->Read(buffer, sizeof buffer))
                m_keptSections[id].append(buffer, static_cast<qsizetype>(n));
        }
    }

    // The pages that are not stored follow the edit data's driver type.
    const QString type = m_subDocs.EditData()->m_strDriverType;
    CTuningSubDoc* tuning = m_subDocs.Tuning();
    tuning->m_strDriverType = type;
    tuning->GetTypeMng().SetTypeByName(type);
    tuning->GetTypeMng().SyncEditType();
    CRvSettingDoc* setting = m_subDocs.Setting();
    setting->m_strDriverType = type;
    setting->GetTypeMng().SetTypeByName(type);
    setting->GetTypeMng().SyncEditType();
}

void CRvSuiteDoc::SetWorkFolder(const QString& folder)
{
    m_strWorkFolder = folder;
    for (int i = 0; i < CSubDocSet::kCount; ++i)
        m_subDocs.GetAt(i)->SetWorkFolder(folder);
}

void CRvSuiteDoc::SetDriverTypeAll(const QString& type)
{
    // The manager and the edit data, speed, FFT and both check documents get the type plus their
    // own refresh. Tuning and setting get only SetTypeByName, without the SyncEditType that
    // Serialize adds.
    CRvDocManager* manager = GetRvDocManager();
    manager->SetDriverTypeText(type);
    manager->GetTypeMng().SetTypeByName(type);

    CEditDataSubDoc* editData = m_subDocs.EditData();
    editData->m_strDriverType = type;
    editData->UpdateTypeManager();

    CSpeedSubDoc* speed = m_subDocs.Speed();
    speed->m_strDriverType = type;
    speed->RefreshTypeMng();

    CFFTSubDoc* fft = m_subDocs.FFT();
    fft->m_strDriverType = type;
    fft->RefreshTypeMng();

    CCheckSubDoc* ioCheck = m_subDocs.IOCheck();
    ioCheck->m_strDriverType = type;
    ioCheck->UpdateType();

    CCheckSubDoc* resolverCheck = m_subDocs.ResolverCheck();
    resolverCheck->m_strDriverType = type;
    resolverCheck->UpdateType();

    CTuningSubDoc* tuning = m_subDocs.Tuning();
    tuning->m_strDriverType = type;
    tuning->GetTypeMng().SetTypeByName(type);

    CRvSettingDoc* setting = m_subDocs.Setting();
    setting->m_strDriverType = type;
    setting->GetTypeMng().SetTypeByName(type);
}

void CRvSuiteDoc::OnFileSave()
{
    // A path that is already a setting file is saved in place; any other path goes through Save
    // As.
    if (IsSettingFile(GetPathName()))
        OnSaveDocument(GetPathName());
    else
        OnFileSaveAs();
}

BOOL CRvSuiteDoc::DoFileSave()
{
    if (IsSettingFile(GetPathName()))
        return OnSaveDocument(GetPathName());
    // Only the container keeps all the work of the window.
    const QString filter = CRvDocTemplate::TemplateString().section(u'\n', 3, 3);
    // A window titled with the file it was filled from proposes that name as a container.
    QString name = GetTitle();
    // A title such as "run.txt" proposes "run", while a title that is itself a setting file keeps
    // its extension.
    if (!IsSettingFile(name) && name.contains(u'.'))
        name = name.left(name.lastIndexOf(u'.'));
    CFileDialog dlg(FALSE, QStringLiteral("rva"), name, OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_OVERWRITEPROMPT,
                    filter + QStringLiteral("|*.rva||"));
    // Any other name becomes a container: "x.txt" is written as "x.txt.rva",
    // and that is the file the dialog asks about replacing.
    dlg.SetFinalPath([](const QString& path) { return IsSettingFile(path) ? path : path + QStringLiteral(".rva"); });
    if (dlg.DoModal() != IDOK)
        return FALSE;
    return SaveContainerAs(dlg.GetPathName());
}

BOOL CRvSuiteDoc::SaveContainerAs(const QString& path)
{
    if (!OnSaveDocument(path))
        return FALSE;
    SetPathName(path, TRUE);
    CRecentFileList::Instance().Add(path);
    return TRUE;
}

void CRvSuiteDoc::OnFileSaveAs()
{
    const SaveAsPrompt& prompt = ThePrompt();
    // Without a page provider the page kind is -1, and without askPath the choice is empty, so
    // nothing is saved.
    const int pageKind = prompt.activePageKind ? prompt.activePageKind() : -1;
    const SaveAsChoice choice = prompt.askPath ? prompt.askPath(*this, pageKind) : SaveAsChoice{};
    // The files asked about are the files written, whatever a capture that
    // ended during the question added.
    if (!choice.path.isEmpty())
        SaveAsPath(choice.path, pageKind, &choice.written);
}

void CRvSuiteDoc::SaveAsPath(const QString& path, int pageKind, const QStringList* written)
{
    // Only a setting-file path becomes the document's path and a recent file; text and other kinds
    // are written from the sub-documents.
    if (IsSettingFile(path)) {
        SaveContainerAs(path);
    } else if (IsTextFile(path)) {
        m_subDocs.SaveAsTextForPage(path, pageKind, written);
    } else {
        m_subDocs.SaveSubDocument(path, GetDocKindFromExt(path), written);
    }
}

QStringList CRvSuiteDoc::SaveAsPaths(const QString& path, int pageKind) const
{
    // Follows the same choice of kind as SaveAsPath, so the files named here are the ones it
    // writes.
    if (IsSettingFile(path))
        return {path};
    if (IsTextFile(path))
        return m_subDocs.TextPathsForPage(path, pageKind);
    return m_subDocs.SubDocumentPaths(path, GetDocKindFromExt(path));
}
