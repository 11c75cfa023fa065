#pragma once
// The voice coil in the response. The engine's boxes take the drive as a voltage across
// the coil's resistance Re alone (Small's analyses do), so the top end never falls. A real
// coil adds its inductance: a voltage e drives the current e / Z through the terminals'
// impedance Z, and the cone's force, its motion and every flow of the box go with that
// current. Against the engine's drive, which gives e / Z0 with Z0 the same impedance with
// the coil's inductance left out, everything is multiplied by
//   Z0(f) / Z(f),
// exactly 1 where the coil has no inductance, and Re / (Re + jωLe) high above the
// resonances where the motional part has faded (a −3 dB point near Re / (2π Le), which
// the motional impedance moves by a few per cent). Z is the box's impedance as
// BoxImpedance.h works it, with plain Le or Leach's lossy inductance.

#include "core/sim/Impedance.h"

#include <complex>
#include <functional>

namespace sim {

struct Design;

/// Z0(f) / Z(f) as a function of f in Hz.
using CoilShare = std::function<std::complex<double>(double f)>;

/// The coil's share for the design's box (the design as it stands; its own coilShare is
/// not used), one driver's coil and suspension.
CoilShare CoilShareOf(const VoiceCoil& coil, const Suspension& suspension, const Design& design);

} // namespace sim
