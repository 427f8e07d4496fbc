/*
 * Shared grid handling for the comparison result pages. The constructor makes the grid, and each
 * subclass's BuildGrid calls SetUpColumns once to lay out the columns and header row. Its fill
 * code then writes the data rows and ends with AfterFill, after which CollectChecked, SetAllChecks
 * and ToggleCheck work on the filled grid. The virtual ItemRow, ItemLastRow and ItemStep describe
 * how many rows an item spans, so the same code serves one-row items and the point table's row
 * pairs. A row counts as differing only when its column-0 foreground is kRed.
 */
#include "editdata/DiffResultTab.h"

#include "editdata/EditDataNumbers.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"


namespace {

constexpr UINT kNumberHeaderId = 6078;

} // namespace

// The grid's object name is "ctl" followed by gridId, so 2148 gives "ctl2148"; putting the grid
// into a layout is left to each subclass constructor.
DiffResultTab::DiffResultTab(int templateId, int pageKind, int gridId, int copyColumn, QWidget* parent)
    : QWidget(parent), m_nPageKind(pageKind), m_nCopyColumn(copyColumn), m_nTemplateId(templateId)
{
    m_grid = new CVSFlexGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl%1").arg(gridId));
}

DiffResultTab::~DiffResultTab() = default;

UINT DiffResultTab::TabTextId() const
{
    // The id follows the page kind: parameters 6104, programs 6105, point table 6106.
    return 6104 + static_cast<UINT>(m_nPageKind);
}

int DiffResultTab::BuildGrid()
{
    // The base lays out nothing and reports success; the shown pages override it to call
    // SetUpColumns.
    return 1;
}

void DiffResultTab::SetUpColumns(std::initializer_list<Column> columns)
{
    m_grid->SetRedraw(false);
    m_grid->SetMergeCells(CVSFlexGrid::MergeNever);
    m_grid->SetCols(static_cast<int>(columns.size()));
    // Only the header row is left, so any earlier data rows are dropped.
    m_grid->SetRows(1);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(0);
    m_grid->SetColAlignment(0, CVSFlexGrid::AlignCenter);
    m_grid->SetColAlignment(m_nCopyColumn, CVSFlexGrid::AlignCenter);
    m_grid->SetGridSelectionMode(CVSFlexGrid::SelectionByRow);
    // Red and black must stay readable in the current row too.
    m_grid->SetHighlight(false);
    for (int id : {190, 103, 65})
        m_grid->SetDisplaySetting(id, 0);
    int col = 0;
    for (const Column& c : columns) {
        m_grid->SetColWidth(col, c.twips);
        // Columns take the list's order, and a headerId of 0 loads the shared number header; {0,
        // 500} gives a 500-twip number column.
        m_grid->SetTextMatrix(0, col, LoadStringId(c.headerId ? c.headerId : kNumberHeaderId));
        ++col;
    }
    m_grid->SetRedraw(true);
}

void DiffResultTab::AfterFill()
{
    // Kind texts and values can be longer than a column's designed width.
    for (int col = 0; col < m_grid->Cols(); ++col) {
        QStringList texts;
        for (int row = 0; row < m_grid->Rows(); ++row)
            texts << m_grid->TextMatrix(row, col);
        m_grid->WidenColToShow(col, texts);
    }
    // With only the header row there are no copy boxes to untick and no data cell to make current.
    const int last = m_grid->Rows() - 1;
    if (last < 1)
        return;
    m_grid->SetCell(CVSFlexGrid::CellCheckState, 1, m_nCopyColumn, last, m_nCopyColumn, CVSFlexGrid::Unchecked);
    m_grid->Select(1, 2, 1, 2);
}

int DiffResultTab::ItemOfRow(int row) const
{
    // The item number is read back from the column-0 text through LeadingLong, not stored
    // separately.
    return static_cast<int>(LeadingLong(m_grid->TextMatrix(row, 0)));
}

void DiffResultTab::CollectChecked(std::vector<int>& list)
{
    list.clear();
    const int row = m_grid->Row(), col = m_grid->Col();
    // Only the first row of each item is read, e.g. rows 1, 3, 5 when ItemStep is 2, and both
    // colour and check state are taken from that row.
    for (int r = 1; r < m_grid->Rows(); r += ItemStep()) {
        const bool red = m_grid->Cell(CVSFlexGrid::CellForeColour, r, 0).toUInt() == kRed;
        const bool ticked = m_grid->Cell(CVSFlexGrid::CellCheckState, r, m_nCopyColumn).toInt() == CVSFlexGrid::Checked;
        if (red && ticked)
            list.push_back(ItemOfRow(r));
    }
    // Nothing here moves the current cell; it is put back as it was all the same.
    if (row != m_grid->Row() || col != m_grid->Col())
        m_grid->Select(row, col, row, col);
}

void DiffResultTab::SetAllChecks(int check)
{
    const int last = m_grid->Rows() - 1;
    if (last >= 1)
        m_grid->SetCell(CVSFlexGrid::CellCheckState, 1, m_nCopyColumn, last, m_nCopyColumn,
                        check ? CVSFlexGrid::Checked : CVSFlexGrid::Unchecked);
}

void DiffResultTab::ToggleCheck()
{
    // ItemRow maps the current row to its item's first row; on the point-table page row 4 becomes
    // 3, and rows 3 to ItemLastRow(3) = 4 are set together so both halves of the pair agree.
    const int row = ItemRow(m_grid->Row());
    if (m_grid->Col() != m_nCopyColumn || row <= 0)
        return;
    const bool checked =
        m_grid->Cell(CVSFlexGrid::CellCheckState, row, m_nCopyColumn).toInt() == CVSFlexGrid::Checked;
    m_grid->SetCell(CVSFlexGrid::CellCheckState, row, m_nCopyColumn, ItemLastRow(row), m_nCopyColumn,
                    checked ? CVSFlexGrid::Unchecked : CVSFlexGrid::Checked);
}
