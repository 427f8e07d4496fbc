// The fieldbus registers as numbers: every valid field combination against
// the bit layout, the fall-backs of registers that do not fit, register
// texts, and the packed IPv4 addresses of the EtherNet/IP registers.
#include "params/FieldbusCodec.h"
#include "platform/IPAddressCtrl.h"

#include <QLineEdit>
#include <QValidator>
#include <gtest/gtest.h>

namespace {

using Codec = CFieldbusCodec;

// Decimal text of a register, as the dialogs show and the driver receives it.
QString Dec(std::uint32_t value) { return QString::number(value); }

// For every baud 0 to 4 and station 1 to 63, the register is built by hand: baud from bit 8 up,
// station tens digit in bits 4 to 7, units digit in bits 0 to 3, so baud 4 with station 12 gives
// 0x412, 1042.
TEST(FieldbusCodec, CCLinkEveryBaudAndStationMatchesTheDigitLayout)
{
    for (int baud = 0; baud <= 4; ++baud)
        for (int station = 1; station <= 63; ++station) {
            const std::uint32_t reg = (baud << 8) | ((station / 10) << 4) | (station % 10);
            // The encoder's hex text must give the same decimal text, and the decoder must return
            // the fields with no warning.
            ASSERT_EQ(Codec::HexToDecText(Codec::CCLinkHex(baud, station)), Dec(reg)) << baud << " " << station;
            const Codec::Fields f = Codec::DecodeCCLink(reg);
            ASSERT_EQ(f.station, station);
            ASSERT_EQ(f.baud, baud);
            ASSERT_TRUE(f.warnings.empty());
        }
}

TEST(FieldbusCodec, DeviceNetEverySizeBaudAndStationMatchesTheDigitLayout)
{
    // Two sizes, three bauds and 64 stations give 384 registers; here the station is a plain
    // binary byte, unlike CC-Link's decimal digits.
    for (int size = 0; size <= 1; ++size)
        for (int baud = 0; baud <= 2; ++baud)
            for (int station = 0; station <= 63; ++station) {
                const std::uint32_t reg = (size << 12) | (baud << 8) | station;
                ASSERT_EQ(Codec::HexToDecText(Codec::DeviceNetHex(size, baud, station)), Dec(reg));
                const Codec::Fields f = Codec::DecodeDeviceNet(reg);
                ASSERT_EQ(f.ioSize, size);
                ASSERT_EQ(f.baud, baud);
                ASSERT_EQ(f.station, station);
                ASSERT_TRUE(f.warnings.empty());
            }
}

TEST(FieldbusCodec, ProfibusEveryStationCarriesTheFixedF)
{
    for (int station = 0; station <= 125; ++station) {
        const QString hex = Codec::ProfibusHex(station);
        // The second hex digit is F for every station, and DecodeProfibus reports it as baud 15.
        ASSERT_EQ(hex.at(1), u'F');
        const std::uint32_t reg = 0x0F00 | station;
        ASSERT_EQ(Codec::HexToDecText(hex), Dec(reg));
        const Codec::Fields f = Codec::DecodeProfibus(reg);
        ASSERT_EQ(f.station, station);
        ASSERT_EQ(f.baud, 15);
        ASSERT_TRUE(f.warnings.empty());
    }
}

TEST(FieldbusCodec, EtherCATEveryAliasAndDeviceId)
{
    // All 131072 pairs: the alias is the upper 16 bits and the device ID the lower, so alias 1
    // with ID 4660 gives 65536 + 4660 = 70196; the decoder returns the alias in baud.
    for (int alias = 0; alias <= 1; ++alias)
        for (int id = 0; id <= 65535; ++id) {
            const std::uint32_t reg = alias * 65536u + id;
            ASSERT_EQ(Codec::HexToDecText(Codec::EtherCATHex(alias, id)), Dec(reg));
            const Codec::Fields f = Codec::DecodeEtherCAT(reg);
            ASSERT_EQ(f.station, id);
            ASSERT_EQ(f.baud, alias);
            ASSERT_TRUE(f.warnings.empty());
        }
    // The example of the dialog: alias 1, device ID 4660.
    EXPECT_EQ(Codec::EtherCATHex(1, 4660), QStringLiteral("00011234"));
    EXPECT_EQ(Codec::HexToDecText(Codec::EtherCATHex(1, 4660)), QStringLiteral("70196"));
}

TEST(FieldbusCodec, RegistersThatDoNotFitFallBackWithTheirWarnings)
{
    enum Bus { CCLink, Profibus, DeviceNet, EtherCAT };
    const struct {
        Bus bus;
        std::uint32_t reg;
        int station, baud, size;
        std::vector<UINT> warnings;
    } cases[] = {
        {CCLink, 0x0412, 12, 4, 0, {}},
        {CCLink, 0x041A, 1, 4, 0, {3040}},       // a letter in the station digits
        {CCLink, 0x0400, 1, 4, 0, {3040}},       // station 0
        {CCLink, 0x0464, 1, 4, 0, {3040}},       // station 64
        {CCLink, 0x0512, 12, 4, 0, {3041}},      // baud 5
        {CCLink, 0x0A12, 12, 4, 0, {3041}},      // baud A
        {CCLink, 0, 1, 0, 0, {3040}},            // an empty register
        {CCLink, 0xFFFF, 1, 4, 0, {3040, 3041}},
        {Profibus, 0x0F7D, 125, 15, 0, {}},
        {Profibus, 0x0F7E, 99, 15, 0, {3043}},
        {Profibus, 0x0FFF, 99, 15, 0, {3043}},
        {DeviceNet, 0x123F, 63, 2, 1, {}},
        {DeviceNet, 0x1240, 63, 2, 1, {3045}},
        {DeviceNet, 0x1340, 63, 2, 1, {3045, 3046}},
        {DeviceNet, 0x2A05, 5, 2, 0, {3046, 3047}},
        {DeviceNet, 0xB105, 5, 1, 0, {3047}},
        {EtherCAT, 0x00011234, 4660, 1, 0, {}},
        {EtherCAT, 0x00021234, 4660, 1, 0, {}},  // alias above 1 reads as 1
        {EtherCAT, 0xFFFFFFFF, 65535, 1, 0, {}},
        {EtherCAT, 0, 0, 0, 0, {}},
    };
    // Each register goes to its bus's decoder. Fields that do not fit fall back (CC-Link station 1
    // and baud 4, PROFIBUS station 99, DeviceNet size 0, baud 2 and station 63), and warnings
    // carry one id per replaced field, in the listed order.
    for (const auto& c : cases) {
        const Codec::Fields f = c.bus == CCLink     ? Codec::DecodeCCLink(c.reg)
                                : c.bus == Profibus ? Codec::DecodeProfibus(c.reg)
                                : c.bus == DeviceNet ? Codec::DecodeDeviceNet(c.reg)
                                                     : Codec::DecodeEtherCAT(c.reg);
        EXPECT_EQ(f.station, c.station) << c.bus << " " << std::hex << c.reg;
        EXPECT_EQ(f.baud, c.baud) << c.bus << " " << std::hex << c.reg;
        EXPECT_EQ(f.ioSize, c.size) << c.bus << " " << std::hex << c.reg;
        EXPECT_EQ(f.warnings, c.warnings) << c.bus << " " << std::hex << c.reg;
    }
}

TEST(FieldbusCodec, RegisterTextsAreUnsigned32Bit)
{
    const struct {
        const char* text;
        std::uint32_t value;
    } cases[] = {
        {"", 0},           {"abc", 0},        {"1042", 1042},
        {"  1042", 1042},  {"+5", 5},         {"1042 Hz", 1042},
        {"-1", 0},         {"4294967295", 4294967295u},
        {"4294967296", 0}, {"99999999999999999999", 0},
        {"3232235777", 3232235777u},
    };
    // Texts are read as unsigned 32-bit: leading blanks and a plus sign are taken and text after
    // the digits is ignored; a minus sign, no digits or a value above 4294967295 gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(Codec::ParseRegister(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(FieldbusCodec, ControlNumbersAreTheirLeadingInteger)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"4 : 10Mbps", 4}, {"12", 12}, {" -7", -7}, {"", 0}, {"x1", 0}, {"99999999999", 0}};
    // LeadingInt takes a signed number at the start, so the baud list text "4 : 10Mbps" reads as
    // 4, and a value beyond int gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(Codec::LeadingInt(QString::fromLatin1(c.text)), c.value) << c.text;
    // Hexadecimal texts with rubbish after the digits, or none at all.
    EXPECT_EQ(Codec::HexToDecText(QStringLiteral("00-5")), QStringLiteral("0"));
    EXPECT_EQ(Codec::HexToDecText(QString()), QStringLiteral("0"));
    EXPECT_EQ(Codec::HexToDecText(QStringLiteral("1FFFFFFFF")), QStringLiteral("0"));
}

TEST(IPAddressCtrl, PacksTheFirstFieldMostSignificant)
{
    const struct {
        int b[4];
        std::uint32_t packed;
    } cases[] = {
        {{192, 168, 1, 1}, 3232235777u},
        {{255, 255, 255, 0}, 4294967040u},
        {{10, 0, 0, 254}, 167772414u},
        {{128, 0, 0, 0}, 2147483648u},
        {{0, 0, 0, 0}, 0},
    };
    CIPAddressCtrl ctrl;
    for (const auto& c : cases) {
        EXPECT_EQ(CIPAddressCtrl::MakeIpAddress(c.b[0], c.b[1], c.b[2], c.b[3]), c.packed);
        ctrl.SetAddress(c.packed);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ctrl.FieldEdit(i)->text(), QString::number(c.b[i]));
        // back starts at 1, so matching c.packed, 0 in the last case, shows GetAddress wrote it;
        // the return of 4 counts the filled fields.
        DWORD back = 1;
        EXPECT_EQ(ctrl.GetAddress(back), 4);
        EXPECT_EQ(back, c.packed);
    }
}

TEST(IPAddressCtrl, BlankFieldsReadAsZeroAndNumbersStayInTheFieldRange)
{
    CIPAddressCtrl ctrl;
    ctrl.SetAddress(3232235777u);
    ctrl.FieldEdit(2)->clear();
    ctrl.FieldEdit(3)->setText(QStringLiteral("300"));
    DWORD address = 0;
    // The blank third field reads as 0 and 300 as 255, and the return of 3 counts only the fields
    // that are not blank.
    EXPECT_EQ(ctrl.GetAddress(address), 3);
    EXPECT_EQ(address, CIPAddressCtrl::MakeIpAddress(192, 168, 0, 255));
    // Narrowing field 0 to 0..100 pulls its 192 down to 100.
    ctrl.SetFieldRange(0, 0, 100);
    EXPECT_EQ(ctrl.FieldEdit(0)->text(), QStringLiteral("100"));
    // Only digits are taken.
    ctrl.FieldEdit(1)->clear();
    QString typed = QStringLiteral("1a");
    int pos = 0;
    // The validator calls "1a" Invalid outright, not Intermediate, so the edit refuses the letter
    // as it is typed.
    EXPECT_EQ(ctrl.FieldEdit(1)->validator()->validate(typed, pos), QValidator::Invalid);
    ctrl.ClearAddress();
    EXPECT_TRUE(ctrl.IsBlank());
}

} // namespace
