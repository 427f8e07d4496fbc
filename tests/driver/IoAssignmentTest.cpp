/*
 * Checks how I/O signal names are chosen: the string-id lookup per signal, table and column, and
 * CRvTypeMng::ReadIoAssignment filling 32 names for a driver type and one of three tables. Without
 * a record each series takes fixed defaults; with a record of seven parameter values, those values
 * decide which name each signal shows.
 */
#include "driver/IoSignalNames.h"
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeMng.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Names = std::array<QString, 32>;

// Parameters 36, 52, 53, 54, 56, 57, 58.
using Record = std::array<std::int16_t, 7>;

// Fills all 32 names for one type and table; a null record asks for the defaults of the series.
Names Read(int type, int table, const Record* record)
{
    CRvTypeMng m;
    m.SetType(type);
    Names names;
    m.ReadIoAssignment(nullptr, names.data(), table, record ? record->data() : nullptr);
    return names;
}

// Used where a test expects the loaded text of a string id rather than a fixed string, so those
// checks follow the string table.
QString Id(UINT id) { return LoadStringId(id); }

} // namespace

TEST(IoSignalNames, EveryNamedCellHasAText)
{
    using IoSignalNames::Column;
    for (int table = 0; table < 3; ++table) {
        for (int signal = 0; signal < 32; ++signal) {
            for (Column c : {Column::Default, Column::Alternate, Column::Third}) {
                const UINT id = IoSignalNames::StringId(signal, table, c);
                // An id of 0 means the cell has no name; every other id must have text in both
                // built-in languages.
                if (id != 0) {
                    EXPECT_FALSE(LoadBuiltinString(StringLanguage::English, id).isEmpty()) << id;
                    EXPECT_FALSE(LoadBuiltinString(StringLanguage::Japanese, id).isEmpty()) << id;
                }
            }
        }
    }
    EXPECT_EQ(IoSignalNames::StringId(0, 2, Column::Default), 0u);
    // Signal 9 has a third name in table 2 only; table 0 gives 0 there, as do signal 32 and table
    // 3, which lie outside the grid.
    EXPECT_EQ(IoSignalNames::StringId(9, 2, Column::Third), 4089u);
    EXPECT_EQ(IoSignalNames::StringId(9, 0, Column::Third), 0u);
    EXPECT_EQ(IoSignalNames::StringId(32, 0, Column::Default), 0u);
    EXPECT_EQ(IoSignalNames::StringId(0, 3, Column::Default), 0u);
    EXPECT_EQ(IoSignalNames::Name(4, 2, Column::Default), " 9 Program number setting (2)");
}

TEST(IoAssignment, OfflineWithoutRecordUsesTheSeriesDefaults)
{
    // K type: signals 9 and 29 take their alternates, signal 4 its default.
    Names k = Read(RvType::K, 0, nullptr);
    // Signal 4 loads its default from the string table, while the alternates at 9 and 29 are fixed
    // texts.
    EXPECT_EQ(k[4], Id(4502));
    EXPECT_EQ(k[9], "PRG.STP.IN");
    EXPECT_EQ(k[10], "CNT.ROT.ST");
    EXPECT_EQ(k[29], "TMNG.OUT");
    EXPECT_EQ(k[0], "PRG#SEL.b0");
    EXPECT_EQ(k[31], "MCD.STR.OT");

    // RP: signals 9, 10 and 29 keep their defaults.
    Names rp = Read(RvType::RP, 1, nullptr);
    EXPECT_EQ(rp[9], Id(4621));
    EXPECT_EQ(rp[10], Id(4622));
    EXPECT_EQ(rp[29], Id(4625));
    EXPECT_EQ(rp[5], "Program No. setting input, first digit");

    // NV is new-generation but not in the RK/RP/YP group of signal 10.
    Names nv = Read(RvType::NV, 2, nullptr);
    EXPECT_EQ(nv[9], "Servo ON");
    EXPECT_EQ(nv[10], "Continuous rotation stop");
    // Signal 0 has no name in table 2 for NV, so the lookup leaves the entry empty.
    EXPECT_EQ(nv[0], QString());
    EXPECT_EQ(nv[13], "Brake release");
}

TEST(IoAssignment, RecordDecidesTheAssignableSignals)
{
    const Record nv999 = {0, 999, 0, 0, 0, 0, 0};
    // Parameter 52 at 999 changes NV's signal 9 to its negated name in table 2, while tables 0 and
    // 1 still show program-stop names.
    EXPECT_EQ(Read(RvType::NV, 2, &nv999)[9], "Servo ON (Not)");
    EXPECT_EQ(Read(RvType::NV, 0, &nv999)[9], "PRG.STP.IN");
    EXPECT_EQ(Read(RvType::NV, 1, &nv999)[9], "Program stop input");

    const Record one = {4, 1, 1, 1, 1, 1, 11};
    Names yp = Read(RvType::YP, 2, &one);
    // Parameter 36 at 4 with every other parameter at 1 gives YP the servo and ready-return names;
    // the RK record below, with 36 at 3 and the rest at 0, gives program-stop and index-output
    // names.
    EXPECT_EQ(yp[4], " 9 Select program number (4)");
    EXPECT_EQ(yp[5], "10 Select program number (5)");
    EXPECT_EQ(yp[9], "Servo ON");
    EXPECT_EQ(yp[10], "Ready return");
    EXPECT_EQ(yp[11], "Position deviation counter reset");
    EXPECT_EQ(yp[27], "Home position");
    EXPECT_EQ(yp[28], "Servo state");
    EXPECT_EQ(yp[29], "Timing");

    const Record zero = {3, 0, 0, 0, 0, 0, 0};
    Names rk = Read(RvType::RK, 2, &zero);
    EXPECT_EQ(rk[4], " 9 Select program number (4)");
    EXPECT_EQ(rk[5], "10 Program number setting(1)");
    EXPECT_EQ(rk[9], "Program stop");
    EXPECT_EQ(rk[10], "Continuous rotation stop");
    EXPECT_EQ(rk[11], "Answer");
    EXPECT_EQ(rk[27], "Output 1 during index");
    EXPECT_EQ(rk[28], "Output 2 during index");
    EXPECT_EQ(rk[29], "Ready");

    // NV: signal 10 is never decided by parameter 53.
    EXPECT_EQ(Read(RvType::NV, 2, &one)[10], "Continuous rotation stop");

    // Older types: only parameter 36 = 3 moves signal 4; 9 and 29 stay alternate.
    const Record k3 = {3, 1, 1, 1, 1, 1, 0};
    Names k = Read(RvType::K, 0, &k3);
    EXPECT_EQ(k[4], "PRG#SEL.b4");
    EXPECT_EQ(k[9], "PRG.STP.IN");
    EXPECT_EQ(k[11], "ANSWR.IN");
    EXPECT_EQ(k[27], "OT1.INDXNG");
    EXPECT_EQ(k[29], "TMNG.OUT");
    const Record k4 = {4, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Read(RvType::K, 0, &k4)[4], Id(4502));
}
