/*
 * Drives CVSFlexGrid through its property calls and through synthetic mouse and key events,
 * checking cells, selection, merging, scrolling and the order of its events. EventLog connects to
 * the grid's signals and turns each one into a string, so a test can compare a whole ordered
 * sequence. GridFixture builds a shown 6-row, 4-column grid in which row 0 and column 0 are
 * headers. Centre maps a cell to a viewport pixel, so events can be aimed at cells. Sizes and
 * mouse positions are in twips, 15 per pixel: 600 twips make a 40-pixel column.
 */
#include "platform/VSFlexGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records the grid's events in the order they come.
struct EventLog {
    // Entries in arrival order, such as "before 1:1>2:1" or "keydown 40,0".
    std::vector<std::string> events;
    explicit EventLog(CVSFlexGrid& g)
    {
        // The cancel flag is ignored here. Tests that cancel a move connect a second handler.
        QObject::connect(&g, &CVSFlexGrid::BeforeRowColChange, [this](int r0, int c0, int r1, int c1, bool&) {
            Add("before " + Cell(r0, c0) + ">" + Cell(r1, c1));
        });
        QObject::connect(&g, &CVSFlexGrid::AfterRowColChange,
                         [this](int r0, int c0, int r1, int c1) { Add("after " + Cell(r0, c0) + ">" + Cell(r1, c1)); });
        QObject::connect(&g, &CVSFlexGrid::Click, [this] { Add("click"); });
        QObject::connect(&g, &CVSFlexGrid::DblClick, [this] { Add("dblclick"); });
        // Logs the button, the shift state and the position truncated to whole twips. A click at
        // pixel x 100 logs 1500.
        QObject::connect(&g, &CVSFlexGrid::MouseDown, [this](int b, int s, double x, double y) {
            Add("down " + std::to_string(b) + "," + std::to_string(s) + " " + std::to_string(int(x)) + "," +
                std::to_string(int(y)));
        });
        QObject::connect(&g, &CVSFlexGrid::MouseUp, [this](int b, int, double, double) { Add("up " + std::to_string(b)); });
        // The key arrives by reference, so a handler can change it. The last test sets it to 0.
        QObject::connect(&g, &CVSFlexGrid::KeyDown, [this](int& k, int s) { Add("keydown " + std::to_string(k) + "," + std::to_string(s)); });
        QObject::connect(&g, &CVSFlexGrid::KeyUp, [this](int& k, int) { Add("keyup " + std::to_string(k)); });
    }
    static std::string Cell(int r, int c) { return std::to_string(r) + ":" + std::to_string(c); }
    void Add(const std::string& e) { events.push_back(e); }
    // Returns the events logged so far and empties the log, so each check sees only the steps
    // since the last Take.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// A grid of header row 0, header column 0 and data cells, columns 600 twips
// (40 pixels) wide, shown offscreen so that positions map to cells.
struct GridFixture : ::testing::Test {
    CVSFlexGrid grid;
    // Height of row 0 once shown. Centre assumes every row has this height.
    int rowHeight = 0;
    void SetUp() override
    {
        grid.SetCols(4);
        grid.SetRows(6);
        for (int c = 0; c < 4; ++c)
            grid.SetColWidth(c, 600);
        // The grid is resized and shown so that it has real geometry. Without it, positions would
        // not map to cells.
        grid.resize(400, 400);
        grid.show();
        // Read after show(), when the row heights are laid out.
        rowHeight = grid.rowHeight(0);
    }
    // Column c starts at pixel 40*c, and +20 reaches its middle. Cell (3,2) maps to (100,
    // 3.5*rowHeight). This holds only while nothing is scrolled, or for fixed cells.
    QPoint Centre(int r, int c) const { return QPoint(40 * c + 20, rowHeight * r + rowHeight / 2); }
    void Mouse(QEvent::Type type, int r, int c, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        const QPoint p = Centre(r, c);
        // A release reports no buttons still held, while a press, move or double click reports the
        // button itself. The event goes to the viewport, where the grid receives mouse input.
        QMouseEvent e(type, p, grid.viewport()->mapToGlobal(p), b, type == QEvent::MouseButtonRelease ? Qt::NoButton : b, m);
        QApplication::sendEvent(grid.viewport(), &e);
    }
    void ClickCell(int r, int c, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        Mouse(QEvent::MouseButtonPress, r, c, b, m);
        Mouse(QEvent::MouseButtonRelease, r, c, b, m);
    }
    // Returns whether the grid accepted the key. False means it was left for the parent, such as a
    // dialog.
    bool Key(int key, Qt::KeyboardModifiers m = {}, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent e(type, key, m);
        QApplication::sendEvent(&grid, &e);
        return e.isAccepted();
    }
};

} // namespace

TEST_F(GridFixture, LayoutTextsAndRows)
{
    // The parameter-list set-up: three columns, a header row, rows appended.
    grid.SetCols(3);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    grid.SetColWidth(0, 900);
    grid.SetColAlignment(0, CVSFlexGrid::AlignCenter);
    grid.SetTextMatrix(0, 0, "No.");
    for (int n = 1; n <= 3; ++n) {
        // AddItem with row index Rows() appends an empty row at the end.
        grid.AddItem("", grid.Rows());
        grid.SetTextMatrix(n, 0, QString("PRM%1").arg(n));
    }
    // Tab-separated text fills the columns of a new row inserted at index 2. This pushes PRM2 down
    // to row 3, giving 5 rows in all.
    grid.AddItem("PRM9\tname\tON\textra", 2);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.ColWidth(0), 900);
    // 900 twips divided by 15 is 60 pixels.
    EXPECT_EQ(grid.columnWidth(0), 60);
    EXPECT_EQ(grid.TextMatrix(2, 0), "PRM9");
    EXPECT_EQ(grid.TextMatrix(2, 2), "ON");
    EXPECT_EQ(grid.TextMatrix(3, 0), "PRM2");
    // Row 3 uses column 0's centre alignment. Vertical centring is added to every horizontal
    // alignment.
    EXPECT_EQ(grid.DisplayAlignment(3, 0), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(grid.DisplayAlignment(2, 1), Qt::AlignLeft | Qt::AlignVCenter);  // general: text left

    grid.RemoveItem(2);
    // Row 0 is fixed, so removing it does nothing and the count drops only from the first removal:
    // 5 to 4.
    grid.RemoveItem(0);  // a fixed row stays
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 0), "No.");
    EXPECT_EQ(grid.TextMatrix(2, 0), "PRM2");
    EXPECT_TRUE(grid.TextMatrix(9, 9).isEmpty());
    grid.SetTextMatrix(9, 9, "ignored");  // outside the grid: no effect, no crash

    grid.SetRow(3);
    // The current row was 3. Shrinking to 2 rows clamps it to the last row, 1.
    grid.SetRows(2);  // the current row follows the shrinking grid
    EXPECT_EQ(grid.Row(), 1);
    // Cells of the fixed header row cannot be selected.
    EXPECT_FALSE(grid.item(0, 1)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(grid.item(1, 1)->flags() & Qt::ItemIsSelectable);
}

TEST_F(GridFixture, CurrentCellPropertiesAndCheckBoxes)
{
    grid.SetRow(0);  // header cells can be set by the program
    grid.SetCol(1);
    grid.SetCellAlignment(CVSFlexGrid::AlignRight);
    // AlignRight reads back as the value 7.
    EXPECT_EQ(grid.CellAlignment(), 7);
    grid.SetRow(3);
    grid.SetCol(2);
    // Colours use the 0xBBGGRR layout. 255 is red, and 0xE2B48D gives R 0x8D=141, G 0xB4=180, B
    // 0xE2=226.
    grid.SetCellForeColor(255);
    grid.SetCellBackColor(0xE2B48D);
    EXPECT_EQ(grid.CellForeColor(), 255u);
    EXPECT_EQ(grid.item(3, 2)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(grid.item(3, 2)->background().color(), QColor(141, 180, 226));
    // A back colour of 0 removes the cell's own brush, so the grid colour shows.
    grid.SetCellBackColor(0);  // back to the grid's colour
    EXPECT_EQ(grid.CellBackColor(), 0u);
    EXPECT_EQ(grid.item(3, 2)->background().style(), Qt::NoBrush);
    grid.SetCol(1);
    EXPECT_EQ(grid.CellForeColor(), 0u);  // other cells untouched
    EXPECT_EQ(grid.DisplayAlignment(0, 1), Qt::AlignRight | Qt::AlignVCenter);

    // Sets the check state on rows 1 to 5 of column 3 in one call.
    grid.SetCell(CVSFlexGrid::CellCheckState, 1, 3, 5, 3, CVSFlexGrid::Unchecked);
    grid.SetRow(4);
    grid.SetCol(3);
    EXPECT_EQ(grid.CellChecked(), CVSFlexGrid::Unchecked);
    grid.SetCellChecked(CVSFlexGrid::Checked);
    // Checked reads back as 1 and Unchecked as 2. A cell that never got a state reads 0.
    EXPECT_EQ(grid.Cell(CVSFlexGrid::CellCheckState, 4, 3).toInt(), 1);
    EXPECT_EQ(grid.item(4, 3)->checkState(), Qt::Checked);
    EXPECT_EQ(grid.Cell(CVSFlexGrid::CellCheckState, 5, 3).toInt(), 2);
    EXPECT_EQ(grid.Cell(CVSFlexGrid::CellCheckState, 5, 2).toInt(), 0);
    // The check box is not user-checkable, so a click cannot toggle it.
    EXPECT_FALSE(grid.item(4, 3)->flags() & Qt::ItemIsUserCheckable);  // only the program toggles
}

TEST_F(GridFixture, WithoutHighlightTheSelectionIsKeptButNotDrawn)
{
    grid.SetGridSelectionMode(CVSFlexGrid::SelectionByRow);
    grid.SetHighlight(false);
    // Select makes the first corner given, (2,1), the current cell.
    grid.Select(2, 1, 3, 2);
    int r1, c1, r2, c2;
    grid.GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(r2, 3);
    // With highlight off, GetSelection still holds the range, but the selection model is empty.
    EXPECT_FALSE(grid.selectionModel()->hasSelection());
    EXPECT_EQ(grid.selectionModel()->currentIndex(), grid.model()->index(2, 1));
    grid.SetHighlight(true);
    // Turning highlight on shows the kept range. In by-row mode it spans the whole row, so column
    // 3 is selected too.
    EXPECT_TRUE(grid.selectionModel()->isSelected(grid.model()->index(3, 3)));
}

TEST_F(GridFixture, RangeSettingsReachEveryCellOfTheRangeAlone)
{
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SetCell(CVSFlexGrid::CellForeColour, 2, 1, 3, 2, 255u);
    // Corners given in reverse order cover the same cells as (2,1)-(3,2).
    grid.SetCell(CVSFlexGrid::CellBackColour, 3, 2, 2, 1, 0xEBEBEBu);  // corners in any order
    grid.SetCell(CVSFlexGrid::CellAlignmentSetting, 2, 3, -1, -1, CVSFlexGrid::AlignRight);
    for (int r = 2; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(grid.Cell(CVSFlexGrid::CellForeColour, r, c).toUInt(), 255u);
            // 0xEBEBEB is grey 235 in each channel.
            EXPECT_EQ(grid.item(r, c)->background().color(), QColor(235, 235, 235));
        }
    // Row 4 lies outside the range and keeps fore colour 0.
    EXPECT_EQ(grid.Cell(CVSFlexGrid::CellForeColour, 4, 1).toUInt(), 0u);
    EXPECT_EQ(grid.Cell(CVSFlexGrid::CellAlignmentSetting, 2, 3).toInt(), CVSFlexGrid::AlignRight);
    EXPECT_EQ(grid.DisplayAlignment(2, 3), Qt::AlignRight | Qt::AlignVCenter);
    // A cell without its own alignment answers its column's.
    grid.SetColAlignment(1, CVSFlexGrid::AlignCenter);
    // Column 1 now aligns centre, and cell (2,1) has no alignment of its own, so it reports its
    // column's.
    EXPECT_EQ(grid.Cell(CVSFlexGrid::CellAlignmentSetting, 2, 1).toInt(), CVSFlexGrid::AlignCenter);
    // The current cell did not move.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(GridFixture, ProgramMovesFireEventsAndCanBeCancelled)
{
    EventLog log(grid);
    grid.SetRow(2);
    // Setting the row it already holds fires nothing, so only one before/after pair is logged.
    grid.SetRow(2);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"before 1:1>2:1", "after 1:1>2:1"}));
    // Every connected handler sees the event. This one cancels any move to a row below 1, so
    // SetRow(0) leaves the row at 2.
    QObject::connect(&grid, &CVSFlexGrid::BeforeRowColChange, [](int, int, int r, int, bool& cancel) { cancel = r < 1; });
    grid.SetRow(0);
    EXPECT_EQ(grid.Row(), 2);
    grid.SetRowSel(4);  // only the selection moves
    // The cancelled move logs only "before". SetRowSel moves the selection end and logs "after"
    // with an unchanged current cell, and no "before".
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"before 2:1>0:1", "after 2:1>2:1"}));

    grid.Select(4, 3, 2, 1);
    int r1, c1, r2, c2;
    grid.GetSelection(r1, c1, r2, c2);
    // GetSelection returns the range with its corners sorted, whatever order Select was given.
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{2, 1, 4, 3}));
    EXPECT_TRUE(grid.selectionModel()->isSelected(grid.model()->index(3, 2)));
    grid.SetRow(5);  // setting the row makes the selection that cell alone
    EXPECT_EQ(grid.RowSel(), 5);
    // Select made (4,3) the current cell, so the row move keeps column 3 and the selection
    // collapses to (5,3).
    EXPECT_EQ(grid.ColSel(), 3);
    EXPECT_FALSE(grid.selectionModel()->isSelected(grid.model()->index(3, 2)));

    grid.SetGridSelectionMode(CVSFlexGrid::SelectionByRow);
    grid.GetSelection(r1, c1, r2, c2);
    // In by-row mode the selection spans the data columns 1 to 3 of the current row, without the
    // fixed column 0.
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{5, 1, 5, 3}));
    EXPECT_TRUE(grid.selectionModel()->isSelected(grid.model()->index(5, 1)));
    EXPECT_FALSE(grid.selectionModel()->isSelected(grid.model()->index(5, 0)));  // fixed column
}

TEST_F(GridFixture, MouseSelectsDataCellsAndReportsInTwips)
{
    EventLog log(grid);
    ClickCell(3, 2);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    // Expected y in twips: the pixel y of the middle of row 3, times 15.
    const std::string y = std::to_string((rowHeight * 3 + rowHeight / 2) * 15);
    // The cell change is reported before "down", and "click" comes after "up". The down values are
    // button 1, shift 0 and x 1500 (pixel 100 times 15).
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"before 1:1>3:2", "after 1:1>3:2", "down 1,0 1500," + y,
                                                    "up 1", "click"}));

    // A header click updates MouseRow and MouseCol without moving the current cell.
    ClickCell(0, 2);  // header: the mouse cell is known, the current cell stays
    EXPECT_EQ(grid.MouseRow(), 0);
    EXPECT_EQ(grid.MouseCol(), 2);
    EXPECT_EQ(grid.Row(), 3);
    ClickCell(5, 3, Qt::RightButton);  // the right button does not select
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.MouseRow(), 5);
    log.Take();

    ClickCell(5, 1, Qt::LeftButton, Qt::ShiftModifier);  // extends from the current cell
    int r1, c1, r2, c2;
    grid.GetSelection(r1, c1, r2, c2);
    // A shift-click at (5,1) extends from current cell (3,2). Sorted, the range is rows 3 to 5 and
    // columns 1 to 2, and the current cell stays.
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{3, 1, 5, 2}));
    EXPECT_EQ(grid.Row(), 3);

    Mouse(QEvent::MouseButtonPress, 1, 1);
    Mouse(QEvent::MouseMove, 4, 3);
    Mouse(QEvent::MouseButtonRelease, 4, 3);
    // A drag makes the press cell current and the release cell the end of the selection.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 4);
    EXPECT_EQ(grid.ColSel(), 3);
    log.Take();

    Mouse(QEvent::MouseButtonDblClick, 1, 1);
    Mouse(QEvent::MouseButtonRelease, 1, 1);
    // A double click logs "dblclick" and no "down" for that press.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"dblclick", "up 1"}));
}

TEST_F(GridFixture, KeysMoveTheCurrentCellAndReachTheHandlers)
{
    EventLog log(grid);
    // Return is logged as key 13 but not accepted.
    EXPECT_FALSE(Key(Qt::Key_Return));  // Enter is reported and left to the dialog
    EXPECT_TRUE(Key(Qt::Key_Down));
    EXPECT_EQ(grid.Row(), 2);
    // A shift-Down moves only the selection end: the log shows "keydown 40,1" and an "after" with
    // no change, and no "before".
    EXPECT_TRUE(Key(Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.RowSel(), 3);
    Key(Qt::Key_Up, {}, QEvent::KeyRelease);
    // The key codes are virtual-key numbers: 13 Return, 40 Down, 38 Up. A key release logs only
    // "keyup".
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"keydown 13,0", "keydown 40,0", "before 1:1>2:1",
                                                    "after 1:1>2:1", "keydown 40,1", "after 2:1>2:1",
                                                    "keyup 38"}));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    // From row 2, three Ups stop at row 1, the first data row.
    Key(Qt::Key_Up);  // never into the header row
    EXPECT_EQ(grid.Row(), 1);
    // The handler sets the key to 0, so the grid does not move but still accepts the event.
    QObject::connect(&grid, &CVSFlexGrid::KeyDown, [](int& key, int) { key = 0; });
    EXPECT_TRUE(Key(Qt::Key_Down));  // swallowed by the handler
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(GridFixture, EqualCellsMergeInMarkedRowsAndColumns)
{
    // Pairs of rows sharing a label and a copy box.
    grid.SetMergeCells(CVSFlexGrid::MergeFree);
    // In MergeFree mode only marked columns merge, here 0 and 3. Equal neighbouring cells down a
    // marked column merge.
    grid.SetMergeCol(0, true);
    grid.SetMergeCol(3, true);
    const char* labels[] = {"No.", "共通", "共通", "0", "0", "1"};
    for (int r = 0; r < 6; ++r) {
        grid.SetTextMatrix(r, 0, labels[r]);
        grid.SetTextMatrix(r, 3, labels[r]);
        grid.SetTextMatrix(r, 1, "same");
    }
    int r1, c1, r2, c2;
    grid.GetMergedRange(2, 3, r1, c1, r2, c2);
    // "共通" in rows 1 and 2 of column 3 forms the range (1,3) to (2,3). Row 0's "No." differs and
    // stays out.
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{1, 3, 2, 3}));
    grid.GetMergedRange(3, 0, r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, r2}), (std::vector<int>{3, 4}));
    grid.GetMergedRange(3, 1, r1, c1, r2, c2);  // column 1 is not marked
    // Column 1 holds "same" in every row but is not marked, so each cell stands alone.
    EXPECT_EQ((std::vector<int>{r1, r2}), (std::vector<int>{3, 3}));
    grid.SetTextMatrix(4, 0, "changed");
    grid.GetMergedRange(3, 0, r1, c1, r2, c2);
    // Changing row 4's text breaks the rows 3 to 4 merge at once.
    EXPECT_EQ((std::vector<int>{r1, r2}), (std::vector<int>{3, 3}));

    // Two header rows and columns; only fixed cells merge.
    CVSFlexGrid score;
    score.SetRows(6);
    score.SetCols(6);
    score.SetFixedRows(2);
    score.SetFixedCols(2);
    // MergeFixedOnly with row 0 and column 0 marked: "G2" across the top header and "G1" down the
    // side header merge.
    score.SetMergeCells(CVSFlexGrid::MergeFixedOnly);
    score.SetMergeRow(0, true);
    score.SetMergeCol(0, true);
    for (int i = 2; i < 6; ++i) {
        score.SetTextMatrix(0, i, "G2");
        score.SetTextMatrix(i, 0, "G1");
        for (int j = 2; j < 6; ++j)
            score.SetTextMatrix(i, j, "-");
    }
    score.GetMergedRange(0, 4, r1, c1, r2, c2);
    // Row 0, column 1 is empty and differs from "G2", so the range starts at column 2.
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{0, 2, 0, 5}));
    score.GetMergedRange(3, 0, r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{2, 0, 5, 0}));
    score.GetMergedRange(3, 3, r1, c1, r2, c2);
    // A data cell whose neighbours all hold "-" still reads back as a single cell here.
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{3, 3, 3, 3}));
}

TEST_F(GridFixture, FixedRowsAndColumnsStayWhileScrolling)
{
    grid.SetRows(200);
    grid.SetCols(30);
    grid.SetFixedRows(2);
    grid.SetTextMatrix(0, 1, "header");
    // Row 150, column 20 is far outside the 400-pixel view, so both scroll bars move off 0.
    grid.ShowCell(150, 20);
    ASSERT_GT(grid.verticalScrollBar()->value(), 0);
    ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
    EXPECT_GT(grid.TopRow(), 100);

    // A click on the header band finds the header cell, not the cell under it.
    ClickCell(0, 0);
    EXPECT_EQ(grid.MouseRow(), 0);
    EXPECT_EQ(grid.MouseCol(), 0);
    Mouse(QEvent::MouseButtonPress, 1, 3);
    EXPECT_EQ(grid.MouseRow(), 1);
    // Row 1 is fixed and stays put, but at the pixel of column 3 the columns have scrolled, so a
    // later column is hit.
    EXPECT_GT(grid.MouseCol(), 3);  // scrolled columns

    // Scrolling back up to a row shows it below the fixed rows.
    grid.ShowCell(5, 5);
    // After scrolling back, row 5's top is at least two rows down, below the two fixed rows and
    // not under them.
    EXPECT_GE(grid.visualRect(grid.model()->index(5, 5)).top(), 2 * rowHeight);
    grid.SetTopRow(40);
    EXPECT_EQ(grid.TopRow(), 40);
}
