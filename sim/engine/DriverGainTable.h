#pragma once
// The driver's own view of its gain grid: the 16 x 16 cells chosen by the
// gain switch (G1 across, G2 down) and the table units of each actuator
// model, with which the driver reads the gains written to parameters 80 to
// 82.
//
// A cell's gains follow the shape of the per-model tables: going down a
// column (G2, the load inertia) multiplies every gain by 100 over the 15
// steps; going across a row (G1, the response) multiplies the differential
// gain by 10, the proportional gain by 100 and the integral gain by 1000.
// In normalised units (the model's table units divided out) every model
// shares the same cells:
//   d = 10^(G1/15) * 100^(G2/15),  p = 100^(G1/15) * 100^(G2/15),
//   i = 1000^(G1/15 - 1) * 100^(G2/15).
// A model's table units are its differential gain at (0, 0), its
// proportional gain at (15, 0) divided by 100 and its integral gain at
// (15, 0); a model that is not listed uses those of RV7124R.
#include <QString>

namespace sim {

class DriverGainTable {
public:
    struct Gains {
        double d = 0.0, p = 0.0, i = 0.0;
    };
    struct Units {
        double d = 1.0, p = 1.0, i = 1.0;
    };

    // Normalised gains of a cell; G1 and G2 may lie between cells.
    static Gains Cell(double g1, double g2);
    struct Index {
        int g1 = 0, g2 = 0;
        bool operator==(const Index&) const = default;
    };

    // G2 at which the loop is damped as the nominal cell damps the nominal
    // load, for a total inertia (in rotor inertias); not limited to 0..15.
    static double RowForInertia(double totalInertia);
    // The cell the driver's auto tuning chooses for a response level (1 to
    // 32) and the total inertia it identified: row by the inertia, column
    // level / 2, lowered where the loop would come within half of its
    // stability limit for that load.
    static Index TunedCell(double level, double totalInertia);
    // The cell an untuned driver uses: level 12 on the nominal load.
    static Index DefaultCell();
    // Table units of a model text ("RV7124", "RV7124R": the first six
    // characters count).
    static Units UnitsOf(const QString& model);
    // A cell's gains in the model's units, as parameters 80 to 82 hold them.
    static Gains ModelGains(const Units& units, double g1, double g2);
    // Parameter values (in the model's units) to normalised gains.
    static Gains Normalise(const Units& units, const Gains& modelGains);
};

} // namespace sim
