/*
 * New-program dialog: the shared number dialog with its own ids, exchanging the memo first.
 */
#include "editdata/NcNewDlg.h"

CNcNewDlg::CNcNewDlg(QWidget* parent)
    : CNcNumberDlg({150, "New program", 1063, 1235, 1064, 4145, 4144, false}, parent)
{
}

CNcNewDlg::~CNcNewDlg() = default;
