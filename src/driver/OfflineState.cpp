/*
 * Keeps the single COfflineState, built on the first call to TheOfflineState().
 */
#include "driver/OfflineState.h"

COfflineState& TheOfflineState()
{
    static COfflineState state;
    return state;
}
