// Parameters measured from sweeps made here from known parameters, each point solved as
// the driver's lumped circuit (Re, the lossy coil, and Bl^2 over the mechanical impedance
// Rms + j w Mms + 1 / (j w Cms kappa) of the cone, with the test box's air and losses),
// at 96 and at 10 points an octave with 0.5 % noise; and from real published sweeps.

#include "core/sim/Measure.h"

#include "core/NumberText.h"
#include "core/curves/CurveText.h"
#include "core/sim/Absorption.h"
#include "core/sim/SmallSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>

namespace {

constexpr double pi = std::numbers::pi;
const std::complex<double> j{0, 1};

struct Coil {
    double Le = 0, L2 = 0, R2 = 0;         // LR-2: H, H, ohm
    double Kr = 0, Xr = 0, Ki = 0, Xi = 0; // Wright
};

struct Known {
    double Re, Mms, Cms, Bl, Rms, Sd; // ohm, g, mm/N, T m, kg/s, cm2
    Coil coil;
    double creep = 0;
    double fs() const { return sim::FsFromMechanics(Mms, Cms); }
    // The mechanical Q the impedance peak shows: Rms and, at fs, the creep's loss, the real
    // part of 1 / (j w Cms kappa) there, omega_s Mms Im(1 / kappa).
    double Qms() const
    {
        const double w = 2 * pi * fs();
        const std::complex<double> kappa = 1.0 - creep * std::log10(j);
        return w * Mms * 1e-3 / (Rms + w * Mms * 1e-3 * (1.0 / kappa).imag());
    }
    double Qes() const { return 2 * pi * fs() * Mms * 1e-3 * Re / (Bl * Bl); }
    double Qts() const { return sim::QtsFromQ(Qes(), Qms()); }
    double Vas() const { return sim::VasFromCompliance(Sd, Cms); }
};

std::complex<double> CoilImpedance(double f, const Coil& c)
{
    const double w = 2 * pi * f;
    if (c.Ki > 0)
        return c.Kr * std::pow(w, c.Xr) + j * c.Ki * std::pow(w, c.Xi);
    return j * w * c.Le + (c.R2 > 0 ? j * w * c.L2 * c.R2 / (c.R2 + j * w * c.L2) : 0.0);
}

// The box of Vb litres as the cone sees it: its compliance Cab / Sd^2 and, for Qa, the
// mechanical resistance Ra = wc Mms / Qa of its absorption, 1 / Qmc' = 1 / Qmc + 1 / Qa.
std::complex<double> Point(double f, const Known& d, double addedMass, double Vb, double Qa)
{
    const double w = 2 * pi * f;
    const double Mms = (d.Mms + addedMass) * 1e-3;
    const std::complex<double> kappa = 1.0 - d.creep * std::log10(j * f / d.fs());
    std::complex<double> Zm = d.Rms + j * w * Mms + 1.0 / (j * w * d.Cms * 1e-3 * kappa);
    if (Vb > 0) {
        const double Cmb = Vb * 1e-3 / (sim::airDensity * sim::speedOfSound * sim::speedOfSound) / std::pow(d.Sd * 1e-4, 2);
        const double wc = 1 / std::sqrt(Mms / (1 / (d.Cms * 1e-3) + 1 / Cmb));
        Zm += 1.0 / (j * w * Cmb) + (std::isinf(Qa) ? 0.0 : wc * Mms / Qa);
    }
    return d.Re + CoilImpedance(f, d.coil) + d.Bl * d.Bl / Zm;
}

sim::MeasureSweep Sweep(const Known& d, double perOctave, double noise, unsigned seed, double addedMass = 0,
                        double Vb = 0, double Qa = INFINITY, double from = 10)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0, 1);
    sim::MeasureSweep s;
    int line = 1;
    for (double f = from; f < 20000; f *= std::pow(2, 1 / perOctave)) {
        const std::complex<double> z = Point(f, d, addedMass, Vb, Qa);
        s.points.push_back({f, std::abs(z) * (1 + noise * gauss(random)),
                            (std::arg(z) + noise * gauss(random)) * 180 / pi, ++line});
    }
    return s;
}

void ExpectWithin(double measured, double expected, double fraction, const char* what)
{
    EXPECT_NEAR(measured, expected, std::abs(expected) * fraction) << what;
}

// A 6.5" woofer with an LR-2 coil, a 10" with Wright's (|Z| 230 ohm at 20 kHz over a
// 43 ohm resonance peak), and a 12" whose suspension creeps.
const Known lr2Woofer{6.0, 15, 0.8, 6.5, 1.0, 133, {0.45e-3, 1.1e-3, 9}};
const Known wright10{3.4, 62, 0.45, 11, 3.0, 330, {0, 0, 0, 0.035, 0.7, 0.055, 0.7}};
const Known creeping12{5.8, 90, 0.3, 14, 2.0, 500, {0.9e-3, 2.5e-3, 6}, 0.08};

TEST(Measure, SyntheticSweepsOfLossyCoilsGiveTheirParametersBackWithoutRe)
{
    const struct {
        const char* name;
        Known driver;
        bool box;
    } cases[] = {
        {"LR-2 coil, added mass", lr2Woofer, false},
        {"LR-2 coil, test box", lr2Woofer, true},
        {"Wright coil, added mass", wright10, false},
        {"Wright coil, test box", wright10, true},
        {"creeping suspension, added mass", creeping12, false},
    };
    for (const auto& c : cases)
        for (const double perOctave : {96.0, 10.0})
            for (const unsigned seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(c.name + std::string(", ") + std::to_string(int(perOctave)) + " points an octave, seed "
                             + std::to_string(seed));
                const Known& d = c.driver;
                const double tolerance = perOctave < 20 ? 0.04 : 0.03;
                sim::MeasureInput input;
                input.free = Sweep(d, perOctave, 0.005, seed);
                input.closedBox = c.box;
                input.addedMass = c.box ? 0 : 0.6 * d.Mms;
                input.boxVolume = c.box ? 0.7 * d.Vas() : 0;
                input.loaded = Sweep(d, perOctave, 0.005, seed + 10, input.addedMass, input.boxVolume, 12);
                input.Sd = d.Sd;
                sim::MeasuredDriver m;
                std::string error;
                ASSERT_TRUE(sim::MeasureDriver(input, m, error)) << error;
                EXPECT_FALSE(m.ReGiven);
                ExpectWithin(m.fs, d.fs(), 0.01, "fs");
                ExpectWithin(m.Re, d.Re, tolerance, "Re");
                ExpectWithin(m.Qes, d.Qes(), tolerance, "Qes");
                ExpectWithin(m.Qts, d.Qts(), tolerance, "Qts");
                ExpectWithin(m.Qms, d.Qms(), 2 * tolerance, "Qms");
                ExpectWithin(m.Vas, d.Vas(), 0.05, "Vas");
                ExpectWithin(m.Bl, d.Bl, 0.05, "Bl");
                if (c.box) {
                    ASSERT_TRUE(m.Qa.has_value());
                    ExpectWithin(*m.Qa, 12, 0.08, "Qa");
                }
                EXPECT_LT(m.freeFit.rms, 0.012) << "the model kept fits to about the noise";
            }
}

TEST(Measure, ASweepFromOneHertzGivesReFromItsBottom)
{
    // The creeping 12" and the LR-2 6.5" from 1 Hz: Re where the coil and the suspension
    // add nothing, the creep's and the coil's resistance rising from 0 above it.
    for (const Known* d : {&creeping12, &lr2Woofer})
        for (const unsigned seed : {1u, 2u}) {
            sim::MeasureInput input;
            input.free = Sweep(*d, 24, 0.005, seed, 0, 0, INFINITY, 1);
            input.loaded = Sweep(*d, 24, 0.005, seed + 5, 0.6 * d->Mms, 0, INFINITY, 1);
            input.addedMass = 0.6 * d->Mms;
            input.Sd = d->Sd;
            sim::MeasuredDriver m;
            std::string error;
            ASSERT_TRUE(sim::MeasureDriver(input, m, error)) << error;
            EXPECT_EQ(m.ReSource, sim::MeasuredDriver::ReFrom::lowEnd);
            ExpectWithin(m.Re, d->Re, 0.01, "Re");
            ExpectWithin(m.Qes, d->Qes(), 0.03, "Qes");
            ExpectWithin(m.Qts, d->Qts(), 0.03, "Qts");
            ExpectWithin(m.fs, d->fs(), 0.01, "fs");
        }
}

TEST(Measure, TheResonanceIsFoundBelowACoilThatRisesAboveIt)
{
    // The 10" with Wright's coil: |Z| rises to some 240 ohm at 20 kHz over its 43 ohm peak.
    sim::MeasureInput input;
    input.free = Sweep(wright10, 24, 0, 1);
    ASSERT_GT(input.free.points.back().magnitude, 200);
    input.loaded = Sweep(wright10, 24, 0, 2, 30);
    input.addedMass = 30;
    input.Sd = wright10.Sd;
    sim::MeasuredDriver m;
    std::string error;
    ASSERT_TRUE(sim::MeasureDriver(input, m, error)) << error;
    ExpectWithin(m.fs, wright10.fs(), 0.005, "fs");
    EXPECT_EQ(m.coil.model, sim::CoilModel::wright);
}

TEST(Measure, TheTestBoxsQaIsTheOneTheClosedBoxImpedanceTakes)
{
    // A box of Qa 8 as zunda-plot --qa draws its impedance: measure gives the 8 back.
    const sim::VoiceCoil coil{6, 0.5, 0, 0};
    const sim::Suspension s{0.45, 5, 40};
    const double Vas = 40, Vb = 20;
    sim::MeasureInput input;
    for (double f = 10; f < 2000; f *= std::pow(2, 1 / 48.0)) {
        const std::complex<double> zf = sim::FreeAirImpedance(f, coil, s);
        const std::complex<double> zb = sim::AbsorbingClosedBoxImpedance(f, coil, s, Vas, Vb, 8);
        input.free.points.push_back({f, std::abs(zf), std::arg(zf) * 180 / pi});
        input.loaded.points.push_back({f, std::abs(zb), std::arg(zb) * 180 / pi});
    }
    input.closedBox = true;
    input.boxVolume = Vb;
    input.Sd = 200;
    sim::MeasuredDriver m;
    std::string error;
    ASSERT_TRUE(sim::MeasureDriver(input, m, error)) << error;
    ASSERT_TRUE(m.Qa.has_value());
    ExpectWithin(*m.Qa, 8, 0.02, "Qa");
    ExpectWithin(m.Vas, Vas, 0.02, "Vas");
}

TEST(Measure, AGivenReIsKeptAndOneAboveTheSweepIsRefused)
{
    const Known& d = lr2Woofer;
    sim::MeasureInput input;
    input.free = Sweep(d, 48, 0.002, 4);
    input.loaded = Sweep(d, 48, 0.002, 5, 10);
    input.addedMass = 10;
    input.Sd = d.Sd;
    input.Re = 6.0;
    sim::MeasuredDriver m;
    std::string error;
    ASSERT_TRUE(sim::MeasureDriver(input, m, error)) << error;
    EXPECT_TRUE(m.ReGiven);
    EXPECT_EQ(m.Re, 6.0);
    ExpectWithin(m.Qes, d.Qes(), 0.02, "Qes");
    input.Re = 1.05 * m.lowestBelowResonance;
    EXPECT_FALSE(sim::MeasureDriver(input, m, error));
    EXPECT_EQ(error.rfind("--re: Re ", 0), 0u) << error;
    EXPECT_NE(error.find("lies above the free-air sweep's least |Z| below its resonance"), std::string::npos) << error;
}

TEST(Measure, MagnitudeAloneIsMeasuredToo)
{
    const Known& d = lr2Woofer;
    sim::MeasureInput input;
    input.free = Sweep(d, 48, 0.002, 6);
    input.loaded = Sweep(d, 48, 0.002, 7, 10);
    for (sim::MeasureSweep* s : {&input.free, &input.loaded})
        s->hasPhase = false;
    input.addedMass = 10;
    input.Sd = d.Sd;
    sim::MeasuredDriver m;
    std::string error;
    ASSERT_TRUE(sim::MeasureDriver(input, m, error)) << error;
    ExpectWithin(m.fs, d.fs(), 0.01, "fs");
    ExpectWithin(m.Qts, d.Qts(), 0.03, "Qts");
    ExpectWithin(m.Re, d.Re, 0.03, "Re");
}

TEST(Measure, ImplausibleInputsAndSweepsAreRefused)
{
    const Known& d = lr2Woofer;
    sim::MeasureInput good;
    good.free = Sweep(d, 24, 0, 1);
    good.loaded = Sweep(d, 24, 0, 1, 10);
    good.addedMass = 10;
    good.Sd = d.Sd;
    sim::MeasureInput kHz = good;
    for (sim::MeasureSweep* s : {&kHz.free, &kHz.loaded})
        for (curves::CurvePoint& p : s->points)
            p.f /= 1000;
    sim::MeasureInput flat = good;
    for (int i = 0; i < 50; ++i)
        flat.free.points[std::size_t(i)] = {20.0 + i, 6.0 + i * 0.1, 10, 5 + i};
    flat.free.points.resize(50);
    const struct {
        const char* name;
        sim::MeasureInput input;
        const char* error;
    } cases[] = {
        {"added mass of 1e300 g", [&] { auto i = good; i.addedMass = 1e300; return i; }(),
         "--added-mass: the added mass must lie above 0 and at most 5000 g"},
        {"no added mass", [&] { auto i = good; i.addedMass = 0; return i; }(), "--added-mass: "},
        {"a box of 1e9 l", [&] { auto i = good; i.closedBox = true; i.boxVolume = 1e9; return i; }(),
         "--box-volume: the test box must hold above 0 and at most 10000 l"},
        {"a cone of 2 m2", [&] { auto i = good; i.Sd = 20000; return i; }(), "--sd: the cone area must lie above 0"},
        {"a sweep in kHz", kHz, "free-air sweep: line "},
        {"no peak", flat, "free-air sweep: line 54: no impedance peak: |Z| is largest at the last point of the sweep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::MeasuredDriver m;
        std::string error;
        EXPECT_FALSE(sim::MeasureDriver(c.input, m, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    sim::MeasuredDriver m;
    std::string error;
    EXPECT_FALSE(sim::MeasureDriver(kHz, m, error));
    EXPECT_NE(error.find("below 5 Hz, where no loudspeaker resonates: are the frequencies in kHz?"), std::string::npos)
        << error;
}

TEST(Measure, AOnePointSpikeIsNoResonance)
{
    // A woofer's sweep from above its resonance up to 500 Hz with one reading of 30 times
    // Re at 380 Hz, as a loose clip gives it: the spike is the largest |Z| but has no width.
    sim::MeasureSweep sweep;
    for (const curves::CurvePoint& p : Sweep(lr2Woofer, 24, 0, 1).points)
        if (p.f > 100 && p.f < 500)
            sweep.points.push_back(p);
    auto spike = std::min_element(sweep.points.begin(), sweep.points.end(),
                                  [](const auto& a, const auto& b) { return std::abs(a.f - 380) < std::abs(b.f - 380); });
    spike->magnitude = 180;
    spike->phase = 0.05;
    spike->line = 65;
    sim::MeasureInput input;
    input.free = sweep;
    input.loaded = sweep;
    input.addedMass = 10;
    input.Sd = 220;
    sim::MeasuredDriver m;
    std::string error;
    EXPECT_FALSE(sim::MeasureDriver(input, m, error));
    EXPECT_EQ(error.rfind("free-air sweep: line 65: ", 0), 0u) << error;
}

std::string FileText(const std::string& name)
{
    std::ifstream in(std::string(ZUNDA_SWEEPS) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

sim::MeasureSweep Read(const std::string& text)
{
    curves::Curve curve;
    std::string error;
    EXPECT_TRUE(curves::ReadCurve(text, curves::CurveKind::impedance, curve, error)) << error;
    return {curve.points, curve.hasPhase};
}

// The same points as a clean .zma: Hz, ohm and degrees, blanks between.
std::string Clean(const sim::MeasureSweep& s)
{
    return curves::CurveFileText(s.points, {"Hz ohm deg"});
}

// As a spreadsheet on a Czech desktop writes it: semicolons, decimal commas, CR LF.
std::string CzechSpreadsheet(const sim::MeasureSweep& s)
{
    std::string text = "Frekvence (Hz);Impedance;Faze (deg)\r\n";
    for (const curves::CurvePoint& p : s.points) {
        std::string line = ShortestText(p.f) + ";" + ShortestText(p.magnitude) + ";" + ShortestText(p.phase);
        std::replace(line.begin(), line.end(), '.', ',');
        text += line + "\r\n";
    }
    return text;
}

sim::MeasuredDriver MeasureLs10(const std::string& freeText, const std::string& loadedText)
{
    sim::MeasureInput input;
    input.free = Read(freeText);
    input.loaded = Read(loadedText);
    input.addedMass = 100; // as the source states: 0.1 kg, Sd 0.0363 m2
    input.Sd = 363;
    sim::MeasuredDriver m;
    std::string error;
    EXPECT_TRUE(sim::MeasureDriver(input, m, error)) << error;
    return m;
}

TEST(Measure, ARealTenInchWithItsAddedMassAndItsFileVariants)
{
    // Dayton Audio LS10-44, measured by A. May (examples/sweeps): a header of words, tabs,
    // CR LF, phase in radians, 1 Hz to 5 kHz in 0.5 Hz steps.
    const std::string free = FileText("dayton-ls10-44-free-air.txt");
    const std::string loaded = FileText("dayton-ls10-44-added-100g.txt");
    ASSERT_FALSE(free.empty());
    const sim::MeasuredDriver m = MeasureLs10(free, loaded);
    const sim::MeasureSweep sweep = Read(free);
    // Where the coil's impedance and the motional part vanish, at 1 Hz, the sweep is
    // resistive: 7.409 ohm at 0.055 rad, 7.398 ohm of resistance.
    const double dc = std::real(std::polar(sweep.points[0].magnitude, sweep.points[0].phase * pi / 180));
    ExpectWithin(m.Re, dc, 0.02, "Re against the sweep's resistance at 1 Hz");
    EXPECT_LT(m.Re, m.lowestBelowResonance);
    // The phase crosses zero at the free-air peak and again, lower, with the mass.
    ExpectWithin(m.fs, 42, 0.03, "fs at the peak of |Z|");
    ExpectWithin(m.loadedFs, 31.5, 0.03, "fs with the mass");
    // The sweep has a wiggle of its own at 22 to 25 Hz that no lumped model follows.
    EXPECT_LT(m.freeFit.rms, 0.05) << "the model kept fits the real sweep";
    EXPECT_LT(m.loadedFit.rms, 0.05);
    EXPECT_EQ(m.ReSource, sim::MeasuredDriver::ReFrom::lowEnd);
    // The residual reported is the one of the model used: a Re 10 % off fits worse.
    {
        sim::MeasureInput input;
        input.free = Read(free);
        input.loaded = Read(loaded);
        input.addedMass = 100;
        input.Sd = 363;
        input.Re = 0.9 * m.Re;
        sim::MeasuredDriver wrong;
        std::string error;
        ASSERT_TRUE(sim::MeasureDriver(input, wrong, error)) << error;
        EXPECT_GT(wrong.freeFit.rms, m.freeFit.rms);
    }
    EXPECT_GT(m.Mms, 80);
    EXPECT_LT(m.Mms, 200);

    // The same sweeps in degrees in a clean file and in a Czech spreadsheet's export give
    // the same values to the last bit.
    for (const auto& [name, make] : {std::pair{"clean .zma", &Clean}, std::pair{"Czech spreadsheet", &CzechSpreadsheet}}) {
        SCOPED_TRACE(name);
        const sim::MeasuredDriver v = MeasureLs10(make(Read(free)), make(Read(loaded)));
        for (const auto& [a, b] : {std::pair{m.fs, v.fs}, {m.Re, v.Re}, {m.Qes, v.Qes}, {m.Qms, v.Qms}, {m.Vas, v.Vas},
                                   {m.Mms, v.Mms}, {m.Bl, v.Bl}})
            EXPECT_DOUBLE_EQ(a, b);
    }
}

} // namespace
