// Export and import give back the same drivers bit for bit, through CSV and .wdr files.

#include "ZundaDbFixture.h"

#include "files/File.h"
#include "files/testing/Faults.h"

#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Names with what CSV must quote and what only Windows-1250 has (0x81 is one of the five
// bytes the code page leaves undefined); values the display would round or cut.
std::vector<SpeakerRecord> OddDrivers()
{
    const float inf = std::numeric_limits<float>::infinity();
    return {
        Driver("ARN-312-00/8", {22, 0.34f, 203, 100, 90, 6.7f, 8, 490, 5}),
        Driver("A, \"B\" \xC8\xE1st", {0.1f, 1e-7f, 123456.7f, -3, 0, -0.0f, 3.4028235e38f, 1.17549435e-38f, 0.011f}),
        Driver(" lead trail ", {inf, -inf, 1.5e-45f, 33.81f, 729.66f, 4.064f, 0.1f + 0.2f, 1e10f, 7}),
        Driver("x\x81y", {5.01f, 199.99f, 1, 2, 3, 4, 5, 6, 7}),
        Driver("ONE", {30, 0.3f, 50, 0, 0, 0, 0, 0, 0}),
    };
}

} // namespace

TEST_F(ZundaDbTest, CsvExportThenImportGivesTheSameDrivers)
{
    WriteDrivers(OddDrivers());
    const RunResult exported = Run({"export"});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out.substr(0, exported.out.find('\n')), "name,fs,Qts,Vas,Pmax,sensitivity,Rdc,Znom,Sd,Xmax,"
              "Qes,Qms,Re,Le,K,n,Bl,Mms,Cms,cutout_mm,displacement_l,coils,depth_mm");
    // A driver without extended values leaves their cells empty.
    EXPECT_NE(exported.out.find("\nARN-312-00/8,22,0.34,203,100,90,6.7,8,490,5,,,,,,,,,,,,,\n"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("\n\"A, \"\"B\"\" Část\",0.1,1e-07,123456.7,"), std::string::npos) << exported.out;
    Write("all.csv", exported.out);
    const RunResult imported = RunOn(Path("copy.z20"), {"import", Path("all.csv")});
    ASSERT_EQ(imported.code, 0) << imported.err;
    db = Path("copy.z20");
    ExpectSameDrivers(Drivers(), OddDrivers());

    // -o writes the same text to a file.
    db = Path("data.z20");
    ASSERT_EQ(Run({"export", "-o", Path("out.csv")}).code, 0);
    EXPECT_EQ(Bytes("out.csv"), exported.out);
}

TEST_F(ZundaDbTest, WdrExportThenImportGivesTheSameDrivers)
{
    auto drivers = OddDrivers();
    drivers.push_back(Driver("a/b", {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    drivers.push_back(Driver("A:B", {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    WriteDrivers(drivers);
    const RunResult exported = Run({"export", "--format", "wdr", "-o", Path("wdr")});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(Bytes("wdr/ARN-312-00_8.wdr"),
              "[Driver]\r\nBrand=\r\nModel=ARN-312-00/8\r\nFs=22\r\nQts=0.34\r\nVas=0.203\r\nPe=100\r\n"
              "SPL=90\r\nRe=6.7\r\nZnom=8\r\nSd=0.049\r\nXmax=0.005\r\n");
    // Both names become the file name a_b / A_B; letter case aside, the second gets ~2.
    EXPECT_TRUE(Exists("wdr/a_b.wdr"));
    EXPECT_TRUE(Exists("wdr/A_B~2.wdr"));
    EXPECT_TRUE(Exists("wdr/ lead trail .wdr"));
    // Imported in the order of the export, the drivers come back bit for bit.
    const char* names[] = {"ARN-312-00_8", "A, _B_ Část", " lead trail ", "x\xC2\x81y", "ONE", "a_b", "A_B~2"};
    for (const char* name : names) {
        const RunResult one = RunOn(Path("copy.z20"), {"import", Path(std::string("wdr/") + name + ".wdr")});
        ASSERT_EQ(one.code, 0) << name << ": " << one.err;
    }
    db = Path("copy.z20");
    ExpectSameDrivers(Drivers(), drivers);
}

TEST_F(ZundaDbTest, ExportOfAMissingDatabaseFails)
{
    const RunResult run = Run({"export"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("cannot open " + db), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

// A failed directory sync after the rename leaves the exported file in place: said so, and
// not reported as nothing written.
TEST_F(ZundaDbTest, ExportWhoseDirectorySyncFailsIsWrittenWithAWarning)
{
    WriteDrivers(OddDrivers());
    files::SetFileFaultHook([](files::FileOp now) { return now == files::FileOp::DirSync; });
    const RunResult csv = Run({"export", "-o", Path("out.csv")});
    const RunResult wdr = Run({"export", "--format", "wdr", "-o", Path("wdr")});
    files::SetFileFaultHook({});
    for (const RunResult& run : {csv, wdr}) {
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("syncing its directory failed"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Bytes("out.csv"), Run({"export"}).out);
    EXPECT_TRUE(Exists("wdr/ONE.wdr"));
}

// The driver files of an export are replaced together: a failure before the renames
// leaves every old file as it was and nothing of the export behind; the staging left by a
// killed export is swept by the next one, but not one that a running export holds.
TEST_F(ZundaDbTest, AWdrExportReplacesItsFilesWholeAndSweepsWhatAKilledOneLeft)
{
    WriteDrivers(OddDrivers());
    ASSERT_EQ(Run({"export", "--format", "wdr", "-o", Path("wdr")}).code, 0);
    const std::string one = Bytes("wdr/ONE.wdr");
    std::filesystem::permissions(Path("wdr/ONE.wdr"), std::filesystem::perms(0640));
    WriteDrivers({Driver("ONE", {31, 0.3f, 50, 1, 1, 1, 1, 1, 1})});
    for (const files::FileOp op : {files::FileOp::Create, files::FileOp::Write, files::FileOp::Sync,
                                      files::FileOp::Rename}) {
        SCOPED_TRACE(int(op));
        files::SetFileFaultHook([op](files::FileOp now) { return now == op; });
        const RunResult run = Run({"export", "--format", "wdr", "-o", Path("wdr")});
        files::SetFileFaultHook({});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("(0 of 1 driver files written)"), std::string::npos) << run.err;
        EXPECT_EQ(Bytes("wdr/ONE.wdr"), one);
    }
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Path("wdr")))
        entries += entry.path().filename().string().starts_with(".") ? 100 : 1;
    EXPECT_EQ(entries, OddDrivers().size()) << "something of a failed export stayed behind";

    // A killed export's staging, and one that a running export holds.
    std::filesystem::create_directory(Path("wdr/.zunda-staging-killed"));
    Write("wdr/.zunda-staging-killed/ONE.wdr", "half");
    std::filesystem::create_directory(Path("wdr/.zunda-staging-runnin"));
    const int held = open(Path("wdr/.zunda-staging-runnin").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const RunResult run = Run({"export", "--format", "wdr", "-o", Path("wdr")});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_FALSE(Exists("wdr/.zunda-staging-killed"));
    EXPECT_TRUE(Exists("wdr/.zunda-staging-runnin"));
    close(held);
    EXPECT_NE(Bytes("wdr/ONE.wdr"), one);
    EXPECT_EQ(std::filesystem::status(Path("wdr/ONE.wdr")).permissions(), std::filesystem::perms(0640));
}

// The database is never an output: by its name, a symbolic or hard link to it, or a file
// in a .wdr directory; nor does a link in that directory take a driver over another file.
TEST_F(ZundaDbTest, TheDatabaseAndFilesThroughLinksAreNeverOutputs)
{
    WriteDrivers(OddDrivers());
    const std::string before = Bytes();
    Write("other.txt", "mine");
    std::filesystem::create_symlink("data.z20", dir / "link.csv");
    std::filesystem::create_hard_link(dir / "data.z20", dir / "hard.csv");
    std::filesystem::create_directory(dir / "wdr");
    std::filesystem::create_symlink("../other.txt", dir / "wdr" / "ONE.wdr");
    std::filesystem::create_directory(dir / "wdr2");
    std::filesystem::create_hard_link(dir / "data.z20", dir / "wdr2" / "ONE.wdr");
    const std::vector<std::vector<std::string>> commands = {
        {"export", "-o", db}, {"export", "-o", Path("link.csv")}, {"export", "-o", Path("hard.csv")},
        {"export", "--format", "wdr", "-o", Path("wdr")}, {"export", "--format", "wdr", "-o", Path("wdr2")}};
    for (const std::vector<std::string>& command : commands) {
        std::vector<std::string> arguments{"zunda-db", "--db", db};
        arguments.insert(arguments.end(), command.begin(), command.end());
        std::ostringstream out, err;
        EXPECT_EQ(RunZundaDb(arguments, out, err), 1) << command.back() << err.str();
        EXPECT_NE(err.str().find("refusing to write"), std::string::npos) << err.str();
        EXPECT_EQ(Bytes(), before) << command.back();
        EXPECT_EQ(Bytes("other.txt"), "mine") << command.back();
    }
}
