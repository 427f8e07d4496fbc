#pragma once
// Maintenance operations on the connected driver: make sure the link is open,
// servo on/off, alarm reset, return to factory settings, trial-run setup and
// the origin offset. No state: build one on the stack for one call.
#include "platform/Types.h"
#include <QString>

class CMSCommDlg;

class CDriverOperation {
public:
    CDriverOperation() = default;

    // While the port is closed: message 3000 (OK/Cancel) with the reason the
    // last open failed; OK reopens it.
    // FALSE when the user cancelled.
    BOOL EnsureConnected(CMSCommDlg* link);

    void ServoOnOff();
    void AlarmReset();
    void InitializeDriver();
    void TrialRunSetup();
    void SetHomeOffset(CMSCommDlg* link, const QString& typeName);

    // The driver's factory-reset guard number: Setting.ini, section
    // "RvSuiteSetting", key "FactoryResetCode", exactly five digits; empty
    // when it is not set (or not five digits).
    static QString FactoryResetCode();
    // The offset text of a position: P minus a full turn beyond the half turn.
    static QString OffsetText(long position, long halfTurn, long fullTurn);

private:
    // The link of the program, open; null when there is none or the user cancelled.
    CMSCommDlg* OpenLink();
    void CommandFailed(CMSCommDlg* link, const QString& shortText);
};
