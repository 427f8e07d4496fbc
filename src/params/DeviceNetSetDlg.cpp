/*
 * DeviceNet form of the fieldbus register dialog, supplying its settings and building the register
 * text from I/O size, baud and station.
 */
#include "params/DeviceNetSetDlg.h"

#include "params/FieldbusCodec.h"

CDeviceNetSetDlg::CDeviceNetSetDlg(QWidget* parent)
    : CFieldbusRegisterDlg({IDD, "DeviceNet register", 0, 63, 2, 1223, 1222, {4632, 4633, 4634}, {4635, 4636}, false,
                            true},
                           575, 2, 63, parent)
{
}

// I/O size 1, baud 2 and station 63 give "123F"; only the station is written in hexadecimal.
QString CDeviceNetSetDlg::RegisterHex(int ioSize, int baud, int station) const
{
    return CFieldbusCodec::DeviceNetHex(ioSize, baud, station);
}
