// The companion file of extended driver values: filled by import, carried by the CSV
// export, kept beside the database and never written when the database is not.

#include "ZundaDbFixture.h"

#include "core/DriverExtras.h"

#include <sys/stat.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <map>
#include <regex>

namespace {

const char* const realQSpeakers = "/usr/share/qspeakers/qspeakers_db.xml";

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class ExtrasTest : public ZundaDbTest {
protected:
    std::vector<DriverExtras> Extras() const
    {
        std::vector<DriverExtras> entries;
        std::string error;
        EXPECT_TRUE(ParseDriverExtras(Bytes("data.z20-extra.csv"), entries, error)) << error;
        return entries;
    }
    static const DriverExtras* Named(const std::vector<DriverExtras>& entries, const std::string& name)
    {
        for (const DriverExtras& entry : entries)
            if (entry.name == name)
                return &entry;
        return nullptr;
    }
};

} // namespace

TEST_F(ExtrasTest, QSpeakersAndWdrFillTheCompanionInItsUnits)
{
    // bl and cms with the unit texts QSpeakers' own database writes; 0 is a value not known.
    Write("db.xml", R"(<speakers>
 <speaker vendor="AUDAX" model="PR380T4" fs="49" qts="0.32" vas="107" sd="0.0892" re="5.6" bl="23.39 N/A"
  qes="0.34" qms="4.06" mms="108" le="1.29" cms="0.096 mm/N" dia="0.3865"/>
 <speaker vendor="ALPINE" model="6002" fs="21" qts="0.34" vas="368" sd="0.07" le="0" re="0" qes="0" bl="0"/>
</speakers>)");
    Write("w.wdr", "[Driver]\r\nBrand=Acme\r\nModel=W10\r\nFs=30\r\nQts=0.3\r\nVas=0.05\r\nRe=5.4\r\n"
                   "Le=0.00085\r\nBl=7.5\r\nMms=0.0312\r\nCms=0.0009\r\nQes=0.33\r\nQms=4.1\r\nRms=1.2\r\n");
    const RunResult run = Run({"import", Path("db.xml"), Path("w.wdr")});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Bytes("data.z20-extra.csv"), "name,Qes,Qms,Re,Le,K,n,Bl,Mms,Cms,cutout_mm,displacement_l,coils,depth_mm\n"
                                           "AUDAX PR380T4,0.34,4.06,5.6,1.29,,,23.39,108,0.096,,,,\n"
                                           "Acme W10,0.33,4.1,5.4,0.85,,,7.5,31.2,0.9,,,,\n");
    EXPECT_NE(run.err.find("extended values (Qes, Qms, Re, Le, Bl, Mms, Cms) of 2 drivers into " + db + "-extra.csv"),
              std::string::npos)
        << run.err;
    // The record keeps what it always had.
    EXPECT_EQ(Drivers()[0].Rdc, 5.6f);
    EXPECT_EQ(Drivers().size(), 3u);
}

TEST_F(ExtrasTest, ReimportKeepsStoredValuesTheSourceDoesNotGive)
{
    Write("a.xml", R"(<speakers><speaker vendor="A" model="B" fs="40" qts="0.3" vas="50" qes="0.4" le="1.1"/></speakers>)");
    Write("b.xml", R"(<speakers><speaker vendor="a" model="b" fs="40" qts="0.3" vas="50" qes="0.45"/></speakers>)");
    ASSERT_EQ(Run({"import", Path("a.xml")}).code, 0);
    ASSERT_EQ(Run({"import", Path("b.xml")}).code, 0);
    const auto entries = Extras();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "A B");
    EXPECT_EQ(entries[0][Extra::Qes], 0.45f);
    EXPECT_EQ(entries[0][Extra::Le], 1.1f);
}

TEST_F(ExtrasTest, TheRealQSpeakersDatabaseKeepsItsValuesBitForBit)
{
    if (!std::filesystem::exists(realQSpeakers))
        GTEST_SKIP() << realQSpeakers << " is not installed (Debian package qspeakers)";
    ASSERT_EQ(Run({"import", realQSpeakers}).code, 0);
    std::ifstream in(realQSpeakers, std::ios::binary);
    const std::string xml(std::istreambuf_iterator<char>(in), {});
    const auto entries = Extras();
    // Every speaker element whose name is stored unchanged: its qes, qms, re and le, read
    // straight from the XML text, against the stored floats.
    const std::regex speaker("<speaker [^>]*>");
    const std::regex attribute(R"( (vendor|model|qes|qms|re|le)="([^"]*)\")");
    int compared = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), speaker); it != std::sregex_iterator(); ++it) {
        std::map<std::string, std::string> a;
        const std::string element = it->str();
        for (auto at = std::sregex_iterator(element.begin(), element.end(), attribute); at != std::sregex_iterator(); ++at)
            a[(*at)[1]] = (*at)[2];
        const DriverExtras* entry = Named(entries, a["vendor"] + " " + a["model"]);
        if (!entry)
            continue; // shortened or renamed: the names test covers those
        const std::pair<const char*, Extra> keys[] = {
            {"qes", Extra::Qes}, {"qms", Extra::Qms}, {"re", Extra::Re}, {"le", Extra::Le}};
        for (const auto& [key, extra] : keys) {
            float expected = 0;
            const std::string& text = a[key];
            if (text.empty() || (std::from_chars(text.data(), text.data() + text.size(), expected), expected == 0)) {
                EXPECT_FALSE((*entry)[extra].has_value()) << entry->name << " " << key;
                continue;
            }
            ASSERT_TRUE((*entry)[extra].has_value()) << entry->name << " " << key;
            EXPECT_EQ(Bits(*(*entry)[extra]), Bits(expected)) << entry->name << " " << key << "=" << text;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);

    // check runs over the whole of it and finds the datasheets that contradict themselves.
    const RunResult check = Run({"check"});
    EXPECT_EQ(check.code, 1) << check.err;
    EXPECT_NE(check.out.find("fs "), std::string::npos) << check.out;
}

TEST_F(ExtrasTest, CsvExportAndImportCarryTheExtendedValuesExactly)
{
    WriteDrivers({Driver("ONE", {30, 0.3f, 50, 100, 90, 6, 8, 200, 5}), Driver("TWO", {40, 0.4f, 20, 50, 88, 3, 4, 100, 3})});
    Write("data.z20-extra.csv", "name,Qes,Le,K,n,cutout_mm\n"
                                "one,0.31000001,1.2345678,0.0123,0.69999999,182.5\n");
    const RunResult exported = Run({"export", "-o", Path("all.csv")});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_NE(Bytes("all.csv").find("\nONE,30,0.3,50,100,90,6,8,200,5,0.31,,,1.2345678,0.0123,0.7,,,,182.5,,,\n"),
              std::string::npos)
        << Bytes("all.csv");
    const RunResult imported = RunOn(Path("copy.z20"), {"import", Path("all.csv")});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(Bytes("copy.z20"), Bytes("data.z20"));
    // Written anew in the full header under the names of the database.
    EXPECT_EQ(Bytes("copy.z20-extra.csv"), "name,Qes,Qms,Re,Le,K,n,Bl,Mms,Cms,cutout_mm,displacement_l,coils,depth_mm\n"
                                           "ONE,0.31,,,1.2345678,0.0123,0.7,,,,182.5,,,\n");
}

TEST_F(ExtrasTest, ADamagedCompanionStopsEveryCommandAndStaysAsItIs)
{
    WriteDrivers({Driver("ONE", {30, 0.3f, 50, 100, 90, 6, 8, 200, 5})});
    const std::string damaged = "name,Qes\nONE,0;3\n";
    Write("data.z20-extra.csv", damaged);
    Write("a.xml", R"(<speakers><speaker vendor="A" model="B" fs="40" qts="0.3" vas="50" qes="0.4"/></speakers>)");
    const std::string before = Bytes();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import", Path("a.xml")}, {"list"}, {"export"}, {"set", "ONE", "Qes=0.3"}}) {
        std::vector<std::string> arguments{"zunda-db", "--db", db};
        arguments.insert(arguments.end(), args.begin(), args.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunZundaDb(arguments, out, err), 1) << args[0];
        EXPECT_NE(err.str().find("data.z20-extra.csv: line 2: Qes \"0;3\" is not a number"), std::string::npos)
            << err.str();
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Bytes("data.z20-extra.csv"), damaged);
}

TEST_F(ExtrasTest, ADatabaseThatCannotBeWrittenLeavesTheCompanionAsItWas)
{
    // A file whose mode grants write to nobody is never replaced, by root neither.
    WriteDrivers({Driver("ONE", {30, 0.3f, 50, 100, 90, 6, 8, 200, 5})});
    Write("data.z20-extra.csv", "name,Qes\nONE,0.3\n");
    chmod(db.c_str(), 0444);
    Write("a.xml", R"(<speakers><speaker vendor="" model="ONE" fs="40" qts="0.3" vas="50" qes="0.4"/></speakers>)");
    EXPECT_EQ(Run({"import", Path("a.xml")}).code, 1);
    EXPECT_EQ(Bytes("data.z20-extra.csv"), "name,Qes\nONE,0.3\n");
}

TEST_F(ExtrasTest, SetChangesOneDriverInTheWindowsRanges)
{
    WriteDrivers({Driver("ONE", {30, 0.3f, 50, 100, 90, 6, 8, 200, 5}), Driver("TWO", {40, 0.4f, 20, 50, 88, 3, 4, 100, 3})});
    const std::string before = Bytes();
    // Extended values alone leave the database byte for byte as it was.
    RunResult run = Run({"set", "two", "Qes=0.5", "Le=0", "n=1", "cutout_mm=92.5"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Bytes("data.z20-extra.csv"), "name,Qes,Qms,Re,Le,K,n,Bl,Mms,Cms,cutout_mm,displacement_l,coils,depth_mm\n"
                                           "TWO,0.5,,,0,,1,,,,92.5,,,\n");
    run = Run({"set", "TWO", "fs=199.99", "Sd=120", "Le="});
    ASSERT_EQ(run.code, 0) << run.err;
    auto drivers = Drivers();
    EXPECT_EQ(drivers[1].fs, 199.99f);
    EXPECT_EQ(drivers[1].Sd, 120.0f);
    EXPECT_EQ(drivers[0].fs, 30.0f);
    EXPECT_EQ(Bytes("data.z20-extra.csv").find(",0,"), std::string::npos);

    const std::string after = Bytes();
    const std::string extras = Bytes("data.z20-extra.csv");
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } refused[] = {
        {{"set", "TWO", "fs=200"}, 1, "set: fs 200 is outside 5 to 200"},
        {{"set", "TWO", "Qes=0.3", "Xmax=0.01"}, 1, "set: Xmax 0.01 is outside 0.01 to 100"},
        {{"set", "TWO", "Qes=-1"}, 1, "set: Qes -1 must be above 0"},
        {{"set", "TWO", "n=1.5"}, 1, "set: n 1.5 must be from 0 to 1"},
        {{"set", "TWO", "Bl=7,5"}, 1, "set: Bl \"7,5\" is not a number"},
        {{"set", "TWO", "fs="}, 1, "set: fs needs a value"},
        {{"set", "TWO", "Volume=3"}, 2, "set: unknown key \"Volume\""},
        {{"set", "TWO", "name=X"}, 2, "set: unknown key \"name\""},
        {{"set", "TWO", "Qes"}, 2, "set: \"Qes\" is not key=value"},
        {{"set", "THREE", "Qes=0.3"}, 1, "no driver named \"THREE\""},
        {{"set", "TWO"}, 2, "set: give a driver name and at least one KEY=VALUE"},
    };
    for (const auto& r : refused) {
        std::vector<std::string> arguments{"zunda-db", "--db", db};
        arguments.insert(arguments.end(), r.args.begin(), r.args.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunZundaDb(arguments, out, err), r.code) << r.args.back();
        EXPECT_NE(err.str().find(r.message), std::string::npos) << err.str();
    }
    EXPECT_EQ(Bytes(), after);
    EXPECT_EQ(Bytes("data.z20-extra.csv"), extras);
}

// The mounting depth is kept beside the database as the other extended values are: a file
// from before it had the column keeps what it holds, and gains the column at the next write.
TEST_F(ExtrasTest, MountingDepthGoesThroughSetListAndExport)
{
    WriteDrivers({Driver("ONE", {30, 0.3f, 50, 100, 90, 6, 8, 200, 5}), Driver("TWO", {40, 0.4f, 20, 50, 88, 3, 4, 100, 3})});
    Write("data.z20-extra.csv", "name,Qes,Qms,Re,Le,K,n,Bl,Mms,Cms,cutout_mm,displacement_l,coils\n"
                                "ONE,0.31,,,,,,,,,182.5,,2\n");
    RunResult run = Run({"set", "two", "depth_mm=88.5"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Bytes("data.z20-extra.csv"), "name,Qes,Qms,Re,Le,K,n,Bl,Mms,Cms,cutout_mm,displacement_l,coils,depth_mm\n"
                                           "ONE,0.31,,,,,,,,,182.5,,2,\n"
                                           "TWO,,,,,,,,,,,,,88.5\n");
    run = Run({"list"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The key says its unit already.
    const std::string header = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(header.substr(header.size() - 15), "coils  depth_mm") << header;
    const auto line = [&](const std::string& name) {
        const std::size_t at = run.out.find("\n" + name + " ");
        return at == std::string::npos ? std::string() : run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
    };
    EXPECT_EQ(line("ONE").substr(line("ONE").size() - 11), "2         -") << run.out;
    EXPECT_EQ(line("TWO").substr(line("TWO").size() - 11), "-      88.5") << run.out;
    for (const auto& args : {std::vector<std::string>{"list", "--format", "csv"}, std::vector<std::string>{"export"}}) {
        std::vector<std::string> arguments{"zunda-db", "--db", db};
        arguments.insert(arguments.end(), args.begin(), args.end());
        std::ostringstream out, err;
        ASSERT_EQ(RunZundaDb(arguments, out, err), 0) << err.str();
        EXPECT_NE(out.str().find(",coils,depth_mm\n"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("\nONE,30,0.3,50,100,90,6,8,200,5,0.31,,,,,,,,,182.5,,2,\n"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("\nTWO,40,0.4,20,50,88,3,4,100,3,,,,,,,,,,,,,88.5\n"), std::string::npos) << out.str();
    }
    // Imported from a CSV file that names the column, in any letter case.
    Write("depths.csv", "Name,fs,Qts,Vas,DEPTH_MM\nTHREE,50,0.5,10,61.25\n");
    run = Run({"import", Path("depths.csv")});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<DriverExtras> imported = Extras();
    const DriverExtras* three = Named(imported, "THREE");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ((*three)[Extra::depth], 61.25f);

    const std::string extras = Bytes("data.z20-extra.csv");
    for (const char* value : {"depth_mm=0", "depth_mm=-12"}) {
        run = Run({"set", "TWO", value});
        EXPECT_EQ(run.code, 1) << value;
        EXPECT_NE(run.err.find("must be above 0"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Bytes("data.z20-extra.csv"), extras);
    run = Run({"set", "TWO", "depth_mm="});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Named(Extras(), "TWO"), nullptr);
}

TEST_F(ExtrasTest, ListShowsFiltersAndSortsByExtendedValues)
{
    WriteDrivers({Driver("ONE", {30, 0.3f, 50, 100, 90, 6, 8, 200, 5}), Driver("TWO", {40, 0.4f, 20, 50, 88, 3, 4, 100, 3}),
                  Driver("THREE", {50, 0.5f, 10, 50, 88, 3, 4, 100, 3})});
    Write("data.z20-extra.csv", "name,Qes,Le\nONE,0.45,1.5\nTWO,0.35,\n");
    RunResult run = Run({"list", "--where", "Qes<0.4"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("TWO"), std::string::npos);
    EXPECT_EQ(run.out.find("ONE"), std::string::npos);
    // A driver that does not know a value satisfies no condition on it, != included.
    run = Run({"list", "--where", "Le!=2", "--format", "csv"});
    EXPECT_EQ(run.out.find("TWO"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nONE,30,0.3,50,100,90,6,8,200,5,0.45,,,1.5,"), std::string::npos) << run.out;
    // The table adds the columns that any listed driver knows; unknown values sort last.
    run = Run({"list", "--sort", "qes"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string header = run.out.substr(0, run.out.find('\n'));
    EXPECT_NE(header.find("Qes  Le mH"), std::string::npos) << header;
    EXPECT_EQ(header.find("Qms"), std::string::npos) << header;
    EXPECT_LT(run.out.find("TWO"), run.out.find("ONE"));
    EXPECT_LT(run.out.find("ONE"), run.out.find("THREE"));
    EXPECT_NE(run.out.find("0.35      -"), std::string::npos) << run.out;
}

TEST_F(ExtrasTest, OrphansAreReportedAndDropped)
{
    WriteDrivers({Driver("ONE", {30, 0.3f, 50, 100, 90, 6, 8, 200, 5})});
    Write("data.z20-extra.csv", "name,Qes\nGONE,0.4\none,0.45\nRENAMED,0.3\n");
    RunResult run = Run({"orphans"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "GONE\nRENAMED\n");
    EXPECT_NE(run.err.find("2 entries of " + db + "-extra.csv name no driver"), std::string::npos) << run.err;
    run = Run({"orphans", "--drop"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Bytes("data.z20-extra.csv"), "name,Qes,Qms,Re,Le,K,n,Bl,Mms,Cms,cutout_mm,displacement_l,coils,depth_mm\n"
                                           "one,0.45,,,,,,,,,,,,\n");
}

TEST_F(ExtrasTest, CheckGivesBothSidesOfEveryBrokenRelation)
{
    // CONSISTENT is made from Mms 20 g, Cms 1 mm/N, Bl 8 T m, Re 6 ohm and Sd 200 cm2:
    // fs = 1/(2 pi sqrt(2e-5)) = 35.588 Hz, Vas = rho c^2 Sd^2 Cms = 56.726 l,
    // Qes = 2 pi fs Mms Re / Bl^2 = 0.41926, Qts with Qms 4 = 0.37948.
    WriteDrivers({Driver("CONSISTENT", {35.588f, 0.37948f, 56.727f, 50, 0, 6, 8, 200, 5}),
                  Driver("LISTED", {35, 0.37948f, 56.727f, 50, 0, 6, 8, 200, 5}),
                  Driver("BARE", {35, 0.3f, 50, 50, 88, 6, 8, 200, 5})});
    Write("data.z20-extra.csv", "name,Qes,Qms,Mms,Cms,Bl\n"
                                "CONSISTENT,0.41926,4,20,1,8\n"
                                "LISTED,0.41926,4,20,1.08,8\n");
    RunResult run = Run({"check"});
    EXPECT_EQ(run.code, 1) << run.err;
    // Its fs, 35 Hz printed for 34.5 to 35.5 Hz, can hold; its Vas, 7.4 % off, misses by
    // 6.5 % once each value may lie half a unit of its last digit either way.
    EXPECT_EQ(run.out, "LISTED: Vas 56.73 l against 61.26 l from rho c^2 Sd^2 Cms (misses by -6.5 % beyond rounding)\n")
        << run.out;
    EXPECT_NE(run.err.find("checked 8 relations of 2 drivers (of 3, each printed value taken to half a unit of its last "
                           "digit) at 1 % (0.086 dB for a sensitivity) beyond rounding: 1 contradict"),
              std::string::npos)
        << run.err;
    run = Run({"check", "--tolerance", "8"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Run({"check", "--tolerance", "-1"}).code, 2);
}
