// A database that zunda-db filled is the program's own: every driver is listed, and while
// the program runs zunda-db leaves the file alone.

#include "tests/support/ProgramFixture.h"

#include "cli/db/ZundaDb.h"
#include "files/DatabaseLock.h"
#include "speaker/SpeakerWindow.h"

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

namespace {

class ImportedDatabaseTest : public ProgramTest {
protected:
    ImportedDatabaseTest() { startInSetUp = false; }

    int ZundaDb(std::initializer_list<std::string> args)
    {
        std::ostringstream out;
        err.str("");
        std::vector<std::string> arguments{"zunda-db"};
        arguments.insert(arguments.end(), args);
        return RunZundaDb(arguments, out, err);
    }
    std::ostringstream err;
};

} // namespace

TEST_F(ImportedDatabaseTest, TheProgramListsEveryImportedDriverAndHoldsTheFile)
{
    WriteFile(R"(<speakers>
 <speaker vendor="JBL" model="2226H" fs="40" qts="0.27" vas="155" sd="0.0881" xmax="7.1" pe="600" spl="97" re="5.5" z="8"/>
 <speaker vendor="DAVIS ACOUSTICS" model="20 KLV 8A" fs="30" qts="0.3" vas="50" sd="0.02"/>
 <speaker vendor="Česká" model="Ω" fs="30" qts="0.3" vas="50" sd="0.02"/>
</speakers>)", "drivers.xml");
    ASSERT_EQ(ZundaDb({"import", "drivers.xml"}), 0) << err.str();
    StartProgram();
    auto* speaker = Find<SpeakerWindow>();
    ASSERT_NE(speaker, nullptr);
    ASSERT_EQ(speaker->speakerList->GetCount(), 3);
    EXPECT_EQ(speaker->speakerList->GetString(0), "DAVIS 20 KLV 8A");
    EXPECT_EQ(speaker->speakerList->GetString(1), "JBL 2226H");
    EXPECT_EQ(speaker->speakerList->GetString(2), "\xC8" "esk\xE1 Ohm");
    EXPECT_EQ(TextOf(*speaker->countText), "Počet položek: 3");

    const std::string held = FileBytes();
    WriteFile("name,fs\nNEW,30\n", "more.csv");
    EXPECT_EQ(ZundaDb({"import", "more.csv"}), 1);
    EXPECT_NE(err.str().find("in use by a running Zunda"), std::string::npos) << err.str();
    EXPECT_EQ(FileBytes(), held);
    StopProgram();
    EXPECT_EQ(ZundaDb({"import", "more.csv"}), 0) << err.str();
}

TEST_F(ImportedDatabaseTest, AProgramStartingDuringAWriteWaitsForItOrRunsWithoutTheLock)
{
    WriteFile("name,fs\nJBL 2226H,40\n", "one.csv");
    ASSERT_EQ(ZundaDb({"import", "one.csv"}), 0) << err.str();
    {
        // zunda-db finishes its write while the program waits: the program then holds the file.
        auto writer = std::make_unique<files::DatabaseLock>();
        ASSERT_TRUE(writer->Acquire("data.z20", files::DatabaseLock::Mode::Exclusive));
        std::thread finish([&writer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            writer.reset();
        });
        StartProgram();
        finish.join();
        files::DatabaseLock probe;
        EXPECT_FALSE(probe.Acquire("data.z20", files::DatabaseLock::Mode::Exclusive));
        StopProgram();
    }
    // A lock that stays taken keeps the program waiting a moment; it starts all the same.
    files::DatabaseLock stuck;
    ASSERT_TRUE(stuck.Acquire("data.z20", files::DatabaseLock::Mode::Exclusive));
    StartProgram();
    ASSERT_NE(Find<SpeakerWindow>(), nullptr);
    EXPECT_EQ(Find<SpeakerWindow>()->speakerList->GetCount(), 1);
    // Once the writer is done, the next one finds the program there, at once and later.
    stuck.Release();
    WriteFile("name,fs\nNEW,30\n", "two.csv");
    EXPECT_EQ(ZundaDb({"import", "two.csv"}), 1) << err.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ZundaDb({"import", "two.csv"}), 1) << err.str();
    files::DatabaseLock probe;
    EXPECT_FALSE(probe.Acquire("data.z20", files::DatabaseLock::Mode::Exclusive));
}
