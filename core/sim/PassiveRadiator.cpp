#include "core/sim/PassiveRadiator.h"

#include <cmath>

namespace sim {

namespace {
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
} // namespace

RadiatorTuning RadiatorTuningOf(const PassiveRadiator& pr, double Vb)
{
    RadiatorTuning t{nan, nan, nan, nan};
    const double Sp = pr.Sd * 1e-4;         // m²
    const double M0 = pr.Mms * 1e-3;        // kg, as it comes
    const double M = M0 + pr.addedMass * 1e-3;
    double Cmp = pr.Cms * 1e-3;             // m/N
    if (!(Cmp > 0) && pr.fs > 0 && M0 > 0)
        Cmp = 1.0 / (std::pow(twoPi * pr.fs, 2.0) * M0);
    if (!(Sp > 0) || !(M0 > 0) || !(M > 0) || !(Cmp > 0) || !(Vb > 0) || pr.count < 1)
        return t;
    const double Cab = Vb * 1e-3 / (airDensity * speedOfSound * speedOfSound);
    // N radiators side by side: their masses in parallel, their compliances added.
    const double Map = M / (pr.count * Sp * Sp);
    const double Cap = pr.count * Cmp * Sp * Sp;
    t.delta = Cap / Cab;
    t.fB = 1.0 / (twoPi * std::sqrt(Map * Cab));
    t.fP = 1.0 / (twoPi * std::sqrt(Map * Cap));
    // The damping Rmp = ω0 M0 / Qms is the radiator's own; the added mass raises Q by
    // ω M / (ω0 M0) = √(M / M0).
    t.Qmp = pr.Qms * std::sqrt(M / M0);
    return t;
}

BoxModel PassiveRadiatorModel(double fs, double Qts, double alpha, const RadiatorTuning& t, double ql)
{
    const double ws = twoPi * fs;
    const double wB = twoPi * t.fB;
    const double wP = twoPi * t.fP;
    const double gl = std::isinf(ql) ? 0.0 : wB / ql;
    const double qp = std::isinf(t.Qmp) ? 0.0 : 1.0 / (wP * t.Qmp);
    const Polynomial D{1.0 / (ws * ws), 1.0 / (ws * Qts), 1.0};
    const Polynomial P{1.0 / (wP * wP), qp, 1.0};
    // N = (s + gl) P + δ s.
    Polynomial N = Multiply({1.0, gl}, P);
    N[2] += t.delta;
    // E = D N + s α P.
    Polynomial E = Multiply(D, N);
    const Polynomial sAlphaP{alpha * P[0], alpha * P[1], alpha * P[2], 0.0};
    for (std::size_t i = 0; i < sAlphaP.size(); ++i)
        E[E.size() - sAlphaP.size() + i] += sAlphaP[i];
    const double k = 1.0 / (ws * ws);
    BoxModel model;
    model.response = {Multiply({k, 0.0, 0.0, 0.0}, P), E};
    model.cone = {Multiply({k, 0.0, 0.0}, N), E};
    model.radiator = TransferFunction{{k * t.delta, 0.0, 0.0, 0.0}, E};
    return model;
}

std::complex<double> PassiveRadiatorLoad(double f, double fs, const RadiatorTuning& t, double ql)
{
    const std::complex<double> s(0.0, twoPi * f);
    const double wB = twoPi * t.fB;
    const double wP = twoPi * t.fP;
    const double gl = std::isinf(ql) ? 0.0 : wB / ql;
    const double qp = std::isinf(t.Qmp) ? 0.0 : 1.0 / (wP * t.Qmp);
    const std::complex<double> P = s * s / (wP * wP) + s * qp + 1.0;
    // At a loss-free radiator's own resonance it carries the flow unopposed (Y infinite);
    // the impedance then sees no box.
    if (P == 0.0)
        return std::numeric_limits<double>::infinity();
    return (s + gl + s * t.delta / P) / (twoPi * fs);
}

} // namespace sim
