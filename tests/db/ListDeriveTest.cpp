// list with its conditions and order, derive with its wiring rules, and the command line.

#include "ZundaDbFixture.h"

#include <algorithm>

namespace {

std::vector<SpeakerRecord> Sample()
{
    return {
        Driver("JBL 2226H", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f}),
        Driver("Acme W8", {30, 0.4f, 255, 200, 95.6f, 4, 4, 522, 10}),
        Driver("jbl 2241", {20, 0.5f, 300, 800, 98, 5, 8, 855, 8}),
        Driver("\xC8SA 10", {60, 0.35f, 20, 50, 88, 3.2f, 4, 130, 3}),
    };
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at < text.size(); at = next + 1) {
        next = text.find('\n', at);
        lines.push_back(text.substr(at, next - at));
    }
    return lines;
}

std::string NamesOf(const std::string& csv)
{
    std::string names;
    const auto lines = Lines(csv);
    for (std::size_t i = 1; i < lines.size(); ++i)
        names += (i > 1 ? "|" : "") + lines[i].substr(0, lines[i].find(','));
    return names;
}

} // namespace

TEST_F(ZundaDbTest, ListSelectsAndSorts)
{
    WriteDrivers(Sample());
    struct Case {
        std::initializer_list<std::string> args;
        const char* names;
    };
    const Case cases[] = {
        {{"list", "--format", "csv"}, "JBL 2226H|Acme W8|jbl 2241|ČSA 10"},
        {{"list", "--format", "csv", "--where", "name~JBL", "--where", "Qts<0.4"}, "JBL 2226H"},
        {{"list", "--format", "csv", "--where", "name~čs"}, "ČSA 10"},
        {{"list", "--format", "csv", "--where", "fs>=30", "--sort", "fs"}, "Acme W8|JBL 2226H|ČSA 10"},
        // The number is taken as the window would store it: a Qts typed as 0.4 is 0.4,
        // neither above nor below, though the float lies a little above the decimal.
        {{"list", "--format", "csv", "--where", "Qts<=0.4"}, "JBL 2226H|Acme W8|ČSA 10"},
        {{"list", "--format", "csv", "--where", "Qts>0.4"}, "jbl 2241"},
        {{"list", "--format", "csv", "--where", "Qts=0.4", "--where", "Xmax=10"}, "Acme W8"},
        {{"list", "--format", "csv", "--where", "Qts<0.4"}, "JBL 2226H|ČSA 10"},
        // Beyond the float's range the number stays as written.
        {{"list", "--format", "csv", "--where", "Vas<1e39", "--where", "Vas>1e-50"}, "JBL 2226H|Acme W8|jbl 2241|ČSA 10"},
        {{"list", "--format", "csv", "--where", "name=JBL 2241"}, "jbl 2241"},
        {{"list", "--format", "csv", "--where", "Znom!=8", "--sort", "NAME"}, "Acme W8|ČSA 10"},
        {{"list", "--format", "csv", "--sort", "sd"}, "ČSA 10|Acme W8|jbl 2241|JBL 2226H"},
        // A minus sign sorts from the top down, stably too.
        {{"list", "--format", "csv", "--sort", "-sd"}, "JBL 2226H|jbl 2241|Acme W8|ČSA 10"},
        {{"list", "--format", "csv", "--sort=-name"}, "ČSA 10|jbl 2241|JBL 2226H|Acme W8"},
        {{"list", "--format", "csv", "--where", "fs>100"}, ""},
    };
    for (const Case& c : cases) {
        const RunResult run = Run(c.args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(NamesOf(run.out), c.names) << *std::next(c.args.begin(), c.args.size() - 1);
    }
}

TEST_F(ZundaDbTest, ListTableAlignsTheColumnsAsTheWindowShowsNumbers)
{
    WriteDrivers({Sample()[0], Sample()[3]});
    const RunResult run = Run({"list"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "name       fs Hz   Qts  Vas l  Pmax W  sensitivity dB  Rdc ohm  Znom ohm  Sd cm2  Xmax mm\n"
              "JBL 2226H  40.00  0.27  155.0   600.0            97.0     5.50       8.0     881      7.1\n"
              "ČSA 10     60.00  0.35   20.0    50.0            88.0     3.20       4.0     130      3.0\n");
}

// A value of 0 is one that nobody gave: the table and the CSV leave its cell empty.
TEST_F(ZundaDbTest, AMissingValueShowsAsAnEmptyCell)
{
    WriteDrivers({Driver("HALF", {30, 0.3f, 50, 0, 0, 6, 8, 0, 5})});
    const RunResult table = Run({"list"});
    ASSERT_EQ(table.code, 0) << table.err;
    EXPECT_EQ(table.out,
              "name  fs Hz   Qts  Vas l  Pmax W  sensitivity dB  Rdc ohm  Znom ohm  Sd cm2  Xmax mm\n"
              "HALF  30.00  0.30   50.0                             6.00       8.0              5.0\n");
    for (std::initializer_list<std::string> args : {std::initializer_list<std::string>{"list", "--format", "csv"},
                                                    std::initializer_list<std::string>{"export"}}) {
        const RunResult csv = Run(args);
        ASSERT_EQ(csv.code, 0) << csv.err;
        // The nine record values, then the thirteen extended ones, none known.
        EXPECT_EQ(csv.out.substr(csv.out.find('\n') + 1), "HALF,30,0.3,50,,,6,8,,5" + std::string(13, ',') + "\n");
    }
}

// A database written before control characters were refused still lists one line a driver.
TEST_F(ZundaDbTest, ListTableKeepsANameWithAControlCharacterOnItsLine)
{
    WriteDrivers({Driver("Evil\nName\t1", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f})});
    const RunResult run = Run({"list"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
    EXPECT_NE(run.out.find("\nEvil Name 1  40.00"), std::string::npos) << run.out;
}

TEST_F(ZundaDbTest, DeriveFollowsTheWiringRules)
{
    WriteDrivers(Sample());
    // Two of JBL 2226H: 1 W spread over two coupled cones gains 10 log10 2 = 3.01 dB in
    // either wiring; the impedance halves in parallel and doubles in series.
    ASSERT_EQ(Run({"derive", "jbl 2226h", "--count", "2", "--wiring", "parallel"}).code, 0);
    ASSERT_EQ(Run({"derive", "JBL 2226H", "--count", "4", "--wiring", "series", "--as", "4x2226 S"}).code, 0);
    const auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 6u);
    ExpectSameDrivers({drivers[4], drivers[5]},
                      {Driver("JBL 2226H 2xP", {40, 0.27f, 310, 1200, float(97 + 3.010299956639812), 2.75f, 4, 1762, 7.1f}),
                       Driver("4x2226 S", {40, 0.27f, 620, 2400, float(97 + 6.020599913279624), 22, 32, 3524, 7.1f})});

    const std::string before = Bytes();
    const RunResult twice = Run({"derive", "JBL 2226H", "--count", "2", "--wiring", "parallel"});
    EXPECT_EQ(twice.code, 1);
    EXPECT_NE(twice.err.find("already exists"), std::string::npos) << twice.err;
    const RunResult unknown = Run({"derive", "NONE", "--count", "2", "--wiring", "series"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.err.find("no driver named \"NONE\""), std::string::npos) << unknown.err;
    const RunResult tooLong = Run({"derive", "JBL 2226H", "--count", "2", "--wiring", "series", "--as", "twenty bytes of name"});
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ZundaDbTest, UsageErrorsExitWithTwoAndTouchNothing)
{
    WriteDrivers(Sample());
    const std::string before = Bytes();
    const std::initializer_list<std::string> cases[] = {
        {},
        {"frobnicate"},
        {"list", "--where", "Qts"},
        {"list", "--where", "colour<3"},
        {"list", "--where", "fs~3"},
        {"list", "--where", "fs<abc"},
        {"list", "--sort", "colour"},
        {"list", "--format", "xml"},
        {"list", "--bogus"},
        {"list", "extra"},
        {"import"},
        {"export", "--format", "wdr"},
        {"export", "--format", "wdr", "-o", "-"},
        {"list", "--sort", "-"},
        {"export", "--format", "pdf"},
        {"derive", "JBL 2226H", "--count", "1", "--wiring", "series"},
        {"derive", "JBL 2226H", "--count", "two", "--wiring", "series"},
        {"derive", "JBL 2226H", "--count", "2", "--wiring", "star"},
        {"derive", "--count", "2", "--wiring", "series"},
    };
    for (const auto& args : cases) {
        const RunResult run = Run(args);
        EXPECT_EQ(run.code, 2) << (args.size() ? *args.begin() : "(none)") << ": " << run.err;
        EXPECT_NE(run.err.find("Try 'zunda-db --help' for more information."), std::string::npos) << run.err;
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(Exists("-"));

    const RunResult help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: zunda-db [--db FILE] COMMAND")) << help.out;
    EXPECT_EQ(Run({"import", "--help"}).code, 0);
    const RunResult version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "zunda-db 2.0\n");
}
