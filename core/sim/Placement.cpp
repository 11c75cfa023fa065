#include "core/sim/Placement.h"

#include <numbers>

namespace sim {

namespace {
constexpr double twoPi = 2.0 * std::numbers::pi;
}

TransferFunction SpaceGain(Space space)
{
    switch (space) {
    case Space::Full: return {{0.5}, {1.0}};
    case Space::Half: break;
    case Space::Quarter: return {{2.0}, {1.0}};
    case Space::Eighth: return {{4.0}, {1.0}};
    }
    return {};
}

TransferFunction PressureZone(double f0)
{
    const double w0 = twoPi * f0;
    return {{1.0, std::numbers::sqrt2 * w0, w0 * w0}, {1.0, 0.0, 0.0}};
}

double LowestAxialMode(double length, const Air& air) { return air.c / (2.0 * length); }

double BaffleStepFrequency(double width, const Air& air) { return 115.0 * (air.c / Air{}.c) / width; }

TransferFunction BaffleStep(double width, const Air& air)
{
    const double wz = twoPi * BaffleStepFrequency(width, air) / std::numbers::sqrt2;
    return {{1.0, wz}, {1.0, 2.0 * wz}};
}

TransferFunction PlacementResponse(const Placement& placement, const Air& air)
{
    TransferFunction total;
    if (placement.baffleWidth > 0)
        total = BaffleStep(placement.baffleWidth, air);
    else
        total = SpaceGain(placement.space);
    if (placement.roomLength > 0)
        total = Cascade(total, PressureZone(LowestAxialMode(placement.roomLength, air)));
    if (placement.cabinLength > 0)
        total = Cascade(total, PressureZone(LowestAxialMode(placement.cabinLength, air)));
    return total;
}

} // namespace sim
