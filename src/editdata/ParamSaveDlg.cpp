/*
 * Shows a grid of the parameters in use, one row each with its PRM number, its name and its
 * storage flag, and a note below it. Rows are first collected through SetParamRow, indexed by
 * parameter number 1..120; OnInitDialog then sets up the grid, fills it and widens the columns to
 * fit. ThirdCell and OnRowFilled are virtual, so the conversion grid reuses the same filling with
 * its own third column and no colouring.
 */
#include "editdata/ParamSaveDlg.h"

#include "editdata/ParamNameIds.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr DWORD kFixedGrey = 15198183;  // RGB 231, 231, 231
constexpr DWORD kRed = 255;
// The highest parameter number; the rows are indexed by number, and index 0 is never filled.
constexpr int kMaxParamNo = 120;
} // namespace

CParamSaveDlg::CParamSaveDlg(QWidget* parent) : CDialog(1540, parent)
{
    SetCaption(QStringLiteral("Parameter storage confirmation"));
    m_grid = NewControl<CVSFlexGrid>(1541);
    m_note = NewControl<QPlainTextEdit>(1542);
    m_note->setReadOnly(true);
    // The note is a few lines; the grid takes the room that is left.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 5 + 12);
    m_grid->setMinimumHeight(m_grid->fontMetrics().lineSpacing() * 18);
    QPushButton* ok = NewButton(IDOK, QStringLiteral("OK"));
    QPushButton* cancel = NewButton(IDCANCEL, QStringLiteral("Cancel"));
    m_cancel = cancel;
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_grid, 1);
    box->addWidget(m_note);
    box->addLayout(ButtonRow({ok, cancel}));
}

CParamSaveDlg::~CParamSaveDlg() = default;

void CParamSaveDlg::SetParamRow(const int* number, const int* nameId, const int* storeFlag, const int* inUse)
{
    const int n = *number;
    // Numbers outside 1..120 are dropped without notice.
    if (n < 1 || n > kMaxParamNo)
        return;
    m_nNameId[n] = *nameId;
    m_nStoreFlag[n] = *storeFlag;
    m_bInUse[n] = *inUse;
}

// There are no conversion results here; CParamChgDlg overrides this.
void CParamSaveDlg::SetConvertRow(const int*, const int*, const int*, std::int16_t) {}

QString CParamSaveDlg::GetIoParamName(int number)
{
    // Linear search up to the entry with number -1; a number not in the list gives an empty name.
    for (const IoParamNameEntry* e = IoParamNameIds; e->number != -1; ++e)
        if (e->number == number)
            return LoadStringId(static_cast<UINT>(e->id));
    return QString();
}

void CParamSaveDlg::SetUpGrid(UINT thirdHeaderId)
{
    m_grid->SetCols(3);
    // At first only the header row exists; FillRows appends one row per parameter in use.
    m_grid->SetRows(1);
    m_grid->SetFixedRows(1);
    m_grid->SetColWidth(0, 900);
    m_grid->SetColWidth(1, 3200);
    m_grid->SetColWidth(2, 800);
    m_grid->SetColAlignment(0, CVSFlexGrid::AlignCenter);
    m_grid->SetColAlignment(2, CVSFlexGrid::AlignCenter);
    m_grid->SetRow(0);
    // The current cell is set to the name header, so the alignment below centres only that header;
    // column 1 itself keeps its default alignment.
    m_grid->SetCol(1);
    m_grid->SetCellAlignment(CVSFlexGrid::AlignCenter);
    m_grid->SetBackColorFixed(kFixedGrey);
    m_grid->SetGridSelectionMode(CVSFlexGrid::SelectionByRow);
    m_grid->SetDisplaySetting(103, 0);
    m_grid->SetTextMatrix(0, 0, LoadStringId(4810));
    m_grid->SetTextMatrix(0, 1, LoadStringId(4455));
    m_grid->SetTextMatrix(0, 2, LoadStringId(thirdHeaderId));
}

void CParamSaveDlg::FillRows()
{
    for (int n = 1; n <= kMaxParamNo; ++n) {
        // Only parameters whose flag is exactly 1 get a row, in number order.
        if (m_bInUse[n] != 1)
            continue;
        // Rows() before the add is the new row's index, with the header at row 0.
        const int row = m_grid->Rows();
        m_grid->AddItem(QString(), row);
        m_grid->SetTextMatrix(row, 0, Format(QStringLiteral("PRM%d"), n));
        QString name;
        // I/O parameters 52..60 always take their names from IoParamNameIds, whatever name id was
        // stored; elsewhere, name id 0 gives an empty name.
        if (n >= 52 && n <= 60)
            name = GetIoParamName(n);
        else if (m_nNameId[n] != 0)
            name = LoadStringId(static_cast<UINT>(m_nNameId[n]));
        // The names carry the blanks and the tab that line the listing up.
        while (!name.isEmpty() && name.back().isSpace())
            name.chop(1);
        m_grid->SetTextMatrix(row, 1, name);
        m_grid->SetTextMatrix(row, 2, ThirdCell(n));
        OnRowFilled(n, row);
    }
    FitColumns();
}

void CParamSaveDlg::FitColumns()
{
    // Every column as wide as its widest text, and the grid wide enough to
    // show them all side by side.
    const QFontMetrics fm(m_grid->font());
    const int padding = 2 * fm.averageCharWidth();
    for (int col = 0; col < m_grid->Cols(); ++col) {
        int widest = 0;
        for (int row = 0; row < m_grid->Rows(); ++row)
            widest = std::max(widest, fm.horizontalAdvance(m_grid->TextMatrix(row, col)));
        // Columns are only ever widened, never made narrower than the widths SetUpGrid gave.
        if (widest + padding > m_grid->columnWidth(col))
            m_grid->setColumnWidth(col, widest + padding);
    }
    m_grid->KeepColumnsInView();
}

QString CParamSaveDlg::ThirdCell(int number) const
{
    // Any flag other than 1 shows OFF.
    return m_nStoreFlag[number] == 1 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

void CParamSaveDlg::OnRowFilled(int number, int row)
{
    // Only parameter 3's row is coloured; the conversion grid overrides this with nothing.
    if (number != 3)
        return;
    // The colour applies to the current cell, so the row and each column are selected first.
    m_grid->SetRow(row);
    for (int col = 0; col < 3; ++col) {
        m_grid->SetCol(col);
        m_grid->SetCellForeColor(kRed);
    }
}

BOOL CParamSaveDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetUpGrid(4456);
    m_note->setPlainText(LoadStringId(4457));
    FillRows();
    return TRUE;
}
