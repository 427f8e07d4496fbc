/*
 * Installs the I/O check classes: only the ioCheck entry of the sub-document factories is
 * replaced, the others being read and set back as they were, and two views fill the page.
 */
#include "iocheck/IOCheckRegistration.h"

#include "iocheck/IOStatusView.h"
#include "iocheck/RvIOChkDoc.h"
#include "iocheck/RvIOChkView.h"
#include "shell/ChildFrame.h"
#include "shell/PageViews.h"
#include "shell/SubDocSet.h"

void RegisterIOCheck()
{
    CSubDocSet::Factories f = CSubDocSet::GetFactories();
    f.ioCheck = [] { return new CRvIOChkDoc; };
    CSubDocSet::SetFactories(f);
    PageViews::Register(kPageIOCheck, 0, [] { return new CRvIOChkView; });
    PageViews::Register(kPageIOCheck, 1, [] { return new CIOStatusView; });
}
