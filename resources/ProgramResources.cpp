#include "resources/ProgramResources.h"

#include "platform/Resources.h"
#include "resources/Texts.h"

#include "resources/icon1.xpm"
#include "resources/icon2.xpm"

void RegisterProgramResources()
{
    using platform::MenuItem;
    platform::RegisterMenu(
        "hlmenu",
        {
            MenuItem{text::menuObject, 0,
                     {MenuItem{text::menuSpeaker, cmSpeaker, {}},
                      MenuItem{text::menuEnclosure, cmEnclosure, {}}}},
            MenuItem{text::menuGraphs, 0,
                     {MenuItem{text::menuAlignment, cmAlignmentGraph, {}},
                      MenuItem{text::menuClosedResponse, cmClosedResponse, {}},
                      MenuItem{text::menuReflexResponse, cmReflexResponse, {}},
                      MenuItem{text::menuPortLength, cmPortLength, {}}}},
            MenuItem{text::menuAbout, cmAbout, {}},
            MenuItem{text::menuExit, cmExit, {}},
        });
    platform::RegisterIcon("icon1", icon1_xpm);
    platform::RegisterIcon("icon2", icon2_xpm);
}
