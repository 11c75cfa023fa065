#include "core/sim/Air.h"

#include <cmath>

namespace sim {

namespace {

constexpr double R = 8.314472;        // J/(mol K), as CIPM-2007 takes it
constexpr double Ma = 28.96546e-3;    // kg/mol, dry air with 0.0004 CO2
constexpr double Mv = 18.01528e-3;    // kg/mol, water

} // namespace

Air AirOf(const AirConditions& conditions)
{
    const double t = conditions.temperatureC;
    const double T = t + 273.15;
    const double p = conditions.pressureKPa * 1000.0;
    // Saturation vapour pressure in Pa (A1.1) and the enhancement factor (A1.2).
    const double psv = std::exp(1.2378847e-5 * T * T - 1.9121316e-2 * T + 33.93711047 - 6.3431645e3 / T);
    const double f = 1.00062 + 3.14e-8 * p + 5.6e-7 * t * t;
    const double xv = conditions.humidityPercent / 100.0 * f * psv / p;
    // Compressibility (A1.3).
    const double Z = 1.0
        - p / T
            * (1.58123e-6 - 2.9331e-8 * t + 1.1043e-10 * t * t + (5.707e-6 - 2.051e-8 * t) * xv
               + (1.9898e-4 - 2.376e-6 * t) * xv * xv)
        + (p / T) * (p / T) * (1.83e-11 - 0.765e-8 * xv * xv);
    Air air;
    air.rho = p * Ma / (Z * R * T) * (1.0 - xv * (1.0 - Mv / Ma));
    const double M = (1.0 - xv) * Ma + xv * Mv;
    const double Cv = R * ((1.0 - xv) * 2.5 + xv * 3.0);
    const double gamma = 1.0 + R / Cv;
    air.c = std::sqrt(gamma * R * T / M);
    return air;
}

double StiffnessRatio(const Air& air)
{
    const Air standard;
    return air.rho * air.c * air.c / (standard.rho * standard.c * standard.c);
}

double TuningInDefaultAir(double fb, const Air& air) { return fb * Air{}.c / air.c; }

} // namespace sim
