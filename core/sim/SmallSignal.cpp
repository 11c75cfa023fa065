#include "core/sim/SmallSignal.h"

#include <cmath>
#include <numbers>

namespace sim {

namespace {

constexpr double pi = std::numbers::pi;

} // namespace

double LevelOfUnitEfficiency()
{
    const double p0 = 20e-6;
    return 10 * std::log10(airDensity * speedOfSound / (2 * pi * p0 * p0));
}

double QtsFromQ(double Qes, double Qms) { return Qes * Qms / (Qes + Qms); }

double FsFromMechanics(double Mms, double Cms) { return 1 / (2 * pi * std::sqrt(Mms * 1e-3 * Cms * 1e-3)); }

double VasFromCompliance(double Sd, double Cms)
{
    const double area = Sd * 1e-4;
    return airDensity * speedOfSound * speedOfSound * area * area * Cms * 1e-3 * 1e3;
}

double QesFromMotor(double fs, double Mms, double Re, double Bl) { return 2 * pi * fs * Mms * 1e-3 * Re / (Bl * Bl); }

double ReferenceEfficiency(double fs, double Vas, double Qes)
{
    const double c3 = speedOfSound * speedOfSound * speedOfSound;
    return 4 * pi * pi * fs * fs * fs * Vas * 1e-3 / (c3 * Qes);
}

double SensitivityFromSmallSignal(double fs, double Vas, double Qes)
{
    return LevelOfUnitEfficiency() + 10 * std::log10(ReferenceEfficiency(fs, Vas, Qes));
}

} // namespace sim
