#include "core/sim/Absorption.h"

#include <cmath>

namespace sim {

double QtcWithAbsorption(double qtc, double qa)
{
    if (std::isinf(qa))
        return qtc;
    return 1.0 / (1.0 / qtc + 1.0 / qa);
}

std::complex<double> AbsorbingClosedBoxImpedance(double f, const VoiceCoil& coil, const Suspension& driver,
                                                 double Vas, double Vb, double qa)
{
    if (std::isinf(qa))
        return ClosedBoxImpedance(f, coil, driver, Vas, Vb);
    constexpr std::complex<double> j{0, 1};
    const double alpha = Vas / Vb;
    const double fc = ClosedBoxResonance(driver.fs, Vas, Vb);
    const double x = f / driver.fs;
    const double Res = coil.Re * driver.Qms / driver.Qes;
    const std::complex<double> mechanical =
        1.0 + (fc / driver.fs) * driver.Qms / qa + j * driver.Qms * (x - 1.0 / x) + alpha * driver.Qms / (j * x);
    return VoiceCoilImpedance(f, coil) + Res / mechanical;
}

} // namespace sim
