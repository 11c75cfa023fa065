// The design engine against published alignment tables, closed forms and the physics of a
// piston, and against the program's own response graphs where both model the same box.

#include "core/sim/Boxes.h"
#include "core/sim/Design.h"
#include "core/sim/Filters.h"

#include "core/Curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace sim;
constexpr double pi = std::numbers::pi;
constexpr double inf = std::numeric_limits<double>::infinity();

double Db(const TransferFunction& h, double f) { return 20 * std::log10(std::abs(Response(h, 2 * pi * f))); }

Design VentedDesign(double fs, double Qts, double alpha, double h, double ql)
{
    Design d;
    d.driver = {fs, Qts, 100.0, 100.0, 90.0, 8.0, 500.0, 5.0};
    d.box.kind = BoxKind::Vented;
    d.box.Vb = 100.0 / alpha;
    d.box.fb = h * fs;
    d.box.Sb = 50;
    d.box.ql = ql;
    return d;
}

// Thiele's table of vented-box alignments (A. N. Thiele, "Loudspeakers in Vented Boxes",
// Proc. IREE Australia 1961, reprinted JAES 19 (1971), Table 1), rows given as fb/fs,
// Vb/Vas, Qt and f3/fs, all loss-free; and two rows for QL = 7 of the alignment tables at
// sites.google.com/site/diyloudspeakerdesign (Butterworth B4 and Bessel BE4: Qt, Vas/Vb,
// fb/fs, f3/fs, f10/fs). The tables round to three or four figures.
struct Alignment {
    const char* name;
    double h, alpha, Qt, ql, f3, f10; ///< f3 and f10 over fs; f10 0 where not published
    double ripple;                    ///< dB the passband may rise above 0
};
const Alignment alignments[] = {
    {"QB3 1", 2.000, 1 / 0.0954, 0.180, inf, 2.68, 0, 0.01},
    {"QB3 2", 1.730, 1 / 0.1337, 0.209, inf, 2.28, 0, 0.01},
    {"QB3 3", 1.420, 1 / 0.2242, 0.259, inf, 1.77, 0, 0.01},
    {"QB3 4", 1.230, 1 / 0.3390, 0.303, inf, 1.45, 0, 0.01},
    {"B4", 1.000, 1 / 0.7072, 0.383, inf, 1.000, 0, 0.01},
    {"C4 6", 0.927, 1 / 0.9479, 0.415, inf, 0.867, 0, 0.01},
    {"B4 QL 7", 1.0, 1.0613, 0.4048, 7, 1.0, 0.7598, 0.01},
    {"BE4 QL 7", 0.97354, 1.9076, 0.3312, 7, 1.4941, 0.86675, 0.01},
};

TEST(SimAlignments, PublishedTablesGiveTheirCutoffAndAFlatPassband)
{
    const double fs = 30.0;
    const std::vector<double> sweep = LogSweep(5, 1000, 200);
    for (const Alignment& a : alignments) {
        SCOPED_TRACE(a.name);
        const Design d = VentedDesign(fs, a.Qt, a.alpha, a.h, a.ql);
        const Cutoffs c = FindCutoffs(d, sweep);
        EXPECT_NEAR(c.f3 / fs, a.f3, a.f3 * 0.005);
        if (a.f10 > 0) {
            EXPECT_NEAR(c.f10 / fs, a.f10, a.f10 * 0.002);
        }
        EXPECT_LT(c.f10, c.f6);
        EXPECT_LT(c.f6, c.f3);
        double highest = -inf;
        for (const Point& p : Simulate(d, LogSweep(fs / 4, fs * 40, 2000)))
            highest = std::max(highest, p.response);
        EXPECT_LT(highest, a.ripple);
        EXPECT_GT(highest, -0.01); // it does reach the passband
    }
}

TEST(SimAlignments, ExactButterworthIsHalfPowerAtFs)
{
    // B4 exactly: h = 1, α = √2, Qt = 1/√(4 + 2√2), the coefficients of (s⁴ + 2.6131 s³ +
    // 3.4142 s² + 2.6131 s + 1), so |H|² = x⁸ / (x⁸ + 1) with x = f/fs: half power at fs,
    // and −3 dB where x⁸ = g / (1 − g), g = 10^−0.3.
    const Design d = VentedDesign(40, 1 / std::sqrt(4 + 2 * std::sqrt(2.0)), std::sqrt(2.0), 1, inf);
    EXPECT_NEAR(std::norm(Response(SystemResponse(d), 2 * pi * 40)), 0.5, 1e-12);
    const double g = std::pow(10.0, -0.3);
    EXPECT_NEAR(FindCutoffs(d, LogSweep(10, 1000, 200)).f3, 40.0 * std::pow(g / (1 - g), 0.125), 1e-9);
}

TEST(SimClosedForms, ClosedBoxGroupDelay)
{
    // τ = (1/(Qtc ωc)) (1 + x²) / ((1 − x²)² + x²/Qtc²), x = f/fc.
    for (double Q : {0.5, 0.707, 1.2})
        for (double x : {0.1, 0.5, 1.0, 2.0, 10.0}) {
            const double fc = 50;
            const double expected =
                (1 / (Q * 2 * pi * fc)) * (1 + x * x) / (std::pow(1 - x * x, 2) + x * x / (Q * Q));
            EXPECT_NEAR(GroupDelay(ClosedBoxResponse(fc, Q), 2 * pi * fc * x), expected,
                        expected * 1e-12)
                << Q << " " << x;
        }
}

TEST(SimClosedForms, HighPassCornersAndLinkwitzTransform)
{
    EXPECT_NEAR(Db(HighPass(25, std::sqrt(0.5)), 25), -3.0103, 1e-4);
    const TransferFunction fourth = Cascade(HighPass(25, std::sqrt(0.5)), HighPass(25, std::sqrt(0.5)));
    EXPECT_NEAR(Db(fourth, 25), -6.0206, 1e-4);
    // A Q of 0.5 is two coincident first-order poles: -6.02 dB at the corner.
    EXPECT_NEAR(Db(HighPass(25, 0.5), 25), -6.0206, 1e-4);

    // A closed box at fc 60 Hz, Qtc 1.0 transformed to 30 Hz, 0.6 is that box.
    const TransferFunction transformed =
        Cascade(ClosedBoxResponse(60, 1.0), LinkwitzTransform(60, 1.0, 30, 0.6));
    const TransferFunction target = ClosedBoxResponse(30, 0.6);
    for (double f : LogSweep(5, 2000, 40)) {
        const std::complex<double> a = Response(transformed, 2 * pi * f);
        const std::complex<double> b = Response(target, 2 * pi * f);
        EXPECT_NEAR(std::abs(a - b), 0, 1e-12 * std::abs(b) + 1e-15) << f;
        EXPECT_NEAR(GroupDelay(transformed, 2 * pi * f), GroupDelay(target, 2 * pi * f), 1e-12) << f;
    }
}

Design ClosedDesign()
{
    Design d;
    // SEAS W17EX-001 as QSpeakers lists it: fs 33, Qts 0.34, Vas 39 l, Sd 130 cm², Xmax 3 mm.
    d.driver = {33, 0.34, 39, 80, 88, 8, 130, 3};
    d.box = {BoxKind::Closed, 15, 0, 0, 1, inf};
    return d;
}

TEST(SimPhysics, MaximumOutputOfAClosedBoxApproachesThePistonLimit)
{
    // Far below fc the excursion binds: a piston of Sd moving Xmax peak radiates
    // p = ρ Sd ω² Xmax / (2π r √2) RMS at r = 1 m. The program's excursion constant stands
    // for ρ = 1.2 kg/m³ to three figures, so 0.01 dB is all the two may differ.
    const Design d = ClosedDesign();
    for (double f : {2.0, 3.0, 5.0}) {
        const Point p = Simulate(d, {f})[0];
        const double w = 2 * pi * f;
        const double piston = 1.2 * 0.0130 * w * w * 0.003 / (2 * pi * std::sqrt(2.0));
        EXPECT_EQ(p.limit, Limit::Xmax);
        EXPECT_NEAR(p.maxSpl, 20 * std::log10(piston / 2e-5), 0.02) << f;
        EXPECT_NEAR(p.excursion * std::sqrt(p.maxPower / d.powerW), 3.0, 1e-9);
    }
    // At 10 Hz the 130 cm² piston at 3 mm peak makes about 60 dB, not 92.
    EXPECT_NEAR(Simulate(d, {10.0})[0].maxSpl, 60.0, 1.5);
    // High up the rated power binds: sensitivity + 10 log Pmax.
    const Point high = Simulate(d, {900.0})[0];
    EXPECT_EQ(high.limit, Limit::Pmax);
    EXPECT_NEAR(high.maxSpl, 88 + 10 * std::log10(80.0) + high.response, 1e-9);
}

TEST(SimPhysics, LossFreeBoxesMatchTheProgramsGraphs)
{
    // The response graphs at 0 dB = sensitivity and 1 W; their excursion is RMS at 97 dB.
    SpeakerRecord record;
    record.fs = 22;
    record.Qts = 0.34f;
    record.Vas = 203;
    record.sensitivity = 93;
    record.Sd = 490;
    Design d;
    d.driver = {22, double(0.34f), 203, 100, 93, 8, 490, 8};
    const double toPeak = std::sqrt(2.0) * std::pow(10.0, (93 - 97) / 20.0) * 1000.0;

    // Closed: the window's fc and Qtc for Vb 50 l.
    const float factor = float(std::sqrt(203.0 / 50.0 + 1.0));
    CurveValues level{}, excursion{};
    ASSERT_TRUE(ComputeClosedLevelValues(22 * factor, 0.34f * factor, level));
    ASSERT_TRUE(ComputeClosedExcursionValues(22 * factor, 0.34f * factor, 490, excursion));
    d.box = {BoxKind::Closed, 50, 0, 0, 1, inf};
    for (int i = 0; i < curveSamples; ++i) {
        const Point p = Simulate(d, {SampleFrequency(i)})[0];
        EXPECT_NEAR(p.spl, level[i] + 93, 0.01) << i;
        EXPECT_NEAR(p.excursion, excursion[i] * toPeak, excursion[i] * toPeak * 1e-3) << i;
    }

    // Vented: the box the bass-reflex graph designs at its first factor.
    const ReflexBox box = DesignReflexBox(22, 0.34f, 203, 24, 2.0f);
    CurveValues reflexLevel{}, reflexExcursion{};
    ASSERT_TRUE(ComputeReflexLevelValues(box.fb, 22, 2.0f, reflexLevel));
    ASSERT_TRUE(ComputeReflexExcursionValues(box.fb, 22, 2.0f, 490, reflexExcursion));
    d.box = {BoxKind::Vented, box.Vb, box.fb, 24, 1, inf};
    double largest = 0;
    for (double y : reflexExcursion)
        largest = std::max(largest, y * toPeak);
    for (int i = 0; i < curveSamples; ++i) {
        const Point p = Simulate(d, {SampleFrequency(i)})[0];
        EXPECT_NEAR(p.spl, reflexLevel[i] + 93, 0.01) << i;
        // Beside the tuning the cone all but stands still; there 0.1 % of the largest.
        const double y = reflexExcursion[i] * toPeak;
        EXPECT_NEAR(p.excursion, y, std::max(y, largest * 1e-3) * 1e-3) << i;
    }
}

TEST(SimPhysics, TheVentCarriesTheOutputAtTheTuningAndCancelsTheConeBelowIt)
{
    Design d = VentedDesign(30, 0.383, 1.414, 1.0, inf);
    d.driver.sensitivity = 97; // 1 W gives the 97 dB of the excursion constant
    const Point atTuning = Simulate(d, {30.0})[0];
    EXPECT_NEAR(atTuning.excursion, 0.0, 1e-9);
    // Radiated RMS volume velocity 2π · 0.188 |H| / f; through 50 cm², peak.
    const double radiated = 2 * pi * 0.188 * std::pow(10.0, atTuning.response / 20) / 30.0;
    EXPECT_NEAR(atTuning.ventSpeed, std::sqrt(2.0) * radiated / 0.0050, 1e-9);
    // Two vents of the same area halve the speed.
    d.box.vents = 2;
    EXPECT_NEAR(Simulate(d, {30.0})[0].ventSpeed, atTuning.ventSpeed / 2, 1e-9);
    d.box.vents = 1;
    // Far below the tuning the cone and the vent move nearly the same air against each
    // other: the vent's volume velocity is the cone's.
    const Point low = Simulate(d, {3.0})[0];
    const double coneFlow = low.excursion / 1000 * 2 * pi * 3.0 * 0.05;
    EXPECT_NEAR(low.ventSpeed * 0.0050 / coneFlow, 1.0, 0.02);
    // A leak takes some of the vent's air: the vent moves less at the tuning.
    d.box.ql = 7;
    EXPECT_LT(Simulate(d, {30.0})[0].ventSpeed, atTuning.ventSpeed);
}

TEST(SimLimits, MissingValuesLeaveTheirLimitOutAndFiltersOnlyMoveTheDrive)
{
    Design d = ClosedDesign();
    std::vector<std::string> missing;
    EXPECT_EQ(AvailableLimits(d, missing).size(), 2u);
    d.driver.Xmax = 0;
    missing.clear();
    EXPECT_EQ(AvailableLimits(d, missing), std::vector<Limit>{Limit::Pmax});
    EXPECT_EQ(missing, std::vector<std::string>{"Xmax"});
    d.driver.Pmax = std::numeric_limits<double>::quiet_NaN();
    const Point none = Simulate(d, {20.0})[0];
    EXPECT_EQ(none.limit, Limit::None);
    EXPECT_TRUE(std::isnan(none.maxPower));
    EXPECT_TRUE(std::isnan(none.maxSpl));
    EXPECT_TRUE(std::isnan(none.ventSpeed)); // a closed box has no vent

    // A high-pass halves the level at its corner; the driver still reaches Xmax at the
    // same SPL, now at twice the drive.
    Design plain = ClosedDesign();
    Design filtered = plain;
    filtered.filters.highPasses.push_back({40.0, 0.5});
    const Point a = Simulate(plain, {40.0})[0];
    const Point b = Simulate(filtered, {40.0})[0];
    EXPECT_NEAR(b.spl, a.spl - 6.0206, 1e-4);
    EXPECT_NEAR(b.excursion, a.excursion / 2, 1e-12);
    EXPECT_NEAR(b.maxPower, a.maxPower * 4, 1e-9 * a.maxPower);
    EXPECT_NEAR(b.maxSpl, a.maxSpl, 1e-9);
    EXPECT_GT(b.groupDelay, a.groupDelay);
}

TEST(SimCutoffs, EmptyWhereTheRangeHasNone)
{
    const Design d = ClosedDesign(); // fc about 60 Hz
    const Cutoffs inside = FindCutoffs(d, LogSweep(10, 1000, 200));
    EXPECT_GT(inside.f3, 50);
    const Cutoffs above = FindCutoffs(d, LogSweep(200, 1000, 50));
    EXPECT_TRUE(std::isnan(above.f3));
    EXPECT_TRUE(std::isnan(above.f10));
    // The closed box's f3 in closed form: |H|² = g = 10^−0.3 where
    // (1 − g) x⁴ + g (2 − 1/Q²) x² − g = 0, x = f/fc.
    const double fc = 33 * std::sqrt(39.0 / 15 + 1), Q = 0.34 * std::sqrt(39.0 / 15 + 1);
    const double g = std::pow(10.0, -0.3), B = g * (2 - 1 / (Q * Q));
    const double x2 = (-B + std::sqrt(B * B + 4 * (1 - g) * g)) / (2 * (1 - g));
    EXPECT_NEAR(inside.f3, fc * std::sqrt(x2), 1e-6);
}

TEST(SimCutoffs, ASagUnderMinus3dBIsReportedBesideTheHighestCrossing)
{
    // A low-Qts driver tuned low: the response dips under −3 dB above fb, comes back and
    // falls for good below it. f3 stays the highest crossing; the sag is the lowest level
    // from the lowest crossing up to f3, here found again on a dense sweep of the same box.
    Design d = VentedDesign(40, 0.2, 3.0, 53.0 / 40, inf);
    const Cutoffs c = FindCutoffs(d, LogSweep(10, 1000, 200));
    const TransferFunction h = SystemResponse(d);
    std::vector<double> crossings;
    double lowest = inf, where = 0;
    const std::vector<double> dense = LogSweep(10, 1000, 200000);
    for (std::size_t i = 1; i < dense.size(); ++i) {
        if ((Db(h, dense[i]) > -3) != (Db(h, dense[i - 1]) > -3))
            crossings.push_back(dense[i]);
        if (!crossings.empty() && dense[i] < c.f3 && Db(h, dense[i]) < lowest) {
            lowest = Db(h, dense[i]);
            where = dense[i];
        }
    }
    ASSERT_EQ(crossings.size(), 3u);
    EXPECT_NEAR(c.f3, crossings.back(), crossings.back() * 1e-4);
    EXPECT_LT(c.sagDb, -3.0);
    EXPECT_NEAR(c.sagDb, lowest, 1e-6);
    EXPECT_NEAR(c.sagF, where, where * 1e-3);

    // One crossing, no sag.
    const Cutoffs plain = FindCutoffs(ClosedDesign(), LogSweep(10, 1000, 200));
    EXPECT_TRUE(std::isnan(plain.sagDb));
    EXPECT_TRUE(std::isnan(plain.sagF));
}

TEST(SimVent, LengthIsTheEnclosureWindowsForOneVent)
{
    Box box{BoxKind::Vented, 50, 29.69, 24, 1, inf};
    // 29831 × 24 / (29.69² × 50) − 0.91 √24
    EXPECT_NEAR(VentLength(box), 29831.0 * 24 / (29.69 * 29.69 * 50) - 0.91 * std::sqrt(24.0), 1e-9);
    box.vents = 2;
    EXPECT_NEAR(VentLength(box), 29831.0 * 48 / (29.69 * 29.69 * 50) - 0.91 * std::sqrt(24.0), 1e-9);
}

} // namespace
