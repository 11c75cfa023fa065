#pragma once
// Where the box stands, as gains on the level it radiates: the space it radiates into,
// the pressure zone of a room or a car below its lowest mode, and the baffle step of a box
// standing free. Each is a transfer function of s in rad/s, 1 (0 dB) where it changes
// nothing. They change the level at the listener only: the cone moves as it does in half
// space, so excursion, vent speed and the drive at which a limit binds stay as they are.
//
// The reference is half space (2π): a driver's sensitivity is rated on a large baffle.

#include "core/sim/Air.h"
#include "core/sim/TransferFunction.h"

#include <complex>
#include <vector>

namespace sim {

/// The solid angle the box radiates into at low frequency: full (4π, free in the air),
/// half (2π, in a wall), quarter (π, a wall and the floor), eighth (π/2, a corner).
enum class Space { Full, Half, Quarter, Eighth };

struct Placement {
    Space space = Space::Half;
    double roomLength = 0;  ///< m, the longest dimension of a room; 0: none
    double cabinLength = 0; ///< m, the length of a car's cabin; 0: none
    double baffleWidth = 0; ///< m, the front of a box standing free; 0: none
    double baffleHeight = 0; ///< m
    /// The driver's centre on the front, m from its left and its top edge: where known the
    /// baffle's edges diffract (EdgeDiffraction); else the shelf stands for them.
    double driverX = -1, driverY = -1;
};

/// The space's gain against half space, where the boundaries are near compared with the
/// wavelength: a source of volume velocity U into a solid angle Ω makes ρ ω U / (Ω r),
/// so 2π / Ω: ½, 1, 2, 4 (−6.02, 0, +6.02, +12.04 dB).
TransferFunction SpaceGain(Space space);

/// The pressure zone of a closed space: below its lowest axial mode f0 = c / (2 L) the
/// whole room is pressurised at once, and the level rises 12 dB per octave as the
/// frequency falls (F. A. Everest and K. C. Pohlmann, "Master Handbook of Acoustics",
/// the room's modal and pressure regions; F. E. Toole, "Sound Reproduction", 2008, §13.2;
/// the same rise is the cabin gain of a car, L its length). The two asymptotes, 1 above
/// f0 and (f0/f)² below, are joined by the inverse of a Butterworth high-pass,
///   G(s) = (s² + √2 ω0 s + ω0²) / s²,  |G|² = 1 + (f0/f)⁴, +3 dB at f0.
TransferFunction PressureZone(double f0);

/// c / (2 L): the lowest axial mode of a space whose longest dimension is L metres.
double LowestAxialMode(double length, const Air& air);

/// The baffle step of a box standing free with a front W metres wide: below it the box
/// radiates into full space, above into the half space in front of it, so the level
/// rises by 6 dB. The step as a first-order shelf with its −3 dB point (against the
/// half-space rating) at f3 = 115 / W Hz, 115 standing for the 343.2 m/s of the default
/// air (J. Murphy's shelving fit to H. F. Olson, "Direct Radiator Loudspeaker
/// Enclosures", JAES 17 (1969) no. 1, the diffraction of free-standing boxes):
///   B(s) = (s + ωz) / (s + 2ωz),  ωz = ω3 / √2,
/// ½ (−6.02 dB) at low frequency, 1 at high frequency, |B|² = ½ at ω3.
TransferFunction BaffleStep(double width, const Air& air);

/// The frequency of the baffle step's −3 dB point, Hz.
double BaffleStepFrequency(double width, const Air& air);

/// The baffle's edges after J. Vanderkooy, "A Simple Theory of Cabinet Edge Diffraction",
/// JAES 39 (1991) no. 12: each element of the edge sends out a wave of −½ the one that
/// reaches it; far away on the axis, the elements seen from the driver under dθ add up to
///   D(f) = 1 − ½ · (1/2π) ∮ exp(−j 2π f ρ(θ) / c) dθ,
/// ρ(θ) the distance from the driver to the edge in the direction θ. At low frequency ½
/// (full space), high up 1 with the ripple of the edges' distances; for a round baffle with
/// the driver in its centre 1 − ½ exp(−j k a). edgeDistances: ρ at n angles evenly around
/// the driver, m.
std::complex<double> EdgeDiffraction(double f, const std::vector<double>& edgeDistances, const Air& air);

/// ρ at n angles 2π i / n around a point x, y (m from the left and the top edge) of a
/// width × height front.
std::vector<double> EdgeDistances(double width, double height, double x, double y, int n);

/// All of a placement's gains in a row that are rational in s: the space, the room or
/// cabin, the shelf of a baffle without a driver position. A baffle stands for the full
/// space it implies, so the space's own −6 dB is then left out.
TransferFunction PlacementResponse(const Placement& placement, const Air& air);

/// The whole placement at f Hz: PlacementResponse and, with a driver position, the edges.
std::complex<double> PlacementAt(const Placement& placement, const Air& air, double f);

} // namespace sim
