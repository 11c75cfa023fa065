#pragma once
// The real program started on a data.z20 of the test's choosing, with the driver window at
// hand: its buttons, the names in its list and in its database, and the notices it sends.

#include "ProbeWindow.h"
#include "tests/support/ProgramFixture.h"

#include "files/File.h"
#include "platform/Application.h"
#include "resources/ProgramResources.h"
#include "resources/Texts.h"
#include "speaker/DatabaseFile.h"
#include "speaker/SpeakerWindow.h"
#include "files/testing/Faults.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

class SpeakerTest : public ProgramTest {
protected:
    SpeakerTest() { startInSetUp = false; }

    void TearDown() override
    {
        files::SetFileFaultHook({});
        ProgramTest::TearDown();
    }

    /// Starts the program on these bytes as data.z20; nullopt starts without a file.
    void Start(const std::optional<std::string>& bytes)
    {
        if (bytes)
            WriteFile(*bytes);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        speaker = Find<SpeakerWindow>();
        ASSERT_NE(speaker, nullptr);
    }

    platform::Control& ButtonOf(int id) const
    {
        for (platform::Window* child : speaker->Children())
            if (auto* control = dynamic_cast<platform::Button*>(child); control && control->Id() == id)
                return *control;
        ADD_FAILURE() << "no button " << id;
        return *speaker->countText;
    }

    /// The list's entries in their shown order, as UTF-8.
    std::vector<std::string> ListNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < speaker->speakerList->GetCount(); ++i)
            names.push_back(U8(speaker->speakerList->GetString(i)));
        return names;
    }

    /// The database's names in list order (file order, then stored ones), as UTF-8.
    std::vector<std::string> DatabaseNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < speaker->database.Count(); ++i)
            names.push_back(U8(speaker->database.At(i)->record.Name()));
        return names;
    }

    /// The list and the database hold the same names, a-z counted as A-Z.
    void ExpectListMatchesDatabase() const
    {
        EXPECT_EQ(FoldedNames(ListNames()), FoldedNames(DatabaseNames()));
    }

    std::string CurrentName() const { return U8(designState.speaker.Name()); }
    std::string Selected() const { return U8(speaker->speakerList->GetText()); }

    /// Types a new name, stores it, and so gives the database one more driver.
    void StoreNewDriver(const std::string& name)
    {
        Type(*speaker->nameField, name);
        Click(ButtonOf(SpeakerWindow::storeId));
    }

    /// A window of the given id that records every notice it sees.
    ProbeWindow* OpenProbe(std::int16_t id)
    {
        auto* probe = new ProbeWindow(frame, id, &notices, "P");
        EXPECT_EQ(frame->CreateChild(probe), probe);
        return probe;
    }

    SpeakerWindow* speaker = nullptr;
    std::vector<std::string> notices;
};

/// The notices of one change when no bass-reflex graph is open.
inline const std::vector<std::string> announceWithoutReflex = {
    "P sees 111/-2/0", "P sees 113/-2/0", "P sees 123/0/101", "P sees 112/-2/0",
    "P sees 114/-2/0"};

/// The example driver that stands in for a database not there or not read, as saved.
inline std::string ExampleBytes()
{
    return RecordBytes(text::exampleName, 30, 0.27f, 255, 300, 99, 6, 8, 855, 7);
}

/// Three drivers in the file order C, A, B, each with values of its own.
inline std::string DriversCAB()
{
    return RecordBytes("C", 30, 0.3f, 100) + RecordBytes("A", 22, 0.34f, 203) +
        RecordBytes("B", 40, 0.5f, 50);
}
