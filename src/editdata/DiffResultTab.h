#pragma once
// One page of the comparison result dialog: a grid with one row per compared
// item (a pair of rows on the point-table page) and a copy box per item. A
// click in the copy box (or Enter on it) ticks and unticks the item; only
// ticked items that differ (red) are collected for a copy.
#include "platform/Types.h"

#include <QWidget>
#include <vector>

class CVSFlexGrid;

class DiffResultTab : public QWidget {
    Q_OBJECT
public:
    enum PageKind { KindParameters = 0, KindPrograms = 1, KindPointTable = 2 };

    static constexpr DWORD kBlack = 0;
    static constexpr DWORD kRed = 255;

    DiffResultTab(int templateId, int pageKind, int gridId, int copyColumn, QWidget* parent = nullptr);
    ~DiffResultTab() override;

    int GetTemplateId() const { return m_nTemplateId; }
    // The string id of the page's tab text.
    UINT TabTextId() const;
    CVSFlexGrid* Grid() const { return m_grid; }
    int CopyColumn() const { return m_nCopyColumn; }

    // The items ticked and red, in display order.
    virtual void CollectChecked(std::vector<int>& list);
    // Sets up the empty grid: columns, widths, header texts.
    virtual int BuildGrid();
    // Ticks (1) or unticks (0) every copy box.
    void SetAllChecks(int check);
    // Ticks or unticks the item of the current cell when it is in the copy-box column.
    void ToggleCheck();

    int m_nPageKind;

protected:
    struct Column {
        UINT headerId;  // 0: the "No." header
        long twips;
    };
    // The grid's columns, header row 0 the only fixed row.
    void SetUpColumns(std::initializer_list<Column> columns);
    // The first grid row of the item shown in a row (pairs on the point-table page).
    virtual int ItemRow(int row) const { return row; }
    // The last grid row of that item.
    virtual int ItemLastRow(int row) const { return row; }
    // The rows that start an item.
    virtual int ItemStep() const { return 1; }
    // The item an item row stands for (its number in column 0).
    virtual int ItemOfRow(int row) const;
    // Unticks every copy box and makes row 1, column 2 current (data rows only).
    void AfterFill();

    CVSFlexGrid* m_grid;
    int m_nCopyColumn;

private:
    int m_nTemplateId;
};
