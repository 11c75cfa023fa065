// The monkey's set-up, its invariants and the choice of the next action.
#include "MonkeyFixture.h"

#include "core/SpeakerRecord.h"
#include "enclosure/EnclosureWindow.h"
#include "graphs/BassReflexResponseGraph.h"
#include "graphs/ClosedBoxAlignmentGraph.h"
#include "graphs/ClosedBoxResponseGraph.h"
#include "graphs/PortLengthGraph.h"
#include "platform/Application.h"
#include "resources/ProgramResources.h"
#include "resources/Texts.h"
#include "files/testing/Faults.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

long EnvNumber(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    char* end = nullptr;
    const long number = std::strtol(value, &end, 0);
    return end && *end == '\0' ? number : fallback;
}

bool Finite(const SpeakerRecord& r)
{
    for (float v : {r.fs, r.Qts, r.Vas, r.Pmax, r.sensitivity, r.Rdc, r.Znom, r.Sd, r.Xmax})
        if (!std::isfinite(v))
            return false;
    return true;
}

bool Finite(const BoxValues& b)
{
    for (float v : {b.Vb, b.fc, b.Qtc, b.fb, b.Sb, b.portLength})
        if (!std::isfinite(v))
            return false;
    return true;
}

bool KnownBox(const platform::MessageBoxRecord& box)
{
    using namespace platform;
    const std::string known[] = {text::lastDriverText, text::removeQuestion,
                                 text::cannotSaveText, text::exampleDroppedText,
                                 MainFrame::AboutText()};
    if (std::find(std::begin(known), std::end(known), box.text) != std::end(known))
        return true;
    if (box.text.starts_with(text::cannotSavePrefix))
        return true;
    // The message of the Xmax code word: no owner, an exclamation and OK.
    return box.owner == nullptr && box.flags == (MB_ICONEXCLAMATION | MB_OK);
}

} // namespace

std::optional<std::string> MonkeyTest::DatabaseBytes()
{
    // Sane drivers only, so that no value the program computes may be NaN or infinite:
    // a duplicate name, lower-case letters, accents, a name of the full 19 characters and
    // a driver too high in Q for a bass-reflex box.
    return RecordBytes("ARN-312-00/8") + RecordBytes("KEF B139", 23, 0.3f, 60, 80, 88, 5.2f, 8,
                                                       300, 6) +
        RecordBytes(Ansi("Šťastný ŽLUŤ"), 40, 0.45f, 30, 50, 92, 3.3f, 4, 130, 3) +
        RecordBytes("mixed Case", 60, 0.8f, 12, 30, 86, 6.1f, 8, 80, 2.5f) +
        RecordBytes("KEF B139", 25, 0.35f, 65, 90, 89, 5.4f, 8, 310, 6.5f) +
        RecordBytes("NINETEEN CHARACTERS", 18, 0.25f, 400, 300, 97, 3.1f, 4, 880, 9);
}

void MonkeyTest::SetUp()
{
    seed = unsigned(EnvNumber("ZUNDA_MONKEY_SEED", defaultSeed));
    actionCount = EnvNumber("ZUNDA_MONKEY_ACTIONS", defaultActions);
    rng.seed(seed);
    ProgramTest::SetUp();
    // Every box answered at random among its buttons.
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRecord& box) {
        using namespace platform;
        boxes.push_back(box);
        if (!KnownBox(box))
            faults += "[unexpected box " + U8(box.title) + ": " + U8(box.text) + "] ";
        switch (box.flags & MB_TYPEMASK) {
        case MB_YESNO: return Chance(0.5) ? IDYES : IDNO;
        case MB_OKCANCEL: return Chance(0.5) ? IDOK : IDCANCEL;
        default: return IDOK;
        }
    });
    gdiBase = platform::GetGdiStats();
    ASSERT_NO_FATAL_FAILURE(Start());
}

void MonkeyTest::TearDown()
{
    files::SetFileFaultHook({});
    ProgramTest::TearDown();
}

void MonkeyTest::Start()
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    speaker = Find<SpeakerWindow>();
    ASSERT_NE(speaker, nullptr);
}

void MonkeyTest::Note(const std::string& action)
{
    recent.push_back("#" + std::to_string(index) + " " + action);
    if (std::getenv("ZUNDA_MONKEY_LOG"))
        std::cout << recent.back() << " (" << speaker->database.Count() << " drivers)\n";
    if (recent.size() > 20)
        recent.pop_front();
}

std::string MonkeyTest::Trace() const
{
    std::ostringstream out;
    out << "seed " << seed << ", action " << index << " of " << actionCount
        << "; the last actions:\n";
    for (const std::string& action : recent)
        out << "  " << action << "\n";
    return out.str();
}

std::string MonkeyTest::Describe(const platform::Window& window)
{
    if (auto* design = dynamic_cast<const DesignWindow*>(&window))
        return std::to_string(design->windowId);
    return U8(window.GetTitle());
}

platform::Control* MonkeyTest::ControlWithId(platform::Window& window, int id)
{
    for (platform::Window* child : window.Children())
        if (auto* control = dynamic_cast<platform::Button*>(child); control && control->Id() == id)
            return control;
    return nullptr;
}

std::vector<DesignWindow*> MonkeyTest::OpenWindows() const
{
    std::vector<DesignWindow*> open;
    for (platform::Window* child : frame->Children())
        if (auto* window = dynamic_cast<DesignWindow*>(child))
            open.push_back(window);
    return open;
}

std::string MonkeyTest::Serialized(const SpeakerDatabase& database)
{
    // The example leads only a database nobody has filled: with other drivers it is left out.
    std::string bytes;
    for (int i = 0; i < database.Count(); ++i) {
        const SpeakerRecord& record = database.At(i)->record;
        if (i == 0 && database.Count() > 1 && record.Name() == text::exampleName)
            continue;
        std::string image(recordSize, '\0');
        RecordToBytes(record, reinterpret_cast<std::uint8_t*>(image.data()));
        bytes += image;
    }
    return bytes;
}

std::vector<std::string> MonkeyTest::Records(const SpeakerDatabase& database)
{
    std::vector<std::string> records;
    for (int i = 0; i < database.Count(); ++i) {
        std::string image(recordSize, '\0');
        RecordToBytes(database.At(i)->record, reinterpret_cast<std::uint8_t*>(image.data()));
        records.push_back(image);
    }
    return records;
}

std::vector<std::string> MonkeyTest::Records(const std::string& fileBytes)
{
    std::vector<std::string> records;
    for (std::size_t at = 0; at + recordSize <= fileBytes.size(); at += recordSize)
        records.push_back(fileBytes.substr(at, recordSize));
    return records;
}

std::string MonkeyTest::Broken()
{
    std::ostringstream out;
    if (!frame || Find<SpeakerWindow>() != speaker || !speaker)
        return "the speaker window is gone\n";
    if (platform::QuitPosted())
        out << "the program ended by itself\n";
    if (!faults.empty())
        out << "during the action: " << faults << "\n";

    std::vector<std::string> listed, stored;
    for (int i = 0; i < speaker->speakerList->GetCount(); ++i)
        listed.push_back(speaker->speakerList->GetString(i));
    for (int i = 0; i < speaker->database.Count(); ++i)
        stored.push_back(speaker->database.At(i)->record.Name());
    if (FoldedNames(listed) != FoldedNames(stored)) {
        out << "speakerList and database differ:\n  list:";
        for (const std::string& name : listed)
            out << " [" << U8(name) << "]";
        out << "\n  database:";
        for (const std::string& name : stored)
            out << " [" << U8(name) << "]";
        out << "\n";
    }
    const std::string count = text::countPrefix + std::to_string(speaker->database.Count());
    if (speaker->countText->GetText() != count)
        out << "countText reads [" << U8(speaker->countText->GetText()) << "], not ["
            << U8(count) << "]\n";

    auto flag = [&](const char* name, std::int16_t value, bool exists) {
        if ((value != 0) != exists || (value != 0 && value != 1))
            out << name << " is " << value << " while the window "
                << (exists ? "exists" : "does not") << "\n";
    };
    flag("speakerOpen", designState.speakerOpen, Find<SpeakerWindow>() != nullptr);
    flag("enclosureOpen", designState.enclosureOpen, Find<EnclosureWindow>() != nullptr);
    flag("alignmentOpen", designState.alignmentOpen, Find<ClosedBoxAlignmentGraph>() != nullptr);
    flag("closedResponseOpen", designState.closedResponseOpen,
         Find<ClosedBoxResponseGraph>() != nullptr);
    flag("reflexResponseOpen", designState.reflexResponseOpen,
         Find<BassReflexResponseGraph>() != nullptr);
    flag("portLengthOpen", designState.portLengthOpen, Find<PortLengthGraph>() != nullptr);
    for (DesignWindow* window : OpenWindows())
        if (!window->IsCreated())
            out << "window " << window->windowId << " has no platform window\n";

    if (!Finite(designState.box))
        out << "box values not finite: " << designState.box.Vb << " " << designState.box.fc << " "
            << designState.box.Qtc << " " << designState.box.fb << " " << designState.box.Sb
            << " " << designState.box.portLength << "\n";
    if (!Finite(designState.speaker))
        out << "driver values not finite\n";

    // Only the frame's three pens and its font live beyond an action; stock objects are
    // not counted.
    const platform::GdiStats gdi = platform::GetGdiStats();
    if (gdi.Live() != gdiBase.Live() + 4)
        out << "live drawing objects " << gdi.Live() - gdiBase.Live() << ", not 4\n";
    if (gdi.badDeletes != gdiBase.badDeletes)
        out << "bad deletes of drawing objects: " << gdi.badDeletes - gdiBase.badDeletes << "\n";
    for (platform::HGDIOBJ object : {designState.redPen, designState.greenPen,
                                     designState.gridPen, designState.plotFont})
        if (!platform::IsLiveObject(object))
            out << "a shared drawing object is not live\n";
    return out.str();
}

void MonkeyTest::Step()
{
    // How often each action comes, in the order of the switch below.
    static constexpr int weights[] = {30, 10, 8, 8, 4, 3, 10, 6, 8, 5, 5, 2};
    int total = 0;
    for (int weight : weights)
        total += weight;
    int roll = Pick(total);
    int chosen = 0;
    while (roll >= weights[chosen])
        roll -= weights[chosen++];
    switch (chosen) {
    case 0: TypeIntoField(); break;
    case 1: PressKey(); break;
    case 2: ChooseDriver(); break;
    case 3: ClickSpeakerButton(SpeakerWindow::storeId); break; // store
    case 4: ClickSpeakerButton(SpeakerWindow::removeId); break; // remove
    case 5: Click90dB(); break;
    case 6: OpenWindow(); break;
    case 7: CloseWindow(); break;
    case 8: ClickPlot(); break;
    case 9: Scroll(); break;
    case 10: UseMemory(); break;
    default: Exit(); break;
    }
}
