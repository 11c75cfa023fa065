// The rewrite in place, taken where no file can be made beside the target: a full disk on
// a file system that reserves room and on one that cannot, and a crash at every step of
// it followed by the next start, each leave the old content or the new one.
#include "tests/support/FileFixture.h"

#include "files/InPlaceSave.h"
#include "tests/support/StateDirectory.h"
#include "files/testing/Faults.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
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

    // Other bytes in the same inode.
    static void Rewrite(const std::string& file, const std::string& bytes)
    {
        const int fd = open(file.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        close(fd);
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

// A journal complete, the file not yet touched: a crash between the two, in a child.
class PlantedJournalTest : public InPlaceSaveTest {
protected:
    void CrashWithJournal(const std::string& old, const std::string& fresh)
    {
        Lock(old);
        ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chmod(locked.c_str(), 0555) != 0)
                _exit(2);
            SetFileFaultHook([](FileOp op) {
                if (op == FileOp::Reserve)
                    _exit(3);
                return false;
            });
            _exit(Save(target, fresh) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(WEXITSTATUS(status), 3);
        ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
        ASSERT_FALSE(NoJournal());
        journal = TestStateDirectory::Journals() + "/" + *Entries(TestStateDirectory::Journals()).begin();
    }
    std::string journal;
};

// Journals that anyone but the user could have written, or that were written for a file
// no longer there, change nothing, and the notice names the journal.
TEST_F(PlantedJournalTest, AJournalNobodyButTheUserCouldHaveWrittenIsTheOnlyOneUsed)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& journal)> plant;
        std::string expectedFile; // empty: the old content
    };
    const std::string old = Pattern(168, 'o');
    const std::string fresh = Pattern(560, 'n');
    const std::string restored = Pattern(168, 'r');
    Case cases[] = {
        {"another user's journal", [](const std::string& j) { ASSERT_EQ(chown(j.c_str(), 65534, 65534), 0); }, {}},
        {"a journal others may write", [](const std::string& j) { ASSERT_EQ(chmod(j.c_str(), 0666), 0); }, {}},
        {"a journal in a directory others may write",
         [](const std::string&) { ASSERT_EQ(chmod(TestStateDirectory::Journals().c_str(), 0777), 0); }, {}},
        {"a directory of another user",
         [](const std::string&) { ASSERT_EQ(chown(TestStateDirectory::Journals().c_str(), 65534, 65534), 0); }, {}},
        // The same inode, given other bytes: what a backup restored over the file leaves.
        {"a restored backup in the same inode", [&](const std::string&) { Rewrite(target, restored); }, restored},
        // Bytes that are old and new in turn, but one that neither has.
        {"one foreign byte", [&](const std::string&) {
             std::string mixed = fresh.substr(0, 100) + old.substr(100);
             mixed[150] = char(mixed[150] ^ 0x55);
             Rewrite(target, mixed);
         }, {}},
        {"a forged length", [&](const std::string&) { Rewrite(target, old + Pattern(1000, 'x')); }, {}},
    };
    for (Case& c : cases) {
        CrashWithJournal(old, fresh);
        c.plant(journal);
        const std::string before = Get(target);
        std::string notice;
        EXPECT_EQ(files::FinishInterruptedSave(target, &notice), Recovery::None) << c.name;
        EXPECT_EQ(Get(target), before) << c.name;
        if (!c.expectedFile.empty()) {
            EXPECT_EQ(Get(target), c.expectedFile) << c.name;
        }
        EXPECT_NE(notice.find(journal), std::string::npos) << c.name << ": " << notice;
        EXPECT_NE(notice.find("remove"), std::string::npos) << c.name << ": " << notice;
        std::filesystem::remove_all(TestStateDirectory::Journals());
    }
}

// The control: the user's own journal over the file it was written for rolls forward.
TEST_F(PlantedJournalTest, TheUsersOwnJournalFinishesTheSave)
{
    const std::string fresh = Pattern(560, 'n');
    CrashWithJournal(Pattern(168, 'o'), fresh);
    std::string notice;
    EXPECT_EQ(files::FinishInterruptedSave(target, &notice), Recovery::Finished);
    EXPECT_EQ(Get(target), fresh);
    EXPECT_TRUE(NoJournal());
}

} // namespace
