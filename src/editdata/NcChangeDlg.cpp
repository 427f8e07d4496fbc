/*
 * Change-program dialog: the shared number dialog with its own ids, exchanging the number first.
 */
#include "editdata/NcChangeDlg.h"

CNcChangeDlg::CNcChangeDlg(QWidget* parent)
    : CNcNumberDlg({151, "Change program", 1069, 1236, 1070, 4141, 4140, true}, parent)
{
}

CNcChangeDlg::~CNcChangeDlg() = default;
