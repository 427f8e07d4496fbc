/*
 * Edit data with no content of its own: opening and saving a file always fail, and New fills in a
 * driver type and hands it to the type manager.
 */
#include "shell/EmptyEditData.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"

CEmptyEditData::CEmptyEditData() = default;
CEmptyEditData::~CEmptyEditData() = default;

BOOL CEmptyEditData::OnOpenDocument(const QString&) { return FALSE; }
BOOL CEmptyEditData::OnSaveDocument(const QString&) { return FALSE; }

BOOL CEmptyEditData::OnNewDocument()
{
    // If the base reset fails, this returns before the driver type is touched.
    if (!CEditDataSubDoc::OnNewDocument())
        return FALSE;
    const CRvDocManager* manager = GetRvDocManager();
    m_strDriverType = manager->IsKnownDriverType() ? manager->GetDriverTypeText() : LoadStringId(5004);
    // The type is set by name first, so SyncEditType runs on the type just chosen.
    UpdateTypeManager();
    m_typeMng.SyncEditType();
    return TRUE;
}

void CEmptyEditData::UpdateTypeManager() { m_typeMng.SetTypeByName(m_strDriverType); }
