/*
 * Runs the listing view's edit-data commands, using the driver link, the document and the view
 * that the base class holds. A command starts with a chain of guard steps (type support, port open
 * loop, input-mode query, user confirmation, type match), and the first FALSE ends it. The
 * transfer helpers then read or store, and a result message follows. Copies between a file and the
 * driver load or read into the edit data itself, then put the user's data back from a backup at
 * the end.
 */
#include "editdata/SBookCommands.h"

#include "driver/MSCommDlg.h"
#include "editdata/ChkPrgCapaDlg.h"
#include "editdata/EditDataBackup.h"
#include "editdata/HensyuDlg.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookParamTransfer.h"
#include "editdata/SBookPointTableTransfer.h"
#include "editdata/SBookProgramTransfer.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <memory>

namespace {

// An MFC-style filter: description and pattern separated by bars and ended by a double bar.
const QString kFileFilter = QStringLiteral("SBookWin(*.rvw)|*.rvw||");
const QString kFileExt = QStringLiteral("rvw");

} // namespace

BOOL CSBookCommands::Ask(UINT id)
{
    return AfxMessageBox(id, MB_OKCANCEL) == IDOK ? TRUE : FALSE;
}

BOOL CSBookCommands::TypeGuard()
{
    // An edit type that the type manager does not support ends the command with message 3025.
    if (m_doc.m_typeMng.IsEditTypeSupported())
        return TRUE;
    ViewBox(3025, MB_ICONWARNING);
    return FALSE;
}

BOOL CSBookCommands::PortLoop()
{
    return CSBookLinkPrep(m_link, m_doc, m_view).RunPortOpenLoop();
}

BOOL CSBookCommands::ModeCheck(bool byQuery)
{
    // With byQuery, L21 goes through the link's query call; otherwise it goes through Exchange.
    // Only the reply M6 stops the command, so an empty or unexpected reply lets it go on.
    QString mode;
    if (byQuery)
        m_link.Query(QStringLiteral("L21\r\n"), mode);
    else
        mode = Exchange(QStringLiteral("L21\r\n"));
    // Pulse-string input mode takes no stores.
    if (mode != u"M6")
        return TRUE;
    ViewBox(3029, MB_ICONWARNING);
    return FALSE;
}

BOOL CSBookCommands::TypeMatch()
{
    // A zero from the preparation with all three checks on ends the command with message 3075.
    if (CSBookLinkPrep(m_link, m_doc, m_view).PrepareDriverTransfer(1, 1, 1) != 0)
        return TRUE;
    AfxMessageBox(3075, MB_OK | MB_ICONSTOP);
    return FALSE;
}

BOOL CSBookCommands::CanStoreAll(const CSBookWinDoc& doc)
{
    // A non-empty parameter slot 1 is taken as the sign that parameters are loaded. The parameter
    // store's enable rule uses the same test.
    return doc.m_strParam[1].isEmpty() ? FALSE : TRUE;
}

BOOL CSBookCommands::CanStoreParam(const CSBookWinDoc& doc)
{
    return CanStoreAll(doc);
}

BOOL CSBookCommands::CanStorePrg(const CSBookWinDoc& doc)
{
    // Any non-empty program slot enables the program store.
    for (const QString& t : doc.m_strProgram)
        if (!t.isEmpty())
            return TRUE;
    return FALSE;
}

BOOL CSBookCommands::CanStorePointTbl(const CSBookWinDoc& doc)
{
    return doc.m_bPointTable != 0 ? TRUE : FALSE;
}

void CSBookCommands::OnReadAll()
{
    if (!TypeGuard() || !PortLoop())
        return;
    // The confirmation is asked only when programs, parameters or a point table are loaded. An
    // empty edit data is read into without asking.
    if (m_doc.m_nProgramCount != 0 || !m_doc.m_strParam[1].isEmpty() || m_doc.m_bPointTable != 0) {
        if (!Ask(3015))
            return;
        // Every OnNewDocument call in this file is preceded by setting the clear scope; here the
        // scope is the whole edit data.
        m_doc.m_nClearScope = CSBookWinDoc::ScopeAll;
        m_doc.OnNewDocument();
    }
    // Here the preparation's result is not checked, unlike in the stores' TypeMatch step.
    CSBookLinkPrep(m_link, m_doc, m_view).PrepareDriverTransfer(1, 1, 0);
    // A failed read skips the later ones; a driver without point table is no failure.
    int ok = CSBookParamTransfer(m_link, m_doc, m_view).ReadParamsFromDriver();
    if (ok)
        ok = CSBookProgramTransfer(m_link, m_doc, m_view).ReadProgramsFromDriver(1);
    // The point table is read only when both the type/interface test and the firmware test allow
    // it. Otherwise ok stays as the program read left it.
    if (ok && IsPointTableCapable(m_doc) == 1 && DriverSupportsPointTable(m_doc) != 0)
        ok = CSBookPointTableTransfer(m_link, m_doc, m_view).ReadPointTableFromDriver();
    if (ok)
        ViewBox(3026, MB_OK);
    else
        ViewBox(3027, MB_ICONWARNING);
    m_view.BuildListing();
}

void CSBookCommands::OnReadPrg()
{
    // A running line capture of the monitoring is not disturbed.
    if (m_link.GetRecvMode() == 2)
        return;
    if (!PortLoop())
        return;
    // Only loaded programs bring up the question, and only programs are cleared.
    if (m_doc.m_nProgramCount != 0) {
        if (!Ask(3015))
            return;
        m_doc.m_nClearScope = CSBookWinDoc::ScopePrograms;
        m_doc.OnNewDocument();
    }
    CSBookLinkPrep(m_link, m_doc, m_view).PrepareDriverTransfer(0, 0, 0);
    if (CSBookProgramTransfer(m_link, m_doc, m_view).ReadProgramsFromDriver(0))
        ViewBox(3026, MB_OK);
    else
        ViewBox(3027, MB_OK);
    m_view.BuildListing();
}

void CSBookCommands::OnReadParam()
{
    if (!TypeGuard() || !PortLoop())
        return;
    // ClearParameters gets 1 here, while Clear passes 0, the value its comment ties to keeping the
    // interface kind.
    if (!m_doc.m_strParam[1].isEmpty()) {
        if (!Ask(3015))
            return;
        m_doc.ClearParameters(1);
    }
    CSBookLinkPrep(m_link, m_doc, m_view).PrepareDriverTransfer(1, 1, 0);
    if (CSBookParamTransfer(m_link, m_doc, m_view).ReadParamsFromDriver() == 1)
        ViewBox(3026, MB_OK);
    else
        ViewBox(3027, MB_ICONWARNING);
    m_view.BuildListing();
}

void CSBookCommands::OnStoreAll()
{
    // The guards stop at the first FALSE. So message 3056 is asked only once the port is open and
    // the driver is not in M6 mode. The type match runs only after the user agreed.
    if (!TypeGuard() || !PortLoop() || !ModeCheck(false) || !Ask(3056) || !TypeMatch())
        return;
    // The preparation may have changed the driver facts.
    m_view.BuildListing();
    // Each part is tried even when an earlier one failed; failed only picks the closing message.
    int failed = 0;
    if (!CSBookParamTransfer(m_link, m_doc, m_view).StoreParamsToDriver())
        failed = 1;
    if (!CSBookProgramTransfer(m_link, m_doc, m_view).StoreSelectedProgramsToDriver())
        failed = 1;
    // The point table is stored only when its flag is exactly 1.
    if (m_doc.m_bPointTable == 1) {
        if (IsPointTableCapable(m_doc) == 1 && DriverSupportsPointTable(m_doc) == 1) {
            if (!CSBookPointTableTransfer(m_link, m_doc, m_view).StorePointTableToDriver())
                failed = 1;
        } else {
            // Not stored, and not counted as a failure.
            ViewBoxText(6066, LoadStringId(6066) + QStringLiteral("\r\n") + LoadStringId(6067), MB_ICONWARNING);
        }
    }
    if (failed)
        ViewBox(3031, MB_ICONWARNING);
    else
        ViewBox(3030, MB_OK);
}

void CSBookCommands::OnStoreParam()
{
    // Unlike OnStoreAll, the mode check here goes through the link's query call.
    if (!TypeGuard() || !PortLoop() || !ModeCheck(true) || !Ask(3056) || !TypeMatch())
        return;
    m_view.BuildListing();
    if (CSBookParamTransfer(m_link, m_doc, m_view).StoreParamsToDriver() == 1)
        ViewBox(3030, MB_OK);
    else
        ViewBox(3031, MB_ICONWARNING);
}

void CSBookCommands::OnStorePrg()
{
    // Storing programs runs no type guard, no confirmation and no type match. It prepares the
    // transfer with all checks off.
    if (!PortLoop() || !ModeCheck(false))
        return;
    CSBookLinkPrep(m_link, m_doc, m_view).PrepareDriverTransfer(0, 0, 0);
    m_view.BuildListing();
    if (CSBookProgramTransfer(m_link, m_doc, m_view).StoreSelectedProgramsToDriver())
        ViewBox(3030, MB_OK);
    else
        ViewBox(3031, MB_OK);
}

void CSBookCommands::OnCopyFileToDriver(CopyKind kind)
{
    // The file dialog is built before the port loop but shown only after the guards and the
    // backup, so a declined port never shows it.
    CFileDialog dlg(TRUE, kFileExt, QString(), OFN_HIDEREADONLY | OFN_LONGNAMES, kFileFilter, m_view.MessageOwner());
    if (!PortLoop() || !ModeCheck(false))
        return;
    // The file is loaded into the edit data to be sent; the user's edit data
    // comes back afterwards whatever happens.
    const CEditDataBackup backup(m_doc);
    // ok stays 0 when the dialog is cancelled, the file does not load or the question is declined.
    // Each of these ends in message 3063.
    int ok = 0;
    if (dlg.DoModal() == IDOK) {
        // A file that does not load is not sent: the edit data would be empty
        // or half loaded.
        if (m_doc.OnOpenDocument(dlg.GetPathName())) {
            const UINT question = kind == CopyKind::All ? 3061 : kind == CopyKind::Programs ? 3064 : 3065;
            if (Ask(question)) {
                WaitCursor wait(m_view);
                CSBookParamTransfer params(m_link, m_doc, m_view);
                CSBookProgramTransfer programs(m_link, m_doc, m_view);
                switch (kind) {
                case CopyKind::All:
                    // For All, ok comes from the program store only when the parameter store
                    // succeeded.
                    if (params.StoreParamsToDriver())
                        ok = programs.StoreAllProgramsToDriver();
                    else
                        programs.StoreAllProgramsToDriver();  // the programs still go; the copy failed
                    break;
                case CopyKind::Programs:
                    ok = programs.StoreAllProgramsToDriver();
                    break;
                case CopyKind::Parameters:
                    ok = params.StoreParamsToDriver();
                    break;
                }
            }
        }
    }
    // Reached on every path past the backup, a cancelled dialog included.
    backup.RestoreTo(m_doc);
    if (ok)
        ViewBox(3062, MB_OK);
    else
        ViewBox(3063, MB_ICONWARNING);
}

void CSBookCommands::OnCopyDriverToFile()
{
    // Suggests the name NoName and asks before overwriting an existing file.
    CFileDialog dlg(FALSE, kFileExt, QStringLiteral("NoName"), OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_OVERWRITEPROMPT,
                    kFileFilter, m_view.MessageOwner());
    if (!PortLoop())
        return;
    WaitCursor wait(m_view);
    const CEditDataBackup backup(m_doc);
    int ok = 0;
    if (dlg.DoModal() == IDOK) {
        // The whole edit data is emptied so that the file holds only what the driver sends.
        m_doc.m_nClearScope = CSBookWinDoc::ScopeAll;
        m_doc.OnNewDocument();
        CSBookLinkPrep(m_link, m_doc, m_view).PrepareDriverTransfer(0, 0, 0);
        if (CSBookParamTransfer(m_link, m_doc, m_view).ReadParamsFromDriver())
            ok = CSBookProgramTransfer(m_link, m_doc, m_view).ReadProgramsFromDriver(1);
        // A file that was not written is no copy.
        if (!m_doc.OnSaveDocument(dlg.GetPathName()))
            ok = 0;
    }
    // The user's edit data comes back after the save, so the driver's data does not stay in the
    // document.
    backup.RestoreTo(m_doc);
    if (ok)
        ViewBox(3062, MB_OK);
    else
        ViewBox(3063, MB_ICONWARNING);
}

void CSBookCommands::Clear(int scope)
{
    // Every clear asks first. A cancel leaves the edit data and the listing as they were.
    if (!Ask(3015))
        return;
    if (scope == CSBookWinDoc::ScopeParameters) {
        m_doc.ClearParameters(0);  // the interface kind stays
    } else {
        m_doc.m_nClearScope = scope;
        m_doc.OnNewDocument();
    }
    m_view.BuildListing();
}

void CSBookCommands::OnClearAll()
{
    // Clear all uses ScopeKeepType, not the ScopeAll that the reads use.
    Clear(CSBookWinDoc::ScopeKeepType);
}

void CSBookCommands::OnClearParam()
{
    Clear(CSBookWinDoc::ScopeParameters);
}

void CSBookCommands::OnClearPrg()
{
    Clear(CSBookWinDoc::ScopePrograms);
}

void CSBookCommands::OnClearPointTbl()
{
    Clear(CSBookWinDoc::ScopePointTable);
}

void CSBookCommands::OnEditNcPrg()
{
    // The editor gets copies of every program slot and its store reply. The edit data changes only
    // in the loop below.
    auto dlg = std::make_unique<CHensyuDlg>();
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        dlg->m_strPrgText[i] = m_doc.m_strProgram[i];
        dlg->m_strPrgReply[i] = m_doc.m_strStoreReply[i];
    }
    // The editor commits through its Close button, which ends it with IDCANCEL.
    if (dlg->DoModal() == IDOK)
        return;
    WaitCursor wait(m_view);
    bool changed = false;
    // Only slots whose text differs are written back, and each of those also loses its segment
    // data.
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        if (dlg->m_strPrgText[i] == m_doc.m_strProgram[i])
            continue;
        m_doc.m_strProgram[i] = dlg->m_strPrgText[i];
        // A changed program is no longer a recognised equal-segment program.
        m_doc.m_strSegmentData[i].clear();
        changed = true;
    }
    // The program count is recounted even when nothing changed. The modified flag and the listing
    // rebuild follow only a change.
    m_doc.RecountPrograms();
    if (changed) {
        m_doc.SetModifiedFlag(TRUE);
        m_view.BuildListing();
    }
}

void CSBookCommands::OnChkPrgCapa()
{
    // The usage dialog only gets copies of the programs; nothing is taken back from it.
    auto dlg = std::make_unique<CChkPrgCapaDlg>();
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i)
        dlg->m_strProgram[i] = m_doc.m_strProgram[i];
    dlg->DoModal();
}
