/*
 * A table widget with fixed rows and columns, driven through cell settings kept in item data
 * roles, a cursor and a selection corner kept in four fields, and signals that carry Windows-style
 * key, button and shift codes with positions in twips. Fixed rows and columns are drawn by three
 * extra views over the same model, laid over the viewport's top and left edges and kept in step
 * with the grid's scroll bars and section sizes. The cursor fields change only in SetPosition and
 * ClampPositions, which mirror them into the selection model through SyncSelection and then signal
 * AfterRowColChange. Merged cells are only marked dirty by edits and worked out again when the
 * grid is painted or a merged range is asked for.
 */
#include "platform/VSFlexGrid.h"

#include <QHeaderView>
#include <QStyle>
#include <QFontMetrics>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace {

// Roles above Qt::UserRole keep each setting exactly as it was given (colour word, alignment code,
// check code), so the getters return it unchanged while SetCellRole derives the Qt roles that are
// drawn.
enum Role {
    RoleBackColor = Qt::UserRole + 1,
    RoleForeColor,
    RoleAlignment,
    RoleChecked,
};

// Draws fixed cells grey and every cell with its grid alignment.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(CVSFlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    // The alignment always comes from the grid, whatever the item says; a fixed cell with its own
    // back colour already has a brush and keeps it, and only one without a brush is painted in the
    // fixed colour.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = m_grid->DisplayAlignment(index.row(), index.column());
        if (m_grid->IsFixedCell(index.row(), index.column()) && option->backgroundBrush.style() == Qt::NoBrush)
            option->backgroundBrush = m_grid->FixedCellColor();
    }

private:
    CVSFlexGrid* m_grid;
};

// Shift is bit 1, Ctrl bit 2 and Alt bit 4, so Ctrl+Shift gives 3.
int ShiftState(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

// Left gives 1, right 2 and middle 4; any other button gives 0.
int ButtonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Windows virtual-key code of a key (0 when it has none here).
int VirtualKey(int key)
{
    // Qt's codes for A to Z and 0 to 9 are their ASCII codes, which are also their virtual-key
    // codes, so they pass through unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // F1 to F12 become 112 to 123: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// Blanks around the text are ignored, so " 3.5 " counts as a number and an empty text does not.
bool LooksNumeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// Rounded to the nearest pixel, halves away from zero.
int CVSFlexGrid::PixelsFromTwips(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// The low byte is red, the next green and the third blue; the top byte is ignored. 0x00FF8000
// gives red 0x00, green 0x80 and blue 0xFF.
QColor CVSFlexGrid::ColorFromRgb(DWORD color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// The grid keeps an item in every cell (SetRows, SetCols and AddItem create them), so CellItem
// finds an item for any valid cell and AddItem may write to item() directly.
CVSFlexGrid::CVSFlexGrid(QWidget* parent) : QTableWidget(2, 2, parent)
{
    CreateItems(0, 1, 0, 1);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Cells are never edited in place; text changes only through SetTextMatrix, SetCell and
    // AddItem.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid keeps its own selection and mirrors it into the view.
    setSelectionMode(QAbstractItemView::NoSelection);
    setAutoScroll(false);
    // With Tab navigation off, Tab has no code that moves the cursor, so keyPressEvent ignores it
    // and the dialog moves the focus on.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new FlexGridDelegate(this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Top shows the fixed rows, left the fixed columns and the corner the cells that are both;
    // PlaceFrozenPanes returns early on calls that arrive before these exist.
    m_frozenTop = NewFrozenPane();
    m_frozenLeft = NewFrozenPane();
    m_frozenCorner = NewFrozenPane();
    // The top pane follows only horizontal scrolling and the left pane only vertical scrolling, so
    // fixed rows stay at the top and fixed columns at the left; the corner never scrolls.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozenTop->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenLeft->verticalScrollBar(), &QScrollBar::setValue);
    // Column and row sizes are copied to every pane so that their cells line up with the grid's,
    // and the panes are resized because the fixed band may have grown or shrunk.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        for (QTableView* pane : {m_frozenTop, m_frozenLeft, m_frozenCorner})
            pane->setColumnWidth(col, size);
        PlaceFrozenPanes();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        for (QTableView* pane : {m_frozenTop, m_frozenLeft, m_frozenCorner})
            pane->setRowHeight(row, size);
        PlaceFrozenPanes();
    });
    SyncSelection();
    PlaceFrozenPanes();
}

// A pane shows the grid's own cells and lets the mouse through to the grid.
QTableView* CVSFlexGrid::NewFrozenPane()
{
    // Sharing the grid's model means a change to an item shows in the panes too; the same delegate
    // class gives fixed cells the same colour and alignment there.
    auto* pane = new QTableView(this);
    pane->setModel(model());
    pane->setItemDelegate(new FlexGridDelegate(this));
    pane->horizontalHeader()->hide();
    pane->verticalHeader()->hide();
    pane->horizontalHeader()->setMinimumSectionSize(0);
    pane->verticalHeader()->setMinimumSectionSize(0);
    // The default sizes are copied once here; later changes reach the panes through the
    // sectionResized connections.
    pane->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    pane->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
    pane->setFrameShape(QFrame::NoFrame);
    // The panes' scroll bars stay hidden: their positions are set from the grid's own bars.
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    pane->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    pane->setSelectionMode(QAbstractItemView::NoSelection);
    pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setWordWrap(false);
    pane->setTextElideMode(Qt::ElideNone);
    // Clicks fall through to the grid, where CellAt turns a point over the fixed band into a fixed
    // cell.
    pane->setAttribute(Qt::WA_TransparentForMouseEvents);
    pane->hide();
    return pane;
}

// The panes have viewports of their own, so updating the grid's alone would leave fixed cells
// showing old settings.
void CVSFlexGrid::RepaintAll()
{
    viewport()->update();
    for (QTableView* pane : {m_frozenTop, m_frozenLeft, m_frozenCorner})
        pane->viewport()->update();
}

// The sum of the fixed rows' heights: two fixed rows of 22 pixels give 44.
int CVSFlexGrid::FrozenHeight() const
{
    int h = 0;
    for (int r = 0; r < m_fixedRows && r < rowCount(); ++r)
        h += rowHeight(r);
    return h;
}

int CVSFlexGrid::FrozenWidth() const
{
    int w = 0;
    for (int c = 0; c < m_fixedCols && c < columnCount(); ++c)
        w += columnWidth(c);
    return w;
}

void CVSFlexGrid::PlaceFrozenPanes()
{
    if (!m_frozenTop)
        return;
    // The panes are laid over the viewport's top-left corner and cut to its size, so a fixed band
    // taller or wider than the viewport does not spill outside it.
    const QRect area = viewport()->geometry();
    const int h = std::min(FrozenHeight(), area.height());
    const int w = std::min(FrozenWidth(), area.width());
    m_frozenTop->setGeometry(area.x(), area.y(), area.width(), h);
    m_frozenLeft->setGeometry(area.x(), area.y(), w, area.height());
    m_frozenCorner->setGeometry(area.x(), area.y(), w, h);
    m_frozenTop->setVisible(h > 0);
    m_frozenLeft->setVisible(w > 0);
    m_frozenCorner->setVisible(h > 0 && w > 0);
    // Scroll positions are copied here as well, because the connections only pass on later changes
    // and a pane just shown may lag behind.
    m_frozenTop->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenLeft->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // Raised in this order so the corner ends on top of the top and left panes, which both cover
    // it.
    m_frozenTop->raise();
    m_frozenLeft->raise();
    m_frozenCorner->raise();
}

void CVSFlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // The viewport's geometry changes when the widget is resized or scroll bars appear, so the
    // panes are placed again after the base class.
    PlaceFrozenPanes();
}

void CVSFlexGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    PlaceFrozenPanes();
}

// Inside the fixed band the point is matched to a fixed row or column by adding up sizes from 0,
// because rowAt and columnAt give the scrolled cell hidden beneath the pane. With two fixed rows
// of 20 pixels and the grid scrolled, y = 30 still gives row 1. Elsewhere rowAt and columnAt are
// used and give -1 outside any cell.
void CVSFlexGrid::CellAt(const QPoint& pos, int& row, int& col) const
{
    auto fixedAt = [](int p, int count, auto size) {
        for (int i = 0, edge = 0; i < count; ++i) {
            edge += size(i);
            if (p < edge)
                return i;
        }
        return -1;
    };
    row = pos.y() >= 0 && pos.y() < FrozenHeight()
              ? fixedAt(pos.y(), m_fixedRows, [this](int r) { return rowHeight(r); })
              : rowAt(pos.y());
    col = pos.x() >= 0 && pos.x() < FrozenWidth()
              ? fixedAt(pos.x(), m_fixedCols, [this](int c) { return columnWidth(c); })
              : columnAt(pos.x());
}

// Cells that scroll are never left under the fixed rows or columns.
void CVSFlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The base class does not know about the panes; if a scrolling cell then lies partly under the
    // fixed band, the grid scrolls back by the overlap. With a band of 40 pixels and the cell's
    // top at 10, the bar moves back 30 so the cell's top lands at 40.
    QTableWidget::scrollTo(index, hint);
    if (!index.isValid())
        return;
    const QRect rect = visualRect(index);
    const int h = FrozenHeight(), w = FrozenWidth();
    if (index.row() >= m_fixedRows && rect.top() < h)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (h - rect.top()));
    if (index.column() >= m_fixedCols && rect.left() < w)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (w - rect.left()));
}

// Null for any cell outside the grid, which lets the setters and getters ignore such cells.
QTableWidgetItem* CVSFlexGrid::CellItem(int row, int col) const { return ValidCell(row, col) ? item(row, col) : nullptr; }

bool CVSFlexGrid::ValidCell(int row, int col) const
{
    return row >= 0 && col >= 0 && row < rowCount() && col < columnCount();
}

// Both ranges are inclusive and empty when the end is below the start, as it is with no columns
// (col2 = -1). Fixed cells get no selectable flag, so the selection model never takes them in.
void CVSFlexGrid::CreateItems(int row1, int row2, int col1, int col2)
{
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            auto* it = new QTableWidgetItem;
            it->setFlags(IsFixedCell(r, c) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r, c, it);
        }
}

// Visits every cell, so a change to the fixed counts costs one pass over the grid.
void CVSFlexGrid::UpdateItemFlags()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setFlags(IsFixedCell(r, c) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void CVSFlexGrid::SetRows(int rows)
{
    // A negative count becomes 0; the fixed rows shrink with the grid, and ClampPositions then
    // moves the cursor back inside it and signals the move.
    rows = std::max(0, rows);
    const int old = rowCount();
    setRowCount(rows);
    if (rows > old)
        CreateItems(old, rows - 1, 0, columnCount() - 1);
    if (m_fixedRows > rows) {
        m_fixedRows = rows;
        UpdateItemFlags();
    }
    PlaceFrozenPanes();
    MarkMergesDirty();
    ClampPositions();
}

void CVSFlexGrid::SetCols(int cols)
{
    cols = std::max(0, cols);
    const int old = columnCount();
    setColumnCount(cols);
    if (cols > old)
        CreateItems(0, rowCount() - 1, old, cols - 1);
    if (m_fixedCols > cols) {
        m_fixedCols = cols;
        UpdateItemFlags();
    }
    PlaceFrozenPanes();
    MarkMergesDirty();
    ClampPositions();
}

void CVSFlexGrid::SetFixedRows(int rows)
{
    // Clamped to the grid: 5 fixed rows on a 3-row grid give 3. The cursor is not moved, but
    // SyncSelection trims the fixed part off the drawn selection.
    m_fixedRows = std::clamp(rows, 0, rowCount());
    UpdateItemFlags();
    PlaceFrozenPanes();
    MarkMergesDirty();
    SyncSelection();
}

void CVSFlexGrid::SetFixedCols(int cols)
{
    m_fixedCols = std::clamp(cols, 0, columnCount());
    UpdateItemFlags();
    PlaceFrozenPanes();
    MarkMergesDirty();
    SyncSelection();
}

bool CVSFlexGrid::SetPosition(int row, int col, int rowSel, int colSel)
{
    // Both corners must be cells of the grid; otherwise nothing changes and false is returned.
    if (!ValidCell(row, col) || !ValidCell(rowSel, colSel))
        return false;
    const int oldRow = m_row, oldCol = m_col, oldRowSel = m_rowSel, oldColSel = m_colSel;
    if (row != m_row || col != m_col) {
        bool cancel = false;
        // Asked only when the cursor cell changes, not when just the far corner does. cancel is
        // read right after the emit, so only a handler run during it can veto the move.
        emit BeforeRowColChange(m_row, m_col, row, col, cancel);
        if (cancel)
            return false;
    }
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    SyncSelection();
    // AfterRowColChange comes after the selection has been mirrored, whenever any of the four
    // values changed, though it carries only the cursor's old and new cell.
    NotifyIfMoved(oldRow, oldCol, oldRowSel, oldColSel);
    return true;
}

// SetRow and SetCol collapse the selection onto the new cursor; SetRowSel and SetColSel keep the
// cursor and move only the far corner.
void CVSFlexGrid::SetRow(int row) { SetPosition(row, m_col, row, m_col); }
void CVSFlexGrid::SetCol(int col) { SetPosition(m_row, col, m_row, col); }
void CVSFlexGrid::SetRowSel(int row) { SetPosition(m_row, m_col, row, m_colSel); }
void CVSFlexGrid::SetColSel(int col) { SetPosition(m_row, m_col, m_rowSel, col); }
void CVSFlexGrid::Select(int row1, int col1, int row2, int col2) { SetPosition(row1, col1, row2, col2); }

// The corners come out ordered. When selecting by row, the columns run from the first scrolling
// column to the last, whatever the cursor's column: 5 columns with 1 fixed give 1 to 4, and when
// every column is fixed col1 is the last column.
void CVSFlexGrid::GetSelection(int& row1, int& col1, int& row2, int& col2) const
{
    row1 = std::min(m_row, m_rowSel);
    row2 = std::max(m_row, m_rowSel);
    if (m_selectionMode == SelectionByRow && columnCount() > 0) {
        col1 = std::min(m_fixedCols, columnCount() - 1);
        col2 = columnCount() - 1;
    } else {
        col1 = std::min(m_col, m_colSel);
        col2 = std::max(m_col, m_colSel);
    }
}

// Only pulls values down to the last row and column; with no rows left they become -1 and
// SyncSelection clears the selection. BeforeRowColChange is not emitted here, so such a move
// cannot be vetoed.
void CVSFlexGrid::ClampPositions()
{
    const int oldRow = m_row, oldCol = m_col, oldRowSel = m_rowSel, oldColSel = m_colSel;
    const int lastRow = rowCount() - 1, lastCol = columnCount() - 1;
    m_row = std::min(m_row, lastRow);
    m_rowSel = std::min(m_rowSel, lastRow);
    m_col = std::min(m_col, lastCol);
    m_colSel = std::min(m_colSel, lastCol);
    SyncSelection();
    NotifyIfMoved(oldRow, oldCol, oldRowSel, oldColSel);
}

void CVSFlexGrid::NotifyIfMoved(int oldRow, int oldCol, int oldRowSel, int oldColSel)
{
    if (oldRow != m_row || oldCol != m_col || oldRowSel != m_rowSel || oldColSel != m_colSel)
        emit AfterRowColChange(oldRow, oldCol, m_row, m_col);
}

void CVSFlexGrid::SyncSelection()
{
    QItemSelectionModel* sm = selectionModel();
    if (!sm)
        return;
    if (!ValidCell(m_row, m_col)) {
        sm->clear();
        return;
    }
    // NoUpdate makes the cursor the current index without selecting it, so the drawn selection is
    // set only below.
    sm->setCurrentIndex(model()->index(m_row, m_col), QItemSelectionModel::NoUpdate);
    if (!m_highlight) {
        sm->clearSelection();
        return;
    }
    int r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    // The fixed part is cut off the range: a selection from fixed row 0 to row 3 with one fixed
    // row draws rows 1 to 3; a range left with nothing in it clears the selection.
    r1 = std::max(r1, m_fixedRows);
    c1 = std::max(c1, m_fixedCols);
    if (r1 <= r2 && c1 <= c2 && ValidCell(r2, c2))
        sm->select(QItemSelection(model()->index(r1, c1), model()->index(r2, c2)),
                   QItemSelectionModel::ClearAndSelect);
    else
        sm->clearSelection();
}

QString CVSFlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* it = CellItem(row, col);
    return it ? it->text() : QString();
}

void CVSFlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = CellItem(row, col)) {
        it->setText(text);
        // Merges depend on the texts, so any text change marks them for working out again.
        MarkMergesDirty();
    }
}

void CVSFlexGrid::SetCellRole(int row, int col, int role, const QVariant& value)
{
    QTableWidgetItem* it = CellItem(row, col);
    if (!it)
        return;
    // The raw value is stored first so the getters return it even when it only clears a Qt role
    // below.
    it->setData(role, value);
    switch (role) {
    case RoleBackColor:
        // A colour of 0 removes the brush, so the cell falls back to the default colour, or to the
        // fixed colour for a fixed cell.
        it->setData(Qt::BackgroundRole, value.toUInt() ? QVariant(QBrush(ColorFromRgb(value.toUInt()))) : QVariant());
        break;
    case RoleForeColor:
        it->setData(Qt::ForegroundRole, value.toUInt() ? QVariant(QBrush(ColorFromRgb(value.toUInt()))) : QVariant());
        break;
    case RoleChecked: {
        const int s = value.toInt();
        // Checked or 3 shows a ticked box, Unchecked or 4 an empty one; any other value removes
        // the check box.
        it->setData(Qt::CheckStateRole, s == Checked || s == 3 ? QVariant(Qt::Checked)
                                        : s == Unchecked || s == 4 ? QVariant(Qt::Unchecked)
                                                                   : QVariant());
        break;
    }
    default:
        break;
    }
}

DWORD CVSFlexGrid::CellBackColor() const
{
    const QTableWidgetItem* it = CellItem(m_row, m_col);
    return it ? it->data(RoleBackColor).toUInt() : 0;
}

void CVSFlexGrid::SetCellBackColor(DWORD color) { SetCellRole(m_row, m_col, RoleBackColor, QVariant(color)); }

DWORD CVSFlexGrid::CellForeColor() const
{
    const QTableWidgetItem* it = CellItem(m_row, m_col);
    return it ? it->data(RoleForeColor).toUInt() : 0;
}

void CVSFlexGrid::SetCellForeColor(DWORD color) { SetCellRole(m_row, m_col, RoleForeColor, QVariant(color)); }

// The cell's own code when it has one, else its column's; AlignGeneral when the cursor is on no
// cell.
int CVSFlexGrid::CellAlignment() const
{
    const QTableWidgetItem* it = CellItem(m_row, m_col);
    if (!it)
        return AlignGeneral;
    const QVariant v = it->data(RoleAlignment);
    return v.isValid() ? v.toInt() : ColAlignment(m_col);
}

void CVSFlexGrid::SetCellAlignment(int alignment) { SetCellRole(m_row, m_col, RoleAlignment, alignment); }

int CVSFlexGrid::CellChecked() const
{
    const QTableWidgetItem* it = CellItem(m_row, m_col);
    return it ? it->data(RoleChecked).toInt() : NoCheckbox;
}

void CVSFlexGrid::SetCellChecked(int state) { SetCellRole(m_row, m_col, RoleChecked, state); }

void CVSFlexGrid::SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value)
{
    // A negative end means the same row or column as the start; the corners are then ordered and
    // clipped to the grid. SetCell(CellText, 3, 2, -1, 0, v) sets row 3, columns 0 to 2.
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, rowCount() - 1);
    col2 = std::min(col2, columnCount() - 1);
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            // An unknown setting changes nothing; text changes mark the merges dirty once per
            // cell, which only sets a flag.
            switch (setting) {
            case CellText: SetTextMatrix(r, c, value.toString()); break;
            case CellAlignmentSetting: SetCellRole(r, c, RoleAlignment, value.toInt()); break;
            case CellCheckState: SetCellRole(r, c, RoleChecked, value.toInt()); break;
            case CellBackColour: SetCellRole(r, c, RoleBackColor, QVariant(value.toUInt())); break;
            case CellForeColour: SetCellRole(r, c, RoleForeColor, QVariant(value.toUInt())); break;
            default: break;
            }
        }
}

QVariant CVSFlexGrid::Cell(int setting, int row, int col) const
{
    // An invalid value for a cell outside the grid or an unknown setting.
    const QTableWidgetItem* it = CellItem(row, col);
    if (!it)
        return {};
    switch (setting) {
    case CellText: return it->text();
    case CellAlignmentSetting: {
        const QVariant v = it->data(RoleAlignment);
        return v.isValid() ? v.toInt() : ColAlignment(col);
    }
    case CellCheckState: return it->data(RoleChecked).toInt();
    case CellBackColour: return it->data(RoleBackColor).toUInt();
    case CellForeColour: return it->data(RoleForeColor).toUInt();
    default: return {};
    }
}

// Kept by column index; a column never set is AlignGeneral.
int CVSFlexGrid::ColAlignment(int col) const
{
    auto it = m_colAlignment.find(col);
    return it == m_colAlignment.end() ? AlignGeneral : it->second;
}

void CVSFlexGrid::SetColAlignment(int col, int alignment)
{
    if (col < 0 || col >= columnCount())
        return;
    m_colAlignment[col] = alignment;
    RepaintAll();
}

Qt::Alignment CVSFlexGrid::DisplayAlignment(int row, int col) const
{
    const QTableWidgetItem* it = CellItem(row, col);
    const QVariant cell = it ? it->data(RoleAlignment) : QVariant();
    const int code = cell.isValid() ? cell.toInt() : ColAlignment(col);
    // Codes 0 to 8 are looked up below; any other code centres the text vertically and puts it
    // right when it reads as a number, left otherwise.
    if (code < 0 || code > 8)
        return Qt::AlignVCenter | (it && LooksNumeric(it->text()) ? Qt::AlignRight : Qt::AlignLeft);
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The code picks the horizontal alignment by code / 3 and the vertical by code % 3: 7 gives
    // right and vertically centred.
    return horizontal[code / 3] | vertical[code % 3];
}

long CVSFlexGrid::ColWidth(int col) const
{
    // 0 for a column outside the grid.
    return col >= 0 && col < columnCount() ? static_cast<long>(TwipsFromPixels(columnWidth(col))) : 0;
}

void CVSFlexGrid::SetColWidth(int col, long twips)
{
    // A negative width becomes 0; columns outside the grid are ignored.
    if (col >= 0 && col < columnCount())
        setColumnWidth(col, std::max(0, PixelsFromTwips(static_cast<double>(twips))));
}

// Only ever widens: the column keeps its width when every text already fits. With a focus-frame
// margin of 1, the room added to the widest text is 2 * (1 + 1) + 4 = 8 pixels.
void CVSFlexGrid::WidenColToShow(int col, const QStringList& texts)
{
    if (col < 0 || col >= columnCount())
        return;
    const QFontMetrics metrics(font());
    // A cell draws its text within a margin on either side; two pixels more keep it off the lines.
    const int room = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    int width = columnWidth(col);
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text) + room);
    setColumnWidth(col, width);
}

void CVSFlexGrid::KeepColumnsInView()
{
    // The minimum covers every column's width plus a vertical scroll bar, the frame on both sides
    // and the row header when shown, so all columns fit even when the vertical bar appears.
    setMinimumWidth(horizontalHeader()->length() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth()
                    + (!verticalHeader()->isHidden() ? verticalHeader()->width() : 0));
}

void CVSFlexGrid::SetMergeCells(int mode)
{
    m_mergeMode = mode;
    MarkMergesDirty();
}

bool CVSFlexGrid::MergeCol(int col) const
{
    auto it = m_mergeCols.find(col);
    return it != m_mergeCols.end() && it->second;
}

void CVSFlexGrid::SetMergeCol(int col, bool merge)
{
    // Any index is kept, even one outside the grid; only marked columns take part in merging.
    m_mergeCols[col] = merge;
    MarkMergesDirty();
}

bool CVSFlexGrid::MergeRow(int row) const
{
    auto it = m_mergeRows.find(row);
    return it != m_mergeRows.end() && it->second;
}

void CVSFlexGrid::SetMergeRow(int row, bool merge)
{
    m_mergeRows[row] = merge;
    MarkMergesDirty();
}

void CVSFlexGrid::MarkMergesDirty()
{
    // With merging off and no spans left there is nothing to work out; switching merging off while
    // spans exist still marks them, so UpdateMerges clears them.
    if (m_mergeMode == MergeNever && m_spans.empty())
        return;
    m_mergesDirty = true;
    viewport()->update();
}

// Equal neighbouring texts of marked columns merge downwards first, then those
// of marked rows sideways among the cells left over; mode 5 merges fixed
// cells only. Merges are worked out when the grid is drawn or asked.
void CVSFlexGrid::UpdateMerges()
{
    // Spans are cleared in the grid and every pane, and m_spans is kept alongside so
    // GetMergedRange can answer without asking the views.
    m_mergesDirty = false;
    clearSpans();
    for (QTableView* pane : {m_frozenTop, m_frozenLeft, m_frozenCorner})
        pane->clearSpans();
    m_spans.clear();
    // Modes outside the range from MergeNever (exclusive) to MergeFixedOnly merge nothing, leaving
    // all spans cleared.
    if (m_mergeMode <= MergeNever || m_mergeMode > MergeFixedOnly)
        return;
    const int rows = rowCount(), cols = columnCount();
    const bool fixedOnly = m_mergeMode == MergeFixedOnly;
    // One flag per cell marks cells already in a span, so the row pass never overlaps a column
    // merge.
    std::vector<char> covered(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0);
    auto at = [&](int r, int c) -> char& { return covered[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]; };
    auto eligible = [&](int r, int c) { return !at(r, c) && (!fixedOnly || IsFixedCell(r, c)); };
    auto add = [&](int r, int c, int h, int w) {
        setSpan(r, c, h, w);
        for (QTableView* pane : {m_frozenTop, m_frozenLeft, m_frozenCorner})
            pane->setSpan(r, c, h, w);
        // QRect takes the column as x and the row as y.
        m_spans.emplace_back(c, r, w, h);
        for (int i = r; i < r + h; ++i)
            for (int j = c; j < c + w; ++j)
                at(i, j) = 1;
    };
    for (int c = 0; c < cols; ++c) {
        if (!MergeCol(c))
            continue;
        // A run grows while the next cell is free and has the same text: A, A, A, B down a marked
        // column give one span over rows 0 to 2 and leave B alone. A cell that may not start a run
        // is skipped by one.
        for (int r = 0; r < rows;) {
            int end = r + 1;
            if (eligible(r, c))
                while (end < rows && eligible(end, c) && TextMatrix(end, c) == TextMatrix(r, c))
                    ++end;
            if (end - r > 1)
                add(r, c, end - r, 1);
            r = end;
        }
    }
    // Cells a column merge covered are no longer eligible, so they break the runs of the row pass.
    for (int r = 0; r < rows; ++r) {
        if (!MergeRow(r))
            continue;
        for (int c = 0; c < cols;) {
            int end = c + 1;
            if (eligible(r, c))
                while (end < cols && eligible(r, end) && TextMatrix(r, end) == TextMatrix(r, c))
                    ++end;
            if (end - c > 1)
                add(r, c, 1, end - c);
            c = end;
        }
    }
}

// The spans are worked out first if edits have made them stale; a cell in no span is its own
// range. Spans never overlap, so at most one matches: a span starting at row 2 with a height of 3
// gives rows 2 to 4.
void CVSFlexGrid::GetMergedRange(int row, int col, int& row1, int& col1, int& row2, int& col2)
{
    if (m_mergesDirty)
        UpdateMerges();
    row1 = row2 = row;
    col1 = col2 = col;
    for (const QRect& s : m_spans)
        if (s.contains(col, row)) {
            row1 = s.top();
            row2 = s.bottom();
            col1 = s.left();
            col2 = s.right();
        }
}

void CVSFlexGrid::AddItem(const QString& itemText, int index)
{
    // An index outside 0 to rowCount appends the row.
    if (index < 0 || index > rowCount())
        index = rowCount();
    insertRow(index);
    CreateItems(index, index, 0, columnCount() - 1);
    // Tab-separated texts fill columns from the first: extra texts are dropped and missing ones
    // leave cells empty.
    const QStringList texts = itemText.split(u'\t');
    for (int c = 0; c < columnCount() && c < texts.size(); ++c)
        item(index, c)->setText(texts[c]);
    // A row inserted among the fixed rows pushes the last fixed row out of the fixed band, so
    // every cell's flags are worked out again.
    if (index < m_fixedRows)
        UpdateItemFlags();
    MarkMergesDirty();
    SyncSelection();
}

void CVSFlexGrid::RemoveItem(int index)
{
    // Fixed rows and indexes outside the grid cannot be removed.
    if (index < m_fixedRows || index >= rowCount())
        return;
    removeRow(index);
    MarkMergesDirty();
    ClampPositions();
}

void CVSFlexGrid::ShowCell(int row, int col)
{
    // Goes through the overridden scrollTo, so the cell does not end up under the fixed panes.
    if (ValidCell(row, col))
        scrollTo(model()->index(row, col), QAbstractItemView::EnsureVisible);
}

int CVSFlexGrid::TopRow() const
{
    // The row just below the fixed band; m_fixedRows when no row lies there.
    const int r = rowAt(FrozenHeight());
    return r < 0 ? m_fixedRows : r;
}

void CVSFlexGrid::SetTopRow(int row)
{
    // Uses the leftmost visible column so that only the vertical position changes; 0 when no
    // column is at the left edge.
    if (ValidCell(row, 0))
        scrollTo(model()->index(row, std::max(0, columnAt(0))), QAbstractItemView::PositionAtTop);
}

void CVSFlexGrid::SetBackColorFixed(DWORD color)
{
    m_backColorFixed = color;
    RepaintAll();
}

QColor CVSFlexGrid::FixedCellColor() const
{
    // 0 means no colour of its own: the palette's button colour is used.
    return m_backColorFixed ? ColorFromRgb(m_backColorFixed) : palette().color(QPalette::Button);
}

void CVSFlexGrid::SetGridSelectionMode(int mode)
{
    m_selectionMode = mode;
    SyncSelection();
}

void CVSFlexGrid::SetRedraw(bool redraw)
{
    // While off, nothing is painted; turning it back on repaints the grid and every pane.
    m_redraw = redraw;
    setUpdatesEnabled(redraw);
    if (redraw)
        RepaintAll();
}

void CVSFlexGrid::SetHighlight(bool highlight)
{
    m_highlight = highlight;
    SyncSelection();
    RepaintAll();
}

long CVSFlexGrid::DisplaySetting(int dispatchId) const
{
    auto it = m_displaySettings.find(dispatchId);
    return it == m_displaySettings.end() ? 0 : it->second;
}

// Only kept and returned here, by dispatch id; a setting never stored reads as 0.
void CVSFlexGrid::SetDisplaySetting(int dispatchId, long value) { m_displaySettings[dispatchId] = value; }

// The last mouse row and column, -1 when the pointer is over no cell.
void CVSFlexGrid::TrackMouse(const QPoint& pos) { CellAt(pos, m_mouseRow, m_mouseCol); }

void CVSFlexGrid::mousePressEvent(QMouseEvent* event)
{
    // Taking the focus lets the arrow keys move the cursor after a click.
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    TrackMouse(pos);
    m_doubleClicked = false;
    if (event->button() == Qt::LeftButton) {
        m_pressInCell = m_mouseRow >= 0 && m_mouseCol >= 0;
        // A left press on a scrolling cell moves the cursor there, or with Shift moves only the
        // far corner; m_dragging lets later moves extend the selection. A press on a fixed cell or
        // outside the cells only signals MouseDown.
        if (m_pressInCell && !IsFixedCell(m_mouseRow, m_mouseCol)) {
            if (event->modifiers() & Qt::ShiftModifier)
                SetPosition(m_row, m_col, m_mouseRow, m_mouseCol);
            else
                SetPosition(m_mouseRow, m_mouseCol, m_mouseRow, m_mouseCol);
            m_dragging = true;
        }
    }
    emit MouseDown(ButtonCode(event->button()), ShiftState(event->modifiers()), TwipsFromPixels(pos.x()),
                   TwipsFromPixels(pos.y()));
    event->accept();
}

void CVSFlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    TrackMouse(pos);
    if (m_dragging && (event->buttons() & Qt::LeftButton) && HasDataCells()) {
        // Points over the fixed band are pushed to the first scrolling row or column, and where no
        // cell lies the first or last one is taken, so a drag never selects fixed cells. Dragging
        // below the last row gives rowCount - 1.
        int r = rowAt(pos.y() < FrozenHeight() ? FrozenHeight() : pos.y());
        int c = columnAt(pos.x() < FrozenWidth() ? FrozenWidth() : pos.x());
        if (r < 0)
            r = pos.y() < 0 ? m_fixedRows : rowCount() - 1;
        if (c < 0)
            c = pos.x() < 0 ? m_fixedCols : columnCount() - 1;
        r = std::max(r, m_fixedRows);
        c = std::max(c, m_fixedCols);
        // Only a change of the far corner calls SetPosition, so moving within one cell signals
        // nothing.
        if (r != m_rowSel || c != m_colSel)
            SetPosition(m_row, m_col, r, c);
    }
    event->accept();
}

void CVSFlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    TrackMouse(pos);
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    emit MouseUp(ButtonCode(event->button()), ShiftState(event->modifiers()), TwipsFromPixels(pos.x()),
                 TwipsFromPixels(pos.y()));
    // Qt delivers a double click as press, release, double click, release; the flag lets the first
    // release signal Click and keeps the second from doing so.
    if (event->button() == Qt::LeftButton && !m_doubleClicked)
        emit Click();
    m_doubleClicked = false;
    event->accept();
}

// The base class is not called, so the second press of a double click neither moves the cursor nor
// signals MouseDown.
void CVSFlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    TrackMouse(event->position().toPoint());
    m_doubleClicked = true;
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    event->accept();
}

// KeyDown comes for every key with a code. Only codes 33 to 40 (Page Up and Down, End, Home,
// arrows) move the cursor; Shift moves the far corner instead of the cursor, and Ctrl with Home or
// End also goes to the first or last scrolling row.
void CVSFlexGrid::keyPressEvent(QKeyEvent* event)
{
    int vk = VirtualKey(event->key());
    const int shift = ShiftState(event->modifiers());
    if (vk) {
        emit KeyDown(vk, shift);
        if (vk == 0) {
            event->accept();
            return;
        }
    }
    if (vk < 33 || vk > 40 || !HasDataCells()) {
        event->ignore();  // Enter, Escape and the rest go on to the dialog
        return;
    }
    const bool extend = shift & 1;
    int r = extend ? m_rowSel : m_row;
    int c = extend ? m_colSel : m_col;
    // A page is the number of default-height rows the viewport holds, less one and at least 1: 200
    // pixels with rows of 22 give 200 / 22 - 1 = 8.
    const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
    switch (vk) {
    case 33: r -= page; break;
    case 34: r += page; break;
    case 35: c = columnCount() - 1; if (shift & 2) r = rowCount() - 1; break;
    case 36: c = m_fixedCols; if (shift & 2) r = m_fixedRows; break;
    case 37: --c; break;
    case 38: --r; break;
    case 39: ++c; break;
    case 40: ++r; break;
    }
    // The new cell is kept within the scrolling cells, and ShowCell then scrolls it into view.
    r = std::clamp(r, m_fixedRows, rowCount() - 1);
    c = std::clamp(c, m_fixedCols, columnCount() - 1);
    if (extend)
        SetPosition(m_row, m_col, r, c);
    else
        SetPosition(r, c, r, c);
    ShowCell(r, c);
    event->accept();
}

void CVSFlexGrid::keyReleaseEvent(QKeyEvent* event)
{
    int vk = VirtualKey(event->key());
    if (vk)
        emit KeyUp(vk, ShiftState(event->modifiers()));
    // Key releases always go on to the parent after KeyUp.
    event->ignore();
}

void CVSFlexGrid::paintEvent(QPaintEvent* event)
{
    // Merges are worked out only here and in GetMergedRange, so many edits between paints cost one
    // pass.
    if (m_mergesDirty)
        UpdateMerges();
    QTableWidget::paintEvent(event);
}
