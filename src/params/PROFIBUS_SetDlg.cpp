/*
 * Configures the shared register dialog for PROFIBUS: stations 0..125, hidden lists, and a
 * register built from the station alone.
 */
#include "params/PROFIBUS_SetDlg.h"

#include "params/FieldbusCodec.h"

CPROFIBUS_SetDlg::CPROFIBUS_SetDlg(QWidget* parent)
    : CFieldbusRegisterDlg({IDD, "PROFIBUS register", 0, 125, 3, 1221, 1220, {4637, 4638, 4639, 4640, 4641},
                            {4642, 4643}, true, false},
                           1025, 15, 99, parent)
{
}

QString CPROFIBUS_SetDlg::RegisterHex(int, int, int station) const
{
    return CFieldbusCodec::ProfibusHex(station);
}
