#pragma once
// What an impedance sweep shows before any model is fitted to it: where its resonance is,
// its resistance at 0 Hz, and the points a fit weighs. Frequencies in Hz, |Z| in ohm, the
// phase in degrees.

#include "core/curves/CurveText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// The index of the resonance's peak in a sweep of three points or more: the peak of |Z|
/// that stands out most (1.5 times or more) from the least |Z| of the three octaves on
/// either side and is the largest |Z| of the octave around it, with a neighbour above the
/// geometric mean of peak and trough, so that a coil's rise at the top of the sweep (no
/// peak inside the sweep) and a one-point spike (no width) are not taken for it. False,
/// with an error naming the line, where the sweep has none.
bool FindPeak(const std::vector<curves::CurvePoint>& sweep, std::size_t& peak, std::string& error);

/// The points a fit weighs up to high (Hz): at most 48 an octave, so that a sweep in linear
/// steps does not weigh its top octaves a hundred times its bottom one, and at most 200 in
/// all, which bounds the time a fit takes on any sweep.
std::vector<curves::CurvePoint> FitPoints(const std::vector<curves::CurvePoint>& sweep, double high);

/// Re(Z) at 0 Hz, where the coil's losses and the motional part (which rise from nothing
/// as f and f^2) vanish: a least-squares parabola in f through the resistive parts below a
/// tenth of fs, extrapolated. Only for a sweep with its phase that reaches a twentieth of fs
/// with at least five points below the tenth; top is then the highest frequency it used.
std::optional<double> LowEndRe(const std::vector<curves::CurvePoint>& sweep, double fs, double& top);

} // namespace sim
