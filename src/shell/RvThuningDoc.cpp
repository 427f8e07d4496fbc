/*
 * Open and save report failure at once and ignore the path; construction and destruction are
 * defaulted.
 */
#include "shell/RvThuningDoc.h"

CRvThuningDoc::CRvThuningDoc() = default;
CRvThuningDoc::~CRvThuningDoc() = default;

BOOL CRvThuningDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CRvThuningDoc::OnSaveDocument(const QString&) { return FALSE; }

