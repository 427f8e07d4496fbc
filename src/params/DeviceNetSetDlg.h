#pragma once
// The DeviceNet register: I/O size number, baud rate number and station
// number 0..63.
#include "params/FieldbusRegisterDlg.h"

class CDeviceNetSetDlg : public CFieldbusRegisterDlg {
    Q_OBJECT
public:
    enum { IDD = 194 };
    explicit CDeviceNetSetDlg(QWidget* parent = nullptr);

protected:
    QString RegisterHex(int ioSize, int baud, int station) const override;
};
