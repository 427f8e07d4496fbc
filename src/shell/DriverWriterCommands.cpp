/*
 * Keeps a program-wide set of the command ids marked as writers and answers whether an id is in
 * it; an id marked twice is kept once.
 */
#include "shell/DriverWriterCommands.h"

#include <set>

namespace {

std::set<UINT>& Ids()
{
    static std::set<UINT> ids;
    return ids;
}

} // namespace

void MarkDriverWriterCommands(std::initializer_list<UINT> ids) { Ids().insert(ids); }

bool IsDriverWriterCommand(UINT id) { return Ids().count(id) != 0; }
