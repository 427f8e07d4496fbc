/*
 * Resolver check sub-document with no content: opening and saving a file always return FALSE, and
 * UpdateType passes m_strDriverType to its type manager by name.
 */
#include "shell/EmptyResolverCheckDoc.h"

CEmptyResolverCheckDoc::CEmptyResolverCheckDoc() = default;
CEmptyResolverCheckDoc::~CEmptyResolverCheckDoc() = default;

BOOL CEmptyResolverCheckDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CEmptyResolverCheckDoc::OnSaveDocument(const QString&) { return FALSE; }

void CEmptyResolverCheckDoc::UpdateType() { m_typeMng.SetTypeByName(m_strDriverType); }
