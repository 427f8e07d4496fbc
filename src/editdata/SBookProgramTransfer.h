#pragma once
// NC programs between the driver and the edit data: read every program the
// driver lists, store all (after deleting the driver's programs), or store
// the programs the user picks, asking before one the driver already has is
// replaced.
//
// Only the part of a program text after its first ':' (the memo stays on the
// PC) travels, as one command line; a text holding a line break is never
// sent (it would make further commands) and is listed as failed instead.
// A refused store or a lost link ends either store at once with 0.
#include "editdata/SBookTransferBase.h"

class CSBookProgramTransfer : public CSBookTransferBase {
public:
    using CSBookTransferBase::CSBookTransferBase;

    // 1 when the directory was read (also with no program) and every entry
    // it lists was read; 0 on a refused or failed directory or program read,
    // and when an entry names no program number 0..999 (it is skipped, the
    // others are read).
    int ReadProgramsFromDriver(int readSerial);
    // 1 when every program was accepted (also when there is none), else 0.
    int StoreAllProgramsToDriver();
    // 1 when every chosen program was accepted or the choice was cancelled.
    int StoreSelectedProgramsToDriver();

    // The text of a slot that travels: after its first ':' (all of it without one).
    static QString DriverPart(const QString& slotText);
    // The memo of a slot: before its first ':' (empty without one).
    static QString MemoPart(const QString& slotText);
};
