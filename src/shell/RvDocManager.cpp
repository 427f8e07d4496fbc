/*
 * Keeps the remembered driver type text and passes the offline flag through to the program-wide
 * offline state. The constructor starts the program offline.
 */
#include "shell/RvDocManager.h"
#include "driver/OfflineState.h"
#include "platform/StringTable.h"
#include "shell/RvSuiteApp.h"

CRvDocManager::CRvDocManager() { SetOfflineFlag(1); }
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

int CRvDocManager::GetOfflineFlag() const { return TheOfflineState().IsOffline(); }
void CRvDocManager::SetOfflineFlag(int offline) { TheOfflineState().SetOffline(offline); }
