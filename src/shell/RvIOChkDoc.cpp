/*
 * Opening and saving both refuse; UpdateType sets m_typeMng's type from the driver type name in
 * m_strDriverType.
 */
#include "shell/RvIOChkDoc.h"

CRvIOChkDoc::CRvIOChkDoc() = default;
CRvIOChkDoc::~CRvIOChkDoc() = default;

BOOL CRvIOChkDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CRvIOChkDoc::OnSaveDocument(const QString&) { return FALSE; }

void CRvIOChkDoc::UpdateType() { m_typeMng.SetTypeByName(m_strDriverType); }
