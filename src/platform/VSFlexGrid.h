#pragma once
// CVSFlexGrid: the table grid of the program's list dialogs. Rows and columns
// of cell texts; the first FixedRows rows and FixedCols columns are header
// cells (grey, not selectable by the user). One current cell (Row, Col) and a
// rectangular selection from it to (RowSel, ColSel). Most cell properties
// apply to the current cell, so a caller sets Row and Col and then the
// property. Colours are Windows RGB values 0x00BBGGRR; 0 is the grid's default
// colour. Widths and mouse positions are in twips, 15 twips a pixel
// (1440 a logical inch at 96 pixels per inch).
//
// Dispatch ids the dialogs use, and where each is found here:
//
//   id    property / method / event            here
//   ----  ------------------------------------  ----------------------------------------
//      0  text of the current cell             Text / SetText
//      7  number of rows                       Rows / SetRows
//      8  number of columns                    Cols / SetCols
//     11  fixed rows                           FixedRows / SetFixedRows
//     12  fixed columns                        FixedCols / SetFixedCols
//     15  selection's other row                RowSel / SetRowSel
//     16  selection's other column             ColSel / SetColSel
//     17  current row                          Row / SetRow
//     18  current column                       Col / SetCol
//     33  row under the mouse                  MouseRow
//     34  column under the mouse               MouseCol
//     45  back colour of the current cell      CellBackColor / SetCellBackColor
//     46  text colour of the current cell      CellForeColor / SetCellForeColor
//     47  alignment of the current cell        CellAlignment / SetCellAlignment
//     62  merge mode                           MergeCells / SetMergeCells
//     66  selection by whole rows (1)          GridSelectionMode / SetGridSelectionMode
//     96  back colour of the fixed cells       BackColorFixed / SetBackColorFixed
//    105  check box of the current cell        CellChecked / SetCellChecked
//    119  alignment of a column                ColAlignment / SetColAlignment
//    120  width of a column in twips           ColWidth / SetColWidth
//    122  merge flag of a row                  MergeRow / SetMergeRow
//    123  merge flag of a column               MergeCol / SetMergeCol
//    128  add a row (tab-separated texts)      AddItem
//    129  remove a row                         RemoveItem
//    130  text by row and column               TextMatrix / SetTextMatrix
//    158  a setting of a cell range: text,     Cell / SetCell (CellSetting)
//         alignment, check state, colours
//    181  the selection, corners ordered       GetSelection
//    198  scroll a cell into view              ShowCell
//    61, 65, 71, 103, 190: further display    DisplaySetting / SetDisplaySetting
//         settings, kept but without effect
//
//      8  event: before the current cell moves (may cancel)   BeforeRowColChange
//      9  event: the current cell or the selection moved      AfterRowColChange
//   -600  event: click                                         Click
//   -601  event: double click                                  DblClick
//   -602  event: key down (key code by reference, shift)       KeyDown
//   -604  event: key up (key code by reference, shift)         KeyUp
//   -605  event: mouse down (button, shift, x, y)              MouseDown
//   -607  event: mouse up (button, shift, x, y)                MouseUp
//
// Codes: alignment 0..8 = left/centre/right x top/centre/bottom (1 left,
// 4 centred, 7 right), 9 general (numbers right, texts left); check state
// 0 none, 1 checked, 2 unchecked; merge mode 0 never, 1 (to 4) cells with equal
// texts in rows and columns marked for merging, 5 the same among fixed cells
// only. Key codes are Windows virtual-key codes (13 Enter, 38 up, 40 down);
// a KeyDown handler that sets the code to 0 keeps the grid from handling the
// key. Shift state: 1 Shift, 2 Ctrl, 4 Alt. Mouse buttons: 1 left, 2 right,
// 4 middle. Mouse positions are relative to the cell area (viewport()).
//
// The row and column events fire for moves made by the program as well as by
// the user. Setting Row or Col makes the selection the current cell alone.
// Fixed rows and columns stay in place while the other cells scroll.
#include "platform/Types.h"

#include <QTableWidget>
#include <map>
#include <vector>

class CVSFlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // Settings of SetCell / Cell (dispatch id 158): the text, the alignment
    // code, the check state and the colours of every cell of a range.
    enum CellSetting { CellText = 0, CellAlignmentSetting = 2, CellCheckState = 5, CellBackColour = 6,
                       CellForeColour = 7 };
    enum AlignCode { AlignLeft = 1, AlignCenter = 4, AlignRight = 7, AlignGeneral = 9 };
    enum CheckCode { NoCheckbox = 0, Checked = 1, Unchecked = 2 };
    enum MergeCode { MergeNever = 0, MergeFree = 1, MergeFixedOnly = 5 };
    enum SelectionCode { SelectionFree = 0, SelectionByRow = 1 };

    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kLogicalPixelsPerInch = 1440 / kTwipsPerPixel;
    static int PixelsFromTwips(double twips);
    static double TwipsFromPixels(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

    explicit CVSFlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void SetRows(int rows);
    int Cols() const { return columnCount(); }
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int cols);

    int Row() const { return m_row; }
    void SetRow(int row);
    int Col() const { return m_col; }
    void SetCol(int col);
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int row);
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);
    // Current cell (row1, col1) and the selection's other corner (row2, col2).
    void Select(int row1, int col1, int row2, int col2);
    // The selection with row1 <= row2 and col1 <= col2 (whole rows when
    // selecting by row).
    void GetSelection(int& row1, int& col1, int& row2, int& col2) const;
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString& text) { SetTextMatrix(m_row, m_col, text); }
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    DWORD CellBackColor() const;
    void SetCellBackColor(DWORD color);
    DWORD CellForeColor() const;
    void SetCellForeColor(DWORD color);
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    int CellChecked() const;
    void SetCellChecked(int state);
    // A setting of every cell in the range (row2/col2 -1: the single cell).
    void SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
    QVariant Cell(int setting, int row, int col) const;

    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    long ColWidth(int col) const;
    void SetColWidth(int col, long twips);
    // Widens the column (never narrows it) until each text shows whole in
    // the grid's font.
    void WidenColToShow(int col, const QStringList& texts);
    // At least as wide as the columns side by side, so that the grid never
    // scrolls sideways.
    void KeepColumnsInView();
    int MergeCells() const { return m_mergeMode; }
    void SetMergeCells(int mode);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);
    // The merged block holding the cell (the cell alone when not merged).
    void GetMergedRange(int row, int col, int& row1, int& col1, int& row2, int& col2);

    // Inserts a row at index (-1: at the end); tabs separate the cell texts.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void ShowCell(int row, int col);
    int TopRow() const;
    void SetTopRow(int row);

    DWORD BackColorFixed() const { return m_backColorFixed; }
    void SetBackColorFixed(DWORD color);
    int GridSelectionMode() const { return m_selectionMode; }
    void SetGridSelectionMode(int mode);
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool redraw);
    // Whether selected cells are drawn highlighted (the default) or in their
    // own colours; the current cell keeps its focus frame either way.
    bool Highlight() const { return m_highlight; }
    void SetHighlight(bool highlight);
    long DisplaySetting(int dispatchId) const;
    void SetDisplaySetting(int dispatchId, long value);

    bool IsFixedCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    // The Qt alignment a cell is drawn with.
    Qt::Alignment DisplayAlignment(int row, int col) const;
    QColor FixedCellColor() const;
    // The cell under a point of the cell area (viewport), fixed cells included;
    // -1 where there is none.
    void CellAt(const QPoint& pos, int& row, int& col) const;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    static QColor ColorFromRgb(DWORD color);

signals:
    void BeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool& cancel);
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    QTableWidgetItem* CellItem(int row, int col) const;
    void CreateItems(int row1, int row2, int col1, int col2);
    void UpdateItemFlags();
    bool ValidCell(int row, int col) const;
    bool HasDataCells() const { return m_fixedRows < rowCount() && m_fixedCols < columnCount(); }
    // Moves the current cell (events included); keepCorner leaves RowSel/ColSel.
    // Sets the current cell and the selection's other corner; a move of the
    // current cell asks BeforeRowColChange first. False when refused.
    bool SetPosition(int row, int col, int rowSel, int colSel);
    void ClampPositions();
    void SyncSelection();
    void NotifyIfMoved(int oldRow, int oldCol, int oldRowSel, int oldColSel);
    void UpdateMerges();
    void MarkMergesDirty();
    void TrackMouse(const QPoint& pos);
    void SetCellRole(int row, int col, int role, const QVariant& value);
    int FrozenHeight() const;
    int FrozenWidth() const;
    void PlaceFrozenPanes();
    void RepaintAll();
    QTableView* NewFrozenPane();

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_mergeMode = MergeNever;
    int m_selectionMode = SelectionFree;
    DWORD m_backColorFixed = 0;
    bool m_redraw = true;
    bool m_highlight = true;
    bool m_mergesDirty = false;
    bool m_dragging = false;
    bool m_pressInCell = false;
    bool m_doubleClicked = false;
    std::map<int, int> m_colAlignment;
    std::map<int, bool> m_mergeCols;
    std::map<int, bool> m_mergeRows;
    std::map<int, long> m_displaySettings;
    std::vector<QRect> m_spans;
    // Views of the same cells over the cell area: fixed rows, fixed columns,
    // and their corner.
    QTableView* m_frozenTop = nullptr;
    QTableView* m_frozenLeft = nullptr;
    QTableView* m_frozenCorner = nullptr;
};
