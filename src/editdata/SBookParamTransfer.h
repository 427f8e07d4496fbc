#pragma once
// Parameters between the driver and the edit data: the read of every
// parameter the series reads, the store confirmed in the store grid, the
// fixed-set store that goes with the program store, and command 32793 that
// runs the two.
#include "editdata/SBookTransferBase.h"

class CSBookParamTransfer : public CSBookTransferBase {
public:
    using CSBookTransferBase::CSBookTransferBase;

    // 1 when every parameter the series reads was read; 0 on the first
    // refused, failed or empty reply.
    int ReadParamsFromDriver();
    // 0 when any write got a refused, failed or empty reply; 1 otherwise
    // (also when nothing was written or the grid was cancelled).
    int StoreParamsToDriver();
    // 1 when something was written and every write was accepted; else 0.
    int StoreParams1To82();
    // Command 32793: store the parameters and all programs.
    void OnStorePrgParam();

    // The value a parameter text sends: its leading number with four decimals.
    static QString ValueText(const QString& paramText);
};
