// data.z20 as the program reads it at start and writes it at exit: record counts, file
// order, the example driver, byte-exact round trips, and every way a save can fail.
#include "SpeakerFixture.h"

#include "core/DatabaseCodec.h"
#include "files/testing/Faults.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sys/stat.h>

using files::FileOp;
using platform::MessageBoxRecord;

namespace {

class DatabaseFileTest : public SpeakerTest {
protected:
    /// Records D0000, D0001, ... with the default values.
    static std::string ManyDrivers(int count)
    {
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "D%04d", i);
            bytes += RecordBytes(name);
        }
        return bytes;
    }
};

bool IsCannotLoadBox(const MessageBoxRecord& box)
{
    return box.owner == nullptr && box.text == text::cannotLoadText &&
        box.title == text::databaseTitle &&
        box.flags == (platform::MB_ICONHAND | platform::MB_OK);
}

TEST_F(DatabaseFileTest, RecordCountIsTheSizeOverFiftySixAndNoRecordMeansTheExample)
{
    const std::size_t block = recordsPerBlock * recordSize;
    const std::size_t sizes[] = {0, 55, 56, 57, 111, 112, block - 1, block, block + 57,
                                 2 * block + 56};
    const std::string all = ManyDrivers(2 * recordsPerBlock + 1);
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        std::string bytes = all.substr(0, size);
        if (size % recordSize != 0)
            bytes.back() = 'x'; // a remainder that is no name
        const std::size_t drivers = size / recordSize;
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Start(bytes));
        ASSERT_EQ(speaker->database.Count(), int(std::max<std::size_t>(drivers, 1)));
        EXPECT_EQ(DatabaseNames().back(), drivers == 0 ? U8(text::exampleName)
                                                       : U8(all.substr((drivers - 1) * 56, 5)));
        ExpectListMatchesDatabase();
        ASSERT_EQ(boxes.size(), drivers == 0 ? 1u : 0u);
        if (drivers == 0) {
            EXPECT_TRUE(IsCannotLoadBox(boxes[0]));
        }
        // Loading never writes; the next save replaces the file with whole records only.
        EXPECT_EQ(FileBytes(), bytes);
        ChooseMenu(cmExit);
        EXPECT_TRUE(platform::QuitPosted());
        // A part of a record is never written over, and the unchanged example that stood
        // in for it is nothing to keep.
        if (drivers == 0 && size > 0) {
            EXPECT_EQ(FileBytes(), bytes);
            EXPECT_FALSE(std::filesystem::exists(Dir() + "/data-1.z20"));
        } else {
            EXPECT_EQ(FileBytes(), drivers == 0 ? ExampleBytes() : bytes.substr(0, 56 * drivers));
        }
        StopProgram();
    }
}

TEST_F(DatabaseFileTest, NoFileStartsWithTheExampleAndSavesItAlone)
{
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(IsCannotLoadBox(boxes[0]));
    EXPECT_EQ(CurrentName(), "BASS 15´´(PŘÍKLAD)");
    EXPECT_FLOAT_EQ(designState.speaker.Sd, 855.0f);
    EXPECT_FALSE(std::filesystem::exists(Dir() + "/data.z20"));
    ChooseMenu(cmExit);
    EXPECT_EQ(FileBytes(), ExampleBytes());
    EXPECT_EQ(boxes.size(), 1u); // no word about the example
}

TEST_F(DatabaseFileTest, ExampleLeadingOtherDriversIsLeftOutOnceWithAMessage)
{
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    StoreNewDriver("druhý");
    EXPECT_EQ(DatabaseNames(), (std::vector<std::string>{"BASS 15´´(PŘÍKLAD)", "DRUHÝ"}));
    boxes.clear();
    ChooseMenu(cmExit);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, speaker);
    EXPECT_EQ(boxes[0].text, text::exampleDroppedText);
    EXPECT_EQ(boxes[0].title, text::savingTitle);
    EXPECT_EQ(boxes[0].flags, platform::MB_ICONASTERISK | platform::MB_OK);
    const std::string saved = FileBytes();
    ASSERT_EQ(saved.size(), 56u);
    EXPECT_EQ(RecordFromBytes(reinterpret_cast<const std::uint8_t*>(saved.data())).Name(),
              Ansi("DRUHÝ"));
    // The example stays in memory for as long as the program runs.
    EXPECT_EQ(speaker->database.Count(), 2);
}

TEST_F(DatabaseFileTest, OnlyAnExactExampleAtTheHeadIsLeftOut)
{
    const std::string example = text::exampleName;
    std::string lowerD = example;
    lowerD[lowerD.size() - 2] = 'd'; // "...(PŘÍKLAd)"
    const std::string other = RecordBytes(Ansi("JINÝ"));
    const std::string cases[] = {
        other + ExampleBytes(),                   // the example at index 1
        RecordBytes(lowerD) + other,              // another letter case
        RecordBytes(example + "X") + other,       // a longer name
        RecordBytes("BASS 15") + other,           // a shorter one
    };
    for (const std::string& bytes : cases) {
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Start(bytes));
        ChooseMenu(cmExit);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(FileBytes(), bytes);
        StopProgram();
    }
}

TEST_F(DatabaseFileTest, FileOrderBytesBehindNamesAndOutOfRangeValuesSurviveARoundTrip)
{
    std::string bytes = DriversCAB();
    // Leftovers of longer names behind the terminators, a name filling all 20 bytes,
    // and values that no field would accept.
    bytes.replace(2, 10, "old junk!!");
    bytes.replace(56 + 2, 5, "\x01\xFF\x80zz", 5);
    bytes += RecordBytes("", 500, 0.01f, 9999, 0, -3);
    bytes.replace(3 * 56, 20, "TWENTY BYTES NO ZERO");
    ASSERT_NO_FATAL_FAILURE(Start(bytes));
    EXPECT_EQ(DatabaseNames(), (std::vector<std::string>{"C", "A", "B", "TWENTY BYTES NO ZER"}));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"A", "B", "C", "TWENTY BYTES NO ZER"}));
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(CurrentName(), "A");

    // The out-of-range driver loads and shows as it is.
    Key(*speaker->speakerList, Qt::Key_End);
    EXPECT_FLOAT_EQ(designState.speaker.fs, 500.0f);
    EXPECT_EQ(TextOf(*speaker->parameterFields[0]), "500.00");
    ChooseMenu(cmExit);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(DatabaseFileTest, ReadOnlyFileStaysAsItWasAndTheUserChooses)
{
    const std::string bytes = DriversCAB();
    ASSERT_NO_FATAL_FAILURE(Start(bytes));
    const std::string file = Dir() + "/data.z20";
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    StoreNewDriver("NOVÝ");

    answers = {platform::IDCANCEL};
    ChooseMenu(cmExit);
    ASSERT_NO_FATAL_FAILURE(ExpectCannotSaveBox("Soubor data.z20 nesmí být jen pro čtení."));
    EXPECT_EQ(boxes[0].text, text::cannotSaveText);
    EXPECT_FALSE(platform::QuitPosted());
    EXPECT_TRUE(Widget(*frame)->isVisible());
    EXPECT_EQ(FileBytes(), bytes);

    ChooseMenu(cmExit); // asks again; OK ends without saving
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(platform::QuitPosted());
    EXPECT_EQ(FileBytes(), bytes);
    EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});
}

struct FaultCase {
    FileOp op;
    int nth; ///< which call of op fails
    bool persistent;
};

std::string FaultName(const ::testing::TestParamInfo<FaultCase>& info)
{
    static const char* const names[] = {"OpenRead", "Read", "CloseRead", "Create", "Write",
                                        "Sync", "Close", "Rename", "DirSync"};
    return std::string(names[int(info.param.op)]) + std::to_string(info.param.nth) +
        (info.param.persistent ? "Always" : "Once");
}

// Shown in test listings instead of the struct's raw bytes, padding included.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << "operation " << int(c.op) << ", call " << c.nth << (c.persistent ? ", from then on" : ", once");
}

class SaveFaultTest : public DatabaseFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveFaultTest, FailedStepKeepsTheOldFileAndSaveReportsIt)
{
    // One more than two blocks, once the new driver is stored: three writes, each of
    // which can fail.
    const std::string bytes = ManyDrivers(2 * recordsPerBlock);
    ASSERT_NO_FATAL_FAILURE(Start(bytes));
    StoreNewDriver("NOVÝ");
    const FaultCase fault = GetParam();
    int calls = 0;
    files::SetFileFaultHook([&](FileOp op) {
        if (op != fault.op)
            return false;
        ++calls;
        return fault.persistent ? calls >= fault.nth : calls == fault.nth;
    });
    EXPECT_FALSE(SaveDatabase(speaker->database, speaker->databaseFile, *speaker));
    EXPECT_EQ(FileBytes(), bytes);
    EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});

    // A fault that has passed lets the next save through; a lasting one does not.
    const bool saved = SaveDatabase(speaker->database, speaker->databaseFile, *speaker);
    EXPECT_EQ(saved, !fault.persistent);
    EXPECT_EQ(FileBytes(), saved ? bytes + RecordBytes(Ansi("NOVÝ")) : bytes);
    EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});
}

std::vector<FaultCase> FaultCases()
{
    std::vector<FaultCase> cases;
    for (bool persistent : {false, true}) {
        for (FileOp op : {FileOp::Create, FileOp::Sync, FileOp::Close, FileOp::Rename})
            cases.push_back({op, 1, persistent});
        for (int nth = 1; nth <= 3; ++nth)
            cases.push_back({FileOp::Write, nth, persistent});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SaveFaultTest, ::testing::ValuesIn(FaultCases()), FaultName);

TEST_F(DatabaseFileTest, ReadErrorAfterOpeningEndsTheProgramAndNeverWrites)
{
    // The second read fails after a whole block of drivers has come in.
    const FaultCase cases[] = {{FileOp::Read, 1, false}, {FileOp::Read, 2, false},
                               {FileOp::CloseRead, 1, false}};
    const std::string bytes = ManyDrivers(recordsPerBlock + 1);
    WriteFile(bytes);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(FaultName({c, 0}));
        boxes.clear();
        int calls = 0;
        files::SetFileFaultHook([&](FileOp op) { return op == c.op && ++calls == c.nth; });
        // Started by hand: the frame of a program that is ending is never shown.
        ASSERT_TRUE(LaunchProgram());
        files::SetFileFaultHook({});
        ASSERT_NE(frame, nullptr);
        speaker = Find<SpeakerWindow>();
        ASSERT_NE(speaker, nullptr);

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(U8(boxes[0].text), "Chyba při čtení souboru data.z20 (kód " +
                                         std::to_string(EIO) + "). Program končí.");
        EXPECT_EQ(boxes[0].title, text::databaseTitle);
        EXPECT_EQ(boxes[0].flags,
                  platform::MB_SYSTEMMODAL | platform::MB_ICONHAND | platform::MB_OK);
        EXPECT_TRUE(platform::QuitPosted());
        EXPECT_NE(platform::QuitCode(), 0);
        EXPECT_FALSE(Widget(*frame)->isVisible());
        EXPECT_EQ(speaker->database.Count(), 0);
        ExpectListMatchesDatabase();

        // Nothing writes over the half-read file, not even a close that is asked for.
        EXPECT_FALSE(SaveDatabase(speaker->database, speaker->databaseFile, *speaker));
        EXPECT_TRUE(speaker->MayClose());
        StopProgram();
        EXPECT_EQ(FileBytes(), bytes);
        EXPECT_EQ(DirEntries(), std::set<std::string>{"data.z20"});
    }
}

} // namespace
