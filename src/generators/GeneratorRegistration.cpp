/*
 * Registers the listing commands of the three program editors with their EditorHandOver handlers.
 * Only the equal-segment command is also marked as one that reads from the driver.
 */
#include "generators/GeneratorRegistration.h"

#include "editdata/ListingCommands.h"
#include "editdata/SBookCommandIds.h"
#include "generators/EditorHandOver.h"
#include "shell/DriverCommands.h"

void RegisterGeneratorCommands()
{
    // Online, the equal-segment editor reads its defaults from the driver.
    MarkDriverReaderCommands({SBookCmd::IDM_TOBUNKATU});
    ListingCommands::Register(SBookCmd::IDM_TOBUNKATU, &EditorHandOver::OnEqualSegmentPrg);
    ListingCommands::Register(SBookCmd::IDM_TABLEPRG, &EditorHandOver::OnTablePrg);
    ListingCommands::Register(SBookCmd::IDM_POINTTBL_SET, &EditorHandOver::OnPointTbl);
}
