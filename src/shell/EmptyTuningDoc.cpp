/*
 * Tuning sub-document with no content: opening and saving a file always return FALSE.
 */
#include "shell/EmptyTuningDoc.h"

CEmptyTuningDoc::CEmptyTuningDoc() = default;
CEmptyTuningDoc::~CEmptyTuningDoc() = default;

BOOL CEmptyTuningDoc::OnOpenDocument(const QString&) { return FALSE; }
BOOL CEmptyTuningDoc::OnSaveDocument(const QString&) { return FALSE; }

