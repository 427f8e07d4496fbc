#pragma once
// "Point table setting": the user edits the common row and the 64 numbered
// rows of the edit data's point table. A grid lists the rows; the fields
// below it show the selected row, and "Write" checks and stores it. Rows can
// be reset, copied and pasted by buttons or the grid's context menu. Enter
// moves to the next field; Close (or Escape) asks before the rows are handed
// back and the dialog ends with IDCANCEL.
//
// The dialog works on its own copy of the rows; the caller fills commonRow
// and pointRows (with tablePresent set), runs it and takes the rows back.
#include "generators/PointTableRows.h"
#include "generators/PointTableVocabulary.h"
#include "platform/Dialog.h"

class CNotFocusEdit;
class CRvTypeMng;
class CVSFlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class CPointTblDlg : public CDialog {
    Q_OBJECT
public:
    using CValueInfo = CPointTableVocabulary::CValueInfo;

    explicit CPointTblDlg(QWidget* parent = nullptr);
    ~CPointTblDlg() override;

    void SetTypeMng(CRvTypeMng* typeMng);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter moves the focus to the next control.
    void OnOK() override;
    // Asks 4868; on OK the rows are handed back and the dialog ends.
    void OnCancel() override;

    void RefreshSelection();
    void OnGridMouseDown(int button, int shift, double x, double y);
    void OnSelchangeTableNo();
    void OnSelchangeOrder();
    void OnSelchangeUnit1();
    void OnSelchangeUnit2();
    void OnBnClickedTableConfirm();
    void OnBnClickedInitialize();
    void OnBnClickedCopy();
    void OnBnClickedPasteRow();

    // The rows read from the fields into row; nonzero when a check failed.
    int ControlsToRow(_STPOINTTBL& row);
    void RowToControls(const _STPOINTTBL& row);
    // The top row of the grid's selection.
    int GetTopSelectedRow() const;
    void SetGridRow(int r, const _STPOINTTBL& row);

    // Whether a row was stored, reset or pasted while the dialog ran: only
    // then do the rows handed back differ from what the caller gave.
    bool RowsChanged() const { return m_rows.Changed(); }

    CVSFlexGrid* Grid() const { return m_grid; }
    QMenu* ContextMenu() const { return m_menu; }
    const CPointTableVocabulary& Vocabulary() const { return m_vocabulary; }
    const POINTTBL_ARRAY& WorkRows() const { return m_rows.Rows(); }

    // Exchanged with the caller.
    _STPOINTTBL commonRow;
    _STPOINTTBL pointRows[64];
    int tablePresent = 0;

    // The texts of the two setting edits.
    QString value1Text;
    QString value2Text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupGrid();
    void FillGrid();
    void FillTableNoCombo();
    void FillOrderCombo(int tableNo);
    void FillUnit1Combo(int tableNo, int order);
    void FillUnit2Combo(int tableNo, int order);
    void EnableValue1(int order, bool common);
    void EnableValue2(int order, bool common);
    void SetCellGrey(int column, int tableNo, bool grey);
    void CopyRowsIn();
    void CopyRowsOut();
    void RedrawNumberedRows();
    // Makes grid row r current and shows it in the fields.
    void MoveToGridRow(int r);
    // The unit a setting uses: the selected code, or the common row's when 0.
    int EffectiveUnit1() const;
    int EffectiveUnit2() const;
    void ShowExplanationFor(QWidget* control);
    void ShowOrderExplanation();
    void ShowUnitExplanation(QComboBox* box, UINT textId);

    CPointTableVocabulary m_vocabulary;
    CPointTableRows m_rows;
    CRvTypeMng* m_typeMng = nullptr;
    int m_fillingGrid = 0;
    int m_refreshCount = 0;

    CVSFlexGrid* m_grid;
    QComboBox* m_tableNo;
    QComboBox* m_order;
    QLineEdit* m_value1;
    QLabel* m_value1Label;
    QComboBox* m_unit1;
    QLineEdit* m_value2;
    QLabel* m_value2Label;
    QComboBox* m_unit2;
    CNotFocusEdit* m_explain;
    QPushButton* m_initialize;
    QPushButton* m_copy;
    QPushButton* m_paste;
    QPushButton* m_confirm;
    QMenu* m_menu;
};
