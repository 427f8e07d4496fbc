#pragma once
// Marks the exchanges made in its scope as those of a running operation
// (CLinkOperation) or of the run that holds the driver (CDriverHold). While
// an operation or a run has the link, the link sends and takes nothing else
// (CMSCommDlg::MayExchangeNow): a path that forgot to ask is refused there.
//
// A mark holds at the dispatch level where it was made (DispatchLevel):
// whatever is dispatched under it (a wait, a run's pump, a box it shows) runs
// deeper and is not its own, so a click or a timer of another window that
// comes meanwhile does not inherit it.
#include "platform/Types.h"

class CDriverHold;
class CLinkOperation;
class CMSCommDlg;

class CLinkMark {
public:
    explicit CLinkMark(const CLinkOperation& operation);
    // what: the string id naming the run (for the wait on what it leaves owed).
    CLinkMark(const CDriverHold& hold, UINT what);
    ~CLinkMark();
    CLinkMark(const CLinkMark&) = delete;
    CLinkMark& operator=(const CLinkMark&) = delete;

    // Whether the code running now is marked as the own of what has link:
    // a mark made at this dispatch level names the run hold that is set, or
    // (no run hold set) an operation link has whose window every other
    // operation of link lies in. The string id naming it goes to what.
    static bool Admits(const CMSCommDlg& link, UINT* what = nullptr);

private:
    const CLinkOperation* m_operation = nullptr;
    const CDriverHold* m_hold = nullptr;
    UINT m_what = 0;
    int m_level = 0;
    CLinkMark* m_outer = nullptr;
};
