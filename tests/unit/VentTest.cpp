// The vent length for each end condition and the vent's first pipe resonance, against
// values worked out by hand from the closed forms.
#include "core/sim/Vent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using sim::VentEnds;

TEST(VentTest, LengthsForEachEndCondition)
{
    struct Row {
        VentEnds ends;
        double Sb, fb, Vb;
        int count;
        double correction; ///< cm, both ends
        double length;     ///< cm
    };
    // a = sqrt(Sb / pi); the Helmholtz length 29831 Sb / (fb^2 Vb / count) is 16.243838 cm
    // for 24 cm2, 29.69 Hz, 50 l and 62.147917 cm for two vents of 50 cm2, 40 Hz, 30 l.
    // Flanged 8 / (3 pi) a = 0.848826 a, free 0.6133 a.
    const Row rows[] = {
        {VentEnds::Zunda, 24, 29.69, 50, 1, 4.458071, 11.785767},       // 0.91 sqrt(24)
        {VentEnds::BothFlanged, 24, 29.69, 50, 1, 4.692233, 11.551605}, // 1.697653 * 2.763953
        {VentEnds::OneFlanged, 24, 29.69, 50, 1, 4.041249, 12.202589},  // 1.462126 * 2.763953
        {VentEnds::BothFree, 24, 29.69, 50, 1, 3.390265, 12.853573},    // 1.2266 * 2.763953
        {VentEnds::Zunda, 50, 40, 30, 2, 6.434672, 55.713245},
        {VentEnds::BothFlanged, 50, 40, 30, 2, 6.772654, 55.375262},
        {VentEnds::OneFlanged, 50, 40, 30, 2, 5.833040, 56.314876},
        {VentEnds::BothFree, 50, 40, 30, 2, 4.893426, 57.254491},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(sim::VentEndsName(row.ends));
        EXPECT_NEAR(sim::VentEndCorrection(row.ends, row.Sb), row.correction, 1e-6);
        EXPECT_NEAR(sim::VentLength(row.ends, row.count, row.Sb, row.fb, row.Vb), row.length, 1e-6);
    }
    // The usual vent formula L = k1 D^2 N / (fb^2 Vb) - k D takes k = 0.85 for both ends
    // flanged, 0.732 for one and 0.613 for both free, D the vent's diameter.
    const double D = 2 * std::sqrt(24 / std::numbers::pi);
    EXPECT_NEAR(sim::VentEndCorrection(VentEnds::BothFlanged, 24) / D, 0.85, 0.002);
    EXPECT_NEAR(sim::VentEndCorrection(VentEnds::OneFlanged, 24) / D, 0.732, 0.002);
    EXPECT_NEAR(sim::VentEndCorrection(VentEnds::BothFree, 24) / D, 0.613, 0.001);
}

TEST(VentTest, PipeResonanceOfTheAcousticLength)
{
    // c = 2 pi sqrt(2983.1) = 343.1735 m/s; f1 = 100 c / (2 (L + corrections)).
    EXPECT_NEAR(sim::VentSoundSpeed(), 343.173524, 1e-6);
    // The tuning fixes the acoustic length, whatever the ends: 16.243838 cm, 1056.32 Hz;
    // 62.147917 cm, 276.094 Hz.
    for (const VentEnds ends : {VentEnds::Zunda, VentEnds::BothFlanged, VentEnds::OneFlanged, VentEnds::BothFree}) {
        SCOPED_TRACE(sim::VentEndsName(ends));
        EXPECT_NEAR(sim::VentPipeResonance(ends, sim::VentLength(ends, 1, 24, 29.69, 50), 24), 1056.3191, 1e-3);
        EXPECT_NEAR(sim::VentPipeResonance(ends, sim::VentLength(ends, 2, 50, 40, 30), 50), 276.0941, 1e-3);
    }
    // A 1 m tube of 24 cm2, both ends free: 34317.35 / (2 * 103.390265) = 165.960 Hz.
    EXPECT_NEAR(sim::VentPipeResonance(VentEnds::BothFree, 100, 24), 165.9603, 1e-3);
}

TEST(VentTest, EndConditionWords)
{
    for (const VentEnds ends : {VentEnds::Zunda, VentEnds::BothFlanged, VentEnds::OneFlanged, VentEnds::BothFree}) {
        VentEnds read = VentEnds::Zunda;
        ASSERT_TRUE(sim::VentEndsByName(sim::VentEndsName(ends), read));
        EXPECT_EQ(read, ends);
    }
    VentEnds read = VentEnds::BothFree;
    EXPECT_FALSE(sim::VentEndsByName("Flanged", read));
    EXPECT_FALSE(sim::VentEndsByName("", read));
}

} // namespace
