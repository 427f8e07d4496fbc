#pragma once
// The ribbon with a tab lock: while tab switching is not allowed, no category
// can be made active (the tab stays where it is).
#include "platform/Ribbon.h"

class CRvRibbonBar : public CRibbonBar {
    Q_OBJECT
public:
    using CRibbonBar::CRibbonBar;

    BOOL SetActiveCategory(CRibbonCategory* category, BOOL forceRestore = FALSE) override
    {
        if (!m_bTabSwitchAllowed)
            return FALSE;
        return CRibbonBar::SetActiveCategory(category, forceRestore);
    }
    void SetTabSwitchAllowed(int allowed) { m_bTabSwitchAllowed = allowed; }
    int IsTabSwitchAllowed() const { return m_bTabSwitchAllowed; }

private:
    int m_bTabSwitchAllowed = 1;
};
