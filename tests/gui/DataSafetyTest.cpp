// data.z20 is the user's: a file that was not read, or that another program wrote since,
// is never written over; the user's own files beside it stay; a failed save names its
// cause.
#include "SpeakerFixture.h"

#include "files/AtomicFile.h"
#include "files/SetCommit.h"
#include "files/testing/Faults.h"

#include <cerrno>
#include <iterator>
#include <fstream>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using files::FileOp;

namespace {

class DataSafetyTest : public SpeakerTest {
protected:
    std::string Path(const std::string& name = "data.z20") const { return Dir() + "/" + name; }

    // The user changes the example that stands in for an unread file: Vas 300, stored.
    void ChangeTheExample()
    {
        Type(*speaker->parameterFields[2], "300");
        Click(ButtonOf(SpeakerWindow::storeId));
    }

    static std::string ChangedExampleBytes()
    {
        return RecordBytes(text::exampleName, 30, 0.27f, 300, 300, 99, 6, 8, 855, 7);
    }

    static std::string BesideQuestion(const char* reason, const std::string& name)
    {
        return std::string(reason) + "\r\n" + text::saveBesidePrefix + name + "?";
    }

    void ExpectQuestion(const char* reason, const std::string& name)
    {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(U8(boxes[0].text), U8(BesideQuestion(reason, name)));
        EXPECT_EQ(boxes[0].owner, speaker);
        EXPECT_EQ(boxes[0].title, text::savingTitle);
        EXPECT_EQ(boxes[0].flags, platform::MB_ICONEXCLAMATION | platform::MB_OKCANCEL);
    }

    // Exit asks to save beside data.z20: Storno goes on running with nothing written, then
    // the same question answered OK ends the program.
    void ExpectStornoThenSaveBeside(const char* reason)
    {
        boxes.clear();
        answers = {platform::IDCANCEL};
        ChooseMenu(cmExit);
        ASSERT_NO_FATAL_FAILURE(ExpectQuestion(reason, "data-1.z20"));
        EXPECT_FALSE(platform::QuitPosted());
        EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});

        boxes.clear();
        ChooseMenu(cmExit);
        ASSERT_NO_FATAL_FAILURE(ExpectQuestion(reason, "data-1.z20"));
        EXPECT_TRUE(platform::QuitPosted());
    }

};

struct UnreadFile {
    const char* name;
    std::uint64_t size;   ///< bytes of the file
    int openError;        ///< injected at opening; 0 for none
    const char* loadText; ///< the message at start
};

// A file that exists but is not loaded stays byte for byte (or, too large to read back
// here, size and inode) as it was. With nothing changed the program just ends; once the
// user has changed something, they are asked: Storno goes on, OK saves beside it.
TEST_F(DataSafetyTest, AFileThatWasNotLoadedIsNeverReplaced)
{
    const UnreadFile files[] = {
        {"unreadable", 112, EACCES, text::cannotLoadText},
        {"a part of a record", 55, 0, text::cannotLoadText},
        {"ten gigabytes", 10ull << 30, 0, text::tooLargeText},
    };
    for (const UnreadFile& file : files) {
        SCOPED_TRACE(file.name);
        const bool sparse = file.size > 1 << 20;
        const std::string bytes = sparse ? std::string() : DriversCAB().substr(0, file.size);
        WriteFile(bytes);
        if (sparse) {
            ASSERT_EQ(truncate(Path().c_str(), off_t(file.size)), 0);
        }
        struct stat before {};
        ASSERT_EQ(stat(Path().c_str(), &before), 0);
        const auto start = [this, &file] {
            int opens = 0;
            if (file.openError) {
                files::SetFileFaultError(file.openError);
                files::SetFileFaultHook([&opens](FileOp op) { return op == FileOp::OpenRead && ++opens == 1; });
            }
            boxes.clear();
            ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
            files::SetFileFaultHook({});
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(U8(boxes[0].text), U8(file.loadText));
            ASSERT_EQ(speaker->database.Count(), 1);
        };
        ASSERT_NO_FATAL_FAILURE(start());
        boxes.clear();
        ChooseMenu(cmExit);
        EXPECT_TRUE(boxes.empty()) << "nothing changed, nothing to ask";
        EXPECT_TRUE(platform::QuitPosted());
        StopProgram();
        EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});

        ASSERT_NO_FATAL_FAILURE(start());
        ChangeTheExample();
        ASSERT_NO_FATAL_FAILURE(ExpectStornoThenSaveBeside(text::notLoadedText));
        StopProgram();
        struct stat after {};
        ASSERT_EQ(stat(Path().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(std::uint64_t(after.st_size), file.size);
        if (!sparse) {
            EXPECT_EQ(FileBytes(), bytes);
        }
        EXPECT_EQ(FileBytes("data-1.z20"), ChangedExampleBytes());
        std::filesystem::remove(Path());
        std::filesystem::remove(Path("data-1.z20"));
    }
}

// The next free name is taken: data-1.z20 is somebody's already.
TEST_F(DataSafetyTest, SavingBesideTakesTheFirstFreeName)
{
    WriteFile("x", "data-1.z20");
    ASSERT_NO_FATAL_FAILURE(Start(std::string(10, 'y')));
    ChangeTheExample();
    boxes.clear();
    ChooseMenu(cmExit);
    ASSERT_NO_FATAL_FAILURE(ExpectQuestion(text::notLoadedText, "data-2.z20"));
    EXPECT_EQ(FileBytes("data-1.z20"), "x");
    EXPECT_EQ(FileBytes("data-2.z20"), ChangedExampleBytes());
    EXPECT_EQ(FileBytes(), std::string(10, 'y'));
}

// Hidden files that only look like a save's temporary file are the user's; stale
// temporaries of killed saves go at the next start, unless a running save holds them.
TEST_F(DataSafetyTest, OnlyStaleTemporaryFilesOfSavesAreRemoved)
{
    const std::string mine[] = {".data.z20.backup", ".data.z20.ABCDEF", ".data.z20.zunda-save-toolong"};
    for (const std::string& name : mine)
        WriteFile("keep", name);
    WriteFile("stale", ".data.z20.zunda-save-a1B2c3");
    WriteFile("held", ".data.z20.zunda-save-Held01");
    const int held = open(Path(".data.z20.zunda-save-Held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    std::set<std::string> expected{"data.z20", ".data.z20.zunda-save-Held01"};
    expected.insert(std::begin(mine), std::end(mine));
    EXPECT_EQ(DirEntries(), expected);
    StoreNewDriver("NOVY");
    ChooseMenu(cmExit);
    EXPECT_TRUE(platform::QuitPosted());
    EXPECT_EQ(FileBytes(), DriversCAB() + RecordBytes("NOVY"));
    EXPECT_EQ(DirEntries(), expected);
    for (const std::string& name : mine)
        EXPECT_EQ(FileBytes(name), "keep");
    close(held);
}

struct OtherWrite {
    const char* name;
    void (*write)(const std::string& path, const std::string& bytes);
};

void Rewrite(const std::string& path, const std::string& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
}

void ReplaceByRename(const std::string& path, const std::string& bytes)
{
    Rewrite(path + ".new", bytes);
    ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
}

// Another program's file is never written over without a word: the question offers to keep
// both, Storno goes on with nothing written, OK puts ours beside theirs.
TEST_F(DataSafetyTest, AFileChangedByAnotherProgramIsKeptAndOursGoesBeside)
{
    const OtherWrite writes[] = {{"rewritten in place", Rewrite},
                                 {"replaced by a rename", ReplaceByRename},
                                 {"created where there was none", Rewrite}};
    for (const OtherWrite& other : writes) {
        SCOPED_TRACE(other.name);
        const bool created = std::string(other.name).starts_with("created");
        ASSERT_NO_FATAL_FAILURE(Start(created ? std::nullopt : std::optional(DriversCAB())));
        std::string ours = ExampleBytes();
        if (!created) {
            StoreNewDriver("NOVY");
            ours = DriversCAB() + RecordBytes("NOVY");
        }
        const std::string theirs = RecordBytes("JINY");
        other.write(Path(), theirs);
        ASSERT_NO_FATAL_FAILURE(ExpectStornoThenSaveBeside(text::changedText));
        StopProgram();
        EXPECT_EQ(FileBytes(), theirs);
        EXPECT_EQ(FileBytes("data-1.z20"), ours);
        std::filesystem::remove(Path());
        std::filesystem::remove(Path("data-1.z20"));
    }
}

// data.z20 replaced by a directory while the program runs is changed as much as a file
// written over: the same question, and ours goes beside it.
TEST_F(DataSafetyTest, AFileReplacedByADirectoryIsKeptAndOursGoesBeside)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    StoreNewDriver("NOVY");
    std::filesystem::remove(Path());
    std::filesystem::create_directory(Path());
    ASSERT_NO_FATAL_FAILURE(ExpectStornoThenSaveBeside(text::changedText));
    StopProgram();
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    EXPECT_EQ(FileBytes("data-1.z20"), DriversCAB() + RecordBytes("NOVY"));
}

// A file that holds what was read, whoever wrote it, and one that was removed since are
// written without a question: nothing of anybody's is lost.
TEST_F(DataSafetyTest, TheSameContentOrNoFileIsWrittenWithoutAQuestion)
{
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "copied back");
        ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
        if (remove)
            std::filesystem::remove(Path());
        else
            ReplaceByRename(Path(), DriversCAB());
        StoreNewDriver("NOVY");
        boxes.clear();
        ChooseMenu(cmExit);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(platform::QuitPosted());
        StopProgram();
        EXPECT_EQ(FileBytes(), DriversCAB() + RecordBytes("NOVY"));
        EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});
    }
}

struct Cause {
    const char* name;
    FileOp op;
    int error;
    const char* text; ///< the second line of the message
};

// The message names what went wrong; only a read-only file gets the read-only sentence.
TEST_F(DataSafetyTest, AFailedSaveNamesItsCause)
{
    const Cause causes[] = {
        {"disk full while writing", FileOp::Write, ENOSPC, text::noSpaceText},
        {"no inode left", FileOp::Create, ENOSPC, text::noSpaceText},
        {"quota", FileOp::Sync, EDQUOT, text::noSpaceText},
        {"no descriptor left", FileOp::Create, EMFILE, text::tooManyFilesText},
        {"read-only file system", FileOp::Create, EROFS,
         "Soubor data.z20 nesm\xED b\xFDt jen pro \xE8ten\xED."},
        {"an input/output error", FileOp::Rename, EIO,
         "Chyba p\xF8i z\xE1pisu souboru data.z20 (k\xF3""d 5)."},
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.name);
        ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
        files::SetFileFaultError(cause.error);
        files::SetFileFaultHook([&cause](FileOp op) { return op == cause.op; });
        boxes.clear();
        answers = {platform::IDOK};
        ChooseMenu(cmExit);
        files::SetFileFaultHook({});
        ASSERT_NO_FATAL_FAILURE(ExpectCannotSaveBox(U8(cause.text)));
        StopProgram();
        EXPECT_EQ(FileBytes(), DriversCAB());
        EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});
    }
}

// Where no file can be made, a missing data.z20 cannot be saved and the message says why;
// an existing writable one is rewritten in place, and a failure there keeps it whole.
// A full disk under a rewrite in place, with room reserved or without: the save says so,
// the file stays as it was read, and once there is room the next try writes it without
// taking the file for another program's.
TEST_F(DataSafetyTest, AFullDiskUnderARewriteInPlaceKeepsTheFileAndTheNextTryWrites)
{
    for (const bool reserveUnsupported : {false, true}) {
        SCOPED_TRACE(reserveUnsupported ? "nothing reserved" : "reserved part-way");
        ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
        for (int i = 0; i < 3; ++i)
            StoreNewDriver("NOVY " + std::to_string(i));
        ASSERT_EQ(chmod(Dir().c_str(), 0555), 0);
        files::SetFileFaultError(EOPNOTSUPP);
        files::SetFileFaultHook([reserveUnsupported](FileOp op) { return reserveUnsupported && op == FileOp::Reserve; });
        files::SetFileSpaceLeft(20);
        boxes.clear();
        answers = {platform::IDCANCEL};
        ChooseMenu(cmExit);
        ASSERT_NO_FATAL_FAILURE(ExpectCannotSaveBox(U8(text::noSpaceText)));
        EXPECT_EQ(FileBytes(), DriversCAB());
        files::SetFileFaultHook({});
        boxes.clear();
        answers.clear();
        ChooseMenu(cmExit);
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : U8(boxes[0].text));
        EXPECT_TRUE(platform::QuitPosted());
        ASSERT_EQ(chmod(Dir().c_str(), 0755), 0);
        StopProgram();
        EXPECT_EQ(FileBytes(), DriversCAB() + RecordBytes("NOVY 0") + RecordBytes("NOVY 1") + RecordBytes("NOVY 2"));
        EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});
    }
}

// A rewrite in place that a crash cut short, once its journal was complete, is finished
// when the program starts again: it loads the database the save was writing.
TEST_F(DataSafetyTest, AnInterruptedRewriteInPlaceIsFinishedAtTheNextStart)
{
    // Longer, and different from the start: a crash part-way leaves neither.
    const std::string fresh = RecordBytes("NOVY") + DriversCAB();
    WriteFile(DriversCAB());
    ASSERT_EQ(chmod(Dir().c_str(), 0555), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::SetFileFaultHook([](FileOp op) {
            if (op == FileOp::Truncate || op == FileOp::Sync)
                _exit(3);
            return false;
        });
        files::ReplaceWholeFile(Path(), fresh.data(), fresh.size());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 3);
    ASSERT_NE(FileBytes(), fresh);
    ASSERT_NE(FileBytes(), DriversCAB());
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    ASSERT_EQ(chmod(Dir().c_str(), 0755), 0);
    EXPECT_EQ(speaker->database.Count(), 4);
    EXPECT_EQ(FileBytes(), fresh);
    EXPECT_TRUE(boxes.empty());
}

// A commit of the database with its companion files that a crash cut short after its
// record was in place: Zunda's start finishes it, and loads the new database.
TEST_F(DataSafetyTest, ACutShortCommitOfTheSetIsFinishedAtTheNextStart)
{
    const std::string fresh = RecordBytes("NOVY") + DriversCAB();
    const std::string extras = "name,Qes\nNOVY,0.4\n";
    WriteFile(DriversCAB());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::SetFileFaultHook([](FileOp op) {
            if (op == FileOp::Rename)
                _exit(3);
            return false;
        });
        const files::SetFile set[] = {{Path(), fresh}, {Path() + "-extra.csv", extras}};
        files::ReplaceSet(Path(), set);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 3);
    ASSERT_EQ(FileBytes(), DriversCAB());
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    EXPECT_EQ(speaker->database.Count(), 4);
    EXPECT_EQ(FileBytes(), fresh);
    std::ifstream companion(Path() + "-extra.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(companion), {}), extras);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DataSafetyTest, ADirectoryWithoutWriteIsNamedOrTheFileIsRewrittenInPlace)
{
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    ASSERT_EQ(chmod(Dir().c_str(), 0555), 0);
    boxes.clear();
    answers = {platform::IDCANCEL};
    ChooseMenu(cmExit);
    ASSERT_NO_FATAL_FAILURE(ExpectCannotSaveBox(U8(text::directoryNotWritableText)));
    ASSERT_EQ(chmod(Dir().c_str(), 0755), 0);
    StopProgram();

    const std::string longer = DriversCAB() + RecordBytes("D") + RecordBytes("E");
    for (const FileOp failing : {FileOp::Write, FileOp::Rename}) {
        ASSERT_NO_FATAL_FAILURE(Start(longer));
        Click(ButtonOf(SpeakerWindow::removeId)); // removes A: the file gets shorter
        ASSERT_EQ(chmod(Dir().c_str(), 0555), 0);
        const bool fails = failing == FileOp::Write;
        files::SetFileFaultHook([failing](FileOp op) { return op == failing; });
        boxes.clear();
        answers = {platform::IDOK};
        ChooseMenu(cmExit);
        files::SetFileFaultHook({});
        ASSERT_EQ(chmod(Dir().c_str(), 0755), 0);
        EXPECT_EQ(boxes.size(), fails ? 1u : 0u);
        StopProgram();
        const std::string saved = DriversCAB().substr(0, 56) + DriversCAB().substr(112, 56)
            + RecordBytes("D") + RecordBytes("E");
        EXPECT_EQ(FileBytes(), fails ? longer : saved);
        EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});
    }
}

} // namespace
