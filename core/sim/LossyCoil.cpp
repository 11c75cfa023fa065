#include "core/sim/LossyCoil.h"

#include <cmath>
#include <numbers>

namespace sim {

std::complex<double> LossyCoilImpedance(double f, const LossyCoil& c)
{
    const double w = 2 * std::numbers::pi * f;
    const std::complex<double> j{0, 1};
    if (c.model == CoilModel::wright)
        return {c.Kr * std::pow(w, c.Xr), c.Ki * std::pow(w, c.Xi)};
    const std::complex<double> parallel = c.R2 > 0 ? j * w * c.L2 * c.R2 / (c.R2 + j * w * c.L2) : 0.0;
    return j * w * c.Le + parallel;
}

const char* CoilModelName(CoilModel model) { return model == CoilModel::wright ? "Wright" : "LR-2"; }

} // namespace sim
