// The air a box works in against hand tables of ρ and c, and what the engine derives from
// it against the physics of a piston, a Helmholtz resonator and a gas spring.

#include "core/sim/Air.h"
#include "core/sim/Design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace sim;
constexpr double pi = std::numbers::pi;

TEST(SimAir, DensityAndSpeedOfSoundAgainstAHandTable)
{
    // Dry air at 101.325 kPa. ρ = p Ma / (Z R T), worked by hand: 101325 × 0.02896546 /
    // (8.314472 × 273.15) = 1.29229, over Z = 1 − (p/T) 1.58123e-6 + (p/T)² 1.83e-11 =
    // 0.999416 gives 1.29305; at 40 °C 1.127226 / 0.999813 = 1.12744. c is the textbook
    // 331.3 m/s at 0 °C and 331.3 √(313.15 / 273.15) = 354.7 m/s at 40 °C. Moist air at
    // 20 °C and 50 %: vapour pressure 2339.2 Pa, enhancement 1.00403, xv = 0.011590, so
    // ρ = 1.20458 (dry, Z 0.999643) × (1 − 0.37804 xv) = 1.19933.
    const struct {
        double t, h, rho, c;
    } table[] = {{0, 0, 1.29305, 331.3}, {40, 0, 1.12744, 354.7}, {20, 50, 1.19933, 0}};
    for (const auto& row : table) {
        const Air air = AirOf({row.t, 101.325, row.h});
        EXPECT_NEAR(air.rho, row.rho, row.rho * 5e-5) << row.t;
        if (row.c > 0) {
            EXPECT_NEAR(air.c, row.c, row.c * 2e-4) << row.t;
        }
    }
    // Water vapour is lighter than air and, with its lower molar mass, carries sound faster.
    EXPECT_GT(AirOf({20, 101.325, 80}).c, AirOf({20, 101.325, 0}).c);
    EXPECT_LT(AirOf({20, 101.325, 80}).rho, AirOf({20, 101.325, 0}).rho);
    // Without conditions the engine keeps its constants.
    EXPECT_EQ(Air{}.rho, 1.2);
    EXPECT_EQ(Air{}.c, 343.2);
    EXPECT_EQ(StiffnessRatio(Air{}), 1.0);
}

Design Closed()
{
    Design d;
    // SEAS W17EX-001 as QSpeakers lists it: fs 33, Qts 0.34, Vas 39 l, Sd 130 cm², Xmax 3 mm.
    d.driver = {33, 0.34, 39, 80, 88, 8, 130, 3};
    d.box = {BoxKind::Closed, 15, 0, 0, 1, std::numeric_limits<double>::infinity()};
    return d;
}

TEST(SimAir, ThePistonLimitFollowsTheDensity)
{
    // Far below fc a piston of Sd moving Xmax peak radiates ρ Sd ω² Xmax / (2π r √2) RMS at
    // 1 m: in air of 0 °C that is ρ = 1.293, not 1.2.
    Design d = Closed();
    d.air = AirOf({0, 101.325, 0});
    for (double f : {2.0, 3.0}) {
        const double w = 2 * pi * f;
        const double piston = d.air.rho * 0.0130 * w * w * 0.003 / (2 * pi * std::sqrt(2.0));
        EXPECT_NEAR(Simulate(d, {f})[0].maxSpl, 20 * std::log10(piston / 2e-5), 0.02) << f;
    }
}

TEST(SimAir, TheBoxsAirSpringGoesWithThePressure)
{
    // An ideal gas springs with γ p: at 80 kPa the box is softer by 80 / 101.325 against
    // the air Vas was given in (ρc² = 1.2 × 343.2², within 0.4 % of γ p0), so fc =
    // fs √(1 + Vas × ratio / Vb).
    Design d = Closed();
    d.air = AirOf({20, 80, 0});
    const double ratio = 1.4 * 80000 / (1.2 * 343.2 * 343.2);
    EXPECT_NEAR(StiffnessRatio(d.air), ratio, ratio * 2e-3);
    const double fc = 33 * std::sqrt(1 + 39 * StiffnessRatio(d.air) / 15);
    // A second-order high-pass lags its asymptote by 90° at fc.
    const std::complex<double> h = Response(SystemResponse(d), 2 * pi * fc);
    EXPECT_NEAR(std::arg(h), pi / 2, 1e-9);
}

TEST(SimAir, TheVentIsAHelmholtzResonatorInItsAir)
{
    // fb = c / 2π √(S / (V (L + e))): the length and its end correction e grow with c².
    Box box{BoxKind::Vented, 50, 30, 24, 1, std::numeric_limits<double>::infinity()};
    const double e = 0.91 * std::sqrt(24.0);
    const Air warm = AirOf({40, 101.325, 0});
    Box inWarm = box;
    inWarm.fb = TuningInDefaultAir(box.fb, warm);
    EXPECT_NEAR((VentLength(inWarm) + e) / (VentLength(box) + e), std::pow(warm.c / 343.2, 2), 1e-12);
}

} // namespace
