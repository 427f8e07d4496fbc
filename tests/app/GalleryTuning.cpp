// The tuning dialogs; the tuning status page is the Tuning tab's page.
#include "app/Gallery.h"

#include "waveform/AutoThurnNVTypeDlg.h"
#include "waveform/AutoThurnRPTypeDlg.h"
#include "waveform/SGainThurnDlg.h"
#include "waveform/TuningRegistration.h"

namespace {

// The program registers these at start-up; so does the gallery, before any scene.
[[maybe_unused]] const int g_registered = (RegisterTuningClasses(), 0);

} // namespace

RV_GALLERY("CAutoThurnDlg", [](GalleryScene& s) { return s.Dialog(new CAutoThurnDlg); });
RV_GALLERY("CAutoThurnRPTypeDlg", [](GalleryScene& s) { return s.Dialog(new CAutoThurnRPTypeDlg); });
RV_GALLERY("CAutoThurnNVTypeDlg-Auto", [](GalleryScene& s) { return s.Dialog(new CAutoThurnNVTypeDlg); });
RV_GALLERY("CAutoThurnNVTypeDlg-Manual", [](GalleryScene& s) {
    auto* dlg = new CAutoThurnNVTypeDlg;
    dlg->SetGainSelection(3, 4);
    dlg->SetAfterValues(3, 4);
    return s.Dialog(dlg);
});
RV_GALLERY("CSGainThurnDlg", [](GalleryScene& s) { return s.Dialog(new CSGainThurnDlg); });
