// The store as the companion programs meet it: no output of any of them lands on the
// database or a companion file, whatever path names it; a companion that cannot be read
// never hangs a program nor is written through; --new-file writes a whole set of its own;
// and one driver lookup serves them all.
#include "tests/store/StoreFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string db = ZUNDA_DB;
const std::string plot = ZUNDA_PLOT;
const std::string box = ZUNDA_BOX;

constexpr char longName[] = "A very long vendor name Model 1000X-01";
constexpr char source[] = "name,fs,Qts,Vas,Pmax,sensitivity,Rdc,Znom,Sd,Xmax,Qes\n"
                          "BASE001,40,0.35,50,100,90,5.5,8,200,5,0.40\n"
                          "A very long vendor name Model 1000X-01,30,0.3,60,100,88,6,8,300,6,0.5\n";

class StoreProgramsTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        Put("drivers.csv", source);
        const ProgramRun run = Run(db, {"import", "drivers.csv"});
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_TRUE(Exists("data.z20-extra.csv") && Exists("data.z20-names.csv"));
    }

    std::vector<std::string> Set() const
    {
        return {Get("data.z20"), Get("data.z20-extra.csv"), Get("data.z20-names.csv")};
    }
};

// Three programs x the three files of the store x three ways of naming one: the file
// itself, a symbolic link to it, and a dangling link that would create it.
TEST_F(StoreProgramsTest, NoProgramWritesItsOutputOntoAFileOfTheStore)
{
    struct Program {
        const char* name;
        std::string binary;
        std::vector<std::string> args; // the output path follows
    };
    const Program programs[] = {
        {"zunda-db export", db, {"export", "-o"}},
        {"zunda-plot", plot, {"closed", "-o"}},
        {"zunda-box", box, {"--vb", "5", "-o"}},
    };
    const char* const files[] = {"data.z20", "data.z20-extra.csv", "data.z20-names.csv"};
    enum class Form { Itself, Link, Dangling };
    for (const Program& program : programs)
        for (const char* file : files)
            for (const Form form : {Form::Itself, Form::Link, Form::Dangling}) {
                const std::string what = std::string(program.name) + " onto " + file + " as "
                    + (form == Form::Itself ? "itself" : form == Form::Link ? "a link" : "a dangling link");
                SetUp();
                const std::vector<std::string> before = Set();
                std::string output = file;
                if (form != Form::Itself) {
                    output = "out.csv";
                    std::filesystem::create_symlink(file, dir / output);
                }
                // The dangling link names the file that is not there yet.
                std::vector<std::string> args = program.args;
                if (form == Form::Dangling)
                    std::filesystem::remove(dir / file);
                args.push_back(output);
                const ProgramRun run = Run(program.binary, args);
                // A picture or a box cannot be told from the name data.z20, a usage error
                // before anything; every other way the guard refuses it.
                const bool unnamed = form == Form::Itself && std::string(file) == "data.z20" && program.binary != db;
                EXPECT_EQ(run.code, unnamed ? 2 : 1) << what << ": " << run.err;
                if (!unnamed) {
                    EXPECT_NE(run.err.find("refusing to write"), std::string::npos) << what << ": " << run.err;
                }
                if (form == Form::Dangling) {
                    EXPECT_FALSE(Exists(file)) << what;
                } else {
                    EXPECT_EQ(Set(), before) << what;
                }
                TearDown();
            }
}

// A companion that is the database under another name is never written through.
TEST_F(StoreProgramsTest, ACompanionThatIsALinkToTheDatabaseIsRefused)
{
    for (const char* companion : {"data.z20-extra.csv", "data.z20-names.csv"}) {
        SetUp();
        std::filesystem::remove(dir / companion);
        std::filesystem::create_symlink("data.z20", dir / companion);
        const std::string before = Get("data.z20");
        Put("upd.csv", "name,fs,Qes\nNEW,30,0.4\n");
        const ProgramRun run = Run(db, {"import", "upd.csv"});
        EXPECT_EQ(run.code, 1) << companion << ": " << run.err;
        EXPECT_NE(run.err.find("is the same file as"), std::string::npos) << run.err;
        EXPECT_EQ(Get("data.z20"), before) << companion;
        TearDown();
    }
}

// A FIFO or a device as a companion file: every program that reads it ends at once with
// the reason, and a writer writes nothing.
TEST_F(StoreProgramsTest, ACompanionThatIsNoRegularFileNeverHangsAProgram)
{
    struct Reader {
        const char* name;
        std::string binary;
        std::vector<std::string> args;
        const char* companion;
        bool fails; // zunda-plot needs no source name for a driver found by its stored one
    };
    const Reader readers[] = {
        {"list", db, {"list"}, "data.z20-names.csv", true},
        {"import", db, {"import", "drivers.csv"}, "data.z20-names.csv", true},
        {"set", db, {"set", "BASE001", "fs=41"}, "data.z20-extra.csv", true},
        {"zunda-box", box, {"--driver", "BASE001", "--vb", "20", "-o", "box.csv"}, "data.z20-extra.csv", true},
        {"zunda-plot", plot, {"--driver", "BASE001", "closed", "-o", "plot.csv"}, "data.z20-names.csv", false},
    };
    for (const Reader& reader : readers)
        for (const bool fifo : {true, false}) {
            SetUp();
            std::filesystem::remove(dir / reader.companion);
            if (fifo)
                ASSERT_EQ(mkfifo(Path(reader.companion).c_str(), 0600), 0);
            else
                std::filesystem::create_symlink("/dev/zero", dir / reader.companion);
            const std::string before = Get("data.z20");
            const ProgramRun run = Run(reader.binary, reader.args);
            const std::string what = std::string(reader.name) + (fifo ? " with a FIFO" : " with /dev/zero");
            EXPECT_NE(run.code, 124) << what << " hung";
            if (reader.fails) {
                EXPECT_EQ(run.code, 1) << what << ": " << run.err;
                EXPECT_NE(run.err.find("it is not a regular file"), std::string::npos) << what << ": " << run.err;
            } else {
                EXPECT_EQ(run.code, 0) << what << ": " << run.err;
            }
            EXPECT_EQ(Get("data.z20"), before) << what;
            TearDown();
        }
}

// A damaged companion is named with a piece of what it holds, never the whole of it.
TEST_F(StoreProgramsTest, ADamagedCompanionIsQuotedClipped)
{
    Put("data.z20-extra.csv", "name," + std::string(1 << 20, 'X') + "\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"set", "BASE001", "Qes=0.4"}}) {
        const ProgramRun run = Run(db, args);
        EXPECT_EQ(run.code, 1) << args.front();
        EXPECT_NE(run.err.find("data.z20-extra.csv"), std::string::npos) << run.err.substr(0, 400);
        EXPECT_NE(run.err.find("XXX..."), std::string::npos) << run.err.substr(0, 400);
        EXPECT_LT(run.err.size(), 1000u) << args.front();
    }
    const ProgramRun run = Run(box, {"--driver", "BASE001", "--vb", "20"});
    EXPECT_EQ(run.code, 1);
    EXPECT_LT(run.err.size(), 1000u);
}

// The full source name finds a driver everywhere: set, derive, zunda-box, zunda-plot.
TEST_F(StoreProgramsTest, EveryProgramFindsADriverByItsFullSourceName)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {db, {"set", longName, "fs=31"}},
        {db, {"derive", longName, "--count", "2", "--wiring", "series"}},
        {box, {"--driver", longName, "--vb", "20", "-o", "box.csv"}},
        {plot, {"--driver", longName, "closed", "-o", "plot.csv"}},
    };
    for (const auto& [binary, args] : runs) {
        const ProgramRun run = Run(binary, args);
        EXPECT_EQ(run.code, 0) << args.front() << ": " << run.err;
    }
    EXPECT_NE(Run(db, {"list", "--format", "csv"}).out.find("A very long ven~-01,31,"), std::string::npos);
}

// --new-file writes the whole set, names included, and never takes in files of a number
// whose database is gone.
TEST_F(StoreProgramsTest, NewFileWritesAWholeSetOfItsOwn)
{
    // What a deleted data-1.z20 left behind: its extended values.
    Put("data-1.z20-extra.csv", "name,Qes,cutout_mm\nNEWONE,9,999\n");
    Put("more.csv", "name,fs,Qts,Vas,Qes\nNEWONE Extra long source name here,30,0.3,60,0.45\n");
    const ProgramRun run = Run(db, {"import", "--new-file", "more.csv"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("into data-2.z20 "), std::string::npos) << run.err;
    EXPECT_EQ(Get("data-1.z20-extra.csv"), "name,Qes,cutout_mm\nNEWONE,9,999\n");
    EXPECT_FALSE(Exists("data-1.z20"));
    for (const char* file : {"data-2.z20", "data-2.z20-extra.csv", "data-2.z20-names.csv"})
        EXPECT_TRUE(Exists(file)) << file;
    // The driver shortened in data.z20 is found by its full name in the new file too.
    EXPECT_EQ(Run(db, {"--db", "data-2.z20", "set", longName, "fs=32"}).code, 0);
    EXPECT_NE(Run(db, {"--db", "data-2.z20", "list", "--format", "csv"}).out.find("NEWONE Extra long ~,30,0.3,60,"),
              std::string::npos)
        << Get("data-2.z20-names.csv");
    EXPECT_EQ(Get("data-2.z20-extra.csv").find("999"), std::string::npos);
}

} // namespace
