// The rewrite in place, taken where no file can be made beside the target: a full disk on
// a file system that reserves room and on one that cannot, and a crash at every step of
// it followed by the next start, each leave the old content or the new one.
#include "tests/support/FileFixture.h"

#include "files/InPlaceSave.h"
#include "tests/support/StateDirectory.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using files::AtomicFile;
using files::FileOp;
using files::Recovery;
using files::SetFileFaultHook;

namespace {

class InPlaceSaveTest : public FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        locked = dir + "/locked";
        ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
        target = locked + "/data.z20";
    }

    // A directory whose mode grants write to nobody: the file must be rewritten in place,
    // whoever runs the test.
    void Lock(const std::string& old)
    {
        Put(target, old);
        ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    }

    static bool NoJournal()
    {
        std::error_code ignored;
        return std::filesystem::is_empty(TestStateDirectory::Journals(), ignored)
            || !std::filesystem::exists(TestStateDirectory::Journals());
    }

    std::string locked;
    std::string target;
};

// ENOSPC after some bytes of the growth: with room reserved (the file system grows the file
// part-way, then refuses) and without (fallocate unsupported, a write runs out half-way).
TEST_F(InPlaceSaveTest, AFullDiskLeavesTheOldContentAndALaterSaveWritesTheNew)
{
    struct Case {
        const char* name;
        bool reserveUnsupported;
        long long spaceLeft;
    };
    const Case cases[] = {{"reserved part-way", false, 30}, {"nothing reserved", true, 30},
                          {"no room at all", false, 0}, {"unsupported, no room", true, 0}};
    for (const Case& c : cases) {
        const std::string old = Pattern(168, 'o');
        const std::string fresh = Pattern(4096 + 56, 'n');
        ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
        Lock(old);
        files::FileStamp before;
        ASSERT_TRUE(files::StampOf(target, before));
        files::SetFileFaultError(EOPNOTSUPP);
        SetFileFaultHook([&](FileOp op) { return c.reserveUnsupported && op == FileOp::Reserve; });
        files::SetFileSpaceLeft(c.spaceLeft);
        AtomicFile out(target);
        ASSERT_TRUE(out.Create()) << c.name;
        ASSERT_TRUE(out.Write(fresh.data(), fresh.size())) << c.name;
        EXPECT_FALSE(out.Commit(&before)) << c.name;
        EXPECT_EQ(out.Failure(), files::FileFailure::NoSpace) << c.name;
        EXPECT_FALSE(out.Replaced()) << c.name;
        // Byte for byte the file that was read: the next save does not find it changed.
        EXPECT_EQ(Get(target), old) << c.name;
        EXPECT_TRUE(NoJournal()) << c.name;

        SetFileFaultHook({});
        AtomicFile again(target);
        ASSERT_TRUE(again.Create()) << c.name;
        ASSERT_TRUE(again.Write(fresh.data(), fresh.size())) << c.name;
        EXPECT_TRUE(again.Commit(&before)) << c.name;
        EXPECT_EQ(Get(target), fresh) << c.name;
        EXPECT_EQ(Entries(locked), std::set<std::string>{"data.z20"}) << c.name;
        EXPECT_TRUE(NoJournal()) << c.name;
    }
}

// The save runs in a child that dies at its n-th file operation, as a kill -9 would end it;
// then the next start finishes what the journal holds. Every n up to a clean save.
TEST_F(InPlaceSaveTest, ACrashAtEveryStepLeavesOldOrNewAfterTheNextStart)
{
    struct Case {
        const char* name;
        std::size_t oldSize, newSize;
        bool reserveUnsupported;
    };
    const Case cases[] = {{"growing", 168, 560, false}, {"growing, nothing reserved", 168, 560, true},
                          {"shrinking", 560, 112, false}};
    for (const Case& c : cases) {
        const std::string old = Pattern(c.oldSize, 'o');
        const std::string fresh = Pattern(c.newSize, 'n');
        bool sawNew = false;
        for (int step = 1;; ++step) {
            ASSERT_LT(step, 100) << c.name;
            ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
            Lock(old);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int ops = 0;
                files::SetFileFaultError(EOPNOTSUPP);
                SetFileFaultHook([&](FileOp op) {
                    if (++ops == step)
                        _exit(3);
                    return c.reserveUnsupported && op == FileOp::Reserve;
                });
                _exit(Save(target, fresh) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << c.name;
            const bool finished = WEXITSTATUS(status) == 0;
            ASSERT_NE(WEXITSTATUS(status), 1) << c.name << " step " << step;
            const Recovery recovery = files::FinishInterruptedSave(target);
            const std::string now = Get(target);
            EXPECT_TRUE(now == old || now == fresh) << c.name << " step " << step << ": " << now.size() << " bytes";
            EXPECT_NE(recovery, Recovery::Failed) << c.name << " step " << step;
            EXPECT_EQ(recovery == Recovery::Finished, !finished && now == fresh) << c.name << " step " << step;
            EXPECT_TRUE(NoJournal()) << c.name << " step " << step;
            sawNew = sawNew || (!finished && now == fresh);
            if (finished)
                break;
        }
        // Some crash came after the journal was complete and was rolled forward.
        EXPECT_TRUE(sawNew) << c.name;
    }
}

// A journal that was cut short never got its name, and one for a file since replaced by
// another is stale: neither touches the file.
TEST_F(InPlaceSaveTest, AJournalOfAnotherFileIsNotRolledForward)
{
    const std::string old = Pattern(168, 'o');
    Lock(old);
    ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chmod(locked.c_str(), 0555) != 0)
            _exit(2);
        // Dies right after the journal is complete, before the file is touched.
        SetFileFaultHook([](FileOp op) {
            if (op == FileOp::Reserve)
                _exit(3);
            return false;
        });
        _exit(Save(target, Pattern(560, 'n')) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 3);
    ASSERT_FALSE(NoJournal());
    // Another program replaces the file as a whole: a new inode.
    ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
    Put(locked + "/other", "theirs");
    ASSERT_EQ(rename((locked + "/other").c_str(), target.c_str()), 0);
    EXPECT_EQ(files::FinishInterruptedSave(target), Recovery::None);
    EXPECT_EQ(Get(target), "theirs");
}

} // namespace
