/*
 * Builds the point-table page. Each item is two grid rows, with the driver's row above the edit
 * data's, and column 0 and the copy column merged so the pair shares one label and one box. Fill
 * picks the items to show, sizes the grid to two rows per item and calls AddPair for each pair.
 * The overridden ItemRow, ItemLastRow and ItemStep let the shared tick and collect code treat a
 * pair as one item. The common row is labelled with a text instead of a number, and ItemOfRow
 * turns that label into -1.
 */
#include "editdata/DiffResultTabPointTable.h"

#include "generators/codec/PointTableRow.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"

#include <QVBoxLayout>

namespace {

constexpr int kCopyColumn = 7;
constexpr UINT kCommonTextId = 6102;

// The code indexes the id list directly, so code 0 always loads kCommonTextId. A code outside the
// list gives empty text: PointUnit2Text(2) loads 4568, and PointUnit2Text(3) is empty.
QString CodeText(int code, std::initializer_list<UINT> ids)
{
    if (code < 0 || code >= static_cast<int>(ids.size()))
        return QString();
    return LoadStringId(*(ids.begin() + code));
}

} // namespace

CDiffResultTabPointTable::CDiffResultTabPointTable(QWidget* parent)
    : DiffResultTab(327, KindPointTable, 2150, kCopyColumn, parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_grid);
    connect(m_grid, &CVSFlexGrid::Click, this, &CDiffResultTabPointTable::ToggleCheck);
    connect(m_grid, &CVSFlexGrid::KeyDown, this, [this](int& key, int) {
        if (key == 13)
            ToggleCheck();
    });
}

int CDiffResultTabPointTable::BuildGrid()
{
    SetUpColumns({{0, 1000}, {6085, 2200}, {6086, 2000}, {6087, 1500}, {6088, 900}, {6089, 1500}, {6090, 900},
                  {6081, 1100}});
    return 1;
}

QString CDiffResultTabPointTable::PointOrderText(int code)
{
    return CodeText(code, {kCommonTextId, 4536, 4537, 4538, 4539, 4540, 4541, 4869, 4870, 4549, 4871, 4872});
}

QString CDiffResultTabPointTable::PointUnit1Text(int code)
{
    return CodeText(code, {kCommonTextId, 4566, 4567, 4793});
}

QString CDiffResultTabPointTable::PointUnit2Text(int code)
{
    return CodeText(code, {kCommonTextId, 4525, 4568});
}

int CDiffResultTabPointTable::ItemOfRow(int row) const
{
    // The common row's label is text rather than a number, so it is reported as item -1; a row
    // labelled "5" gives 5.
    if (m_grid->TextMatrix(row, 0) == LoadStringId(kCommonTextId))
        return -1;
    return DiffResultTab::ItemOfRow(row);
}

void CDiffResultTabPointTable::AddPair(int p, const QString& label, const _STPOINTTBL& driverRow, int driverFlag,
                                       const _STPOINTTBL& editRow, int editFlag, int mark, int shading)
{
    // On this page a mark of 0 means the pair differs and is red; any other mark is black.
    const DWORD text = mark == 0 ? kRed : kBlack;
    const DWORD back = shading == 1 ? kLightGrey : kWhite;
    auto side = [&](int r, UINT placeId, const _STPOINTTBL& row, int flag) {
        m_grid->SetCell(CVSFlexGrid::CellAlignmentSetting, r, 2, r, 6, CVSFlexGrid::AlignRight);
        m_grid->SetTextMatrix(r, 0, label);
        m_grid->SetTextMatrix(r, 1, LoadStringId(placeId));
        // The order, value and unit cells are written only when both the side's flag and that
        // row's setFlag are non-zero; otherwise they stay empty.
        if (flag != 0 && row.setFlag != 0) {
            m_grid->SetTextMatrix(r, 2, PointOrderText(row.order));
            m_grid->SetTextMatrix(r, 3, row.value1);
            m_grid->SetTextMatrix(r, 4, PointUnit1Text(row.unit1));
            m_grid->SetTextMatrix(r, 5, row.value2);
            m_grid->SetTextMatrix(r, 6, PointUnit2Text(row.unit2));
        }
        // The label in the copy-box column only joins the pair; it stays unseen.
        m_grid->SetTextMatrix(r, kCopyColumn, label);
        m_grid->SetCell(CVSFlexGrid::CellForeColour, r, 0, r, 6, text);
        m_grid->SetCell(CVSFlexGrid::CellBackColour, r, 2, r, kCopyColumn, back);
        // The label is hidden because its foreground is given the same colour as the background.
        m_grid->SetCell(CVSFlexGrid::CellForeColour, r, kCopyColumn, r, kCopyColumn, back);
    };
    side(p, 6079, driverRow, driverFlag);
    side(p + 1, 6080, editRow, editFlag);
}

void CDiffResultTabPointTable::Fill(int editFlag, const _STPOINTTBL* editCommon, const _STPOINTTBL* editRows,
                                    int driverFlag, const _STPOINTTBL* driverCommon, const _STPOINTTBL* driverRows,
                                    int commonMark, const int* rowMarks, int mismatchOnly)
{
    // When only differences are shown, the common pair and the rows 0 to 63 appear only where
    // their mark is 0; otherwise all 64 rows and the common pair appear.
    const bool showCommon = mismatchOnly == 0 || commonMark == 0;
    std::vector<int> rows;
    for (int k = 0; k < 64; ++k)
        if (mismatchOnly == 0 || rowMarks[k] == 0)
            rows.push_back(k);
    m_grid->SetRedraw(false);
    m_grid->SetRows(1);
    // Merging is set on columns 0 and the copy column, where both rows of a pair carry the same
    // label.
    m_grid->SetMergeCells(CVSFlexGrid::MergeFree);
    m_grid->SetMergeCol(0, true);
    m_grid->SetMergeCol(kCopyColumn, true);
    // Two rows per item plus the header: the common pair and three rows give 1 + 2 × 4 = 9 rows.
    m_grid->SetRows(1 + 2 * ((showCommon ? 1 : 0) + static_cast<int>(rows.size())));
    int p = 1;
    int shading = 0;
    // The common pair takes rows 1 and 2 and is never shaded. Numbered rows then start at row 3
    // shaded, and the shading alternates from there; without the common pair they start at row 1
    // unshaded.
    if (showCommon) {
        AddPair(p, LoadStringId(kCommonTextId), *driverCommon, driverFlag, *editCommon, editFlag, commonMark, 0);
        p = 3;
        shading = 1;
    }
    for (const int k : rows) {
        AddPair(p, Format(QStringLiteral("%d"), k), driverRows[k], driverFlag, editRows[k], editFlag, rowMarks[k],
                shading);
        p += 2;
        shading = 1 - shading;
    }
    // AfterFill unticks rows 1 to the last row, which covers both rows of every pair.
    AfterFill();
    m_grid->SetRedraw(true);
}
