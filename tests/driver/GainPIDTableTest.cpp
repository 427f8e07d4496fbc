/*
 * Checks the gain tables of every driver model: three lookups (I, P, D) indexed by column and row
 * on a 16 by 16 grid, a nearest-row search over one column of D gains, and the static index
 * helpers. One list of models, each with a factory and the expected values at three corners,
 * drives every loop, so a model table is covered only once it has a row there. Values are compared
 * exactly, so the tables must return these decimal literals unchanged. The single cell that breaks
 * growth along its row and column is singled out by model and position.
 */
#include "driver/GainPIDModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct ModelCase {
    const char* model;
    // A factory, not an instance, so every test and every loop makes its own table.
    std::function<std::unique_ptr<CGainPIDTable>()> make;
    // The bracket notation is [row][column], while the getters take column first, so [0][15] is
    // called as (15, 0).
    double i[3], p[3], d[3]; // [0][0], [0][15], [15][15]
};

template <typename T>
std::function<std::unique_ptr<CGainPIDTable>()> Maker()
{
    return [] { return std::make_unique<T>(); };
}

const std::vector<ModelCase>& Models()
{
    // Built once on first use and shared by all tests; the getters are not const, so the tests
    // call them on fresh tables made from these factories rather than on shared instances.
    static const std::vector<ModelCase> cases = {
        {"RV8101N", Maker<CPIDTableNVRV8101>(), {0, 0.0293, 2.9264}, {0.007, 0.7023, 70.2343}, {0.6742, 6.7425, 674.2492}},
        {"RV8103N", Maker<CPIDTableNVRV8103>(), {0, 0.0203, 2.0307}, {0.0049, 0.4874, 48.7373}, {0.4679, 4.6788, 467.8783}},
        {"RV3152R", Maker<CPIDTableRKRV3152>(), {0, 0.0535, 5.3507}, {0.0105, 1.4533, 145.3251}, {1.34, 15.7881, 1578.8115}},
        {"RV3170R", Maker<CPIDTableRKRV3170>(), {0, 0.063, 6.2962}, {0.0123, 1.7101, 171.0058}, {1.5768, 18.5781, 1857.8072}},
        {"RV710VR", Maker<CPIDTableRKRV710V>(), {0.0002, 0.323, 32.295}, {0.0632, 8.7713, 877.1324}, {8.0879, 95.2917, 9529.1668}},
        {"RV7108R", Maker<CPIDTableRKRV7108>(), {0.0001, 0.1277, 12.7718}, {0.025, 3.4688, 346.8821}, {3.1985, 37.6853, 3768.527}},
        {"RV7152R", Maker<CPIDTableRKRV7152>(), {0.0001, 0.1533, 15.3281}, {0.03, 4.1631, 416.31}, {3.8387, 45.2279, 4522.792}},
        {"RV7190R", Maker<CPIDTableRKRV7190>(), {0.0001, 0.1281, 12.8134}, {0.0251, 3.4801, 348.0106}, {3.2089, 37.8079, 3780.7873}},
        {"RV7230R", Maker<CPIDTableRKRV7230>(), {0.0001, 0.1885, 18.8493}, {0.0369, 5.1195, 511.946}, {4.7206, 55.6178, 5561.781}},
        {"RV3108R", Maker<CPIDTableRPRV3108>(), {0.0001, 0.1137, 11.3722}, {0.0182, 1.8195, 181.9549}, {1.1645, 11.6451, 1164.5115}},
        {"RV3116R", Maker<CPIDTableRPRV3116>(), {0.0001, 0.086, 8.6026}, {0.0138, 1.3764, 137.6409}, {0.8809, 8.809, 880.9015}},
        {"RV3124R", Maker<CPIDTableRPRV3124>(), {0.0002, 0.1594, 15.942}, {0.0255, 2.5507, 255.0717}, {1.6325, 16.3246, 1632.459}},
        {"RV5102R", Maker<CPIDTableRPRV5102>(), {0.0002, 0.1549, 15.4888}, {0.0248, 2.4782, 247.8211}, {1.5861, 15.8606, 1586.0552}},
        {"RV5104R", Maker<CPIDTableRPRV5104>(), {0.0002, 0.1941, 19.4146}, {0.0311, 3.1063, 310.6333}, {1.9881, 19.8805, 1988.053}},
        {"RV5106R", Maker<CPIDTableRPRV5106>(), {0.0002, 0.1557, 15.5684}, {0.0249, 2.4909, 249.0939}, {1.5942, 15.942, 1594.201}},
        {"RV7103R", Maker<CPIDTableRPRV7103>(), {0.0003, 0.2514, 25.1414}, {0.0402, 4.0226, 402.263}, {2.5745, 25.7448, 2574.4833}},
        {"RV7116R", Maker<CPIDTableRPRV7116>(), {0.0002, 0.2085, 20.8453}, {0.0334, 3.3352, 333.5249}, {2.1346, 21.3456, 2134.5592}},
        {"RV7124R", Maker<CPIDTableRPRV7124>(), {0.0006, 0.649, 64.9014}, {0.1038, 10.3842, 1038.4231}, {6.6459, 66.4591, 6645.908}},
        {"RV9108Y", Maker<CPIDTableYPRV9108>(), {0, 0.018, 1.7982}, {0.0029, 0.2877, 28.7715}, {0.1841, 1.8414, 184.1379}},
        {"RV9116Y", Maker<CPIDTableYPRV9116>(), {0, 0.0129, 1.2884}, {0, 0.2061, 20.6143}, {0.1319, 1.3193, 131.9317}},
    };
    return cases;
}

using Getter = double (CGainPIDTable::*)(int, int);

} // namespace

TEST(GainPIDTable, CornersOfEveryModelAreExact)
{
    for (const ModelCase& m : Models()) {
        auto t = m.make();
        const struct { Getter get; const double* v; const char* name; } tables[] = {
            {&CGainPIDTable::GetIGain, m.i, "I"}, {&CGainPIDTable::GetPGain, m.p, "P"}, {&CGainPIDTable::GetDGain, m.d, "D"}};
        for (const auto& tb : tables) {
            SCOPED_TRACE(std::string(m.model) + " " + tb.name);
            // (column, row): [0][0], [0][15], [15][15]
            EXPECT_EQ(((*t).*tb.get)(0, 0), tb.v[0]);
            EXPECT_EQ(((*t).*tb.get)(15, 0), tb.v[1]);
            EXPECT_EQ(((*t).*tb.get)(15, 15), tb.v[2]);
        }
    }
}

TEST(GainPIDTable, GivenRowAndColumnOfRV8101NDifferentialAndRV7152RLowEntry)
{
    // Row 0 of RV8101N's D gains runs from 0.6742 at column 0 to 6.7425 at column 15, and column 0
    // runs from 0.6742 at row 0 to 67.4249 at row 15.
    const double row0[16] = {0.6742, 0.7932, 0.9194, 1.0646, 1.2642, 1.4448, 1.6856, 2.0227,
                             2.2475, 2.697,  3.1119, 3.6777, 4.2584, 4.9335, 5.7793, 6.7425};
    const double col0[16] = {0.6742,  0.917,  1.246,   1.6937,  2.3005,  3.1285,  4.2532,  5.7824,
                             7.8617, 10.6855, 14.526, 19.7447, 26.8405, 36.4877, 49.6005, 67.4249};
    CPIDTableNVRV8101 nv;
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(nv.GetDGain(k, 0), row0[k]) << "column " << k;
        EXPECT_EQ(nv.GetDGain(0, k), col0[k]) << "row " << k;
    }
    CPIDTableRKRV7152 rk;
    // The one cell that drops: row 3, column 15 of RV7152R's D gains is below both the cell above
    // it and the cell to its left.
    EXPECT_EQ(rk.GetDGain(15, 3), 13.6125);
    EXPECT_LT(rk.GetDGain(15, 3), rk.GetDGain(15, 2));
    EXPECT_LT(rk.GetDGain(15, 3), rk.GetDGain(14, 3));
}

TEST(GainPIDTable, GainsGrowAlongRowsAndColumns)
{
    for (const ModelCase& m : Models()) {
        auto t = m.make();
        const bool is7152 = std::string(m.model) == "RV7152R";
        for (Getter get : {&CGainPIDTable::GetIGain, &CGainPIDTable::GetPGain, &CGainPIDTable::GetDGain}) {
            // Only RV7152R's D table needs the exception; every other model and gain must not
            // decrease along either axis.
            const bool low = is7152 && get == static_cast<Getter>(&CGainPIDTable::GetDGain);
            for (int row = 0; row < 16; ++row) {
                for (int col = 0; col < 16; ++col) {
                    const double v = ((*t).*get)(col, row);
                    const bool lowCell = low && col == 15 && row == 3;
                    if (col > 0 && !lowCell) {
                        EXPECT_GE(v, ((*t).*get)(col - 1, row)) << m.model << " [" << row << "][" << col << "]";
                    }
                    // The comparison of row 4 with row 3 in column 15 is skipped as well, along
                    // with both comparisons of the low cell itself.
                    if (row > 0 && !lowCell && !(low && col == 15 && row == 4)) {
                        EXPECT_GE(v, ((*t).*get)(col, row - 1)) << m.model << " [" << row << "][" << col << "]";
                    }
                }
            }
            // Row 15 holds about a hundred times row 0.
            const double top = ((*t).*get)(15, 0), bottom = ((*t).*get)(15, 15);
            EXPECT_NEAR(bottom / top, 100.0, 1.0) << m.model;
        }
    }
}

TEST(GainPIDTable, IndicesOutsideTheGridGiveZero)
{
    for (const ModelCase& m : Models()) {
        auto t = m.make();
        // Column and row 16 are one past the grid and -1 one before it; each such pair gives 0 for
        // all three gains.
        for (auto [col, row] : {std::pair{16, 0}, {0, -1}, {-1, 0}, {0, 16}, {99, 99}}) {
            EXPECT_EQ(t->GetIGain(col, row), 0.0) << m.model;
            EXPECT_EQ(t->GetPGain(col, row), 0.0) << m.model;
            EXPECT_EQ(t->GetDGain(col, row), 0.0) << m.model;
        }
        // A column outside the grid gives row 0 whatever value is searched for.
        EXPECT_EQ(t->FindNearestRow(t->GetDGain(3, 9), 16), 0) << m.model;
        EXPECT_EQ(t->FindNearestRow(t->GetDGain(3, 9), -1), 0) << m.model;
    }
    // The base class has no table at all, so every lookup gives 0 and the search gives row 0.
    CGainPIDTable base;
    EXPECT_EQ(base.GetDGain(1, 1), 0.0);
    EXPECT_EQ(base.FindNearestRow(5.0, 1), 0);
}

TEST(GainPIDTable, FindNearestRowTiesToTheLowerRowAndClampsAtTheEnds)
{
    CPIDTableNVRV8101 t;
    int ties = 0;
    for (int col = 0; col < 16; ++col) {
        EXPECT_EQ(t.FindNearestRow(t.GetDGain(col, 5), col), 5);
        EXPECT_EQ(t.FindNearestRow(-1.0, col), 0);
        EXPECT_EQ(t.FindNearestRow(1e9, col), 15);
        for (int row = 0; row < 15; ++row) {
            const double lo = t.GetDGain(col, row), hi = t.GetDGain(col, row + 1);
            // Half the gap between neighbouring rows; the next double above it must already belong
            // to the upper row.
            const double mid = lo + (hi - lo) / 2;
            EXPECT_EQ(t.FindNearestRow(std::nextafter(mid, 1e9), col), row + 1);
            // Only a midpoint that is exactly as far from both rows is a tie.
            if (std::fabs(lo - mid) == std::fabs(hi - mid)) {
                EXPECT_EQ(t.FindNearestRow(mid, col), row) << col << " " << row;
                ++ties;
            }
        }
    }
    EXPECT_GT(ties, 0);
}

TEST(GainPIDTable, EvenValueToIndex)
{
    // Even values from 2 to 30 map to half their value; 0, odd values, 32 and negative values all
    // give 0.
    const std::pair<int, int> cases[] = {{2, 1}, {4, 2}, {6, 3}, {12, 6}, {30, 15}, {0, 0},
                                         {1, 0}, {31, 0}, {32, 0}, {-2, 0}, {15, 0}};
    for (auto [value, index] : cases)
        EXPECT_EQ(CGainPIDTable::EvenValueToIndex(value), index) << value;
    // These helpers return 1 or 0 rather than bool, so the tests compare with integers.
    EXPECT_EQ(CGainPIDTable::IsValidIndex(15), 1);
    EXPECT_EQ(CGainPIDTable::IsValidIndex(16), 0);
    EXPECT_EQ(CGainPIDTable::AreValidIndices(0, 15), 1);
    EXPECT_EQ(CGainPIDTable::AreValidIndices(0, -1), 0);
}
