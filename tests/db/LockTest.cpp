// While a Zunda runs on a database, zunda-db reads it but refuses to write it; the lock
// dies with the process that held it.

#include "ZundaDbFixture.h"

#include "files/AtomicFile.h"
#include "files/DatabaseLock.h"
#include "files/SetCommit.h"
#include "files/testing/Faults.h"

#include <QProcess>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

using files::DatabaseLock;

TEST_F(ZundaDbTest, WritesAreRefusedWhileTheDatabaseIsHeld)
{
    WriteDrivers({Driver("JBL 2226H", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f})});
    Write("new.csv", "name,fs\nNEW,30\n");
    const std::string before = Bytes();
    {
        // Two Zundas may share the database.
        DatabaseLock first;
        DatabaseLock second;
        ASSERT_TRUE(first.Acquire(db, DatabaseLock::Mode::Shared));
        ASSERT_TRUE(second.Acquire(db, DatabaseLock::Mode::Shared));
        for (auto args : {std::initializer_list<std::string>{"import", Path("new.csv")},
                          std::initializer_list<std::string>{"derive", "JBL 2226H", "--count", "2", "--wiring", "series"}}) {
            const RunResult run = Run(args);
            EXPECT_EQ(run.code, 1);
            EXPECT_NE(run.err.find("is in use by a running Zunda"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("Nothing written."), std::string::npos) << run.err;
            EXPECT_EQ(Bytes(), before);
        }
        // Reading needs no lock.
        EXPECT_EQ(Run({"list"}).code, 0);
        EXPECT_EQ(Run({"export"}).code, 0);
        second.Release();
        EXPECT_EQ(Run({"import", Path("new.csv")}).code, 1);
    }
    EXPECT_EQ(Run({"import", Path("new.csv")}).code, 0);
    EXPECT_EQ(Drivers().size(), 2u);
}

TEST_F(ZundaDbTest, ALinkedDatabaseIsLockedWhereItsDataLive)
{
    std::filesystem::create_directory(dir / "real");
    std::filesystem::create_directory(dir / "work");
    std::filesystem::create_symlink("../real/drivers.z20", dir / "work" / "data.z20");
    Write("new.csv", "name,fs\nNEW,30\n");
    DatabaseLock zunda;
    ASSERT_TRUE(zunda.Acquire(Path("work/data.z20"), DatabaseLock::Mode::Shared));
    EXPECT_EQ(zunda.Directory(), std::filesystem::canonical(dir / "real").string());
    EXPECT_EQ(RunOn(Path("real/drivers.z20"), {"import", Path("new.csv")}).code, 1);
    zunda.Release();
    EXPECT_EQ(RunOn(Path("work/data.z20"), {"import", Path("new.csv")}).code, 0);
    // The link stays a link; the data went to its target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "work" / "data.z20"));
    EXPECT_EQ(std::filesystem::file_size(dir / "real" / "drivers.z20"), recordSize);
}

TEST_F(ZundaDbTest, AKilledZundaLeavesNoLockBehind)
{
    WriteDrivers({Driver("JBL 2226H", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f})});
    Write("new.csv", "name,fs\nNEW,30\n");
    const std::string before = Bytes();
    QProcess zunda;
    zunda.setWorkingDirectory(QString::fromStdString(dir.string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    zunda.setProcessEnvironment(environment);
    zunda.start(ZUNDA_PROGRAM, {});
    ASSERT_TRUE(zunda.waitForStarted(10000));
    // The lock is taken while the driver window sets up; wait until it shows.
    bool refused = false;
    for (int i = 0; i < 200 && !refused; ++i) {
        DatabaseLock probe;
        refused = !probe.Acquire(db, DatabaseLock::Mode::Exclusive);
        if (!refused)
            probe.Release();
        if (!refused)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(refused) << "zunda never took the lock";
    const RunResult blocked = Run({"import", Path("new.csv")});
    EXPECT_EQ(blocked.code, 1) << blocked.err;
    EXPECT_EQ(Bytes(), before);

    zunda.kill();
    ASSERT_TRUE(zunda.waitForFinished(10000));
    const RunResult after = Run({"import", Path("new.csv")});
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_EQ(Drivers().size(), 2u);
}

// A directory that may be written and searched but not read (mode 0311) cannot be opened
// to lock it; the database in it is locked through the file, and written, with a warning
// that the directory could not be synced. Run as an unprivileged user, whom the mode binds.
TEST_F(ZundaDbTest, ADirectoryThatCannotBeReadIsLockedThroughItsFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "becoming another user needs root";
    constexpr uid_t user = 20003;
    std::filesystem::permissions(dir, std::filesystem::perms(0755));
    const std::filesystem::path sub = dir / "blind";
    std::filesystem::create_directory(sub);
    WriteDrivers({Driver("JBL 2226H", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f})});
    std::filesystem::rename(db, sub / "data.z20");
    Write("new.csv", "name,fs\nNEW,30\n");
    ASSERT_EQ(chown(sub.c_str(), user, user), 0);
    ASSERT_EQ(chown((sub / "data.z20").c_str(), user, user), 0);
    ASSERT_EQ(chmod(sub.c_str(), 0311), 0);
    const std::string database = (sub / "data.z20").string();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
            _exit(9);
        const RunResult run = RunOn(database, {"import", Path("new.csv")});
        [[maybe_unused]] const ssize_t put = write(pipeEnds[1], run.err.data(), run.err.size());
        _exit(run.code);
    }
    close(pipeEnds[1]);
    std::string err;
    char block[512];
    for (ssize_t got; (got = read(pipeEnds[0], block, sizeof block)) > 0;)
        err.append(block, std::size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_EQ(err.find("cannot lock"), std::string::npos) << err;
    EXPECT_NE(err.find("imported 1"), std::string::npos) << err;
    chmod(sub.c_str(), 0755);
    EXPECT_EQ(std::filesystem::file_size(sub / "data.z20"), 2 * recordSize);

    // A lock on the file's first byte alone, as a Zunda in such a directory holds it,
    // keeps a writer off.
    DatabaseLock fileOnly;
    const int held = open(database.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock byte {};
    byte.l_type = F_RDLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = 0;
    byte.l_len = 1;
    ASSERT_EQ(fcntl(held, F_OFD_SETLK, &byte), 0);
    EXPECT_FALSE(fileOnly.Acquire(database, DatabaseLock::Mode::Exclusive));
    EXPECT_EQ(errno, EWOULDBLOCK);
    close(held);
}

// A rewrite in place that a crash cut short once its journal was complete is finished by
// the next zunda-db, before it reads the database, whatever the command.
TEST_F(ZundaDbTest, AnInterruptedRewriteInPlaceIsFinishedBeforeTheDatabaseIsRead)
{
    const SpeakerRecord first = Driver("FIRST", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f});
    const SpeakerRecord second = Driver("SECOND", {30, 0.3f, 100, 100, 90, 6, 8, 300, 5});
    WriteDrivers({first, second});
    const std::string fresh = Bytes();
    WriteDrivers({first});
    const std::string old = Bytes();
    for (const char* command : {"list", "derive"}) {
        Write("data.z20", old);
        std::filesystem::permissions(dir, std::filesystem::perms(0555));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Dies with the journal complete, the file not yet touched.
            files::SetFileFaultHook([](files::FileOp op) {
                if (op == files::FileOp::Reserve)
                    _exit(3);
                return false;
            });
            files::ReplaceWholeFile(db, fresh.data(), fresh.size());
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(WEXITSTATUS(status), 3);
        ASSERT_EQ(Bytes(), old);
        const RunResult run = std::string(command) == "list"
            ? Run({"list", "--format", "csv"})
            : Run({"derive", "SECOND", "--count", "2", "--wiring", "series"});
        std::filesystem::permissions(dir, std::filesystem::perms(0755));
        EXPECT_EQ(run.code, 0) << command << ": " << run.err;
        if (std::string(command) == "list") {
            EXPECT_NE(run.out.find("SECOND"), std::string::npos) << run.out;
            EXPECT_EQ(Bytes(), fresh);
        } else {
            EXPECT_EQ(Drivers().size(), 3u);
        }
    }
}

// Another user's journal for the database, in a state directory both share, as the one a
// crash leaves: `list` and a writer change nothing, and both name the journal.
TEST_F(ZundaDbTest, AJournalAnotherUserPlantedIsNamedAndChangesNothing)
{
    const SpeakerRecord first = Driver("FIRST", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f});
    const SpeakerRecord second = Driver("SECOND", {30, 0.3f, 100, 100, 90, 6, 8, 300, 5});
    WriteDrivers({first, second});
    const std::string forged = Bytes();
    WriteDrivers({first});
    const std::string old = Bytes();
    std::filesystem::permissions(dir, std::filesystem::perms(0555));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::SetFileFaultHook([](files::FileOp op) {
            if (op == files::FileOp::Reserve)
                _exit(3);
            return false;
        });
        files::ReplaceWholeFile(db, forged.data(), forged.size());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 3);
    std::filesystem::permissions(dir, std::filesystem::perms(0755));
    const std::string journals = std::string(std::getenv("XDG_STATE_HOME")) + "/zunda";
    std::string journal;
    for (const auto& entry : std::filesystem::directory_iterator(journals))
        journal = entry.path().string();
    ASSERT_FALSE(journal.empty());
    ASSERT_EQ(chown(journal.c_str(), 20004, 20004), 0);
    for (const std::initializer_list<std::string> args :
         {std::initializer_list<std::string>{"list"}, {"set", "FIRST", "fs=41"}}) {
        const RunResult run = Run(args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find(journal), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("remove it"), std::string::npos) << run.err;
        EXPECT_EQ(Drivers().size(), 1u);
    }
    EXPECT_EQ(Drivers()[0].fs, 41.0f);
    std::filesystem::remove(journal);
}

// A reader never reads while a writer holds the store: list waits for the lock, and what
// it prints is what the writer left.
TEST_F(ZundaDbTest, AReaderWaitsForTheWriterToFinish)
{
    WriteDrivers({Driver("OLD", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f})});
    files::DatabaseLock writer;
    ASSERT_TRUE(writer.Acquire(db, files::DatabaseLock::Mode::Exclusive));
    std::atomic<bool> released{false};
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        WriteDrivers({Driver("NEW", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f})});
        released = true;
        writer.Release();
    });
    const RunResult run = Run({"list", "--format", "csv"});
    const bool afterRelease = released;
    finish.join();
    EXPECT_TRUE(afterRelease);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("NEW"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("OLD"), std::string::npos) << run.out;
}

// A commit cut short while another program reads the store: a reader waits until it can
// finish the commit itself, and never reads the set half renamed.
TEST_F(ZundaDbTest, AReaderFinishesACutShortCommitOnceTheOtherReadersAreDone)
{
    WriteDrivers({Driver("OLD", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f})});
    const std::string old = Bytes();
    WriteDrivers({Driver("NEW", {40, 0.27f, 155, 600, 97, 5.5f, 8, 881, 7.1f})});
    const std::string fresh = Bytes();
    Write("data.z20", old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies with the commit record in place, before the first rename.
        files::SetFileFaultHook([](files::FileOp op) {
            if (op == files::FileOp::Rename)
                _exit(3);
            return false;
        });
        const files::SetFile set[] = {{db, fresh}, {db + "-extra.csv", "name,Qes\nNEW,0.4\n"}};
        files::ReplaceSet(db, set);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 3);
    files::DatabaseLock otherReader;
    ASSERT_TRUE(otherReader.Acquire(db, files::DatabaseLock::Mode::Read));
    std::atomic<bool> released{false};
    std::thread done([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
        otherReader.Release();
    });
    const RunResult run = Run({"list", "--format", "csv"});
    const bool afterRelease = released;
    done.join();
    EXPECT_TRUE(afterRelease);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("NEW,40,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(",0.4,"), std::string::npos) << run.out;
    EXPECT_EQ(Bytes(), fresh);
    EXPECT_FALSE(std::filesystem::exists(dir / ".data.z20.zunda-commit"));
}
