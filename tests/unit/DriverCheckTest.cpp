#include "core/check/DriverCheck.h"

#include "core/sim/SmallSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

TEST(DriverCheck, RelationsAgreeWithClosedForms)
{
    // Mms Cms = 1 / (2 pi fs)^2: 25.330296 g and 1 mm/N resonate at 31.622777 Hz (sqrt 1000).
    EXPECT_NEAR(sim::FsFromMechanics(1e3 / (4 * pi * pi), 1), std::sqrt(1000.0), 1e-9);
    // For an ideal gas rho c^2 is gamma p0 (1.4 x 101.325 kPa): 100 cm2 on 1 mm/N gives
    // 14.1855 l; the air constants used differ from it by 0.03 %.
    EXPECT_NEAR(sim::VasFromCompliance(100, 1), 1.4 * 101325 * 1e-4 * 1e-3 * 1e3, 0.0005 * 14.1855);
    EXPECT_DOUBLE_EQ(sim::QtsFromQ(0.5, 0.5), 0.25);
    // Qes = 2 pi fs Mms Re / Bl^2 = omega Mms Re / Bl^2.
    EXPECT_NEAR(sim::QesFromMotor(100 / (2 * pi), 10, 8, 2), 100 * 0.01 * 8 / 4, 1e-12);
    // 1 W acoustic into half space: rho c / (2 pi p0^2) = 413.21 / 2.5133e-9, 112.16 dB at
    // 1 m, so an efficiency of 1 % gives 92.16 dB.
    EXPECT_NEAR(sim::LevelOfUnitEfficiency(), 112.16, 0.005);
    EXPECT_EQ(std::string(sim::levelOfUnitEfficiencyText), "112.16");
    const double c3 = std::pow(sim::speedOfSound, 3);
    const double fs = 40;
    const double Vas = 0.01 * c3 / (4 * pi * pi) / (fs * fs * fs) * 1e3 * 0.4;
    EXPECT_NEAR(sim::SensitivityFromSmallSignal(fs, Vas, 0.4), 92.16, 0.01);
}

TEST(DriverCheck, AValueStandsForHalfAUnitOfItsLastDigit)
{
    EXPECT_DOUBLE_EQ(check::HalfUnit(0.35), 0.005);
    EXPECT_DOUBLE_EQ(check::HalfUnit(88), 0.5);
    EXPECT_DOUBLE_EQ(check::HalfUnit(35.2), 0.05);
    EXPECT_NEAR(check::HalfUnit(float(6.2)), 0.05, 1e-15); // the float 6.19999981 prints as 6.2
    EXPECT_NEAR(check::HalfUnit(1.5e-5), 0.5e-6, 1e-20);
}

// A driver made consistent from its physics, each value rounded as datasheets print it.
check::DriverValues Datasheet(double Re, double Mms, double Cms, double Bl, double Rms, double Sd, bool wholeDb)
{
    const double fs = sim::FsFromMechanics(Mms, Cms);
    const double Qes = sim::QesFromMotor(fs, Mms, Re, Bl);
    const double Qms = 2 * pi * fs * Mms * 1e-3 / Rms;
    const double Vas = sim::VasFromCompliance(Sd, Cms);
    const auto round = [](double value, double step) { return std::nearbyint(value / step) * step; };
    check::DriverValues v;
    v.fs = round(fs, 0.1);
    v.Qes = round(Qes, 0.01);
    v.Qms = round(Qms, 0.01);
    v.Qts = round(sim::QtsFromQ(Qes, Qms), 0.01);
    v.Vas = round(Vas, 0.1);
    v.sensitivity = round(sim::SensitivityFromSmallSignal(fs, Vas, Qes), wholeDb ? 1 : 0.1);
    v.Sd = round(Sd, 1);
    v.Re = round(Re, 0.1);
    v.Bl = round(Bl, 0.1);
    v.Mms = round(Mms, 0.1);
    v.Cms = round(Cms, 0.01);
    // As the database holds them: floats.
    for (std::optional<double>* value : {&v.fs, &v.Qes, &v.Qms, &v.Qts, &v.Vas, &v.sensitivity, &v.Sd, &v.Re, &v.Bl,
                                         &v.Mms, &v.Cms})
        **value = float(**value);
    return v;
}

const struct {
    double Re, Mms, Cms, Bl, Rms, Sd;
} drivers[] = {
    {6.2, 15.3, 0.82, 6.6, 1.1, 133},   {3.3, 62, 0.45, 11.2, 3.1, 330}, {5.8, 92, 0.31, 14.1, 2.2, 500},
    {7.1, 4.2, 1.62, 3.9, 0.35, 50},    {2.9, 190, 0.18, 18.5, 4.5, 855}, {6.4, 28, 1.05, 7.8, 1.4, 214},
    {3.6, 8.1, 0.95, 4.4, 0.6, 86},     {5.2, 45, 0.62, 9.3, 1.9, 350},
};

TEST(DriverCheck, ConsistentDatasheetsRoundedAsPrintedPass)
{
    for (const bool wholeDb : {false, true})
        for (const auto& d : drivers) {
            const check::DriverValues v = Datasheet(d.Re, d.Mms, d.Cms, d.Bl, d.Rms, d.Sd, wholeDb);
            const auto relations = check::DriverRelations(v);
            ASSERT_EQ(relations.size(), 5u);
            for (const check::Relation& r : relations)
                EXPECT_FALSE(check::Contradicts(r, 0.01))
                    << r.quantity << " of Mms " << d.Mms << ": " << r.stated << " against " << r.derived << " ["
                    << r.derivedLow << ", " << r.derivedHigh << "], miss " << check::Miss(r);
        }
}

TEST(DriverCheck, PlantedTyposAndASwapAreFound)
{
    using V = check::DriverValues;
    const struct {
        const char* name;
        void (*plant)(V&);
    } typos[] = {
        {"fs digits swapped", [](V& v) { v.fs = double(float(*v.fs * 1.4)); }},
        {"Vas a decimal shifted", [](V& v) { v.Vas = *v.Vas * 10; }},
        {"Qts digits swapped", [](V& v) { v.Qts = *v.Qts * 1.3; }},
        {"Qes and Qms swapped", [](V& v) { std::swap(v.Qes, v.Qms); }},
        {"Mms a decimal shifted", [](V& v) { v.Mms = *v.Mms / 10; }},
        {"Cms in the wrong unit", [](V& v) { v.Cms = *v.Cms * 1000; }},
        {"Bl a digit off", [](V& v) { v.Bl = *v.Bl + 2; }},
        {"Re of the other coil", [](V& v) { v.Re = *v.Re * 2; }},
        {"Sd in square inches", [](V& v) { v.Sd = *v.Sd / 6.4516; }},
        {"sensitivity 10 dB off", [](V& v) { v.sensitivity = *v.sensitivity + 10; }},
        {"Qms a decimal shifted", [](V& v) { v.Qms = *v.Qms / 10; }},
        {"Qes a digit off", [](V& v) { v.Qes = *v.Qes * 0.7; }},
    };
    for (const auto& d : drivers) {
        for (const auto& typo : typos) {
            SCOPED_TRACE(typo.name + std::string(", Mms ") + std::to_string(d.Mms));
            V v = Datasheet(d.Re, d.Mms, d.Cms, d.Bl, d.Rms, d.Sd, true);
            typo.plant(v);
            bool found = false;
            for (const check::Relation& r : check::DriverRelations(v))
                found = found || check::Contradicts(r, 0.01);
            EXPECT_TRUE(found);
        }
    }
}

TEST(DriverCheck, TheMissIsWhatLiesBeyondRounding)
{
    check::DriverValues values;
    values.fs = 35;
    values.Mms = 20;
    EXPECT_TRUE(check::DriverRelations(values).empty());
    values.Cms = 1;
    values.Qts = 0.3;
    values.Qes = 0.4;
    values.Qms = 0; // not known
    const auto relations = check::DriverRelations(values);
    ASSERT_EQ(relations.size(), 1u);
    const check::Relation& r = relations[0];
    EXPECT_EQ(r.quantity, "fs");
    // 35 Hz stands for 34.5 to 35.5; 20 g and 1 mm/N for 19.5 to 20.5 g and 0.5 to 1.5 mm/N.
    EXPECT_DOUBLE_EQ(r.statedLow, 34.5);
    EXPECT_NEAR(r.derivedHigh, sim::FsFromMechanics(19.5, 0.5), 1e-9);
    EXPECT_EQ(check::Miss(r), 0);
    // A level 1 dB above everything the other values allow misses by 1 dB.
    check::Relation level{"sensitivity", "dB", "", 91, 90, 90.95, 91.05, 89.9, 89.95};
    EXPECT_NEAR(check::Miss(level), 1.0, 1e-12);
    EXPECT_TRUE(check::Contradicts(level, 0.01));
    EXPECT_NEAR(check::ToleranceInDecibels(0.03), 0.2567, 1e-4);
    check::Relation low{"Vas", "l", "", 9, 10, 8.95, 9.05, 9.95, 10.05};
    EXPECT_NEAR(check::Miss(low), 9.05 / 9.95 - 1, 1e-12);
}

} // namespace
