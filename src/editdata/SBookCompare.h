#pragma once
// The compare commands of the listing view: read the driver's parameters,
// programs and point table beside the edit data, show the differences item
// by item, and copy the items the user picks in either direction until the
// dialog is closed. The edit data comes out holding the user's data plus
// whatever was copied into it.
#include "editdata/EditDataCompare.h"
#include "editdata/SBookTransferBase.h"

class CDiffResultDlg;

class CSBookCompare : public CSBookTransferBase {
public:
    enum Mode { CompareAll = 0, CompareParams = 1, ComparePrograms = 2, ComparePointTable = 3 };

    using CSBookTransferBase::CSBookTransferBase;

    // 1 when the port is open, opening it on the user's OK; 0 after message
    // 6070 when the user declined.
    int ConfirmPortForCompare();
    void CompareWithDriver(int mode);
    // Empties what the driver is read into; store flags and driver facts stay.
    static void ResetEditData(CSBookWinDoc* doc);
    // One copy of a kind (0 parameters, 1 programs, 2 point table): -1 when it
    // cannot run, 1 when a message about left-out items or a refusal was
    // shown, 2 when the range check left rows out, else 0.
    int CopyCheckedItems(int kind, int direction, CEditDataCompare::CopyList* list, CEditDataCompare* compare,
                         CSBookWinDoc* doc);
    // The dialog's page set for the kinds that were read.
    static int PageSetOf(bool params, bool programs, bool pointTable);

private:
    // A copy the dialog asked for; false when the comparison must end.
    bool RunCopyRequest(CDiffResultDlg& dlg, CEditDataCompare& compare, bool& editChanged);
};
