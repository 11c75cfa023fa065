#include "core/sim/TransferFunction.h"

#include <limits>

namespace sim {

namespace {

/// p(s) and p'(s) by Horner's rule.
void Evaluate(const Polynomial& p, std::complex<double> s, std::complex<double>& value,
              std::complex<double>& derivative)
{
    value = 0.0;
    derivative = 0.0;
    for (double c : p) {
        derivative = derivative * s + value;
        value = value * s + c;
    }
}

} // namespace

Polynomial Multiply(const Polynomial& a, const Polynomial& b)
{
    if (a.empty() || b.empty())
        return {};
    Polynomial product(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            product[i + j] += a[i] * b[j];
    return product;
}

TransferFunction Cascade(const TransferFunction& a, const TransferFunction& b)
{
    return {Multiply(a.num, b.num), Multiply(a.den, b.den)};
}

std::complex<double> Response(const TransferFunction& h, double omega)
{
    const std::complex<double> s(0.0, omega);
    std::complex<double> n, d, ignored;
    Evaluate(h.num, s, n, ignored);
    Evaluate(h.den, s, d, ignored);
    return n / d;
}

double SquaredMagnitude(const TransferFunction& h, double omega)
{
    const std::complex<double> s(0.0, omega);
    std::complex<double> n, d, ignored;
    Evaluate(h.num, s, n, ignored);
    Evaluate(h.den, s, d, ignored);
    return std::norm(n) / std::norm(d);
}

double GroupDelay(const TransferFunction& h, double omega)
{
    const std::complex<double> s(0.0, omega);
    std::complex<double> n, dn, d, dd;
    Evaluate(h.num, s, n, dn);
    Evaluate(h.den, s, d, dd);
    if (n == 0.0 || d == 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    // d/dω = j d/ds at s = jω.
    return (dd / d - dn / n).real();
}

} // namespace sim
