/*
 * Replaces only the resolver-check factory, keeping the others from GetFactories, and registers a
 * CRvRChkView maker for page 7.
 */
#include "iocheck/ResolverCheckRegistration.h"

#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkView.h"
#include "shell/PageViews.h"
#include "shell/SubDocSet.h"

void RegisterResolverCheck()
{
    CSubDocSet::Factories f = CSubDocSet::GetFactories();
    f.resolverCheck = [] { return new CRvRChkDoc; };
    CSubDocSet::SetFactories(f);
    PageViews::Register(7, 0, [] { return new CRvRChkView; });
}
