#pragma once
// "Table program editing": the user composes NC programs as tables of rows.
// The program lists pick one of the table programs among the edit data's
// program slots; its rows show in a grid, the fields below it edit the
// selected row, and the row buttons (and the grid's context menu) insert,
// delete, cut, copy and paste rows. Programs are created, renumbered, copied
// and deleted with the program buttons. Enter moves to the next field; Close
// (or Escape) asks before the table is written back, and the dialog ends
// with IDCANCEL.
//
// The dialog works on its own copy of the 1000 program texts; the caller
// fills ProgramTexts, runs it and takes back every text that changed. The
// rules live in CTablePrgEditor; this window shows its state.
#include "generators/TablePrgEditor.h"
#include "platform/Dialog.h"

#include <map>

class CNotFocusEdit;
class CNumberSpin;
class CRvTypeSBookMng;
class CVSFlexGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

class CTablePrgDlg : public CDialog {
    Q_OBJECT
public:
    explicit CTablePrgDlg(CRvTypeSBookMng* typeMng, QWidget* parent = nullptr);
    ~CTablePrgDlg() override;

    BOOL OnInitDialog() override;
    // Enter moves the focus to the next control.
    void OnOK() override;
    // Asks 3094; on OK the table is written back and the dialog ends with IDCANCEL.
    void OnCancel() override;

    void OnSelchangeProgramNo();
    void OnSelchangeMemo();
    void OnProgramNew();
    void OnProgramChange();
    void OnProgramCopy();
    void OnProgramDelete();
    void OnRowInsert();
    void OnRowDelete();
    void OnRowCut();
    void OnRowCopy();
    void OnRowPaste();
    void OnConfirmRow();
    void OnGridMouseDown(int button, int shift, double x, double y);

    CTablePrgEditor& Editor() { return m_editor; }
    CTablePrgPrograms::Slots& ProgramTexts() { return m_editor.programs.programTexts; }
    CVSFlexGrid* Grid() const { return m_grid; }
    QMenu* ContextMenu() const { return m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupGrid();
    // Shows the editor's state: lists, grid, fields, enabling, focus.
    void Sync();
    void SyncPrograms();
    void SyncGrid();
    void SyncFields();
    void OnListChosen(int id, int index);
    void ShowExplanation(int id);

    CTablePrgEditor m_editor;
    CRvTypeSBookMng* m_typeMng;
    bool m_syncing = false;
    int m_shownRow = -1;
    std::map<int, int> m_fills; // list id -> refills shown

    QComboBox* m_programNo;
    QComboBox* m_memo;
    CVSFlexGrid* m_grid;
    QPushButton* m_insert;
    CNumberSpin* m_spin;
    CNotFocusEdit* m_explain;
    QMenu* m_menu;
};
