/*
 * Keeps one program-wide table from command id to how the command uses the driver. The two Mark
 * functions fill it and DriverCommandUse reads it. Once an id is marked as a writer it stays a
 * writer, whatever is marked later; a reader can still be raised to a writer. An id never marked
 * reads as None.
 */
#include "shell/DriverCommands.h"

#include <map>

namespace {

std::map<UINT, DriverUse>& Uses()
{
    static std::map<UINT, DriverUse> uses;
    return uses;
}

void Mark(std::initializer_list<UINT> ids, DriverUse use)
{
    for (UINT id : ids) {
        // operator[] inserts None for an id not yet marked, so a new id takes the use given.
        DriverUse& marked = Uses()[id];
        // A command that writes somewhere stays a writer.
        if (marked != DriverUse::Writes)
            marked = use;
    }
}

} // namespace

void MarkDriverWriterCommands(std::initializer_list<UINT> ids) { Mark(ids, DriverUse::Writes); }

void MarkDriverReaderCommands(std::initializer_list<UINT> ids) { Mark(ids, DriverUse::Reads); }

DriverUse DriverCommandUse(UINT id)
{
    const auto it = Uses().find(id);
    return it == Uses().end() ? DriverUse::None : it->second;
}
