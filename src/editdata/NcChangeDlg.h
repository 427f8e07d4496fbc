#pragma once
// "Change program": asks for the new number and memo of a program (renumber or new memo).
#include "editdata/NcNumberDlg.h"

class CNcChangeDlg : public CNcNumberDlg {
    Q_OBJECT
public:
    explicit CNcChangeDlg(QWidget* parent = nullptr);
    ~CNcChangeDlg() override;
};
