#pragma once
// Every volume velocity a box moves, as transfer functions of s in rad/s, all on the
// reference of the response: F(s) = s U(s) Mas / pg, where pg = e Bl / (Sd Re) is the
// pressure that drives the cone (all drivers together) and Mas its acoustic mass. That is
// 1 for the cone of a driver in an infinite baffle above its resonance, so F is the level
// relative to the driver's sensitivity, and the response of a closed or vented box is 1 in
// its passband. The flow of each part follows from its F as the radiated one does from the
// response, with the drive's scale.

#include "core/sim/TransferFunction.h"

#include <numbers>
#include <optional>

namespace sim {

/// The air the engine's boxes hold: the density that the excursion constant 0.188 implies
/// (1.416 Pa / (2π 0.188), 1.199 kg/m³) and the speed of sound at 20 °C.
inline constexpr double airDensity = 1.416 / (2.0 * std::numbers::pi * 0.188); ///< kg/m³
inline constexpr double speedOfSound = 343.2;                                 ///< m/s

struct BoxModel {
    TransferFunction response; ///< what radiates, all of it
    TransferFunction cone;     ///< the cones together
    std::optional<TransferFunction> vent;     ///< the (front) vents together, outward
    std::optional<TransferFunction> rearVent; ///< the rear chamber's vents, outward
    std::optional<TransferFunction> radiator; ///< the passive radiators together, outward
};

} // namespace sim
