// The monkey run: random user actions on the real program, with the invariants checked
// after every one, and at the end a save and a fresh start that loads the same database.
#include "MonkeyFixture.h"

#include "platform/Application.h"
#include "resources/ProgramResources.h"
#include "files/testing/Faults.h"

#include <QCoreApplication>

#include <chrono>
#include <iostream>

TEST_F(MonkeyTest, RandomActionsKeepEveryInvariant)
{
    ASSERT_EQ(Broken(), "") << "before the first action";
    const auto started = std::chrono::steady_clock::now();
    for (index = 0; index < actionCount; ++index) {
        ASSERT_NO_FATAL_FAILURE(Step()) << Trace();
        // What the message loop does between two user actions: paints, deferred deletes.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::string broken = Broken();
        ASSERT_EQ(broken, "") << Trace();
    }

    // At the end Exit saves, and a fresh start loads exactly what was saved.
    files::SetFileFaultHook({});
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRecord& box) {
        boxes.push_back(box);
        return platform::IDOK;
    });
    const std::string saved = Serialized(speaker->database);
    const std::vector<std::string> wanted = Records(saved);
    std::vector<std::string> names;
    for (int i = 0; i < speaker->database.Count(); ++i)
        names.push_back(speaker->database.At(i)->record.Name());
    ChooseMenu(cmExit);
    ASSERT_TRUE(platform::QuitPosted()) << Trace();
    EXPECT_TRUE(FileBytes() == saved) << FileBytes().size() << " bytes, not " << saved.size();
    StopProgram();
    EXPECT_EQ(platform::GetGdiStats().Live(), gdiBase.Live());
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Records(speaker->database), wanted);
    if (names.size() > wanted.size()) // the example was left out ahead of the others
        names.erase(names.begin());
    std::vector<std::string> loaded;
    for (int i = 0; i < speaker->database.Count(); ++i)
        loaded.push_back(speaker->database.At(i)->record.Name());
    EXPECT_EQ(loaded, names);
    EXPECT_EQ(Broken(), "");

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "[ MONKEY   ] seed " << seed << ": " << actionCount << " actions in " << seconds
              << " s, " << restarts << " restarts, " << refusedExits << " refused exits, "
              << speaker->database.Count() << " drivers at the end\n";
}
