/*
 * Sets up the tuning status page's document. A new document takes its driver type from the
 * document manager and syncs the type manager, while loading, opening and saving do nothing or
 * fail.
 */
#include "waveform/RvThuningDoc.h"

#include "platform/StringTable.h"
#include "shell/RvDocManager.h"

CRvThuningDoc::CRvThuningDoc() = default;
CRvThuningDoc::~CRvThuningDoc() = default;

BOOL CRvThuningDoc::OnNewDocument()
{
    if (!CTuningSubDoc::OnNewDocument())
        return FALSE;
    const CRvDocManager* manager = GetRvDocManager();
    // Falls back to string 5004 when there is no manager or the manager's driver type is not a
    // known one.
    m_strDriverType = manager && manager->IsKnownDriverType() ? manager->GetDriverTypeText() : LoadStringId(5004);
    m_typeMng.SetTypeByName(m_strDriverType);
    m_typeMng.SyncEditType();
    return TRUE;
}

void CRvThuningDoc::Serialize(CArchive&) {}

BOOL CRvThuningDoc::OnOpenDocument(const QString&) { return FALSE; }

BOOL CRvThuningDoc::OnSaveDocument(const QString& path)
{
    ReportSaveLoadException(path, nullptr, TRUE);
    return FALSE;
}
