/*
 * Makes the sub-document set build a CSBookWinDoc as its edit data and keeps every other factory
 * it already had.
 */
#include "editdata/EditDataRegistration.h"
#include "editdata/SBookWinDoc.h"
#include "shell/SubDocSet.h"

void RegisterEditDataClass()
{
    CSubDocSet::Factories f = CSubDocSet::GetFactories();
    f.editData = [] { return new CSBookWinDoc; };
    CSubDocSet::SetFactories(f);
}
