#include "shell/RvDocTemplate.h"

#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/RecentFileList.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/Utilities.h"

#include <QFileInfo>
#include <memory>

namespace {

QList<CRvDocTemplate*>& Templates()
{
    static QList<CRvDocTemplate*> templates;
    return templates;
}

} // namespace

void AddDocTemplate(CRvDocTemplate* docTemplate)
{
    if (docTemplate && !Templates().contains(docTemplate))
        Templates().append(docTemplate);
}

void RemoveDocTemplate(CRvDocTemplate* docTemplate) { Templates().removeAll(docTemplate); }

QList<CRvDocTemplate*> GetDocTemplates() { return Templates(); }

QString CRvDocTemplate::TemplateString()
{
    return QStringLiteral("RvHomeView\nRvSuite\nRvSuite\nRvSuite Files (*.rva)\n.rva\nRvSuite.Document\nRvSuite Document");
}

CRvSuiteDoc* CRvDocTemplate::OpenDocumentFile(const QString& path, BOOL addToRecentFiles)
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return nullptr;
    auto* doc = new CRvSuiteDoc;
    // The window's folder is named first: reading a file may put temporary
    // files into it, and they belong to this window alone.
    doc->SetWorkFolder(CChildFrame::MakeWorkFolderName());
    if (path.isEmpty()) {
        if (!doc->OnNewDocument()) {
            delete doc;
            return nullptr;
        }
        doc->SetTitle(QStringLiteral("RvSuite%1").arg(++m_nUntitledCount));
    } else {
        if (!doc->OnOpenDocument(path)) {
            DeleteWorkFolder(doc->GetWorkFolder());
            delete doc;
            return nullptr;
        }
        doc->SetPathName(QFileInfo(path).absoluteFilePath(), addToRecentFiles);
        if (addToRecentFiles)
            CRecentFileList::Instance().Add(path);
    }
    if (!main->CreateChildFrame(doc))
        return nullptr;   // the window deleted the document
    return doc;
}

CRvSuiteDoc* CRvDocTemplate::OpenNewDocumentWithFile(const QString& path, int kind)
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return nullptr;
    auto doc = std::make_unique<CRvSuiteDoc>();
    // As for a container: the file's graphs and slots go into this window's
    // folder while it is read, so the folder is named first.
    doc->SetWorkFolder(CChildFrame::MakeWorkFolderName());
    if (!doc->OnNewDocument() || !doc->m_subDocs.OpenSubDocument(path, kind)) {
        DeleteWorkFolder(doc->GetWorkFolder());
        return nullptr;   // the sub-document has reported why
    }
    // The window shows the file's name; the document still has no container
    // path, so Save asks where to write the container.
    doc->SetTitle(QFileInfo(path).fileName());
    CRvSuiteDoc* opened = doc.release();
    return main->CreateChildFrame(opened) ? opened : nullptr;
}
