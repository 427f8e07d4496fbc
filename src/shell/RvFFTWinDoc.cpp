/*
 * A document kind whose open, save and numbered save always return FALSE. Only RefreshTypeMng does
 * work: it sets its type manager from the remembered type name.
 */
#include "shell/RvFFTWinDoc.h"

CRvFFTWinDoc::CRvFFTWinDoc() = default;
CRvFFTWinDoc::~CRvFFTWinDoc() = default;

BOOL CRvFFTWinDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CRvFFTWinDoc::OnSaveDocument(const QString&) { return FALSE; }

void CRvFFTWinDoc::RefreshTypeMng() { m_typeMng.SetTypeByName(m_strDriverType); }
BOOL CRvFFTWinDoc::SaveNumberedFiles(const QString&) { return FALSE; }
