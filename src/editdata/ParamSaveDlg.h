#pragma once
// The store-confirmation grid: before parameters are written into the
// driver, one row per parameter the series stores, with its name and whether
// its store flag is on. OK lets the store go on, Cancel stops it. The grid
// shows copies; nothing here changes the edit data.
#include "platform/Dialog.h"

#include <cstdint>

class CVSFlexGrid;
class QPlainTextEdit;

class CParamSaveDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = 121;

    explicit CParamSaveDlg(QWidget* parent = nullptr);
    ~CParamSaveDlg() override;

    // For a number in 1..120 keeps the name id, store flag and in-use mark.
    void SetParamRow(const int* number, const int* nameId, const int* storeFlag, const int* inUse);
    // The conversion grid's row; nothing in the store grid.
    virtual void SetConvertRow(const int* number, const int* nameId, const int* inUse, std::int16_t result);
    // The name of an I/O parameter 52..60; empty for other numbers.
    static QString GetIoParamName(int number);

    BOOL OnInitDialog() override;

    CVSFlexGrid* m_grid;
    int m_nNameId[kSlots] = {};
    int m_nStoreFlag[kSlots] = {};
    int m_bInUse[kSlots] = {};
    std::int16_t m_nResult[kSlots] = {};

protected:
    // The grid's columns and header; the third column's title is a string id.
    void SetUpGrid(UINT thirdHeaderId);
    // One row per parameter in use; the third cell's text comes from the subclass.
    void FillRows();
    void FitColumns();
    virtual QString ThirdCell(int number) const;
    // Parameter 3's row stands out (home position offset).
    virtual void OnRowFilled(int number, int row);

    QPlainTextEdit* m_note;
    QWidget* m_cancel;
};
