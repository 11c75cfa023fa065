// zunda-plot's passive-radiator and bandpass boxes and several drivers, as a process: the
// table against the closed forms of each box, designs of every kind in one table, and the
// command lines it refuses.

#include "PlotFixture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

double Cell(const std::string& text)
{
    double value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// The number after "key=" in a "#" line.
double Field(const std::string& line, const std::string& key)
{
    const std::size_t at = line.find(key + "=");
    if (at == std::string::npos)
        return NAN;
    const std::size_t start = at + key.size() + 1;
    return Cell(line.substr(start, line.find(' ', start) - start));
}

// BETA 10 as the fixture's database holds it: fs 35 Hz, Qts 0.45, Vas 60 l, 95 dB, 8 ohm,
// Sd 330 cm², Xmax 4 mm, Pmax 60 W.
const double fs = 35, Qts = double(0.45f), Vas = 60, S = 95, Sd = 330;

using BoxTypesTest = PlotTest;

TEST_F(BoxTypesTest, EveryKindOfBoxInOneTable)
{
    const PlotRun run = Run({"spl", "--driver", "BETA 10", "--box", "closed", "--vb", "20", "--range", "10:200",
                             "--points", "50",
                             "--design", "box=vented,vb=40,fb=32,sb=50,label=vented",
                             "--design", "box=passive-radiator,vb=40,pr-sd=500,pr-mms=120,pr-cms=0.3,pr-xmax=8,label=pr",
                             "--design", "box=bandpass4,vr=20,vf=30,fb=50,sb=40,label=bp4",
                             "--design", "box=bandpass6,vr=30,fr=35,rear-sb=30,vf=30,fb=70,sb=40,label=bp6",
                             "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto csv = CsvRows(run.out);
    ASSERT_EQ(csv.size(), 5u + 1u + 5u * 50u);
    EXPECT_NE(run.out.find("# design pr: driver BETA 10; passive-radiator box Vb 40 l, fb "), std::string::npos);
    EXPECT_NE(run.out.find("# design bp4: driver BETA 10; 4th-order bandpass box, rear chamber Vr 20 l closed, "
                           "front chamber Vf 30 l fb 50 Hz"),
              std::string::npos);
    EXPECT_NE(run.out.find("# design bp6: driver BETA 10; 6th-order bandpass box, rear chamber Vr 30 l fr 35 Hz"),
              std::string::npos);
    EXPECT_GT(Field(run.out.substr(run.out.find("# design bp4")), "f3_high_Hz"),
              Field(run.out.substr(run.out.find("# design bp4")), "f3_low_Hz"));
    EXPECT_EQ(csv[5].back(), "rear_vent_speed_m_s");
    for (std::size_t r = 6; r < csv.size(); ++r) {
        const std::string& design = csv[r][0];
        ASSERT_EQ(csv[r].size(), 11u) << r;
        // Vent speeds only where there are vents, the radiator's excursion only with one.
        EXPECT_EQ(csv[r][4].empty(), design == csv[6][0] || design == "pr") << r;
        EXPECT_EQ(csv[r][9].empty(), design != "pr") << r;
        EXPECT_EQ(csv[r][10].empty(), design != "bp6") << r;
    }
    // The 4th order, loss-free, at its tuning: (fb/fs)² Vf/Vas over the driver's passband.
    const PlotRun atFb = Run({"spl", "--driver", "BETA 10", "--box", "bandpass4", "--vr", "20", "--vf", "30", "--fb",
                              "50", "--range", "50:100", "--points", "2", "-o", "-"});
    ASSERT_EQ(atFb.exitCode, 0) << atFb.err;
    EXPECT_NEAR(Cell(CsvRows(atFb.out)[2][2]), S + 20 * std::log10(std::pow(50 / fs, 2) * 30 / Vas), 1e-9);
}

TEST_F(BoxTypesTest, TheRadiatorSharesTheConesAirByCompliance)
{
    // Far below everything the box air (Vb / ρc²) and the radiator's suspension (N Cms Sp²)
    // take the cone's displacement in proportion: N Sp xp = Sd x δ / (1 + δ).
    const PlotRun run = Run({"excursion", "--driver", "BETA 10", "--box", "passive-radiator", "--vb", "40",
                             "--pr-sd", "500", "--pr-mms", "120", "--pr-cms", "0.3", "--prs", "2", "--pr-xmax", "8",
                             "--range", "0.05:0.1", "--points", "2", "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto csv = CsvRows(run.out);
    const double rhoC2 = 1.416 / (2 * M_PI * 0.188) * 343.2 * 343.2;
    const double delta = 2 * 0.3e-3 * 0.05 * 0.05 / (0.040 / rhoC2);
    EXPECT_NEAR(2 * 500 * Cell(csv[2][9]) / (Sd * Cell(csv[2][3])), delta / (1 + delta), 1e-5);
    EXPECT_NE(run.out.find("2 radiators of 500 cm2"), std::string::npos);
    // Where the radiator's travel binds it says so.
    const PlotRun limits = Run({"max-spl", "--driver", "BETA 10", "--box", "passive-radiator", "--vb", "40",
                                "--pr-sd", "500", "--pr-mms", "120", "--pr-cms", "0.3", "--pr-xmax", "1",
                                "--range", "20:40", "--points", "20", "-o", "-"});
    ASSERT_EQ(limits.exitCode, 0) << limits.err;
    int radiatorBinds = 0;
    for (const auto& row : CsvRows(limits.out))
        radiatorBinds += row.size() > 8 && row[8] == "pr-xmax";
    EXPECT_GT(radiatorBinds, 0);
}

TEST_F(BoxTypesTest, StartingDesignIsThePublishedOneAndSaidSo)
{
    const PlotRun run = Run({"spl", "--driver", "BETA 10", "--box", "bandpass4", "--range", "10:400", "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("starting design Vr "), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("starting design"), std::string::npos);
    // Dickason's procedure, S 0.7 (b 0.7206), gain 0 dB: Qbp = 1/(2S), fb = Qbp fs / Qts,
    // fl = (−b + √(b² + 4 Qbp²))/2 · fs/Qts, fh = fl + b fs/Qts.
    const double Qbp = 1 / 1.4, b = 0.7206;
    const double fl = (-b + std::sqrt(b * b + 4 * Qbp * Qbp)) / 2 * fs / Qts, fh = fl + b * fs / Qts;
    EXPECT_NEAR(Field(run.out, "f3_low_Hz"), fl, fl * 0.01);
    EXPECT_NEAR(Field(run.out, "f3_high_Hz"), fh, fh * 0.01);
    // A driver whose Q is too high for it is told so, and nothing is written.
    const PlotRun high = Run({"spl", "--driver", "ZETA HIGHQ", "--box", "bandpass4", "-o", "none.csv"});
    EXPECT_EQ(high.exitCode, 1);
    EXPECT_NE(high.err.find("too high for a 4th-order bandpass starting design"), std::string::npos) << high.err;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Dir()) / "none.csv"));
}

TEST_F(BoxTypesTest, SeveralDriversTakeTheDriveTogether)
{
    // Two drivers in twice the box: the same response, the passband at S + 10 lg(2 P) for P
    // into either wiring, each cone at 1/√2 of one driver's excursion at P.
    std::string lastOut;
    const auto spl = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments{"spl", "--driver", "BETA 10", "--box", "closed", "--range", "20:200",
                                           "--points", "5", "--power", "2", "-o", "-"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const PlotRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        lastOut = run.out;
        return CsvRows(run.out);
    };
    const auto one = spl({"--vb", "20"});
    const auto parallel = spl({"--vb", "40", "--drivers", "2"});
    EXPECT_NE(lastOut.find("; 2 drivers in parallel (2 drivers, the drive into their nominal 4 ohm"),
              std::string::npos) << lastOut;
    const auto series = spl({"--vb", "40", "--drivers", "2", "--wiring", "series"});
    EXPECT_NE(lastOut.find("into their nominal 16 ohm"), std::string::npos) << lastOut;
    const auto pair = spl({"--vb", "10", "--isobaric"});
    ASSERT_EQ(one.size(), 7u);
    for (std::size_t r = 2; r < one.size(); ++r) {
        EXPECT_NEAR(Cell(parallel[r][2]) - Cell(one[r][2]), 10 * std::log10(2.0), 1e-9) << r;
        EXPECT_EQ(parallel[r][2], series[r][2]) << r;
        EXPECT_NEAR(Cell(parallel[r][3]), Cell(one[r][3]) / std::sqrt(2.0), 1e-9 * Cell(one[r][3])) << r;
        // An isobaric pair in half the box, at P into its own nominal impedance: half the
        // efficiency of one driver.
        EXPECT_NEAR(Cell(pair[r][2]) - Cell(one[r][2]), -10 * std::log10(2.0), 1e-9) << r;
    }

    // The impedance follows the wiring: N² apart at the same box.
    {
        std::ofstream extra(std::filesystem::path(Dir()) / "data.z20-extra.csv");
        extra << "name,Qes,Qms,Re,Le\nBETA 10,0.5,4.5,5.5,0.3\n";
    }
    const auto impedance = [&](const char* wiring) {
        const PlotRun run = Run({"impedance", "--driver", "BETA 10", "--box", "bandpass4", "--vr", "20", "--vf",
                                 "30", "--fb", "50", "--drivers", "3", "--wiring", wiring, "--points", "4", "-o", "-"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return CsvRows(run.out);
    };
    const auto zp = impedance("parallel"), zs = impedance("series");
    ASSERT_EQ(zp.size(), 6u);
    for (std::size_t r = 2; r < zp.size(); ++r) {
        EXPECT_NEAR(Cell(zs[r][2]) / Cell(zp[r][2]), 9.0, 1e-9) << r;
        EXPECT_NEAR(Cell(zs[r][3]), Cell(zp[r][3]), 1e-9) << r;
    }
}

TEST_F(BoxTypesTest, DualVoiceCoilsAreWiredAsSaid)
{
    {
        std::ofstream extra(std::filesystem::path(Dir()) / "data.z20-extra.csv");
        extra << "name,Qes,Qms,Re,Le,coils\nBETA 10,0.5,4.5,2.75,0,2\n";
    }
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--driver", "BETA 10", "--box", "closed", "--vb", "20", "--range",
                                           "70:700", "--points", "3", "-o", "-"});
        return Run(arguments);
    };
    // BETA 10 in 20 l: fc 70 Hz, where the impedance is resistance alone, Re + Re Qms/Qes of
    // both coils: each coil's 2.75 ohm halved in parallel, doubled in series.
    const PlotRun parallel = run({"impedance", "--dvc", "parallel"});
    const PlotRun series = run({"impedance", "--dvc", "series"});
    ASSERT_EQ(parallel.exitCode, 0) << parallel.err;
    ASSERT_EQ(series.exitCode, 0) << series.err;
    EXPECT_NEAR(Cell(CsvRows(parallel.out)[2][2]), 2.75 / 2 * (1 + 4.5 / 0.5), 1e-4);
    EXPECT_NEAR(Cell(CsvRows(series.out)[2][2]), 2.75 * 2 * (1 + 4.5 / 0.5), 1e-4);
    // At the same voltage the parallel coils take four times the power: 6 dB more.
    const auto level = [&](const char* wiring) {
        const PlotRun r = run({"spl", "--dvc", wiring, "--voltage", "2.83"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return Cell(CsvRows(r.out)[2][2]);
    };
    EXPECT_NEAR(level("parallel") - level("series"), 10 * std::log10(4.0), 1e-9);
    // A driver of two coils needs their wiring for its impedance; one of one coil has none.
    const PlotRun unsaid = run({"impedance"});
    EXPECT_EQ(unsaid.exitCode, 1);
    EXPECT_NE(unsaid.err.find("has two voice coils: say how they are wired"), std::string::npos) << unsaid.err;
    const PlotRun single = Run({"spl", "--driver", "ZETA HIGHQ", "--box", "closed", "--vb", "20", "--dvc", "series",
                                "-o", "-"});
    EXPECT_EQ(single.exitCode, 1);
    EXPECT_NE(single.err.find("is not marked as having two voice coils"), std::string::npos) << single.err;
}

struct Refused {
    std::vector<std::string> arguments;
    const char* message;
};

TEST_F(BoxTypesTest, BadBoxesAreUsageErrorsAndWriteNothing)
{
    const std::vector<std::string> pr{"--pr-sd", "500", "--pr-mms", "120", "--pr-cms", "0.3"};
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Refused refused[] = {
        {{"spl", "--box", "bandpass4", "--vb", "30"}, "--vb belongs to a closed, vented or passive-radiator box"},
        {{"spl", "--box", "closed", "--vb", "30", "--pr-sd", "500"}, "--pr-sd belongs to a passive-radiator box"},
        {{"spl", "--box", "vented", "--vb", "30", "--fb", "30", "--vr", "20"}, "--vr belongs to a bandpass box"},
        {{"spl", "--box", "bandpass4", "--vr", "20", "--vf", "30", "--fb", "50", "--fr", "30"},
         "--fr belongs to a 6th-order bandpass box"},
        {{"spl", "--box", "closed", "--vb", "30", "--ql", "7"}, "--ql belongs to a vented box"},
        {{"spl", "--box", "passive-radiator", "--vb", "30", "--pr-sd", "500"}, "needs its radiator's area, moving mass"},
        {with({"spl", "--box", "passive-radiator", "--vb", "30", "--pr-qms", "-1"}, pr), "--pr-qms takes a positive"},
        {with({"spl", "--box", "passive-radiator", "--vb", "30", "--prs", "0"}, pr), "--prs takes a whole number"},
        {{"spl", "--box", "bandpass4", "--vr", "20"}, "needs --vr, --vf and --fb (or none of them"},
        {{"spl", "--box", "bandpass4", "--fb", "50"}, "needs --vr, --vf and --fb (or none of them"},
        {{"spl", "--box", "bandpass6", "--vr", "20", "--vf", "30", "--fb", "50"}, "needs --vr, --fr, --vf and --fb"},
        {{"spl", "--box", "closed", "--vb", "30", "--drivers", "0"}, "--drivers takes a whole number from 1 to 100"},
        {{"spl", "--box", "closed", "--vb", "30", "--wiring", "star"}, "--wiring takes parallel or series"},
        {{"spl", "--box", "closed", "--vb", "30", "--design", "isobaric=maybe"}, "isobaric takes yes or no"},
        {{"spl", "--box", "closed", "--vb", "30", "--design", "box=bandpass6,vr=20"}, "needs --vr, --fr, --vf and --fb"},
        {{"closed", "--isobaric"}, "--isobaric belongs to the graphs of a box of your own"},
    };
    for (const Refused& r : refused) {
        std::vector<std::string> arguments = r.arguments;
        arguments.insert(arguments.end(), {"-o", "out.png"});
        const PlotRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << r.message << "\n" << run.err;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Dir()) / "out.png")) << r.message;
    }
}

} // namespace
