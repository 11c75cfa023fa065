#include "core/sim/Placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sim {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

bool HasEdges(const Placement& placement) { return placement.baffleWidth > 0 && placement.driverX >= 0; }

} // namespace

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

std::complex<double> EdgeDiffraction(double f, const std::vector<double>& edgeDistances, const Air& air)
{
    std::complex<double> sum = 0.0;
    const double k = twoPi * f / air.c;
    for (double rho : edgeDistances)
        sum += std::polar(1.0, -k * rho);
    return 1.0 - 0.5 * sum / double(edgeDistances.size());
}

std::vector<double> EdgeDistances(double width, double height, double x, double y, int n)
{
    std::vector<double> rho;
    rho.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const double theta = twoPi * i / n;
        const double dx = std::cos(theta), dy = std::sin(theta);
        // The nearest of the four edges along (dx, dy), y growing downwards.
        double t = std::numeric_limits<double>::infinity();
        if (dx > 1e-15)
            t = std::min(t, (width - x) / dx);
        if (dx < -1e-15)
            t = std::min(t, -x / dx);
        if (dy > 1e-15)
            t = std::min(t, (height - y) / dy);
        if (dy < -1e-15)
            t = std::min(t, -y / dy);
        rho.push_back(t);
    }
    return rho;
}

TransferFunction PlacementResponse(const Placement& placement, const Air& air)
{
    TransferFunction total;
    if (HasEdges(placement))
        total = {};
    else if (placement.baffleWidth > 0)
        total = BaffleStep(placement.baffleWidth, air);
    else
        total = SpaceGain(placement.space);
    if (placement.roomLength > 0)
        total = Cascade(total, PressureZone(LowestAxialMode(placement.roomLength, air)));
    if (placement.cabinLength > 0)
        total = Cascade(total, PressureZone(LowestAxialMode(placement.cabinLength, air)));
    return total;
}

std::complex<double> PlacementAt(const Placement& placement, const Air& air, double f)
{
    std::complex<double> at = Response(PlacementResponse(placement, air), twoPi * f);
    if (HasEdges(placement)) {
        // Half a degree apart: the ripple of a front a metre across stays smooth to 20 kHz.
        const std::vector<double> rho = EdgeDistances(placement.baffleWidth, placement.baffleHeight,
                                                      placement.driverX, placement.driverY, 720);
        at *= EdgeDiffraction(f, rho, air);
    }
    return at;
}

} // namespace sim
