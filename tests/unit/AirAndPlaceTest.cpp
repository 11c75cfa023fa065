// The air a box works in against hand tables of ρ and c, and what the engine derives from
// it against the physics of a piston, a Helmholtz resonator and a gas spring.

#include "core/sim/Air.h"
#include "core/sim/Design.h"
#include "core/sim/Placement.h"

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
    EXPECT_EQ(Air{}.rho, 1.416 / (2 * pi * 0.188));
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
    // the air Vas was given in (ρc² = 1.199 × 343.2², within 0.5 % of γ p0), so fc =
    // fs √(1 + Vas × ratio / Vb).
    Design d = Closed();
    d.air = AirOf({20, 80, 0});
    const double ratio = 1.4 * 80000 / (Air{}.rho * 343.2 * 343.2);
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

double Db(const TransferFunction& h, double f) { return 20 * std::log10(std::abs(Response(h, 2 * pi * f))); }

TEST(SimPlacement, EachGainAgainstItsClosedForm)
{
    // Spaces: 20 log10(2π / Ω).
    const struct {
        Space space;
        double db;
    } spaces[] = {{Space::Full, -6.0206}, {Space::Half, 0}, {Space::Quarter, 6.0206}, {Space::Eighth, 12.0412}};
    for (const auto& s : spaces)
        for (double f : {5.0, 50.0, 500.0})
            EXPECT_NEAR(Db(SpaceGain(s.space), f), s.db, 1e-4);

    // The pressure zone of a room 5 m long: its lowest axial mode at 343.2 / 10 Hz,
    // |G|² = 1 + (f0/f)⁴: 12 dB per octave below, +3 dB at f0, nothing above.
    const double f0 = LowestAxialMode(5, Air{});
    EXPECT_DOUBLE_EQ(f0, 34.32);
    const TransferFunction room = PressureZone(f0);
    for (double x : {0.05, 0.25, 0.5, 1.0, 2.0, 10.0})
        EXPECT_NEAR(Db(room, f0 * x), 10 * std::log10(1 + std::pow(x, -4.0)), 1e-9) << x;
    EXPECT_NEAR(Db(room, f0 / 16) - Db(room, f0 / 8), 12.04, 0.01); // an octave far below

    // The baffle step of a 0.3 m front: −6.02 dB far below, 0 far above, −3 dB at 115 / 0.3.
    const TransferFunction baffle = BaffleStep(0.3, Air{});
    EXPECT_NEAR(BaffleStepFrequency(0.3, Air{}), 383.33, 0.01);
    EXPECT_NEAR(Db(baffle, 1), -6.0206, 1e-3);
    EXPECT_NEAR(Db(baffle, 100000), 0, 1e-3);
    EXPECT_NEAR(Db(baffle, 115 / 0.3), 10 * std::log10(0.5), 1e-12);
    // In warmer air the wavelength is longer and the step moves up with c.
    const Air warm = AirOf({40, 101.325, 0});
    EXPECT_NEAR(BaffleStepFrequency(0.3, warm) / BaffleStepFrequency(0.3, Air{}), warm.c / 343.2, 1e-12);
}

TEST(SimPlacement, ThePlaceMovesTheLevelAndNeverTheCone)
{
    // The eighth space is the half space plus 12 dB at low frequency; a room adds its
    // pressure zone. Excursion, vent speed and the drive at which a limit binds stay.
    Design half = Closed();
    half.box = {BoxKind::Vented, 20, 40, 30, 1, 7};
    Design corner = half;
    corner.placement.space = Space::Eighth;
    corner.placement.roomLength = 5;
    const std::vector<double> f = LogSweep(10, 1000, 40);
    const std::vector<Point> a = Simulate(half, f), b = Simulate(corner, f);
    for (std::size_t i = 0; i < f.size(); ++i) {
        const double zone = 10 * std::log10(1 + std::pow(f[i] / 34.32, -4.0));
        EXPECT_NEAR(b[i].spl - a[i].spl, 12.0412 + zone, 1e-4) << f[i];
        EXPECT_NEAR(b[i].maxSpl - a[i].maxSpl, 12.0412 + zone, 1e-4) << f[i];
        EXPECT_EQ(b[i].excursion, a[i].excursion);
        EXPECT_EQ(b[i].ventSpeed, a[i].ventSpeed);
        EXPECT_EQ(b[i].maxPower, a[i].maxPower);
        EXPECT_EQ(b[i].response, a[i].response);
    }
    // A baffle takes the box into full space below its step: −6 dB there, 0 far above.
    Design free = half;
    free.placement.baffleWidth = 0.2;
    EXPECT_NEAR(Simulate(free, {10.0})[0].spl - Simulate(half, {10.0})[0].spl, -6.02, 0.01);
    EXPECT_NEAR(Simulate(free, {20000.0})[0].spl - Simulate(half, {20000.0})[0].spl, 0, 0.01);
}

TEST(SimPlacement, TheBaffleEdgesDiffract)
{
    // A round baffle of radius a with the driver in its centre: 1 − ½ exp(−jka), the
    // textbook case of the simple theory: −6.02 dB far below, +3.52 dB where ka = π.
    const double a = 0.15;
    const std::vector<double> round(360, a);
    for (double f : {10.0, 200.0, 571.9, 1143.8, 3000.0}) {
        const std::complex<double> expected = 1.0 - 0.5 * std::polar(1.0, -2 * pi * f * a / 343.2);
        EXPECT_NEAR(std::abs(EdgeDiffraction(f, round, Air{}) - expected), 0, 1e-12) << f;
    }
    EXPECT_NEAR(20 * std::log10(std::abs(EdgeDiffraction(343.2 / (2 * a), round, Air{}))), 20 * std::log10(1.5), 1e-9);

    // The distances to a 0.4 × 0.3 m front from a point 0.1 m from its left and top edges:
    // right 0.3, down 0.2, left 0.1, up 0.1, and to the lower right corner √(0.3² + 0.2²)
    // along its diagonal.
    const std::vector<double> rho = EdgeDistances(0.4, 0.3, 0.1, 0.1, 4);
    ASSERT_EQ(rho.size(), 4u);
    EXPECT_NEAR(rho[0], 0.3, 1e-12);
    EXPECT_NEAR(rho[1], 0.2, 1e-12);
    EXPECT_NEAR(rho[2], 0.1, 1e-12);
    EXPECT_NEAR(rho[3], 0.1, 1e-12);
    const std::vector<double> many = EdgeDistances(0.4, 0.3, 0.1, 0.1, 3600);
    const double corner = std::atan2(0.2, 0.3) / (2 * pi) * 3600;
    EXPECT_NEAR(many[std::size_t(std::round(corner))], std::hypot(0.3, 0.2), 1e-3);

    // A rectangular front in a placement: full space far below; far above the edges'
    // waves, spread over many distances, cancel on average, and the level is the half
    // space's. The shelf stands aside.
    Placement place;
    place.space = Space::Full;
    place.baffleWidth = 0.25;
    place.baffleHeight = 0.4;
    place.driverX = 0.125;
    place.driverY = 0.15;
    EXPECT_NEAR(20 * std::log10(std::abs(PlacementAt(place, Air{}, 1))), -6.0206, 1e-3);
    double sum = 0;
    const std::vector<double> high = LogSweep(20000, 40000, 200);
    for (double f : high)
        sum += std::norm(PlacementAt(place, Air{}, f));
    EXPECT_NEAR(10 * std::log10(sum / double(high.size())), 0, 0.2);
}

} // namespace
