#pragma once
// The commands of the listing view on the edit data: read from the driver,
// store into it, copy between an edit-data file and the driver, clear, the
// NC program editor and the program usage. Each command runs to its end,
// asks before it loses data and rebuilds the listing where it changed the
// edit data. The view constructs one per command, with the link and the edit
// data of that moment.
#include "editdata/SBookTransferBase.h"

class CSBookCommands : public CSBookTransferBase {
public:
    // What a copy of a file into the driver stores.
    enum class CopyKind { All, Programs, Parameters };

    using CSBookTransferBase::CSBookTransferBase;

    void OnReadAll();
    void OnReadPrg();
    void OnReadParam();
    void OnStoreAll();
    void OnStoreParam();
    void OnStorePrg();
    void OnCopyFileToDriver(CopyKind kind);
    void OnCopyDriverToFile();
    void OnClearAll();
    void OnClearParam();
    void OnClearPrg();
    void OnClearPointTbl();
    void OnEditNcPrg();
    void OnChkPrgCapa();

    // Enable rules of the store commands.
    static BOOL CanStoreAll(const CSBookWinDoc& doc);
    static BOOL CanStoreParam(const CSBookWinDoc& doc);
    static BOOL CanStorePrg(const CSBookWinDoc& doc);
    static BOOL CanStorePointTbl(const CSBookWinDoc& doc);

    // Asks with an OK/Cancel box; TRUE for OK.
    static BOOL Ask(UINT id);

private:
    // The common steps; each FALSE ends the command.
    BOOL TypeGuard();
    BOOL PortLoop();
    BOOL ModeCheck(bool byQuery);
    BOOL TypeMatch();
    void Clear(int scope);
};
