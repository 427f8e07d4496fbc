/*
 * I/O check sub-document with no content: opening and saving a file always return FALSE, and
 * UpdateType passes m_strDriverType to its type manager by name.
 */
#include "shell/EmptyIOCheckDoc.h"

CEmptyIOCheckDoc::CEmptyIOCheckDoc() = default;
CEmptyIOCheckDoc::~CEmptyIOCheckDoc() = default;

BOOL CEmptyIOCheckDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CEmptyIOCheckDoc::OnSaveDocument(const QString&) { return FALSE; }

void CEmptyIOCheckDoc::UpdateType() { m_typeMng.SetTypeByName(m_strDriverType); }
