#pragma once
// Nonlinear least squares for the handful of parameters of a model: minimises the sum of
// squared residuals r(p) by the Levenberg-Marquardt method (K. Levenberg, Q. Appl. Math.
// 2(2), 1944; D. W. Marquardt, J. SIAM 11(2), 1963), as in J. Nocedal and S. J. Wright,
// "Numerical Optimization", 2nd ed., Springer 2006, ch. 10.3: each step solves
// (J^T J + mu diag(J^T J)) dp = -J^T r, J the forward-difference Jacobian; a step that
// lowers the sum is taken and mu shrinks, one that does not is refused and mu grows.

#include <functional>
#include <vector>

namespace sim {

/// Fills the residuals for the parameters; returns false where the parameters make no model.
using Residuals = std::function<bool(const std::vector<double>& parameters, std::vector<double>& residuals)>;

/// Moves p to a (local) least-squares minimum from where it starts; returns the sum of
/// squared residuals there, or infinity when r(p) cannot be evaluated at the start.
double LeastSquares(const Residuals& r, std::vector<double>& p, int iterations = 200);

} // namespace sim
