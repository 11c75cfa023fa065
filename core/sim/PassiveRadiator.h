#pragma once
// The passive-radiator box (R. H. Small, "Passive-Radiator Loudspeaker Systems, Part I:
// Analysis" and "Part II: Synthesis", JAES 22 (1974) nos. 8 and 9). The radiator is a
// mass Map on a suspension Cap with its losses, in parallel with the box compliance Cab and
// the leak Ral, seen from the back of the cone; Small's parameters:
//   fB = 1 / (2π √(Map Cab))   the radiator's mass on the box air alone (QL refers to it),
//   fP = 1 / (2π √(Map Cap))   the radiator's own resonance with its mass, the response's notch,
//   δ  = Cap / Cab             so that fB² = δ fP²,
//   α  = Cas / Cab             as in the closed and vented boxes.
// Loss-free, the system function is
//   G(s) = s² (s² + ωP²) / ((s² + s ωs/Qts + ωs²)(s² + ωP² + ωB²) + α ωs² (s² + ωP²)),
// which is the vented box as Cap grows without bound (δ → ∞ at fixed fB) and the closed box
// as it vanishes (δ → 0). With the radiator's Qmp and the leak's QL the box admittance
// behind the cone, in units of Cab, is Y(s) = s + ωB/QL + s δ / P(s), P(s) = s²/ωP² +
// s/(ωP Qmp) + 1, and the response follows from the driver's circuit as for any chamber:
//   G(s) = (s³/ωs²) P / (D N + s α P),  D = s²/ωs² + s/(ωs Qts) + 1,  N = Y P,
// the radiated flow being the box's compression s Cab pB (cone, radiator and leak).

#include "core/sim/BoxModel.h"

#include <limits>

namespace sim {

/// One kind of radiator, and how many of them the box holds.
struct PassiveRadiator {
    double Sd = 0;        ///< cm², each
    double Mms = 0;       ///< g, moving mass with its air load, without the added mass
    double Cms = 0;       ///< mm/N; where not known, from fs
    double fs = 0;        ///< Hz, the radiator's free resonance without the added mass
    double Qms = std::numeric_limits<double>::infinity(); ///< mechanical Q; infinity: no loss
    double Xmax = 0;      ///< mm, peak
    double addedMass = 0; ///< g, on each radiator
    int count = 1;
};

/// Small's parameters of the radiators in a box of Vb litres.
struct RadiatorTuning {
    double fB = 0;    ///< Hz
    double fP = 0;    ///< Hz, the notch
    double delta = 0; ///< Cap / Cab
    double Qmp = std::numeric_limits<double>::infinity(); ///< with the added mass
};

/// NaN values where the radiator lacks its area, mass or compliance (Cms or fs).
RadiatorTuning RadiatorTuningOf(const PassiveRadiator& radiator, double Vb);

/// The box's flows for a driver of fs Hz and Qts with α = Vas / Vb and the leak's QL
/// (infinity: none); the radiator's flow is that of all radiators together.
BoxModel PassiveRadiatorModel(double fs, double Qts, double alpha, const RadiatorTuning& tuning,
                              double ql);

/// The box admittance behind the cone over (ωs Cab) at f Hz: what the driver's impedance
/// sees (Y(j2πf) / ωs in the terms above).
std::complex<double> PassiveRadiatorLoad(double f, double fs, const RadiatorTuning& tuning, double ql);

} // namespace sim
