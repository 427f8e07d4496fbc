#pragma once
// Everything the table-program editor does, without its window: the list of
// table programs among the 1000 program slots and the program operations
// (new, change, copy, delete, selecting another, closing), the grid of the
// program being edited with its row operations, and the row editing fields.
// The dialog shows this state and hands the user's actions to it.
//
// The rows being edited are written into their program's slot (as NC text)
// when another program is selected, before a new program or a copy is made,
// and on Close. While a row jumps to a row that no longer exists ("#REF!"),
// every program operation and Close is refused.
#include "generators/TablePrgPrograms.h"
#include "generators/TablePrgRows.h"
#include "generators/TablePrgVocabulary.h"
#include "generators/TableRowFields.h"
#include "generators/codec/TableProgramCodec.h"
#include "platform/Types.h"

#include <QString>
#include <QStringList>

class QWidget;

class CTablePrgEditor {
public:
    // Ids of the controls that are not row editing fields.
    enum Id {
        IdProgramNo = 1437,
        IdMemo = 1439,
        IdGrid = 1441,
        IdInsert = 1444,
        IdDelete = 1445,
        IdCut = 1446,
        IdCopy = 1447,
        IdPaste = 1448,
        IdConfirm = 1484,
        IdExplanation = 1485,
        IdClose = 2,
        IdNew = 1488,
        IdChange = 1489,
        IdCopyProgram = 1490,
        IdDeleteProgram = 1491,
    };

    CTablePrgEditor();
    CTablePrgEditor(const CTablePrgEditor&) = delete;
    CTablePrgEditor& operator=(const CTablePrgEditor&) = delete;

    // The window that owns the message boxes and whose edits the checks read.
    void SetOwner(QWidget* owner);

    // Opening: the limits of the driver type, the lists, and the table
    // programs among the slots. False when there is none.
    bool Open(bool yp);
    // Lists the first program of an editor that found none (its table empty).
    void AddFirstProgram(int k, const QString& memo);
    // Shows the program selected when opening: the last one found.
    void ShowOpened();

    // Program operations. Each message-showing check returns true when the
    // operation may go on.
    bool NoInvalidJump();   // 3086 when a row has lost its jump target
    bool HasProgram();      // 3049 when no program is selected
    bool MayTake(int k);    // 3013 when slot k is listed or used; false on Cancel
    // The user chose entry index in the number or memo list.
    void SelectProgram(int index);
    void NewProgram(int k, const QString& memo);
    void ChangeProgram(int k, const QString& memo);
    void CopyProgram(int k, const QString& memo);
    void DeleteProgram();
    // Close: true when the table has been stored and the editor may end.
    bool Close();

    void StoreTableToProgram(int index);
    void LoadProgram(int index);
    void LoadTableToGrid(const TABLEPARAM_ARRAY& rows);

    // The grid: the user moved its current row or selection.
    void SetGridSelection(int row, int rowSel);
    void LoadSelectedRow();
    void OnRowInsert();
    void OnRowDelete();
    void OnRowCut();
    void OnRowCopy();
    void OnRowPaste();
    void OnConfirmRow();
    // The user chose a row number in the row No. list.
    void OnSelchangeRowNo(int index);

    // What the window shows.
    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    QString InsertButtonText() const;
    // The texts of grid row r (row 0 the header).
    QStringList GridRowTexts(int r) const;
    // The control the focus should go to after the last action (0: none);
    // reading it clears it.
    int TakeFocusRequest();

    CTableProgramCodec codec;
    CTablePrgVocabulary vocabulary;
    CTablePrgRows grid;
    CTablePrgPrograms programs;
    CTableRowFields fields;

private:
    void Warn(UINT id);
    bool EditArea() const { return programs.Selected() >= 0; }

    QWidget* m_owner = nullptr;
    TABLEPARAM_ARRAY m_openedRows;
    int m_focusRequest = 0;
};
