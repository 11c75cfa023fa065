// zunda-db measure on sweeps written here from known parameters with the documented
// impedance model, on real published sweeps in the forms users have them, and on damaged
// sweeps.

#include "ZundaDbFixture.h"

#include "core/DriverExtras.h"
#include "core/NumberText.h"
#include "core/curves/CurveText.h"
#include "core/sim/Impedance.h"
#include "core/sim/SmallSignal.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <cmath>
#include <map>
#include <numbers>

namespace {

// Mms 30 g, Cms 1.1 mm/N, Bl 7.5 T m, Rms 1.2 kg/s, Re 6.2 ohm, Le 0.9 mH, Sd 220 cm2.
constexpr double Mms = 30, Cms = 1.1, Bl = 7.5, Rms = 1.2, Re = 6.2, Le = 0.9, Sd = 220;

std::string SweepText(double addedMass, double boxVolume)
{
    const double mass = (Mms + addedMass) * 1e-3;
    const double fs = 1 / (2 * std::numbers::pi * std::sqrt(mass * Cms * 1e-3));
    const sim::Suspension s{2 * std::numbers::pi * fs * mass * Re / (Bl * Bl), 2 * std::numbers::pi * fs * mass / Rms, fs};
    const sim::VoiceCoil coil{Re, Le, 0, 0};
    std::vector<curves::CurvePoint> points;
    for (double f = 10; f < 20000; f *= std::pow(2, 1 / 24.0)) {
        const auto z = boxVolume > 0 ? sim::ClosedBoxImpedance(f, coil, s, sim::VasFromCompliance(Sd, Cms), boxVolume)
                                     : sim::FreeAirImpedance(f, coil, s);
        points.push_back({f, std::abs(z), sim::PhaseDegreesOf(z)});
    }
    return curves::CurveFileText(points, {"synthetic sweep", "Hz ohm deg"});
}

std::map<std::string, double> KeyValues(const std::string& text)
{
    std::map<std::string, double> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        double value = 0;
        std::from_chars(line.data() + equals + 1, line.data() + line.size(), value);
        values[line.substr(0, equals)] = value;
    }
    return values;
}

} // namespace

TEST_F(ZundaDbTest, MeasureDryRunPrintsTheParametersAndWritesNothing)
{
    Write("free.zma", SweepText(0, 0));
    Write("mass.zma", SweepText(15, 0));
    const RunResult run = Run({"measure", Path("free.zma"), "--added-mass", "15", Path("mass.zma"), "--sd", "220",
                               "--re", "6.2", "--dry-run"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto v = KeyValues(run.out);
    for (const char* key : {"fs", "Qts", "Qes", "Qms", "Vas", "Re", "Le", "Bl", "Mms", "Cms"})
        EXPECT_EQ(v.count(key), 1u) << key << " in " << run.out;
    const double fs = 1 / (2 * std::numbers::pi * std::sqrt(Mms * 1e-3 * Cms * 1e-3));
    EXPECT_NEAR(v.at("fs"), fs, fs * 0.01);
    EXPECT_NEAR(v.at("Vas"), sim::VasFromCompliance(Sd, Cms), 0.03 * sim::VasFromCompliance(Sd, Cms));
    EXPECT_NEAR(v.at("Bl"), Bl, 0.03 * Bl);
    EXPECT_NEAR(v.at("Mms"), Mms, 0.03 * Mms);
    EXPECT_NE(run.err.find("% RMS, at most"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Re 6.200 ohm as given with --re"), std::string::npos) << run.err;
    EXPECT_FALSE(Exists());
    EXPECT_FALSE(Exists("data.z20-extra.csv"));
}

TEST_F(ZundaDbTest, MeasureStoresIntoTheNamedDriver)
{
    WriteDrivers({Driver("OTHER", {40, 0.4f, 20, 50, 88, 3, 4, 100, 3}), Driver("W8", {50, 0.5f, 30, 100, 90, 5, 8, 220, 5})});
    Write("data.z20-extra.csv", "name,K,n,cutout_mm\nW8,0.02,0.7,182\n");
    Write("free.zma", SweepText(0, 0));
    Write("box.zma", SweepText(0, 20));
    const RunResult run = Run({"measure", Path("free.zma"), "--box-volume", "20", Path("box.zma"), "--name", "w8"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto v = KeyValues(run.out);
    const auto drivers = Drivers();
    EXPECT_EQ(drivers[0].fs, 40.0f);
    EXPECT_EQ(drivers[1].fs, float(v.at("fs")));
    EXPECT_EQ(drivers[1].Qts, float(v.at("Qts")));
    EXPECT_EQ(drivers[1].Vas, float(v.at("Vas")));
    EXPECT_EQ(drivers[1].Rdc, float(v.at("Re")));
    EXPECT_EQ(drivers[1].Pmax, 100.0f);
    std::vector<DriverExtras> entries;
    std::string error;
    ASSERT_TRUE(ParseDriverExtras(Bytes("data.z20-extra.csv"), entries, error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0][Extra::Qes], float(v.at("Qes")));
    EXPECT_EQ(entries[0][Extra::Bl], float(v.at("Bl")));
    EXPECT_EQ(entries[0][Extra::cutout], 182.0f);
    // The coil terms are this sweep's, not the old K and n.
    EXPECT_EQ(entries[0][Extra::n].has_value(), v.count("n") == 1);
    if (v.count("n")) {
        EXPECT_EQ(entries[0][Extra::n], float(v.at("n")));
    }
}

TEST_F(ZundaDbTest, MeasureRefusesBadSweepsNamingTheLine)
{
    WriteDrivers({Driver("W8", {50, 0.5f, 30, 100, 90, 5, 8, 220, 5})});
    const std::string before = Bytes();
    Write("good.zma", SweepText(0, 0));
    const struct {
        const char* sweep;
        const char* message;
    } cases[] = {
        {"* flat\n10 6 5\n20 6.5 10\n40 7 20\n80 8 30\n", "no impedance peak"},
        {"10 6 5\n30 8 3\n20 7 2\n", "bad.zma: line 3: the frequency 20 Hz does not rise"},
        {"10 6 5\n20 nan 3\n", "bad.zma: line 2: a value is not finite"},
        {"10 6 5\n20 \x1B[2J7 3\n", "bad.zma: line 2: holds the control character \\x1B"},
        {"10\n20\n", "bad.zma: line 1: 1 column where the frequency and |Z| are needed"},
    };
    for (const auto& c : cases) {
        Write("bad.zma", c.sweep);
        for (const bool badFirst : {true, false}) {
            const RunResult run = Run({"measure", Path(badFirst ? "bad.zma" : "good.zma"), "--added-mass", "10",
                                       Path(badFirst ? "good.zma" : "bad.zma"), "--name", "W8"});
            EXPECT_EQ(run.code, 1) << c.sweep;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("bad.zma: line "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("Nothing written."), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(Exists("data.z20-extra.csv"));

    const struct {
        std::vector<std::string> args;
        const char* message;
    } usage[] = {
        {{"measure", Path("good.zma"), Path("good.zma"), "--name", "W8"}, "either --added-mass or --box-volume"},
        {{"measure", Path("good.zma"), "--added-mass", "5", "--box-volume", "5", Path("good.zma"), "--dry-run", "--sd", "1"},
         "either --added-mass or --box-volume"},
        {{"measure", Path("good.zma"), "--added-mass", "-5", Path("good.zma"), "--name", "W8"}, "--added-mass takes a number above 0"},
        {{"measure", Path("good.zma"), "--added-mass", "5", Path("good.zma")}, "give --name NAME to store"},
        {{"measure", Path("good.zma"), "--added-mass", "5", Path("good.zma"), "--dry-run"}, "--sd CM2 or --name"},
        {{"measure", Path("good.zma"), "--added-mass", "5", "--name", "W8"}, "give the free-air sweep and the loaded one"},
    };
    for (const auto& u : usage) {
        std::vector<std::string> arguments{"zunda-db", "--db", db};
        arguments.insert(arguments.end(), u.args.begin(), u.args.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunZundaDb(arguments, out, err), 2);
        EXPECT_NE(err.str().find(u.message), std::string::npos) << err.str();
    }
}

namespace {

std::string Example(const std::string& name)
{
    std::ifstream in(std::string(ZUNDA_SWEEPS) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

RunResult RunArgs(const std::string& db, const std::vector<std::string>& args)
{
    std::vector<std::string> arguments{"zunda-db", "--db", db};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    RunResult result;
    result.code = RunZundaDb(arguments, out, err, in);
    result.out = out.str();
    result.err = err.str();
    return result;
}

} // namespace

TEST_F(ZundaDbTest, MeasureReadsARealSweepAsPublishedAndInOtherForms)
{
    // Dayton LS10-44 (examples/sweeps): a header of words, tabs, CR LF, radians.
    Write("free.txt", Example("dayton-ls10-44-free-air.txt"));
    Write("mass.txt", Example("dayton-ls10-44-added-100g.txt"));
    const std::vector<std::string> args{"measure", Path("free.txt"), "--added-mass", "100", Path("mass.txt"), "--sd", "363",
                                        "--dry-run"};
    const RunResult run = RunArgs(db, args);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("free.txt: read with phase in radians"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("from the bottom of the free-air sweep"), std::string::npos) << run.err;
    const auto v = KeyValues(run.out);
    EXPECT_NEAR(v.at("fs"), 42, 0.03 * 42);
    EXPECT_LT(v.at("Re"), 7.409); // below |Z| at 1 Hz

    // The same sweeps as a Czech spreadsheet writes them: semicolons, decimal commas.
    for (const char* name : {"free", "mass"}) {
        std::string text = Example(std::string("dayton-ls10-44-") + (name == std::string("free") ? "free-air" : "added-100g")
                                   + ".txt");
        std::replace(text.begin(), text.end(), '\t', ';');
        std::replace(text.begin(), text.end(), '.', ',');
        Write(std::string(name) + ".txt", text);
    }
    const RunResult comma = RunArgs(db, args);
    ASSERT_EQ(comma.code, 0) << comma.err;
    EXPECT_NE(comma.err.find("decimal comma"), std::string::npos) << comma.err;
    EXPECT_EQ(comma.out, run.out);
}

TEST_F(ZundaDbTest, MeasureRefusesWhatWouldGiveWrongValues)
{
    Write("free.zma", SweepText(0, 0));
    Write("mass.zma", SweepText(15, 0));
    // The same sweep in kHz without a header saying so.
    std::string kHz;
    std::vector<curves::CurvePoint> points;
    {
        curves::Curve curve;
        std::string error;
        ASSERT_TRUE(curves::ReadCurve(SweepText(0, 0), curves::CurveKind::impedance, curve, error)) << error;
        for (curves::CurvePoint p : curve.points) {
            p.f /= 1000;
            points.push_back(p);
        }
    }
    Write("khz.zma", curves::CurveFileText(points, {}));
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"measure", Path("free.zma"), "--added-mass", "1e300", Path("mass.zma"), "--sd", "220", "--dry-run"},
         "--added-mass: the added mass must lie above 0 and at most 5000 g"},
        {{"measure", Path("free.zma"), "--box-volume", "1e9", Path("mass.zma"), "--sd", "220", "--dry-run"},
         "--box-volume: the test box must hold above 0 and at most 10000 l"},
        {{"measure", Path("free.zma"), "--added-mass", "15", Path("mass.zma"), "--sd", "1e7", "--dry-run"},
         "--sd: the cone area must lie above 0 and at most 10000 cm2"},
        {{"measure", Path("free.zma"), "--added-mass", "15", Path("mass.zma"), "--sd", "220", "--re", "9", "--dry-run"},
         "--re: Re 9.00 ohm lies above the free-air sweep's least |Z| below its resonance"},
        {{"measure", Path("khz.zma"), "--added-mass", "15", Path("mass.zma"), "--sd", "220", "--dry-run"},
         "khz.zma: line "},
    };
    for (const auto& c : cases) {
        const RunResult run = RunArgs(db, c.args);
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Nothing written."), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    const RunResult khz = RunArgs(db, cases[4].args);
    EXPECT_NE(khz.err.find("are the frequencies in kHz?"), std::string::npos) << khz.err;
}
