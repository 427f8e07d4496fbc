#pragma once
// One actuator model's grid of servo gains for the gain tuning: 16 x 16
// settings, each an integral, a proportional and a differential gain (driver
// parameters 80, 81 and 82), addressed by a column (G1) and a row (G2), both
// 0..15. The base answers 0; each model class (GainPIDModels.h) holds its
// model's three tables.
class CGainPIDTable {
public:
    static constexpr int kSize = 16;

    CGainPIDTable();
    virtual ~CGainPIDTable();

    virtual double GetIGain(int column, int row);
    virtual double GetPGain(int column, int row);
    virtual double GetDGain(int column, int row);
    // The row whose differential gain in the column lies nearest to value;
    // the lower row on equal distances, 0 for a column outside 0..15.
    virtual int FindNearestRow(double value, int column);

    static int IsValidIndex(int index);
    static int AreValidIndices(int a, int b);
    // 2, 4, ..., 30 give 1..15; every other value 0.
    static int EvenValueToIndex(int value);

protected:
    using Table = double[kSize][kSize];
    // Element [row][column] of a table, 0.0 outside the grid.
    static double Lookup(const Table& table, int column, int row);
    static int NearestRow(const Table& differential, double value, int column);
};
