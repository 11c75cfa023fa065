#include "core/sim/Impedance.h"

#include <cmath>
#include <numbers>

namespace sim {

namespace {

constexpr std::complex<double> j{0, 1};

// Res over Zm / Rms, where the box adds alpha Qms / Y to Zm / Rms. Multiplied out by Y,
// so that a lossless port at fb (Y = 0: the box holds the cone still) gives 0, not 0/0.
std::complex<double> Motional(double f, const VoiceCoil& coil, const Suspension& driver, double alpha,
                              std::complex<double> Y)
{
    const double Res = coil.Re * driver.Qms / driver.Qes;
    const double x = f / driver.fs;
    const std::complex<double> cone = 1.0 + j * driver.Qms * (x - 1 / x);
    if (alpha == 0)
        return Res / cone;
    return Res * Y / (cone * Y + alpha * driver.Qms);
}

} // namespace

std::complex<double> VoiceCoilImpedance(double f, const VoiceCoil& coil)
{
    const double omega = 2 * std::numbers::pi * f;
    if (coil.K > 0)
        return coil.Re + coil.K * std::pow(j * omega, coil.n);
    return coil.Re + j * omega * coil.Le * 1e-3;
}

std::complex<double> FreeAirImpedance(double f, const VoiceCoil& coil, const Suspension& driver)
{
    return VoiceCoilImpedance(f, coil) + Motional(f, coil, driver, 0, 1.0);
}

std::complex<double> ClosedBoxImpedance(double f, const VoiceCoil& coil, const Suspension& driver, double Vas,
                                        double Vb)
{
    // The box's compliance alone: Y = j f / fs.
    return VoiceCoilImpedance(f, coil) + Motional(f, coil, driver, Vas / Vb, j * (f / driver.fs));
}

std::complex<double> VentedBoxImpedance(double f, const VoiceCoil& coil, const Suspension& driver, double Vas,
                                        double Vb, double fb, double QL)
{
    const double alpha = Vas / Vb;
    const double fs = driver.fs;
    const std::complex<double> Y = j * (f / fs) + (fb * fb / fs) / (j * f) + (std::isinf(QL) ? 0.0 : fb / (fs * QL));
    return VoiceCoilImpedance(f, coil) + Motional(f, coil, driver, alpha, Y);
}

double ClosedBoxResonance(double fs, double Vas, double Vb) { return fs * std::sqrt(1 + Vas / Vb); }

double MagnitudeOf(std::complex<double> z) { return std::abs(z); }

double PhaseDegreesOf(std::complex<double> z) { return std::arg(z) * 180 / std::numbers::pi; }

} // namespace sim
