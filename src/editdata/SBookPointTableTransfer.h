#pragma once
// The point table between the driver and the edit data. The driver keeps it
// in parameters 197 to 519: the common row's three codes in 197-199, row r's
// order code, unit codes and two settings in 200+5r to 204+5r. Settings in
// degrees, rpm or seconds travel in thousandths.
#include "editdata/SBookTransferBase.h"

#include <cstdint>

struct _STPOINTTBL;

class CSBookPointTableTransfer : public CSBookTransferBase {
public:
    using CSBookTransferBase::CSBookTransferBase;

    // 1 when every parameter that travels was read. A read that fails
    // leaves the edit data's table as it was.
    int ReadPointTableFromDriver();
    // 1 when every write was accepted; every parameter is sent either way.
    int StorePointTableToDriver();
    // Commands 32874 (read the point table alone) and 32875 (store it).
    void OnReadPointTbl();
    void OnStorePointTbl();

    // Whether setting 1 / setting 2 of a row travels in thousandths.
    static bool IsSetting1Scaled(const _STPOINTTBL& row, const _STPOINTTBL& common);
    static bool IsSetting2Scaled(const _STPOINTTBL& row, const _STPOINTTBL& common);
    // A scaled setting as the driver takes it ("90" -> "90000") and as the
    // edit data keeps it ("90000" -> "90", no trailing zeros).
    static QString ScaledToDriver(const QString& setting);
    static QString ScaledFromDriver(const QString& reply);
    // A code as it travels: an unsigned 16-bit number.
    static QString CodeText(std::int16_t code);

private:
    // Both commands first: port, identification with the type check, capability.
    bool PrepareForPointTable();
};
