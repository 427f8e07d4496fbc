#pragma once
// Commands of the listing view whose code lives above the edit data: the
// parameter wizard, series conversion, fieldbus settings, origin offset, the
// program editors and the listing's auto tuning, and the comparison (which
// the edit data registers itself). They are registered here when the program
// starts; every listing view made afterwards carries them out through its
// own command table.
//
// An id the listing view knows as its own (IsListingOwnedId) but nobody
// registered is disabled. Ids that are not registered are left to the rest
// of the command route (the document window's own rules).
#include "platform/Types.h"

#include <functional>
#include <vector>

class CCmdUI;
class CMSCommDlg;
class CSBookWinDoc;
class CSBookWinView;

namespace ListingCommands {

// Carries the command out on the view, the link and the edit data of now.
using Handler = std::function<void(CSBookWinView& view, CMSCommDlg& link, CSBookWinDoc& doc)>;
// Says whether the command can be chosen now; doc is null when the view has
// no edit data.
using UpdateRule = std::function<void(CSBookWinView& view, const CSBookWinDoc* doc, CCmdUI* ui)>;

struct Entry {
    Handler handler;
    UpdateRule update;   // empty: the rest of the route decides, enabled by default
};

// Registers (or replaces) the command id.
void Register(UINT id, Handler handler, UpdateRule update = {});
void Unregister(UINT id);
// The entry of id, or null.
const Entry* Find(UINT id);
// Every registered id, ascending.
std::vector<UINT> Ids();

// The listing's commands that other subsystems build: disabled while nobody
// registered them.
bool IsListingOwnedId(UINT id);
std::vector<UINT> ListingOwnedIds();

} // namespace ListingCommands
