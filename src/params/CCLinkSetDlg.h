#pragma once
// The CC-Link register: baud rate number and station number 1..63.
#include "params/FieldbusRegisterDlg.h"

class CCCLinkSetDlg : public CFieldbusRegisterDlg {
    Q_OBJECT
public:
    enum { IDD = 185 };
    explicit CCCLinkSetDlg(QWidget* parent = nullptr);

protected:
    QString RegisterHex(int ioSize, int baud, int station) const override;
};
