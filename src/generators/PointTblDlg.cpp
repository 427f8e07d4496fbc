/*
 * Runs the point-table editor: a grid of rows, fields below it for the selected row, and buttons
 * and a context menu to reset, copy and paste rows. Rows live in m_rows, where rows[i] appears at
 * grid row i + 1 and table number n belongs at grid row n + 2, so the common row (table number -1)
 * is grid row 1 and the table-number combo index is the grid row minus 1. Moving in the grid fills
 * the fields through RefreshSelection and RowToControls. Write runs ControlsToRow, stores the row
 * through m_rows and redraws it. m_vocabulary supplies the lists, default values, checks and range
 * texts, and must be built before the grid is set up.
 */
#include "generators/PointTblDlg.h"

#include "editdata/NotFocusEdit.h"
#include "platform/DataExchange.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTexts.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Dialog item ids of the controls, buttons and menu entries; the menu ids also pick the entry
// captions from dialog 317's texts.
constexpr int kGrid = 1441;
constexpr int kTableNo = 1450;
constexpr int kOrder = 1452;
constexpr int kValue1Label = 1459;
constexpr int kValue1 = 1460;
constexpr int kUnit1 = 1461;
constexpr int kValue2Label = 1463;
constexpr int kValue2 = 1464;
constexpr int kUnit2 = 1465;
constexpr int kExplanation = 1485;
constexpr int kCopy = 1447;
constexpr int kConfirm = 1484;
constexpr int kPaste = 2115;
constexpr int kInitialize = 2116;
constexpr int kMenuPaste = 32870;
constexpr int kMenuCopy = 32871;
constexpr int kMenuInitialize = 32872;
constexpr int kCommonText = 4873;
// Background for cells whose value the row's order does not use; SetCellGrey passes 0 instead when
// a cell is in use.
constexpr DWORD kGrey = 0xA6A6A6;
constexpr DWORD kFixedGrey = 0xE7E7E7;

// Per grid column: the string id of its header, its alignment, and the string id whose text gives
// its minimum width as a number.
struct Column {
    UINT header;
    int alignment;
    UINT width;
};
// Indexed by grid column: table number, order, setting 1, its unit, setting 2, its unit; both unit
// columns share header 4814.
constexpr Column kColumns[] = {
    {4810, CVSFlexGrid::AlignCenter, 4895}, {4811, CVSFlexGrid::AlignLeft, 4896},
    {4813, CVSFlexGrid::AlignCenter, 4897}, {4814, CVSFlexGrid::AlignLeft, 4898},
    {4815, CVSFlexGrid::AlignCenter, 4899}, {4814, CVSFlexGrid::AlignLeft, 4900},
};

// The explanation of an order code.
UINT OrderExplanation(int order)
{
    // Indexed by order code; orders 5 and 6 share text 4864. Codes outside 0 to 11 give 0, which
    // ShowOrderExplanation treats as no text.
    static const UINT ids[] = {4866, 4756, 4861, 4862, 4863, 4864, 4864, 4891, 4865, 4769, 4772, 4773};
    return order >= 0 && order < 12 ? ids[order] : 0;
}

} // namespace

// m_rows takes m_vocabulary, which the header declares before it, so the vocabulary is constructed
// first.
CPointTblDlg::CPointTblDlg(QWidget* parent) : CDialog(318, parent), m_rows(m_vocabulary)
{
    SetCaption(QStringLiteral("Point table setting"));
    m_grid = NewControl<CVSFlexGrid>(kGrid);
    m_grid->setMinimumSize(480, 260);
    m_tableNo = NewControl<QComboBox>(kTableNo);
    m_order = NewControl<QComboBox>(kOrder);
    m_value1 = NewControl<QLineEdit>(kValue1);
    m_value1Label = NewLabel(kValue1Label, QStringLiteral("Setting 1 (parameter number)"));
    m_unit1 = NewControl<QComboBox>(kUnit1);
    m_value2 = NewControl<QLineEdit>(kValue2);
    m_value2Label = NewLabel(kValue2Label, QStringLiteral("Setting 2 (parameter value)"));
    m_unit2 = NewControl<QComboBox>(kUnit2);
    m_explain = NewControl<CNotFocusEdit>(kExplanation);
    m_explain->setMaximumHeight(72);
    m_initialize = NewButton(kInitialize, QStringLiteral("&Initialize"));
    m_copy = NewButton(kCopy, QStringLiteral("&Copy"));
    m_paste = NewButton(kPaste, QStringLiteral("&Paste copied rows"));
    m_confirm = NewButton(kConfirm, QStringLiteral("&Write to table"));
    QPushButton* close = NewButton(IDCANCEL, QStringLiteral("Close"));
    // With auto-default off, a focused button does not become the one Enter presses.
    for (QPushButton* b : {m_initialize, m_copy, m_paste, m_confirm, close})
        b->setAutoDefault(false);

    // A frame captioned by Text(textId), with the given fallback caption.
    auto group = [this](int textId, const char* fallback) {
        return new QGroupBox(Text(textId, QString::fromUtf8(fallback)), this);
    };
    QGroupBox* listBox = group(-1, "Table list");
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(m_grid);

    QGroupBox* rowBox = group(-2, "Row editing");
    auto* rowLayout = new QVBoxLayout(rowBox);
    for (QPushButton* b : {m_initialize, m_copy, m_paste})
        rowLayout->addWidget(b);
    rowLayout->addStretch(1);

    // The row's table number and order on one line, its settings beside the
    // button that writes them to the table.
    QGroupBox* tableBox = group(-3, "Table editing");
    QGroupBox* orderBox = group(-4, "Order selection");
    auto* orderLayout = new QVBoxLayout(orderBox);
    orderLayout->addWidget(m_order);
    QGroupBox* valueBox = group(-5, "Setting values");
    auto* valueLayout = new QGridLayout(valueBox);
    valueLayout->addWidget(m_value1Label, 0, 0);
    valueLayout->addWidget(m_value1, 0, 1);
    valueLayout->addWidget(m_unit1, 0, 2);
    valueLayout->addWidget(m_value2Label, 1, 0);
    valueLayout->addWidget(m_value2, 1, 1);
    valueLayout->addWidget(m_unit2, 1, 2);
    auto* tableLayout = new QGridLayout(tableBox);
    auto* tableNo = new QHBoxLayout;
    tableNo->addWidget(NewLabel(-7, QStringLiteral("Table No.")));
    tableNo->addWidget(m_tableNo, 1);
    tableLayout->addLayout(tableNo, 0, 0, Qt::AlignBottom);
    tableLayout->addWidget(orderBox, 0, 1);
    tableLayout->addWidget(valueBox, 1, 0, 1, 2);
    tableLayout->addWidget(m_confirm, 1, 2, Qt::AlignBottom);
    tableLayout->setColumnStretch(1, 1);

    QGroupBox* explainBox = group(-6, "Explanation");
    auto* explainLayout = new QVBoxLayout(explainBox);
    explainLayout->addWidget(m_explain);

    auto* top = new QHBoxLayout;
    top->addWidget(listBox, 1);
    top->addWidget(rowBox);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(explainBox, 1);
    bottom->addWidget(close, 0, Qt::AlignBottom);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(tableBox);
    main->addLayout(bottom);

    m_menu = new QMenu(this);
    // Each entry's id gives its caption and object name. OnGridMouseDown indexes the actions in
    // this order: Initialize, Copy, Paste.
    const struct {
        int id;
        const char* fallback;
        void (CPointTblDlg::*handler)();
    } items[] = {
        {kMenuInitialize, "&Initialize", &CPointTblDlg::OnBnClickedInitialize},
        {kMenuCopy, "&Copy", &CPointTblDlg::OnBnClickedCopy},
        {kMenuPaste, "&Paste copied rows", &CPointTblDlg::OnBnClickedPasteRow},
    };
    for (const auto& item : items) {
        QAction* action = m_menu->addAction(DialogText(317, item.id, QString::fromUtf8(item.fallback)));
        action->setObjectName(DlgItemObjectName(item.id));
        // The handler is copied out because items is local and gone once the constructor returns.
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }

    // RefreshSelection counts its calls, so MoveToGridRow can tell whether this signal fired.
    connect(m_grid, &CVSFlexGrid::AfterRowColChange, this, [this](int, int, int, int) { RefreshSelection(); });
    connect(m_grid, &CVSFlexGrid::MouseDown, this, &CPointTblDlg::OnGridMouseDown);
    connect(m_tableNo, &QComboBox::activated, this, [this] { OnSelchangeTableNo(); });
    connect(m_order, &QComboBox::activated, this, [this] { OnSelchangeOrder(); });
    connect(m_unit1, &QComboBox::activated, this, [this] { OnSelchangeUnit1(); });
    connect(m_unit2, &QComboBox::activated, this, [this] { OnSelchangeUnit2(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { OnBnClickedTableConfirm(); });
    connect(m_initialize, &QPushButton::clicked, this, [this] { OnBnClickedInitialize(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { OnBnClickedCopy(); });
    connect(m_paste, &QPushButton::clicked, this, [this] { OnBnClickedPasteRow(); });
    // eventFilter shows the explanation of whichever field gets the focus and clears it when the
    // focus leaves.
    for (QWidget* w : std::initializer_list<QWidget*>{m_tableNo, m_order, m_value1, m_unit1, m_value2, m_unit2})
        w->installEventFilter(this);
}

CPointTblDlg::~CPointTblDlg() = default;

void CPointTblDlg::SetTypeMng(CRvTypeMng* typeMng)
{
    // A null manager is ignored, so the one set before stays in both the dialog and the
    // vocabulary.
    if (!typeMng)
        return;
    m_typeMng = typeMng;
    m_vocabulary.SetTypeMng(typeMng);
}

void CPointTblDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // UpdateData(TRUE) reads the two edits into value1Text and value2Text; UpdateData(FALSE)
    // writes the strings back to the edits.
    DDX_Text(pDX, kValue1, value1Text);
    DDX_Text(pDX, kValue2, value2Text);
}

BOOL CPointTblDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // While this is 1, SetGridRow paints only grey cells and leaves the others at the grid's own
    // colour.
    m_fillingGrid = 1;
    // The lists must exist before SetupGrid, whose column widths come from ColumnTexts.
    m_vocabulary.BuildComboMaps();
    m_vocabulary.BuildValueMaps();
    // Without tablePresent, commonRow and pointRows are not read, and the rows keep what m_rows
    // starts with.
    if (tablePresent)
        CopyRowsIn();
    SetupGrid();
    FillGrid();
    FillTableNoCombo();
    // Starts on the common row, which also loads its fields.
    MoveToGridRow(1);
    m_tableNo->setCurrentIndex(0);
    m_fillingGrid = 0;
    return TRUE;
}

void CPointTblDlg::CopyRowsIn()
{
    // rows[0] takes the common row and rows[i] takes pointRows[i - 1].
    POINTTBL_ARRAY& rows = m_rows.Rows();
    rows[0] = commonRow;
    for (int i = 1; i < CPointTableRows::kRows; ++i)
        rows[i] = pointRows[i - 1];
}

void CPointTblDlg::CopyRowsOut()
{
    const POINTTBL_ARRAY& rows = m_rows.Rows();
    // Reverse of CopyRowsIn; OnCancel calls it only after the user confirms.
    commonRow = rows[0];
    for (int i = 1; i < CPointTableRows::kRows; ++i)
        pointRows[i - 1] = rows[i];
}

void CPointTblDlg::SetupGrid()
{
    m_grid->SetDisplaySetting(71, 0);
    m_grid->SetDisplaySetting(61, 1);
    m_grid->SetDisplaySetting(103, 1);
    // Only the header row exists now; FillGrid appends the data rows.
    m_grid->SetRows(1);
    m_grid->SetFixedRows(1);
    m_grid->SetBackColorFixed(kFixedGrey);
    m_grid->SetCols(6);
    m_grid->SetFixedCols(1);
    m_grid->SetGridSelectionMode(CVSFlexGrid::SelectionByRow);
    // A column is as wide as the language module asks, or wider where a text
    // it can show needs more room.
    for (int c = 0; c < 6; ++c) {
        const QString header = LoadStringId(kColumns[c].header);
        m_grid->SetTextMatrix(0, c, header);
        m_grid->SetColAlignment(c, kColumns[c].alignment);
        SetColumnWidthFor(m_grid, c, LoadStringId(kColumns[c].width).trimmed().toLong(),
                          m_vocabulary.ColumnTexts(c) << header);
    }
    m_grid->KeepColumnsInView();
}

void CPointTblDlg::FillGrid()
{
    const POINTTBL_ARRAY& rows = m_rows.Rows();
    for (int i = 0; i < CPointTableRows::kRows; ++i) {
        // Appends grid row i + 1 for rows[i], so grid row 1 is the common row.
        m_grid->AddItem(QString(), i + 1);
        SetGridRow(i + 1, rows[i]);
    }
}

void CPointTblDlg::FillTableNoCombo()
{
    m_tableNo->clear();
    // Index 0 is the common row and index n + 1 is table number n, matching grid row minus 1.
    m_tableNo->addItem(LoadStringId(kCommonText));
    for (int n = 0; n < 64; ++n)
        m_tableNo->addItem(Format("%d", n));
}

void CPointTblDlg::SetCellGrey(int column, int tableNo, bool grey)
{
    // Numbered row n stands at grid row n + 2, and the common row (-1) at grid row 1.
    m_grid->SetCell(CVSFlexGrid::CellBackColour, tableNo + 2, column, -1, -1, QVariant(grey ? kGrey : 0u));
}

void CPointTblDlg::SetGridRow(int r, const _STPOINTTBL& row)
{
    // Row 0 is the header; rows past the grid's end are ignored.
    if (r < 1 || r >= m_grid->Rows())
        return;
    const bool common = row.tableNo == -1;
    const int order = row.order;
    // Orders 7 to 11 use neither unit nor setting 2; orders 8 and 9 still show setting 1. Example:
    // table 3 with order 8 sits on grid row 5 and shows setting 1, with columns 3 to 5 blank and
    // grey.
    const bool noValues = order >= 7 && order <= 11;
    m_grid->SetTextMatrix(r, 0, common ? LoadStringId(kCommonText) : Format("%d", row.tableNo));
    m_grid->SetTextMatrix(r, 1, m_vocabulary.GetOrderText(row));
    const struct {
        int column;
        bool grey;
        QString text;
    } cells[] = {
        {2, common || order == 7 || order == 10 || order == 11, row.value1},
        {3, noValues, m_vocabulary.GetUnit1Text(row)},
        {4, common || noValues, row.value2},
        {5, noValues, m_vocabulary.GetUnit2Text(row)},
    };
    // The colour goes with the grid row the table number names; a row copied
    // in under another number keeps its texts where it stands.
    const bool placed = row.tableNo + 2 == r;
    for (const auto& cell : cells) {
        m_grid->SetTextMatrix(r, cell.column, cell.grey ? QString() : cell.text);
        // During the first fill only grey cells are painted. Afterwards cells in use get colour 0
        // again, so a cell greyed under an earlier order loses its colour.
        if (placed && (cell.grey || !m_fillingGrid))
            SetCellGrey(cell.column, row.tableNo, cell.grey);
    }
}

void CPointTblDlg::RedrawNumberedRows()
{
    const POINTTBL_ARRAY& rows = m_rows.Rows();
    // Grid rows 2 onward; the common row at grid row 1 is left as it is.
    for (int i = 1; i < CPointTableRows::kRows; ++i)
        SetGridRow(i + 1, rows[i]);
}

int CPointTblDlg::GetTopSelectedRow() const
{
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    // row1 is the top of the selection; the other corners are not used.
    m_grid->GetSelection(row1, col1, row2, col2);
    return row1;
}

void CPointTblDlg::MoveToGridRow(int r)
{
    // m_refreshCount rises on each RefreshSelection call, including the one the grid's change
    // signal makes.
    const int before = m_refreshCount;
    m_grid->SetRow(r);
    // Setting the row the grid already has reports no move.
    if (m_refreshCount == before)
        RefreshSelection();
}

void CPointTblDlg::RefreshSelection()
{
    ++m_refreshCount;
    const int a = GetTopSelectedRow();
    // Copy and paste are off on grid row 1, the common row; paste also needs copied rows.
    m_copy->setEnabled(a != 1);
    m_paste->setEnabled(a != 1 && !m_rows.Clipboard().isEmpty());
    // Header row or no selection: only the buttons are updated.
    if (a < 1)
        return;
    const POINTTBL_ARRAY& rows = m_rows.Rows();
    // The fields load only a row that stands at its own place (table number + 2 equals the grid
    // row); the table-number combo follows the grid row either way.
    if (a - 1 < rows.size() && rows[a - 1].tableNo + 2 == a)
        RowToControls(rows[a - 1]);
    m_tableNo->setCurrentIndex(a - 1);
}

void CPointTblDlg::FillOrderCombo(int tableNo)
{
    CMBDATA_ARRAY list;
    // The common row and the numbered rows get different order lists; with no list the combo keeps
    // its old items.
    if (m_vocabulary.OrderList(tableNo, list))
        FillComboFromList(list, m_order);
}

void CPointTblDlg::FillUnit1Combo(int tableNo, int order)
{
    CMBDATA_ARRAY list;
    const bool exists = m_vocabulary.Unit1List(tableNo, order, list);
    if (exists)
        FillComboFromList(list, m_unit1);
    // Disabled when no unit list exists for this table and order; the combo's previous items then
    // stay.
    m_unit1->setEnabled(exists);
}

void CPointTblDlg::FillUnit2Combo(int tableNo, int order)
{
    CMBDATA_ARRAY list;
    const bool exists = m_vocabulary.Unit2List(tableNo, order, list);
    if (exists)
        FillComboFromList(list, m_unit2);
    m_unit2->setEnabled(exists);
}

void CPointTblDlg::EnableValue1(int order, bool common)
{
    // For the common row only the edit is disabled; the label keeps its earlier state.
    if (common) {
        m_value1->setEnabled(false);
        return;
    }
    const bool on = OrderUsesValue1(order);
    m_value1->setEnabled(on);
    m_value1Label->setEnabled(on);
}

void CPointTblDlg::EnableValue2(int order, bool common)
{
    if (common) {
        m_value2->setEnabled(false);
        return;
    }
    const bool on = OrderUsesValue2(order);
    m_value2->setEnabled(on);
    m_value2Label->setEnabled(on);
}

void CPointTblDlg::RowToControls(const _STPOINTTBL& row)
{
    const bool common = row.tableNo == -1;
    // The unit lists depend on the table and order, so they are filled after the order.
    // UpdateData(FALSE) at the end pushes both setting texts into the edits.
    FillOrderCombo(row.tableNo);
    SelectComboCode(m_order, row.order);
    value1Text = row.value1;
    EnableValue1(row.order, common);
    FillUnit1Combo(row.tableNo, row.order);
    SelectComboCode(m_unit1, row.unit1);
    value2Text = row.value2;
    EnableValue2(row.order, common);
    FillUnit2Combo(row.tableNo, row.order);
    SelectComboCode(m_unit2, row.unit2);
    UpdateData(FALSE);
}

int CPointTblDlg::EffectiveUnit1() const
{
    const int unit = SelectedComboCode(m_unit1);
    // Code 0 takes the common row's unit; for example, code 0 with common unit1 5 gives 5.
    return unit == 0 ? m_rows.Common().unit1 : unit;
}

int CPointTblDlg::EffectiveUnit2() const
{
    const int unit = SelectedComboCode(m_unit2);
    return unit == 0 ? m_rows.Common().unit2 : unit;
}

int CPointTblDlg::ControlsToRow(_STPOINTTBL& row)
{
    // Reads the edits into value1Text and value2Text before they are checked.
    UpdateData(TRUE);
    if (m_tableNo->currentIndex() >= 0)
        row.tableNo = static_cast<std::int16_t>(m_tableNo->currentIndex() - 1);
    row.order = static_cast<std::int16_t>(SelectedComboCode(m_order, row.order));
    // Order 0 uses the common row's order, but only for the value lookups; row.order stays 0.
    const int order = row.order == 0 ? m_rows.Common().order : row.order;

    // On a failed check the row is reset to an empty row that keeps only its table number, and 1
    // is returned.
    auto fail = [&row] {
        row = _STPOINTTBL(row.tableNo);
        return 1;
    };
    // A disabled unit combo leaves the unit as passed in; the lookup still substitutes the common
    // unit for 0.
    int unit1 = row.unit1;
    if (m_unit1->isEnabled()) {
        row.unit1 = static_cast<std::int16_t>(SelectedComboCode(m_unit1, row.unit1));
        unit1 = row.unit1 == 0 ? m_rows.Common().unit1 : row.unit1;
    }
    if (m_value1->isEnabled()) {
        CValueInfo info;
        // With no record for the order and unit there is no check. Example: order 0 with common
        // order 3, and unit 0 with common unit1 5, looks up VAL1_00030005, else VAL1_00039999.
        // Check may rewrite value1Text into its normal form, and the row stores that form.
        if (m_vocabulary.FindValueInfo("VAL1_%04d%04d", order, unit1, info)
            && m_vocabulary.Check(info.kind, this, kValue1, value1Text) != 0)
            return fail();
        row.value1 = value1Text;
    }
    int unit2 = row.unit2;
    if (m_unit2->isEnabled()) {
        row.unit2 = static_cast<std::int16_t>(SelectedComboCode(m_unit2, row.unit2));
        unit2 = row.unit2 == 0 ? m_rows.Common().unit2 : row.unit2;
    }
    if (m_value2->isEnabled()) {
        CValueInfo info;
        if (m_vocabulary.FindValueInfo("VAL2_%04d%04d", order, unit2, info)
            && m_vocabulary.Check(info.kind, this, kValue2, value2Text) != 0)
            return fail();
        row.value2 = value2Text;
    }
    return 0;
}

void CPointTblDlg::OnSelchangeTableNo()
{
    const int r = m_tableNo->currentIndex() + 1;
    MoveToGridRow(r);
    // Scrolls the grid so the chosen row is visible.
    m_grid->ShowCell(r, 0);
}

void CPointTblDlg::OnSelchangeOrder()
{
    const int a = GetTopSelectedRow();
    // ApplyOrder returns grid row a's row with the new order applied; its lists and values then
    // fill the fields.
    if (a >= 1)
        RowToControls(m_rows.ApplyOrder(a, SelectedComboCode(m_order, 0)));
    ShowOrderExplanation();
}

void CPointTblDlg::OnSelchangeUnit1()
{
    // The edits are read first, so UpdateData(FALSE) keeps the text typed in the other edit.
    UpdateData(TRUE);
    // The setting is replaced by the default for the selected order and the effective unit; a
    // disabled edit keeps its text.
    if (m_value1->isEnabled())
        value1Text = m_vocabulary.DefaultValue1(SelectedComboCode(m_order, 0), EffectiveUnit1());
    UpdateData(FALSE);
    ShowUnitExplanation(m_unit1, 4777);
}

void CPointTblDlg::OnSelchangeUnit2()
{
    UpdateData(TRUE);
    if (m_value2->isEnabled())
        value2Text = m_vocabulary.DefaultValue2(SelectedComboCode(m_order, 0), EffectiveUnit2());
    UpdateData(FALSE);
    ShowUnitExplanation(m_unit2, 4778);
}

void CPointTblDlg::OnBnClickedTableConfirm()
{
    _STPOINTTBL row;
    // A failed check leaves the rows and the grid untouched.
    if (ControlsToRow(row) != 0)
        return;
    const int a = GetTopSelectedRow();
    if (a < 1 || a > CPointTableRows::kRows)
        return;
    // Kept so the code can tell whether the common row's units changed.
    const _STPOINTTBL before = m_rows.Rows()[a - 1];
    m_rows.Confirm(a, row);
    SetGridRow(a, m_rows.Rows()[a - 1]);
    // The common row's units stand in for unit 0 elsewhere, so changing them redraws every
    // numbered row; other edits redraw only grid row a.
    if (row.tableNo == -1 && (row.unit1 != before.unit1 || row.unit2 != before.unit2))
        RedrawNumberedRows();
    // Reloads the fields from the stored row, which may now hold a normalised value.
    MoveToGridRow(a);
    m_tableNo->setCurrentIndex(a - 1);
    m_order->setFocus();
    m_grid->ShowCell(a, 0);
}

void CPointTblDlg::OnBnClickedInitialize()
{
    int top = 0, col1 = 0, bottom = 0, col2 = 0;
    m_grid->GetSelection(top, col1, bottom, col2);
    // m_rows gets the raw selection, but only grid rows 1 to kRows are redrawn.
    m_rows.Initialize(top, bottom);
    for (int b = std::max(top, 1); b <= std::min(bottom, CPointTableRows::kRows); ++b)
        SetGridRow(b, m_rows.Rows()[b - 1]);
    // When the selection covers the common row, the numbered rows are redrawn too and the cursor
    // returns to grid row 1.
    if (top <= 1 && bottom >= 1) {
        RedrawNumberedRows();
        m_grid->SetRow(1);
        m_tableNo->setCurrentIndex(0);
    }
    // Called directly because SetRow need not report a move.
    RefreshSelection();
}

void CPointTblDlg::OnBnClickedCopy()
{
    int top = 0, col1 = 0, bottom = 0, col2 = 0;
    m_grid->GetSelection(top, col1, bottom, col2);
    m_rows.Copy(top, bottom);
    // Paste follows the clipboard whichever row is selected; RefreshSelection turns it off again
    // on grid row 1.
    m_paste->setEnabled(!m_rows.Clipboard().isEmpty());
}

void CPointTblDlg::OnBnClickedPasteRow()
{
    int top = 0, col1 = 0, bottom = 0, col2 = 0;
    m_grid->GetSelection(top, col1, bottom, col2);
    // Paste gets the top grid row and the count of selected rows. On failure, warning 3203 shows
    // only when rows were copied; with nothing copied it fails silently.
    if (!m_rows.Paste(top, bottom - top + 1)) {
        if (!m_rows.Clipboard().isEmpty())
            RvMessageBoxId(this, 3203, LoadStringId(3203), QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    // Redraws every grid row from the top of the selection to the last, never the common row.
    for (int r = std::max(top, 2); r <= CPointTableRows::kRows; ++r)
        SetGridRow(r, m_rows.Rows()[r - 1]);
    RefreshSelection();
}

void CPointTblDlg::OnGridMouseDown(int button, int /*shift*/, double x, double y)
{
    // Only button 2 opens the menu.
    if (button != 2)
        return;
    // The grid reports twips; the point is converted to pixels and mapped from the viewport to the
    // screen.
    const QPoint local(CVSFlexGrid::PixelsFromTwips(x), CVSFlexGrid::PixelsFromTwips(y));
    const QPoint global = m_grid->viewport()->mapToGlobal(local);
    const QList<QAction*> actions = m_menu->actions();
    // Each menu entry takes the enabled state of its matching button.
    actions[0]->setEnabled(m_initialize->isEnabled());
    actions[1]->setEnabled(m_copy->isEnabled());
    actions[2]->setEnabled(m_paste->isEnabled());
    if (DialogsCanBeShown())
        m_menu->popup(global);
}

void CPointTblDlg::OnOK() { focusNextChild(); }

void CPointTblDlg::OnCancel()
{
    // Anything but OK keeps the dialog open without handing the rows back.
    if (AfxMessageBox(4868, MB_OKCANCEL) != IDOK)
        return;
    CopyRowsOut();
    EndDialog(IDCANCEL);
}

void CPointTblDlg::ShowOrderExplanation()
{
    // Codes outside 0 to 11 leave the explanation as it was.
    const UINT id = OrderExplanation(SelectedComboCode(m_order));
    if (id)
        SetExplanationText(m_explain, LoadStringId(id));
}

void CPointTblDlg::ShowUnitExplanation(QComboBox* box, UINT textId)
{
    if (box->currentIndex() < 0)
        return;
    // On a numbered row, item 0 gets text 4867; other items, and every item of the common row, get
    // textId formatted with the item's text.
    const bool numbered = GetTopSelectedRow() != 1;
    if (numbered && box->currentIndex() == 0)
        SetExplanationText(m_explain, LoadStringId(4867));
    else
        SetExplanationText(m_explain, Format(LoadStringId(textId), box->currentText()));
}

void CPointTblDlg::ShowExplanationFor(QWidget* control)
{
    if (control == m_tableNo) {
        SetExplanationText(m_explain, LoadStringId(4802));
    } else if (control == m_order) {
        ShowOrderExplanation();
    } else if (control == m_unit1) {
        ShowUnitExplanation(m_unit1, 4777);
    } else if (control == m_unit2) {
        ShowUnitExplanation(m_unit2, 4778);
    } else if (control == m_value1 || control == m_value2) {
        // Shows the range text of the kind found for the selected order and effective unit, or
        // nothing with no record. Here order 0 is looked up as 0, not as the common row's order.
        const bool first = control == m_value1;
        CValueInfo info;
        if (m_vocabulary.FindValueInfo(first ? "VAL1_%04d%04d" : "VAL2_%04d%04d", SelectedComboCode(m_order),
                                       first ? EffectiveUnit1() : EffectiveUnit2(), info))
            SetExplanationText(m_explain, m_vocabulary.RangeText(info.kind));
    }
}

bool CPointTblDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Focus-in shows the control's explanation and focus-out clears it; the event then goes on to
    // CDialog either way.
    if (event->type() == QEvent::FocusIn)
        ShowExplanationFor(qobject_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut)
        ClearExplanation(m_explain);
    return CDialog::eventFilter(watched, event);
}
