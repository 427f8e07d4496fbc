#pragma once
// The fieldbus register (driver parameter 61) and the address registers
// (103 to 105) as numbers and texts: reading a register text, splitting a
// register into the fields its dialog shows, and building the register from
// the fields again.
//
// CC-Link, DeviceNet and PROFIBUS lay a 16-bit value out by hexadecimal digit
// (digit 1 the most significant of four):
//     CC-Link    0 | baud 0..4 | station 1..63 as two decimal digits
//     DeviceNet  I/O size 0..1 | baud 0..2 | station 0..63 in hexadecimal
//     PROFIBUS   0 | F | station 0..125 in hexadecimal
// EtherCAT is alias mode (0 or 1) * 65536 + device ID (0..65535).
#include "platform/Types.h"

#include <QString>
#include <cstdint>
#include <vector>

class CFieldbusCodec {
public:
    // What a register gives its dialog. A field that is out of range takes
    // its fall-back and adds its warning message id, in field order.
    struct Fields {
        int station = 0;   // station number, or the EtherCAT device ID
        int baud = 0;      // baud rate number, or the EtherCAT alias mode
        int ioSize = 0;    // DeviceNet only
        std::vector<UINT> warnings;
    };

    // A register text as a 32-bit unsigned number: blanks, an optional "+"
    // and the leading digits. Empty, unreadable or above 32 bits: 0.
    static std::uint32_t ParseRegister(const QString& text);
    // The leading signed integer of a control's text (blanks first, then an
    // optional sign and digits); 0 for none or when it does not fit an int.
    static int LeadingInt(const QString& text);
    // A hexadecimal text's leading digits as a number, written in decimal
    // ("0412" gives "1042"); "0" when there are none or above 32 bits.
    static QString HexToDecText(const QString& hex);

    static Fields DecodeCCLink(std::uint32_t value);
    static Fields DecodeProfibus(std::uint32_t value);
    static Fields DecodeDeviceNet(std::uint32_t value);
    static Fields DecodeEtherCAT(std::uint32_t value);

    // The register as its dialog shows it in hexadecimal.
    static QString CCLinkHex(int baud, int station);
    static QString DeviceNetHex(int ioSize, int baud, int station);
    static QString ProfibusHex(int station);
    static QString EtherCATHex(int alias, int deviceId);
};
