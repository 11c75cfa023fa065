// zunda-plot's graphs of a box of the user's own, as a process: the limits of Zunda's own
// graphs corrected, the engine's table against the physics it states, pictures, and the
// command lines it refuses.

#include "PlotFixture.h"

#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>

namespace {

double Cell(const std::string& text)
{
    double value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

class EngineTest : public PlotTest {
protected:
    std::optional<std::string> DatabaseBytes() override
    {
        // A driver whose record has neither a rated power nor an excursion.
        return *PlotTest::DatabaseBytes() + RecordBytes("NO LIMITS", 30, 0.35f, 50, 0, 90, 6, 8, 200, 0)
            // Values the speaker window never takes, as a database may hold them.
            + RecordBytes("HUGE FS", 3e38f) + RecordBytes("NO ZNOM", 30, 0.35f, 50, 60, 90, 6, 0)
            + RecordBytes("LOUD", 30, 0.35f, 50, 60, 150) + RecordBytes("LOW QTS", 40, 0.2f, 30);
    }
};

TEST_F(EngineTest, ClosedLimitsFollowThePistonBelowResonance)
{
    // BETA 10 (Sd 330 cm², Xmax 4 mm) in 15 l: fc about 78 Hz. Far below fc the most it can
    // play is the piston's ρ Sd ω² Xmax / (2π √2) at 1 m, not 97 dB plus a constant.
    const PlotRun run = Run({"--driver", "BETA 10", "--vb", "15", "--limits", "closed", "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto csv = CsvRows(run.out);
    ASSERT_GT(csv.size(), 10u);
    for (std::size_t r : {2u, 3u, 6u}) {
        const double f = Cell(csv[r][0]);
        const double w = 2 * M_PI * f;
        const double piston = 1.2 * 0.033 * w * w * 0.004 / (2 * M_PI * std::sqrt(2.0));
        EXPECT_NEAR(Cell(csv[r][3]), 20 * std::log10(piston / 2e-5), 0.3) << f;
    }
}

TEST_F(EngineTest, MissingPmaxAndXmaxGiveEmptyLimitCells)
{
    for (const char* graph : {"closed", "reflex"}) {
        const PlotRun run = Run({"--driver", "NO LIMITS", "--limits", graph, "-o", "-"});
        ASSERT_EQ(run.exitCode, 0) << graph << run.err;
        const auto csv = CsvRows(run.out);
        ASSERT_EQ(csv.size(), 102u) << graph;
        for (std::size_t r = 2; r < csv.size(); ++r)
            for (std::size_t c = 3; c < csv[r].size(); ++c)
                EXPECT_EQ(csv[r][c], "") << graph << " row " << r << " column " << c;
    }
}

TEST_F(EngineTest, TheTableHoldsEveryQuantityOfEveryDesign)
{
    const PlotRun run = Run({"spl", "--driver", "BETA 10", "--box", "vented", "--vb", "40", "--fb",
                             "32", "--sb", "50", "--points", "300", "--design", "ql=7,label=lossy",
                             "--design", "box=closed,vb=20", "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto csv = CsvRows(run.out);
    ASSERT_EQ(csv.size(), 3u + 1u + 3u * 300u);
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(csv[d][0].rfind("# design ", 0), 0u) << d;
    EXPECT_NE(run.out.find("# design lossy: driver BETA 10; vented box Vb 40 l, fb 32 Hz, QL 7"),
              std::string::npos);
    EXPECT_EQ(csv[3], (std::vector<std::string>{"design", "f_Hz", "spl_dB", "excursion_mm",
                                                "vent_speed_m_s", "group_delay_ms", "max_power_W",
                                                "max_spl_dB", "limit", "pr_excursion_mm",
                                                "rear_vent_speed_m_s"}));
    // The f3 of each "#" line is where that design's own rows pass the passband less 3 dB
    // (95 dB/1W/1m at 1 W), between two rows.
    for (int d = 0; d < 3; ++d) {
        const std::string& line = run.out.substr(0, run.out.find("design,f_Hz"));
        std::size_t at = 0;
        for (int k = 0; k <= d; ++k)
            at = line.find("f3_Hz=", at + 1);
        ASSERT_NE(at, std::string::npos);
        const double f3 = Cell(line.substr(at + 6, line.find(' ', at) - at - 6));
        bool bracketed = false;
        for (std::size_t r = 5 + 300 * d; r < 4 + 300 * (d + 1u); ++r) {
            const double fa = Cell(csv[r - 1][1]), fb = Cell(csv[r][1]);
            if (fa <= f3 && f3 <= fb) {
                bracketed = true;
                EXPECT_LE(Cell(csv[r - 1][2]), 92.0 + 1e-9);
                EXPECT_GE(Cell(csv[r][2]), 92.0 - 1e-9);
            }
        }
        EXPECT_TRUE(bracketed) << d;
    }
    // Each row: a vent speed for the vented boxes only, a limit named where a value binds.
    for (std::size_t r = 4; r < csv.size(); ++r) {
        ASSERT_EQ(csv[r].size(), 11u) << r;
        EXPECT_EQ(csv[r][4].empty(), r >= 4 + 600) << r;
        EXPECT_TRUE(csv[r][8] == "xmax" || csv[r][8] == "pmax" || csv[r][8] == "vent") << r;
        // The level at the most the driver can take: the drive at 1 W moved by 10 log P.
        EXPECT_NEAR(Cell(csv[r][7]) - Cell(csv[r][2]), 10 * std::log10(Cell(csv[r][6])), 1e-9) << r;
    }
}

TEST_F(EngineTest, VoltageAndPowerAreTheSameDrive)
{
    const PlotRun watts = Run({"spl", "--driver", "BETA 10", "--box", "closed", "--vb", "20",
                               "--power", "12.5", "--points", "5", "-o", "-"});
    const PlotRun volts = Run({"spl", "--driver", "BETA 10", "--box", "closed", "--vb", "20",
                               "--voltage", "10", "--points", "5", "-o", "-"});
    ASSERT_EQ(watts.exitCode, 0) << watts.err;
    ASSERT_EQ(volts.exitCode, 0) << volts.err;
    const auto a = CsvRows(watts.out), b = CsvRows(volts.out);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t r = 2; r < a.size(); ++r) // 10 V into 8 ohm is 12.5 W
        EXPECT_NEAR(Cell(a[r][2]), Cell(b[r][2]), 1e-9);
}

TEST_F(EngineTest, PicturesShowEveryDesignInItsColour)
{
    const PlotRun run = Run({"spl", "--driver", "BETA 10", "--box", "vented", "--vb", "40", "--fb",
                             "32", "--design", "ql=7", "-o", "two.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image = Picture("two.png");
    ASSERT_EQ(image.size(), QSize(1200, 800));
    int red = 0, green = 0, yellow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            red += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            green += qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60;
            yellow += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60;
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(green, 500);
    EXPECT_EQ(yellow, 0); // no third design

    // The vector files as a viewer draws them: the black plot area and a red curve.
    for (const char* name : {"x.svg", "x.pdf"}) {
        const PlotRun vector = Run({"group-delay", "--box", "closed", "--vb", "30", "--highpass", "25",
                                    "-o", name});
        ASSERT_EQ(vector.exitCode, 0) << vector.err;
        const QImage shown = Rendered(name, 1200, 800);
        ASSERT_FALSE(shown.isNull()) << name;
        int black = 0, curve = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb c = shown.pixel(x, y);
                black += qRed(c) < 10 && qGreen(c) < 10 && qBlue(c) < 10;
                curve += qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
            }
        EXPECT_GT(black, shown.width() * shown.height() / 3) << name;
        EXPECT_GT(curve, 200) << name;
    }
}

TEST_F(EngineTest, ImpedanceFromTheValuesBesideTheDatabase)
{
    // BETA 10 (fs 35 Hz, Vas 60 l) in 20 l: fc = 35 √(1 + 3) = 70 Hz exactly. At fc a closed
    // box without voice-coil inductance is pure resistance, Re + Re Qms/Qes.
    {
        std::ofstream extra(std::filesystem::path(Dir()) / "data.z20-extra.csv");
        extra << "name,Qes,Qms,Re,Le\nBETA 10,0.5,4.5,5.5,0\n";
    }
    const PlotRun run = Run({"impedance", "--driver", "BETA 10", "--box", "closed", "--vb", "20",
                             "--range", "70:700", "--points", "3", "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto csv = CsvRows(run.out);
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[1], (std::vector<std::string>{"design", "f_Hz", "impedance_ohm", "phase_deg"}));
    EXPECT_NEAR(Cell(csv[2][2]), 5.5 * (1 + 4.5 / 0.5), 1e-4);
    EXPECT_NEAR(Cell(csv[2][3]), 0.0, 1e-6);
    EXPECT_LT(Cell(csv[3][3]), 0.0); // above the resonance the box is a capacitance

    // The same curve for a crossover program, and the box's response beside it.
    ASSERT_EQ(Run({"impedance", "--driver", "BETA 10", "--box", "closed", "--vb", "20", "--range",
                   "70:700", "--points", "3", "-o", "z.zma"}).exitCode, 0);
    std::ifstream zma(std::filesystem::path(Dir()) / "z.zma");
    std::string line;
    std::vector<std::string> numbers;
    while (std::getline(zma, line))
        if (!line.starts_with("*"))
            numbers.push_back(line);
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], "70 " + csv[2][2] + " " + csv[2][3]);

    const PlotRun spl = Run({"spl", "--driver", "BETA 10", "--box", "closed", "--vb", "20", "--range",
                             "70:700", "--points", "3", "-o", "-"});
    ASSERT_EQ(Run({"spl", "--driver", "BETA 10", "--box", "closed", "--vb", "20", "--range", "70:700",
                   "--points", "3", "-o", "r.frd"}).exitCode, 0);
    std::ifstream frd(std::filesystem::path(Dir()) / "r.frd");
    numbers.clear();
    while (std::getline(frd, line))
        if (!line.starts_with("*"))
            numbers.push_back(line);
    ASSERT_EQ(numbers.size(), 3u);
    // At fc a second-order high-pass leads by 90 degrees.
    EXPECT_EQ(numbers[0].substr(0, numbers[0].rfind(' ')), "70 " + CsvRows(spl.out)[2][2]);
    EXPECT_NEAR(Cell(numbers[0].substr(numbers[0].rfind(' ') + 1)), 90.0, 1e-9);

    // A driver without its Q values is told so, and nothing is written.
    const PlotRun missing = Run({"impedance", "--driver", "ZETA HIGHQ", "--box", "closed", "--vb", "20",
                                 "-o", "none.png"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("has no Qes, Qms"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Dir()) / "none.png"));
}

TEST_F(EngineTest, FreeAirImpedanceIsTheDriverWithoutABox)
{
    // Without a box the cone's motional impedance is Res / (1 + j Qms (f/fs - fs/f)),
    // Res = Re Qms / Qes (Small, "Closed-Box Loudspeaker Systems, Part I", with the box's
    // compliance taken away): at fs pure resistance, Re (1 + Qms / Qes), on either side
    // the cone's mass or compliance.
    {
        std::ofstream extra(std::filesystem::path(Dir()) / "data.z20-extra.csv");
        extra << "name,Qes,Qms,Re,Le\nBETA 10,0.5,4.5,5.5,0\n";
    }
    const PlotRun run = Run({"impedance", "--driver", "BETA 10", "--box", "free-air", "--range", "17.5:70",
                             "--points", "3", "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto csv = CsvRows(run.out);
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_NE(run.out.find("# design free air: driver BETA 10; driver in free air;"), std::string::npos) << run.out;
    const double Res = 5.5 * 4.5 / 0.5;
    const struct {
        double f, magnitude, degrees;
    } expected[] = {
        // f = fs/2 and 2 fs: 1 + j 4.5 (±1.5), so |Zm| = Res / √(1 + 6.75²), 81.573° off.
        {17.5, std::abs(5.5 + Res / std::complex<double>(1, -6.75)), std::arg(5.5 + Res / std::complex<double>(1, -6.75)) * 180 / M_PI},
        {35, 5.5 + Res, 0},
        {70, std::abs(5.5 + Res / std::complex<double>(1, 6.75)), std::arg(5.5 + Res / std::complex<double>(1, 6.75)) * 180 / M_PI},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(csv[2 + i][0], "free air");
        EXPECT_NEAR(Cell(csv[2 + i][1]), expected[i].f, 1e-9);
        EXPECT_NEAR(Cell(csv[2 + i][2]), expected[i].magnitude, 1e-9) << expected[i].f;
        EXPECT_NEAR(Cell(csv[2 + i][3]), expected[i].degrees, 1e-9) << expected[i].f;
    }
    EXPECT_GT(Cell(csv[2][3]), 0.0); // below fs the suspension: inductive
    ASSERT_EQ(Run({"impedance", "--driver", "BETA 10", "--box", "free-air", "-o", "free.zma"}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Dir()) / "free.zma"));
}

struct Refused {
    std::vector<std::string> arguments;
    const char* message;
};

// The vent length for the end condition chosen, and its first pipe resonance, by hand:
// 24 cm2 tuning 50 l to 30 Hz is 29831 * 24 / (900 * 50) = 15.909867 cm of acoustic
// length, c / 2L = 34317.35 / 31.819733 = 1078.5 Hz.
TEST_F(EngineTest, VentEndsAndThePipeResonance)
{
    const PlotRun run = Run({"spl", "--driver", "BETA 10", "--box", "vented", "--vb", "50", "--fb", "30", "--sb",
                             "24", "--vent-ends", "free", "--design", "vent-ends=flanged,label=flanged",
                             "--design", "vent-ends=zunda,label=zunda", "--points", "20", "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lengthOf = [&](const std::string& label, const char* ends) {
        const std::size_t line = run.out.find("# design " + label + ":");
        const std::size_t at = run.out.find("length ", line) + 7;
        EXPECT_EQ(run.out.substr(run.out.find(" cm (", at) + 5, std::strlen(ends)), ends) << label;
        const std::size_t resonance = run.out.find("pipe resonance ", at) + 15;
        EXPECT_NEAR(Cell(run.out.substr(resonance, run.out.find(' ', resonance) - resonance)), 1078.5, 0.05) << label;
        return Cell(run.out.substr(at, run.out.find(' ', at) - at));
    };
    EXPECT_NEAR(lengthOf("vented 50 l fb 30 Hz", "free ends"), 15.909867 - 3.390265, 1e-5);
    EXPECT_NEAR(lengthOf("flanged", "flanged ends"), 15.909867 - 4.692233, 1e-5);
    EXPECT_NEAR(lengthOf("zunda", "zunda ends"), 15.909867 - 4.458071, 1e-5);
    EXPECT_EQ(run.err.find("pipe resonance"), std::string::npos) << run.err;

    // 150 cm2 tuning 10.25 l to 100 Hz: 29831 * 150 / (10000 * 10.25) = 43.655 cm, 393.05 Hz
    // under 400; flanged ends leave 31.92 cm of vent, 4.79 l of air in the box.
    const PlotRun low = Run({"spl", "--driver", "BETA 10", "--box", "vented", "--vb", "10.25", "--fb", "100", "--sb",
                             "150", "--vent-ends", "flanged", "-o", "low.png"});
    ASSERT_EQ(low.exitCode, 0) << low.err;
    EXPECT_NE(low.err.find("zunda-plot: warning: vented 10.25 l fb 100 Hz: the vent's first pipe resonance, 393.05"),
              std::string::npos)
        << low.err;
    EXPECT_NE(low.err.find("is below four times the tuning"), std::string::npos) << low.err;
}

TEST_F(EngineTest, BadDesignsAreUsageErrorsAndWriteNothing)
{
    const Refused refused[] = {
        {{"spl", "--vb", "30"}, "no box given"},
        {{"spl", "--box", "closed"}, "no box volume given"},
        {{"spl", "--box", "closed", "--vb", "-30"}, "--vb takes a positive number"},
        {{"spl", "--box", "closed", "--vb", "nan"}, "--vb takes a positive number"},
        {{"spl", "--box", "vented", "--vb", "30", "--fb", "inf"}, "--fb takes a positive number"},
        {{"spl", "--box", "vented", "--vb", "30"}, "needs its tuning"},
        {{"spl", "--box", "closed", "--vb", "30", "--fb", "40"}, "--fb belongs to a vented box"},
        {{"max-spl", "--box", "closed", "--vb", "30", "--vent-limit", "20"}, "--vent-limit belongs to a vented box"},
        {{"spl", "--box", "closed", "--vb", "30", "--vent-ends", "free"}, "--vent-ends belongs to a vented box"},
        {{"spl", "--box", "vented", "--vb", "30", "--fb", "40", "--vent-ends", "open"}, "--vent-ends takes zunda, flanged"},
        {{"max-spl", "--box", "vented", "--vb", "30", "--fb", "40", "--vent-limit", "0"}, "--vent-limit takes a positive"},
        {{"spl", "--box", "cube", "--vb", "30"}, "--box takes closed, vented, passive-radiator, bandpass4, bandpass6 or free-air"},
        {{"spl", "--box", "free-air"}, "has an impedance and no response"},
        {{"spl", "--box", "closed", "--vb", "30", "--design", "box=free-air"}, "has an impedance and no response"},
        {{"impedance", "--box", "free-air", "--vb", "30"}, "--vb belongs to a box"},
        {{"spl", "--box", "closed", "--vb", "30", "--highpass", "20:0:1"}, "--highpass takes positive numbers"},
        {{"spl", "--box", "closed", "--vb", "30", "--lt", "50:0.7:30"}, "--lt takes F0:Q0:FP:QP"},
        {{"spl", "--box", "closed", "--vb", "30", "--range", "100:10"}, "--range takes F1:F2"},
        {{"spl", "--box", "closed", "--vb", "30", "--points", "1"}, "--points takes a whole number"},
        {{"spl", "--box", "closed", "--vb", "30", "--design", "colour=red"}, "--design takes key=value"},
        {{"spl", "--box", "closed", "--vb", "30", "--design", "fb=30"}, "--fb belongs to a vented box"},
        {{"spl", "--box", "closed", "--vb", "30", "--limits"}, "--limits belongs to Zunda's own graphs"},
        {{"reflex", "--vb", "30"}, "--box vented"},
        {{"closed", "--ql", "7"}, "--ql belongs to the graphs of a box of your own"},
        {{"spl", "--box", "closed", "--vb", "30", "--design", "vb=40", "-o", "two.zma"}, "holds one design, not 2"},
        {{"closed", "-o", "closed.frd"}, "not one of Zunda's windows"},
        // Inputs that describe no box: a vent that cannot tune it, or one that fills it.
        {{"spl", "--box", "vented", "--vb", "25", "--fb", "150", "--sb", "20"}, "its length would be -3.01 cm (give a lower --fb or a smaller --sb)"},
        {{"spl", "--box", "vented", "--vb", "25", "--fb", "40", "--sb", "500"}, "the vents would hold 176.27 l of air (1 x 500 cm2 x 352.54 cm), more than half the 25 l box"},
        {{"spl", "--box", "vented", "--vb", "25", "--fb", "40", "--sb", "20", "--vents", "100"}, "fewer --vents"},
        {{"spl", "--box", "vented", "--vb", "25", "--fb", "40", "--design", "sb=500"}, "--design 'sb=500': the vents would hold"},
        {{"spl", "--box", "closed", "--vb", "20", "--temperature", "-60"}, "--temperature takes degrees Celsius above -50 and below 60, not '-60'"},
        {{"spl", "--box", "closed", "--vb", "20", "--pressure", "1013"}, "--pressure takes kPa above 50 and below 120"},
        {{"spl", "--box", "closed", "--vb", "20", "--design", "humidity=101"}, "--humidity takes per cent from 0 to 100"},
        {{"spl", "--box", "closed", "--vb", "20", "--space", "outer"}, "--space takes full, half, quarter or eighth"},
        {{"spl", "--box", "closed", "--vb", "20", "--room", "5x4"}, "--room takes LxWxH in metres"},
        {{"spl", "--box", "closed", "--vb", "20", "--baffle", "300x-2"}, "--baffle takes WxH in mm"},
        {{"spl", "--box", "closed", "--vb", "20", "--space", "quarter", "--baffle", "300x400"}, "--baffle is the front of a box standing free"},
        {{"spl", "--box", "closed", "--vb", "20", "--baffle", "300x400", "--space", "half"}, "--baffle is the front of a box standing free"},
        {{"spl", "--box", "closed", "--vb", "20", "--room", "5x4x3", "--cabin", "3"}, "--room and --cabin both give the space"},
        {{"spl", "--box", "vented", "--vb", "20", "--fb", "40", "--qa", "10"}, "--qa belongs to a closed box (--box closed): a vented box's losses are --ql"},
        {{"spl", "--box", "closed", "--vb", "20", "--qa", "0"}, "--qa takes a positive number"},
        {{"spl", "--box", "closed", "--vb", "20", "--electrical", "half"}, "--electrical takes ideal or full, not 'half'"},
        {{"spl", "--box", "closed", "--vb", "20", "--drive-into", "rdc"}, "--drive-into takes znom or re"},
        {{"spl", "--box", "closed", "--vb", "20", "--baffle-driver", "100:100"}, "--baffle-driver places the driver on a front: give the front (--baffle WxH)"},
        {{"spl", "--box", "closed", "--vb", "20", "--baffle", "250x400", "--baffle-driver", "300:100"}, "--baffle-driver 300:100 lies outside the 250 x 400 mm front"},
        // One thing said two ways: which was meant is a guess.
        {{"spl", "--box", "closed", "--vb", "20", "--power", "5", "--voltage", "4"}, "--power and --voltage both give the drive"},
        {{"spl", "--box", "closed", "--vb", "20", "--voltage", "4", "--power", "5"}, "--power and --voltage both give the drive"},
        {{"spl", "--box", "closed", "--vb", "20", "--design", "power=5,voltage=4"}, "--power and --voltage both give the drive"},
        {{"spl", "--box", "vented", "--vb", "25", "--fb", "40", "--sb", "20", "--vent-diameter", "5"}, "--sb and --vent-diameter both give the vent's area"},
    };
    for (const Refused& r : refused) {
        std::vector<std::string> arguments = r.arguments;
        if (std::find(arguments.begin(), arguments.end(), "-o") == arguments.end())
            arguments.insert(arguments.end(), {"-o", "out.png"});
        const PlotRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << r.message << "\n" << run.err;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Dir()) / "out.png")) << r.message;
    }
}

TEST_F(EngineTest, ADesignSaysWhatTheCommandLineSaidOtherwise)
{
    // Each source says the drive and the vent once; a design's own word replaces the
    // command line's.
    const PlotRun run = Run({"spl", "--driver", "BETA 10", "--box", "vented", "--vb", "40", "--fb", "32",
                             "--sb", "50", "--power", "2", "--design", "voltage=4,vent-diameter=8",
                             "--points", "3", "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("; drive 2 W into Znom 8 ohm (4 V)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 vent of 50.26548245743669 cm2"), std::string::npos) << run.out;
}

TEST_F(EngineTest, StoredValuesThatDescribeNoDriverAreFailures)
{
    const struct {
        const char* driver;
        const char* message;
    } stored[] = {
        {"HUGE FS", "driver \"HUGE FS\" has fs 3e+38 Hz, outside the 5 to 200 Hz the speaker window accepts"},
        {"LOUD", "driver \"LOUD\" has sensitivity 150 dB, outside the 75 to 115 dB"},
        {"NO ZNOM", "driver \"NO ZNOM\" has no nominal impedance (Znom 0 ohm): a drive in watts is watts into Znom"},
    };
    const PlotRun volts = Run({"spl", "--driver", "NO ZNOM", "--box", "closed", "--vb", "20", "--voltage", "4", "-o", "out.csv"});
    EXPECT_EQ(volts.exitCode, 1);
    EXPECT_NE(volts.err.find("has no nominal impedance to turn --voltage into watts"), std::string::npos) << volts.err;
    for (const auto& s : stored) {
        const PlotRun run = Run({"spl", "--driver", s.driver, "--box", "closed", "--vb", "20", "-o", "out.csv"});
        EXPECT_EQ(run.exitCode, 1) << s.driver << run.err;
        EXPECT_NE(run.err.find(s.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Dir()) / "out.csv")) << s.driver;
    }
    // A vented box without a vent area says so as the box's, not the driver's.
    const PlotRun noArea = Run({"max-spl", "--driver", "BETA 10", "--box", "vented", "--vb", "40", "--fb", "32",
                                "-o", "-"});
    ASSERT_EQ(noArea.exitCode, 0) << noArea.err;
    EXPECT_NE(noArea.err.find("no vent area given (--sb or --vent-diameter)"), std::string::npos) << noArea.err;
    EXPECT_EQ(noArea.err.find("has no vent area"), std::string::npos) << noArea.err;
}

TEST_F(EngineTest, ThePlaceAndTheAirAreSaidAndChangeOnlyWhatTheyShould)
{
    const std::vector<std::string> box = {"spl", "--driver", "BETA 10", "--box", "vented", "--vb", "40",
                                          "--fb", "32", "--sb", "50", "--range", "10:40", "--points", "4", "-o", "-"};
    std::vector<std::string> corner = box;
    corner.insert(corner.end(), {"--space", "eighth", "--temperature", "0", "--humidity", "0"});
    std::vector<std::string> cold = box;
    cold.insert(cold.end(), {"--temperature", "0", "--humidity", "0"});
    const PlotRun a = Run(cold), b = Run(corner), plain = Run(box);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(plain.out.find("SPL at 1 m in half space (the sensitivity's)"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("air at"), std::string::npos) << plain.out;
    EXPECT_NE(b.out.find("SPL at 1 m in eighth space"), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("air at 0 C, 101.325 kPa, 0 % humidity: 1.293"), std::string::npos) << b.out;
    // Colder air carries sound slower: the same tuning wants a shorter vent, (L + e) going
    // as c² (331.3 / 343.2)², e = 0.91 √50.
    const auto length = [](const std::string& out) {
        const std::size_t at = out.find("length ") + 7;
        return Cell(out.substr(at, out.find(' ', at) - at));
    };
    const double e = 0.91 * std::sqrt(50.0);
    EXPECT_NEAR((length(a.out) + e) / (length(plain.out) + e), std::pow(331.3155 / 343.2, 2), 1e-4);
    // A corner: 12 dB more at every frequency here, the cone as in half space.
    const auto ra = CsvRows(a.out), rb = CsvRows(b.out);
    ASSERT_EQ(ra.size(), rb.size());
    for (std::size_t r = 2; r < ra.size(); ++r) {
        EXPECT_NEAR(Cell(rb[r][2]) - Cell(ra[r][2]), 12.0412, 1e-3) << r;
        EXPECT_EQ(rb[r][3], ra[r][3]) << r;
        EXPECT_EQ(rb[r][6], ra[r][6]) << r;
    }
}

TEST_F(EngineTest, WattsIntoReAndTheCoilInTheResponse)
{
    // 10 W into Re 5.6 ohm is √56 V; the sensitivity is for 1 W into Znom 8 ohm, √8 V, so
    // every level is 10 log10(5.6 / 8) under that of 10 W into Znom, and the most the
    // driver takes is counted in watts into Re: × 8 / 5.6.
    const std::vector<std::string> box = {"spl", "--driver", "BETA 10", "--box", "closed", "--vb", "20",
                                          "--power", "10", "--points", "5", "-o", "-"};
    std::vector<std::string> re = box;
    re.insert(re.end(), {"--drive-into", "re"});
    const PlotRun znom = Run(box), intoRe = Run(re);
    ASSERT_EQ(znom.exitCode, 0) << znom.err;
    ASSERT_EQ(intoRe.exitCode, 0) << intoRe.err;
    const double Re = double(5.6f);
    EXPECT_NE(intoRe.out.find("; drive 10 W into Re 5.599999904632568 ohm (" + ShortestText(std::sqrt(10 * Re)) + " V)"),
              std::string::npos) << intoRe.out;
    const auto a = CsvRows(znom.out), b = CsvRows(intoRe.out);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t r = 2; r < a.size(); ++r) {
        EXPECT_NEAR(Cell(b[r][2]) - Cell(a[r][2]), 10 * std::log10(Re / 8), 1e-9) << r;
        EXPECT_NEAR(Cell(b[r][6]) / Cell(a[r][6]), 8 / Re, 1e-9) << r;
    }

    // The coil in the response: needs the extended values, and with Le 0 changes nothing.
    const PlotRun none = Run({"spl", "--driver", "BETA 10", "--box", "closed", "--vb", "20", "--electrical",
                              "full", "-o", "coil.csv"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("for the voice coil in the response (--electrical full)"), std::string::npos) << none.err;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Dir()) / "coil.csv"));
    {
        std::ofstream extra(std::filesystem::path(Dir()) / "data.z20-extra.csv");
        extra << "name,Qes,Qms,Re,Le\nBETA 10,0.5,4.5,5.5,0\n";
    }
    std::vector<std::string> full = box;
    full.insert(full.end(), {"--electrical", "full"});
    const PlotRun coil = Run(full);
    ASSERT_EQ(coil.exitCode, 0) << coil.err;
    EXPECT_NE(coil.out.find("V) across the voice coil's impedance"), std::string::npos) << coil.out;
    const auto c = CsvRows(coil.out);
    ASSERT_EQ(c.size(), a.size());
    for (std::size_t r = 2; r < a.size(); ++r)
        EXPECT_EQ(c[r], a[r]) << r;
}

TEST_F(EngineTest, TheHashLineSaysWhereTheResponseSagsUnderMinus3dB)
{
    // fs 40 Hz, Qts 0.2, Vas 30 l in 10 l at 53 Hz: the response dips under -3 dB above the
    // tuning, comes back and falls. f3 stays the highest crossing; the sag is said beside it.
    const PlotRun sag = Run({"spl", "--driver", "LOW QTS", "--box", "vented", "--vb", "10", "--fb", "53", "--sb",
                             "10", "-o", "-"});
    ASSERT_EQ(sag.exitCode, 0) << sag.err;
    const std::string line = sag.out.substr(0, sag.out.find('\n'));
    const auto value = [&](const std::string& key) {
        const std::size_t at = line.find(key + "=");
        return at == std::string::npos ? NAN : Cell(line.substr(at + key.size() + 1, line.find(' ', at) - at - key.size() - 1));
    };
    EXPECT_GT(value("f3_Hz"), 100) << line;
    EXPECT_LT(value("sag_dB"), -3) << line;
    EXPECT_GT(value("sag_dB"), -3.5) << line;
    EXPECT_GT(value("sag_Hz"), 53) << line;
    EXPECT_LT(value("sag_Hz"), value("f3_Hz")) << line;
    // A box that falls once says nothing of a sag.
    const PlotRun plain = Run({"spl", "--driver", "LOW QTS", "--box", "closed", "--vb", "10", "-o", "-"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out.find("sag_dB"), std::string::npos);
}

} // namespace
