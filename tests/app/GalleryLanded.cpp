// The dialogs of the comparison, the program generators and the driver settings.
#include "app/Gallery.h"

#include "driver/RvTypeCodes.h"
#include "driver/RvTypeSBookMng.h"
#include "editdata/DiffResultDlg.h"
#include "editdata/EditDataCompare.h"
#include "editdata/EditDataSet.h"
#include "editdata/SBookWinDoc.h"
#include "generators/PointTblDlg.h"
#include "generators/TobunkatuDlg.h"
#include "params/CCLinkSetDlg.h"
#include "params/ChgDrvTypeDlg.h"
#include "params/DeviceNetSetDlg.h"
#include "params/EtherCATSetDlg.h"
#include "params/EtherNetIPSetDlg.h"
#include "params/PROFIBUS_SetDlg.h"
#include "shell/WindowSelectDlg.h"

namespace {

CRvTypeSBookMng& RpType()
{
    static CRvTypeSBookMng type;
    // This file's own static type manager, set with SetType on every call.
    type.SetType(RvType::RP);
    return type;
}

// Programs of each kind on both sides, one of them differing: the kind
// texts are the longest cells of the program page.
CEditDataCompare* ProgramsOfEachKind()
{
    // Kept for the whole run: the dialogs of every shot read them.
    static auto* doc = new CSBookWinDoc;
    // Built once and never freed, so every later shot's dialog can still point at it.
    static CEditDataCompare* compare = nullptr;
    if (!compare) {
        doc->OnNewDocument();
        doc->m_strProgram[1] = QStringLiteral(":O1;N1G91A90F10;N999M30;");
        doc->m_strProgram[3] = QStringLiteral(":O3;N10G105;N11G11;N12G90;N13M69;N14A90F1.5;N999M30;");
        doc->m_strProgram[20] = QStringLiteral(":O20;N1G105;N2G101A6;N17M30;");
        doc->m_strSegmentData[20] = QStringLiteral("*;settings;");
        doc->RecountPrograms();
        // One set is made from doc before program 1 changes from A90 to A45 and one after, making
        // program 1 the one differing pair.
        auto* edit = new CEditDataSet(*doc);
        doc->m_strProgram[1] = QStringLiteral(":O1;N1G91A45F10;N999M30;");
        auto* driver = new CEditDataSet(*doc);
        compare = new CEditDataCompare(edit, driver);
        compare->ComparePrograms();
    }
    return compare;
}

} // namespace

RV_GALLERY("CDiffResultDlg-Programs", [](GalleryScene& s) {
    auto* dlg = new CDiffResultDlg;
    dlg->SetCompare(ProgramsOfEachKind());
    // Only the programs page is shown, with the mismatch filter off so matching programs appear
    // too.
    dlg->SetPageSet(CDiffResultDlg::ProgramsOnly);
    dlg->SetMismatchOnly(0);
    return s.Dialog(dlg);
});
// A bare dialog with no comparison set.
RV_GALLERY("CDiffResultDlg", [](GalleryScene& s) { return s.Dialog(new CDiffResultDlg); });
RV_GALLERY("CPointTblDlg", [](GalleryScene& s) { return s.Dialog(new CPointTblDlg); });
RV_GALLERY("CTobunkatuDlg", [](GalleryScene& s) { return s.Dialog(new CTobunkatuDlg(&RpType())); });
RV_GALLERY("CCCLinkSetDlg", [](GalleryScene& s) { return s.Dialog(new CCCLinkSetDlg); });
RV_GALLERY("CChgDrvTypeDlg", [](GalleryScene& s) { return s.Dialog(new CChgDrvTypeDlg); });
RV_GALLERY("CDeviceNetSetDlg", [](GalleryScene& s) { return s.Dialog(new CDeviceNetSetDlg); });
RV_GALLERY("CEtherCATSetDlg", [](GalleryScene& s) { return s.Dialog(new CEtherCATSetDlg); });
RV_GALLERY("CEtherNetIPSetDlg", [](GalleryScene& s) { return s.Dialog(new CEtherNetIPSetDlg); });
RV_GALLERY("CPROFIBUS_SetDlg", [](GalleryScene& s) { return s.Dialog(new CPROFIBUS_SetDlg); });
// Each remaining maker draws its dialog with default contents.
RV_GALLERY("CWindowSelectDlg", [](GalleryScene& s) { return s.Dialog(new CWindowSelectDlg); });

