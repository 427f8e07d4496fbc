#pragma once
// The conversion-result grid: after the edit data was converted to another
// driver series, one row per parameter of the conversion list with its
// result (OK, NG or N/A). It cannot be cancelled.
#include "editdata/ParamSaveDlg.h"

class CParamChgDlg : public CParamSaveDlg {
    Q_OBJECT
public:
    explicit CParamChgDlg(QWidget* parent = nullptr);
    ~CParamChgDlg() override;

    void SetConvertRow(const int* number, const int* nameId, const int* inUse, std::int16_t result) override;
    BOOL OnInitDialog() override;

protected:
    QString ThirdCell(int number) const override;
    void OnRowFilled(int, int) override {}
};
