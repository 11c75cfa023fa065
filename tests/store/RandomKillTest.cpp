// zunda-db killed (SIGKILL) at a random moment of a write, again and again: once the next
// program has started on the store, the database and both companion files are, together,
// the old set or the new one, never a mix, and nothing is left beside them.
#include "tests/store/StoreFixture.h"

#include <chrono>
#include <fcntl.h>
#include <iostream>
#include <set>
#include <csignal>
#include <algorithm>
#include <iterator>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

const std::string db = ZUNDA_DB;

class RandomKillTest : public StoreFixture {
protected:
    using Set = std::vector<std::string>;

    // The set, and the one --new-file writes beside it.
    static constexpr const char* names[] = {"data.z20",   "data.z20-extra.csv",   "data.z20-names.csv",
                                            "data-1.z20", "data-1.z20-extra.csv", "data-1.z20-names.csv"};

    Set Read() const
    {
        Set set;
        for (const char* name : names)
            set.push_back(Get(name));
        return set;
    }

    void Restore(const Set& set) const
    {
        for (const std::string& stray : Strays())
            std::filesystem::remove(dir / stray);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            std::filesystem::remove(dir / names[i]);
            if (!set[std::size_t(i)].empty())
                Put(names[i], set[std::size_t(i)]);
        }
    }

    // zunda-db started on the arguments; killed after the delay, or waited for without.
    int Start(const std::vector<std::string>& args, std::chrono::microseconds delay, bool kill) const
    {
        std::cout.flush();
        const pid_t child = fork();
        if (child == 0) {
            const int nothing = open("/dev/null", O_RDWR);
            if (chdir(dir.c_str()) != 0 || nothing < 0 || dup2(nothing, 1) < 0 || dup2(nothing, 2) < 0)
                _exit(9);
            std::vector<char*> argv{const_cast<char*>(db.c_str())};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(db.c_str(), argv.data());
            _exit(9);
        }
        if (kill) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // The files beside the set: none but the source.
    std::set<std::string> Strays() const
    {
        std::set<std::string> strays;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find(std::begin(names), std::end(names), name) == std::end(names) && name != "more.csv")
                strays.insert(name);
        }
        return strays;
    }
};

TEST_F(RandomKillTest, EveryKillLeavesTheWholeSetOldOrNew)
{
    std::string base = "name,fs,Qts,Vas,Pmax,sensitivity,Rdc,Znom,Sd,Xmax,Qes\n";
    std::string more = base;
    for (int i = 0; i < 30; ++i) {
        base += "BASE" + std::to_string(100 + i) + ",40,0.35,50,100,90,5.5,8,200,5,0.40\n";
        more += "Vendor with a long name Model " + std::to_string(1000 + i) + "X,30,0.3,60,100,88,6,8,300,6,0.5\n";
    }
    // Every file of the set there already: in place, none can be made.
    base += "Base vendor long name Model 1X,40,0.35,50,100,90,5.5,8,200,5,0.40\n";
    Put("more.csv", base);
    ASSERT_EQ(Run(db, {"import", "more.csv"}).code, 0);
    Put("more.csv", more);
    const Set old = Read();

    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool inPlace; // the directory may not be written: every file rewritten in place
    };
    const Case cases[] = {
        {"import", {"import", "more.csv"}, false},
        {"set", {"set", "BASE105", "fs=41", "Qes=0.45"}, false},
        {"import in place", {"import", "more.csv"}, true},
        {"import --new-file", {"import", "--new-file", "more.csv"}, false},
    };
    std::mt19937 random(20270102);
    for (const Case& c : cases) {
        // The new set, and how long a whole run takes, from a run that is not killed.
        Restore(old);
        if (c.inPlace)
            chmod(dir.c_str(), 0555);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(Start(c.args, {}, false), 0) << c.name;
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        chmod(dir.c_str(), 0700);
        const Set fresh = Read();
        ASSERT_NE(fresh, old) << c.name;
        std::uniform_int_distribution<long> when(0, took.count() + took.count() / 5);
        int sawOld = 0, sawNew = 0;
        for (int trial = 0; trial < 100; ++trial) {
            Restore(old);
            if (c.inPlace)
                chmod(dir.c_str(), 0555);
            Start(c.args, std::chrono::microseconds(when(random)), true);
            // The next program's start on each store finishes or undoes what the kill cut
            // short (a set beside that never got its database says so).
            const ProgramRun next = Run(db, {"list"});
            Run(db, {"--db", "data-1.z20", "list"});
            chmod(dir.c_str(), 0700);
            ASSERT_EQ(next.code, 0) << c.name << " trial " << trial << ": " << next.err;
            EXPECT_EQ(next.err, "") << c.name << " trial " << trial;
            const Set now = Read();
            EXPECT_TRUE(now == old || now == fresh) << c.name << " trial " << trial;
            EXPECT_EQ(Strays(), std::set<std::string>{}) << c.name << " trial " << trial;
            sawOld += now == old;
            sawNew += now == fresh;
        }
        // The kills fell before and after the commit alike.
        EXPECT_GT(sawOld, 0) << c.name;
        EXPECT_GT(sawNew, 0) << c.name;
        std::cout << c.name << ": " << sawOld << " old, " << sawNew << " new of 100 kills\n";
    }
}

} // namespace
