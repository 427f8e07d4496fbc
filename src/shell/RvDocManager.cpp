#include "shell/RvDocManager.h"
#include "platform/StringTable.h"
#include "shell/RvSuiteApp.h"

CRvDocManager::CRvDocManager() = default;
CRvDocManager::~CRvDocManager() = default;

int CRvDocManager::IsKnownDriverType() const
{
    if (m_strDriverType.isEmpty())
        return 0;
    // "P type" and the offline choices RP, RK, NV, YP and "Other type".
    for (UINT id : {5004u, 5008u, 5007u, 5010u, 5014u, 5012u})
        if (m_strDriverType == LoadStringId(id))
            return 1;
    return 0;
}

CRvDocManager* GetRvDocManager() { return AfxGetRvSuiteApp().GetDocManager(); }
