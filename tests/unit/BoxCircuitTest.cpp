// The passive-radiator and bandpass boxes and driver arrays against a lumped acoustic
// circuit worked here, frequency by frequency, from the physical equations of each part
// (continuity in each chamber, force on each moving mass), solved as a linear system with
// no polynomial; and against the published closed forms and limits of each box.

#include "core/sim/Bandpass.h"
#include "core/sim/BoxImpedance.h"
#include "core/sim/Boxes.h"
#include "core/sim/Design.h"
#include "core/sim/DriverArray.h"
#include "core/sim/PassiveRadiator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

using namespace sim;
using cd = std::complex<double>;
constexpr double pi = std::numbers::pi;
constexpr double inf = std::numeric_limits<double>::infinity();
const cd j(0, 1);
// Air as the excursion constant states it: 1.416 Pa at 1 m from 0.188 m³/s² of Sd y f².
const double rho = 1.416 / (2 * pi * 0.188);
const double rhoC2 = rho * 343.2 * 343.2;

/// Solves A x = b by Gaussian elimination with partial pivoting.
std::vector<cd> Solve(std::vector<std::vector<cd>> A, std::vector<cd> b)
{
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::abs(A[i][k]) > std::abs(A[pivot][k]))
                pivot = i;
        std::swap(A[k], A[pivot]);
        std::swap(b[k], b[pivot]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const cd m = A[i][k] / A[k][k];
            for (std::size_t c = k; c < n; ++c)
                A[i][c] -= m * A[k][c];
            b[i] -= m * b[k];
        }
    }
    std::vector<cd> x(n);
    for (std::size_t i = n; i-- > 0;) {
        cd sum = b[i];
        for (std::size_t c = i + 1; c < n; ++c)
            sum -= A[i][c] * x[c];
        x[i] = sum / A[i][i];
    }
    return x;
}

/// The driver's own acoustic elements from fs, Qts and Vas (litres): Cas, Mas, Rat.
struct Cone {
    double Cas, Mas, Rat;
};
Cone ConeOf(double fs, double Qts, double VasL)
{
    const double ws = 2 * pi * fs;
    const double Cas = VasL / 1000 / rhoC2;
    return {Cas, 1 / (ws * ws * Cas), 1 / (ws * Qts * Cas)};
}

/// Volume velocities of a circuit's parts for the driving pressure pg = 1, each times
/// jω Mas: on the reference of the driver in an infinite baffle.
struct Flows {
    cd radiated, cone, vent, rearVent, radiator;
    cd load; ///< pressure on the cone's back minus its front per unit of cone flow
};

/// The passive-radiator box. Unknowns: cone flow Ud (outward), box pressure p, the
/// radiators' flow Up (outward), the leak's Ul (outward).
///   pg + p = Zd Ud;  jω Cab p = −(Ud + Up + Ul);  p = Zp Up;  p = Ral Ul.
Flows RadiatorCircuit(double f, const Cone& c, double VbL, double Sp, double Mmp, double Cmp, double Rmp, int n,
                      double Rleak)
{
    const double w = 2 * pi * f;
    const double Cab = VbL / 1000 / rhoC2;
    const cd Zd = c.Rat + j * w * c.Mas + 1.0 / (j * w * c.Cas);
    const cd Zp = (j * w * Mmp + Rmp + 1.0 / (j * w * Cmp)) / (Sp * Sp) / double(n);
    const double Gl = std::isinf(Rleak) ? 0 : 1 / Rleak;
    const std::vector<std::vector<cd>> A{{Zd, -1.0, 0.0, 0.0},
                                         {1.0, j * w * Cab, 1.0, 1.0},
                                         {0.0, 1.0, -Zp, 0.0},
                                         {0.0, Gl, 0.0, -1.0}};
    const std::vector<cd> x = Solve(A, {1.0, 0.0, 0.0, 0.0});
    const cd k = j * w * c.Mas;
    Flows out{};
    out.cone = k * x[0];
    out.radiator = k * x[2];
    out.radiated = k * (x[0] + x[2] + x[3]);
    // With the cone driven by a unit flow instead: p = −1 / (jω Cab + 1/Zp + Gl).
    out.load = 1.0 / (j * w * Cab + 1.0 / Zp + Gl);
    return out;
}

/// A bandpass box. Unknowns: Ud (into the front chamber), pf, pr, the vents' outward
/// flows Uf and Ur, the leaks' Lf and Lr (inside the box):
///   pg + pr − pf = Zd Ud;  jω Cf pf = Ud − Uf − Lf;  jω Cr pr = −Ud − Ur − Lr;
///   pf = jω Mf Uf (or Uf = 0);  pr = jω Mr Ur (or Ur = 0);  Lf = Gf pf;  Lr = Gr pr.
struct Chambers {
    double VfL, fb, qlf, VrL, fr, qlr; ///< fr 0: closed
};
Flows BandpassCircuit(double f, const Cone& c, const Chambers& b)
{
    const double w = 2 * pi * f;
    const double Cf = b.VfL / 1000 / rhoC2, Cr = b.VrL / 1000 / rhoC2;
    // A vent tuned with its chamber to fb has the mass 1 / (ωb² C); QL = ωb C Ral.
    const auto vent = [&](double fb, double C) { return fb > 0 ? 1.0 / (j * w / (std::pow(2 * pi * fb, 2) * C)) : cd(0); };
    const auto leak = [](double fb, double C, double ql) { return fb > 0 && !std::isinf(ql) ? 2 * pi * fb * C / ql : 0.0; };
    const cd Zd = c.Rat + j * w * c.Mas + 1.0 / (j * w * c.Cas);
    // x = Ud, pf, pr, Uf, Ur, Lf, Lr
    const std::vector<std::vector<cd>> A{
        {Zd, 1.0, -1.0, 0.0, 0.0, 0.0, 0.0},
        {-1.0, j * w * Cf, 0.0, 1.0, 0.0, 1.0, 0.0},
        {1.0, 0.0, j * w * Cr, 0.0, 1.0, 0.0, 1.0},
        {0.0, vent(b.fb, Cf), 0.0, -1.0, 0.0, 0.0, 0.0},
        {0.0, 0.0, vent(b.fr, Cr), 0.0, -1.0, 0.0, 0.0},
        {0.0, leak(b.fb, Cf, b.qlf), 0.0, 0.0, 0.0, -1.0, 0.0},
        {0.0, 0.0, leak(b.fr, Cr, b.qlr), 0.0, 0.0, 0.0, -1.0}};
    const std::vector<cd> x = Solve(A, {1.0, 0, 0, 0, 0, 0, 0});
    const cd k = j * w * c.Mas;
    Flows out{};
    out.cone = k * x[0];
    out.vent = k * x[3];
    out.rearVent = k * x[4];
    out.radiated = k * (x[3] + x[4]);
    const auto chamber = [&](double fb, double C, double ql) {
        return 1.0 / (j * w * C + vent(fb, C) + leak(fb, C, ql));
    };
    out.load = chamber(b.fb, Cf, b.qlf) + chamber(b.fr, Cr, b.qlr);
    return out;
}

/// The circuit's group delay, −dφ/dω, by a central difference of its phase.
template <class F>
double DelayOf(F flowAt, double f)
{
    const double h = f * 1e-6;
    const double dphi = std::arg(flowAt(f + h) / flowAt(f - h));
    return -dphi / (2 * pi * 2 * h);
}

double Db(cd value) { return 20 * std::log10(std::abs(value)); }

/// The engine's RMS flow of a part whose level is F, at 1 W of an S dB driver, in m³/s:
/// 0.188 m³/s² of Sd y f² at 97 dB, so 2π 0.188 |F| / f at S = 97.
double Flow97(cd F, double f) { return 2 * pi * 0.188 * std::abs(F) / f; }

Design BaseDesign(double fs, double Qts, double Vas)
{
    Design d;
    d.driver = {fs, Qts, Vas, 200, 97, 8, 500, 8};
    return d;
}

struct RadiatorCase {
    const char* name;
    double fs, Qts, Vas, Vb;
    double Sd, Mms, Cms, Qms, added;
    int count;
    double ql;
};
const RadiatorCase radiatorCases[] = {
    {"12-inch radiator, loss-free", 30, 0.38, 120, 60, 500, 150, 0.35, inf, 0, 1, inf},
    {"two radiators, Qmp and leak", 25, 0.45, 80, 50, 350, 90, 0.5, 8, 40, 2, 7},
    {"heavy radiator, low Q driver", 40, 0.25, 30, 20, 220, 60, 0.2, 15, 30, 1, 15},
};

TEST(PassiveRadiator, EveryQuantityMatchesTheCircuit)
{
    for (const RadiatorCase& rc : radiatorCases) {
        SCOPED_TRACE(rc.name);
        Design d = BaseDesign(rc.fs, rc.Qts, rc.Vas);
        d.box.kind = BoxKind::PassiveRadiator;
        d.box.Vb = rc.Vb;
        d.box.ql = rc.ql;
        d.box.radiator = {rc.Sd, rc.Mms, rc.Cms, 0, rc.Qms, 10, rc.added, rc.count};
        const Cone cone = ConeOf(rc.fs, rc.Qts, rc.Vas);
        const double Sp = rc.Sd * 1e-4, M0 = rc.Mms * 1e-3, M = M0 + rc.added * 1e-3, Cmp = rc.Cms * 1e-3;
        const double Rmp = std::isinf(rc.Qms) ? 0 : 1 / (rc.Qms * std::sqrt(Cmp / M0));
        // QL refers to fB: the radiators' mass on the box air.
        const double Cab = rc.Vb / 1000 / rhoC2;
        const double Map = M / (rc.count * Sp * Sp);
        const double fB = 1 / (2 * pi * std::sqrt(Map * Cab));
        const double Rleak = rc.ql / (2 * pi * fB * Cab);
        const auto circuit = [&](double f) { return RadiatorCircuit(f, cone, rc.Vb, Sp, M, Cmp, Rmp, rc.count, Rleak); };
        const RadiatorTuning t = RadiatorTuningOf(d.box.radiator, rc.Vb);
        EXPECT_NEAR(t.fB, fB, fB * 1e-12);
        const std::vector<double> sweep = LogSweep(5, 500, 60);
        const std::vector<Point> points = Simulate(d, sweep);
        for (std::size_t i = 0; i < sweep.size(); ++i) {
            const double f = sweep[i];
            const Flows c = circuit(f);
            const Point& p = points[i];
            EXPECT_NEAR(p.response, Db(c.radiated), 1e-9) << f;
            EXPECT_NEAR(p.groupDelay, 1000 * DelayOf([&](double g) { return circuit(g).radiated; }, f),
                        1e-6 * std::max(1.0, std::abs(p.groupDelay))) << f;
            const double w = 2 * pi * f;
            EXPECT_NEAR(p.excursion, std::sqrt(2.0) * Flow97(c.cone, f) / (0.05 * w) * 1000, 1e-9 * p.excursion) << f;
            EXPECT_NEAR(p.radiatorExcursion, std::sqrt(2.0) * Flow97(c.radiator, f) / (rc.count * Sp * w) * 1000,
                        1e-9 * p.radiatorExcursion) << f;
        }
    }
}

TEST(PassiveRadiator, SmallsRelationsAndLimits)
{
    const RadiatorCase& rc = radiatorCases[0];
    Design d = BaseDesign(rc.fs, rc.Qts, rc.Vas);
    d.box.kind = BoxKind::PassiveRadiator;
    d.box.Vb = rc.Vb;
    d.box.radiator = {rc.Sd, rc.Mms, rc.Cms, 0, inf, 10, 0, 1};
    const RadiatorTuning t = RadiatorTuningOf(d.box.radiator, rc.Vb);
    // fB² = δ fP², and the notch: the output vanishes at fP.
    EXPECT_NEAR(t.fB * t.fB, t.delta * t.fP * t.fP, 1e-9);
    EXPECT_LT(Simulate(d, {t.fP})[0].response, -200);
    // The radiator's free resonance fs gives the same compliance as Cms.
    PassiveRadiator byFs = d.box.radiator;
    byFs.Cms = 0;
    byFs.fs = 1 / (2 * pi * std::sqrt(rc.Mms * 1e-3 * rc.Cms * 1e-3));
    EXPECT_NEAR(RadiatorTuningOf(byFs, rc.Vb).fP, t.fP, 1e-9);
    // Far below, the cone's volume displacement divides between the box air and the
    // radiator's suspension in proportion to their compliances: N Sp xp = Sd x δ/(1+δ).
    const Point low = Simulate(d, {0.05})[0];
    EXPECT_NEAR(rc.Sd * low.radiatorExcursion / (500 * low.excursion), t.delta / (1 + t.delta), 1e-5);

    // No suspension (Cms → ∞) at the mass of a vent tuned to fB: the vented box. Added mass
    // keeps fB of the 2 cm² radiator-sized vent.
    Design soft = d;
    soft.box.radiator.Cms = 1e9;
    Design vented = d;
    vented.box.kind = BoxKind::Vented;
    vented.box.fb = RadiatorTuningOf(soft.box.radiator, rc.Vb).fB;
    vented.box.Sb = rc.Sd;
    // Infinitely stiff (Cms → 0): the closed box.
    Design stiff = d;
    stiff.box.radiator.Cms = 1e-12;
    Design closed = d;
    closed.box.kind = BoxKind::Closed;
    for (double f : LogSweep(5, 500, 30)) {
        const Point a = Simulate(soft, {f})[0], b = Simulate(vented, {f})[0];
        EXPECT_NEAR(a.response, b.response, 1e-6) << f;
        EXPECT_NEAR(a.excursion, b.excursion, 1e-6 * b.excursion) << f;
        EXPECT_NEAR(a.radiatorExcursion * rc.Sd * 2 * pi * f / 1000, b.ventSpeed * rc.Sd, 1e-6 * b.ventSpeed * rc.Sd) << f;
        EXPECT_NEAR(Simulate(stiff, {f})[0].response, Simulate(closed, {f})[0].response, 1e-6) << f;
    }
}

TEST(PassiveRadiator, ItsXmaxIsAFourthLimit)
{
    Design d = BaseDesign(30, 0.38, 120);
    d.box.kind = BoxKind::PassiveRadiator;
    d.box.Vb = 60;
    d.box.radiator = {500, 150, 0.35, 0, inf, 2, 0, 1}; // a radiator with little travel
    const RadiatorTuning t = RadiatorTuningOf(d.box.radiator, d.box.Vb);
    std::vector<std::string> missing;
    const std::vector<Limit> limits = AvailableLimits(d, missing);
    EXPECT_NE(std::find(limits.begin(), limits.end(), Limit::RadiatorXmax), limits.end());
    // Near fB the radiator moves most and the cone least.
    const Point p = Simulate(d, {t.fB})[0];
    EXPECT_EQ(p.limit, Limit::RadiatorXmax);
    EXPECT_STREQ(LimitName(p.limit), "pr-xmax");
    EXPECT_NEAR(p.radiatorExcursion * std::sqrt(p.maxPower / d.powerW), 2.0, 1e-9);
    d.box.radiator.Xmax = 0;
    missing.clear();
    AvailableLimits(d, missing);
    EXPECT_NE(std::find(missing.begin(), missing.end(), "radiator Xmax"), missing.end());
}

TEST(PassiveRadiator, ImpedanceMatchesTheCircuit)
{
    const RadiatorCase& rc = radiatorCases[1];
    Design d = BaseDesign(rc.fs, rc.Qts, rc.Vas);
    d.box.kind = BoxKind::PassiveRadiator;
    d.box.Vb = rc.Vb;
    d.box.ql = rc.ql;
    d.box.radiator = {rc.Sd, rc.Mms, rc.Cms, 0, rc.Qms, 10, rc.added, rc.count};
    const VoiceCoil coil{5.6, 0.8};
    const Suspension s{rc.Qts * 6 / 5, 6, rc.fs}; // Qts = Qes Qms / (Qes + Qms)
    const Cone cone = ConeOf(rc.fs, rc.Qts, rc.Vas);
    const double Sp = rc.Sd * 1e-4, M0 = rc.Mms * 1e-3, M = M0 + rc.added * 1e-3, Cmp = rc.Cms * 1e-3;
    const double Rmp = 1 / (rc.Qms * std::sqrt(Cmp / M0));
    const double Cab = rc.Vb / 1000 / rhoC2;
    const double fB = 1 / (2 * pi * std::sqrt(M / (rc.count * Sp * Sp) * Cab));
    const double Ras = 1 / (2 * pi * rc.fs * s.Qms * cone.Cas);
    const double Res = coil.Re * s.Qms / s.Qes;
    for (double f : LogSweep(5, 500, 40)) {
        const double w = 2 * pi * f;
        const Flows c = RadiatorCircuit(f, cone, rc.Vb, Sp, M, Cmp, Rmp, rc.count, rc.ql / (2 * pi * fB * Cab));
        // Bl² / (Sd² Za) = Res Ras / Za over the cone's own elements and the box's load.
        const cd Za = Ras + j * w * cone.Mas + 1.0 / (j * w * cone.Cas) + c.load;
        const cd expected = coil.Re + j * w * 0.8e-3 + Res * Ras / Za;
        EXPECT_NEAR(std::abs(DesignImpedance(f, coil, s, d) - expected), 0, 1e-9 * std::abs(expected)) << f;
    }
}

struct BandpassCase {
    const char* name;
    double fs, Qts, Vas;
    Chambers box;
};
const BandpassCase bandpassCases[] = {
    {"4th, loss-free", 28, 0.35, 110, {60, 55, inf, 40, 0, inf}},
    {"4th, QL 7", 35, 0.42, 60, {30, 70, 7, 20, 0, inf}},
    {"6th, loss-free", 28, 0.35, 110, {40, 80, inf, 50, 40, inf}},
    {"6th, QL 10", 22, 0.5, 200, {70, 60, 10, 90, 30, 10}},
};

Design BandpassDesign(const BandpassCase& bc)
{
    Design d = BaseDesign(bc.fs, bc.Qts, bc.Vas);
    d.box.kind = bc.box.fr > 0 ? BoxKind::Bandpass6 : BoxKind::Bandpass4;
    d.box.Vb = bc.box.VfL;
    d.box.fb = bc.box.fb;
    d.box.ql = bc.box.qlf;
    d.box.Sb = 40;
    d.box.Vr = bc.box.VrL;
    d.box.fr = bc.box.fr;
    d.box.rearSb = 30;
    d.box.rearVents = 2;
    return d;
}

TEST(Bandpass, EveryQuantityMatchesTheCircuit)
{
    for (const BandpassCase& bc : bandpassCases) {
        SCOPED_TRACE(bc.name);
        const Design d = BandpassDesign(bc);
        const Cone cone = ConeOf(bc.fs, bc.Qts, bc.Vas);
        const auto circuit = [&](double f) { return BandpassCircuit(f, cone, bc.box); };
        const std::vector<double> sweep = LogSweep(5, 1000, 60);
        const std::vector<Point> points = Simulate(d, sweep);
        for (std::size_t i = 0; i < sweep.size(); ++i) {
            const double f = sweep[i];
            const Flows c = circuit(f);
            const Point& p = points[i];
            EXPECT_NEAR(p.response, Db(c.radiated), 1e-9) << f;
            EXPECT_NEAR(p.groupDelay, 1000 * DelayOf([&](double g) { return circuit(g).radiated; }, f),
                        1e-6 * std::max(1.0, std::abs(p.groupDelay))) << f;
            EXPECT_NEAR(p.excursion, std::sqrt(2.0) * Flow97(c.cone, f) / (0.05 * 2 * pi * f) * 1000,
                        1e-9 * p.excursion) << f;
            EXPECT_NEAR(p.ventSpeed, std::sqrt(2.0) * Flow97(c.vent, f) / 0.004, 1e-9 * p.ventSpeed) << f;
            if (bc.box.fr > 0)
                EXPECT_NEAR(p.rearVentSpeed, std::sqrt(2.0) * Flow97(c.rearVent, f) / 0.006, 1e-9 * p.rearVentSpeed) << f;
            else
                EXPECT_TRUE(std::isnan(p.rearVentSpeed));
        }
        // The impedance through the same circuit's load on the cone.
        const VoiceCoil coil{3.2, 0};
        const Suspension s{bc.Qts * 5 / 4, 5, bc.fs};
        const double Ras = 1 / (2 * pi * bc.fs * s.Qms * cone.Cas);
        for (double f : {7.0, 31.0, 55.5, 140.0}) {
            const double w = 2 * pi * f;
            const cd Za = Ras + j * w * cone.Mas + 1.0 / (j * w * cone.Cas) + circuit(f).load;
            const cd expected = coil.Re + coil.Re * s.Qms / s.Qes * Ras / Za;
            EXPECT_NEAR(std::abs(DesignImpedance(f, coil, s, d) - expected), 0, 1e-9 * std::abs(expected)) << f;
        }
    }
}

TEST(Bandpass, FourthOrderClosedForms)
{
    // The published response (diysubwoofers.org, "4th Order Bandpass Systems: Frequency
    // Response Calculations"): with F in Hz, Ff the front tuning,
    //   A = F⁴/Ff², B = (1/Ql + (Fs/Ff)/Qts)/Ff F³,
    //   C = (((1 + Vas/Vr + Vas/Vf) Fs/Ff + (1/Qts)/Ql) Fs/Ff + 1) F²,
    //   D = (1/Qts + (Fs/Ff)/Ql (Vas/Vr + 1)) Fs F,  E = (Vas/Vr + 1) Fs²,
    //   |G| = F² / √((A − C + E)² + (D − B)²).
    for (const BandpassCase& bc : {bandpassCases[0], bandpassCases[1]}) {
        SCOPED_TRACE(bc.name);
        const Design d = BandpassDesign(bc);
        const double Fs = bc.fs, Ff = bc.box.fb, Ql = bc.box.qlf, Qts = bc.Qts;
        const double ar = bc.Vas / bc.box.VrL, af = bc.Vas / bc.box.VfL;
        for (double F : LogSweep(5, 1000, 40)) {
            const double A = std::pow(F, 4) / (Ff * Ff);
            const double B = (1 / Ql + (Fs / Ff) / Qts) / Ff * F * F * F;
            const double C = (((1 + ar + af) * Fs / Ff + (1 / Qts) / Ql) * Fs / Ff + 1) * F * F;
            const double D = (1 / Qts + (Fs / Ff) / Ql * (ar + 1)) * Fs * F;
            const double E = (ar + 1) * Fs * Fs;
            const double expected = 20 * std::log10(F * F / std::hypot(A - C + E, D - B));
            EXPECT_NEAR(Simulate(d, {F})[0].response, expected, 1e-9) << F;
        }
    }
    // Loss-free, the gain at fb is (fb/fs)² Vf/Vas; with fb = fc = fs √(1 + Vas/Vr) the
    // response is symmetric in log f about √(fc fb) = fc.
    BandpassCase bc = bandpassCases[0];
    bc.box.fb = bc.fs * std::sqrt(1 + bc.Vas / bc.box.VrL);
    const Design d = BandpassDesign(bc);
    EXPECT_NEAR(Simulate(d, {bc.box.fb})[0].response, 20 * std::log10(std::pow(bc.box.fb / bc.fs, 2) * bc.box.VfL / bc.Vas), 1e-9);
    for (double k : {1.1, 1.5, 2.0, 4.0, 10.0})
        EXPECT_NEAR(Simulate(d, {bc.box.fb * k})[0].response, Simulate(d, {bc.box.fb / k})[0].response, 1e-9) << k;
    // ... so its −3 dB points lie symmetric about the peak.
    const Cutoffs c = FindCutoffs(d, LogSweep(5, 1000, 200));
    EXPECT_NEAR(c.peak, bc.box.fb, 1e-6 * bc.box.fb);
    EXPECT_NEAR(c.f3Low * c.f3High, bc.box.fb * bc.box.fb, 1e-6 * bc.box.fb * bc.box.fb);
    EXPECT_NEAR(Simulate(d, {c.f3Low})[0].response, c.peakDb - 3, 1e-9);
    EXPECT_TRUE(std::isnan(c.f3));
}

TEST(Bandpass, SixthOrderWithItsRearTuningGoneIsTheFourth)
{
    const BandpassCase& bc = bandpassCases[1];
    Design fourth = BandpassDesign(bc);
    Design sixth = fourth;
    sixth.box.kind = BoxKind::Bandpass6;
    sixth.box.fr = 1e-9;
    for (double f : LogSweep(5, 1000, 30)) {
        const Point a = Simulate(fourth, {f})[0], b = Simulate(sixth, {f})[0];
        EXPECT_NEAR(a.response, b.response, 1e-9) << f;
        EXPECT_NEAR(a.excursion, b.excursion, 1e-9 * a.excursion) << f;
    }
}

TEST(Bandpass, StartingDesignGivesThePublishedCutoffsAndGain)
{
    // The 4th-order procedure at S = 0.7 (no ripple): the box it gives, worked by the
    // engine, has the procedure's −3 dB points fl and fh and its gain Pa at the peak.
    for (double gain : {0.0, 3.0, 6.0}) {
        const BandpassStart start = Bandpass4Start(30, 0.3, 100, gain);
        ASSERT_TRUE(start.ok);
        Design d = BaseDesign(30, 0.3, 100);
        d.box.kind = BoxKind::Bandpass4;
        d.box.Vb = start.Vf;
        d.box.Vr = start.Vr;
        d.box.fb = start.fb;
        const Cutoffs c = FindCutoffs(d, LogSweep(5, 2000, 200));
        EXPECT_NEAR(c.f3Low, start.fl, start.fl * 0.01) << gain;
        EXPECT_NEAR(c.f3High, start.fh, start.fh * 0.01) << gain;
        EXPECT_NEAR(c.peakDb, gain, 0.1) << gain;
    }
    EXPECT_FALSE(Bandpass4Start(30, 0.8, 100).ok); // Qts above the chamber's Q
}

TEST(DriverArrays, NDriversInNTimesTheBoxAreOneDriver)
{
    Design one = BaseDesign(30, 0.38, 120);
    one.box = {BoxKind::Vented, 60, 32, 50, 1, 7};
    one.powerW = 8; // 8 V into 8 ohm
    for (int n : {2, 3, 4}) {
        for (Wiring wiring : {Wiring::Parallel, Wiring::Series}) {
            Design many = one;
            many.drivers = {n, wiring, false};
            many.driver = ArrayDriver(one.driver, many.drivers);
            many.box.Vb = one.box.Vb * n;
            many.box.Sb = one.box.Sb * n;
            // Each driver at 1/N of the voltage: in parallel the array at V/N, in series at V.
            const double volts = wiring == Wiring::Parallel ? 8.0 / n : 8.0;
            many.powerW = volts * volts / many.driver.Znom;
            for (double f : {10.0, 25.0, 32.0, 60.0, 300.0}) {
                const Point a = Simulate(one, {f})[0], b = Simulate(many, {f})[0];
                EXPECT_NEAR(b.spl, a.spl, 1e-9) << n << " " << f;
                EXPECT_NEAR(b.excursion, a.excursion / n, 1e-9 * a.excursion) << n << " " << f;
                EXPECT_NEAR(b.ventSpeed, a.ventSpeed / n, 1e-9 * a.ventSpeed) << n << " " << f; // N times the vent area
            }
        }
        // The same power into either wiring: the same response, N² apart in impedance,
        // the passband at S + 10 lg(N P).
        Design parallel = one, series = one;
        parallel.drivers = {n, Wiring::Parallel, false};
        series.drivers = {n, Wiring::Series, false};
        parallel.driver = ArrayDriver(one.driver, parallel.drivers);
        series.driver = ArrayDriver(one.driver, series.drivers);
        const Point top = Simulate(parallel, {20000.0})[0];
        EXPECT_NEAR(top.spl - top.response, 97 + 10 * std::log10(n * 8.0), 1e-9);
        EXPECT_NEAR(top.response, 0, 0.01);
        EXPECT_EQ(Simulate(parallel, {40.0})[0].spl, Simulate(series, {40.0})[0].spl);
        EXPECT_DOUBLE_EQ(parallel.driver.Pmax, 200.0 * n);
        const VoiceCoil coil{6, 0.5};
        const Suspension s{0.45, 2.4, 30};
        for (double f : {20.0, 45.0, 200.0})
            EXPECT_NEAR(std::abs(DesignImpedance(f, coil, s, series) / DesignImpedance(f, coil, s, parallel)),
                        double(n * n), 1e-12 * n * n);
    }
}

TEST(DriverArrays, AnIsobaricPairInHalfTheBoxIsOneDriver)
{
    Design one = BaseDesign(30, 0.38, 120);
    one.box = {BoxKind::Closed, 60, 0, 0, 1, inf};
    const double volts = 2.83;
    one.powerW = volts * volts / one.driver.Znom;
    for (Wiring wiring : {Wiring::Parallel, Wiring::Series}) {
        Design pair = one;
        pair.drivers = {1, wiring, true};
        pair.driver = ArrayDriver(one.driver, pair.drivers);
        pair.box.Vb = 30;
        pair.powerW = volts * volts / pair.driver.Znom;
        // In parallel at the same voltage the pair is the one driver; in series each coil
        // takes half the voltage: 6 dB down, the cones moving half as far.
        const double down = wiring == Wiring::Parallel ? 1.0 : 0.5;
        for (double f : {10.0, 40.0, 200.0}) {
            const Point a = Simulate(one, {f})[0], b = Simulate(pair, {f})[0];
            EXPECT_NEAR(b.spl, a.spl + 20 * std::log10(down), 1e-9) << f;
            EXPECT_NEAR(b.excursion, a.excursion * down, 1e-9 * a.excursion) << f;
        }
        const VoiceCoil coil{6, 0.5};
        const Suspension s{0.45, 2.4, 30};
        Design single = one;
        single.box.Vb = 30;
        single.driver.Vas = 60; // the pair's α in 30 l
        EXPECT_NEAR(std::abs(DesignImpedance(50, coil, s, pair) / DesignImpedance(50, coil, s, single)),
                    wiring == Wiring::Parallel ? 0.5 : 2.0, 1e-12);
    }
}

TEST(DriverArrays, DualVoiceCoilsDifferOnlyInTheImpedance)
{
    Design base = BaseDesign(30, 0.38, 120);
    base.box = {BoxKind::Closed, 60, 0, 0, 1, inf};
    const VoiceCoil coil{3.0, 0.4}; // each coil's
    const Suspension s{0.45, 2.4, 30};
    const std::complex<double> one = ClosedBoxImpedance(70, coil, s, 120, 60);
    for (Wiring wiring : {Wiring::Parallel, Wiring::Series}) {
        Design dvc = base;
        dvc.drivers.dualCoil = true;
        dvc.drivers.coilWiring = wiring;
        dvc.driver = ArrayDriver(base.driver, dvc.drivers);
        // Re/2 and Bl in parallel, 2 Re and 2 Bl in series: the coil's impedance halved or
        // doubled, the response at the same power unchanged.
        const double k = wiring == Wiring::Parallel ? 0.5 : 2.0;
        EXPECT_DOUBLE_EQ(dvc.driver.Znom, 8 * k);
        EXPECT_NEAR(std::abs(DesignImpedance(70, coil, s, dvc) - k * one), 0, 1e-12 * std::abs(one));
        for (double f : {15.0, 50.0, 400.0}) {
            EXPECT_EQ(Simulate(dvc, {f})[0].spl, Simulate(base, {f})[0].spl) << f;
            EXPECT_EQ(Simulate(dvc, {f})[0].excursion, Simulate(base, {f})[0].excursion) << f;
        }
    }
}

} // namespace
