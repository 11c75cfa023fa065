#pragma once
// The relations between a driver's small-signal parameters, in the units the database and
// its companion file hold them: fs Hz, Vas l, sensitivity dB, Sd cm2, Re ohm, Bl T m,
// Mms g, Cms mm/N. Air at 20 degC and 101.325 kPa (rho 1.204 kg/m3, c 343.2 m/s).
//
// Sources: R. H. Small, "Direct-Radiator Loudspeaker System Analysis", JAES 20(5), 1972
// (Qts from Qes and Qms; the reference efficiency eta0 = 4 pi^2 fs^3 Vas / (c^3 Qes)); the
// mechanical resonance fs = 1 / (2 pi sqrt(Mms Cms)); the compliance of the air volume
// Vas, Cas = Vas / (rho c^2), seen through the cone, Cms = Cas / Sd^2; and the electrical
// Q, Qes = 2 pi fs Mms Re / Bl^2 (Small 1972, from Res = Bl^2 / Rms).

namespace sim {

inline constexpr double airDensity = 1.204;   // kg/m3
inline constexpr double speedOfSound = 343.2; // m/s

/// The level at 1 m of 1 W of acoustic power radiated into half space, in dB re 20 uPa:
/// 10 log10(rho c / (2 pi p0^2)) = 112.16 dB for the air above. A driver of reference
/// efficiency eta0 gives this plus 10 log10(eta0) for 1 W of electrical power into Re.
/// Every sensitivity Zunda derives uses this one value.
double LevelOfUnitEfficiency();
/// The same, as printed wherever a sensitivity is derived: "112.16".
inline constexpr const char* levelOfUnitEfficiencyText = "112.16";

double QtsFromQ(double Qes, double Qms);
/// Hz from g and mm/N.
double FsFromMechanics(double Mms, double Cms);
/// Litres from cm2 and mm/N.
double VasFromCompliance(double Sd, double Cms);
/// From Hz, g, ohm and T m.
double QesFromMotor(double fs, double Mms, double Re, double Bl);
/// The reference efficiency eta0 = 4 pi^2 fs^3 Vas / (c^3 Qes), a fraction, from Hz, l and Qes.
double ReferenceEfficiency(double fs, double Vas, double Qes);
/// dB at 1 m for 1 W into Re in half space: LevelOfUnitEfficiency() + 10 log10(eta0).
double SensitivityFromSmallSignal(double fs, double Vas, double Qes);

} // namespace sim
