#pragma once
// "New program": asks for a new program.
#include "editdata/NcNumberDlg.h"

class CNcNewDlg : public CNcNumberDlg {
    Q_OBJECT
public:
    explicit CNcNewDlg(QWidget* parent = nullptr);
    ~CNcNewDlg() override;
};
