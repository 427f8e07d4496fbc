/*
 * A speed document that never opens or saves a file itself; SaveNumberedFiles reports success
 * without writing anything.
 */
#include "shell/RvSpeedDoc.h"

CRvSpeedDoc::CRvSpeedDoc() = default;
CRvSpeedDoc::~CRvSpeedDoc() = default;

BOOL CRvSpeedDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CRvSpeedDoc::OnSaveDocument(const QString&) { return FALSE; }

void CRvSpeedDoc::RefreshTypeMng() { m_typeMng.SetTypeByName(m_strDriverType); }
BOOL CRvSpeedDoc::SaveNumberedFiles(const QString&) { return TRUE; }
