// The document manager's New command and its opening of single files.
#include "shell/RvDocManager.h"

#include "driver/CommDlgAccess.h"
#include "driver/MSCommDlg.h"
#include "driver/WaitCursor.h"
#include "platform/Exception.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/MainFrame.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvNewTypeDlg.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/Utilities.h"

#include <exception>

void CRvDocManager::OnFileNew()
{
    const QList<CRvDocTemplate*> templates = GetDocTemplates();
    // Without a template no document can be made, so the user is told and the command ends.
    if (templates.isEmpty()) {
        AfxMessageBox(61700, MB_OK);
        return;
    }
    CMSCommDlg* link = GetCommDlg();
    // Without the link the command ends silently, before the dialog is shown.
    if (!link)
        return;

    CRvNewTypeDlg dlg(templates, GetMainFrame());
    if (dlg.DoModal() != IDOK)
        return;
    // A dialog that chose no template falls back to the first one registered.
    CRvDocTemplate* docTemplate = dlg.GetChosenTemplate() ? dlg.GetChosenTemplate() : templates.front();

    // Mode 1 takes the chosen type as given and stays offline without touching the port. Any other
    // mode connects and identifies the driver.
    if (GetNewDialogMode() == 1) {
        m_strDriverType = dlg.GetChosenType();
        SetOfflineFlag(1);
    } else {
        try {
            CWaitCursor wait;
            link->Connect(dlg.GetChosenPort());
            link->Reset();
            // If the port failed to open after Connect and Reset, the failure is reported and the
            // work goes offline.
            if (link->IsPortOpen()) {
                QString type;
                QString reply;
                // Only a successful detection replaces the remembered type and goes online. A
                // failed one keeps the old type and marks offline.
                if (m_typeMng.DetectTypeOnly(link, type, reply)) {
                    // The wait cursor is restored before each message box, so the box is not shown
                    // under the busy cursor.
                    wait.Restore();
                    AfxMessageBox(3037, MB_ICONINFORMATION);
                    m_strDriverType = type;
                    SetOfflineFlag(0);
                } else {
                    SetOfflineFlag(1);
                }
            } else {
                wait.Restore();
                RvMessageBoxId(nullptr, 3018, link->OpenFailureMessage(3018), QString(), MB_ICONERROR);
                SetOfflineFlag(1);
            }
        } catch (const std::exception&) {
            AfxMessageBox(QStringLiteral("Port already open"), MB_ICONERROR);
        }
    }
    // Every path that reaches here makes a new untitled document, online or offline, after an
    // identification failure or an exception, and adds no file to the recent list.
    docTemplate->OpenDocumentFile(QString(), TRUE);
}

CRvSuiteDoc* CRvDocManager::OpenDocumentWithKind(const QString& path, BOOL addToRecentFiles)
{
    const QList<CRvDocTemplate*> templates = GetDocTemplates();
    if (templates.isEmpty()) {
        AfxMessageBox(61700, MB_OK);
        return nullptr;
    }
    if (path.isEmpty())
        return templates.front()->OpenDocumentFile(QString(), addToRecentFiles);
    // A file that does not open leaves no window behind.
    return templates.front()->OpenNewDocumentWithFile(path, GetDocKindFromExt(path));
}
