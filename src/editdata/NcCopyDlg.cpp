/*
 * Copy-program dialog: the shared number dialog with its own ids, exchanging the memo first.
 */
#include "editdata/NcCopyDlg.h"

CNcCopyDlg::CNcCopyDlg(QWidget* parent)
    : CNcNumberDlg({154, "Copy program", 1072, 1237, 1073, 4143, 4142, false}, parent)
{
}

CNcCopyDlg::~CNcCopyDlg() = default;
