/*
 * Builds the parameters page. The constructor puts the grid in a margin-free layout and sends grid
 * clicks and key 13 to ToggleCheck. BuildGrid lays out five columns, with the copy box in column
 * 4. Fill lists parameters 1 to 120 from arrays indexed by parameter number, colouring each row by
 * its mark, and ParamName supplies the name column.
 */
#include "editdata/DiffResultTabParameter.h"

#include "editdata/ParamNameIds.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"

#include <QVBoxLayout>

namespace {

constexpr int kCopyColumn = 4;
constexpr int kFirstIoParam = 52;
constexpr int kLastIoParam = 60;
// The input signals' names with their functions.
constexpr UINT kFirstIoNameId = 4405;

} // namespace

CDiffResultTabParameter::CDiffResultTabParameter(QWidget* parent)
    : DiffResultTab(323, KindParameters, 2148, kCopyColumn, parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_grid);
    connect(m_grid, &CVSFlexGrid::Click, this, &CDiffResultTabParameter::ToggleCheck);
    connect(m_grid, &CVSFlexGrid::KeyDown, this, [this](int& key, int) {
        if (key == 13)
            ToggleCheck();
    });
}

int CDiffResultTabParameter::BuildGrid()
{
    SetUpColumns({{0, 500}, {6082, 4700}, {6079, 2500}, {6080, 2500}, {6081, 1100}});
    return 1;
}

QString CDiffResultTabParameter::ParamName(int number)
{
    // Parameters 52 to 60 take consecutive string ids from kFirstIoNameId, so parameter 55 loads
    // 4408.
    if (number >= kFirstIoParam && number <= kLastIoParam)
        return LoadStringId(kFirstIoNameId + static_cast<UINT>(number - kFirstIoParam));
    // Outside 0 to 120, or where the table holds 0, the name is empty.
    if (number < 0 || number > 120 || ParamNameIds[number] == 0)
        return QString();
    return LoadStringId(static_cast<UINT>(ParamNameIds[number]));
}

// A mark of -1 leaves a parameter out, 1 makes it black and hides it when mismatchOnly is 1, and
// any other mark shows it red. All three arrays are read at indexes 1 to 120, so they need at
// least 121 entries.
void CDiffResultTabParameter::Fill(const QString* editTexts, const QString* driverTexts, const int* marks,
                                   int mismatchOnly)
{
    std::vector<int> shown;
    for (int n = 1; n <= 120; ++n)
        if (marks[n] != -1 && !(mismatchOnly == 1 && marks[n] == 1))
            shown.push_back(n);
    m_grid->SetRedraw(false);
    m_grid->SetRows(1);
    // Shrinking to the header row first drops every old data row before the grid is sized to the
    // new count.
    m_grid->SetRows(1 + static_cast<int>(shown.size()));
    int r = 1;
    for (const int n : shown) {
        m_grid->SetCell(CVSFlexGrid::CellAlignmentSetting, r, 2, r, 3, CVSFlexGrid::AlignRight);
        m_grid->SetTextMatrix(r, 0, Format(QStringLiteral("%d"), n));
        m_grid->SetTextMatrix(r, 1, ParamName(n));
        m_grid->SetTextMatrix(r, 2, driverTexts[n]);
        m_grid->SetTextMatrix(r, 3, editTexts[n]);
        m_grid->SetCell(CVSFlexGrid::CellForeColour, r, 0, r, 3, marks[n] == 1 ? kBlack : kRed);
        ++r;
    }
    AfterFill();
    m_grid->SetRedraw(true);
}
