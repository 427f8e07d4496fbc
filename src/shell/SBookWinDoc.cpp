/*
 * On New, this sub-document picks a driver type text and hands it to its type manager. Open and
 * save fail at once without touching the path.
 */
#include "shell/SBookWinDoc.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"

CSBookWinDoc::CSBookWinDoc() = default;
CSBookWinDoc::~CSBookWinDoc() = default;

BOOL CSBookWinDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CSBookWinDoc::OnSaveDocument(const QString&) { return FALSE; }

BOOL CSBookWinDoc::OnNewDocument()
{
    // A failed base New returns FALSE here and leaves m_strDriverType untouched.
    if (!CEditDataSubDoc::OnNewDocument())
        return FALSE;
    const CRvDocManager* manager = GetRvDocManager();
    // The manager's remembered driver type when it knows one, otherwise the text of string id
    // 5004.
    m_strDriverType = manager->IsKnownDriverType() ? manager->GetDriverTypeText() : LoadStringId(5004);
    UpdateTypeManager();
    m_typeMng.SyncEditType();
    return TRUE;
}

void CSBookWinDoc::UpdateTypeManager() { m_typeMng.SetTypeByName(m_strDriverType); }
