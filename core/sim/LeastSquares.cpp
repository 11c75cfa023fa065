#include "core/sim/LeastSquares.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {

namespace {

double SumOfSquares(const std::vector<double>& r)
{
    double sum = 0;
    for (const double x : r)
        sum += x * x;
    return std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
}

// Solves A x = b for a symmetric positive definite A (n x n, row major) by Cholesky;
// false when A is not positive definite.
bool SolveSymmetric(std::vector<double> A, std::vector<double>& x, std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j) {
        double d = A[j * n + j];
        for (std::size_t k = 0; k < j; ++k)
            d -= A[j * n + k] * A[j * n + k];
        if (!(d > 0))
            return false;
        A[j * n + j] = std::sqrt(d);
        for (std::size_t i = j + 1; i < n; ++i) {
            double s = A[i * n + j];
            for (std::size_t k = 0; k < j; ++k)
                s -= A[i * n + k] * A[j * n + k];
            A[i * n + j] = s / A[j * n + j];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        double s = x[i];
        for (std::size_t k = 0; k < i; ++k)
            s -= A[i * n + k] * x[k];
        x[i] = s / A[i * n + i];
    }
    for (std::size_t i = n; i-- > 0;) {
        double s = x[i];
        for (std::size_t k = i + 1; k < n; ++k)
            s -= A[k * n + i] * x[k];
        x[i] = s / A[i * n + i];
    }
    return true;
}

} // namespace

double LeastSquares(const Residuals& residuals, std::vector<double>& p, int iterations)
{
    const std::size_t n = p.size();
    std::vector<double> r;
    if (!residuals(p, r))
        return std::numeric_limits<double>::infinity();
    double sum = SumOfSquares(r);
    if (!std::isfinite(sum) || n == 0)
        return sum;
    const std::size_t m = r.size();
    double mu = 1e-3;
    std::vector<double> J(m * n), shifted, rs;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        for (std::size_t k = 0; k < n; ++k) {
            shifted = p;
            const double h = 1e-7 * std::max(1.0, std::abs(p[k]));
            shifted[k] += h;
            if (!residuals(shifted, rs) || rs.size() != m)
                return sum;
            for (std::size_t i = 0; i < m; ++i)
                J[i * n + k] = (rs[i] - r[i]) / h;
        }
        std::vector<double> JtJ(n * n, 0.0), Jtr(n, 0.0);
        for (std::size_t i = 0; i < m; ++i) {
            for (std::size_t a = 0; a < n; ++a) {
                Jtr[a] += J[i * n + a] * r[i];
                for (std::size_t b = 0; b <= a; ++b)
                    JtJ[a * n + b] += J[i * n + a] * J[i * n + b];
            }
        }
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = 0; b < a; ++b)
                JtJ[b * n + a] = JtJ[a * n + b];
        bool improved = false;
        for (int attempt = 0; attempt < 12 && !improved; ++attempt) {
            std::vector<double> A = JtJ;
            for (std::size_t a = 0; a < n; ++a)
                A[a * n + a] += mu * std::max(JtJ[a * n + a], 1e-12);
            std::vector<double> step(n);
            for (std::size_t a = 0; a < n; ++a)
                step[a] = -Jtr[a];
            if (SolveSymmetric(A, step, n)) {
                std::vector<double> trial = p;
                for (std::size_t a = 0; a < n; ++a)
                    trial[a] += step[a];
                if (residuals(trial, rs) && rs.size() == m) {
                    const double trialSum = SumOfSquares(rs);
                    if (trialSum < sum) {
                        const bool converged = sum - trialSum < 1e-12 * sum;
                        p = trial;
                        r = rs;
                        sum = trialSum;
                        mu = std::max(mu / 3, 1e-12);
                        improved = true;
                        if (converged)
                            return sum;
                        continue;
                    }
                }
            }
            mu *= 4;
        }
        if (!improved)
            break;
    }
    return sum;
}

} // namespace sim
