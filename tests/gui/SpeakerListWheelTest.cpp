// The mouse wheel over the driver list: a wheel that only passes over the list leaves the
// driver and the design alone; once the list has the focus, the wheel chooses as keys do.
#include "SpeakerFixture.h"

#include <QApplication>
#include <QWheelEvent>

namespace {

class SpeakerListWheelTest : public SpeakerTest {
protected:
    std::string Selected() const { return U8(speaker->speakerList->GetText()); }

    /// One notch of a wheel turned towards the user, over the middle of the list.
    void WheelDown()
    {
        QWidget* list = Widget(*speaker->speakerList);
        const QPointF inside(list->width() / 2.0, list->height() / 2.0);
        QWheelEvent wheel(inside, list->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        QApplication::processEvents();
    }
};

TEST_F(SpeakerListWheelTest, WheelChoosesADriverOnlyWhileTheListHasTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(Start(DriversCAB()));
    OpenProbe(1);
    // The focus in the name field, as after the user clicked into it.
    QWidget* name = Widget(*speaker->nameField);
    name->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(name->hasFocus());
    notices.clear();

    WheelDown();
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(CurrentName(), "A");
    EXPECT_FLOAT_EQ(designState.speaker.fs, 22.0f);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(name->hasFocus()); // the wheel took no focus either

    QWidget* list = Widget(*speaker->speakerList);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    notices.clear(); // the name field's loss of focus commits it, as any other would
    WheelDown();
    EXPECT_EQ(Selected(), "B");
    EXPECT_EQ(CurrentName(), "B");
    EXPECT_FLOAT_EQ(designState.speaker.fs, 40.0f);
    EXPECT_EQ(notices, announceWithoutReflex);
}

} // namespace
