// The three companion programs at their front: one version, one rule for an option given
// twice, one wording of a usage error, the same number texts taken and refused, and one
// policy for a file whose directory could not be synced.
#include "cli/box/ZundaBox.h"
#include "cli/front/Front.h"
#include "files/File.h"
#include "files/testing/Faults.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

Outcome Start(const char* program, const QStringList& arguments, const QString& directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(QString::fromUtf8(program), arguments);
    Outcome run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

/// One program and a command line of it that gives a number where the marker stands; the
/// programs' own defaults fill in the rest. No database is there: a command line that is
/// taken goes on to fail for want of it (or, for zunda-box, to print a cut list), never
/// with a usage error.
struct Program {
    const char* name;
    const char* path;
    QStringList withNumber; ///< "N" is the number
};

const std::vector<Program>& Programs()
{
    static const std::vector<Program> programs = {
        {"zunda-db", ZUNDA_DB, {"check", "--tolerance", "N"}},
        {"zunda-plot", ZUNDA_PLOT, {"spl", "--box", "closed", "--vb", "N", "-o", "out.png"}},
        // A wall, not a volume: half a litre makes a box too shallow to build.
        {"zunda-box", ZUNDA_BOX, {"--vb", "50", "--wall", "N"}},
    };
    return programs;
}

QStringList WithNumber(const Program& program, const QString& number)
{
    QStringList arguments = program.withNumber;
    arguments.replace(arguments.indexOf("N"), number);
    return arguments;
}

class FrontTest : public ::testing::Test {
protected:
    QTemporaryDir directory;
};

TEST_F(FrontTest, EveryProgramNamesTheProjectsVersionAlike)
{
    ASSERT_TRUE(directory.isValid());
    EXPECT_EQ(front::Version(), ZUNDA_PROJECT_VERSION);
    for (const Program& program : Programs()) {
        for (const char* option : {"-V", "--version"}) {
            const Outcome run = Start(program.path, {option}, directory.path());
            EXPECT_EQ(run.code, 0) << program.name << " " << option << run.err;
            EXPECT_EQ(run.out, std::string(program.name) + " " + ZUNDA_PROJECT_VERSION + "\n")
                << program.name << " " << option;
            EXPECT_EQ(run.err, "") << program.name;
        }
    }
    // The studio stands on the same front, though it takes no number of its own.
    const Outcome studio = Start(ZUNDA_STUDIO, {"-V"}, directory.path());
    EXPECT_EQ(studio.code, 0) << studio.err;
    EXPECT_EQ(studio.out, std::string("zunda-studio ") + ZUNDA_PROJECT_VERSION + "\n");
}

TEST_F(FrontTest, AnOptionGivenTwiceIsTheSameUsageErrorInEveryProgram)
{
    ASSERT_TRUE(directory.isValid());
    for (const Program& program : Programs()) {
        const std::string name = program.name;
        const std::string help = "Try '" + name + " --help' for more information.\n";
        // --db takes one database in all three; a second is refused, whichever comes last.
        QStringList twice = {"--db", "a.z20", "--db", "b.z20"};
        twice += program.withNumber;
        twice.replace(twice.indexOf("N"), "5");
        const Outcome run = Start(program.path, twice, directory.path());
        EXPECT_EQ(run.code, 2) << name << run.err;
        EXPECT_EQ(run.err, name + ": --db given twice\n" + help) << name;
        EXPECT_EQ(run.out, "") << name;
        // An unknown option, in one wording.
        const Outcome unknown = Start(program.path, {"--frobnicate"}, directory.path());
        EXPECT_EQ(unknown.code, 2) << name;
        EXPECT_EQ(unknown.err, name + ": Unknown option 'frobnicate'.\n" + help) << name;
    }
    const Outcome studio = Start(ZUNDA_STUDIO, {"--db", "a.z20", "--db", "b.z20"}, directory.path());
    EXPECT_EQ(studio.code, 2) << studio.err;
    EXPECT_EQ(studio.err, "zunda-studio: --db given twice\nTry 'zunda-studio --help' for more information.\n");
    // The number option of each program given twice, by its long name in every message.
    for (const Program& program : Programs()) {
        QStringList twice = WithNumber(program, "5");
        const int at = int(twice.indexOf("5"));
        twice.insert(at + 1, twice[at - 1]);
        twice.insert(at + 2, "6");
        const Outcome run = Start(program.path, twice, directory.path());
        EXPECT_EQ(run.code, 2) << program.name;
        EXPECT_NE(run.err.find(twice[at - 1].toStdString() + " given twice\n"), std::string::npos)
            << program.name << ": " << run.err;
    }
    // What adds up may come again: conditions, high-passes, output files.
    const std::vector<std::pair<const char*, QStringList>> adding = {
        {ZUNDA_DB, {"list", "--where", "fs>1", "--where", "fs<100"}},
        {ZUNDA_PLOT, {"spl", "--box", "closed", "--vb", "5", "--highpass", "20", "--highpass", "30", "-o", "a.png"}},
        {ZUNDA_BOX, {"--vb", "5", "-o", "a.csv", "--output", "b.csv"}},
    };
    for (const auto& [path, arguments] : adding) {
        const Outcome run = Start(path, arguments, directory.path());
        EXPECT_NE(run.code, 2) << path << ": " << run.err;
        EXPECT_EQ(run.err.find("given twice"), std::string::npos) << path << ": " << run.err;
    }
}

// The one strict reader: C++'s form of a number with a point, a sign in front, nothing
// around it; never the locale's comma, never a blank, never a word for infinity.
TEST_F(FrontTest, TheSameNumberTextsAreTakenAndRefusedByEveryProgram)
{
    ASSERT_TRUE(directory.isValid());
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"5", true},     {"5.5", true},    {"+5", true},     {"5e1", true},    {"0.5E+1", true},
        {".5", true},    {"5.", true},     {"05", true},     {"", false},      {" 5", false},
        {"5 ", false},   {"5,5", false},   {"0x10", false},  {"inf", false},   {"nan", false},
        {"5l", false},   {"+-5", false},   {"-+5", false},   {"++5", false},   {"+", false},
        {"1e999", false}, {"5e", false},   {"five", false},  {"\xD9\xA5", false}, {"5\t", false},
    };
    for (const auto& c : cases) {
        for (const Program& program : Programs()) {
            const Outcome run = Start(program.path, WithNumber(program, QString::fromUtf8(c.text)), directory.path());
            ASSERT_NE(run.code, -1) << program.name;
            EXPECT_EQ(run.code != 2, c.taken) << program.name << " '" << c.text << "': " << run.err;
        }
    }
}

// The exit status of a program started with these very bytes as its arguments, in directory,
// its output dropped; -1 if it could not be run.
int StartWithBytes(const char* program, std::vector<std::string> arguments, const std::string& directory)
{
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        if (nothing < 0 || chdir(directory.c_str()) != 0 || dup2(nothing, 1) < 0 || dup2(nothing, 2) < 0)
            _exit(127);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A file is named by the bytes of the command line, whether or not they are UTF-8 (a name
// from an older Latin-2 system, say): read by that name, written by that name, never by a
// name with a replacement character in place of the byte.
TEST_F(FrontTest, AFileNameThatIsNoUtf8IsTakenByItsBytes)
{
    ASSERT_TRUE(directory.isValid());
    const std::string dir = directory.path().toStdString();
    const std::string csv = "caf\xE9.csv";
    std::ofstream(dir + "/" + csv) << "Name,fs,Qts,Vas,Pmax,sensitivity,Rdc,Znom,Sd,Xmax\nONE,30,0.3,50,100,90,6,8,200,5\n";
    EXPECT_EQ(StartWithBytes(ZUNDA_DB, {"import", csv}, dir), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/data.z20"));
    EXPECT_EQ(StartWithBytes(ZUNDA_PLOT, {"spl", "--box", "closed", "--vb", "5", "-o", "caf\xE9.png"}, dir), 0);
    EXPECT_EQ(StartWithBytes(ZUNDA_BOX, {"--vb", "20", "-o", "caf\xE9-box.csv"}, dir), 0);
    for (const char* written : {"caf\xE9.png", "caf\xE9-box.csv"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + written)) << written;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 4u) << "a file by another name";
}

// Written, but the directory could not be synced: the file is in place, so the command has
// not failed; the user is told in the same words as zunda-db tells it.
TEST_F(FrontTest, AFileWhoseDirectorySyncFailedIsWrittenWithTheOneWarning)
{
    ASSERT_TRUE(directory.isValid());
    const std::string path = directory.filePath("cut.csv").toStdString();
    files::SetFileFaultHook([](files::FileOp op) { return op == files::FileOp::DirSync; });
    files::SetFileFaultError(EIO);
    std::ostringstream out, err;
    const int code = RunZundaBox({"zunda-box", "--vb", "20", "-o", path}, out, err);
    files::SetFileFaultHook({});
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(err.str().find("zunda-box: " + front::SyncFailedText(path, files::ErrorText(EIO)) + "\n"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("zunda-box: warning: wrote " + path + ", but syncing its directory failed"),
              std::string::npos)
        << err.str();
}

} // namespace
