#pragma once
// The road every driver command of the listing view takes before data moves:
// the port-open loop, opening the port with the identification, and the
// transfer preparation that brings the edit data's driver facts (type,
// firmware, model, maximum speed, serial number, interface kind) up to date.
#include "editdata/SBookTransferBase.h"

class CSBookLinkPrep : public CSBookTransferBase {
public:
    using CSBookTransferBase::CSBookTransferBase;

    // While the port is closed: asks message 3000 and, on OK, opens the port
    // and identifies the driver. FALSE when the user cancelled.
    BOOL RunPortOpenLoop();
    void OpenPortAndIdentify();
    // 0 only when apply and compare are 1 and the edit data's type differs
    // from the connected driver's; 1 otherwise.
    int PrepareDriverTransfer(int apply, int readSerial, int compare);

    // The maximum rotation speed that a "L9 40" reply gives.
    static int SpeedFromPrm40Reply(const QString& reply, const QString& typeName, const QString& model,
                                   double version);
};
