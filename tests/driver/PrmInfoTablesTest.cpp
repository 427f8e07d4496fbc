// The five series tables: sampled rows from every block of each table, the
// series exceptions, and the value checks at the limits.
#include "driver/PrmInfoKQK.h"
#include "driver/PrmInfoNV.h"
#include "driver/PrmInfoPQP.h"
#include "driver/PrmInfoRPRK.h"
#include "driver/PrmInfoYP.h"
#include "driver/RvTypeCodes.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// One expected row: value type ('i' integer, 'l' long, 'r' real), limits and
// default, present, flags A B C D as four digits, wizard group.
struct Row {
    // Parameter number passed to every getter of the table; the rows in a list are sparse samples
    // and need not be in order.
    int n;
    char type;
    // Limits and default are held as double for every value type; ExpectRows casts them to int for
    // 'i' and 'l' rows, so those rows must hold whole numbers.
    double min, max, def;
    int present;
    // Four characters compared in order with GetFlagA, GetFlagB, GetFlagC and GetFlagD after
    // subtracting '0', so "1110" expects 1, 1, 1 and 0; a shorter string would be read past its
    // end.
    const char* flags;
    int group;
};

// Chooses the table class by series code: two codes share each of the first three classes, and any
// code not listed, YP included, falls to CPrmInfoYP.
std::unique_ptr<CPrmInfo> Make(short type)
{
    std::unique_ptr<CPrmInfo> p;
    switch (type) {
    case RvType::K: case RvType::QK: p = std::make_unique<CPrmInfoKQK>(); break;
    case RvType::P: case RvType::QP: p = std::make_unique<CPrmInfoPQP>(); break;
    case RvType::RK: case RvType::RP: p = std::make_unique<CPrmInfoRPRK>(); break;
    case RvType::NV: p = std::make_unique<CPrmInfoNV>(); break;
    default: p = std::make_unique<CPrmInfoYP>(); break;
    }
    // The own type is set after construction because some answers depend on it: K and QK share a
    // class yet give different defaults and flags for parameter 72, as the test near the end
    // shows.
    p->m_nOwnType = type;
    return p;
}

// Checks every getter for each listed row, so one row pins the whole record of a parameter, not
// only its limits.
void ExpectRows(const CPrmInfo& info, const std::vector<Row>& rows, const char* series)
{
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << series << " PRM" << r.n);
        // Maps the row letter to GetValueType's numbering: 'i' to 0, 'l' to 1, and any other
        // letter, here 'r', to 2.
        const short type = r.type == 'i' ? 0 : r.type == 'l' ? 1 : 2;
        EXPECT_EQ(info.GetValueType(r.n), type);
        // A real row must answer 0 from the integer getters, and an integer or long row must
        // answer 0.0 from the real getters, so each row also shows that the other kind of limit is
        // left unused.
        if (type == 2) {
            EXPECT_EQ(info.GetRealMin(r.n), r.min);
            EXPECT_EQ(info.GetRealMax(r.n), r.max);
            EXPECT_EQ(info.GetRealDefault(r.n), r.def);
            EXPECT_EQ(info.GetIntMin(r.n), 0);
            EXPECT_EQ(info.GetIntMax(r.n), 0);
            EXPECT_EQ(info.GetIntDefault(r.n), 0);
        } else {
            EXPECT_EQ(info.GetIntMin(r.n), static_cast<int>(r.min));
            EXPECT_EQ(info.GetIntMax(r.n), static_cast<int>(r.max));
            EXPECT_EQ(info.GetIntDefault(r.n), static_cast<int>(r.def));
            // GetLongDefault is checked for 'i' and 'l' rows alike against the int cast of def;
            // the largest shown default, 99999999 for YP, fits in an int.
            EXPECT_EQ(info.GetLongDefault(r.n), static_cast<int>(r.def));
            EXPECT_EQ(info.GetRealMin(r.n), 0.0);
            EXPECT_EQ(info.GetRealMax(r.n), 0.0);
            EXPECT_EQ(info.GetRealDefault(r.n), 0.0);
        }
        EXPECT_EQ(info.IsPresent(r.n), r.present);
        // Subtracting '0' turns the character '1' into 1 and '0' into 0.
        EXPECT_EQ(info.GetFlagA(r.n), r.flags[0] - '0');
        EXPECT_EQ(info.GetFlagB(r.n), r.flags[1] - '0');
        EXPECT_EQ(info.GetFlagC(r.n), r.flags[2] - '0');
        EXPECT_EQ(info.GetFlagD(r.n), r.flags[3] - '0');
        EXPECT_EQ(info.GetDisplayKind(r.n), r.group);
    }
}

// Rows that are zero in every series.
const std::vector<Row> ZeroRows = {
    {0, 'i', 0, 0, 0, 0, "0000", 0},   {43, 'i', 0, 0, 0, 0, "0000", 0},
    {76, 'i', 0, 0, 0, 0, "0000", 0},  {95, 'i', 0, 0, 0, 0, "0000", 0},
    {104, 'l', 0, 0, 0, 0, "0000", 0}, {120, 'i', 0, 0, 0, 0, "0000", 0},
};

// The value check at both limits of every row: the limits pass, one step
// beyond does not. Rows with a special check are tested on their own.
void ExpectChecksAtLimits(const CPrmInfo& info, const char* series)
{
    // Walks every parameter number from 0 to ParamCount - 1, not just the sampled rows, so every
    // parameter without a special check gets its limits probed.
    for (int n = 0; n < CPrmInfo::ParamCount; ++n) {
        // Parameters with a special check accept values beyond the table range, such as 999, so
        // probing one step past the limits would not hold for them; ExpectChecks covers them with
        // explicit texts.
        if (info.HasSpecialCheck(n))
            continue;
        SCOPED_TRACE(testing::Message() << series << " PRM" << n);
        if (info.GetValueType(n) == 2) {
            const double lo = info.GetRealMin(n), hi = info.GetRealMax(n);
            // Real limits are written with four decimals and probed 0.001 outside: for K PRM2
            // (0.01 to 50) "0.0100" and "50.0000" pass while "0.0090" and "50.0010" fail.
            EXPECT_EQ(info.IsValidValue(Format("%.4f", lo), n), 1);
            EXPECT_EQ(info.IsValidValue(Format("%.4f", hi), n), 1);
            EXPECT_EQ(info.IsValidValue(Format("%.4f", lo - 0.001), n), 0);
            EXPECT_EQ(info.IsValidValue(Format("%.4f", hi + 0.001), n), 0);
        } else {
            // Integer and long rows share this branch and are written with %d: for K PRM3 (-540672
            // to 540671) "-540673" and "540672" must fail.
            const int lo = info.GetIntMin(n), hi = info.GetIntMax(n);
            EXPECT_EQ(info.IsValidValue(Format("%d", lo), n), 1);
            EXPECT_EQ(info.IsValidValue(Format("%d", hi), n), 1);
            // A row whose limits are both 0, such as K PRM18, is probed too: "0" must pass and
            // both "-1" and "1" must fail.
            EXPECT_EQ(info.IsValidValue(Format("%d", lo - 1), n), 0);
            EXPECT_EQ(info.IsValidValue(Format("%d", hi + 1), n), 0);
        }
    }
}

// One value text with the answer IsValidValue must give; the text goes in as written, so it may
// carry a unit, as "33792 P/rev" does.
struct CheckCase {
    int n;
    const char* text;
    int valid;
};

// No SCOPED_TRACE here; the streamed message names series, parameter and text when a case fails.
void ExpectChecks(const CPrmInfo& info, const std::vector<CheckCase>& cases, const char* series)
{
    for (const CheckCase& c : cases)
        EXPECT_EQ(info.IsValidValue(QString::fromUtf8(c.text), c.n), c.valid)
            << series << " PRM" << c.n << " " << c.text;
}

} // namespace

TEST(PrmInfoTables, KQK)
{
    auto info = Make(RvType::K);
    // The shared zero rows run first in every series, so each table also proves these six numbers
    // hold nothing.
    ExpectRows(*info, ZeroRows, "K");
    ExpectRows(*info, {
        {1, 'i', 1, 5, 1, 1, "1111", 1},
        {2, 'r', 0.01, 50, 1, 1, "1111", 1},
        {3, 'l', -540672, 540671, 0, 1, "1110", 1},
        {5, 'r', 1, 100, 2, 1, "1111", 1},
        {6, 'r', 0.1, 1, 0.1, 1, "1111", 1},
        {9, 'l', -9999999, 9999998, -9999999, 1, "1111", 1},
        {11, 'i', 1, 100, 60, 1, "1111", 1},
        {18, 'i', 0, 0, 0, 0, "1000", 0},
        {20, 'i', 1, 5947, 4866, 0, "1010", 2},
        {21, 'i', 1, 180, 2, 1, "1111", 1},
        {26, 'i', 1, 2, 1, 1, "1111", 1},
        {30, 'i', 0, 99, 0, 1, "1011", 0},
        {36, 'i', 0, 0, 1, 1, "1111", 1},
        {40, 'i', 0, 0, 0, 0, "0000", 0},
        {42, 'i', 1, 4, 1, 0, "0001", 0},
        {45, 'l', 0, 540671, 270335, 0, "0001", 0},
        {50, 'l', 0, 0, 0, 0, "0001", 0},
        {52, 'i', 1, 1, 1, 0, "0001", 0},
        {55, 'i', 0, 0, 0, 0, "0000", 0},
        {61, 'i', 0, 0, 0, 0, "0000", 0},
        {62, 'i', 10, 500, 200, 0, "1110", 3},
        {66, 'i', 0, 15, 1, 0, "1110", 3},
        {67, 'l', 1, 540672, 100000, 0, "1110", 1},
        {70, 'r', 0.1, 9.9, 1, 0, "1110", 3},
        {74, 'i', 0, 0, 0, 0, "0000", 0},
        {79, 'r', 0, 0, 0, 0, "0000", 0},
        {82, 'r', 0, 2048, 0, 0, "0000", 0},
        {83, 'i', 1, 9, 0, 0, "0000", 0},
        {87, 'i', 0, 8192, 1000, 0, "0000", 0},
        {89, 'i', 0, 1000, 700, 0, "0000", 0},
        {98, 'l', 0, 0, 0, 0, "0000", 0},
        {102, 'i', 0, 0, 0, 0, "0000", 0},
        {105, 'l', 0, 0, 0, 0, "0000", 0},
    }, "K");
    // Runs after the sampled rows, against the same object, so it sees the same own type.
    ExpectChecksAtLimits(*info, "K");
    // Special checks: PRM11 accepts 999 though its range is 1 to 100, yet rejects 101 and 0; K
    // rejects 999 for PRM21 and 33792 for PRM50, which RP and NV accept.
    ExpectChecks(*info, {
        {11, "999", 1}, {11, "100", 1}, {11, "101", 0}, {11, "0", 0},
        {29, "1", 1}, {29, "6", 1}, {29, "7", 0}, {29, "0", 0},
        {36, "1", 1}, {36, "3", 1}, {36, "0", 0}, {36, "4", 0},
        {21, "180", 1}, {21, "181", 0}, {21, "999", 0},
        {50, "33792", 0},
    }, "K");
}

TEST(PrmInfoTables, PQP)
{
    auto info = Make(RvType::P);
    // The version is set before any row is read; the version test further down shows that it
    // switches flags A and C of parameter 72 for QP.
    info->SetFirmwareVersion(4.0);
    ExpectRows(*info, ZeroRows, "P");
    ExpectRows(*info, {
        {1, 'i', 1, 5, 1, 1, "1111", 1},
        {4, 'i', 1, 2, 1, 1, "1111", 1},
        {8, 'l', -9999998, 9999999, 9999999, 1, "1111", 1},
        {15, 'r', 0.1, 1, 1, 1, "1111", 1},
        {16, 'i', 1, 10000, 2000, 1, "1111", 1},
        {19, 'l', 1, 540672, 10000, 1, "1111", 1},
        {23, 'i', 1, 3, 2, 1, "1111", 1},
        {25, 'i', 0, 0, 70, 0, "1010", 0},
        {32, 'i', 1, 2, 1, 1, "1011", 0},
        {37, 'l', 1, 270336, 1500, 1, "1111", 1},
        {41, 'i', 0, 0, 0, 0, "0000", 0},
        {42, 'i', 1, 4, 1, 1, "1111", 1},
        {45, 'l', 0, 540671, 270335, 1, "1111", 1},
        {46, 'i', 0, 10000, 2000, 0, "0001", 0},
        {47, 'i', 0, 0, 100, 0, "0001", 0},
        {53, 'i', 1, 1, 1, 0, "0001", 0},
        {58, 'i', 0, 0, 0, 0, "0000", 0},
        {63, 'i', 10, 500, 500, 0, "1110", 3},
        {68, 'i', 1, 1000, 0, 0, "1000", 0},
        {72, 'r', 0.1, 10, 1, 0, "1010", 0},
        {73, 'i', 0, 0, 0, 0, "0000", 0},
        {80, 'r', 0, 32, 0, 0, "1010", 0},
        {83, 'i', 1, 9, 0, 0, "1010", 0},
        {84, 'i', 0, 0, 0, 0, "0000", 0},
        {88, 'i', 0, 1000, 100, 0, "1010", 0},
        {99, 'i', 0, 0, 0, 0, "0000", 0},
        {101, 'i', 0, 0, 0, 0, "0000", 0},
        {103, 'l', 0, 0, 0, 0, "0000", 0},
    }, "P");
    ExpectChecksAtLimits(*info, "P");
    // P accepts 999 and 1 for PRM11 but not 998, so 999 is one extra value, not a raised maximum.
    ExpectChecks(*info, {
        {11, "999", 1}, {11, "1", 1}, {11, "998", 0},
        {29, "2", 1}, {29, "7", 0},
        {36, "3", 1}, {36, "4", 0},
        {21, "999", 0},
    }, "P");
}

TEST(PrmInfoTables, RPRK)
{
    // RP is read from the RPRK table; RK, from the same class, differs at least in the default of
    // parameter 72 (0.3 against 1.0).
    auto info = Make(RvType::RP);
    ExpectRows(*info, ZeroRows, "RP");
    // Some defaults lie outside their range: PRM11 999 over 1 to 100, PRM21 999 over 1 to 180,
    // PRM50 33792 over 0 to 8448; the last test in this file shows they still pass IsValidValue
    // through the special checks.
    ExpectRows(*info, {
        {1, 'i', 1, 5, 1, 1, "1111", 1},
        {3, 'l', -540672, 540671, 0, 1, "1110", 1},
        {4, 'i', 1, 3, 1, 1, "1111", 1},
        {5, 'r', 1, 20, 2, 1, "1111", 1},
        {6, 'r', 0.1, 2, 1, 1, "1111", 1},
        {11, 'i', 1, 100, 999, 1, "1111", 1},
        {14, 'r', 0.01, 100, 2, 1, "1111", 1},
        {19, 'l', 1, 540672, 4000, 1, "1111", 1},
        {20, 'i', 1, 5947, 4866, 0, "1010", 2},
        {21, 'i', 1, 180, 999, 1, "1111", 1},
        {23, 'i', 1, 3, 3, 1, "1111", 1},
        {26, 'i', 0, 0, 0, 0, "1001", 0},
        {29, 'i', 0, 0, 1, 1, "1111", 1},
        {31, 'i', 0, 0, 0, 0, "1001", 0},
        {36, 'i', 1, 5, 1, 1, "1111", 1},
        {40, 'i', 1, 2, 0, 0, "1000", 0},
        {41, 'i', 0, 4, 0, 0, "1000", 0},
        {46, 'i', 0, 10000, 2000, 1, "1111", 1},
        {48, 'i', 1, 2, 2, 1, "1111", 1},
        {49, 'i', 0, 0, 0, 0, "1000", 0},
        {50, 'l', 0, 8448, 33792, 1, "1111", 1},
        {53, 'i', 0, 1, 0, 1, "1111", 1},
        {55, 'i', 0, 0, 0, 0, "1010", 0},
        {60, 'i', 0, 0, 0, 0, "1010", 0},
        {61, 'l', 0, 65536, 0, 0, "1000", 0},
        {65, 'i', 10, 1000, 500, 0, "1110", 3},
        {72, 'r', 0.1, 10, 1, 0, "1110", 1},
        {74, 'i', 0, 10000, 0, 0, "1000", 0},
        {79, 'r', 0, 2048, 0, 0, "1100", 4},
        {81, 'r', 0, 512, 0, 0, "1110", 5},
        {83, 'i', 1, 32, 0, 0, "1110", 5},
        {85, 'i', -1, 5000, 0, 0, "1000", 0},
        {86, 'i', -1, 6, 0, 0, "1000", 0},
        {89, 'i', 0, 1000, 700, 0, "1110", 5},
        {98, 'l', 10, 4096, 0, 0, "1000", 0},
        {100, 'i', 0, 5000, 0, 0, "1000", 0},
        {102, 'i', 0, 0, 0, 0, "0000", 0},
    }, "RP");
    ExpectChecksAtLimits(*info, "RP");
    // RP's PRM50 takes 0 to 8448 plus a fixed set of larger values (16896, 33792, 67584) but not
    // 65536 or 67585, and the unit after "33792" is ignored; PRM21 takes 999 but not 998 or 9999.
    ExpectChecks(*info, {
        {11, "999", 1}, {11, "0", 0},
        {21, "1", 1}, {21, "180", 1}, {21, "0", 0}, {21, "181", 0}, {21, "999", 1}, {21, "998", 0},
        {21, "9999", 0},
        {29, "6", 1}, {29, "7", 0},
        {36, "5", 1}, {36, "6", 0},
        {50, "0", 1}, {50, "8448", 1}, {50, "-1", 0}, {50, "8449", 0},
        {50, "16896", 1}, {50, "33792 P/rev", 1}, {50, "67584", 1}, {50, "67585", 0},
        {50, "65536", 0}, {50, "1048576", 0},
    }, "RP");
}

TEST(PrmInfoTables, NV)
{
    auto info = Make(RvType::NV);
    ExpectRows(*info, ZeroRows, "NV");
    ExpectRows(*info, {
        {2, 'r', 0.01, 50, 1, 1, "1111", 1},
        {3, 'l', -270336, 270335, 0, 1, "1110", 1},
        {8, 'l', -9999998, 9999999, 9999999, 1, "1111", 1},
        {16, 'i', 1, 10000, 2000, 1, "1111", 1},
        {20, 'i', 1, 4866, 4866, 0, "1010", 2},
        {21, 'i', 1, 180, 999, 1, "1111", 1},
        {25, 'i', 0, 0, 40, 0, "1010", 0},
        {27, 'i', 0, 1000, 250, 1, "1111", 1},
        {45, 'l', 0, 540671, 270335, 1, "1111", 1},
        {51, 'i', 0, 1, 0, 1, "1111", 1},
        {53, 'i', 1, 1, 1, 0, "1001", 0},
        {57, 'i', 0, 1, 0, 1, "1111", 1},
        {61, 'l', 0, 65536, 0, 0, "1000", 0},
        {62, 'i', 10, 1000, 200, 0, "1110", 3},
        {67, 'l', 1, 540672, 100000, 0, "1110", 1},
        {71, 'r', 0.1, 9.9, 1, 0, "1110", 3},
        {80, 'r', 0, 32, 0, 0, "1110", 5},
        {84, 'i', -1, 10000, 0, 0, "1000", 0},
        {88, 'i', 0, 1000, 100, 0, "1110", 5},
        {99, 'i', 0, 3, 0, 0, "1000", 0},
        {101, 'i', 0, 15, 8, 0, "1110", 6},
        {102, 'i', 0, 15, 0, 0, "1110", 6},
        {105, 'l', 0, 0, 0, 0, "0000", 0},
    }, "NV");
    ExpectChecksAtLimits(*info, "NV");
    // NV, like RP, accepts 33792 for PRM50 and rejects 8449 just past its range.
    ExpectChecks(*info, {
        {11, "999", 1},
        {21, "999", 1}, {21, "181", 0},
        {29, "1", 1}, {29, "7", 0},
        {50, "33792", 1}, {50, "65536", 0}, {50, "8449", 0},
    }, "NV");
}

TEST(PrmInfoTables, YP)
{
    auto info = Make(RvType::YP);
    ExpectRows(*info, ZeroRows, "YP");
    // Rows 3, 8, 16 and 21 have present 0 here even with flag A set; the conversion test from P
    // treats exactly these as absent in YP.
    ExpectRows(*info, {
        {3, 'l', -2097152, 2097151, 0, 0, "1110", 1},
        {7, 'i', 1, 2, 2, 1, "1111", 1},
        {8, 'l', -99999998, 99999999, 99999999, 0, "1111", 1},
        {9, 'l', -99999999, 99999998, -99999999, 0, "1111", 1},
        {11, 'i', 1, 100, 999, 1, "1111", 1},
        {16, 'i', 1, 80000, 15000, 0, "1111", 1},
        {17, 'i', 1, 2000, 1, 1, "1111", 1},
        {19, 'l', 1, 4194304, 30000, 0, "1111", 1},
        {20, 'i', 1, 37749, 37749, 0, "1010", 2},
        {21, 'i', 1, 1396, 9999, 0, "1111", 1},
        {22, 'i', 0, 2000, 1000, 1, "1111", 1},
        {25, 'i', 0, 0, 70, 0, "1010", 0},
        {27, 'i', 0, 1000, 100, 1, "1111", 1},
        {37, 'l', 1, 2097152, 10000, 0, "1111", 1},
        {39, 'i', 1, 100, 100, 1, "1111", 1},
        {45, 'l', 0, 4194303, 2097151, 0, "1111", 1},
        {46, 'i', 0, 80000, 15000, 0, "1111", 1},
        {47, 'i', 0, 1000, 100, 1, "1111", 1},
        {50, 'l', 0, 32768, 32768, 0, "1111", 1},
        {53, 'i', 0, 1, 0, 1, "1111", 1},
        {59, 'i', 0, 0, 0, 0, "1010", 0},
        {61, 'l', 0, 65535, 1025, 0, "1000", 0},
        {64, 'i', 10, 1000, 500, 0, "1110", 3},
        {67, 'l', 1, 4194304, 770000, 0, "1110", 1},
        {69, 'i', 1, 2000, 0, 0, "1000", 0},
        {73, 'i', 0, 1000, 0, 0, "1000", 0},
        {82, 'r', 0, 2048, 0, 0, "1110", 5},
        {87, 'i', 0, 8192, 1000, 0, "1110", 5},
        {88, 'i', 0, 8000, 800, 0, "1110", 5},
        {89, 'i', 0, 8000, 5500, 0, "1110", 5},
        {98, 'l', 5120, 2097152, 0, 0, "1000", 0},
        {101, 'i', 0, 0, 0, 0, "0000", 0},
        {104, 'l', 0, 0, 0, 0, "0000", 0},
    }, "YP");
    ExpectChecksAtLimits(*info, "YP");
    // YP's PRM21 takes 1 to 1396 plus 9999, rejecting 1397 and 9998; PRM50 takes 0 to 32768 plus
    // 65536, 131072, 262144 and 524288, but neither 32769 nor 33792.
    ExpectChecks(*info, {
        {11, "999", 1}, {11, "9999", 0},
        {21, "1396", 1}, {21, "1397", 0}, {21, "9999", 1}, {21, "9998", 0}, {21, "999", 1},
        {29, "6", 1}, {29, "7", 0},
        {50, "32768", 1}, {50, "32769", 0}, {50, "65536", 1}, {50, "131072", 1},
        {50, "262144", 1}, {50, "524288", 1}, {50, "33792", 0},
        // The parameter wizard offers 1048576 too; the parameter information does not.
        {50, "1048576", 0},
    }, "YP");
}

// Parameter 72 is the one entry whose default and flags depend on the own type and, for QP, on the
// firmware version.
TEST(PrmInfoTables, IntegralGainMagnificationDependsOnTypeAndFirmware)
{
    struct DefaultCase { short type; double def; };
    // Only QK and RK give 0.3; each other code gives 1.0.
    const DefaultCase defaults[] = {
        {RvType::K, 1.0},  {RvType::QK, 0.3}, {RvType::P, 1.0},  {RvType::QP, 1.0},
        {RvType::RK, 0.3}, {RvType::RP, 1.0}, {RvType::NV, 1.0}, {RvType::YP, 1.0},
    };
    for (const DefaultCase& c : defaults)
        EXPECT_EQ(Make(c.type)->GetRealDefault(72), c.def) << c.type;
    // Own type not set yet: the table's default.
    EXPECT_EQ(CPrmInfoKQK().GetRealDefault(72), 1.0);
    EXPECT_EQ(CPrmInfoRPRK().GetRealDefault(72), 1.0);

    auto k = Make(RvType::K);
    // K hides parameter 72 with flags A, B and C all 0, while QK from the same class sets A and C.
    EXPECT_EQ(k->GetFlagA(72), 0);
    EXPECT_EQ(k->GetFlagC(72), 0);
    EXPECT_EQ(k->GetFlagB(72), 0);
    auto qk = Make(RvType::QK);
    EXPECT_EQ(qk->GetFlagA(72), 1);
    EXPECT_EQ(qk->GetFlagC(72), 1);

    struct VersionCase { double version; int flag; };
    // Versions below 3.63 give flag 0 and 3.63 or above give 1, so 3.62 and 3.63 pin the threshold
    // and 0.0 lies below it.
    const VersionCase versions[] = {{0.0, 0}, {3.62, 0}, {3.63, 1}, {4.1, 1}};
    for (const VersionCase& c : versions) {
        CPrmInfoPQP qp;
        qp.m_nOwnType = RvType::QP;
        qp.SetFirmwareVersion(c.version);
        // SetFirmwareVersion keeps the number exactly as given.
        EXPECT_EQ(qp.m_dVersion, c.version);
        EXPECT_EQ(qp.GetFlagA(72), c.flag) << c.version;
        EXPECT_EQ(qp.GetFlagC(72), c.flag) << c.version;
        // Parameter 71 keeps flag A at 1 whatever the version.
        EXPECT_EQ(qp.GetFlagA(71), 1) << c.version; // only 72 depends on it
    }
    // The other series ignore the version.
    auto rp = Make(RvType::RP);
    // RP keeps flag A of 72 at 1 even at version 1.0, which is below QP's threshold.
    rp->SetFirmwareVersion(1.0);
    EXPECT_EQ(rp->GetFlagA(72), 1);
}

TEST(PrmInfoTables, InvalidNumbersGiveNeutralAnswers)
{
    // One code per table class, so each class's handling of bad numbers is tested once.
    for (short type : {RvType::K, RvType::P, RvType::RK, RvType::NV, RvType::YP}) {
        auto info = Make(type);
        // Negative numbers, 121 and the int extremes must all get the neutral answer from every
        // getter, with no out-of-range table read.
        for (int n : {-1, 121, INT_MIN, INT_MAX}) {
            SCOPED_TRACE(testing::Message() << type << " PRM" << n);
            EXPECT_EQ(info->IsPresent(n), 0);
            // GetValueType answers -1 rather than 0, which would mean an integer, so a caller can
            // tell that a number is invalid.
            EXPECT_EQ(info->GetValueType(n), -1);
            EXPECT_EQ(info->GetIntMin(n), 0);
            EXPECT_EQ(info->GetIntMax(n), 0);
            EXPECT_EQ(info->GetIntDefault(n), 0);
            EXPECT_EQ(info->GetLongDefault(n), 0);
            EXPECT_EQ(info->GetRealMin(n), 0.0);
            EXPECT_EQ(info->GetRealMax(n), 0.0);
            EXPECT_EQ(info->GetRealDefault(n), 0.0);
            EXPECT_EQ(info->GetFlagA(n), 0);
            EXPECT_EQ(info->GetFlagB(n), 0);
            EXPECT_EQ(info->GetFlagC(n), 0);
            EXPECT_EQ(info->GetFlagD(n), 0);
            EXPECT_EQ(info->GetDisplayKind(n), 0);
            EXPECT_EQ(info->HasSpecialCheck(n), 0);
            // Both checks answer 1 for an invalid number, so a bad number never makes a value
            // fail.
            EXPECT_EQ(info->CheckSpecialValue(n, QStringLiteral("5")), 1);
            EXPECT_EQ(info->IsValidValue(QStringLiteral("5"), n), 1);
            EXPECT_EQ(info->GetChoiceText(n, 0), QString());
        }
    }
    // The standalone check helpers also accept any value for a number outside the table;
    // IsValidProgramSelect is called without an object.
    EXPECT_EQ(CPrmInfoKQK::IsValidProgramSelect(121, QStringLiteral("9")), 1);
    EXPECT_EQ(CPrmInfoRPRK().IsValidDecelRate(-1, QStringLiteral("5000")), 1);
    EXPECT_EQ(CPrmInfoYP().IsValidEncoderResolution(121, QStringLiteral("1")), 1);
}

TEST(PrmInfoTables, SpecialChecksIgnoreTheTableRangeAndAcceptTheirDefaults)
{
    for (short type : {RvType::K, RvType::P, RvType::RK, RvType::NV, RvType::YP}) {
        auto info = Make(type);
        // 999 passes for parameter 11 in every series; 7 never passes for 29.
        EXPECT_EQ(info->IsValidValue(QStringLiteral("999"), 11), 1) << type;
        // CheckSpecialValue alone rejects 7 for PRM29, and IsValidValue accepts 1; this matches
        // IsValidModeValue's set of 1, 2 and 6.
        EXPECT_EQ(info->CheckSpecialValue(29, QStringLiteral("7")), 0) << type;
        EXPECT_EQ(info->IsValidValue(QStringLiteral("1"), 29), 1) << type;
        // Every series' defaults of the checked parameters are valid.
        for (int n : {11, 21, 29, 36, 50}) {
            QString text;
            // MakeDefaultText writes the default as a bare number, with no unit or choice text.
            info->MakeDefaultText(text, n);
            EXPECT_EQ(info->IsValidValue(text, n), 1) << type << " PRM" << n;
        }
    }
}
