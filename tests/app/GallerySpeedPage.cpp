// The speed page's control strip and its dialogs.
#include "app/Gallery.h"

#include "waveform/MonitModeDlg.h"
#include "waveform/MonitRangeDlg.h"
#include "waveform/RvSpdGraphNumDlg.h"
#include "waveform/RvSpeedView.h"

namespace {

QWidget* SpeedControlStrip(GalleryScene& s)
{
    // The view is kept by the scene and sized to its preferred width and 720 high before
    // OnInitialUpdate runs.
    auto* view = new CRvSpeedView;
    s.Keep(view);
    view->resize(view->sizeHint().width(), 720);
    view->OnInitialUpdate();
    return view;
}

} // namespace

RV_GALLERY("CRvSpeedView", SpeedControlStrip);
RV_GALLERY("CRvSpdGraphNumDlg", [](GalleryScene& s) { return s.Dialog(new CRvSpdGraphNumDlg(nullptr, 3)); });
RV_GALLERY("CMonitModeDlg", [](GalleryScene& s) { return s.Dialog(new CMonitModeDlg); });
RV_GALLERY("CMonitRangeDlg", [](GalleryScene& s) { return s.Dialog(new CMonitRangeDlg); });
