// The AI gain tuning progress box, as a run shows it.
#include "app/Gallery.h"

#include "waveform/AIGainProgressDlg.h"

RV_GALLERY("CAIGainProgressDlg", [](GalleryScene& s) {
    static int abort = 0;
    auto* dlg = new CAIGainProgressDlg(nullptr, abort);
    dlg->SetCell(10, 15);
    dlg->SetPrmTexts(QStringLiteral("100000"), QStringLiteral("1.0"));
    dlg->SetStatus(7);
    return s.Dialog(dlg);
});
