// The driver window driven by real keys and clicks: start, painting, typed values and the
// notices that follow, the 90 dB box, the code word and a failed save at exit.
#include "SpeakerFixture.h"

#include <cstring>

#include "core/NumberText.h"
#include "platform/Canvas.h"
#include "files/testing/Faults.h"

#include <QPalette>

#include <cmath>

using platform::MessageBoxRecord;

namespace {

class SpeakerWindowTest : public SpeakerTest {
protected:
    FieldEdit& Param(int index) { return *speaker->parameterFields[std::size_t(index)]; }
    std::string Count() const { return TextOf(*speaker->countText); }
    static bool WholeTextSelected(const platform::Edit& field)
    {
        int start = -1, end = -1;
        field.GetSelection(start, end);
        return start == 0 && end == int(field.GetText().size()) && end > 0;
    }
};

TEST_F(SpeakerWindowTest, StartShowsTheAlphabeticallyFirstDriverNotTheFirstRecord)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(DatabaseNames(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(CurrentName(), "A");
    const char* const shown[] = {"A", " 22.00", " 0.34", "203.0", "100.0", " 90.0", " 6.70",
                                 " 8.0", "  490", " 5.0"};
    EXPECT_EQ(TextOf(*speaker->nameField), shown[0]);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(TextOf(Param(i)), shown[i + 1]) << i;
    EXPECT_EQ(Count(), "Počet položek: 3");
    EXPECT_EQ(speaker->windowId, cmSpeaker);
    EXPECT_EQ(speaker->closable, 0);
    EXPECT_EQ(designState.speakerOpen, 1);
    EXPECT_EQ(U8(speaker->GetTitle()), "Parametry reproduktoru");
    EXPECT_EQ(speaker->ClientWidth(), 304);
    EXPECT_EQ(speaker->ClientHeight(), 374);
}

TEST_F(SpeakerWindowTest, LabelsArePaintedAndTextControlsShowTheWindowGrey)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    speaker->Invalidate();
    QWidget* client = Client(*speaker);
    client->repaint();
    const platform::Canvas& canvas = *speaker->ClientCanvas();
    const platform::Colour grey = platform::RGB(192, 192, 192);
    // Where each text starts (the units too): something is drawn there, and the
    // text background is left transparent.
    const int starts[][2] = {{10, 40}, {10, 73}, {10, 103}, {10, 133}, {10, 163}, {10, 193},
                             {10, 223}, {10, 253}, {10, 283}, {10, 313}, {260, 73}, {260, 103},
                             {260, 133}, {260, 163}, {260, 193}, {260, 223}, {260, 253},
                             {260, 283}, {280, 280}, {260, 313}};
    for (const auto& at : starts) {
        int ink = 0;
        for (int y = at[1]; y < at[1] + 13; ++y)
            for (int x = at[0]; x < at[0] + 8; ++x)
                ink += canvas.Pixel(x, y) != grey;
        EXPECT_GT(ink, 0) << at[0] << "," << at[1];
        EXPECT_LT(ink, 8 * 13) << at[0] << "," << at[1];
    }
    EXPECT_EQ(canvas.Pixel(5, 5), grey);
    for (platform::Window* control : {static_cast<platform::Window*>(speaker->countText),
                                      static_cast<platform::Window*>(speaker->use90dBBox),
                                      static_cast<platform::Window*>(&ButtonOf(SpeakerWindow::storeId))})
        EXPECT_EQ(Widget(*control)->palette().color(QPalette::Window), QColor(192, 192, 192));
}

struct EntryCase {
    int field;           ///< 0..8, the parameter; -1 the name
    const char* typed;   ///< null: the field is left without a change
    const char* shown;
    float stored;
};

TEST_F(SpeakerWindowTest, LeavingAFieldTakesWhatIsValidRestoresTheRestAndAlwaysNotifies)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    OpenProbe(1);
    const EntryCase cases[] = {
        {0, "250", " 22.00", 22},     // beyond 200: the stored value comes back
        {0, "199.99", "199.99", 199.99f},
        {3, "0.1", "  0.1", 0.1f},    // the float of 0.1 lies above 0.1
        {8, "0.01", " 5.0", 5},       // ... and that of 0.01 below it
        {7, "9999", " 9999", 9999},
        {2, "1,5", "203.0", 203},
        {1, nullptr, " 0.34", 0.34f}, // unchanged, yet applied and announced
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(unchanged)");
        FieldEdit& field = Param(c.field);
        if (c.typed)
            Type(field, c.typed, Qt::Key_unknown);
        else
            Click(field);
        notices.clear();
        Key(field, Qt::Key_Tab);
        EXPECT_EQ(TextOf(field), c.shown);
        EXPECT_FLOAT_EQ(ParamField(designState.speaker, allParams[std::size_t(c.field)]), c.stored);
        EXPECT_EQ(notices, announceWithoutReflex);
        FieldEdit& next = c.field == 8 ? *speaker->nameField : Param(c.field + 1);
        EXPECT_TRUE(next.HasFocus());
        EXPECT_TRUE(WholeTextSelected(next));
    }
}

TEST_F(SpeakerWindowTest, ClosedBoxIsWorkedOutHereOnlyWithoutTheBassReflexGraph)
{
    for (std::int16_t probeId : {std::int16_t(1), cmReflexResponse}) {
        SCOPED_TRACE(probeId);
        ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
        OpenProbe(probeId);
        designState.box.fc = 0;
        designState.box.Qtc = 0;
        notices.clear();
        Type(Param(2), "100"); // Vas
        if (probeId == cmReflexResponse) {
            EXPECT_EQ(notices, (std::vector<std::string>{"P sees 111/-2/0", "P sees 113/-2/0",
                                                         "P recalc", "P sees 112/-2/0",
                                                         "P sees 114/-2/0"}));
            EXPECT_EQ(designState.box.fc, 0.0f);
        } else {
            EXPECT_EQ(notices, announceWithoutReflex);
            // fs 22, Qts 0.34, Vas 100 in the unchanged 50 litres.
            EXPECT_NEAR(designState.box.Qtc, 0.34 * std::sqrt(3.0), 1e-5);
            EXPECT_NEAR(designState.box.fc, 22 * std::sqrt(3.0), 1e-4);
        }
        StopProgram();
        notices.clear();
    }
}

TEST_F(SpeakerWindowTest, NinetyDecibelBoxFollowsItsMarkAndNotifies)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    OpenProbe(1);
    EXPECT_EQ(designState.use90dB, 0);
    for (int expected : {1, 0, 1}) {
        notices.clear();
        Click(*speaker->use90dBBox);
        EXPECT_EQ(designState.use90dB, expected);
        EXPECT_EQ(speaker->use90dBBox->GetCheck(), expected);
        EXPECT_EQ(notices, announceWithoutReflex);
    }
    StopProgram();
    EXPECT_EQ(designState.use90dB, 0);
    EXPECT_EQ(designState.speakerOpen, 0);
}

// The actions a program host takes are the user's: a driver chosen by name is the one the
// list gives, told as the list tells it; the 90 dB box ticked is a click, and ticking a
// ticked box does nothing.
TEST_F(SpeakerWindowTest, DriverAndNinetyDecibelsSetFromOutsideAreTheUsersChoices)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    OpenProbe(1);
    notices.clear();
    Key(*speaker->speakerList, Qt::Key_Down); // A to B
    const SpeakerRecord byHand = designState.speaker;
    const std::vector<std::string> toldByHand = notices;
    ASSERT_EQ(TextOf(*speaker->nameField), "B");

    Key(*speaker->speakerList, Qt::Key_Up);
    notices.clear();
    EXPECT_TRUE(speaker->ChooseDriver("b"));
    EXPECT_EQ(std::memcmp(&designState.speaker, &byHand, sizeof byHand), 0);
    EXPECT_EQ(speaker->speakerList->GetText(), "B");
    EXPECT_EQ(notices, toldByHand);

    notices.clear();
    EXPECT_FALSE(speaker->ChooseDriver("D"));
    EXPECT_EQ(speaker->speakerList->GetText(), "B");
    EXPECT_TRUE(notices.empty());

    speaker->SetUse90dB(true);
    EXPECT_EQ(designState.use90dB, 1);
    EXPECT_EQ(speaker->use90dBBox->GetCheck(), 1);
    EXPECT_EQ(notices, announceWithoutReflex);
    notices.clear();
    speaker->SetUse90dB(true);
    EXPECT_TRUE(notices.empty());
    speaker->SetUse90dB(false);
    EXPECT_EQ(designState.use90dB, 0);
    EXPECT_EQ(notices, announceWithoutReflex);
}

TEST_F(SpeakerWindowTest, CodeWordInXmaxShowsTheHiddenBoxAndThenXmax)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    Type(Param(8), "ZVUK42"); // the letter case counts
    EXPECT_TRUE(boxes.empty());
    Type(Param(8), "zvuk42");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].flags, platform::MB_ICONEXCLAMATION | platform::MB_OK);
    EXPECT_EQ(QString::fromStdString(U8(boxes[0].text)).size(), 24);
    EXPECT_EQ(QString::fromStdString(U8(boxes[0].title)).size(), 16);
    EXPECT_EQ(TextOf(Param(8)), " 5.0");
    EXPECT_FLOAT_EQ(designState.speaker.Xmax, 5.0f);
}

TEST(SpeakerWindowRestoreText, AddsThreeToEveryByteUpToTheTerminator)
{
    char text[] = "wsrh1/\xFE\xFD";
    SpeakerWindow::RestoreText(text);
    EXPECT_EQ(std::string(text), "zvuk42\x01");
    char empty[] = "";
    SpeakerWindow::RestoreText(empty);
    EXPECT_EQ(empty[0], '\0');
}

TEST_F(SpeakerWindowTest, FailedSaveAtExitLetsTheUserGoOnOrEnd)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    Type(*speaker->nameField, "NOVÝ");
    Click(ButtonOf(SpeakerWindow::storeId));
    files::SetFileFaultHook([](files::FileOp op) { return op == files::FileOp::Create; });
    answers = {platform::IDCANCEL};
    ChooseMenu(cmExit);
    ASSERT_NO_FATAL_FAILURE(ExpectCannotSaveBox("Chyba při zápisu souboru data.z20 (kód 5)."));
    EXPECT_EQ(boxes[0].owner, speaker);
    EXPECT_FALSE(platform::QuitPosted());
    EXPECT_EQ(Find<SpeakerWindow>(), speaker);

    // The next close saves again; now it works and nobody is asked.
    files::SetFileFaultHook({});
    ChooseMenu(cmExit);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(platform::QuitPosted());
    EXPECT_EQ(FileBytes(), DriversCAB() + RecordBytes(Ansi("NOVÝ")));
}

TEST_F(SpeakerWindowTest, FailedSaveAnsweredWithOkEndsWithoutSaving)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    Click(ButtonOf(SpeakerWindow::removeId));
    files::SetFileFaultHook([](files::FileOp op) { return op == files::FileOp::Rename; });
    boxes.clear();
    ChooseMenu(cmExit);
    ASSERT_NO_FATAL_FAILURE(ExpectCannotSaveBox("Chyba při zápisu souboru data.z20 (kód 5)."));
    EXPECT_TRUE(platform::QuitPosted());
    EXPECT_EQ(FileBytes(), DriversCAB());
}

} // namespace
