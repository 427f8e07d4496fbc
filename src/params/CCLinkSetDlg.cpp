/*
 * CC-Link form of the fieldbus register dialog: it supplies the dialog's settings and builds the
 * register text from baud and station.
 */
#include "params/CCLinkSetDlg.h"

#include "params/FieldbusCodec.h"

CCCLinkSetDlg::CCCLinkSetDlg(QWidget* parent)
    : CFieldbusRegisterDlg({IDD, "CC-Link register", 1, 63, 2, 1191, 1192, {4627, 4628, 4629, 4630, 4631}, {}, false,
                            false},
                           1025, 4, 1, parent)
{
}

// The I/O size argument is ignored; baud 2 and station 45 give "0245".
QString CCCLinkSetDlg::RegisterHex(int, int baud, int station) const
{
    return CFieldbusCodec::CCLinkHex(baud, station);
}
