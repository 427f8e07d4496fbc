#pragma once
// The point-table page of the comparison result: each item (the common row,
// then rows 0 to 63) is a pair of grid rows, the driver's above the edit
// data's, sharing one number cell and one copy box.
#include "editdata/DiffResultTab.h"

#include <QString>

struct _STPOINTTBL;

class CDiffResultTabPointTable : public DiffResultTab {
    Q_OBJECT
public:
    static constexpr DWORD kLightGrey = 0x00EBEBEB;  // RGB 235, 235, 235
    static constexpr DWORD kWhite = 0x00FFFFFF;

    explicit CDiffResultTabPointTable(QWidget* parent = nullptr);

    int BuildGrid() override;
    // Rows the marks leave at -1 are shown too, unless only differences are shown.
    void Fill(int editFlag, const _STPOINTTBL* editCommon, const _STPOINTTBL* editRows, int driverFlag,
              const _STPOINTTBL* driverCommon, const _STPOINTTBL* driverRows, int commonMark, const int* rowMarks,
              int mismatchOnly);
    // Writes grid rows p (the driver) and p + 1 (the edit data) of one item.
    void AddPair(int p, const QString& label, const _STPOINTTBL& driverRow, int driverFlag, const _STPOINTTBL& editRow,
                 int editFlag, int mark, int shading);

    static QString PointOrderText(int code);
    static QString PointUnit1Text(int code);
    static QString PointUnit2Text(int code);

protected:
    int ItemRow(int row) const override { return row % 2 == 0 ? row - 1 : row; }
    int ItemLastRow(int row) const override { return ItemRow(row) + 1; }
    int ItemStep() const override { return 2; }
    int ItemOfRow(int row) const override;
};
