/*
 * A document that never opens or saves a file itself; UpdateType reapplies m_strDriverType to its
 * type manager.
 */
#include "shell/RvRChkDoc.h"

CRvRChkDoc::CRvRChkDoc() = default;
CRvRChkDoc::~CRvRChkDoc() = default;

BOOL CRvRChkDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CRvRChkDoc::OnSaveDocument(const QString&) { return FALSE; }

void CRvRChkDoc::UpdateType() { m_typeMng.SetTypeByName(m_strDriverType); }
