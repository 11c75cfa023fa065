// All six windows together: a driver change in the speaker window reaches every window in
// the order the speaker window tells them, and windows open, close and open again.
#include "ProbeWindow.h"
#include "tests/support/ProgramFixture.h"

#include "core/BoxCalc.h"
#include "core/Curves.h"
#include "core/NumberText.h"
#include "enclosure/EnclosureWindow.h"
#include "graphs/BassReflexResponseGraph.h"
#include "graphs/ClosedBoxAlignmentGraph.h"
#include "graphs/ClosedBoxResponseGraph.h"
#include "graphs/PortLengthGraph.h"
#include "platform/testing/Faults.h"
#include "resources/ProgramResources.h"
#include "speaker/SpeakerWindow.h"

namespace {

class CascadeTest : public ProgramTest {
protected:
    std::optional<std::string> DatabaseBytes() override { return RecordBytes("ARN-312-00/8"); }

    void OpenAll()
    {
        for (int command : {cmEnclosure, cmAlignmentGraph, cmClosedResponse, cmReflexResponse, cmPortLength})
            ChooseMenu(command);
        QApplication::processEvents();
    }
    static std::string FormatNumberUtf8(float value) { return FormatNumber(value, 5, 1); }
    std::vector<std::string> log;
};

} // namespace

TEST_F(CascadeTest, DriverChangeReachesEveryWindowInTheFixedOrder)
{
    // Older than the graphs, the probe sees each notice before its target clears it.
    auto* probe = new ProbeWindow(frame, 999, &log, "P");
    ASSERT_EQ(frame->CreateChild(probe), probe);
    OpenAll();
    log.clear();
    auto* speaker = Find<SpeakerWindow>();
    ASSERT_NE(speaker, nullptr);

    Type(*speaker->parameterFields[2], "150"); // Vas, then Tab
    EXPECT_EQ(designState.speaker.Vas, 150.0f);

    // The reflex graph's refresh of the enclosure window comes inside its recalculation, so
    // the speaker window sends no refresh of its own.
    const std::vector<std::string> expected = {
        "P sees 111/-2/0", "P sees 113/-2/0", "P sees 123/0/101", "P sees 112/-2/0", "P sees 114/-2/0"};
    EXPECT_EQ(log, expected);

    // Every window shows the new driver.
    const ReflexBox box = DesignReflexBox(22, 0.34f, 150, 24, 2.0f);
    EXPECT_EQ(designState.box.Vb, box.Vb);
    EXPECT_EQ(designState.box.fb, box.fb);
    CurveRows fcRows{}, qtcRows{};
    ASSERT_TRUE(ComputeAlignmentRows(designState.speaker, fcRows, qtcRows));
    EXPECT_EQ(Find<ClosedBoxAlignmentGraph>()->fcRows, fcRows);
    CurveRows spl{};
    ASSERT_TRUE(ComputeClosedSplRows(designState.box.fc, designState.box.Qtc, 90, spl));
    EXPECT_EQ(Find<ClosedBoxResponseGraph>()->splRows, spl);
    PortLengthRows lengths{};
    ASSERT_TRUE(ComputePortLengthRows(designState.box.Vb, designState.box.Sb, lengths));
    EXPECT_EQ(Find<PortLengthGraph>()->lengthRows, lengths);
    EXPECT_EQ(TextOf(*Find<EnclosureWindow>()->fields[0]), FormatNumberUtf8(designState.box.Vb));
}

TEST_F(CascadeTest, WithoutTheReflexGraphTheSpeakerWindowRecomputesTheClosedBox)
{
    ChooseMenu(cmEnclosure);
    auto* speaker = Find<SpeakerWindow>();
    Type(*speaker->parameterFields[0], "30"); // fs
    const float Vb = designState.box.Vb;
    const double s = ClosedBoxFactor(designState.speaker.Vas, Vb);
    EXPECT_EQ(designState.box.fc, float(30.0 * s));
    EXPECT_EQ(designState.box.Qtc, float(0.34f * s));
    EXPECT_EQ(TextOf(*Find<EnclosureWindow>()->fields[1]), FormatNumberUtf8(designState.box.fc));
}

TEST_F(CascadeTest, ClosedWindowsOpenAgainFromTheCurrentDesignAndAFailedOneCanBeRetried)
{
    ChooseMenu(cmEnclosure);
    EnclosureWindow* first = Find<EnclosureWindow>();
    ASSERT_NE(first, nullptr);
    platform::Message close = platform::Message::SysCommand(platform::SC_CLOSE);
    first->Dispatch(close);
    EXPECT_EQ(designState.enclosureOpen, 0);
    EXPECT_EQ(Find<EnclosureWindow>(), nullptr);
    ChooseMenu(cmEnclosure);
    EXPECT_NE(Find<EnclosureWindow>(), nullptr);

    platform::inside::FailWindowCreations(1);
    ChooseMenu(cmPortLength);
    EXPECT_EQ(designState.portLengthOpen, 0);
    EXPECT_EQ(Find<PortLengthGraph>(), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Application Error");
    ChooseMenu(cmPortLength);
    EXPECT_NE(Find<PortLengthGraph>(), nullptr);
    EXPECT_EQ(designState.portLengthOpen, 1);
}
