// Replacing a file as a whole, with faults injected into every single step.
#include "tests/support/FileFixture.h"
#include "files/testing/Faults.h"

#include <atomic>
#include <cerrno>
#include <latch>
#include <thread>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using files::AtomicFile;
using files::FileOp;
using files::ReadFile;
using files::SetFileFaultHook;

namespace {

class FileTest : public FileFixture {};

TEST_F(FileTest, SavedBlocksReadBackInOrderThroughEveryStep)
{
    std::vector<FileOp> ops;
    std::set<std::string> duringSync;
    SetFileFaultHook([&](FileOp op) {
        ops.push_back(op);
        if (op == FileOp::Sync)
            duringSync = Entries(dir);
        return false;
    });
    const std::string bytes = Pattern(112, 'a');
    ASSERT_TRUE(Save(path, bytes));
    EXPECT_EQ(ops, (std::vector<FileOp>{FileOp::Create, FileOp::Write, FileOp::Write, FileOp::Sync,
                                        FileOp::Close, FileOp::Rename, FileOp::DirSync}));
    // The data went to a hidden file beside the target, not into the target.
    ASSERT_EQ(duringSync.size(), 1u);
    EXPECT_TRUE(duringSync.begin()->starts_with(".data.z20."));
    EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});

    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_EQ(Mode(path), 0666 & ~mask);

    ops.clear();
    auto in = ReadFile::Open(path);
    ASSERT_NE(in, nullptr);
    char block[56];
    std::string back;
    long got;
    while ((got = in->Read(block, sizeof block)) == 56)
        back.append(block, 56);
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(in->Close());
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(ops, (std::vector<FileOp>{FileOp::OpenRead, FileOp::Read, FileOp::Read, FileOp::Read,
                                        FileOp::CloseRead}));
}

class FileFaultTest : public FileTest, public ::testing::WithParamInterface<FileOp> {};

TEST_P(FileFaultTest, FailedStepLeavesOldFileAsItWas)
{
    const std::string old = Pattern(168, 'o');
    Put(path, old, 0640);
    const FileOp failing = GetParam();
    int hits = 0;
    SetFileFaultHook([&](FileOp op) { return op == failing && ++hits == 1; });
    errno = 0;
    EXPECT_FALSE(Save(path, Pattern(112, 'n')));
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(Get(path), old);
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});
}

std::string StepName(const ::testing::TestParamInfo<FileOp>& info)
{
    static const char* const names[] = {"Create", "Write", "Sync", "Close", "Rename"};
    return names[info.index];
}

} // namespace

namespace platform {

// Listed by the step's name, as in the test's own name.
void PrintTo(FileOp op, std::ostream* os)
{
    static const char* const names[] = {"OpenRead", "Read", "CloseRead", "Create", "Write",
                                        "Sync", "Close", "Rename", "DirSync"};
    const auto index = std::size_t(op);
    *os << (index < std::size(names) ? names[index] : "another step");
}

} // namespace platform

namespace {

INSTANTIATE_TEST_SUITE_P(EachStep, FileFaultTest,
                         ::testing::Values(FileOp::Create, FileOp::Write, FileOp::Sync, FileOp::Close,
                                           FileOp::Rename),
                         StepName);

TEST_F(FileTest, FailedDirectorySyncReportsButNewContentIsInPlace)
{
    Put(path, Pattern(56, 'o'));
    SetFileFaultHook([](FileOp op) { return op == FileOp::DirSync; });
    const std::string bytes = Pattern(112, 'n');
    EXPECT_FALSE(Save(path, bytes));
    EXPECT_EQ(Get(path), bytes);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});
}

TEST_F(FileTest, PersistentFaultNeverTouchesTheFileUntilItClears)
{
    const std::string old = Pattern(56, 'o');
    Put(path, old);
    SetFileFaultHook([](FileOp op) { return op == FileOp::Rename; });
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(Save(path, Pattern(112, 'n')));
        EXPECT_EQ(Get(path), old);
        EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});
    }
    SetFileFaultHook({});
    EXPECT_TRUE(Save(path, Pattern(112, 'n')));
    EXPECT_EQ(Get(path), Pattern(112, 'n'));
}

TEST_F(FileTest, OneFailedWriteSpoilsTheWholeSave)
{
    const std::string old = Pattern(56, 'o');
    Put(path, old);
    int writes = 0;
    SetFileFaultHook([&](FileOp op) { return op == FileOp::Write && ++writes == 2; });
    AtomicFile out(path);
    ASSERT_TRUE(out.Create());
    const std::string bytes = Pattern(168, 'n');
    EXPECT_TRUE(out.Write(bytes.data(), 56));
    EXPECT_FALSE(out.Write(bytes.data() + 56, 56));
    EXPECT_FALSE(out.Write(bytes.data() + 112, 56));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(Get(path), old);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});
}

TEST_F(FileTest, CancelAndDestructorDropTheTemporaryFile)
{
    const std::string old = Pattern(56, 'o');
    Put(path, old);
    {
        AtomicFile out(path);
        ASSERT_TRUE(out.Create());
        ASSERT_TRUE(out.Write("xyz", 3));
        EXPECT_EQ(Entries(dir).size(), 2u);
        out.Cancel();
        EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});
        ASSERT_TRUE(out.Create());
        ASSERT_TRUE(out.Write("xyz", 3));
    }
    EXPECT_EQ(Get(path), old);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});
}

TEST_F(FileTest, PermissionBitsSurviveTheReplacement)
{
    for (mode_t mode : {0640u, 0604u, 0600u}) {
        Put(path, "old", mode);
        ASSERT_TRUE(Save(path, Pattern(56, 'n'))) << std::oct << mode;
        EXPECT_EQ(Mode(path), mode) << std::oct << mode;
    }
}

TEST_F(FileTest, SymbolicLinkStaysALinkAndItsTargetIsReplaced)
{
    ASSERT_EQ(mkdir((dir + "/real").c_str(), 0755), 0);
    Put(dir + "/real/speakers.z20", Pattern(56, 'o'), 0640);
    ASSERT_EQ(symlink("real/speakers.z20", path.c_str()), 0);
    const std::string bytes = Pattern(112, 'n');
    ASSERT_TRUE(Save(path, bytes));

    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(std::filesystem::read_symlink(path), "real/speakers.z20");
    EXPECT_EQ(Get(dir + "/real/speakers.z20"), bytes);
    EXPECT_EQ(Mode(dir + "/real/speakers.z20"), 0640u);
    EXPECT_EQ(Entries(dir + "/real"), std::set<std::string>{"speakers.z20"});
}

TEST_F(FileTest, DanglingLinkCreatesTheFileItNames)
{
    ASSERT_EQ(mkdir((dir + "/real").c_str(), 0755), 0);
    ASSERT_EQ(symlink("real/new.z20", path.c_str()), 0);
    const std::string bytes = Pattern(56, 'n');
    ASSERT_TRUE(Save(path, bytes));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(Get(dir + "/real/new.z20"), bytes);
    EXPECT_EQ(Entries(dir + "/real"), std::set<std::string>{"new.z20"});
}

// Root may rename over anything, so these hold by the mode alone, whoever runs them.
TEST_F(FileTest, ReadOnlyFileIsNeverReplaced)
{
    const std::string old = Pattern(56, 'o');
    Put(path, old, 0444);
    AtomicFile out(path);
    EXPECT_FALSE(out.Create());
    EXPECT_FALSE(out.Write("x", 1));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(Get(path), old);
    EXPECT_EQ(Mode(path), 0444u);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});
}

// No file can be made beside it, so a writable file is rewritten where it lies; a new file
// cannot be made at all.
TEST_F(FileTest, ReadOnlyDirectoryRewritesAWritableFileInPlaceAndCreatesNothing)
{
    const std::string sub = dir + "/locked";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    Put(sub + "/data.z20", Pattern(168, 'o'));
    ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
    EXPECT_TRUE(Save(sub + "/data.z20", Pattern(112, 'n')));
    EXPECT_EQ(Get(sub + "/data.z20"), Pattern(112, 'n'));
    AtomicFile fresh(sub + "/fresh.z20");
    EXPECT_FALSE(fresh.Create());
    EXPECT_EQ(fresh.Failure(), files::FileFailure::DirectoryNotWritable);
    EXPECT_EQ(Entries(sub), std::set<std::string>{"data.z20"});
}

} // namespace

namespace {

// Saves of many instances at once: none takes another's temporary file, so every one
// succeeds, and no temporary file is left.
TEST_F(FileTest, SavesAtTheSameMomentNeverTakeEachOthersTemporaryFile)
{
    Put(path, Pattern(56, 'o'));
    std::atomic<int> failures{0};
    std::vector<std::thread> savers;
    for (int t = 0; t < 6; ++t)
        savers.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i)
                if (!Save(path, Pattern(56 * std::size_t(1 + (t + i) % 3), char('a' + t))))
                    ++failures;
        });
    for (std::thread& saver : savers)
        saver.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});
}

// Two saves that both read the same file, or both found none: the first replaces it or
// makes it, the second finds it changed and keeps its data for another name.
TEST_F(FileTest, OfTwoSavesOfTheSameFileTheSecondSeesTheFirst)
{
    for (int round = 0; round < 60; ++round) {
        if (round % 2 == 0)
            Put(path, Pattern(56, 'o'));
        else
            unlink(path.c_str());
        files::FileStamp read;
        ASSERT_TRUE(files::StampOf(path, read));
        std::latch ready(2);
        files::FileFailure outcome[2];
        bool committed[2];
        std::vector<std::thread> savers;
        for (int t = 0; t < 2; ++t)
            savers.emplace_back([&, t] {
                AtomicFile out(path);
                const std::string bytes = Pattern(112, char('a' + t));
                const bool written = out.Create() && out.Write(bytes.data(), bytes.size());
                ready.arrive_and_wait();
                committed[t] = written && out.Commit(&read);
                outcome[t] = out.Failure();
            });
        for (std::thread& saver : savers)
            saver.join();
        ASSERT_NE(committed[0], committed[1]) << "round " << round;
        const int second = committed[0] ? 1 : 0;
        EXPECT_EQ(outcome[second], files::FileFailure::Changed);
        EXPECT_EQ(Get(path), Pattern(112, char('a' + (1 - second))));
        EXPECT_EQ(Entries(dir), std::set<std::string>{"data.z20"});
    }
}

} // namespace

namespace {

// A running program holds a shared lock on the directory while it runs; its own saves
// must go through all the same.
TEST_F(FileTest, ALockOnTheDirectoryDoesNotHoldUpASave)
{
    Put(path, Pattern(56, 'o'));
    files::FileStamp read;
    ASSERT_TRUE(files::StampOf(path, read));
    const int held = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_SH), 0);
    AtomicFile out(path);
    const std::string bytes = Pattern(112, 'n');
    ASSERT_TRUE(out.Create());
    ASSERT_TRUE(out.Write(bytes.data(), bytes.size()));
    EXPECT_TRUE(out.Commit(&read));
    EXPECT_EQ(Get(path), bytes);
    close(held);
}

} // namespace
