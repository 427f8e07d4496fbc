/*
 * Registers the four compare commands with ListingCommands, each running a fresh CSBookCompare on
 * the view, link and document it is given, with its own compare mode.
 */
#include "editdata/CompareRegistration.h"

#include "editdata/ListingCommands.h"
#include "editdata/SBookCommandIds.h"
#include "editdata/SBookCompare.h"
#include "editdata/SBookWinView.h"

void RegisterCompareCommands()
{
    const struct {
        UINT id;
        int mode;
    } commands[] = {
        {SBookCmd::IDC_RIBBON_BTN_DIFF_ALL, CSBookCompare::CompareAll},
        {SBookCmd::IDC_RIBBON_BTN_DIFF_PARAM, CSBookCompare::CompareParams},
        {SBookCmd::IDC_RIBBON_BTN_DIFF_PGM, CSBookCompare::ComparePrograms},
        {SBookCmd::IDC_RIBBON_BTN_DIFF_PTABLE, CSBookCompare::ComparePointTable},
    };
    // No update rule: the view carries them out, so they are always enabled.
    for (const auto& c : commands) {
        // Copied out so the lambda holds the mode by value, not a reference into the loop's table.
        const int mode = c.mode;
        ListingCommands::Register(c.id, [mode](CSBookWinView& view, CMSCommDlg& link, CSBookWinDoc& doc) {
            CSBookCompare(link, doc, view).CompareWithDriver(mode);
        });
    }
}
