#pragma once
// Several drivers working as one: N alike in one chamber, wired in parallel or in series,
// each of them one driver or an isobaric pair (two clamped face to face, both coils wired
// as the array is). The engine works the array as one equivalent driver:
// - N in one chamber: N Sd and N Vas, the same fs and Qts (N drivers in N times the box
//   each see one driver's box); the array's nominal impedance Znom / N in parallel, N Znom
//   in series, so that P watts into it give each driver P / N and the level
//   S + 10 lg(N P): N times the cone area at 1/N of the power each.
// - An isobaric pair: the compliances in series and the masses added, so Vas / 2, the same
//   fs, Qts (both Qes and Qms keep their ratios) and Sd of one; into the pair's nominal
//   impedance (Znom / 2 or 2 Znom) a watt gives half one driver's efficiency, S − 3 dB,
//   which at the same voltage in parallel is one driver's level.
// Excursion and Xmax stay those of each driver (N Sd carries the flow of all cones); Pmax
// is that of all drivers together.
// - Dual voice coils: in series 2 Re and 2 Bl of one coil, in parallel Re/2 and Bl, so
//   that Qes (ω Mms Re / Bl²) and the efficiency (Bl²/Re) are the same either way and only
//   the impedance differs, 4 times as high in series; the driver's Q values, Vas and
//   sensitivity are those with both coils at work, its Znom each coil's.

#include "core/sim/Design.h"

namespace sim {

/// The array's equivalent driver.
Driver ArrayDriver(const Driver& one, const DriverArray& array);

/// What one driver's impedance (in the array's box, with the array's α) is multiplied by
/// to give the array's at its terminals.
double ArrayImpedanceFactor(const DriverArray& array);

/// The number of drivers in the array.
int DriverCount(const DriverArray& array);

} // namespace sim
