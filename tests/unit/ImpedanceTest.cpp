#include "core/sim/Impedance.h"
#include "core/sim/ImpedanceInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using sim::Suspension;
using sim::VoiceCoil;

constexpr double pi = std::numbers::pi;
const Suspension driver{0.4, 5, 30}; // Res = Re Qms / Qes = 12.5 Re
const VoiceCoil plain{6, 0, 0, 0};

// The frequency of the largest |Z| between a and b, on a fine logarithmic grid.
double PeakBetween(double a, double b, auto impedance)
{
    double best = a;
    double largest = 0;
    for (int i = 0; i <= 200000; ++i) {
        const double f = a * std::pow(b / a, i / 200000.0);
        if (const double m = std::abs(impedance(f)); m > largest) {
            largest = m;
            best = f;
        }
    }
    return best;
}

TEST(Impedance, ClosedBoxIsTheDocumentedResonanceCircuit)
{
    // Vas = 3 Vb: fc = 2 fs, Qmc = 2 Qms.
    const double fc = sim::ClosedBoxResonance(driver.fs, 60, 20);
    EXPECT_DOUBLE_EQ(fc, 60);
    const double Res = 6 * 5 / 0.4;
    const auto z = [&](double f) { return sim::ClosedBoxImpedance(f, plain, driver, 60, 20); };
    // At fc the motional branch is the resistance Res alone; where Qmc (f/fc - fc/f) = 1,
    // it is Res / (1 + j): its magnitude down by sqrt 2 and its phase -45 degrees.
    EXPECT_NEAR(z(fc).real(), 6 + Res, 1e-9);
    EXPECT_NEAR(z(fc).imag(), 0, 1e-9);
    const double Qmc = 10;
    const double above = fc * (1 / (2 * Qmc) + std::sqrt(1 / (4 * Qmc * Qmc) + 1));
    const std::complex<double> motional = z(above) - 6.0;
    EXPECT_NEAR(std::abs(motional), Res / std::sqrt(2), 1e-9);
    EXPECT_NEAR(sim::PhaseDegreesOf(motional), -45, 1e-9);
    // An endless box is free air, whose peak lies at fs.
    EXPECT_NEAR(std::abs(sim::ClosedBoxImpedance(47, plain, driver, 60, 1e300) - sim::FreeAirImpedance(47, plain, driver)),
                0, 1e-9);
    EXPECT_NEAR(std::abs(sim::FreeAirImpedance(30, plain, driver)), 6 + Res, 1e-9);
}

TEST(Impedance, VentedBoxHasItsTwoPeaksAndItsMinimumAtFb)
{
    // Lossless, the port holds the cone still at fb: Z = Re + Z_L there exactly. The two
    // peaks are the roots of f^4 - f^2 (fs^2 (1 + alpha) + fb^2) + fs^2 fb^2 = 0 for a
    // high Qms (Small 1973): fL fH = fs fb, fL^2 + fH^2 = fs^2 (1 + alpha) + fb^2.
    const Suspension stiff{0.4, 60, 30};
    const VoiceCoil coil{6, 0.5, 0, 0};
    const double alpha = 1.5;
    const double fb = 33;
    const auto z = [&](double f) { return sim::VentedBoxImpedance(f, coil, stiff, alpha * 40, 40, fb, INFINITY); };
    EXPECT_NEAR(std::abs(z(fb) - sim::VoiceCoilImpedance(fb, coil)), 0, 1e-9);
    const double sum = 30.0 * 30 * (1 + alpha) + fb * fb;
    const double product = 30.0 * fb;
    const double fH = std::sqrt((sum + std::sqrt(sum * sum - 4 * product * product)) / 2);
    const double fL = product / fH;
    EXPECT_NEAR(PeakBetween(5, fb, z), fL, fL * 2e-3);
    EXPECT_NEAR(PeakBetween(fb, 200, z), fH, fH * 2e-3);

    // With leakage, at fb the box's branch is alpha Qms QL fs / fb, a resistance in series.
    const double QL = 7;
    const double Res = 6 * 60 / 0.4;
    const double x = fb / 30;
    const std::complex<double> expected = Res / (1.0 + std::complex<double>(0, 60 * (x - 1 / x)) + alpha * 60 * QL / x);
    EXPECT_NEAR(std::abs(sim::VentedBoxImpedance(fb, coil, stiff, alpha * 40, 40, fb, QL)
                         - sim::VoiceCoilImpedance(fb, coil) - expected), 0, 1e-9);
}

TEST(Impedance, TheVoiceCoilIsLeOrLeachsLossyInductance)
{
    const double f = 1000;
    const double omega = 2 * pi * f;
    // Le of 1 mH: j omega 1e-3.
    const std::complex<double> le = sim::VoiceCoilImpedance(f, {6, 1, 0, 0});
    EXPECT_NEAR(le.real(), 6, 1e-12);
    EXPECT_NEAR(le.imag(), omega * 1e-3, 1e-12);
    // K (j omega)^n: n = 1 is an inductance of K henry, n = 0.5 has a phase of 45 degrees
    // and a magnitude of K sqrt(omega).
    const std::complex<double> one = sim::VoiceCoilImpedance(f, {6, 0, 1e-3, 1});
    EXPECT_NEAR(std::abs(one - le), 0, 1e-12);
    const std::complex<double> half = sim::VoiceCoilImpedance(f, {6, 0, 0.02, 0.5}) - 6.0;
    EXPECT_NEAR(sim::PhaseDegreesOf(half), 45, 1e-9);
    EXPECT_NEAR(sim::MagnitudeOf(half), 0.02 * std::sqrt(omega), 1e-12);
}

TEST(Impedance, InputsComeFromTheRecordAndTheCompanionOrAreNamed)
{
    DriverExtras extras;
    std::vector<std::string> missing;
    EXPECT_FALSE(sim::ImpedanceInputsOf(0, 0, extras, missing));
    EXPECT_EQ(missing, (std::vector<std::string>{"fs", "Re", "Qes", "Qms", "Le (or K and n)"}));
    extras[Extra::Qes] = 0.4f;
    extras[Extra::Qms] = 5.0f;
    extras[Extra::Le] = 0.0f; // no inductance is a value too
    auto in = sim::ImpedanceInputsOf(30, 6, extras, missing);
    ASSERT_TRUE(in) << missing.size();
    EXPECT_EQ(in->coil.Re, 6); // the record's Rdc
    EXPECT_EQ(in->coil.K, 0);
    extras[Extra::Re] = 5.5f;
    extras[Extra::K] = 0.02f;
    extras[Extra::n] = 0.7f;
    in = sim::ImpedanceInputsOf(30, 6, extras, missing);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->coil.Re, 5.5);
    EXPECT_EQ(in->coil.K, double(0.02f));
    EXPECT_EQ(in->coil.n, double(0.7f));
    EXPECT_EQ(in->driver.fs, 30);
    EXPECT_EQ(in->driver.Qes, double(0.4f));
}

} // namespace
