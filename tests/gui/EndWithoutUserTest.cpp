// Ends that nobody watches: a signal from the desktop or from kill, a box that cannot be
// drawn, "No" to a window that could not be made. Each saves the database as Exit does.
#include "SpeakerFixture.h"

#include "platform/Application.h"
#include "platform/testing/Faults.h"
#include "files/testing/Faults.h"

#include <QTimer>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <spawn.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

class EndWithoutUserTest : public SpeakerTest {
protected:
    static bool WaitForQuit()
    {
        return QTest::qWaitFor([] { return platform::QuitPosted(); }, 5000);
    }
};

// A real signal, delivered to this process: the handler only wakes the event loop, which
// then ends the program the way Exit does.
TEST_F(EndWithoutUserTest, EndSignalsSaveTheDatabaseAsExitDoes)
{
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
        StoreNewDriver("NOVY");
        boxes.clear();
        testing::internal::CaptureStderr();
        ASSERT_EQ(raise(number), 0);
        EXPECT_TRUE(WaitForQuit());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(platform::QuitCode(), 0);
        EXPECT_EQ(platform::ExitCode(), 0);
        EXPECT_FALSE(platform::UnattendedWarning());
        EXPECT_TRUE(boxes.empty()) << "a box was shown with nobody to answer it";
        EXPECT_EQ(said, "");
        StopProgram();
        EXPECT_EQ(FileBytes(), DriversCAB() + RecordBytes("NOVY"));
    }
}

// Nobody can be asked whether to end without saving: the message goes to standard error,
// the program ends, and it says so by its exit code.
TEST_F(EndWithoutUserTest, ASaveThatFailsAtASignalIsReportedOnStandardError)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    StoreNewDriver("NOVY");
    files::SetFileFaultHook([](files::FileOp op) { return op == files::FileOp::Rename; });
    boxes.clear();
    testing::internal::CaptureStderr();
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(WaitForQuit());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(said.find(U8(text::cannotSavePrefix).substr(0, 20)), std::string::npos) << said;
    EXPECT_TRUE(platform::UnattendedWarning());
    EXPECT_EQ(platform::ExitCode(), 1);
    StopProgram();
    EXPECT_EQ(FileBytes(), DriversCAB());
}

// A file that another program changed meanwhile is kept and ours goes beside it, as OK
// to the question does: the warning goes to standard error, but everything is saved, so
// the exit code is 0.
TEST_F(EndWithoutUserTest, ASaveBesideAtASignalEndsWithZero)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    StoreNewDriver("NOVY");
    const std::string theirs = RecordBytes("JINY");
    WriteFile(theirs);
    boxes.clear();
    testing::internal::CaptureStderr();
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(WaitForQuit());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(said.find("data-1.z20"), std::string::npos) << said;
    EXPECT_EQ(platform::ExitCode(), 0);
    StopProgram();
    EXPECT_EQ(FileBytes(), theirs);
    EXPECT_EQ(FileBytes("data-1.z20"), DriversCAB() + RecordBytes("NOVY"));
}

// "Ne" to the box about a window that could not be made ends the program, but as Exit
// does: the driver stored in the session is saved first.
TEST_F(EndWithoutUserTest, NoToAWindowThatCannotBeMadeSavesFirst)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    StoreNewDriver("NOVY");
    boxes.clear();
    answers = {platform::IDNO};
    platform::inside::FailWindowCreations(1);
    ChooseMenu(cmEnclosure);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Application Error");
    EXPECT_TRUE(platform::QuitPosted());
    EXPECT_EQ(platform::QuitCode(), 1);
    StopProgram();
    EXPECT_EQ(FileBytes(), DriversCAB() + RecordBytes("NOVY"));
}

// Takes every descriptor the process may still open but exactly `left`, and gives them
// back. The few left are what the sanitizers need to check memory (they test an address
// through a pipe); a box needs more.
class DescriptorsTaken {
public:
    explicit DescriptorsTaken(int left)
    {
        // A limit `left` above the highest descriptor open now: the holes below it are
        // taken with the rest, so what is left does not hang on how the descriptors this
        // process inherited happen to lie, and taking them all is quick.
        getrlimit(RLIMIT_NOFILE, &old);
        int highest = 2;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        struct rlimit low = old;
        low.rlim_cur = rlim_t(highest + 1 + left);
        setrlimit(RLIMIT_NOFILE, &low);
        for (;;) {
            const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            taken.push_back(fd);
        }
        // The last ones taken are the highest, above every descriptor open before.
        for (; left > 0 && !taken.empty(); --left) {
            close(taken.back());
            taken.pop_back();
        }
    }
    ~DescriptorsTaken()
    {
        for (const int fd : taken)
            close(fd);
        setrlimit(RLIMIT_NOFILE, &old);
    }

private:
    struct rlimit old {};
    std::vector<int> taken;
};

// With hardly a descriptor left a box cannot be drawn (here, the one of a failed save):
// the program does not wait for an answer that cannot come, but ends as at a signal.
TEST_F(EndWithoutUserTest, ABoxThatCannotBeDrawnEndsTheProgramInsteadOfHanging)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    StoreNewDriver("NOVY");
    files::SetFileFaultHook([](files::FileOp op) { return op == files::FileOp::Create; });
    platform::SetMessageBoxResponder({}); // real boxes from here on
    bool hung = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&hung] {
        hung = true;
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    watchdog.start(3000);
    testing::internal::CaptureStderr();
    {
        DescriptorsTaken taken(4);
        ChooseMenu(cmExit);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(hung) << "the box waited for an answer";
    EXPECT_TRUE(WaitForQuit());
    EXPECT_NE(said.find(U8(text::cannotSavePrefix).substr(0, 20)), std::string::npos) << said;
    EXPECT_TRUE(platform::UnattendedWarning());
    EXPECT_EQ(platform::ExitCode(), 1);
    StopProgram();
    EXPECT_EQ(FileBytes(), DriversCAB());
}

// This process's environment with the given entries in place of those of the same name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries)
{
    std::vector<std::string> environment = entries;
    for (char** e = environ; *e; ++e) {
        const std::string_view inherited(*e);
        const auto sameName = [inherited](const std::string& entry) {
            const std::size_t name = entry.find('=');
            return inherited.substr(0, name + 1) == std::string_view(entry).substr(0, name + 1);
        };
        if (std::none_of(entries.begin(), entries.end(), sameName))
            environment.emplace_back(inherited);
    }
    return environment;
}

// The null-ended array of C strings that exec and spawn take.
std::vector<char*> CStrings(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts args[0], looked up in PATH, with this process's environment and the given
// entries in place of those of the same name; setUp adds what the child's descriptors
// and directory need. The process id, or -1.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& settings,
            const std::function<void(posix_spawn_file_actions_t&)>& setUp)
{
    std::vector<std::string> environment = EnvironmentWith(settings);
    const std::vector<char*> envp = CStrings(environment);
    const std::vector<char*> argv = CStrings(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    setUp(actions);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The built program, started in dir with environment additions and behind an optional
// launcher (such as prlimit, which runs it in its own process); its process id. It gets no
// descriptor of this process beyond the standard three.
pid_t StartZunda(const std::string& dir, const std::vector<std::string>& settings,
                 std::vector<std::string> launcher = {})
{
    launcher.emplace_back(ZUNDA_BINARY);
    return Spawn(std::move(launcher), settings, [&dir](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    });
}

// True once the process catches SIGTERM: the program's own set-up has begun.
bool CatchesSigterm(pid_t pid)
{
    for (int i = 0; i < 500; ++i) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.starts_with("SigCgt:") && ((std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1))
                return true;
        usleep(20000);
    }
    return false;
}

// A new X server of its own; its display number, empty when it did not start.
std::string StartXvfb(pid_t& server)
{
    int display[2];
    if (pipe(display) != 0)
        return {};
    server = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(display[1]), "-nolisten", "tcp"}, {},
                   [](posix_spawn_file_actions_t& quiet) {
                       posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
                   });
    const bool started = server > 0;
    close(display[1]);
    std::string number;
    char c;
    while (started && read(display[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(display[0]);
    return number;
}

// Waits until a window of the program with that title is mapped on that display, so that
// what comes next meets a program that is fully up, however slowly a loaded machine starts
// it. False at once when the program ends first.
bool ShownOn(const std::string& display, pid_t program, const std::string& title)
{
    const pid_t search = Spawn(
        {"timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"},
        {"DISPLAY=" + display}, [](posix_spawn_file_actions_t& quiet) {
            posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        });
    if (search < 0)
        return false;
    int status = 0;
    for (;;) {
        if (waitpid(search, &status, WNOHANG) == search)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        siginfo_t ended{};
        if (waitid(P_PID, id_t(program), &ended, WEXITED | WNOHANG | WNOWAIT) != 0
            || ended.si_pid == program) {
            kill(search, SIGTERM);
            waitpid(search, nullptr, 0);
            return false;
        }
        usleep(20000);
    }
}

// The wait status of the process, killing it after ten seconds.
int WaitForEnd(pid_t pid)
{
    int result = 0;
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, &result, WNOHANG) == pid)
            return result;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &result, 0);
    ADD_FAILURE() << "the program did not end";
    return result;
}

// The titles of the frame and of the box about a database that is not there yet.
const std::string frameTitle = "Zunda v2.0";
const std::string boxTitle = "Zunda 2.0";

// The real program on an X server of the test's own, in a scratch directory. The server
// and the directory go with the test, whatever the test's end.
class EndWithoutUserProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        char pattern[] = "/tmp/zunda-end-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const std::string number = StartXvfb(server);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = ":" + number;
    }

    void TearDown() override
    {
        StopServer();
        std::error_code error;
        if (!dir.empty())
            std::filesystem::remove_all(dir, error);
    }

    void StopServer()
    {
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
            server = 0;
        }
    }

    // A data.z20 of one driver and a remainder of one byte, which only a save drops.
    void WriteOneDriver() const
    {
        std::ofstream file(dir + "/data.z20", std::ios::binary);
        file << RecordBytes("A") << 'x';
    }

    pid_t StartOnDisplay(std::vector<std::string> launcher = {}) const
    {
        return StartZunda(dir, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display}, std::move(launcher));
    }

    std::uintmax_t DatabaseSize() const
    {
        std::error_code error;
        return std::filesystem::file_size(dir + "/data.z20", error);
    }

    std::string dir;
    std::string display;
    pid_t server = 0;
};

// The real program, killed as a desktop's logout kills it, while its first box (no
// database yet) waits for an answer: the box is dismissed, the database written, and the
// exit code is 0.
TEST_F(EndWithoutUserProgramTest, SigtermWhileABoxIsOpenSavesAndEndsWithZero)
{
    const pid_t pid = StartOnDisplay();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(CatchesSigterm(pid));
    // The signal must meet the box itself, not a program still on its way to it.
    EXPECT_TRUE(ShownOn(display, pid, boxTitle)) << "the box never appeared";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int result = WaitForEnd(pid);
    EXPECT_TRUE(WIFEXITED(result)) << "ended by signal " << WTERMSIG(result);
    EXPECT_EQ(WEXITSTATUS(result), 0);
    EXPECT_EQ(DatabaseSize(), 56u);
}

// The X server goes away under the running program (a display that dies, a session that
// ends without a word): Qt ends the process, but the database is written first.
// The exit code tells how the save went: 0 after a good one, 1 when it failed.
TEST_F(EndWithoutUserProgramTest, ALostDisplaySavesTheDatabase)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only file" : "writable file");
        WriteOneDriver();
        chmod((dir + "/data.z20").c_str(), readOnly ? 0444 : 0644);
        const pid_t pid = StartOnDisplay();
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(CatchesSigterm(pid));
        EXPECT_TRUE(ShownOn(display, pid, frameTitle)) << "the frame never appeared";
        StopServer();
        const int result = WaitForEnd(pid);
        EXPECT_TRUE(WIFEXITED(result)) << "ended by signal " << WTERMSIG(result);
        EXPECT_EQ(WEXITSTATUS(result), readOnly ? 1 : 0);
        EXPECT_EQ(DatabaseSize(), readOnly ? 57u : 56u);
        chmod((dir + "/data.z20").c_str(), 0644);
        if (!readOnly) {
            const std::string number = StartXvfb(server);
            ASSERT_FALSE(number.empty()) << "Xvfb did not start";
            display = ":" + number;
        }
    }
}

// Close to its descriptor limit the program still comes up on a real display and ends
// normally: its own watchers cost few descriptors, and so do Qt's image threads.
TEST_F(EndWithoutUserProgramTest, StartsAndEndsWithSixteenDescriptors)
{
    if (access("/usr/bin/prlimit", X_OK) != 0)
        GTEST_SKIP() << "prlimit is not installed";
    WriteOneDriver();
    const pid_t pid = StartOnDisplay({"/usr/bin/prlimit", "--nofile=16"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(ShownOn(display, pid, frameTitle)) << "the frame never appeared";
    kill(pid, SIGTERM);
    const int result = WaitForEnd(pid);
    EXPECT_TRUE(WIFEXITED(result)) << "ended by signal " << WTERMSIG(result);
    EXPECT_EQ(WEXITSTATUS(result), 0);
    EXPECT_EQ(DatabaseSize(), 56u);
}

} // namespace
