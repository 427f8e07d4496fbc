// The I/O check page and its dialogs.
#include "app/Gallery.h"

#include "driver/RvTypeCodes.h"
#include "iocheck/IOCheckRegistration.h"
#include "iocheck/IONameSelDlg.h"
#include "iocheck/SetIORepeatDlg.h"
#include "support/SimLink.h"

namespace {

// The document windows the gallery opens have the I/O check page.
const int kRegistered = (RegisterIOCheck(), 0);

} // namespace

RV_GALLERY("CIONameSelDlg", [](GalleryScene& s) {
    auto* dlg = new CIONameSelDlg(&s.Link().dlg(), RvType::RP);
    dlg->m_dwMask = 0x1C3FBEF;
    return s.Dialog(dlg);
});
RV_GALLERY("CSetIORepeatDlg", [](GalleryScene& s) { return s.Dialog(new CSetIORepeatDlg); });
