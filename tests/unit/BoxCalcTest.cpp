#include "enclosure/BoxCalc.h"

#include "speaker/DesignState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BoxCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        designState = DesignState{};
        designState.speaker.fs = 22;
        designState.speaker.Qts = 0.34f;
        designState.speaker.Vas = 203;
        designState.box.Sb = 24;
    }
};

TEST_F(BoxCalcTest, BoxOfVasRaisesResonanceAndQBySqrtTwo)
{
    designState.box.Vb = 203;
    designState.box.fb = 31;
    designState.box.portLength = 7;
    CalcClosedBox();
    EXPECT_EQ(designState.box.fc, float(22.0 * std::sqrt(2.0)));
    EXPECT_EQ(designState.box.Qtc, float(double(0.34f) * std::sqrt(2.0)));
    EXPECT_EQ(designState.box.Vb, 203.0f);
    EXPECT_EQ(designState.box.fb, 31.0f);
    EXPECT_EQ(designState.box.portLength, 7.0f);
}

TEST_F(BoxCalcTest, SelectBoxVolumeUpdatesEveryDependentValue)
{
    designState.box.fb = 80; // an earlier entry is overwritten
    SelectBoxVolume(50);
    const BoxValues& box = designState.box;
    EXPECT_EQ(box.Vb, 50.0f);
    EXPECT_NEAR(box.fc, 49.49, 0.005);
    EXPECT_NEAR(box.Qtc, 0.7648, 0.00005);
    // Qtc is above 0.7, so the tuning is 0.6 fc.
    EXPECT_EQ(box.fb, float(0.6 * box.fc));
    EXPECT_NEAR(box.fb, 29.69, 0.005);
    EXPECT_NEAR(box.portLength, 11.78, 0.005);
    EXPECT_EQ(box.Sb, 24.0f);
}

TEST_F(BoxCalcTest, SelectBoxVolumeRoundsTheFactorFirst)
{
    // At these volumes the float factor and the double factor give different last bits;
    // the alignment graph's click must use the float one.
    for (float V : {20.75f, 21.25f, 22.0f}) {
        SCOPED_TRACE(V);
        const float s = float(std::sqrt(203.0 / V + 1.0));
        SelectBoxVolume(V);
        const float selectedFc = designState.box.fc;
        const float selectedQtc = designState.box.Qtc;
        EXPECT_EQ(selectedFc, float(double(s) * 22.0f));
        EXPECT_EQ(selectedQtc, float(double(s) * 0.34f));
        CalcClosedBox();
        EXPECT_TRUE(designState.box.fc != selectedFc || designState.box.Qtc != selectedQtc);
    }
}

TEST_F(BoxCalcTest, LargeBoxGivesNegativePortLength)
{
    SelectBoxVolume(5000);
    EXPECT_LT(designState.box.portLength, 0.0f);
    EXPECT_LT(CalcPortLength(24, 30, 1000), 0.0);
    EXPECT_LT(CalcPortLength(24, 500, 50), 0.0);
}

TEST(ReflexTuning, ThresholdComparesTheWidenedQ)
{
    struct Case {
        double Qtc;
        double factor;
    } const cases[] = {
        {0.5, 0.75},
        {double(0.7f), 0.75}, // 0.699999988, below the limit
        {0.7, 0.6},
        {0.7000001, 0.6},
        {1.2, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Qtc);
        EXPECT_EQ(ReflexTuning(40, c.Qtc), c.factor * 40);
    }
}

} // namespace
