#pragma once
// The blocked voice coil's impedance above its DC resistance, Z_L, in the two lossy forms
// that fit real coils (a plain inductance does not: eddy currents in the pole piece make
// the coil's resistance rise and its inductance fall with frequency):
// - LR-2: Le in series with L2 parallel R2, Z_L = j w Le + j w L2 R2 / (R2 + j w L2), as
//   MLSSA fits it (J. D'Appolito, "Testing Loudspeakers", Audio Amateur Press 1998, fig. 7.16);
// - Wright's empirical model, Z_L = Kr w^Xr + j Ki w^Xi (J. R. Wright, "An Empirical Model
//   for Loudspeaker Motor Impedance", AES preprint 2776, 1989; JAES 38(10), 1990), of which
//   Leach's K (j w)^n is the case Xr = Xi = n, Kr = K cos(n pi/2), Ki = K sin(n pi/2).
// Frequencies in Hz, w = 2 pi f; inductances in H, resistances in ohm.

#include <complex>

namespace sim {

enum class CoilModel { lr2, wright };

struct LossyCoil {
    CoilModel model = CoilModel::lr2;
    double Le = 0, L2 = 0, R2 = 0;         ///< LR-2: H, H, ohm
    double Kr = 0, Xr = 0, Ki = 0, Xi = 0; ///< Wright: ohm s^Xr, -, ohm s^Xi, -
};

/// Z_L of the coil at f (its DC resistance not included).
std::complex<double> LossyCoilImpedance(double f, const LossyCoil& coil);

/// "LR-2" or "Wright".
const char* CoilModelName(CoilModel model);

} // namespace sim
