// The frame, its menu, the About box, exit, notices and the system-command filter.
#include "ProgramFixture.h"

#include "resources/ProgramResources.h"

#include <QMenu>
#include <QMenuBar>

using platform::MessageBoxRecord;

TEST_F(ProgramTest, AboutBoxShowsFourLinesAnEmptyLineAndAClosingLine)
{
    ChooseMenu(cmAbout);
    ASSERT_EQ(boxes.size(), 1u);
    const MessageBoxRecord& box = boxes[0];
    EXPECT_EQ(box.owner, frame);
    EXPECT_EQ(U8(box.title), "Zunda v2.0");
    EXPECT_EQ(box.flags, platform::MB_ICONINFORMATION | platform::MB_OK);
    EXPECT_EQ(U8(box.text), "Zunda 2.0\nNávrh ozvučnic:\nuzavřený box\na bassreflex\n\nVolně k užití.");
}
