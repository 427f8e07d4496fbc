/*
 * Keeps the rules behind the table program dialog: a vocabulary of field texts, the program list
 * over the program texts, the rows shown in the grid, and the row fields being edited. Open lists
 * the table programs, and loading puts one program's rows into the grid and the selected row into
 * the fields. Before the selection moves to another program, or a program is created, copied or
 * closed, the grid's rows are stored back into the selected program. Refusals show message boxes
 * parented by the owner, so SetOwner must come first. Focus requests are stored for the window to
 * take afterwards.
 */
#include "generators/TablePrgEditor.h"

#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace {

// Holds one header text id per grid column. Columns 4 and 6 share the same text.
constexpr UINT kHeaderIds[CTablePrgVocabulary::kColumns] = {4810, 4811, 4812, 4813, 4814, 4815,
                                                             4814, 4816, 4817, 4818, 4819};

} // namespace

// The program list works through codec, and the fields read vocabulary and grid.
CTablePrgEditor::CTablePrgEditor() : programs(codec), fields(vocabulary, grid) {}

void CTablePrgEditor::SetOwner(QWidget* owner)
{
    m_owner = owner;
    fields.SetCheckHost(owner);
}

void CTablePrgEditor::Warn(UINT id) { RvMessageBoxId(m_owner, id, LoadStringId(id), QString(), MB_OK | MB_ICONWARNING); }

bool CTablePrgEditor::Open(bool yp)
{
    // Limits and maps are built before the programs are listed, which presumably decodes their
    // texts through them.
    vocabulary.SetLimits(yp);
    vocabulary.BuildComboMaps();
    vocabulary.BuildValueMaps();
    // Fills m_openedRows, which ShowOpened later loads into the grid. An empty program list makes
    // Open return false.
    programs.ListTablePrograms(m_openedRows);
    return !programs.Entries().isEmpty();
}

void CTablePrgEditor::AddFirstProgram(int k, const QString& memo)
{
    programs.AppendAndSelect(k, memo);
    // A first program starts with no rows.
    m_openedRows.clear();
}

void CTablePrgEditor::ShowOpened()
{
    LoadTableToGrid(m_openedRows);
    m_openedRows.clear();
}

bool CTablePrgEditor::NoInvalidJump()
{
    if (!grid.HasInvalidJump())
        return true;
    Warn(3086);
    return false;
}

bool CTablePrgEditor::HasProgram()
{
    if (programs.Selected() >= 0)
        return true;
    RvMessageBoxId(m_owner, 3049, LoadStringId(3049), LoadStringId(3053), MB_OK | MB_ICONWARNING);
    return false;
}

bool CTablePrgEditor::MayTake(int k)
{
    if (!programs.IsTaken(k))
        return true;
    // A free number is accepted without asking. A taken one is accepted only when the user chooses
    // OK.
    return RvMessageBoxId(m_owner, 3013, LoadStringId(3013), QString(), MB_OKCANCEL) == IDOK;
}

void CTablePrgEditor::SelectProgram(int index)
{
    const int previous = programs.Selected();
    // For example, when program 0 is selected and index 2 is chosen, the grid's rows are stored
    // into entry 0, entry 2 is selected, and its rows are loaded.
    if (index == previous || index < 0 || index >= programs.Entries().size())
        return;
    if (!NoInvalidJump())
        return;
    StoreTableToProgram(previous);
    programs.Select(index);
    LoadProgram(index);
}

void CTablePrgEditor::NewProgram(int k, const QString& memo)
{
    if (k < 0 || k >= CTablePrgPrograms::kSlots)
        return;
    // Any existing entry with number k is dropped before the current rows are stored, and slot k's
    // text is emptied, so the new program starts blank.
    programs.RemoveSlot(k);
    StoreTableToProgram(programs.Selected());
    programs.programTexts[static_cast<size_t>(k)].clear();
    programs.AppendAndSelect(k, memo);
    LoadTableToGrid({});
}

void CTablePrgEditor::ChangeProgram(int k, const QString& memo)
{
    const int old = programs.SelectedSlot();
    if (k < 0 || k >= CTablePrgPrograms::kSlots || old < 0)
        return;
    programs.RemoveSlot(k);
    programs.RemoveSlot(old);
    programs.programTexts[static_cast<size_t>(old)].clear();
    // The rows stay; they are written under the new number at the next store.
    programs.AppendAndSelect(k, memo);
}

void CTablePrgEditor::CopyProgram(int k, const QString& memo)
{
    if (k < 0 || k >= CTablePrgPrograms::kSlots)
        return;
    // The current rows are stored into the selected program and then stay in the grid under the
    // new entry; they are written to k at the next store.
    programs.RemoveSlot(k);
    StoreTableToProgram(programs.Selected());
    programs.AppendAndSelect(k, memo);
}

void CTablePrgEditor::DeleteProgram()
{
    const int slot = programs.SelectedSlot();
    if (slot < 0)
        return;
    // The text is cleared before the entry is removed, while SelectedSlot still names the program.
    programs.programTexts[static_cast<size_t>(slot)].clear();
    programs.RemoveSlot(slot);
    LoadTableToGrid({});
    m_focusRequest = IdProgramNo;
}

bool CTablePrgEditor::Close()
{
    // While an inserted row waits, the table's numbers have a gap: it is
    // never stored in that state (Close is disabled then, and so is Escape).
    if (grid.InsertMode())
        return false;
    if (!NoInvalidJump())
        return false;
    if (RvMessageBoxId(m_owner, 3094, LoadStringId(3094), QString(), MB_OKCANCEL) != IDOK)
        return false;
    // Close returns true only after the table is stored. The caller then ends the dialog.
    StoreTableToProgram(programs.Selected());
    return true;
}

void CTablePrgEditor::StoreTableToProgram(int index) { programs.Store(index, grid.Rows()); }

void CTablePrgEditor::LoadProgram(int index)
{
    TABLEPARAM_ARRAY rows;
    if (programs.Load(index, rows))
        LoadTableToGrid(rows);
}

void CTablePrgEditor::LoadTableToGrid(const TABLEPARAM_ARRAY& rows)
{
    grid.Load(rows);
    fields.FillRowNoCombo();
    // Without an edit area, no row is selected and the fields are not loaded.
    if (!EditArea())
        return;
    grid.SetRow(1);
    LoadSelectedRow();
}

void CTablePrgEditor::SetGridSelection(int row, int rowSel)
{
    grid.SetPosition(row, rowSel);
    LoadSelectedRow();
}

// For example, if grid row 3 is the top of the selection, rows[2] is shown only when its rowNo is
// 2. Otherwise the fields reset to Rotation defaults. The row-number list selects index 2.
void CTablePrgEditor::LoadSelectedRow()
{
    fields.FillRowNoCombo();
    const int a = grid.TopSelected();
    const TABLEPARAM_ARRAY& rows = grid.Rows();
    if (a > 0 && a - 1 < rows.size() && rows[a - 1].rowNo == a - 1)
        fields.RowToControls(rows[a - 1]);
    else
        fields.SetRowDefaults(TableOrder::Rotation, 0);
    if (a > 0)
        fields.rowNo.SelectIndex(a - 1);
}

void CTablePrgEditor::OnRowInsert()
{
    // A non-zero result is a message id. The refused operation leaves the fields as they were.
    if (const UINT refused = grid.Insert()) {
        Warn(refused);
        return;
    }
    LoadSelectedRow();
}

void CTablePrgEditor::OnRowDelete()
{
    if (const UINT refused = grid.Delete()) {
        Warn(refused);
        return;
    }
    LoadSelectedRow();
}

void CTablePrgEditor::OnRowCut()
{
    if (const UINT refused = grid.Cut()) {
        Warn(refused);
        return;
    }
    LoadSelectedRow();
}

void CTablePrgEditor::OnRowCopy()
{
    // Copying leaves the rows and the selection unchanged, so the fields are not reloaded.
    if (const UINT refused = grid.Copy())
        Warn(refused);
}

void CTablePrgEditor::OnRowPaste()
{
    if (const UINT refused = grid.Paste()) {
        Warn(refused);
        return;
    }
    LoadSelectedRow();
}

void CTablePrgEditor::OnConfirmRow()
{
    _STTABLEPARAM row;
    if (fields.ControlsToRow(row) != 0) {
        m_focusRequest = fields.FailedControl();
        return;
    }
    grid.Confirm(row);
    m_focusRequest = CTableRowFields::IdOrder;
    LoadSelectedRow();
}

void CTablePrgEditor::OnSelchangeRowNo(int index)
{
    grid.SetRow(index + 1);
    LoadSelectedRow();
}

bool CTablePrgEditor::IsEnabled(int id) const
{
    // In insert mode, the program commands, the grid and the row commands are locked. Insert,
    // which then cancels, and Confirm stay enabled while there is an edit area.
    const bool area = EditArea();
    const bool insert = grid.InsertMode();
    switch (id) {
    case IdProgramNo:
    case IdMemo:
    case IdClose:
    case IdNew:
    case IdChange:
    case IdCopyProgram:
    case IdDeleteProgram: return !insert;
    case IdGrid:
    case IdDelete:
    case IdCut:
    case IdCopy:
    case CTableRowFields::IdRowNo: return area && !insert;
    case IdInsert:
    case IdConfirm: return area;
    case IdPaste: return area && !insert && !grid.Clipboard().isEmpty();
    case CTableRowFields::IdDivSpin: return area && fields.LabelEnabled(id);
    default: break;
    }
    if (const CTableRowFields::List* list = fields.FindList(id))
        return area && list->enabled;
    if (const CTableRowFields::Edit* edit = fields.FindEdit(id))
        return area && edit->enabled;
    if (const CTableRowFields::Check* box = fields.FindCheck(id))
        return area && box->enabled;
    // Labels follow the rows' rules only.
    return fields.LabelEnabled(id);
}

bool CTablePrgEditor::IsVisible(int id) const
{
    const CTableRowFields::Check* box = fields.FindCheck(id);
    return !box || box->visible;
}

QString CTablePrgEditor::InsertButtonText() const { return LoadStringId(grid.InsertMode() ? 4820 : 4821); }

QStringList CTablePrgEditor::GridRowTexts(int r) const
{
    QStringList texts;
    if (r == 0) {
        for (UINT id : kHeaderIds)
            texts << LoadStringId(id);
        return texts;
    }
    // A grid place with no row gets blank cells. Column 0 always shows r - 1, so grid row 1 reads
    // "0".
    if (const _STTABLEPARAM* row = grid.RowAt(r))
        texts = vocabulary.CellTexts(*row);
    else
        texts = QStringList(CTablePrgVocabulary::kColumns, QString());
    // Row numbers are grid places.
    texts[0] = Format("%d", r - 1);
    return texts;
}

int CTablePrgEditor::TakeFocusRequest()
{
    const int id = m_focusRequest;
    m_focusRequest = 0;
    return id;
}
