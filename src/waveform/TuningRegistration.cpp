/*
 * Registers the tuning status document's factory, its view as pane 0 of page 2, and listing
 * command 32859, which is marked as a driver writer and runs CAutoTuningSequence::RunOnListing.
 */
#include "waveform/TuningRegistration.h"

#include "editdata/ListingCommands.h"
#include "editdata/SBookWinView.h"
#include "shell/DriverCommands.h"
#include "shell/PageViews.h"
#include "shell/SubDocSet.h"
#include "waveform/AutoTuningSequence.h"
#include "waveform/RvThuningDoc.h"
#include "waveform/RvThuningView.h"

namespace {
constexpr unsigned kListingAutoTuning = 32859;
constexpr int kTuningStatusPage = 2;
} // namespace

void RegisterTuningClasses()
{
    // The factory set is copied, changed and set back, so the other sub-documents' factories stay
    // as they were.
    CSubDocSet::Factories f = CSubDocSet::GetFactories();
    f.tuning = [] { return new CRvThuningDoc; };
    CSubDocSet::SetFactories(f);

    PageViews::Register(kTuningStatusPage, 0, [] { return new CRvThuningView; });

    MarkDriverWriterCommands({kListingAutoTuning});
    ListingCommands::Register(kListingAutoTuning, [](CSBookWinView& view, CMSCommDlg& link, CSBookWinDoc& doc) {
        CAutoTuningSequence::RunOnListing(link, doc, view);
    });
}
