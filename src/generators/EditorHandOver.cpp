/*
 * Implements the three editor commands. Each one copies the edit data into its editor dialog and
 * runs the dialog modally. What differs afterwards is copied back into the edit data, which is
 * then marked modified, and the listing is rebuilt. The copying back runs under ViewWait, which
 * holds the view's wait cursor for its scope. Only the equal-segment editor uses the driver link,
 * querying it for two values before it opens.
 */
#include "generators/EditorHandOver.h"

#include "driver/MSCommDlg.h"
#include "editdata/SBookWinDoc.h"
#include "editdata/SBookWinView.h"
#include "generators/PointTblDlg.h"
#include "generators/TablePrgDlg.h"
#include "generators/TobunkatuDlg.h"
#include "generators/codec/ProgramTextNumbers.h"

#include <memory>

namespace EditorHandOver {

namespace {

// Holds the view's wait cursor while the taken-back data is copied.
class ViewWait {
public:
    // The destructor ends the wait even when the copying throws, so each Begin is paired with
    // exactly one End.
    explicit ViewWait(CSBookWinView& view) : m_view(view) { m_view.BeginWaitCursor(); }
    ~ViewWait() { m_view.EndWaitCursor(); }
    ViewWait(const ViewWait&) = delete;
    ViewWait& operator=(const ViewWait&) = delete;

private:
    CSBookWinView& m_view;
};

} // namespace

void OnEqualSegmentPrg(CSBookWinView& view, CMSCommDlg& link, CSBookWinDoc& doc)
{
    if (!doc.m_typeMng.CheckSupportedType(1))
        return;
    auto dlg = std::make_unique<CTobunkatuDlg>(&doc.m_typeMng);
    // A closed port, a time-out or a refusal leaves the editor's own defaults.
    QString reply;
    if (link.Query(QStringLiteral("L9 1\r\n"), reply))
        dlg->m_strDriverCam = reply;
    if (link.Query(QStringLiteral("L9 2\r\n"), reply))
        dlg->m_fDriverMC2Time = ProgramTextNumbers::ToFloat(ProgramTextNumbers::LeadingReal(reply));
    dlg->m_nMaxSpeed = doc.m_nMaxSpeed;
    // Program texts and their settings records are copied slot by slot into the editor's arrays.
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        dlg->m_programs.m_astrProgram[static_cast<size_t>(i)] = doc.m_strProgram[i];
        dlg->m_programs.m_astrMemo[static_cast<size_t>(i)] = doc.m_strSegmentData[i];
    }
    // The editor commits through its Close button, which ends it with IDCANCEL.
    if (dlg->DoModal() == IDOK)
        return;
    ViewWait wait(view);
    bool changed = false;
    // Program text and settings record are compared separately, so a change to either one marks
    // the document.
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        const QString& program = dlg->m_programs.m_astrProgram[static_cast<size_t>(i)];
        const QString& record = dlg->m_programs.m_astrMemo[static_cast<size_t>(i)];
        if (program != doc.m_strProgram[i]) {
            doc.m_strProgram[i] = program;
            changed = true;
        }
        if (record != doc.m_strSegmentData[i]) {
            doc.m_strSegmentData[i] = record;
            changed = true;
        }
    }
    // The programs are recounted whether or not anything changed.
    doc.RecountPrograms();
    // When nothing differs, the document is not marked and the listing is not rebuilt.
    if (changed) {
        doc.SetModifiedFlag(TRUE);
        view.BuildListing();
    }
}

void OnTablePrg(CSBookWinView& view, CMSCommDlg& /*link*/, CSBookWinDoc& doc)
{
    if (!doc.m_typeMng.CheckSupportedType(1))
        return;
    auto dlg = std::make_unique<CTablePrgDlg>(&doc.m_typeMng);
    // texts refers into the dialog, so after DoModal it holds what the editor left.
    CTablePrgPrograms::Slots& texts = dlg->ProgramTexts();
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i)
        texts[static_cast<size_t>(i)] = doc.m_strProgram[i];
    // The editor commits through its Close button, which ends it with IDCANCEL.
    if (dlg->DoModal() == IDOK)
        return;
    ViewWait wait(view);
    bool changed = false;
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        const QString& program = texts[static_cast<size_t>(i)];
        if (program == doc.m_strProgram[i])
            continue;
        doc.m_strProgram[i] = program;
        doc.m_strSegmentData[i].clear();
        changed = true;
    }
    doc.RecountPrograms();
    if (changed) {
        doc.SetModifiedFlag(TRUE);
        view.BuildListing();
    }
}

void OnPointTbl(CSBookWinView& view, CMSCommDlg& /*link*/, CSBookWinDoc& doc)
{
    auto dlg = std::make_unique<CPointTblDlg>();
    // The editor gets the rows only when the edit data has a point table; otherwise its own
    // initial rows stay.
    dlg->tablePresent = doc.m_bPointTable;
    if (doc.m_bPointTable != 0) {
        dlg->commonRow = doc.m_commonRow;
        for (int i = 0; i < CSBookWinDoc::kPointRows; ++i)
            dlg->pointRows[i] = doc.m_rows[i];
    }
    dlg->SetTypeMng(&doc.m_typeMng);
    const int result = dlg->DoModal();
    // Opening and closing the editor creates no point table: rows go back
    // only when the user wrote, reset or pasted one.
    if (result != IDOK && dlg->RowsChanged()) {
        ViewWait wait(view);
        // Copies the six table fields and sets setFlag. Any other fields of the target keep their
        // values.
        auto takeBack = [](_STPOINTTBL& target, const _STPOINTTBL& row) {
            target.tableNo = row.tableNo;
            target.order = row.order;
            target.unit1 = row.unit1;
            target.unit2 = row.unit2;
            target.value1 = row.value1;
            target.value2 = row.value2;
            target.setFlag = 1;
        };
        takeBack(doc.m_commonRow, dlg->commonRow);
        for (int i = 0; i < CSBookWinDoc::kPointRows; ++i)
            takeBack(doc.m_rows[i], dlg->pointRows[i]);
        doc.m_bPointTable = 1;
        doc.SetModifiedFlag(TRUE);
    }
    // Unlike the other two editors, this one rebuilds the listing even when nothing was taken
    // back.
    view.BuildListing();
}

} // namespace EditorHandOver
