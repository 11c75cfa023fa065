#pragma once
// Rational transfer functions of the Laplace variable s, held as polynomial coefficients
// and evaluated at s = jω, in the manner of scipy.signal's freqs and group_delay. A
// coefficient vector lists the highest power first: {1, 0, 0} is s².

#include <complex>
#include <vector>

namespace sim {

using Polynomial = std::vector<double>;

/// H(s) = num(s) / den(s), s in rad/s.
struct TransferFunction {
    Polynomial num{1.0};
    Polynomial den{1.0};
};

/// The product of two polynomials.
Polynomial Multiply(const Polynomial& a, const Polynomial& b);

/// The cascade of two stages: H(s) = a(s) b(s).
TransferFunction Cascade(const TransferFunction& a, const TransferFunction& b);

/// H(jω) for ω in rad/s.
std::complex<double> Response(const TransferFunction& h, double omega);

/// |H(jω)|², as the ratio of |N|² and |D|² (no complex division: the engine's sweeps want
/// magnitudes of many functions at each frequency).
double SquaredMagnitude(const TransferFunction& h, double omega);

/// Group delay −dφ/dω in seconds at ω rad/s, from the derivative of the polynomials rather
/// than from a difference: for H = N/D at s = jω, d(ln H)/dω = j (N'/N − D'/D), so
/// τ = Re(D'(jω)/D(jω) − N'(jω)/N(jω)). NaN where N or D vanishes at jω.
double GroupDelay(const TransferFunction& h, double omega);

} // namespace sim
