// A closed box with absorption losses, and the voice coil in the response, against the
// driver's lumped circuit solved here, frequency by frequency, with no code of the engine's.

#include "core/sim/Absorption.h"
#include "core/sim/Design.h"
#include "core/sim/Electrical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using namespace sim;
constexpr double pi = std::numbers::pi;
constexpr std::complex<double> j{0, 1};

/// A driver as its parts: moving mass, suspension compliance and resistance, motor, coil;
/// in a closed box of compliance Cmb (on the mechanical side) with a resistance Ra of the
/// box's filling.
struct Circuit {
    double Mms = 0.020, Cms = 1.2e-3, Rms = 1.1, Bl = 7.5, Re = 5.8, Le = 0; ///< kg, m/N, kg/s, T m, ohm, H
    double Cmb = 0.5e-3, Ra = 0;

    double fs() const { return 1 / (2 * pi * std::sqrt(Mms * Cms)); }
    double Qms() const { return 2 * pi * fs() * Mms / Rms; }
    double Qes() const { return 2 * pi * fs() * Mms * Re / (Bl * Bl); }
    double Qts() const { return 1 / (1 / Qms() + 1 / Qes()); }
    double Ct() const { return Cms * Cmb / (Cms + Cmb); }
    double fc() const { return 1 / (2 * pi * std::sqrt(Mms * Ct())); }
    /// The mechanical impedance of cone, suspension, box and filling.
    std::complex<double> Zm(double f) const
    {
        const double w = 2 * pi * f;
        return Rms + Ra + j * w * Mms + 1.0 / (j * w * Ct());
    }
    std::complex<double> Zcoil(double f) const { return Re + j * 2.0 * pi * f * Le; }
    /// The terminals' impedance.
    std::complex<double> Z(double f) const { return Zcoil(f) + Bl * Bl / Zm(f); }
    /// The radiated pressure, ∝ the cone's acceleration, for a voltage e, over its passband
    /// value e Bl / (Re Mms).
    std::complex<double> H(double f) const
    {
        const double w = 2 * pi * f;
        const std::complex<double> current = 1.0 / Z(f);
        return j * w * (Bl * current / Zm(f)) / (Bl / (Re * Mms));
    }
};

TEST(SimAbsorption, AClosedBoxWithFillingIsItsCircuit)
{
    for (double Ra : {0.0, 0.8, 3.0}) {
        Circuit c;
        c.Ra = Ra;
        const double Vas = 40, Vb = Vas * c.Cmb / c.Cms;
        // The filling's Q at fc: ωc Mms / Ra.
        const double qa = Ra == 0 ? std::numeric_limits<double>::infinity() : 2 * pi * c.fc() * c.Mms / Ra;
        Design d;
        d.driver = {c.fs(), c.Qts(), Vas, 50, 90, 8, 200, 5};
        d.box.Vb = Vb;
        d.box.qa = qa;
        const TransferFunction h = SystemResponse(d);
        const VoiceCoil coil{c.Re, 0, 0, 0};
        const Suspension suspension{c.Qes(), c.Qms(), c.fs()};
        for (double f : LogSweep(5, 2000, 30)) {
            const std::complex<double> expected = c.H(f);
            EXPECT_NEAR(std::abs(Response(h, 2 * pi * f) - expected), 0, 1e-9 * std::abs(expected)) << Ra << " " << f;
            const std::complex<double> z = AbsorbingClosedBoxImpedance(f, coil, suspension, Vas, Vb, qa);
            EXPECT_NEAR(std::abs(z - c.Z(f)), 0, 1e-9 * std::abs(c.Z(f))) << Ra << " " << f;
        }
        // Small's sum of reciprocals at fc.
        const double Qtc = c.Qts() * std::sqrt(1 + Vas / Vb);
        const double total = 2 * pi * c.fc() * c.Mms / (c.Rms + Ra + c.Bl * c.Bl / c.Re);
        EXPECT_NEAR(QtcWithAbsorption(Qtc, qa), total, 1e-12 * total);
    }
}

TEST(SimCoil, TheVoiceCoilInTheResponseIsTheVoltageDrivenCircuit)
{
    Circuit c;
    const double Vas = 40, Vb = Vas * c.Cmb / c.Cms;
    Design d;
    d.driver = {c.fs(), c.Qts(), Vas, 50, 90, 8, 200, 5};
    d.box.Vb = Vb;
    const Suspension suspension{c.Qes(), c.Qms(), c.fs()};
    const std::vector<double> f = LogSweep(10, 20000, 60);

    // Without inductance the coil changes nothing, to the last bit.
    Design ideal = d;
    ideal.coilShare = CoilShareOf({c.Re, 0, 0, 0}, suspension, d);
    const std::vector<Point> plain = Simulate(d, f), same = Simulate(ideal, f);
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(same[i].spl, plain[i].spl) << f[i];
        EXPECT_EQ(same[i].excursion, plain[i].excursion) << f[i];
        EXPECT_EQ(same[i].maxSpl, plain[i].maxSpl) << f[i];
    }

    // With 0.8 mH: the circuit's own current through Re + jωLe and the motional part.
    c.Le = 0.8e-3;
    Design real = d;
    real.coilShare = CoilShareOf({c.Re, 0.8, 0, 0}, suspension, d);
    const std::vector<Point> coil = Simulate(real, f);
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_NEAR(coil[i].response, 20 * std::log10(std::abs(c.H(f[i]))), 1e-9) << f[i];
        // The cone follows the current.
        EXPECT_NEAR(coil[i].excursion / plain[i].excursion, std::abs(real.coilShare(f[i])), 1e-12) << f[i];
    }
    // High up the response falls as Re / (Re + jωLe): −3 dB near Re / (2π Le), the
    // motional part moving it by a few per cent.
    double lo = 500, hi = 20000;
    for (int i = 0; i < 100; ++i) {
        const double mid = std::sqrt(lo * hi);
        (Simulate(real, {mid})[0].response > -3.0103 ? lo : hi) = mid;
    }
    const double corner = c.Re / (2 * pi * c.Le);
    EXPECT_NEAR(lo / corner, 1.0, 0.1);
    EXPECT_NE(lo, corner);
}

} // namespace
