// Every file operation of a save, failed in turn through the file seam, once and from then
// on, while the real program exits: the old data.z20 stays byte for byte (the new one once
// the rename is done), the user is asked whether to end anyway, and a later save writes
// everything.
#include "tests/support/ProgramFixture.h"

#include "core/DatabaseCodec.h"
#include "files/File.h"
#include "platform/Application.h"
#include "resources/ProgramResources.h"
#include "speaker/SpeakerWindow.h"
#include "files/testing/Faults.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

using files::FileOp;

namespace {

// Names the first differing byte instead of printing megabytes.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure()
        << "sizes " << actual.size() << " and " << expected.size() << ", first difference at byte "
        << at << " (record " << at / recordSize << ", offset " << at % recordSize << ")";
}

// Three blocks of writes once a driver is stored.
constexpr int oldCount = 2 * recordsPerBlock + 1;
const std::string newName = "NOVÝ REPRODUKTOR";

const char* OpName(FileOp op)
{
    static const char* const names[] = {"OpenRead", "Read", "CloseRead", "Create", "Write",
                                        "Sync", "Close", "Rename", "DirSync"};
    return names[int(op)];
}

class SaveFaultInjectionTest : public ProgramTest {
protected:
    SaveFaultInjectionTest() { startInSetUp = false; }

    void TearDown() override
    {
        files::SetFileFaultHook({});
        ProgramTest::TearDown();
    }

    // The alphabetically first driver is the current one after start; its name field is
    // clean behind the terminator, so the stored drivers are too. The others carry bytes
    // behind their names, which must travel unchanged.
    static std::string OldDatabase()
    {
        std::string bytes = RecordBytes("A-PRVNI");
        for (int i = 1; i < oldCount; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "D%04d", i);
            std::string record = RecordBytes(name, 20.0f + float(i % 50), 0.3f, float(i), 100,
                                             88, 5.5f, 8, 300, 4);
            record[7] = char(0xA0 + i % 32);
            record[19] = char(i & 0xFF);
            bytes += record;
        }
        return bytes;
    }

    // fs 33 typed, the driver stored under a new name (appended) and then under D0005
    // (overwritten in place); the shorter name keeps the longer one's bytes behind its
    // terminator.
    static std::string NewDatabase(const std::string& old)
    {
        const std::string added = RecordBytes(Ansi(newName), 33);
        std::string renamed = added;
        std::memcpy(renamed.data(), "D0005", 6);
        std::string bytes = old;
        bytes.replace(5 * recordSize, recordSize, renamed);
        return bytes + added;
    }

    void Begin(const std::string& old)
    {
        WriteFile(old);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        speaker = Find<SpeakerWindow>();
        ASSERT_NE(speaker, nullptr);
        ASSERT_EQ(speaker->database.Count(), oldCount);
        Type(*speaker->parameterFields[0], "33");
        Type(*speaker->nameField, newName);
        Click(StoreButton());
        Type(*speaker->nameField, "D0005");
        Click(StoreButton());
        ASSERT_EQ(speaker->database.Count(), oldCount + 1);
        boxes.clear();
    }

    platform::Window& StoreButton() const
    {
        for (platform::Window* child : speaker->Children())
            if (auto* button = dynamic_cast<platform::Button*>(child); button && button->Id() == SpeakerWindow::storeId)
                return *button;
        ADD_FAILURE() << "no store button";
        return *speaker;
    }

    // Exit refused by the save: exactly the question, naming the injected error, answered
    // Cancel, and the program runs on.
    void ExitRefused()
    {
        boxes.clear();
        answers = {platform::IDCANCEL};
        ChooseMenu(cmExit);
        ASSERT_NO_FATAL_FAILURE(ExpectCannotSaveBox("Chyba při zápisu souboru data.z20 (kód 5)."));
        EXPECT_EQ(boxes[0].owner, speaker);
        EXPECT_FALSE(platform::QuitPosted());
        EXPECT_TRUE(Widget(*frame)->isVisible());
        EXPECT_EQ(Find<SpeakerWindow>(), speaker);
    }

    void ExitSaves()
    {
        boxes.clear();
        answers.clear();
        ChooseMenu(cmExit);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(platform::QuitPosted());
        EXPECT_EQ(platform::QuitCode(), 0);
    }

    SpeakerWindow* speaker = nullptr;
};

TEST_F(SaveFaultInjectionTest, EveryOperationOfASaveFailedOnceOrFromThenOn)
{
    const std::string old = OldDatabase();
    const std::string expected = NewDatabase(old);
    const std::set<std::string> onlyData{"data.z20"};

    // A clean save first, counting its operations.
    std::vector<FileOp> ops;
    ASSERT_NO_FATAL_FAILURE(Begin(old));
    files::SetFileFaultHook([&](FileOp op) {
        ops.push_back(op);
        return false;
    });
    ExitSaves();
    files::SetFileFaultHook({});
    StopProgram();
    ASSERT_TRUE(SameBytes(FileBytes(), expected));
    EXPECT_EQ(DirEntries(), onlyData);
    const std::vector<FileOp> wanted{FileOp::Create, FileOp::Write, FileOp::Write,
                                     FileOp::Write,  FileOp::Sync,  FileOp::Close,
                                     FileOp::Rename, FileOp::DirSync};
    ASSERT_EQ(ops, wanted);

    for (bool persistent : {false, true}) {
        for (std::size_t n = 1; n <= ops.size(); ++n) {
            const FileOp failed = ops[n - 1];
            SCOPED_TRACE(std::string(persistent ? "from operation " : "operation ") +
                         std::to_string(n) + " (" + OpName(failed) + ")");
            ASSERT_NO_FATAL_FAILURE(Begin(old));
            std::size_t calls = 0;
            files::SetFileFaultHook([&](FileOp) {
                ++calls;
                return persistent ? calls >= n : calls == n;
            });
            // After the rename the data are in place: a directory that cannot be synced
            // fails nothing, and the program ends as after a clean save.
            if (failed == FileOp::DirSync) {
                ExitSaves();
                files::SetFileFaultHook({});
                StopProgram();
                EXPECT_TRUE(SameBytes(FileBytes(), expected));
                EXPECT_EQ(DirEntries(), onlyData);
                continue;
            }
            ExitRefused();
            EXPECT_TRUE(SameBytes(FileBytes(), old));
            EXPECT_EQ(DirEntries(), onlyData);
            if (persistent) {
                ExitRefused();
                EXPECT_TRUE(SameBytes(FileBytes(), old));
                EXPECT_EQ(DirEntries(), onlyData);
                files::SetFileFaultHook({});
            }
            ExitSaves();
            files::SetFileFaultHook({});
            StopProgram();
            EXPECT_TRUE(SameBytes(FileBytes(), expected));
            EXPECT_EQ(DirEntries(), onlyData);
        }
    }
}

// Answering OK to the question ends the program without a save: the old file stays.
TEST_F(SaveFaultInjectionTest, FailedSaveAnsweredOkEndsWithTheOldFile)
{
    const std::string old = OldDatabase();
    ASSERT_NO_FATAL_FAILURE(Begin(old));
    files::SetFileFaultHook([](FileOp op) { return op == FileOp::Rename; });
    answers = {platform::IDOK};
    ChooseMenu(cmExit);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(U8(boxes[0].title), "Konec programu");
    EXPECT_TRUE(platform::QuitPosted());
    files::SetFileFaultHook({});
    StopProgram();
    EXPECT_TRUE(SameBytes(FileBytes(), old));
    EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});
}

} // namespace
