#include "core/sim/DriverArray.h"

#include <cmath>

namespace sim {

int DriverCount(const DriverArray& array) { return array.count * (array.isobaric ? 2 : 1); }

Driver ArrayDriver(const Driver& one, const DriverArray& array)
{
    Driver d = one;
    const double n = array.count;
    const double units = array.isobaric ? 0.5 : 1.0; // Vas and efficiency of each unit
    d.Vas = one.Vas * n * units;
    d.Sd = one.Sd * n;
    d.Pmax = one.Pmax * DriverCount(array);
    // A value the driver lacks stays missing.
    if (Known(one.sensitivity))
        d.sensitivity = one.sensitivity + 10.0 * std::log10(n * units);
    d.Znom = one.Znom * ArrayImpedanceFactor(array);
    return d;
}

double ArrayImpedanceFactor(const DriverArray& array)
{
    const double n = array.count;
    const double unit = array.isobaric ? (array.wiring == Wiring::Series ? 2.0 : 0.5) : 1.0;
    const double coils = array.dualCoil ? (array.coilWiring == Wiring::Series ? 2.0 : 0.5) : 1.0;
    return coils * unit * (array.wiring == Wiring::Series ? n : 1.0 / n);
}

} // namespace sim
