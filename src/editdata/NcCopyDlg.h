#pragma once
// "Copy program": asks for the number and memo a program is copied to.
#include "editdata/NcNumberDlg.h"

class CNcCopyDlg : public CNcNumberDlg {
    Q_OBJECT
public:
    explicit CNcCopyDlg(QWidget* parent = nullptr);
    ~CNcCopyDlg() override;
};
