/*
 * Holds the base grid's answers and the index checks the model classes share. The base gives 0 for
 * every gain and row. Lookup reads a table only inside the 16 x 16 grid. NearestRow scans one
 * column of a differential table for the entry closest to a value.
 */
#include "driver/GainPIDTable.h"

#include <cmath>

CGainPIDTable::CGainPIDTable() = default;

CGainPIDTable::~CGainPIDTable() = default;

double CGainPIDTable::GetIGain(int, int) { return 0.0; }
double CGainPIDTable::GetPGain(int, int) { return 0.0; }
double CGainPIDTable::GetDGain(int, int) { return 0.0; }
int CGainPIDTable::FindNearestRow(double, int) { return 0; }

int CGainPIDTable::IsValidIndex(int index)
{
    return index >= 0 && index < kSize ? 1 : 0;
}

int CGainPIDTable::AreValidIndices(int a, int b)
{
    return IsValidIndex(a) && IsValidIndex(b) ? 1 : 0;
}

// Only even values from 2 to 30 map, to half their value: 14 gives 7, while 31, 3 and 32 give 0,
// the same answer as an unmapped value.
int CGainPIDTable::EvenValueToIndex(int value)
{
    if (value < 2 || value > 30 || value % 2 != 0)
        return 0;
    return value / 2;
}

double CGainPIDTable::Lookup(const Table& table, int column, int row)
{
    if (!AreValidIndices(column, row))
        return 0.0;
    // Tables are stored row first, but the arguments come column first, so the order is swapped
    // here.
    return table[row][column];
}

int CGainPIDTable::NearestRow(const Table& differential, double value, int column)
{
    if (!IsValidIndex(column))
        return 0;
    int best = 0;
    double distance = std::fabs(differential[0][column] - value);
    for (int row = 1; row < kSize; ++row) {
        const double d = std::fabs(differential[row][column] - value);
        if (d < distance) {
            best = row;
            distance = d;
        }
    }
    return best;
}
