// Reading files: only regular ones open, and every request is filled unless the file ends.
#include "tests/support/FileFixture.h"
#include "files/testing/Faults.h"

#include <cerrno>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using files::FileOp;
using files::ReadFile;
using files::SetFileFaultHook;

namespace {

class ReadFileTest : public FileFixture {};

TEST_F(ReadFileTest, OnlyRegularFilesOpenForReading)
{
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero").c_str()), 0);
    // A blocking open of the FIFO would hang here; the alarm ends the run instead.
    alarm(10);
    for (const char* name : {"sub", "fifo", "zero", "missing"})
        EXPECT_EQ(ReadFile::Open(dir + "/" + name), nullptr) << name;
    alarm(0);
    EXPECT_FALSE(Save(dir + "/fifo", "x"));
    struct stat st {};
    ASSERT_EQ(lstat((dir + "/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ReadFileTest, ShortFileGivesTheBytesPresentThenZero)
{
    Put(path, Pattern(60, 's'));
    auto in = ReadFile::Open(path);
    ASSERT_NE(in, nullptr);
    char block[56];
    EXPECT_EQ(in->Read(block, sizeof block), 56);
    EXPECT_EQ(std::string(block, 56), Pattern(56, 's'));
    EXPECT_EQ(in->Read(block, sizeof block), 4);
    EXPECT_EQ(std::string(block, 4), Pattern(60, 's').substr(56));
    EXPECT_EQ(in->Read(block, sizeof block), 0);
    EXPECT_TRUE(in->Close());
}

TEST_F(ReadFileTest, ReadFaultsReportEio)
{
    Put(path, Pattern(112, 'r'));
    FileOp failing = FileOp::OpenRead;
    SetFileFaultHook([&](FileOp op) { return op == failing; });
    errno = 0;
    EXPECT_EQ(ReadFile::Open(path), nullptr);
    EXPECT_EQ(errno, EIO);

    failing = FileOp::Read;
    auto in = ReadFile::Open(path);
    ASSERT_NE(in, nullptr);
    char block[56];
    EXPECT_EQ(in->Read(block, sizeof block), -1);
    EXPECT_EQ(in->LastError(), EIO);

    failing = FileOp::CloseRead;
    // The failed read took nothing: the next one starts at the beginning.
    EXPECT_EQ(in->Read(block, sizeof block), 56);
    EXPECT_EQ(std::string(block, 56), Pattern(56, 'r'));
    EXPECT_FALSE(in->Close());
    EXPECT_EQ(in->LastError(), EIO);
}

} // namespace

namespace {

// Under an address-space limit only what the process has not taken yet is free: a load
// that counted the whole limit would run out of memory half-way.
TEST(MemoryAvailable, CountsWhatTheProcessAlreadyUses)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::uint64_t before = files::MemoryAvailable();
        std::ifstream status("/proc/self/status");
        std::string line;
        std::uint64_t sizeKb = 0;
        while (std::getline(status, line))
            if (line.starts_with("VmSize:"))
                sizeKb = std::stoull(line.substr(7));
        constexpr std::uint64_t room = 64ull << 20;
        struct rlimit limit {};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = sizeKb * 1024 + room;
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(2);
        const std::uint64_t after = files::MemoryAvailable();
        // Never more than the room left, and no more than before.
        _exit(after <= room && after <= before ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
