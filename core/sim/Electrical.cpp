#include "core/sim/Electrical.h"

#include "core/sim/BoxImpedance.h"

namespace sim {

CoilShare CoilShareOf(const VoiceCoil& coil, const Suspension& suspension, const Design& design)
{
    Design box = design;
    box.coilShare = nullptr;
    const VoiceCoil resistance{coil.Re, 0.0, 0.0, 0.0};
    return [coil, resistance, suspension, box](double f) {
        // Z0 / Z as 1 − (Z − Z0) / Z, so that a coil without inductance gives exactly 1 and
        // not the rounding of a complex number divided by itself.
        const std::complex<double> z = DesignImpedance(f, coil, suspension, box);
        return 1.0 - (z - DesignImpedance(f, resistance, suspension, box)) / z;
    };
}

} // namespace sim
