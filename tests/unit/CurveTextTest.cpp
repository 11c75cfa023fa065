#include "core/curves/CurveText.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

using curves::CurveKind;
using curves::PhaseUnit;

// The points every readable variant below holds: a resonance at 31.5 Hz between two
// lower points, the phase in degrees.
const curves::CurvePoint expected[] = {{10, 6.5, 12.25}, {31.5, 48, -0.5}, {1000, 7.25, 41.5}};

TEST(CurveText, RealWorldVariantsReadToTheSameValues)
{
    const double r = std::numbers::pi / 180;
    const struct {
        const char* name;
        std::string text;
        PhaseUnit unit;
        bool fromData;
        bool comma;
    } cases[] = {
        {"blanks, LF", "10 6.5 12.25\n31.5 48 -0.5\n1000 7.25 41.5\n", PhaseUnit::degrees, true, false},
        {"CR LF and a byte-order mark", "\xEF\xBB\xBF" "10 6.5 12.25\r\n31.5 48 -0.5\r\n1000 7.25 41.5\r\n",
         PhaseUnit::degrees, true, false},
        {"CR alone", "10 6.5 12.25\r31.5 48 -0.5\r1000 7.25 41.5", PhaseUnit::degrees, true, false},
        {"comments of three kinds, a REW header", "* Measurement data saved by REW V5.20\n# sweep 1\n; freq ohm deg\n"
                                                   "* Freq(Hz) Z(Ohms) Phase(degrees)\n\n10 6.5 12.25\n  31.5 48.000 -0.5 extra\n1e3 7.25 +41.5\n",
         PhaseUnit::degrees, false, false},
        {"a header line of words, tabs", "Freq\tZ_abs\tZ_deg\n10\t6.5\t12.25\n31.5\t48\t-0.5\n1000\t7.25\t41.5\n",
         PhaseUnit::degrees, false, false},
        {"commas", "Frequency,Impedance,Phase\n10,6.5,12.25\n31.5,48,-0.5\n1000,7.25,41.5\n", PhaseUnit::degrees,
         true, false},
        {"comma and blank", "10, 6.5, 12.25\n31.5, 48, -0.5\n1000, 7.25, 41.5\n", PhaseUnit::degrees, true, false},
        {"semicolons and decimal commas", "Frekvence (Hz);Impedance (ohm);Faze (deg)\r\n10;6,5;12,25\r\n31,5;48;-0,5\r\n"
                                           "1000;7,25;41,5\r\n",
         PhaseUnit::degrees, false, true},
        {"tabs and decimal commas", "10\t6,5\t12,25\n31,5\t48\t-0,5\n1000\t7,25\t41,5\n", PhaseUnit::degrees, true, true},
        {"blanks and decimal commas", "10 6,5 12,25\n31,5 48 -0,5\n1000 7,25 41,5\n", PhaseUnit::degrees, true, true},
        {"kHz named in the header", "Frequency (kHz)  |Z|  Phase\n0.01 6.5 12.25\n0.0315 48 -0.5\n1 7.25 41.5\n",
         PhaseUnit::degrees, true, false},
        {"exponents", "1.0E+1 6.5E+0 1.225E+1\n3.15e1 4.8e1 -5e-1\n1E3 7.25 4.15E1\n", PhaseUnit::degrees, true, false},
        {"radians named in the header",
         "Freq\tZ_abs\tZ_rad\n10\t6.5\t" + std::to_string(12.25 * r) + "\n31.5\t48\t" + std::to_string(-0.5 * r)
             + "\n1000\t7.25\t" + std::to_string(41.5 * r) + "\n",
         PhaseUnit::radians, false, false},
        {"radians known from the data",
         "10 6.5 " + std::to_string(12.25 * r) + "\n31.5 48 " + std::to_string(-0.5 * r) + "\n1000 7.25 "
             + std::to_string(41.5 * r) + "\n",
         PhaseUnit::radians, true, false},
    };
    ScopedCommaLocale comma;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        curves::Curve curve;
        std::string error;
        ASSERT_TRUE(curves::ReadCurve(c.text, CurveKind::impedance, curve, error)) << error;
        ASSERT_EQ(curve.points.size(), 3u);
        EXPECT_EQ(curve.phaseUnit, c.unit);
        EXPECT_EQ(curve.phaseUnitFromData, c.fromData);
        EXPECT_EQ(curve.decimalComma, c.comma);
        EXPECT_TRUE(curve.hasPhase);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(curve.points[i].f, expected[i].f, 1e-9 * expected[i].f);
            EXPECT_EQ(curve.points[i].magnitude, expected[i].magnitude);
            // std::to_string keeps six decimals of the radians.
            EXPECT_NEAR(curve.points[i].phase, expected[i].phase, c.unit == PhaseUnit::radians ? 1e-4 : 0);
        }
    }
    // Two columns: |Z| alone.
    curves::Curve curve;
    std::string error;
    ASSERT_TRUE(curves::ReadCurve("10 6.5\n31.5 48\n1000 7.25\n", CurveKind::impedance, curve, error)) << error;
    EXPECT_FALSE(curve.hasPhase);
    EXPECT_EQ(curve.points[1].magnitude, 48);
    EXPECT_EQ(curves::ReadingNotes(curve), "no phase column");
}

TEST(CurveText, WhatCannotBeReadForCertainIsRefusedNamingItsLine)
{
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"10 6 5\n20 8\n", "line 2: 2 columns where line 1 has 3"},
        {"10\n", "line 1: 1 column where the frequency and |Z| are needed"},
        {"10 6 5\n20 nan 3\n", "line 2: a value is not finite"},
        {"10 6 5\n20 6 x\n", "line 2: \"x\" is not a number"},
        {"10 6 5\n30 8 3\nend of data\n", "line 3: \"end\" is not a number"},
        {"10 6 5\n30 8 3\n20 7 2\n", "line 3: the frequency 20 Hz does not rise above 30 Hz of line 2"},
        {"0 6 5\n1 6 5\n", "line 1: the frequency 0 Hz is not above 0"},
        {"10 -6 5\n20 6 5\n", "line 1: |Z| -6 ohm is not above 0"},
        {"10 6 95\n20 6 5\n", "line 1: the phase 95 degrees lies outside +-90"},
        {"* nothing\n10 6 5\n", "fewer than two points"},
        // A decimal point beside commas between tabs: 1.000,5 could be either.
        {"1.000,5\t7,2\t30,1\n2.000,5\t7,5\t20,1\n", "line 1: \"1.000,5\\x097,2\\x0930,1\" mixes commas"},
        // Escape sequences and binary bytes are shown escaped, never sent to the terminal.
        {"10 6 5\n20 \x1B[31m7 3\n", "line 2: holds the control character \\x1B, which no curve file has"},
        {std::string("10 6 5\n\x00\x01", 9) + "\n", "line 2: holds the control character \\x00"},
        {"10 6 5\n20 6 \xC3\xA9\xFF\n", "line 2: \"\\xC3\\xA9\\xFF\" is not a number"},
    };
    for (const auto& c : cases) {
        curves::Curve curve;
        curve.points.resize(1);
        std::string error;
        EXPECT_FALSE(curves::ReadCurve(c.text, CurveKind::impedance, curve, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
        EXPECT_TRUE(curve.points.empty());
        for (const char ch : error)
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << error;
    }
    // A flat sweep of a resistor may keep its phase near 0 in degrees.
    curves::Curve curve;
    std::string error;
    EXPECT_TRUE(curves::ReadCurve("20 8 0.2\n2000 8.1 1.1\n", CurveKind::impedance, curve, error)) << error;
    EXPECT_EQ(curve.phaseUnit, PhaseUnit::degrees);
}

TEST(CurveText, WhatZundaWritesItReadsBackExactly)
{
    ScopedCommaLocale comma;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const CurveKind kind : {CurveKind::impedance, CurveKind::response}) {
        std::vector<curves::CurvePoint> points;
        for (double f = 10; f < 20000; f *= 1.0 + unit(random)) {
            const double magnitude = kind == CurveKind::impedance ? 3 + 60 * unit(random) : 40 + 60 * unit(random) - 50;
            const double phase = kind == CurveKind::impedance ? 180 * unit(random) - 90 : 720 * unit(random) - 360;
            points.push_back({f, magnitude, phase});
        }
        const std::string text = curves::CurveFileText(points, {"zunda-plot: a test", "Hz, ohm, phase in degrees"});
        curves::Curve back;
        std::string error;
        ASSERT_TRUE(curves::ReadCurve(text, kind, back, error)) << error;
        ASSERT_EQ(back.points.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(back.points[i].f, points[i].f);
            EXPECT_EQ(back.points[i].magnitude, points[i].magnitude);
            EXPECT_EQ(back.points[i].phase, points[i].phase);
        }
        EXPECT_FALSE(back.phaseUnitFromData);
    }
    EXPECT_EQ(curves::CurveFileText({{10, 6.5, 12.25}, {1000, 7.25, 41.5}}, {"f Hz, |Z| ohm, phase deg"}),
              "* f Hz, |Z| ohm, phase deg\n10 6.5 12.25\n1000 7.25 41.5\n");
}

} // namespace
