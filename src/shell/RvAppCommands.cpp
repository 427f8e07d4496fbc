/*
 * Fills the application's command table and routes each file to be opened by its kind. Settings
 * containers go through the first template, and a container already open is reused. Text files go
 * through the installed importer into the active document or a new one, and any other file opens
 * as a sub-document of a new document. Recent entries follow the same route and leave the list
 * when their file is gone.
 */
#include "shell/RvAppCommands.h"

#include "platform/AppPrinter.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogs.h"
#include "platform/UserFiles.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/FrameUtilities.h"
#include "shell/MainFrame.h"
#include "shell/RecentFileList.h"
#include "shell/RvDocManager.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/View.h"
#include "shell/common/AboutDlg.h"
#include "shell/common/Utilities.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPageSetupDialog>

namespace {

// A function-local static, so the hook stays empty until SetProgramTextImporter installs one.
CRvAppCommands::TextImporter& Importer()
{
    static CRvAppCommands::TextImporter importer;
    return importer;
}

} // namespace

void CRvAppCommands::SetProgramTextImporter(TextImporter importer) { Importer() = std::move(importer); }

CRvAppCommands& TheAppCommands()
{
    static CRvAppCommands commands;
    return commands;
}

CRvAppCommands::CRvAppCommands()
{
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnUpdate(ID_FILE_PRINT_SETUP, OnUpdateAlwaysEnabled);
    OnCommand(ID_FILE_MRU_FILE1, [this] { OpenRecentFile(0); });
    // Enabled only while the list has at least one entry.
    OnUpdate(ID_FILE_MRU_FILE1, [](CCmdUI* ui) { ui->Enable(CRecentFileList::Instance().GetSize() > 0); });
}

void CRvAppCommands::OnAppAbout()
{
    CAboutDlg dlg(GetMainFrame());
    dlg.DoModal();
}

void CRvAppCommands::OnFileNew() { GetRvDocManager()->OnFileNew(); }

void CRvAppCommands::OnFileOpen()
{
    // With multiple selection, each chosen path opens in turn through OpenDocumentFile, so each
    // follows its own kind's route.
    CFileDialog dlg(TRUE, QString(), QString(), OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_ALLOWMULTISELECT | OFN_EXPLORER,
                    GetOpenFileFilter(), GetMainFrame());
    if (dlg.DoModal() == IDOK)
        for (const QString& path : dlg.GetPathNames())
            OpenDocumentFile(path);
    // A flag value of 1 lasts for one Open command only. It is reset after the dialog whether or
    // not anything was chosen or opened.
    CRvSuiteApp& app = AfxGetRvSuiteApp();
    if (app.GetOpenTextIntoNewFlag() == 1)
        app.SetOpenTextIntoNewFlag(0);
}

void CRvAppCommands::OnFilePrintSetup()
{
    QPageSetupDialog dlg(&AppPrinter(), GetMainFrame());
    RunModal(dlg);
}

CRvSuiteDoc* CRvAppCommands::OpenDocumentFile(const QString& path)
{
    CMainFrame* main = GetMainFrame();
    // A name from the recent files or the command line is no safer than a
    // typed one: nothing is opened, activated or emptied for a pipe.
    if (RefuseSpecialFile(path, main))
        return nullptr;
    const QList<CRvDocTemplate*> templates = GetDocTemplates();

    if (IsSettingFile(path)) {
        if (templates.isEmpty())
            return nullptr;
        // A container that is open already comes to the front; no second copy.
        CRvSuiteDoc* doc = main ? ActivateOpenContainer(path) : nullptr;
        if (!doc)
            doc = templates.front()->OpenDocumentFile(path, TRUE);
        // Category 1 is shown both when the container was newly opened and when an open one was
        // brought forward.
        if (doc && main)
            main->ActivateCategory(1);
        return doc;
    }

    CRvSuiteDoc* doc = nullptr;
    if (IsTextFile(path)) {
        CChildFrame* child = main ? main->MDIGetActive() : nullptr;
        // Text goes into the active window's document only when the flag is 0 and that window has
        // an active view. Otherwise a new untitled document receives it.
        if (AfxGetRvSuiteApp().GetOpenTextIntoNewFlag() == 0 && child && child->GetActiveView())
            doc = child->GetActiveDocument();
        if (!doc)
            doc = GetRvDocManager()->OpenDocumentWithKind(QString(), FALSE);
        if (!doc)
            return nullptr;
        // Imported programs are unsaved work of the document.
        if (Importer() && Importer()(doc, path))
            doc->SetModifiedFlag(TRUE);
    } else {
        doc = GetRvDocManager()->OpenDocumentWithKind(path, FALSE);
        if (!doc)
            return nullptr;
    }
    // Both the category and the page are chosen from the path's extension.
    if (main)
        main->ShowCategoryPage(GetCategoryFromExt(path), GetPageKindFromExt(path));
    return doc;
}

CRvSuiteDoc* CRvAppCommands::ActivateOpenContainer(const QString& path)
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return nullptr;
    const QFileInfo wanted(path);
    for (CChildFrame* child : main->ChildFrames()) {
        CRvSuiteDoc* doc = child->GetActiveDocument();
        // Untitled documents have no path and never match. Paths are compared as QFileInfo values,
        // not as raw strings.
        if (!doc || doc->GetPathName().isEmpty() || QFileInfo(doc->GetPathName()) != wanted)
            continue;
        main->MDIActivate(child);
        return doc;
    }
    return nullptr;
}

CRvSuiteDoc* CRvAppCommands::OpenRecentFile(int index)
{
    CRecentFileList& list = CRecentFileList::Instance();
    const QString path = list.GetAt(index);
    if (path.isEmpty())
        return nullptr;
    CRvSuiteDoc* doc = OpenDocumentFile(path);
    // An entry leaves the list only when the open failed and the file no longer exists. A file
    // that exists but fails to open keeps its place.
    if (!doc && !QFileInfo::exists(path))
        list.Remove(index);
    return doc;
}

void CRvAppCommands::FillRecentFileMenu(QMenu* menu)
{
    menu->clear();
    const QStringList files = CRecentFileList::Instance().Files();
    for (int i = 0; i < files.size(); ++i) {
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]));
        // The index is captured, not the path, so the action opens whatever entry sits at that
        // position when it is triggered.
        QObject::connect(a, &QAction::triggered, menu, [this, i] { OpenRecentFile(i); });
    }
}
