// The FFT page and its dialogs, on a simulated RP driver.
#include "app/Gallery.h"

#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "waveform/AIFilterDetailSettingDlg.h"
#include "waveform/AIFilterProgressDlg.h"
#include "waveform/AIFilterSettingDlg.h"
#include "waveform/FFTRegistration.h"
#include "waveform/RvFFTWinDoc.h"
#include "waveform/ScopeDlg.h"
#include "waveform/SetFilterDlg.h"
#include "waveform/TestModeDlg.h"

namespace {

// The page's classes take their places before any window is made.
[[maybe_unused]] const bool g_registered = (RegisterFFTPage(), true);

CAIFilterTuner& Tuner()
{
    // One tuner shared by both AI filter setting dialogs for the whole run.
    static CAIFilterTuner tuner;
    return tuner;
}

QWidget* Progress(GalleryScene& s)
{
    static int abort = 0;
    static CRvFFTWinDoc doc;
    CAIFilterTuner& tuner = doc.GetTuner();
    // The applied values go into the static document's own tuner, which SetFilterValues reads
    // after initialisation.
    for (const auto& [p, v] : {std::pair{66, "7"}, std::pair{62, "100"}, std::pair{63, "100"}, std::pair{64, "305"},
                               std::pair{70, "1.0"}})
        tuner.SetAppliedValue(p, QString::fromLatin1(v));
    auto* dlg = new CAIFilterProgressDlg(&abort);
    s.Dialog(dlg);
    dlg->SetFilterValues(doc, FALSE);
    return dlg;
}

QWidget* FFTPage(GalleryScene& s)
{
    // The Tuning tab with page 5, without making it the tab's remembered page.
    QWidget* main = s.Tab(3);
    // The page is switched on the document after the tab is activated.
    s.Document().SwitchPage(kPageFFT);
    return main;
}

} // namespace

RV_GALLERY("CTestModeDlg", [](GalleryScene& s) { return s.Dialog(new CTestModeDlg(nullptr, 1)); });
RV_GALLERY("CScopeDlg", [](GalleryScene& s) { return s.Dialog(new CScopeDlg); });
RV_GALLERY("CSetFilterDlg", [](GalleryScene& s) { return s.Dialog(new CSetFilterDlg); });
RV_GALLERY("CAIFilterSettingDlg", [](GalleryScene& s) { return s.Dialog(new CAIFilterSettingDlg(nullptr, &Tuner(), 1)); });
// This dialog reads the same shared tuner as the setting dialog.
RV_GALLERY("CAIFilterDetailSettingDlg", [](GalleryScene& s) { return s.Dialog(new CAIFilterDetailSettingDlg(nullptr, &Tuner())); });
RV_GALLERY("CAIFilterProgressDlg", Progress);
RV_GALLERY("MainWindow-3-Tuning-FFT", FFTPage);
