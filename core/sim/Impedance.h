#pragma once
// The electrical input impedance of a driver: in free air, in a closed box and in a vented
// box, from the values a datasheet gives. Drive convention: the voltage across the
// driver's terminals over the current into them, in ohms; a positive phase (the argument
// of the result) is inductive. Frequencies in Hz; Vas and Vb in any one volume unit, as
// only their ratio counts.
//
// The motional part follows the driver's analogous circuit reflected to the electrical
// side (R. H. Small, "Closed-Box Loudspeaker Systems, Part I", JAES 20(10), 1972, and
// "Vented-Box Loudspeaker Systems, Part I", JAES 21(5), 1973): Bl^2 over the mechanical
// impedance of cone and box, written with Res = Re Qms / Qes (= Bl^2 / Rms) and
// normalised to Rms:
//   Zm / Rms = 1 + j Qms (f/fs - fs/f) + Sd^2 Zab / Rms,
//   Sd^2 Zab / Rms = alpha Qms / (j f/fs + (fb^2/fs) / (j f) + fb / (fs QL)),  alpha = Vas / Vb,
// where Zab is the box and its port seen from the back of the cone: the box compliance
// Vb / (rho c^2) in parallel with the port's mass, tuned with it to fb, and the leakage
// loss of Small's QL at fb. Without a port (fb -> 0, QL -> infinity) this is the closed
// box, Z = Re + Z_L + Res / (1 + j Qmc (f/fc - fc/f)) with fc = fs sqrt(1 + alpha) and
// Qmc = Qms fc / fs.
//
// The voice coil's own inductance is either the plain Le (Z_L = j 2 pi f Le) or Leach's
// lossy inductance Z_L = K (j 2 pi f)^n (W. M. Leach, "Loudspeaker Voice-Coil Inductance
// Losses", JAES 50(6), 2002), with K in ohm s^n and n between 0 and 1.

#include <complex>

namespace sim {

/// The voice coil: Re in ohm and either Le in mH or, where K > 0, Leach's K and n.
struct VoiceCoil {
    double Re = 0;
    double Le = 0; ///< mH
    double K = 0;  ///< ohm s^n; when above 0, K and n take the place of Le
    double n = 0;
};

/// The driver's Q values and resonance, as the motional part needs them.
struct Suspension {
    double Qes = 0;
    double Qms = 0;
    double fs = 0; ///< Hz
};

/// Re + Z_L: the blocked voice coil.
std::complex<double> VoiceCoilImpedance(double f, const VoiceCoil& coil);

/// The driver in free air (no box).
std::complex<double> FreeAirImpedance(double f, const VoiceCoil& coil, const Suspension& driver);

/// In a closed box of volume Vb, the box lossless.
std::complex<double> ClosedBoxImpedance(double f, const VoiceCoil& coil, const Suspension& driver, double Vas,
                                        double Vb);


/// In a vented box of volume Vb tuned to fb, with Small's leakage QL (infinity: lossless).
/// Its curve has two peaks around fb and a minimum near fb (exactly Re + Z_L at fb when lossless).
std::complex<double> VentedBoxImpedance(double f, const VoiceCoil& coil, const Suspension& driver, double Vas,
                                        double Vb, double fb, double QL);

/// The closed box's resonance: fs sqrt(1 + Vas / Vb).
double ClosedBoxResonance(double fs, double Vas, double Vb);

/// |Z| in ohm and the phase in degrees.
double MagnitudeOf(std::complex<double> z);
double PhaseDegreesOf(std::complex<double> z);

} // namespace sim
