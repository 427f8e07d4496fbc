#pragma once
// The parameters page of the comparison result: number, name, the driver's
// and the edit data's value text, and the copy box.
#include "editdata/DiffResultTab.h"

#include <QString>


class CDiffResultTabParameter : public DiffResultTab {
    Q_OBJECT
public:
    explicit CDiffResultTabParameter(QWidget* parent = nullptr);

    int BuildGrid() override;
    // One row per compared parameter; with mismatchOnly only those that differ.
    void Fill(const QString* editTexts, const QString* driverTexts, const int* marks, int mismatchOnly);
    // The name column's text of a parameter.
    static QString ParamName(int number);
};
