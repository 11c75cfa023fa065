#include "shell/ChildFactory.h"

#include "enclosure/EnclosureWindow.h"
#include "graphs/BassReflexResponseGraph.h"
#include "graphs/ClosedBoxAlignmentGraph.h"
#include "graphs/ClosedBoxResponseGraph.h"
#include "graphs/PortLengthGraph.h"
#include "resources/ProgramResources.h"
#include "speaker/SpeakerWindow.h"

DesignWindow* MakeChildWindow(std::int16_t command, platform::Window* frame)
{
    switch (command) {
    case cmSpeaker: return new SpeakerWindow(frame);
    case cmAlignmentGraph: return new ClosedBoxAlignmentGraph(frame);
    case cmClosedResponse: return new ClosedBoxResponseGraph(frame);
    case cmEnclosure: return new EnclosureWindow(frame);
    case cmReflexResponse: return new BassReflexResponseGraph(frame);
    case cmPortLength: return new PortLengthGraph(frame);
    default: return nullptr;
    }
}
