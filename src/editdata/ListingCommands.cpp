#include "editdata/ListingCommands.h"

#include "editdata/SBookCommandIds.h"

#include <algorithm>
#include <map>

namespace ListingCommands {

namespace {

std::map<UINT, Entry>& Table()
{
    static std::map<UINT, Entry> table;
    return table;
}

// The three program editors, series conversion and the listing's auto
// tuning. The wizard, origin offset and fieldbus ids are not here: the
// document window enables them by its own rules.
constexpr UINT kOwnedIds[] = {
    SBookCmd::IDM_TOBUNKATU, SBookCmd::IDM_TABLEPRG, SBookCmd::IDM_POINTTBL_SET,
    32802u /* series conversion */, 32859u /* auto tuning */,
};

} // namespace

void Register(UINT id, Handler handler, UpdateRule update)
{
    Table()[id] = Entry{std::move(handler), std::move(update)};
}

void Unregister(UINT id) { Table().erase(id); }

const Entry* Find(UINT id)
{
    const auto it = Table().find(id);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<UINT> Ids()
{
    std::vector<UINT> ids;
    for (const auto& [id, entry] : Table())
        ids.push_back(id);
    return ids;
}

bool IsListingOwnedId(UINT id) { return std::find(std::begin(kOwnedIds), std::end(kOwnedIds), id) != std::end(kOwnedIds); }

std::vector<UINT> ListingOwnedIds() { return {std::begin(kOwnedIds), std::end(kOwnedIds)}; }

} // namespace ListingCommands
