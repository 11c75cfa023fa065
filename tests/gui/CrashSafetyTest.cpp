// A process saving a database of 10,000 drivers is killed with SIGKILL at 200 seeded
// random moments. After every kill data.z20 is whole: the content of the last save that
// finished or of the one under way, never a mix or a cut, and it reads as 10,000 records.
// Temporary files a killed save leaves behind carry hidden names only.
#include "tests/support/ProgramFixture.h"

#include "files/ReadFile.h"
#include "resources/ProgramResources.h"
#include "speaker/SpeakerWindow.h"
#include "tests/tools/DriverContents.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <random>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kills = 200;
constexpr std::uint32_t defaultSeed = 20240611;

// A running save_loop with its standard output on a pipe.
struct Saver {
    pid_t pid = -1;
    int output = -1;
    std::string lines;

    bool Start(const std::string& dir, const char* saves)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::string program = ZUNDA_SAVE_LOOP;
        std::string directory = dir;
        std::string count = saves ? saves : "0";
        char* argv[] = {program.data(), directory.data(), count.data(), nullptr};
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output = fds[0];
        return spawned == 0;
    }

    // Reads until the text has come, the pipe closed, or ten seconds passed.
    bool WaitFor(const std::string& text)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (lines.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd ready{output, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0)
                return false;
            char buffer[4096];
            const ssize_t got = read(output, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            lines.append(buffer, std::size_t(got));
        }
        return true;
    }

    // Everything the process printed up to its end.
    void Drain()
    {
        char buffer[4096];
        ssize_t got;
        while ((got = read(output, buffer, sizeof buffer)) > 0)
            lines.append(buffer, std::size_t(got));
    }

    int Wait()
    {
        int status = 0;
        waitpid(pid, &status, 0);
        Drain();
        close(output);
        return status;
    }

    int Saves() const
    {
        int count = 0;
        for (std::size_t at = lines.find("saved "); at != std::string::npos;
             at = lines.find("saved ", at + 1))
            ++count;
        return count;
    }
};

class CrashSafetyTest : public ProgramTest {
protected:
    CrashSafetyTest() { startInSetUp = false; }

    Bytes Data() const
    {
        const std::string text = FileBytes();
        return Bytes(text.begin(), text.end());
    }

    // The file as the program reads it: through the platform's reading path, in blocks,
    // to the end, each complete record decoded.
    ::testing::AssertionResult Loads(char letter) const
    {
        auto file = files::ReadFile::Open(Dir() + "/data.z20");
        if (!file)
            return ::testing::AssertionFailure() << "data.z20 does not open";
        Bytes block(1024 * recordSize);
        int records = 0;
        for (long got; (got = file->Read(block.data(), block.size())) > 0;) {
            if (std::size_t(got) % recordSize != 0)
                return ::testing::AssertionFailure() << "a partial record";
            for (std::size_t at = 0; at < std::size_t(got); at += recordSize, ++records) {
                const SpeakerRecord record = RecordFromBytes(block.data() + at);
                char name[20];
                std::snprintf(name, sizeof name, "%c%05d", letter, records);
                if (record.Name() != name)
                    return ::testing::AssertionFailure() << "record " << records << " is "
                                                         << record.Name();
            }
        }
        if (!file->Close() || records != loopDriverCount)
            return ::testing::AssertionFailure() << records << " records";
        return ::testing::AssertionSuccess();
    }

    // Every name in the directory besides data.z20 is a save's hidden temporary file.
    int TemporaryFiles() const
    {
        static const std::regex hidden(R"(\.data\.z20\.zunda-save-[A-Za-z0-9]{6})");
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Dir())) {
            const std::string name = entry.path().filename().string();
            if (name == "data.z20")
                continue;
            EXPECT_TRUE(std::regex_match(name, hidden)) << name;
            EXPECT_TRUE(entry.is_regular_file()) << name;
            ++count;
        }
        return count;
    }
};

std::uint32_t Seed()
{
    const char* text = std::getenv("ZUNDA_CRASH_SEED");
    return text ? std::uint32_t(std::strtoul(text, nullptr, 10)) : defaultSeed;
}

TEST_F(CrashSafetyTest, KilledAtRandomMomentsLeavesTheLastOrTheCurrentSaveWhole)
{
    const Bytes contents[2] = {LoopContent('B'), LoopContent('A')}; // odd saves, even saves
    ASSERT_EQ(contents[0].size(), 560000u);
    ASSERT_NE(contents[0], contents[1]);

    // Four whole saves, timed, to spread the kills over the first few saves of a run.
    Saver timed;
    ASSERT_TRUE(timed.Start(Dir(), "4"));
    ASSERT_TRUE(timed.WaitFor("ready\n"));
    const auto began = std::chrono::steady_clock::now();
    const int timedStatus = timed.Wait();
    const auto perSave = (std::chrono::steady_clock::now() - began) / 4;
    ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0) << timed.lines;
    ASSERT_EQ(timed.Saves(), 4);
    ASSERT_EQ(Data(), contents[1]);
    ASSERT_EQ(TemporaryFiles(), 0);
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(3 * perSave);

    const std::uint32_t seed = Seed();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, std::max<long>(1, window.count()));
    int endedAs[2] = {0, 0};
    int killedInFirstSave = 0;
    int changed = 0;
    for (int trial = 0; trial < kills; ++trial) {
        SCOPED_TRACE("kill " + std::to_string(trial + 1) + ", seed " + std::to_string(seed));
        const Bytes before = Data();
        Saver saver;
        ASSERT_TRUE(saver.Start(Dir(), nullptr));
        ASSERT_TRUE(saver.WaitFor("ready\n"));
        usleep(useconds_t(delay(random)));
        ASSERT_EQ(kill(saver.pid, SIGKILL), 0);
        const int status = saver.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << saver.lines;

        // Saves 1, 3, ... write B; 2, 4, ... write A. With k saves reported finished the
        // file is what save k left, or save k + 1 when it was killed after its rename.
        const int finished = saver.Saves();
        const Bytes after = Data();
        const Bytes& lastDone = finished == 0 ? before : contents[(finished - 1) % 2];
        const Bytes& underWay = contents[finished % 2];
        ASSERT_TRUE(after == lastDone || after == underWay)
            << "size " << after.size() << " after " << finished << " finished saves";
        const int which = after == contents[0] ? 0 : 1;
        ASSERT_TRUE(Loads(which == 0 ? 'B' : 'A'));
        ++endedAs[which];
        killedInFirstSave += finished == 0;
        changed += after != before;
        TemporaryFiles();
    }
    const int leftOver = TemporaryFiles();
    std::cout << "[ crash    ] seed " << seed << ", " << kills << " kills within "
              << window.count() << " us of the start (one save "
              << std::chrono::duration_cast<std::chrono::microseconds>(perSave).count()
              << " us): " << endedAs[0] << " left B, " << endedAs[1] << " left A, "
              << killedInFirstSave << " killed in the first save, " << changed
              << " changed the file, " << leftOver << " temporary files left\n";
    RecordProperty("leftover_temporary_files", leftOver);

    // The program itself loads what the kills left, and saves it again at exit.
    const Bytes final = Data();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    auto* speaker = Find<SpeakerWindow>();
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(speaker->database.Count(), loopDriverCount);
    EXPECT_EQ(speaker->speakerList->GetCount(), loopDriverCount);
    ChooseMenu(cmExit);
    EXPECT_TRUE(platform::QuitPosted());
    StopProgram();
    EXPECT_EQ(Data(), final);
    // A successful save clears away what killed saves left behind.
    EXPECT_EQ(TemporaryFiles(), 0);
}

} // namespace
