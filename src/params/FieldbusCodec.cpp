/*
 * Converts between register texts, 32-bit register values and the per-bus fields. The helpers in
 * the anonymous namespace read leading digits with a 32-bit cap. The Decode functions format the
 * value in hexadecimal and read fields by digit position, and the Hex builders format fields back
 * into the same digit layout.
 */
#include "params/FieldbusCodec.h"

#include "platform/Format.h"

#include <limits>

namespace {

// This is the overflow cap for every digit reader; values are accumulated in 64 bits so one step
// past it can still be detected.
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// Only uppercase letters count, matching the "%04X" texts that the decoders check.
bool HasHexLetter(const QString& text)
{
    for (const QChar c : text)
        if (c >= u'A' && c <= u'F')
            return true;
    return false;
}

int HexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    // -1 marks a non-digit, which stops LeadingDigits.
    return -1;
}

// Leading digits of a base; false when there are none or they pass 32 bits.
bool LeadingDigits(const QString& text, qsizetype from, int base, std::uint64_t& value)
{
    value = 0;
    qsizetype i = from;
    for (; i < text.size(); ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
        // Checking after every digit keeps value below 16 * 2^32, well inside 64 bits. For
        // "4294967296" the last digit pushes it past the cap, and the call returns false.
        if (value > kMax32)
            return false;
    }
    // True only when at least one digit was read; "abc" gives false with value 0.
    return i > from;
}

qsizetype SkipBlanks(const QString& text)
{
    qsizetype i = 0;
    // Only spaces and tabs count as blanks.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    return i;
}

int Hex(const QString& digits)
{
    std::uint64_t value = 0;
    // A field without a leading hexadecimal digit reads as 0.
    return LeadingDigits(digits, 0, 16, value) ? static_cast<int>(value) : 0;
}

// A decimal field of the register: no hexadecimal letter and inside the range.
bool DecimalField(const QString& digits, int low, int high, int& value)
{
    if (HasHexLetter(digits))
        return false;
    // toInt is only reached when there is no hex letter, so "45" gives 45; the range check then
    // decides.
    value = digits.toInt();
    return value >= low && value <= high;
}

} // namespace

std::uint32_t CFieldbusCodec::ParseRegister(const QString& text)
{
    qsizetype i = SkipBlanks(text);
    // A minus sign is not accepted, so "-5" has no digits after the blanks and gives 0.
    if (i < text.size() && text[i] == u'+')
        ++i;
    std::uint64_t value = 0;
    return LeadingDigits(text, i, 10, value) ? static_cast<std::uint32_t>(value) : 0;
}

int CFieldbusCodec::LeadingInt(const QString& text)
{
    qsizetype i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::uint64_t value = 0;
    if (!LeadingDigits(text, i, 10, value))
        return 0;
    // The negative limit is one larger so that "-2147483648" fits, while "2147483648" gives 0.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<int>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<int>::max());
    if (value > limit)
        return 0;
    // Negating in long long avoids overflowing int for the most negative value.
    return negative ? static_cast<int>(-static_cast<long long>(value)) : static_cast<int>(value);
}

QString CFieldbusCodec::HexToDecText(const QString& hex)
{
    std::uint64_t value = 0;
    // Blanks before the digits are skipped, so " 0245" gives "581".
    if (!LeadingDigits(hex, SkipBlanks(hex), 16, value))
        value = 0;
    return Format("%u", static_cast<std::uint32_t>(value));
}

CFieldbusCodec::Fields CFieldbusCodec::DecodeCCLink(std::uint32_t value)
{
    // 0x0245 formats as "0245", giving station "45" and baud "2".
    const QString h = Format("%04X", value);
    Fields f;
    // Station digits with a hex letter, such as "4A", or a value outside 1..63 fall back to
    // station 1 with warning 3040.
    if (!DecimalField(h.right(2), 1, 63, f.station)) {
        f.warnings.push_back(3040);
        f.station = 1;
    }
    // The second digit is the baud rate; anything but 0..4 falls back to 4 with warning 3041,
    // listed after any station warning.
    if (!DecimalField(h.mid(1, 1), 0, 4, f.baud)) {
        f.warnings.push_back(3041);
        f.baud = 4;
    }
    return f;
}

CFieldbusCodec::Fields CFieldbusCodec::DecodeProfibus(std::uint32_t value)
{
    const QString h = Format("%04X", value);
    Fields f;
    // The station is hexadecimal here, "7D" being 125; above that it becomes 99 with warning 3043.
    f.station = Hex(h.right(2));
    if (f.station > 125) {
        f.warnings.push_back(3043);
        f.station = 99;
    }
    // The baud digit is taken as read, with no range check or warning.
    f.baud = Hex(h.mid(1, 1));
    return f;
}

CFieldbusCodec::Fields CFieldbusCodec::DecodeDeviceNet(std::uint32_t value)
{
    const QString h = Format("%04X", value);
    Fields f;
    // 0x123F gives station "3F" = 63, baud "2" and I/O size "1".
    f.station = Hex(h.right(2));
    if (f.station > 63) {
        f.warnings.push_back(3045);
        f.station = 63;
    }
    // Warnings come in field order: station 3045, baud 3046, I/O size 3047.
    if (!DecimalField(h.mid(1, 1), 0, 2, f.baud)) {
        f.warnings.push_back(3046);
        f.baud = 2;
    }
    if (!DecimalField(h.left(1), 0, 1, f.ioSize)) {
        f.warnings.push_back(3047);
        f.ioSize = 0;
    }
    return f;
}

CFieldbusCodec::Fields CFieldbusCodec::DecodeEtherCAT(std::uint32_t value)
{
    // Eight digits split the value into two 16-bit halves: 0x0001012C gives device ID 0x012C = 300
    // and alias 1.
    const QString h = Format("%08X", value);
    Fields f;
    f.station = Hex(h.right(4));
    // Any upper half above 1 is clamped to alias mode 1 without a warning.
    f.baud = Hex(h.left(4)) > 1 ? 1 : Hex(h.left(4));
    return f;
}

QString CFieldbusCodec::CCLinkHex(int baud, int station)
{
    // The station is written as two decimal digits, so baud 3 with station 7 gives "0307" and with
    // station 45 gives "0345".
    return Format("%d%d%d%d", 0, baud, station / 10, station % 10);
}

QString CFieldbusCodec::DeviceNetHex(int ioSize, int baud, int station)
{
    // Only the station is hexadecimal; I/O size and baud print as single decimal digits.
    return Format("%d%d%02X", ioSize, baud, station);
}

QString CFieldbusCodec::ProfibusHex(int station)
{
    // The first two digits are always "0F", so station 5 gives "0F05".
    return Format("%d%X%02X", 0, 15, station);
}

QString CFieldbusCodec::EtherCATHex(int alias, int deviceId)
{
    // The text is three zero digits, the alias digit and four hexadecimal digits: alias 1 with
    // device 300 gives "0001012C".
    return Format("%d%d%d%d%04X", 0, 0, 0, alias, deviceId);
}
