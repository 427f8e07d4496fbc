#include "engine/DriverGainTable.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Row 7 damps the nominal load (five rotor inertias of load, six in all)
// with a damping ratio of 0.6; every 7.5 rows are a factor of ten.
constexpr double kReferenceRow = 7.0;
constexpr double kReferenceInertia = 6.0;
constexpr double kNominalLevel = 12.0;

// The largest normalised differential gain the auto tuning uses for a total
// inertia J: 12 + 1.65 J, a little over half of where the simulated
// actuator's loop starts to ring against its torque limit (22 + 3 J with the
// resonance at 300 Hz; the part of the load fixed to the rotor raises that
// limit as the load grows).
constexpr double kMaxDifferentialBase = 12.0;
constexpr double kMaxDifferentialPerInertia = 1.65;

struct ModelUnits {
    const char* model;
    double d, p, i;
};

// Differential gain at (0, 0), proportional gain at (15, 0) / 100, integral
// gain at (15, 0) of each model's table.
const ModelUnits kModels[] = {
    {"RV8101", 0.6742, 0.007023, 0.0293}, {"RV8103", 0.4679, 0.004874, 0.0203},
    {"RV3152", 1.34, 0.014533, 0.0535},   {"RV3170", 1.5768, 0.017101, 0.063},
    {"RV710V", 8.0879, 0.087713, 0.323},  {"RV7108", 3.1985, 0.034688, 0.1277},
    {"RV7152", 3.8387, 0.041631, 0.1533}, {"RV7190", 3.2089, 0.034801, 0.1281},
    {"RV7230", 4.7206, 0.051195, 0.1885}, {"RV3108", 1.1645, 0.018195, 0.1137},
    {"RV3116", 0.8809, 0.013764, 0.086},  {"RV3124", 1.6325, 0.025507, 0.1594},
    {"RV5102", 1.5861, 0.024782, 0.1549}, {"RV5104", 1.9881, 0.031063, 0.1941},
    {"RV5106", 1.5942, 0.024909, 0.1557}, {"RV7103", 2.5745, 0.040226, 0.2514},
    {"RV7116", 2.1346, 0.033352, 0.2085}, {"RV7124", 6.6459, 0.103842, 0.649},
    {"RV9108", 0.1841, 0.002877, 0.018},  {"RV9116", 0.1319, 0.002061, 0.0129},
};

} // namespace

DriverGainTable::Gains DriverGainTable::Cell(double g1, double g2)
{
    const double rows = std::pow(100.0, g2 / 15.0);
    Gains g;
    g.d = std::pow(10.0, g1 / 15.0) * rows;
    g.p = std::pow(100.0, g1 / 15.0) * rows;
    g.i = std::pow(1000.0, g1 / 15.0) / 1000.0 * rows;
    return g;
}

double DriverGainTable::RowForInertia(double totalInertia)
{
    return kReferenceRow + 7.5 * std::log10(totalInertia / kReferenceInertia);
}

DriverGainTable::Index DriverGainTable::TunedCell(double level, double totalInertia)
{
    Index cell;
    cell.g2 = static_cast<int>(std::clamp(std::lround(RowForInertia(totalInertia)), 0L, 15L));
    cell.g1 = static_cast<int>(std::clamp(std::floor(level / 2.0), 0.0, 15.0));
    const double maxD = kMaxDifferentialBase + kMaxDifferentialPerInertia * totalInertia;
    while (cell.g1 > 0 && Cell(cell.g1, cell.g2).d > maxD)
        --cell.g1;
    return cell;
}

DriverGainTable::Index DriverGainTable::DefaultCell()
{
    return TunedCell(kNominalLevel, kReferenceInertia);
}

DriverGainTable::Units DriverGainTable::UnitsOf(const QString& model)
{
    const QString key = model.left(6).toUpper();
    const ModelUnits* found = nullptr;
    for (const ModelUnits& m : kModels) {
        if (key == QLatin1String(m.model))
            return {m.d, m.p, m.i};
        if (QLatin1String(m.model) == QLatin1String("RV7124"))
            found = &m;
    }
    return {found->d, found->p, found->i};
}

DriverGainTable::Gains DriverGainTable::ModelGains(const Units& u, double g1, double g2)
{
    const Gains n = Cell(g1, g2);
    return {n.d * u.d, n.p * u.p, n.i * u.i};
}

DriverGainTable::Gains DriverGainTable::Normalise(const Units& u, const Gains& g)
{
    return {g.d / u.d, g.p / u.p, g.i / u.i};
}

} // namespace sim
