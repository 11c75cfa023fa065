#include "core/sim/Bandpass.h"

#include <cmath>

namespace sim {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

Polynomial Sum(const Polynomial& a, const Polynomial& b)
{
    Polynomial sum(std::max(a.size(), b.size()), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        sum[sum.size() - a.size() + i] += a[i];
    for (std::size_t i = 0; i < b.size(); ++i)
        sum[sum.size() - b.size() + i] += b[i];
    return sum;
}

Polynomial Scaled(const Polynomial& p, double k)
{
    Polynomial scaled = p;
    for (double& c : scaled)
        c *= k;
    return scaled;
}

bool Vented(const Chamber& c) { return c.fb > 0; }

/// N, S and W of a chamber, as the header writes them.
void ChamberTerms(const Chamber& c, Polynomial& N, Polynomial& S, double& W)
{
    if (!Vented(c)) {
        N = {1.0};
        S = {1.0};
        W = 0.0;
        return;
    }
    const double wb = twoPi * c.fb;
    N = {1.0, std::isinf(c.ql) ? 0.0 : wb / c.ql, wb * wb};
    S = {1.0, 0.0, 0.0};
    W = wb * wb;
}

std::complex<double> ChamberLoad(double f, double fs, const Chamber& c)
{
    // Admittance over (ωs C): the compliance, the leak, and the vents' mass tuned to fb.
    const std::complex<double> s(0.0, twoPi * f);
    std::complex<double> Y = s;
    if (Vented(c)) {
        const double wb = twoPi * c.fb;
        Y += (std::isinf(c.ql) ? 0.0 : wb / c.ql) + wb * wb / s;
    }
    // A loss-free vented chamber at its tuning holds the cone still.
    if (Y == 0.0)
        return std::numeric_limits<double>::infinity();
    return c.alpha / (Y / (twoPi * fs));
}

} // namespace

BoxModel BandpassModel(double fs, double Qts, const Chamber& rear, const Chamber& front)
{
    const double ws = twoPi * fs;
    const Polynomial D{1.0 / (ws * ws), 1.0 / (ws * Qts), 1.0};
    Polynomial Nr, Sr, Nf, Sf;
    double Wr = 0, Wf = 0;
    ChamberTerms(rear, Nr, Sr, Wr);
    ChamberTerms(front, Nf, Sf, Wf);
    const Polynomial NrNf = Multiply(Nr, Nf);
    const Polynomial E = Sum(Multiply(D, NrNf),
                             Sum(Scaled(Multiply(Sr, Nf), rear.alpha), Scaled(Multiply(Sf, Nr), front.alpha)));
    const Polynomial k{1.0 / (ws * ws), 0.0, 0.0};
    BoxModel model;
    model.cone = {Multiply(k, NrNf), E};
    model.vent = TransferFunction{Multiply(k, Scaled(Nr, Wf)), E};
    const Polynomial rearFlow = Scaled(Nf, -Wr);
    if (Vented(rear))
        model.rearVent = TransferFunction{Multiply(k, rearFlow), E};
    model.response = {Multiply(k, Sum(Scaled(Nr, Wf), rearFlow)), E};
    return model;
}

std::complex<double> BandpassLoad(double f, double fs, const Chamber& rear, const Chamber& front)
{
    return ChamberLoad(f, fs, rear) + ChamberLoad(f, fs, front);
}

BandpassStart Bandpass4Start(double fs, double Qts, double Vas, double gainDb)
{
    BandpassStart start;
    start.gainDb = gainDb;
    const double S = start.S;
    const double b = 0.7206;
    const double Qbp = 1.0 / (std::pow(10.0, -gainDb / 40.0) * 2.0 * S);
    if (!(Qts > 0) || !(Qbp > Qts) || !(fs > 0) || !(Vas > 0))
        return start;
    start.ok = true;
    start.fb = Qbp * fs / Qts;
    start.Vf = std::pow(2.0 * S * Qts, 2.0) * Vas;
    start.Vr = Vas / (std::pow(Qbp / Qts, 2.0) - 1.0);
    start.fl = (-b + std::sqrt(b * b + 4.0 * Qbp * Qbp)) / 2.0 * fs / Qts;
    start.fh = start.fl + b * fs / Qts;
    return start;
}

} // namespace sim
