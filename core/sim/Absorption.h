#pragma once
// The closed box with absorption losses: the damping in a filled box taken as a resistance
// in the box's circuit (R. H. Small, "Closed-Box Loudspeaker Systems, Part I: Analysis",
// JAES 20 (1972) no. 10, the box losses QA). Reflected to the cone it adds to the
// suspension's mechanical resistance, so at fc
//   1/Qmc' = 1/Qmc + 1/Qa  and  1/Qtc' = 1/Qtc + 1/Qa,
// fc unchanged. Qa = infinity is the loss-free box. A stuffed box (Qa about 5 to 20) and a
// measured test box are matched by it.

#include "core/sim/Impedance.h"

namespace sim {

/// The total Q of a closed box of total Q qtc with absorption Qa.
double QtcWithAbsorption(double qtc, double qa);

/// The closed box's impedance with absorption: the mechanical impedance normalised to Rms
/// gains Ra / Rms = (fc / fs) Qms / Qa beside the suspension's 1,
///   Z = Re + Z_L + Res / (1 + (fc/fs) Qms/Qa + j Qms (f/fs − fs/f) + α Qms fs / (j f)),
/// which at fc is Re + Z_L + Res / (1 + (fc/fs) Qms/Qa), the peak of a box of Qmc'.
/// With Qa infinite it is ClosedBoxImpedance.
std::complex<double> AbsorbingClosedBoxImpedance(double f, const VoiceCoil& coil, const Suspension& driver,
                                                 double Vas, double Vb, double qa);

} // namespace sim
