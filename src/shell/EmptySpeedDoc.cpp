/*
 * Speed waveform sub-document with no content: opening and saving return FALSE, while the
 * numbered-file save returns TRUE although it writes nothing.
 */
#include "shell/EmptySpeedDoc.h"

CEmptySpeedDoc::CEmptySpeedDoc() = default;
CEmptySpeedDoc::~CEmptySpeedDoc() = default;

BOOL CEmptySpeedDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CEmptySpeedDoc::OnSaveDocument(const QString&) { return FALSE; }

void CEmptySpeedDoc::RefreshTypeMng() { m_typeMng.SetTypeByName(m_strDriverType); }
BOOL CEmptySpeedDoc::SaveNumberedFiles(const QString&) { return TRUE; }
