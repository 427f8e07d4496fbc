// The resolver check page and its display settings.
#include "app/Gallery.h"

#include "iocheck/RvRChkDispSetDlg.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkPage.h"
#include "iocheck/RvRChkView.h"

namespace {

// The page on its own document, as a new document shows it (kind 2 counts),
// or with every group a sweep may show: kind 3 counts, the movement after
// servo-off and the wait of the movement check.
QWidget* Page(GalleryScene& s, bool everything)
{
    s.Link();
    auto* view = new CRvRChkView;
    s.Keep(view);
    view->resize(860, 500);
    view->OnInitialUpdate();
    if (everything) {
        view->GetRChkDoc().m_nResolverKind = 3;
        view->Page().ResetResultDisplay();
        view->Page().ApplyDisplaySettings(1, 1);
    }
    return view;
}

} // namespace

RV_GALLERY("CRvRChkView", [](GalleryScene& s) { return Page(s, false); });
RV_GALLERY("CRvRChkView-AllGroups", [](GalleryScene& s) { return Page(s, true); });
RV_GALLERY("CRvRChkDispSetDlg", [](GalleryScene& s) { return s.Dialog(new CRvRChkDispSetDlg); });
