#pragma once
// The PROFIBUS register: station number 0..125 only; its baud rate and I/O
// size lists exist but are hidden, the second digit is always F.
#include "params/FieldbusRegisterDlg.h"

class CPROFIBUS_SetDlg : public CFieldbusRegisterDlg {
    Q_OBJECT
public:
    enum { IDD = 192 };
    explicit CPROFIBUS_SetDlg(QWidget* parent = nullptr);

protected:
    QString RegisterHex(int ioSize, int baud, int station) const override;
};
