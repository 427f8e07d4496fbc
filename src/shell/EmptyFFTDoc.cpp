/*
 * FFT sub-document with no content: opening, saving and the numbered-file save all return FALSE,
 * and RefreshTypeMng passes m_strDriverType to its type manager by name.
 */
#include "shell/EmptyFFTDoc.h"

CEmptyFFTDoc::CEmptyFFTDoc() = default;
CEmptyFFTDoc::~CEmptyFFTDoc() = default;

BOOL CEmptyFFTDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CEmptyFFTDoc::OnSaveDocument(const QString&) { return FALSE; }

void CEmptyFFTDoc::RefreshTypeMng() { m_typeMng.SetTypeByName(m_strDriverType); }
BOOL CEmptyFFTDoc::SaveNumberedFiles(const QString&) { return FALSE; }
