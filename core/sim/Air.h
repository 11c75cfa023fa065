#pragma once
// The air a box works in: its density ρ and speed of sound c, from temperature, pressure
// and relative humidity. Everything the engine derives from the air (the cone's excursion
// for a level, the vent's length and air speed, the stiffness of the air in the box, the
// frequencies of rooms and baffles) takes them from here.

namespace sim {

/// ρ in kg/m³ and c in m/s. The default is the air the program has always used: the
/// density the excursion constant 0.188 stands for (1.416 Pa / (2π 0.188) = 1.199 kg/m³,
/// the engine's airDensity) and 343.2 m/s (in the vent formula's 29831 ≈ 10 c² / (4π²));
/// a design without conditions keeps those numbers.
struct Air {
    double rho = 1.416 / (2.0 * 3.14159265358979323846 * 0.188);
    double c = 343.2;
};

struct AirConditions {
    double temperatureC = 20;
    double pressureKPa = 101.325;
    double humidityPercent = 50; ///< relative humidity, 0 to 100
};

/// ρ by the CIPM-2007 equation for moist air (A. Picard, R. S. Davis, M. Gläser, K. Fujii,
/// "Revised formula for the density of moist air (CIPM-2007)", Metrologia 45 (2008) 149,
/// eqs. (1), (A1.1)-(A1.3), with 0.0004 mole fraction of CO2): the vapour pressure at
/// saturation, the enhancement factor, the compressibility Z and ρ = p Ma / (Z R T)
/// (1 − xv (1 − Mv / Ma)).
/// c of the same mixture as an ideal gas, √(γ R T / M), with M the mixture's molar mass
/// and γ = 1 + R / Cv from the molar heat capacities at constant volume of dry air (5R/2,
/// diatomic) and of water vapour (3R); the real-gas terms of O. Cramer's fit (JASA 93,
/// 1993) change it by less than 0.1 % over the ranges here.
Air AirOf(const AirConditions& conditions);

/// The stiffness ρc² of this air over that of the default: a driver's Vas is its
/// compliance as a volume of the air it was measured in, taken to be the default, so in
/// other air its compliance is Vas × this ratio (for an ideal gas ρc² = γ p: a matter of
/// pressure, hardly of temperature).
double StiffnessRatio(const Air& air);

/// The tuning that, in the default air, asks for the vent length that fb asks for in this
/// air: a vent's tuning is c √(S / (V L')) / 2π, so the length for fb in air of speed c is
/// the default air's for fb × c0 / c, the end corrections being geometry alone.
double TuningInDefaultAir(double fb, const Air& air);

} // namespace sim
