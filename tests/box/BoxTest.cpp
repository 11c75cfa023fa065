// zunda-box from the command line: the design it builds, the files it writes, what it
// refuses, and its OpenSCAD model rendered by openscad.
#include "cli/box/ZundaBox.h"
#include "core/NumberText.h"
#include "core/SpeakerRecord.h"

#include <QFont>
#include <QStringList>
#include <QFontMetricsF>
#include <QImage>
#include <QTransform>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The command lines here are built up argument by argument, in Qt's list.
int RunBox(const QStringList& arguments, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> line;
    for (const QString& argument : arguments)
        line.push_back(argument.toStdString());
    return RunZundaBox(line, out, err);
}

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

double Number(const std::string& text)
{
    double value = std::nan("");
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, separator))
        cells.push_back(cell);
    return cells;
}

/// The value behind "key=" in the CSV's first line.
std::string FirstLineValue(const std::string& csv, const std::string& key)
{
    const std::string line = csv.substr(0, csv.find('\n'));
    const std::size_t at = line.find(key + "=");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + key.size() + 1;
    return line.substr(start, line.find(' ', start) - start);
}

class BoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zunda-box-test-XXXXXX";
        dir = mkdtemp(pattern);
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        // Stored out of order, as a database is.
        WriteDrivers({Driver("BETA 10", 35, 0.45f, 60), Driver("ZETA HIGHQ", 50, 0.8f, 40)});
    }
    void TearDown() override
    {
        std::filesystem::current_path(old);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    static SpeakerRecord Driver(const char* name, float fs, float Qts, float Vas)
    {
        SpeakerRecord record;
        record.SetName(name);
        record.fs = fs;
        record.Qts = Qts;
        record.Vas = Vas;
        record.Pmax = 60;
        record.sensitivity = 90;
        record.Rdc = 5.6f;
        record.Znom = 8;
        record.Sd = 330;
        record.Xmax = 4;
        return record;
    }
    void WriteDrivers(const std::vector<SpeakerRecord>& records) const
    {
        std::string bytes(records.size() * recordSize, '\0');
        for (std::size_t i = 0; i < records.size(); ++i)
            RecordToBytes(records[i], reinterpret_cast<std::uint8_t*>(bytes.data()) + i * recordSize);
        std::ofstream("data.z20", std::ios::binary) << bytes;
    }

    static RunResult Run(std::initializer_list<std::string> args)
    {
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : args)
            arguments << QString::fromStdString(arg);
        std::ostringstream out;
        std::ostringstream err;
        RunResult result;
        result.code = RunBox(arguments, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }
    static std::string Read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    /// The CSV's rows below its first line and header, split into cells.
    static std::vector<std::vector<std::string>> Rows(const std::string& csv)
    {
        std::vector<std::vector<std::string>> rows;
        std::stringstream stream(csv);
        std::string line;
        for (int i = 0; std::getline(stream, line); ++i)
            if (i >= 2)
                rows.push_back(Split(line, ','));
        return rows;
    }

    std::filesystem::path dir;
    std::filesystem::path old;
};

TEST_F(BoxTest, ClosedBoxCutListAsCsvAndOnStandardOutput)
{
    const RunResult run = Run({"--vb", "50", "--wall", "18", "-o", "box.csv"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string csv = Read("box.csv");
    // 50 l golden inside: W = (50e6 / (1.618 * 0.618))^(1/3) = 368.4, H = 1.618 W, D = 0.618 W.
    EXPECT_EQ(FirstLineValue(csv, "# gross_l"), "50.000");
    EXPECT_EQ(FirstLineValue(csv, "inner_mm"), "368.4x596.1x227.7");
    EXPECT_EQ(FirstLineValue(csv, "outer_mm"), "404.4x632.1x263.7");
    EXPECT_EQ(FirstLineValue(csv, "joinery"), "front");
    EXPECT_EQ(Split(csv, '\n').at(1), "part,count,length_mm,width_mm,thickness_mm,kind");
    const std::vector<std::vector<std::string>> rows = Rows(csv);
    ASSERT_EQ(rows.size(), 5u);
    int panels = 0;
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 6u) << row.front();
        panels += std::stoi(row[1]);
        EXPECT_EQ(row[4], "18.0");
    }
    EXPECT_EQ(panels, 6);
    // Front and back cover every edge: the outer height and width.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"front", "1", "632.1", "404.4", "18.0", "board"}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"side", "2", "596.1", "227.7", "18.0", "board"}));
    // The table for the saw says the same.
    EXPECT_NE(run.out.find("Gross volume   50.00 l"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("side        2   596.1   227.7       18.0"), std::string::npos) << run.out;
}

TEST_F(BoxTest, VentedBoxForADriverFromTheDatabase)
{
    struct Row {
        std::vector<std::string> args;
        const char* net;    ///< the net volume line
        const char* tuning; ///< the tuning line
        double ventMm;      ///< length of the one tube of 24 cm2
    };
    const Row rows[] = {
        // The bass-reflex graph's design at factor 2: fb = 0.43 * 35 / 0.45 = 33.44 Hz,
        // Vb = 60 * 35^2 / (2 * 33.44^2) = 32.86 l; vent 10 * (29831 * 24 / (fb^2 Vb)
        // - 0.91 sqrt(24)) = 150.2 mm.
        {{"--driver", "beta 10", "--box", "vented"}, "Net volume     32.86 l", "Tuning 33.44 Hz", 150.23},
        // The enclosure window's proposal for 40 l: s = sqrt(60 / 40 + 1), Qtc = 0.45 s =
        // 0.712 >= 0.7, so fb = 0.6 * 35 s = 33.20 Hz.
        {{"--driver", "BETA 10", "--box", "vented", "--vb", "40"}, "Net volume     40.00 l", "Tuning 33.20 Hz",
         10 * (29831 * 24 / (33.203915 * 33.203915 * 40) - 0.91 * std::sqrt(24))},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"-o", "vented.csv"});
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : args)
            arguments << QString::fromStdString(arg);
        std::ostringstream out, err;
        ASSERT_EQ(RunBox(arguments, out, err), 0) << err.str();
        EXPECT_NE(out.str().find(row.net), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(row.tuning), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("BETA 10"), std::string::npos);
        const std::vector<std::vector<std::string>> csv = Rows(Read("vented.csv"));
        ASSERT_EQ(csv.back().at(0), "vent tube");
        EXPECT_NEAR(Number(csv.back().at(2)), row.ventMm, 0.051);
        // The tube's diameter from 24 cm2: 2 sqrt(2400 / pi) = 55.3 mm.
        EXPECT_EQ(csv.back().at(3), "55.3");
    }
}

// Cut-out and displacement from the companion file of extended driver values, unless the
// command line gives them.
TEST_F(BoxTest, DriverExtrasFromTheCompanionFile)
{
    std::ofstream("data.z20-extra.csv") << "name,Qes,cutout_mm,displacement_l\nbeta 10,0.5,220,1.5\n"
                                        << "ZETA HIGHQ,,,3\n";
    struct Row {
        std::vector<std::string> args;
        double gross;    ///< 30 l net and the displacement
        bool fromFile;   ///< the output names the file
        double holeY;    ///< the driver's centre below the top: 18 + 20 + cut-out / 2
    };
    const Row rows[] = {
        {{"--driver", "BETA 10", "--vb", "30"}, 31.5, true, 148},
        {{"--driver", "BETA 10", "--vb", "30", "--cutout", "180", "--driver-displacement", "1"}, 31, false, 128},
        {{"--driver", "BETA 10", "--vb", "30", "--cutout", "180"}, 31.5, true, 128},
        // The file's displacement is one driver's: two drivers take it twice.
        {{"--driver", "BETA 10", "--vb", "30", "--cutout", "150", "--drivers", "2"}, 33, true, 113},
    };
    for (const Row& row : rows) {
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : row.args)
            arguments << QString::fromStdString(arg);
        arguments << "-o" << "box.csv" << "-o" << "box.svg";
        std::ostringstream out, err;
        ASSERT_EQ(RunBox(arguments, out, err), 0) << err.str();
        EXPECT_DOUBLE_EQ(Number(FirstLineValue(Read("box.csv"), "# gross_l")), row.gross);
        EXPECT_EQ(out.str().find("(from data.z20-extra.csv)") != std::string::npos, row.fromFile) << out.str();
        EXPECT_NE(Read("box.svg").find(">" + std::to_string(int(row.holeY)) + ".0<"), std::string::npos);
    }
    std::ofstream("data.z20-extra.csv") << "Qes,cutout_mm\n0.5,220\n";
    const RunResult broken = Run({"--driver", "BETA 10", "--vb", "30", "-o", "broken.csv"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("cannot read data.z20-extra.csv: line 1"), std::string::npos) << broken.err;
    EXPECT_FALSE(std::filesystem::exists("broken.csv"));
}

// The mounting depth from the companion file where the command line gives none: a depth
// that does not fit is refused naming the file, and --driver-depth wins over the file.
TEST_F(BoxTest, MountingDepthFromTheCompanionFile)
{
    const auto keep = [](const std::string& depth) {
        std::ofstream("data.z20-extra.csv") << "name,Qes,depth_mm\nbeta 10,0.5," << depth << "\n";
    };
    keep("200");
    const RunResult deep = Run({"--driver", "BETA 10", "--vb", "10", "--cutout", "120", "-o", "box.csv", "-o", "box.svg"});
    EXPECT_EQ(deep.code, 1);
    const std::string said = "zunda-box: does not fit: a driver 200 mm deep (depth_mm in data.z20-extra.csv) behind a "
                             "front of 18 mm needs an inner depth of at least 182 mm, not ";
    ASSERT_NE(deep.err.find(said), std::string::npos) << deep.err;
    EXPECT_NE(deep.err.find("; make --depth at least "), std::string::npos) << deep.err;
    EXPECT_EQ(deep.out, "");
    EXPECT_EQ(Files(), (std::vector<std::string>{"data.z20", "data.z20-extra.csv"}));
    // The inner depth the refusal gives, to a tenth: a driver a little shorter than it is
    // with the front fits, one a little longer does not.
    const double inner = Number(deep.err.substr(deep.err.find(said) + said.size()));
    ASSERT_GT(inner, 50);
    const std::string fits = FixedText(inner + 18 - 0.1, 0, 1), tooDeep = FixedText(inner + 18 + 0.1, 0, 1);

    struct Row {
        std::string inFile;
        std::vector<std::string> args;
        const char* refusal; ///< nullptr: built
    };
    const Row rows[] = {
        {fits, {}, nullptr},
        {tooDeep, {}, "deep (depth_mm in data.z20-extra.csv) behind a front of 18 mm"},
        {"200", {"--driver-depth", "60"}, nullptr},
        {"60", {"--driver-depth", "200"}, "does not fit: a driver 200 mm deep behind a front of 18 mm"},
        // A thicker front holds more of the driver, of one whose depth is read as well.
        {tooDeep, {"--front-wall", "36"}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inFile + (row.args.empty() ? "" : " " + row.args.front() + " " + row.args.back()));
        keep(row.inFile);
        std::filesystem::remove("box.csv");
        QStringList arguments{"zunda-box", "--driver", "BETA 10", "--vb", "10", "--cutout", "120", "-o", "box.csv"};
        for (const std::string& arg : row.args)
            arguments << QString::fromStdString(arg);
        std::ostringstream out, err;
        const int code = RunBox(arguments, out, err);
        if (row.refusal) {
            EXPECT_EQ(code, 1);
            EXPECT_NE(err.str().find(row.refusal), std::string::npos) << err.str();
            EXPECT_FALSE(std::filesystem::exists("box.csv"));
        } else {
            EXPECT_EQ(code, 0) << err.str();
            EXPECT_NE(out.str().find("Checks: everything fits"), std::string::npos) << out.str();
            EXPECT_FALSE(Read("box.csv").empty());
            // The file is named for the driver's volume only when it gave that.
            EXPECT_EQ(out.str().find("(from data.z20-extra.csv)"), std::string::npos) << out.str();
        }
    }
}

// A box that cannot be built is refused with the reason and a size that fits, and that
// size does fit.
TEST_F(BoxTest, WhatDoesNotFitIsRefusedWithASizeThatFits)
{
    struct Row {
        std::vector<std::string> args;
        const char* words; ///< of the reason and what would fit
        const char* fix;   ///< the option it names, with the size added to the command line
    };
    const Row rows[] = {
        {{"--vb", "20", "--height", "200", "--cutout", "250"},
         "a 250 mm cut-out needs an inner height of at least 290 mm, not 164 mm; make --height at least 326", "--height"},
        // The slot's shelf above the top of the box: 300 + 18 inside, 354 outside.
        {{"--box", "vented", "--vb", "40", "--fb", "60", "--slot", "30x300", "--height", "250"},
         "an inner height of at least 318 mm, not 214 mm; make --height at least 354", "--height"},
        // Two 70 mm tubes in 60 l: 299.3 mm inside and 70 free need 369.3 of the 245.5.
        {{"--box", "vented", "--vb", "60", "--fb", "32", "--vent-diameter", "7", "--vents", "2"},
         "the vent reaches 299.3 mm into the box and keeps one vent diameter, 70 mm, free before the opposite "
         "wall: it needs an inner depth of at least 369.3 mm, not 245.5 mm; make --depth at least 406", "--depth"},
        {{"--vb", "50", "--width", "300", "--cutout", "300"},
         "a 300 mm cut-out needs an inner width of at least 340 mm, not 264 mm; make --width at least 376", "--width"},
        {{"--vb", "30", "--cutout", "150", "--drivers", "3", "--height", "400"},
         "3 cut-outs of 150 mm one above the other need an inner height of at least 530 mm", "--height"},
        {{"--vb", "10", "--cutout", "120", "--driver-depth", "200"}, "a driver 200 mm deep behind a front of 18 mm needs",
         "--depth"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.args;
        SCOPED_TRACE(std::accumulate(args.begin(), args.end(), std::string(),
                                     [](std::string a, const std::string& b) { return a + " " + b; }));
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : args)
            arguments << QString::fromStdString(arg);
        std::ostringstream out, err;
        EXPECT_EQ(RunBox(arguments << "-o" << "box.csv" << "-o" << "box.dxf" << "-o" << "box.svg", out, err), 1);
        EXPECT_NE(err.str().find("zunda-box: does not fit: "), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(row.words), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(Files(), std::vector<std::string>{"data.z20"});
        // The size named, in place of the one given, fits.
        const std::string named = err.str().substr(err.str().find(std::string("make ") + row.fix) + 6 + std::strlen(row.fix) + 9);
        const std::string size = named.substr(0, named.find_first_not_of("0123456789"));
        const auto given = std::find(args.begin(), args.end(), std::string(row.fix));
        if (given != args.end())
            *(given + 1) = size;
        else
            args.insert(args.end(), {row.fix, size});
        QStringList fixed{"zunda-box"};
        for (const std::string& arg : args)
            fixed << QString::fromStdString(arg);
        std::ostringstream fixedOut, fixedErr;
        EXPECT_EQ(RunBox(fixed, fixedOut, fixedErr), 0) << size << ": " << fixedErr.str();
        EXPECT_NE(fixedOut.str().find("Checks: everything fits"), std::string::npos);
    }
}

TEST_F(BoxTest, BadInputIsAUsageErrorAndWritesNothing)
{
    struct Row {
        std::vector<std::string> args;
        const char* words;
    };
    const Row rows[] = {
        {{"--vb", "0"}, "--vb takes a positive number"},
        {{"--vb", "-5"}, "--vb takes a positive number"},
        {{"--vb", "50", "--width", "30"}, "leaves no room inside two walls"},
        {{"--vb", "50", "--ratio", "1:0:1"}, "--ratio takes three positive numbers"},
        {{"--vb", "50", "--ratio", "1:1"}, "--ratio takes three positive numbers"},
        {{"--vb", "50", "--height", "-300"}, "--height takes a positive number"},
        {{"--vb", "50", "--width", "300", "--height", "300", "--depth", "300"}, "at most two"},
        {{"--vb", "50", "--fb", "30"}, "--fb belongs to a vented box"},
        {{"--box", "vented", "--vb", "50"}, "needs --vb and --fb"},
        {{"--box", "vented", "--vb", "50", "--fb", "30", "--sb", "20", "--slot", "100x20"}, "give the vent once"},
        {{"--box", "vented", "--vb", "50", "--fb", "30", "--slot", "100"}, "--slot takes WIDTHxHEIGHT"},
        {{"--box", "vented", "--vb", "50", "--fb", "120", "--sb", "200"}, "no such box: the vent length comes out"},
        {{"--box", "boxy", "--vb", "50"}, "--box takes closed, vented, passive-radiator, bandpass4 or bandpass6"},
        {{"--vb", "50", "--bracing", "100%"}, "--bracing takes litres"},
        {{"--vb", "5,5"}, "--vb takes a positive number"},
        {{}, "a closed box needs its net volume"},
        {{"--vb", "50", "-o", "box.txt"}, "cannot tell what to write"},
        {{"--vb", "50", "--colour", "red"}, "Unknown option 'colour'"},
        // Sizes that are no box: the bounds are 50 mm inside and 3 m outside.
        {{"--vb", "1e308", "--ratio", "1e-300:1e-300:1e-300"}, "at most 27000"},
        {{"--vb", "5", "--width", "36.1"}, "the inner width comes out 0.1 mm, less than the 50.0 mm a box needs inside"},
        {{"--vb", "1", "--wall", "200", "--ratio-of", "outer"}, "the inner depth comes out 5.9 mm"},
        {{"--vb", "2000", "--width", "400", "--height", "400"}, "more than the 3000.0 mm"},
        {{"--box", "vented", "--vb", "60", "--fb", "32", "--vent-diameter", "70"},
         "the vent comes out 18120.9 mm long, more than a box of at most 3000.0 mm holds; choose a smaller vent "
         "or a higher tuning (--vent-diameter is in cm: 70.0 cm is 700 mm)"},
        {{"--vb", "50", "--width", "inf"}, "--width takes a positive number"},
        {{"--box", "vented", "--vb", "50", "--fb", "30", "--vent-ends", "open"}, "--vent-ends takes zunda, flanged"},
        {{"--box", "vented", "--vb", "50", "--fb", "30", "--vent-on", "side"}, "--vent-on takes front or back"},
        {{"--vb", "50", "--vent-on", "back"}, "--vent-on belongs to a vented box"},
        {{"--vb", "50", "--drivers", "0"}, "--drivers takes a whole number from 1 to 16"},
        {{"--vb", "50", "--driver-offset", "10:-5"}, "--driver-offset takes X or X:Y"},
        {{"--vb", "50", "--sheet", "2440"}, "--sheet takes WIDTHxHEIGHT"},
        {{"--vb", "50", "--layout", "sheets.svg"}, "--layout draws the sheets of --sheet"},
        {{"--vb", "50", "--sheet", "2440x1220", "--layout", "sheets.csv"}, "--layout writes a drawing"},
        {{"--vb", "50", "--kerf", "-3"}, "--kerf takes zero or a positive number"},
    };
    for (const Row& row : rows) {
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : row.args)
            arguments << QString::fromStdString(arg);
        arguments << "-o" << "box.csv" << "-o" << "box.scad";
        std::ostringstream out, err;
        EXPECT_EQ(RunBox(arguments, out, err), 2) << row.words;
        EXPECT_NE(err.str().find(row.words), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(Files(), std::vector<std::string>{"data.z20"}) << row.words;
    }
}

TEST_F(BoxTest, ADesignThatCannotBeMadeFailsAndWritesNothing)
{
    struct Row {
        std::vector<std::string> args;
        const char* words;
    };
    const Row rows[] = {
        {{"--driver", "NOBODY", "--vb", "50"}, "no driver named \"NOBODY\" in data.z20"},
        {{"--db", "missing.z20", "--driver", "BETA 10", "--vb", "50"}, "cannot open missing.z20"},
        {{"--driver", "ZETA HIGHQ", "--box", "vented"}, "no bass-reflex box for a Qts above 0.6"},
    };
    for (const Row& row : rows) {
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : row.args)
            arguments << QString::fromStdString(arg);
        arguments << "-o" << "box.csv";
        std::ostringstream out, err;
        EXPECT_EQ(RunBox(arguments, out, err), 1) << row.words;
        EXPECT_NE(err.str().find(row.words), std::string::npos) << err.str();
        EXPECT_EQ(Files(), std::vector<std::string>{"data.z20"}) << row.words;
    }
}

TEST_F(BoxTest, HelpAndVersion)
{
    const RunResult help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("Usage: zunda-box", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("Exit status: 0 done, 1 failed"), std::string::npos);
    const RunResult version = Run({"-V"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "zunda-box 2.0\n");
}

TEST_F(BoxTest, DrawingsInEachFormat)
{
    const RunResult run = Run({"--box", "vented", "--vb", "50", "--fb", "30", "--vent-diameter", "5",
                               "--cutout", "282", "-o", "box.svg", "-o", "box.pdf", "-o", "box.png"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string svg = Read("box.svg");
    EXPECT_NE(svg.find("<svg width=\"297"), std::string::npos);
    // The hole's diameter and the driver's place: 18 + 20 + 282 / 2 = 179 mm from the top.
    EXPECT_NE(svg.find("driver \u00d8 282.0"), std::string::npos);
    EXPECT_NE(svg.find(">179.0<"), std::string::npos);
    EXPECT_EQ(Read("box.pdf").substr(0, 5), "%PDF-");
    const QImage png(QStringLiteral("box.png"));
    EXPECT_EQ(png.size(), QSize(1485, 1050));
}

// The OpenSCAD model rendered to STL: its closed carcass holds exactly the gross volume.
class ScadTest : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        openscad = QStandardPaths::findExecutable(QStringLiteral("openscad"));
        if (openscad.isEmpty())
            GTEST_SKIP() << "openscad is not installed (Debian package openscad): the model is not rendered";
    }

    bool Render(const std::string& scad, const std::string& stl, bool holes) const
    {
        QProcess process;
        QStringList arguments{QStringLiteral("-o"), QString::fromStdString(stl)};
        if (!holes)
            arguments << QStringLiteral("-D") << QStringLiteral("holes=false");
        arguments << QString::fromStdString(scad);
        process.start(openscad, arguments);
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QString openscad;
};

using Vertex = std::array<double, 3>;
using Triangle = std::array<Vertex, 3>;

std::vector<Triangle> AsciiStl(const std::string& text)
{
    std::vector<Triangle> triangles;
    std::stringstream stream(text);
    std::string word;
    Triangle triangle{};
    int corner = 0;
    while (stream >> word)
        if (word == "vertex") {
            for (double& coordinate : triangle[corner]) {
                stream >> word;
                coordinate = Number(word);
            }
            if (++corner == 3) {
                triangles.push_back(triangle);
                corner = 0;
            }
        }
    return triangles;
}

/// The signed volume of each closed shell (triangles joined by shared vertices): the sum
/// of the tetrahedra from the origin, positive for an outward-facing surface.
std::vector<double> ShellVolumes(const std::vector<Triangle>& triangles)
{
    std::map<Vertex, int> ids;
    std::vector<int> parent;
    const auto find = [&parent](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<std::array<int, 3>> corners;
    for (const Triangle& triangle : triangles) {
        std::array<int, 3> id{};
        for (int k = 0; k < 3; ++k) {
            const auto [at, added] = ids.try_emplace(triangle[k], int(parent.size()));
            if (added)
                parent.push_back(at->second);
            id[k] = at->second;
        }
        parent[find(id[1])] = find(id[0]);
        parent[find(id[2])] = find(id[0]);
        corners.push_back(id);
    }
    std::map<int, double> volumes;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const Vertex& a = triangles[i][0];
        const Vertex& b = triangles[i][1];
        const Vertex& c = triangles[i][2];
        const double six = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
            + a[2] * (b[0] * c[1] - b[1] * c[0]);
        volumes[find(corners[i][0])] += six / 6;
    }
    std::vector<double> result;
    for (const auto& [shell, volume] : volumes)
        result.push_back(volume);
    return result;
}

TEST_F(ScadTest, CarcassCavityIsTheGrossVolume)
{
    const std::vector<std::vector<std::string>> designs = {
        {"--vb", "50"},
        {"--box", "vented", "--vb", "50", "--fb", "30", "--vents", "2", "--vent-diameter", "5",
         "--cutout", "220", "--driver-displacement", "1.5", "--bracing", "5%", "--depth", "300"},
        {"--box", "vented", "--vb", "40", "--fb", "35", "--vent-on", "back", "--front-wall", "36",
         "--cutout", "160", "--drivers", "2", "--driver-offset", "20:10", "--width", "300"},
        {"--box", "vented", "--vb", "30", "--fb", "40", "--slot", "120x30", "--joinery", "sides",
         "--width", "300", "--ratio-of", "outer", "--wall", "22"},
        // Two cavities, parted by the divider: each chamber's gross volume.
        {"--box", "bandpass6", "--vr", "25", "--fr", "40", "--vf", "15", "--fb", "60", "--rear-sb", "10",
         "--cutout", "180", "--width", "280", "--height", "400", "--bracing", "1"},
    };
    for (const std::vector<std::string>& design : designs) {
        SCOPED_TRACE(std::accumulate(design.begin(), design.end(), std::string(),
                                     [](std::string a, const std::string& b) { return a + " " + b; }));
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : design)
            arguments << QString::fromStdString(arg);
        arguments << "-o" << "box.csv" << "-o" << "box.scad";
        std::ostringstream out, err;
        ASSERT_EQ(RunBox(arguments, out, err), 0) << err.str();
        const std::string csv = Read("box.csv");
        const double gross = Number(FirstLineValue(csv, "# gross_l"));
        ASSERT_TRUE(Render("box.scad", "closed.stl", false));
        std::vector<double> shells = ShellVolumes(AsciiStl(Read("closed.stl")));
        std::sort(shells.begin(), shells.end());
        if (FirstLineValue(csv, "divider_mm").empty()) {
            // The outside of the carcass and its cavity, whose surface faces inwards.
            ASSERT_EQ(shells.size(), 2u);
            EXPECT_NEAR(-shells[0] / 1e6, gross, 0.005 * gross);
        } else {
            // The chambers from the inner sizes and the divider's place: the front one from the
            // front's inner face to the divider, the rear one from the divider to the back.
            const std::vector<std::string> inner = Split(FirstLineValue(csv, "inner_mm"), 'x');
            const double W = Number(inner[0]), H = Number(inner[1]), D = Number(inner[2]);
            const double divider = Number(FirstLineValue(csv, "divider_mm"));
            const double front = W * H * (divider - 18) / 1e6, rear = W * H * (D + 18 - divider - 18) / 1e6;
            ASSERT_EQ(shells.size(), 3u);
            EXPECT_NEAR(-shells[0] / 1e6, std::max(front, rear), 0.005 * rear);
            EXPECT_NEAR(-shells[1] / 1e6, std::min(front, rear), 0.005 * front);
            EXPECT_NEAR(front + rear + W * H * 18 / 1e6, gross, 0.001 * gross);
        }
        // With its holes and vent the model renders too.
        EXPECT_TRUE(Render("box.scad", "whole.stl", true));
        EXPECT_GT(AsciiStl(Read("whole.stl")).size(), 12u);
    }
}

} // namespace

namespace {

/// The holes the cut list prints: panel, hole name, diameter or width, x and y.
struct ListedHole {
    std::string panel;
    std::string name;
    double size = 0;
    double x = 0, y = 0;
};

std::vector<ListedHole> ListedHoles(const std::string& out)
{
    std::vector<ListedHole> holes;
    // The table's header, its panel column as wide as the longest panel name.
    const std::size_t start = out.find("\nHoles (mm;");
    if (start == std::string::npos)
        return holes;
    std::stringstream stream(out.substr(out.find('\n', out.find('\n', start + 1) + 1) + 1));
    std::string line;
    while (std::getline(stream, line) && !line.empty()) {
        std::vector<std::string> words;
        std::stringstream split(line);
        for (std::string word; split >> word;)
            words.push_back(word);
        ListedHole hole;
        hole.panel = words[0];
        // "driver", or "vent tube" in two words; then the size, x and y last.
        hole.name = words[1] == "vent" ? "vent tube" : words[1];
        hole.x = Number(words[words.size() - 2]);
        hole.y = Number(words[words.size() - 1]);
        hole.size = Number(words[words.size() - 3] == "x" ? words[words.size() - 4] : words[words.size() - 3]);
        if (words[words.size() - 4] == "x")
            hole.size = Number(words[words.size() - 5]);
        holes.push_back(hole);
    }
    return holes;
}

// A reader of DXF that shares no code with the writer: ezdxf, in Debian's Python. Prints
// each layer's outline size and each hole's centre from the outline's left and top edges.
const char* const dxfReader = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("units", doc.header.get("$INSUNITS"))
layers = {}
for e in doc.modelspace():
    layers.setdefault(e.dxf.layer, []).append(e)
for name, entities in layers.items():
    boxes = []
    for e in entities:
        if e.dxftype() == "LWPOLYLINE":
            pts = list(e.get_points("xy"))
            xs = [p[0] for p in pts]
            ys = [p[1] for p in pts]
            boxes.append((min(xs), min(ys), max(xs), max(ys), e.closed))
    boxes.sort(key=lambda b: (b[2] - b[0]) * (b[3] - b[1]), reverse=True)
    x0, y0, x1, y1, closed = boxes[0]
    print("panel", name, repr(x1 - x0), repr(y1 - y0), int(closed))
    for e in entities:
        if e.dxftype() == "CIRCLE":
            print("round", name, repr(e.dxf.center.x - x0), repr(y1 - e.dxf.center.y), repr(2 * e.dxf.radius))
    for b in boxes[1:]:
        print("rect", name, repr((b[0] + b[2]) / 2 - x0), repr(y1 - (b[1] + b[3]) / 2), repr(b[2] - b[0]))
)";

} // namespace

// The DXF, read by an independent reader, holds every panel of the cut list at its size,
// each on its own layer, and every hole where the cut list puts it, a margin clear of the
// walls; the OpenSCAD model's openings keep that margin too.
TEST_F(BoxTest, CutFileHoldsThePanelsAndHolesOfTheCutList)
{
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")}) != 0)
        GTEST_SKIP() << "/usr/bin/python3 has no ezdxf (Debian package python3-ezdxf): the DXF is not read back";
    std::ofstream("read_dxf.py") << dxfReader;
    const std::vector<std::vector<std::string>> designs = {
        {"--box", "vented", "--vb", "40", "--fb", "35", "--vents", "2", "--vent-diameter", "5", "--cutout", "200",
         "--depth", "280"},
        {"--box", "vented", "--vb", "30", "--fb", "40", "--slot", "120x30", "--joinery", "sides", "--width", "300",
         "--cutout", "160", "--drivers", "2", "--front-wall", "30"},
        {"--box", "vented", "--vb", "50", "--fb", "32", "--vents", "3", "--sb", "15", "--vent-on", "back",
         "--cutout", "220", "--driver-offset", "-15:10", "--depth", "300", "--margin", "12"},
        // The drivers in the divider, which sits between the walls: its hole keeps the
        // margin from its own edges.
        {"--box", "bandpass4", "--vr", "20", "--vf", "15", "--fb", "50", "--cutout", "200", "--width", "300",
         "--height", "300"},
        {"--box", "bandpass6", "--vr", "25", "--fr", "40", "--vf", "15", "--fb", "60", "--rear-vents", "2",
         "--rear-sb", "10", "--cutout", "180", "--drivers", "2", "--joinery", "sides", "--width", "280",
         "--height", "520"},
        {"--box", "passive-radiator", "--vb", "40", "--pr-sd", "500", "--prs", "2", "--pr-on", "back",
         "--cutout", "200", "--width", "340"},
    };
    for (const std::vector<std::string>& design : designs) {
        SCOPED_TRACE(std::accumulate(design.begin(), design.end(), std::string(),
                                     [](std::string a, const std::string& b) { return a + " " + b; }));
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : design)
            arguments << QString::fromStdString(arg);
        std::ostringstream out, err;
        ASSERT_EQ(RunBox(arguments << "-o" << "box.dxf" << "-o" << "box.csv" << "-o" << "box.scad", out, err), 0)
            << err.str();
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("read_dxf.py"), QStringLiteral("box.dxf")});
        ASSERT_TRUE(reader.waitForFinished(60000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        std::map<std::string, std::array<double, 2>> panels;
        std::vector<ListedHole> read;
        std::stringstream lines(reader.readAllStandardOutput().toStdString());
        std::string kind, layer, a, b, c, d;
        bool millimetres = false;
        while (lines >> kind) {
            if (kind == "units") {
                lines >> a;
                millimetres = a == "4";
            } else if (kind == "panel") {
                lines >> layer >> a >> b >> d;
                panels[layer] = {Number(a), Number(b)};
                EXPECT_EQ(d, "1") << layer << " is not closed";
            } else {
                lines >> layer >> a >> b >> c;
                read.push_back({layer, kind, Number(c), Number(a), Number(b)});
            }
        }
        EXPECT_TRUE(millimetres);
        // Every board of the cut list, as many times as it counts, at its size.
        std::size_t boards = 0;
        for (const std::vector<std::string>& row : Rows(Read("box.csv"))) {
            if (row.at(5) != "board")
                continue;
            const int count = std::stoi(row[1]);
            for (int i = 1; i <= count; ++i) {
                const std::string name = count > 1 ? row[0] + " " + std::to_string(i) : row[0];
                std::string layerName = name;
                std::replace(layerName.begin(), layerName.end(), ' ', '-');
                ASSERT_TRUE(panels.count(layerName)) << layerName;
                const auto [w, h] = panels[layerName];
                EXPECT_NEAR(std::max(w, h), Number(row[2]), 0.051) << layerName;
                EXPECT_NEAR(std::min(w, h), Number(row[3]), 0.051) << layerName;
                ++boards;
            }
        }
        EXPECT_EQ(boards, panels.size());
        // Every hole of the cut list in the file, to 0.1 mm.
        const std::vector<ListedHole> listed = ListedHoles(out.str());
        ASSERT_FALSE(listed.empty());
        ASSERT_EQ(read.size(), listed.size());
        for (const ListedHole& hole : listed) {
            const auto found = std::find_if(read.begin(), read.end(), [&](const ListedHole& r) {
                return r.panel == hole.panel && std::abs(r.x - hole.x) < 0.051 && std::abs(r.y - hole.y) < 0.051
                    && std::abs(r.size - hole.size) < 0.051;
            });
            EXPECT_NE(found, read.end()) << hole.panel << " " << hole.name << " at " << hole.x << ", " << hole.y;
        }
        // The round holes the margin clear of the inner faces. The front and back cover the
        // edges with the default joinery; with the sides over they sit between the walls.
        const std::string csv = Read("box.csv");
        const bool sidesOver = FirstLineValue(csv, "joinery") == "sides";
        const std::vector<std::string> outer = Split(FirstLineValue(csv, "outer_mm"), 'x');
        const auto option = [&](const std::string& name, double otherwise) {
            const auto at = std::find(design.begin(), design.end(), name);
            return at == design.end() ? otherwise : Number(*(at + 1));
        };
        const double t = option("--wall", 18), m = option("--margin", 20);
        for (const ListedHole& hole : read) {
            if (hole.name != "round")
                continue;
            const double inset = sidesOver || hole.panel == "divider" ? 0 : t;
            const auto [w, h] = panels[hole.panel];
            EXPECT_GE(hole.x - hole.size / 2, inset + m - 0.05) << hole.panel;
            EXPECT_LE(hole.x + hole.size / 2, w - inset - m + 0.05) << hole.panel;
            EXPECT_GE(hole.y - hole.size / 2, inset + m - 0.05) << hole.panel;
            EXPECT_LE(hole.y + hole.size / 2, h - inset - m + 0.05) << hole.panel;
        }
        // The model's round openings in box coordinates: x across, z up.
        std::stringstream scad(Read("box.scad"));
        int openings = 0;
        for (std::string line; std::getline(scad, line);) {
            if (line.find("cylinder(d = ") == std::string::npos || line.find("; //") == std::string::npos)
                continue;
            const std::size_t open = line.find('[') + 1;
            const std::vector<std::string> at = Split(line.substr(open, line.find(']') - open), ',');
            const std::size_t dAt = line.find("d = ") + 4;
            const double diameter = Number(line.substr(dAt, line.find(',', dAt) - dAt));
            const double x = Number(at[0]), z = Number(at[2].substr(1));
            // The outer sizes as the CSV gives them, to 0.1 mm.
            EXPECT_GE(x - diameter / 2, t + m - 1e-6) << line;
            EXPECT_LE(x + diameter / 2, Number(outer[0]) - t - m + 0.051) << line;
            EXPECT_GE(z - diameter / 2, t + m - 1e-6) << line;
            EXPECT_LE(z + diameter / 2, Number(outer[1]) - t - m + 0.051) << line;
            ++openings;
        }
        EXPECT_EQ(openings, std::count_if(read.begin(), read.end(), [](const ListedHole& r) { return r.name == "round"; }));
    }
}

namespace {

struct SvgText {
    std::string text;
    QRectF box; ///< on the page, in the drawing's units
};

std::string Attribute(const std::string& tag, const std::string& name)
{
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + name.size() + 3;
    return tag.substr(start, tag.find('"', start) - start);
}

/// Every text of a drawing QSvgGenerator wrote, boxed by Liberation Sans's metrics at its
/// size, through the transformation of its group.
std::vector<SvgText> SvgTexts(const std::string& svg, std::vector<std::array<double, 3>>& circles)
{
    std::vector<SvgText> texts;
    QTransform group;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        const std::size_t end = svg.find('>', at);
        const std::string tag = svg.substr(at, end - at);
        if (tag.rfind("<g ", 0) == 0) {
            const std::string matrix = Attribute(tag, "transform");
            if (matrix.rfind("matrix(", 0) == 0) {
                const std::vector<std::string> m = Split(matrix.substr(7, matrix.size() - 8), ',');
                group = QTransform(Number(m[0]), Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]), Number(m[5]));
            }
        } else if (tag.rfind("<text", 0) == 0) {
            std::string content = svg.substr(end + 1, svg.find("</text>", end) - end - 1);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(int(Number(Attribute(tag, "font-size"))));
            const QFontMetricsF metrics(font);
            const QString text = QString::fromStdString(content);
            const QRectF local(Number(Attribute(tag, "x")), Number(Attribute(tag, "y")) - metrics.ascent(),
                               metrics.horizontalAdvance(text), metrics.height());
            texts.push_back({content, group.mapRect(local)});
        } else if (tag.rfind("<ellipse", 0) == 0) {
            const QPointF centre = group.map(QPointF(Number(Attribute(tag, "cx")), Number(Attribute(tag, "cy"))));
            circles.push_back({centre.x(), centre.y(), Number(Attribute(tag, "rx")) * std::hypot(group.m11(), group.m12())});
        }
    }
    return texts;
}

} // namespace

// The drawing's texts, every one of them on the page, overlap neither each other nor a
// hole; every hole is placed from two edges, tubes by inner and outer diameter.
TEST_F(BoxTest, DrawingTextsStayClearOfEachOtherAndOfTheHoles)
{
    const std::vector<std::vector<std::string>> designs = {
        {"--box", "vented", "--vb", "40", "--fb", "35", "--vents", "2", "--vent-diameter", "5", "--cutout", "200",
         "--depth", "280"},
        {"--box", "vented", "--vb", "12", "--fb", "55", "--vents", "3", "--vent-diameter", "3.5", "--cutout", "110",
         "--drivers", "2", "--height", "340", "--depth", "280", "--margin", "10"},
        {"--box", "vented", "--vb", "30", "--fb", "40", "--slot", "120x30", "--joinery", "sides", "--width", "300",
         "--cutout", "160", "--drivers", "2", "--front-wall", "30"},
        {"--vb", "300", "--cutout", "380", "--drivers", "3", "--driver-offset", "40:0", "--height", "1300"},
        // The divider drawn with its drivers, the rear tubes in the back.
        {"--box", "bandpass6", "--vr", "25", "--fr", "40", "--vf", "15", "--fb", "60", "--rear-vents", "2",
         "--rear-sb", "10", "--cutout", "180", "--width", "280", "--height", "400"},
        {"--box", "passive-radiator", "--vb", "40", "--cutout", "200", "--pr-sd", "500"},
    };
    for (const std::vector<std::string>& design : designs) {
        SCOPED_TRACE(std::accumulate(design.begin(), design.end(), std::string(),
                                     [](std::string a, const std::string& b) { return a + " " + b; }));
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : design)
            arguments << QString::fromStdString(arg);
        std::ostringstream out, err;
        ASSERT_EQ(RunBox(arguments << "-o" << "box.svg", out, err), 0) << err.str();
        std::vector<std::array<double, 3>> circles;
        const std::vector<SvgText> texts = SvgTexts(Read("box.svg"), circles);
        ASSERT_GT(texts.size(), 10u);
        const QRectF page(0, 0, 2970, 2100);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(page.contains(texts[i].box)) << texts[i].text;
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(texts[i].box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(texts[j].box))
                    << "'" << texts[i].text << "' and '" << texts[j].text << "'";
            for (const auto& [cx, cy, r] : circles) {
                const QRectF& b = texts[i].box;
                const double dx = std::max({b.left() - cx, cx - b.right(), 0.0});
                const double dy = std::max({b.top() - cy, cy - b.bottom(), 0.0});
                EXPECT_GE(std::hypot(dx, dy), r - 0.5) << "'" << texts[i].text << "' over a hole";
            }
        }
        // Each hole's two distances from the edges are written on the drawing.
        const std::string svg = Read("box.svg");
        for (const ListedHole& hole : ListedHoles(out.str())) {
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, hole.x, std::chars_format::fixed, 1).ptr;
            EXPECT_NE(svg.find(">" + std::string(text, end) + "</text>"), std::string::npos)
                << hole.panel << " " << hole.name << " at " << std::string(text, end);
        }
        if (std::find(design.begin(), design.end(), "--vents") != design.end()) {
            EXPECT_NE(svg.find(" in, "), std::string::npos);
        }
    }
}

// The vent's length for its end condition, by hand: 24 cm2 tuning 50 l to 30 Hz is
// 29831 * 24 / (900 * 50) = 15.9099 cm less both ends (a = 2.763953 cm).
TEST_F(BoxTest, VentEndsAndThePipeResonance)
{
    struct Row {
        const char* ends;
        double lengthMm;
    };
    const Row rows[] = {
        {"zunda", 10 * (15.909867 - 4.458071)},
        {"flanged", 10 * (15.909867 - 4.692233)},
        {"flanged-free", 10 * (15.909867 - 4.041249)},
        {"free", 10 * (15.909867 - 3.390265)},
    };
    for (const Row& row : rows) {
        const RunResult run = Run({"--box", "vented", "--vb", "50", "--fb", "30", "--vent-ends", row.ends,
                                   "--depth", "320", "-o", "box.csv"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::vector<std::string>> csv = Rows(Read("box.csv"));
        EXPECT_EQ(csv.back().at(0), "vent tube");
        EXPECT_EQ(csv.back().at(5), "tube");
        EXPECT_NEAR(Number(csv.back().at(2)), row.lengthMm, 0.051) << row.ends;
        // c / (2 * 15.909867 cm) with c = 343.1735 m/s: 1078 Hz whatever the ends.
        EXPECT_NE(run.out.find("Vent ends: " + std::string(row.ends) + " ("), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("first pipe resonance 1078 Hz"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // A slot of 120 cm2 tuning 20 l to 40 Hz: 29831 * 120 / (1600 * 20) = 111.87 cm,
    // 34317.35 / (2 * 111.87) = 153.4 Hz, below the 160 Hz of four times the tuning.
    const RunResult low = Run({"--box", "vented", "--vb", "20", "--fb", "40", "--slot", "200x60", "--depth", "1100",
                               "--width", "260"});
    ASSERT_EQ(low.code, 0) << low.err;
    EXPECT_NE(low.err.find("zunda-box: warning: the vent's first pipe resonance, 153 Hz, is below four times "
                           "the tuning (160 Hz)"),
              std::string::npos)
        << low.err;
}

TEST_F(BoxTest, BoardsNestedOnSheetsWithTheKerf)
{
    const RunResult run = Run({"--box", "vented", "--vb", "30", "--fb", "40", "--slot", "120x30", "--width", "300",
                               "--front-wall", "36", "--sheet", "1220x610", "--kerf", "3.2", "--layout", "sheets.svg",
                               "-o", "box.csv"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The slot's parts are boards; a 36 mm front on a sheet of its own.
    const std::vector<std::vector<std::string>> csv = Rows(Read("box.csv"));
    int boards = 0;
    for (const std::vector<std::string>& row : csv) {
        EXPECT_EQ(row.at(5), "board") << row[0];
        boards += std::stoi(row[1]);
    }
    EXPECT_EQ(csv.front(), (std::vector<std::string>{"front", "1", Split(FirstLineValue(Read("box.csv"), "outer_mm"), 'x')[1],
                                                     "300.0", "36.0", "board"}));
    EXPECT_NE(run.out.find("Sheets of 1220.0 x 610.0 mm, kerf 3.2 mm: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 of 36.0 mm"), std::string::npos) << run.out;
    // Every board on a sheet once.
    std::size_t placed = 0;
    for (std::size_t at = run.out.find(" at "); at != std::string::npos; at = run.out.find(" at ", at + 1))
        ++placed;
    EXPECT_EQ(placed, std::size_t(boards));
    EXPECT_NE(Read("sheets.svg").find("<svg"), std::string::npos);
    // A board larger than the sheet: nothing written.
    const RunResult big = Run({"--vb", "200", "--sheet", "600x300", "-o", "big.csv"});
    EXPECT_EQ(big.code, 1);
    EXPECT_NE(big.err.find("is larger than a sheet of 600.0 x 300.0 mm"), std::string::npos) << big.err;
    EXPECT_FALSE(std::filesystem::exists("big.csv"));
}

TEST_F(BoxTest, NoSignedZeroAndOneTubeIsATube)
{
    const RunResult zero = Run({"--vb", "20", "--driver-displacement", "-0"});
    ASSERT_EQ(zero.code, 0) << zero.err;
    EXPECT_NE(zero.out.find("Driver          0.00 l"), std::string::npos) << zero.out;
    EXPECT_EQ(zero.out.find("-0"), std::string::npos) << zero.out;
    const RunResult one = Run({"--box", "vented", "--vb", "40", "--fb", "30", "--vents", "1", "--width", "100"});
    EXPECT_EQ(one.code, 1);
    EXPECT_NE(one.err.find("a row of a vent tube of 61.3 mm outside"), std::string::npos) << one.err;
}

// A size that mends one misfit but, the volume kept, leaves another short says so; a size
// that would make three fixed says which to leave free.
TEST_F(BoxTest, WhatASuggestedSizeLeavesShortIsSaid)
{
    const RunResult run = Run({"--vb", "30", "--box", "vented", "--fb", "40", "--vent-diameter", "10", "--width", "400",
                               "--height", "400", "--cutout", "300", "-o", "box.csv"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("make --height at least 502 (at that size the vent reaches 389.5 mm into the box"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("make --depth at least 526 and leave --width or --height free"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists("box.csv"));
}

// A bandpass box: each chamber's net volume rebuilt from the cut list (the inner face, the
// divider's place, the tubes' outer size inside), the drivers in the divider a margin below
// its top edge, the vents on the outer panels; what does not fit in a chamber is refused.
TEST_F(BoxTest, BandpassChambersFromTheCutList)
{
    struct Row {
        std::vector<std::string> args;
        double vf, vr;       ///< l, net, as given
        double share;        ///< bracing share
        int frontTubes, rearTubes;
    };
    const Row rows[] = {
        {{"--box", "bandpass4", "--vr", "20", "--vf", "15", "--fb", "50", "--cutout", "200", "--width", "300",
          "--height", "300"},
         15, 20, 0, 1, 0},
        {{"--box", "bandpass4", "--vr", "30", "--vf", "12", "--fb", "55", "--vents", "2", "--sb", "12",
          "--cutout", "130", "--drivers", "2", "--driver-displacement", "1.5", "--bracing", "5%", "--joinery",
          "sides", "--width", "240", "--height", "380", "--front-wall", "30"},
         12, 30, 0.05, 2, 0},
        {{"--box", "bandpass6", "--vr", "25", "--fr", "40", "--vf", "15", "--fb", "60", "--rear-vents", "2",
          "--rear-sb", "10", "--cutout", "180", "--width", "280", "--height", "400", "--vent-wall", "4"},
         15, 25, 0, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::accumulate(row.args.begin(), row.args.end(), std::string(),
                                     [](std::string a, const std::string& b) { return a + " " + b; }));
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : row.args)
            arguments << QString::fromStdString(arg);
        std::ostringstream out, err;
        ASSERT_EQ(RunBox(arguments << "-o" << "box.csv", out, err), 0) << err.str();
        const auto option = [&](const std::string& name, double otherwise) {
            const auto at = std::find(row.args.begin(), row.args.end(), name);
            return at == row.args.end() ? otherwise : Number(*(at + 1));
        };
        const double t = option("--wall", 18), f = option("--front-wall", t), m = option("--margin", 20);
        const double c = option("--cutout", 0), tubeWall = option("--vent-wall", 3);
        const std::string csv = Read("box.csv");
        const std::vector<std::string> inner = Split(FirstLineValue(csv, "inner_mm"), 'x');
        const std::vector<std::string> outer = Split(FirstLineValue(csv, "outer_mm"), 'x');
        const double W = Number(inner[0]), H = Number(inner[1]), D = Number(inner[2]);
        const double divider = Number(FirstLineValue(csv, "divider_mm"));
        // The divider is a board of the inner face, once.
        double frontParts = 0, rearParts = 0;
        bool dividerListed = false;
        for (const std::vector<std::string>& part : Rows(csv)) {
            if (part[0] == "divider") {
                EXPECT_EQ(part[1], "1");
                EXPECT_EQ(part[5], "board");
                EXPECT_NEAR(Number(part[2]), std::max(W, H), 0.051);
                EXPECT_NEAR(Number(part[3]), std::min(W, H), 0.051);
                EXPECT_EQ(Number(part[4]), t);
                dividerListed = true;
            }
            // A tube's outer cylinder behind its panel is not chamber air.
            if (part[5] == "tube") {
                const double r = Number(part[3]) / 2 + Number(part[4]);
                const bool rear = part[0] == "rear vent tube";
                const double volume = std::stoi(part[1]) * 3.14159265358979 * r * r
                    * (Number(part[2]) - (rear ? t : f)) / 1e6;
                EXPECT_EQ(std::stoi(part[1]), rear ? row.rearTubes : row.frontTubes) << part[0];
                EXPECT_EQ(Number(part[4]), tubeWall);
                (rear ? rearParts : frontParts) += volume;
            }
        }
        EXPECT_TRUE(dividerListed);
        const double frontGross = W * H * (divider - f) / 1e6;
        const double rearGross = W * H * (D + f - divider - t) / 1e6;
        const double displacement = option("--driver-displacement", 0);
        // The cut list's sizes are to 0.1 mm: a litre's thousandth over these faces.
        EXPECT_NEAR(frontGross * (1 - row.share) - frontParts, row.vf, 0.01);
        EXPECT_NEAR(rearGross * (1 - row.share) - rearParts - displacement, row.vr, 0.01);
        EXPECT_NEAR(Number(outer[2]), D + t + f, 0.051);
        // The drivers in the divider, in a column on its centre line; the vents on the front
        // and the back, a margin above the bottom's inner face.
        const std::vector<ListedHole> holes = ListedHoles(out.str());
        int drivers = 0, frontVents = 0, rearVents = 0;
        for (const ListedHole& hole : holes) {
            if (hole.name == "driver") {
                EXPECT_EQ(hole.panel, "divider");
                EXPECT_NEAR(hole.x, W / 2, 0.051);
                EXPECT_NEAR(hole.y, m + c / 2 + drivers * (c + m), 0.051);
                ++drivers;
            } else {
                ASSERT_EQ(hole.name, "vent tube");
                ASSERT_TRUE(hole.panel == "front" || hole.panel == "back") << hole.panel;
                const bool sidesOver = FirstLineValue(csv, "joinery") == "sides";
                const double panelHeight = sidesOver ? H : Number(outer[1]);
                EXPECT_NEAR(hole.y + hole.size / 2, panelHeight - (sidesOver ? 0 : t) - m, 0.051);
                ++(hole.panel == "front" ? frontVents : rearVents);
            }
        }
        EXPECT_EQ(drivers, int(option("--drivers", 1)));
        EXPECT_EQ(frontVents, row.frontTubes);
        EXPECT_EQ(rearVents, row.rearTubes);
        std::filesystem::remove("box.csv");
    }

    // A chamber too shallow for its vent or the driver's basket, and a bandpass box's
    // wrong options: refused, nothing written.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--box", "bandpass4", "--vr", "20", "--vf", "15", "--fb", "50", "--cutout", "200"},
         "into the front chamber and keeps one vent diameter, 55.3 mm, free before the divider: it needs a front "
         "chamber at least"},
        {{"--box", "bandpass6", "--vr", "20", "--fr", "40", "--vf", "15", "--fb", "60", "--rear-sb", "10",
          "--width", "300", "--height", "300", "--driver-depth", "320"},
         "a driver 320 mm deep in a divider of 18 mm needs a rear chamber at least 302 mm deep"},
        {{"--box", "bandpass4", "--vr", "20", "--vf", "15"}, "a 4th-order bandpass box needs --vr, --vf and --fb"},
        {{"--box", "bandpass4", "--vb", "20"}, "a bandpass box takes its chambers as --vr and --vf, not --vb"},
        {{"--box", "bandpass4", "--vr", "20", "--vf", "15", "--fb", "50", "--fr", "30"},
         "--fr belongs to the rear chamber of a 6th-order bandpass box"},
        {{"--box", "vented", "--vb", "20", "--fb", "40", "--vr", "10"}, "--vr belongs to a bandpass box"},
        {{"--box", "bandpass6", "--vr", "20", "--vf", "15", "--fb", "50"}, "a 6th-order bandpass box needs"},
    };
    for (const auto& [args, words] : refused) {
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : args)
            arguments << QString::fromStdString(arg);
        std::ostringstream out, err;
        EXPECT_NE(RunBox(arguments << "-o" << "box.csv" << "-o" << "box.dxf", out, err), 0) << words;
        EXPECT_NE(err.str().find(words), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(Files(), std::vector<std::string>{"data.z20"});
    }
}

// The 4th-order starting design for a driver of the database gives the chambers the
// published formulas give: Vf = (2 S Qts)^2 Vas, Vr = Vas / ((Qbp / Qts)^2 - 1) with
// Qbp = 1 / (2 S) and S = 0.7 for no gain, fb = Qbp fs / Qts.
TEST_F(BoxTest, BandpassStartingDesignForADriver)
{
    const RunResult run = Run({"--driver", "BETA 10", "--box", "bandpass4", "--cutout", "200", "--width", "400",
                               "--height", "400"});
    ASSERT_EQ(run.code, 0) << run.err;
    const double S = 0.7, Qts = 0.45, Vas = 60, fs = 35, Qbp = 1 / (2 * S);
    const double Vf = (2 * S * Qts) * (2 * S * Qts) * Vas, Vr = Vas / ((Qbp / Qts) * (Qbp / Qts) - 1);
    std::stringstream table(run.out.substr(run.out.find("\nfront ") + 1));
    std::string name, net;
    table >> name >> net;
    EXPECT_NEAR(Number(net), Vf, 0.006);
    table.ignore(1000, '\n');
    table >> name >> net;
    EXPECT_EQ(name, "rear");
    EXPECT_NEAR(Number(net), Vr, 0.006);
    const std::size_t tuning = run.out.find("Tuning ") + 7;
    EXPECT_NEAR(Number(run.out.substr(tuning, run.out.find(' ', tuning) - tuning)), Qbp * fs / Qts, 0.006);
}

// Passive radiators: the cut-out of a piston of Sd (or as given), in a column on the centre
// line, on the front a margin below the drivers, on the back a margin below the top; each
// kept clear of the walls like a driver, what does not fit refused.
TEST_F(BoxTest, PassiveRadiatorCutOuts)
{
    struct Row {
        std::vector<std::string> args;
        const char* panel;
        double diameter; ///< mm
        int count;
    };
    // 500 cm2 is a circle of 2 sqrt(500 / pi) = 25.231 cm.
    const Row rows[] = {
        {{"--vb", "40", "--pr-sd", "500", "--cutout", "200"}, "front", 252.313, 1},
        {{"--vb", "60", "--pr-cutout", "220", "--prs", "2", "--cutout", "180", "--drivers", "2", "--driver-offset",
          "0:15", "--width", "320", "--height", "1000"},
         "front", 220, 2},
        {{"--vb", "40", "--pr-sd", "500", "--prs", "2", "--pr-on", "back", "--cutout", "200", "--width", "340",
          "--joinery", "sides"},
         "back", 252.313, 2},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = {"--box", "passive-radiator"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        SCOPED_TRACE(std::accumulate(args.begin(), args.end(), std::string(),
                                     [](std::string a, const std::string& b) { return a + " " + b; }));
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : args)
            arguments << QString::fromStdString(arg);
        std::ostringstream out, err;
        ASSERT_EQ(RunBox(arguments << "-o" << "box.csv", out, err), 0) << err.str();
        const auto option = [&](const std::string& name, double otherwise) {
            const auto at = std::find(args.begin(), args.end(), name);
            return at == args.end() ? otherwise : Number(*(at + 1));
        };
        const std::string csv = Read("box.csv");
        const std::vector<std::string> outer = Split(FirstLineValue(csv, "outer_mm"), 'x');
        const bool sidesOver = FirstLineValue(csv, "joinery") == "sides";
        const double t = 18, m = 20, c = option("--cutout", 0), drivers = option("--drivers", 1);
        const double W = Number(outer[0]) - (sidesOver ? 2 * t : 0);
        // The top edge of the front's and back's face lies at the top's inner face with the
        // sides over, at the box's top otherwise.
        const double top = sidesOver ? 0 : t;
        double below = top + m;
        if (std::string(row.panel) == "front") {
            const auto offset = std::find(args.begin(), args.end(), std::string("--driver-offset"));
            const double down = offset == args.end() ? 0 : Number((offset + 1)->substr((offset + 1)->find(':') + 1));
            below += down + drivers * (c + m);
        }
        int radiators = 0;
        for (const ListedHole& hole : ListedHoles(out.str())) {
            if (hole.name != "radiator")
                continue;
            EXPECT_EQ(hole.panel, row.panel);
            EXPECT_NEAR(hole.size, row.diameter, 0.051);
            EXPECT_NEAR(hole.x, W / 2, 0.051);
            EXPECT_NEAR(hole.y, below + row.diameter / 2 + radiators * (row.diameter + m), 0.051);
            ++radiators;
        }
        EXPECT_EQ(radiators, row.count);
        // Closed but for the radiators: no vent in the box or the cut list.
        EXPECT_EQ(out.str().find("Vent"), std::string::npos);
        EXPECT_EQ(csv.find(",tube\n"), std::string::npos);
        std::filesystem::remove("box.csv");
    }
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--box", "passive-radiator", "--vb", "40", "--pr-cutout", "300", "--width", "300"},
         "a 300 mm radiator cut-out needs an inner width of at least 340 mm, not 264 mm; make --width at least 376"},
        {{"--box", "passive-radiator", "--vb", "30", "--pr-cutout", "200", "--cutout", "200", "--height", "400"},
         "a 200 mm cut-out and a 200 mm radiator below need an inner height of at least 460 mm, not 364 mm"},
        {{"--box", "passive-radiator", "--vb", "30", "--pr-cutout", "200", "--prs", "2", "--pr-on", "back",
          "--height", "400"},
         "2 radiator cut-outs of 200 mm one above the other in the back need an inner height of at least 460 mm"},
        {{"--box", "passive-radiator", "--vb", "30"}, "a passive-radiator box needs the radiator"},
        {{"--box", "passive-radiator", "--vb", "30", "--pr-sd", "300", "--fb", "30"}, "--fb belongs to a vented box"},
        {{"--vb", "30", "--pr-sd", "300"}, "--pr-sd belongs to a passive-radiator box"},
        {{"--box", "passive-radiator", "--vb", "30", "--pr-sd", "300", "--pr-cutout", "200"},
         "give the radiator once"},
    };
    for (const auto& [args, words] : refused) {
        QStringList arguments{"zunda-box"};
        for (const std::string& arg : args)
            arguments << QString::fromStdString(arg);
        std::ostringstream out, err;
        EXPECT_NE(RunBox(arguments << "-o" << "box.csv" << "-o" << "box.dxf", out, err), 0) << words;
        EXPECT_NE(err.str().find(words), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(Files(), std::vector<std::string>{"data.z20"});
    }
}
