// Several files replaced as one: a crash at every step of the commit, by rename and in
// place, leaves all of them old or all new once the next start has run; a commit record
// nobody but the user could have written is the only one used.
#include "tests/support/FileFixture.h"

#include "files/SetCommit.h"
#include "tests/support/StateDirectory.h"
#include "files/testing/Faults.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

using files::FileOp;
using files::Recovery;
using files::SetFileFaultHook;

namespace {

class SetCommitTest : public FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        names = {dir + "/data.z20", dir + "/data.z20-extra.csv", dir + "/data.z20-names.csv"};
    }

    void PutSet(const std::vector<std::string>& content)
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::filesystem::remove(names[i]);
            if (!content[i].empty())
                Put(names[i], content[i]);
        }
    }

    std::vector<std::string> GetSet() const
    {
        std::vector<std::string> content;
        for (const std::string& name : names)
            content.push_back(std::filesystem::exists(name) ? Get(name) : std::string());
        return content;
    }

    // The files whose content is given; an empty database is one left as it is.
    bool Commit(const std::vector<std::string>& content) const
    {
        std::vector<files::SetFile> set;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (i > 0 || !content[i].empty())
                set.push_back({names[i], content[i]});
        return files::ReplaceSet(names[0], set).replaced;
    }

    // What every program does at its start.
    Recovery Recover(std::string* notice = nullptr) const
    {
        const Recovery recovery = files::FinishInterruptedCommit(names[0], notice);
        if (recovery != Recovery::Failed)
            for (const std::string& name : names)
                files::RemoveStaleTemporaries(name);
        return recovery;
    }

    // The commit in a child that dies at its step-th file operation, as a kill -9 would
    // end it; its exit status: 3 killed, 0 committed, 1 failed.
    int CommitDyingAt(int step, const std::vector<std::string>& content) const
    {
        const pid_t child = fork();
        if (child == 0) {
            int ops = 0;
            SetFileFaultHook([&](FileOp) {
                if (++ops == step)
                    _exit(3);
                return false;
            });
            _exit(Commit(content) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> names;
};

TEST_F(SetCommitTest, ACrashAtEveryStepLeavesTheWholeSetOldOrNew)
{
    struct Case {
        const char* name;
        bool inPlace;           // the directory may not be written
        bool companionsExisted; // a new companion cannot be made in place
        bool databaseChanged;
    };
    const Case cases[] = {{"by rename", false, true, true}, {"by rename, companions new", false, false, true},
                          {"by rename, companions alone", false, true, false}, {"in place", true, true, true},
                          {"in place, companions alone", true, true, false}};
    for (const Case& c : cases) {
        const std::vector<std::string> old = {Pattern(168, 'o'), c.companionsExisted ? "name,Qes\nA,0.4\n" : "",
                                              c.companionsExisted ? "name,source_name\nA,Alpha\n" : ""};
        const std::vector<std::string> fresh = {c.databaseChanged ? Pattern(560, 'n') : old[0],
                                                "name,Qes\nA,0.5\nB,0.3\n",
                                                "name,source_name\nA,Alpha\nB,Beta long name\n"};
        std::vector<std::string> change = fresh;
        if (!c.databaseChanged)
            change[0].clear();
        bool sawRecovered = false;
        for (int step = 1;; ++step) {
            ASSERT_LT(step, 200) << c.name;
            chmod(dir.c_str(), 0700);
            PutSet(old);
            if (c.inPlace) {
                ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
            }
            const int status = CommitDyingAt(step, change);
            ASSERT_NE(status, 1) << c.name << " step " << step;
            ASSERT_NE(status, -1) << c.name << " step " << step;
            const std::vector<std::string> afterCrash = GetSet();
            chmod(dir.c_str(), 0700);
            std::string notice;
            EXPECT_NE(Recover(&notice), Recovery::Failed) << c.name << " step " << step << ": " << notice;
            EXPECT_EQ(notice, "") << c.name << " step " << step;
            const std::vector<std::string> now = GetSet();
            EXPECT_TRUE(now == old || now == fresh) << c.name << " step " << step;
            // Nothing is left beside the set: no staged file, no record.
            std::set<std::string> expected;
            for (std::size_t i = 0; i < names.size(); ++i)
                if (!now[i].empty())
                    expected.insert(std::filesystem::path(names[i]).filename().string());
            EXPECT_EQ(Entries(dir), expected) << c.name << " step " << step;
            sawRecovered = sawRecovered || (status == 3 && afterCrash != fresh && now == fresh);
            if (status == 0)
                break;
        }
        // Some crash came after the commit point and was rolled forward.
        EXPECT_TRUE(sawRecovered) << c.name;
        std::filesystem::remove_all(TestStateDirectory::Journals());
    }
}

// The rename path with the commit record in place and nothing renamed yet: a crash right
// before the first rename.
class PlantedRecordTest : public SetCommitTest {
protected:
    void CrashAtFirstRename(const std::vector<std::string>& old, const std::vector<std::string>& fresh)
    {
        PutSet(old);
        const pid_t child = fork();
        if (child == 0) {
            SetFileFaultHook([](FileOp op) {
                if (op == FileOp::Rename)
                    _exit(3);
                return false;
            });
            _exit(Commit(fresh) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_EQ(WEXITSTATUS(status), 3);
        record = files::CommitRecordPath(names[0]);
        ASSERT_TRUE(std::filesystem::exists(record));
    }
    std::string record;
};

TEST_F(PlantedRecordTest, ARecordNobodyButTheUserCouldHaveWrittenIsTheOnlyOneUsed)
{
    const std::vector<std::string> old = {Pattern(168, 'o'), "name,Qes\nA,0.4\n", "name,source_name\nA,Al\n"};
    const std::vector<std::string> fresh = {Pattern(560, 'n'), "name,Qes\nA,0.5\n", "name,source_name\nA,Alpha\n"};
    struct Case {
        const char* name;
        std::function<void(const std::string& record)> plant;
    };
    const Case cases[] = {
        {"another user's record", [](const std::string& r) { ASSERT_EQ(chown(r.c_str(), 65534, 65534), 0); }},
        {"a record others may write", [](const std::string& r) { ASSERT_EQ(chmod(r.c_str(), 0666), 0); }},
        // The staged files gone and a backup restored: the targets do not hold the new set.
        {"a stale record over a restored backup", [&](const std::string&) {
             for (const auto& entry : std::filesystem::directory_iterator(dir))
                 if (entry.path().filename().string().find(".zunda-save-") != std::string::npos)
                     std::filesystem::remove(entry.path());
         }},
    };
    for (const Case& c : cases) {
        CrashAtFirstRename(old, fresh);
        c.plant(record);
        std::string notice;
        EXPECT_EQ(files::FinishInterruptedCommit(names[0], &notice), Recovery::None) << c.name;
        EXPECT_EQ(GetSet(), old) << c.name;
        EXPECT_NE(notice.find(record), std::string::npos) << c.name << ": " << notice;
        EXPECT_NE(notice.find("remove it"), std::string::npos) << c.name << ": " << notice;
        std::filesystem::remove(record);
        Recover();
    }
    // The control: the user's own record finishes the commit.
    CrashAtFirstRename(old, fresh);
    EXPECT_EQ(Recover(), Recovery::Finished);
    EXPECT_EQ(GetSet(), fresh);
    EXPECT_FALSE(std::filesystem::exists(record));
}

} // namespace
