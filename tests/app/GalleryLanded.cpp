// The dialogs of the comparison, the program generators and the driver settings.
#include "app/Gallery.h"

#include "driver/RvTypeCodes.h"
#include "driver/RvTypeSBookMng.h"
#include "editdata/DiffResultDlg.h"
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
    type.SetType(RvType::RP);
    return type;
}

} // namespace

RV_GALLERY("CDiffResultDlg", [](GalleryScene& s) { return s.Dialog(new CDiffResultDlg); });
RV_GALLERY("CPointTblDlg", [](GalleryScene& s) { return s.Dialog(new CPointTblDlg); });
RV_GALLERY("CTobunkatuDlg", [](GalleryScene& s) { return s.Dialog(new CTobunkatuDlg(&RpType())); });
RV_GALLERY("CCCLinkSetDlg", [](GalleryScene& s) { return s.Dialog(new CCCLinkSetDlg); });
RV_GALLERY("CChgDrvTypeDlg", [](GalleryScene& s) { return s.Dialog(new CChgDrvTypeDlg); });
RV_GALLERY("CDeviceNetSetDlg", [](GalleryScene& s) { return s.Dialog(new CDeviceNetSetDlg); });
RV_GALLERY("CEtherCATSetDlg", [](GalleryScene& s) { return s.Dialog(new CEtherCATSetDlg); });
RV_GALLERY("CEtherNetIPSetDlg", [](GalleryScene& s) { return s.Dialog(new CEtherNetIPSetDlg); });
RV_GALLERY("CPROFIBUS_SetDlg", [](GalleryScene& s) { return s.Dialog(new CPROFIBUS_SetDlg); });
RV_GALLERY("CWindowSelectDlg", [](GalleryScene& s) { return s.Dialog(new CWindowSelectDlg); });

