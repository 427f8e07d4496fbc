#include "generators/GeneratorRegistration.h"

#include "editdata/ListingCommands.h"
#include "editdata/SBookCommandIds.h"
#include "generators/EditorHandOver.h"

void RegisterGeneratorCommands()
{
    ListingCommands::Register(SBookCmd::IDM_TOBUNKATU, &EditorHandOver::OnEqualSegmentPrg);
    ListingCommands::Register(SBookCmd::IDM_TABLEPRG, &EditorHandOver::OnTablePrg);
    ListingCommands::Register(SBookCmd::IDM_POINTTBL_SET, &EditorHandOver::OnPointTbl);
}
