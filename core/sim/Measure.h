#pragma once
// A driver's small-signal parameters from impedance sweeps: one in free air and one with
// a known mass added to the cone or in a closed test box of known volume. Units as the
// database and its companion file hold them: Hz, ohm, mH, litres, g, mm/N, T m, cm2. The
// sweeps are |Z| in ohm and the phase in degrees (or |Z| alone) against Hz, at the
// driver's terminals, drive convention voltage over current.
//
// The free-air sweep is fitted, by least squares on the complex impedance relative to |Z|
// (on log |Z| where a sweep has no phase), over the band where the lumped model holds,
// from the bottom of the sweep to ten times the resonance, with
//   Z = Re + Z_L(f) + Res / (1 + j Qms (f/fs - (fs/f) / kappa(f))),  Res = Re Qms / Qes,
// the motional part of R. H. Small ("Direct-Radiator Loudspeaker System Analysis", JAES
// 20(5), 1972) with the suspension's creep of M. H. Knudsen and J. G. Jensen ("Low-Frequency
// Loudspeaker Models That Include Suspension Creep", JAES 41(1/2), 1993, the LOG model):
// the compliance Cms kappa(f), kappa(f) = 1 - lambda log10(j f / fs), whose imaginary part
// is the creep's loss. Z_L is the voice coil: a plain Le, or a lossy coil, LR-2 or Wright's
// (core/sim/LossyCoil.h). Each coil model is fitted with and without creep; the one kept is the one with the least
// Bayesian information criterion, n ln(S / n) + k ln n (G. Schwarz, Ann. Statist. 6(2),
// 1978), so a parameter stays only where the sweep needs it, and its residual is reported.
// A Re given (a DC measurement) is kept fixed. Else, where the sweep reaches a twentieth of
// the resonance with its phase, Re is its resistance at 0 Hz: Re(Z) below a tenth of fs, where
// the coil's losses and the motional part rise from nothing as f and f^2, extrapolated by a
// least-squares parabola in f; and only where the sweep stops short of that does the fit
// find Re too. Qms is the mechanical Q the sweep shows at fs, the creep's loss there
// included, as the width of the peak gives it: Qms = Qms0 / (1 + Qms0 Im(1 / kappa(fs))),
// Qms0 = 2 pi fs Mms / Rms the fit's; Qes = 2 pi fs Mms Re / Bl^2 has no part in the creep.
//
// The loaded sweep is fitted with the same coil and creep and its own Re (the coil's
// temperature moves Re from one sweep to the next): with the mass m, its own fs',
// Qms' and Qes' give Mms = m / ((fs / fs')^2 - 1); in the test box of Vb, fc, Qmc and Qec
// give Vas = Vb (fc Qec / (fs Qes) - 1) and the box's losses as core/sim/Absorption.h
// takes them, 1 / Qmc' = 1 / Qmc + 1 / Qa, from the resistance the box adds to Rms:
//   Qa = (fc / fs) / (Qec / (Qes Qmc') - 1 / Qms),  Qmc' the boxed sweep's.
// Then Cms = 1 / ((2 pi fs)^2 Mms),
// Vas = rho c^2 Sd^2 Cms (or Mms from Cms), Bl = sqrt(2 pi fs Mms Re / Qes).

#include "core/curves/CurveText.h"
#include "core/sim/LossyCoil.h"

#include <optional>
#include <string>
#include <vector>

namespace sim {

/// The heaviest mass one adds to a cone: ten times the moving mass of the largest woofers.
inline constexpr double maxAddedMass = 5000; ///< g
inline constexpr double maxBoxVolume = 10000; ///< l
/// Larger than the cone of any driver made (a 30" woofer has some 3500 cm2).
inline constexpr double maxSd = 10000; ///< cm2
/// No loudspeaker resonates lower; a sweep that puts it there is in kHz, not Hz.
inline constexpr double lowestResonance = 5; ///< Hz

struct MeasureSweep {
    std::vector<curves::CurvePoint> points;
    bool hasPhase = true;
};

struct MeasureInput {
    MeasureSweep free;   ///< the free-air sweep
    MeasureSweep loaded; ///< with the added mass, or in the test box
    bool closedBox = false;         ///< loaded is in a test box of boxVolume, not with addedMass
    double addedMass = 0;           ///< g
    double boxVolume = 0;           ///< l
    std::optional<double> Re;       ///< ohm, measured at DC; fitted from the free-air sweep when not given
    double Sd = 0;                  ///< cm2
};

/// How well the model used describes one sweep over the band it was fitted on: the
/// model's complex impedance against the sweep's, relative to |Z| (|Z| alone where the
/// sweep has no phase).
struct SweepFit {
    double rms = 0;
    double max = 0;
    double maxAt = 0;        ///< Hz
    double low = 0, high = 0; ///< the band, Hz
};

struct MeasuredDriver {
    double fs = 0, Qts = 0, Qes = 0, Qms = 0, Vas = 0, Re = 0, Bl = 0, Mms = 0, Cms = 0;
    enum class ReFrom { given, lowEnd, fit };
    ReFrom ReSource = ReFrom::fit;
    bool ReGiven = false;
    double lowEndTop = 0; ///< Hz: for ReFrom::lowEnd, the top of the band it came from
    LossyCoil coil;    ///< the voice-coil model kept
    double creep = 0;  ///< Knudsen and Jensen's lambda; 0 where the fit does without creep
    /// The coil as the driver's extended values hold it: Le for LR-2; for Wright, Leach's
    /// K and n with Wright's reactance (n = Xi, K = Ki / sin(n pi / 2)).
    std::optional<double> Le, K, n;
    /// The test box's losses; not where the box showed none (Qa would be infinite).
    std::optional<double> Qa;
    double loadedFs = 0, loadedQms = 0, loadedQes = 0; ///< fs', Qms', Qes' (or fc, Qmc, Qec)
    double loadedRe = 0; ///< the loaded sweep's own Re: the coil warms or cools between sweeps
    double lowestBelowResonance = 0;   ///< the free-air sweep's least |Z| below fs, ohm
    double lowestBelowResonanceAt = 0; ///< Hz
    SweepFit freeFit, loadedFit;
};

/// False, with an error that says which sweep ("free-air sweep: ", "loaded sweep: ") and,
/// where one line is at fault, its line, or which input ("--re: ", "--added-mass: ",
/// "--box-volume: ", "--sd: ") is implausible.
bool MeasureDriver(const MeasureInput& input, MeasuredDriver& result, std::string& error);

} // namespace sim
