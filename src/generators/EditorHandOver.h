#pragma once
// The listing view's commands that open the equal-segment editor, the
// table-program editor and the point-table editor: the edit data is copied
// into the editor, the editor runs, and what it changed is taken back into
// the edit data before the listing is rebuilt.
class CMSCommDlg;
class CSBookWinDoc;
class CSBookWinView;

namespace EditorHandOver {

// The equal-segment editor. Opens only for a supported driver type; reads
// the driver's cam curve and MC2 time (parameters 1 and 2) for the editor's
// movement-time check. Program slots and settings records that differ
// afterwards are taken back.
void OnEqualSegmentPrg(CSBookWinView& view, CMSCommDlg& link, CSBookWinDoc& doc);

// The table-program editor. Opens only for a supported driver type. Program
// slots that differ afterwards are taken back; a changed slot is no longer
// an equal-segment program, so its settings record is emptied.
void OnTablePrg(CSBookWinView& view, CMSCommDlg& link, CSBookWinDoc& doc);

// The point-table editor. The 65 rows are taken back (each marked set, and
// the edit data then holds a point table) only when a row was written,
// reset or pasted in the editor.
void OnPointTbl(CSBookWinView& view, CMSCommDlg& link, CSBookWinDoc& doc);

} // namespace EditorHandOver
