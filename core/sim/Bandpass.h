#pragma once
// Bandpass boxes: the driver between two chambers, only the vents radiating (E. R. Geddes,
// "An Introduction to Band-Pass Loudspeaker Systems", JAES 37 (1989) no. 5, the lumped
// circuit of its Fig. 1). The cone's volume velocity Ud flows into the front chamber and
// out of the rear one, so the driver sees both chambers in series. Each chamber holds a
// compliance C (α = Cas / C = Vas / V), a leak that stays inside the box and, if vented,
// vents tuned with C to fb; over Cas and multiplied by s a chamber's impedance is
//   α S(s) / N(s),  vented: S = s², N = s² + s ωb/QL + ωb², its vents taking ωb² / N
//                   of the chamber's flow; closed: S = N = 1, no vent.
// With D = s²/ωs² + s/(ωs Qts) + 1 (the driver's own circuit) the flows on the reference of
// the response (the driver's level in an infinite baffle) are
//   front vents  (s²/ωs²) Wf Nr / E,  rear vents −(s²/ωs²) Wr Nf / E,  cone (s²/ωs²) Nf Nr / E,
//   E = D Nr Nf + αr Sr Nf + αf Sf Nr,  W = ωb² (0 for a closed chamber),
// and the response is their sum. The 4th-order box (closed rear chamber) is then
//   G(s) = s² ωb² / ((s² + s ωs/Qts + ωs²(1 + αr)) (s² + s ωb/QL + ωb²) + αf ωs² s²),
// whose gain at fb, loss-free, is (fb/fs)² Vf / Vas.

#include "core/sim/BoxModel.h"

#include <limits>

namespace sim {

/// One chamber: α = Vas / V, and its tuning (0: closed) and leakage Q.
struct Chamber {
    double alpha = 0;
    double fb = 0; ///< Hz
    double ql = std::numeric_limits<double>::infinity();
};

/// The box's flows for a driver of fs Hz and Qts between rear and front chambers.
BoxModel BandpassModel(double fs, double Qts, const Chamber& rear, const Chamber& front);

/// The load of both chambers on the cone, Sd² (Zr + Zf) / Rms over Qms: α / Y summed over
/// the chambers with Y the chamber's admittance over (ωs C) at f Hz. Infinite where a
/// loss-free vented chamber stands at its tuning.
std::complex<double> BandpassLoad(double f, double fs, const Chamber& rear, const Chamber& front);

/// A 4th-order starting design (V. Dickason, "The Loudspeaker Design Cookbook", the
/// 4th-order bandpass design from the passband ripple S and the gain Pa; the same
/// procedure at diysubwoofers.org, "4th Order Bandpass Systems: Box Calculations"):
///   Qbp = 1 / (10^(−Pa/40) 2S), fb = Qbp fs / Qts, Vf = (2 S Qts)² Vas,
///   Vr = Vas / ((Qbp / Qts)² − 1), fl = (−b + √(b² + 4 Qbp²)) / 2 · fs / Qts,
///   fh = fl + b fs / Qts,  with b = 0.7206 for S = 0.7 (no ripple).
/// Empty (ok false) where Qts ≥ Qbp: the driver's own Q is too high for that box.
struct BandpassStart {
    bool ok = false;
    double S = 0.7, gainDb = 0;
    double Vr = 0, Vf = 0, fb = 0; ///< litres, Hz
    double fl = 0, fh = 0;         ///< Hz, the procedure's −3 dB points
};
BandpassStart Bandpass4Start(double fs, double Qts, double Vas, double gainDb = 0.0);

} // namespace sim
