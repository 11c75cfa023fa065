#include "core/sim/BoxImpedance.h"

#include "core/sim/Absorption.h"
#include "core/sim/Air.h"
#include "core/sim/Bandpass.h"
#include "core/sim/DriverArray.h"
#include "core/sim/PassiveRadiator.h"

#include <cmath>

namespace sim {

namespace {

/// Re + Z_L + Res / (cone + Qms L): the load L = Sd² Zab / (Rms Qms); none where infinite.
std::complex<double> Loaded(double f, const VoiceCoil& coil, const Suspension& driver, std::complex<double> load)
{
    const std::complex<double> j(0.0, 1.0);
    const double Res = coil.Re * driver.Qms / driver.Qes;
    const double x = f / driver.fs;
    const std::complex<double> cone = 1.0 + j * driver.Qms * (x - 1.0 / x);
    if (!std::isfinite(load.real()) || !std::isfinite(load.imag()))
        return VoiceCoilImpedance(f, coil);
    return VoiceCoilImpedance(f, coil) + Res / (cone + driver.Qms * load);
}

} // namespace

std::complex<double> DesignImpedance(double f, const VoiceCoil& coil, const Suspension& suspension,
                                     const Design& design)
{
    const Box& box = design.box;
    // The driver's compliance in the air of the box, as in the response.
    const double Vas = design.driver.Vas * StiffnessRatio(design.air);
    std::complex<double> z;
    switch (box.kind) {
    case BoxKind::Closed:
        z = AbsorbingClosedBoxImpedance(f, coil, suspension, Vas, box.Vb, box.qa);
        break;
    case BoxKind::Vented:
        z = VentedBoxImpedance(f, coil, suspension, Vas, box.Vb, box.fb, box.ql);
        break;
    case BoxKind::PassiveRadiator:
        z = Loaded(f, coil, suspension,
                   (Vas / box.Vb)
                       / PassiveRadiatorLoad(f, suspension.fs,
                                             RadiatorTuningOf(box.radiator, box.Vb / StiffnessRatio(design.air)),
                                             box.ql));
        break;
    case BoxKind::Bandpass4:
    case BoxKind::Bandpass6:
        z = Loaded(f, coil, suspension,
                   BandpassLoad(f, suspension.fs, {Vas / box.Vr, box.kind == BoxKind::Bandpass6 ? box.fr : 0.0, box.ql},
                                {Vas / box.Vb, box.fb, box.ql}));
        break;
    }
    return z * ArrayImpedanceFactor(design.drivers);
}

} // namespace sim
