#include "shell/ChildFactory.h"

#include "resources/ProgramResources.h"
#include "shell/DesignWindow.h"

#if __has_include("speaker/SpeakerWindow.h")
#include "speaker/SpeakerWindow.h"
#define HAVE_SPEAKER_WINDOW 1
#endif
#if __has_include("enclosure/EnclosureWindow.h")
#include "enclosure/EnclosureWindow.h"
#define HAVE_ENCLOSURE_WINDOW 1
#endif
#if __has_include("graphs/ClosedBoxAlignmentGraph.h")
#include "graphs/ClosedBoxAlignmentGraph.h"
#define HAVE_ALIGNMENT_GRAPH 1
#endif
#if __has_include("graphs/ClosedBoxResponseGraph.h")
#include "graphs/ClosedBoxResponseGraph.h"
#define HAVE_CLOSED_RESPONSE_GRAPH 1
#endif
#if __has_include("graphs/BassReflexResponseGraph.h")
#include "graphs/BassReflexResponseGraph.h"
#define HAVE_REFLEX_RESPONSE_GRAPH 1
#endif
#if __has_include("graphs/PortLengthGraph.h")
#include "graphs/PortLengthGraph.h"
#define HAVE_PORT_LENGTH_GRAPH 1
#endif

DesignWindow* MakeChildWindow(std::int16_t command, platform::Window* frame)
{
    switch (command) {
#ifdef HAVE_SPEAKER_WINDOW
    case cmSpeaker: return new SpeakerWindow(frame);
#endif
#ifdef HAVE_ALIGNMENT_GRAPH
    case cmAlignmentGraph: return new ClosedBoxAlignmentGraph(frame);
#endif
#ifdef HAVE_CLOSED_RESPONSE_GRAPH
    case cmClosedResponse: return new ClosedBoxResponseGraph(frame);
#endif
#ifdef HAVE_ENCLOSURE_WINDOW
    case cmEnclosure: return new EnclosureWindow(frame);
#endif
#ifdef HAVE_REFLEX_RESPONSE_GRAPH
    case cmReflexResponse: return new BassReflexResponseGraph(frame);
#endif
#ifdef HAVE_PORT_LENGTH_GRAPH
    case cmPortLength: return new PortLengthGraph(frame);
#endif
    default: return nullptr;
    }
}
