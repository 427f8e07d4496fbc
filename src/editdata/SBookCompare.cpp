/*
 * Compares the edit data with what is read from the driver and lets the user copy differing items
 * either way. The user's data is first kept in an edit-data set. The document is then emptied and
 * filled by the driver reads, a second set takes that result, and the document is refilled from
 * the first set. The diff dialog is shown again after each copy request until it returns IDOK or
 * fails. At the end the edit-data set, with any copies into it, is written back into the document.
 */
#include "editdata/SBookCompare.h"

#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "editdata/DiffResultDlg.h"
#include "editdata/DiffResultTab.h"
#include "editdata/EditDataSet.h"
#include "editdata/SBookCommands.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookParamTransfer.h"
#include "editdata/SBookPointTableTransfer.h"
#include "editdata/SBookProgramTransfer.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <memory>
#include <new>

namespace {

// The driver types that the comparison knows.
bool IsComparableType(const QString& type)
{
    // The known types are the texts of four string-table entries, matched exactly.
    for (const UINT id : {5008u, 5007u, 5010u, 5014u})
        if (type == LoadStringId(id))
            return true;
    return false;
}

} // namespace

int CSBookCompare::ConfirmPortForCompare()
{
    // Keeps asking with message 3000 and trying to open the port and identify the driver until the
    // port is open. Cancel shows 6070 and gives 0.
    while (!m_link.IsPortOpen()) {
        if (AfxMessageBox(3000, MB_OKCANCEL) != IDOK) {
            ViewBox(6070, MB_OK);
            return 0;
        }
        CSBookLinkPrep(m_link, m_doc, m_view).OpenPortAndIdentify();
    }
    return 1;
}

void CSBookCompare::ResetEditData(CSBookWinDoc* doc)
{
    if (!doc)
        return;
    // Empties every parameter text, program, segment data and store reply, then clears the
    // point-table flag and rows. The type manager and driver facts are not touched.
    for (QString& p : doc->m_strParam)
        p.clear();
    doc->m_nProgramCount = 0;
    doc->m_nSegmentDataCount = 0;
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        doc->m_strProgram[i].clear();
        doc->m_strSegmentData[i].clear();
        doc->m_strStoreReply[i].clear();
    }
    doc->m_bPointTable = 0;
    doc->EmptyPointTableRows();
}

// Tested from the widest set down. For example, parameters with point table but no programs gives
// ParamsAndPoints. No kind at all falls through to PointsOnly, a case CompareWithDriver never
// passes.
int CSBookCompare::PageSetOf(bool params, bool programs, bool pointTable)
{
    if (params && programs && pointTable)
        return CDiffResultDlg::AllPages;
    if (programs && pointTable)
        return CDiffResultDlg::ProgramsAndPoints;
    if (params && pointTable)
        return CDiffResultDlg::ParamsAndPoints;
    if (params && programs)
        return CDiffResultDlg::ParamsAndPrograms;
    if (params)
        return CDiffResultDlg::ParamsOnly;
    if (programs)
        return CDiffResultDlg::ProgramsOnly;
    return CDiffResultDlg::PointsOnly;
}

void CSBookCompare::CompareWithDriver(int mode)
{
    if (!ConfirmPortForCompare())
        return;
    // A zero from the preparation with all checks on ends the comparison with 6069, before
    // anything is read.
    if (CSBookLinkPrep(m_link, m_doc, m_view).PrepareDriverTransfer(1, 1, 1) == 0) {
        ViewBox(6069, MB_ICONWARNING);
        return;
    }
    if (!IsComparableType(m_doc.m_strDriverType)) {
        ViewBox(6068, MB_ICONWARNING);
        return;
    }
    // Taken before ResetEditData, this set is the only copy of the user's data while the document
    // holds the driver's.
    std::unique_ptr<CEditDataSet> editSet(new (std::nothrow) CEditDataSet(m_doc));
    if (!editSet) {
        ViewBox(6077, MB_ICONWARNING);
        return;
    }

    // The driver's data is read into the emptied edit data.
    ResetEditData(&m_doc);
    bool params = false, programs = false, pointTable = false;
    // A failed read only shows its message and leaves its kind out; the other kinds are still
    // read.
    if (mode == CompareAll || mode == CompareParams) {
        if (CSBookParamTransfer(m_link, m_doc, m_view).ReadParamsFromDriver() == 1)
            params = true;
        else
            ViewBox(6074, MB_ICONWARNING);
    }
    if (mode == CompareAll || mode == ComparePrograms) {
        if (CSBookProgramTransfer(m_link, m_doc, m_view).ReadProgramsFromDriver(0) == 1)
            programs = true;
        else
            ViewBox(6075, MB_ICONWARNING);
    }
    if (mode == CompareAll || mode == ComparePointTable) {
        if (IsPointTableCapable(m_doc) && DriverSupportsPointTable(m_doc)) {
            m_doc.EmptyPointTableRows();
            if (CSBookPointTableTransfer(m_link, m_doc, m_view).ReadPointTableFromDriver() == 1)
                pointTable = true;
            else
                ViewBox(6076, MB_ICONWARNING);
        } else {
            ViewBox(6066, MB_ICONWARNING);
        }
    }
    // Nothing was read, so the user's data is put back and no dialog is shown.
    if (!params && !programs && !pointTable) {
        editSet->CopyToEditData(m_doc);
        return;
    }

    // Captures the driver's data while it is still in the document.
    std::unique_ptr<CEditDataSet> driverSet(new (std::nothrow) CEditDataSet(m_doc));
    std::unique_ptr<CEditDataCompare> compare;
    if (driverSet)
        compare.reset(new (std::nothrow) CEditDataCompare(editSet.get(), driverSet.get()));
    // From here on the edit data holds the user's data again.
    editSet->CopyToEditData(m_doc);
    if (!compare) {
        ViewBox(6077, MB_ICONWARNING);
        return;
    }
    // A kind that was read but fails to compare ends the comparison with 6077.
    if ((params && !compare->CompareParameters(m_doc)) || (programs && !compare->ComparePrograms())
        || (pointTable && !compare->ComparePointTable())) {
        ViewBox(6077, MB_ICONWARNING);
        return;
    }

    auto dlg = std::make_unique<CDiffResultDlg>(m_view.MessageOwner());
    dlg->SetPageSet(PageSetOf(params, programs, pointTable));
    dlg->SetCompare(compare.get());
    dlg->SetMismatchOnly(1);
    dlg->SetCopyDirection(CEditDataCompare::DriverToEdit);
    bool editChanged = false;
    for (;;) {
        int result = dlg->DoModal();
        // A dialog that could not be shown did not end itself.
        if (!dlg->IsEnded())
            result = -1;
        if (result == IDOK)
            break;
        if (result == -1) {
            ViewBox(6077, MB_ICONWARNING);
            break;
        }
        // Only a failure inside the copy ends the loop. A completed copy and any other result show
        // the dialog again.
        if (result == CDiffResultDlg::kCopyRequested && !RunCopyRequest(*dlg, *compare, editChanged))
            break;
    }
    // The copies into the edit data were made on the edit-data set.
    editSet->CopyToEditData(m_doc);
    if (editChanged)
        m_doc.SetModifiedFlag(TRUE);
    m_view.BuildListing();
}

bool CSBookCompare::RunCopyRequest(CDiffResultDlg& dlg, CEditDataCompare& compare, bool& editChanged)
{
    const int kind = dlg.GetCopyKind();
    CEditDataCompare::CopyList list;
    const int whole = dlg.BuildCopyList(list);
    const int direction = dlg.GetCopyDirection();
    // A copy towards the driver writes to it.
    if (direction == CEditDataCompare::EditToDriver && !CDriverHold::CheckWrite(m_view.MessageOwner()))
        return true;
    // Each refusal or stop here returns true, so the dialog is shown again instead of ending the
    // comparison.
    if (!ConfirmPortForCompare())
        return true;
    QString mode;
    m_link.Query(QStringLiteral("L21\r\n"), mode);
    if (mode == u"M6") {
        ViewBox(3029, MB_ICONWARNING);
        return true;
    }
    const bool editHoldsData = !m_doc.m_strParam[1].isEmpty() || m_doc.m_nProgramCount > 0 || m_doc.m_bPointTable != 0;
    // A copy to the driver always asks 3056. A copy to the edit data asks 3015 only when the
    // document already holds parameters, programs or a point table, and asks nothing otherwise.
    const UINT question = direction == CEditDataCompare::EditToDriver ? 3056 : editHoldsData ? 3015 : 0;
    if (question && !CSBookCommands::Ask(question)) {
        ViewBox(6071, MB_OK);
        return true;
    }
    // Parameter and point-table copies need the type match; program copies do not.
    if ((kind == DiffResultTab::KindParameters || kind == DiffResultTab::KindPointTable)
        && CSBookLinkPrep(m_link, m_doc, m_view).PrepareDriverTransfer(1, 1, 1) == 0) {
        AfxMessageBox(3075, MB_OK | MB_ICONSTOP);
        return true;
    }
    const int result = CopyCheckedItems(kind, direction, &list, &compare, &m_doc);
    if (result < 0) {
        ViewBox(6077, MB_ICONWARNING);
        return false;
    }
    // Set for any non-negative copy into the edit data, even one that left items out.
    if (direction == CEditDataCompare::DriverToEdit)
        editChanged = true;
    // When BuildCopyList returned 1 and the copy returned 0, message 6097 is shown.
    if (whole == 1 && result == 0)
        ViewBox(6097, MB_OK);
    return true;
}

int CSBookCompare::CopyCheckedItems(int kind, int direction, CEditDataCompare::CopyList* list,
                                    CEditDataCompare* compare, CSBookWinDoc* doc)
{
    if (!list || !compare || !doc)
        return -1;
    // own is what a successful copy returns: 0, or 2 when the point-table range check refused.
    int own = 0;
    int result = CEditDataCompare::CannotRun;
    switch (kind) {
    case DiffResultTab::KindParameters:
        result = compare->TransferParameters(&m_link, list, direction, &doc->m_typeMng);
        break;
    case DiffResultTab::KindPrograms:
        result = compare->TransferPrograms(&m_link, list, direction, &doc->m_typeMng);
        break;
    case DiffResultTab::KindPointTable:
        // A refused range check only warns with 6103; the point-table transfer still runs.
        if (compare->CheckPointTableCopy(list, direction, &doc->m_typeMng) == 0) {
            ViewBox(6103, MB_ICONWARNING);
            own = 2;
        }
        result = compare->TransferPointTable(&m_link, list, direction);
        break;
    default:
        return -1;
    }
    // Left-out items and driver failures show their messages and return 1, whatever own was. Only
    // Copied returns own, and any other result gives -1.
    switch (result) {
    case CEditDataCompare::EmptyLeftOut:
        ViewBox(6072, MB_OK);
        return 1;
    case CEditDataCompare::DriverFailed:
        ViewBox(3031, MB_ICONWARNING);
        return 1;
    case CEditDataCompare::FailedAndEmpty:
        ViewBox(3031, MB_ICONWARNING);
        ViewBox(6072, MB_OK);
        return 1;
    case CEditDataCompare::Copied:
        return own;
    default:
        return -1;
    }
}
