/*
 * Starts the information page's document afresh: once the base class succeeds, it picks the driver
 * type, applies it to the type manager and forgets any earlier interface specification.
 */
#include "shell/RvSettingDoc.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"

CRvSettingDoc::CRvSettingDoc() = default;
CRvSettingDoc::~CRvSettingDoc() = default;

BOOL CRvSettingDoc::OnNewDocument()
{
    if (!CSubDocument::OnNewDocument())
        return FALSE;
    const CRvDocManager* manager = GetRvDocManager();
    m_strDriverType = manager->IsKnownDriverType() ? manager->GetDriverTypeText() : LoadStringId(5004);
    m_typeMng.SetTypeByName(m_strDriverType);
    m_typeMng.SyncEditType();
    m_strIfSpec.clear();
    return TRUE;
}
