#pragma once
// The impedance at the terminals of a design's drivers in its box, of every kind: the
// closed and vented boxes as Impedance.h works them, and the others by the same reflected
// circuit with the box's own load on the cone (Impedance.h: Zm / Rms = 1 + j Qms (f/fs −
// fs/f) + Sd² Zab / Rms, the load α Qms / Y of a chamber, summed over a bandpass box's
// two). An array's drivers are wired as it says: one driver's impedance (the array's α)
// over N in parallel, times N in series, an isobaric pair's coils likewise. Ohms; a
// positive phase is inductive.

#include "core/sim/Design.h"
#include "core/sim/Impedance.h"

#include <complex>

namespace sim {

/// design.driver is the array's equivalent driver (its Vas sets α); coil and suspension
/// are one driver's.
std::complex<double> DesignImpedance(double f, const VoiceCoil& coil, const Suspension& suspension,
                                     const Design& design);

} // namespace sim
