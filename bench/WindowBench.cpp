// The work behind one user action, with the real windows open: the cascade a changed
// driver sets off, one step of the bass-reflex scroll bar, and each graph's Compute alone.

#include "ProgramSession.h"

#include "enclosure/EnclosureWindow.h"
#include "graphs/BassReflexResponseGraph.h"
#include "graphs/ClosedBoxAlignmentGraph.h"
#include "graphs/ClosedBoxResponseGraph.h"
#include "graphs/PortLengthGraph.h"
#include "platform/Messages.h"
#include "platform/testing/Inside.h"
#include "resources/ProgramResources.h"
#include "speaker/SpeakerWindow.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <string>

#include <initializer_list>

namespace {

/// A few drivers that suit a vented box, so that every graph draws its curves.
const std::string& SmallDatabase()
{
    static const std::string bytes = DatabaseOf(3);
    return bytes;
}

/// Starts the program and opens the windows of the commands, as the menu does.
bool StartWith(ProgramSession& session, std::initializer_list<int> commands)
{
    if (!session.Start())
        return false;
    for (int command : commands)
        session.Open(command);
    session.Settle();
    return session.frame->Children().size() == commands.size() + 1;
}

/// The speaker window of a program started with all six windows open; null, and the
/// benchmark skipped, when they did not open.
SpeakerWindow* SpeakerWithAllWindows(benchmark::State& state, ProgramSession& session)
{
    if (!StartWith(session, {cmEnclosure, cmAlignmentGraph, cmClosedResponse,
                             cmReflexResponse, cmPortLength})) {
        state.SkipWithError("the program did not open its six windows");
        return nullptr;
    }
    return session.Find<SpeakerWindow>();
}

void AnnounceChange(benchmark::State& state)
{
    ProgramSession session(SmallDatabase());
    SpeakerWindow* speaker = SpeakerWithAllWindows(state, session);
    if (!speaker)
        return;
    for (auto _ : state)
        speaker->AnnounceChange();
}
BENCHMARK(AnnounceChange)->Name("Cascade/AnnounceChange")->Unit(benchmark::kMicrosecond);

// What leaving an edited field of the speaker window costs: Apply, then the cascade.
void FieldCommit(benchmark::State& state)
{
    ProgramSession session(SmallDatabase());
    SpeakerWindow* speaker = SpeakerWithAllWindows(state, session);
    if (!speaker)
        return;
    for (auto _ : state)
        speaker->parameterFields[0]->NotifyParent(platform::EN_KILLFOCUS);
}
BENCHMARK(FieldCommit)->Name("Cascade/FieldCommit")->Unit(benchmark::kMicrosecond);

// The cascade and then Qt bringing every changed widget onto the (offscreen) screen.
void AnnounceChangeOnScreen(benchmark::State& state)
{
    ProgramSession session(SmallDatabase());
    SpeakerWindow* speaker = SpeakerWithAllWindows(state, session);
    if (!speaker)
        return;
    for (auto _ : state) {
        speaker->AnnounceChange();
        session.Settle();
    }
}
BENCHMARK(AnnounceChangeOnScreen)
    ->Name("Cascade/AnnounceChangeOnScreen")
    ->Unit(benchmark::kMicrosecond);

// One line step of the alignment-factor scroll bar through the real QScrollBar action, to
// and fro, so that every step changes the design.
void ScrollStep(benchmark::State& state, bool onScreen)
{
    ProgramSession session(SmallDatabase());
    if (!StartWith(session, {cmClosedResponse, cmReflexResponse, cmPortLength})) {
        state.SkipWithError("the program did not open the three graphs");
        return;
    }
    auto* graph = session.Find<BassReflexResponseGraph>();
    auto* bar = qobject_cast<QScrollBar*>(platform::inside::TopWidget(*graph->factorScrollBar));
    if (!bar) {
        state.SkipWithError("no scroll bar");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd
                                   : QAbstractSlider::SliderSingleStepSub);
        forward = !forward;
        if (onScreen)
            session.Settle();
    }
}
BENCHMARK_CAPTURE(ScrollStep, Step, false)
    ->Name("Scroll/ReflexFactorStep")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScrollStep, OnScreen, true)
    ->Name("Scroll/ReflexFactorStepOnScreen")
    ->Unit(benchmark::kMicrosecond);

// Compute alone, with only its graph (and the speaker window) open.
template <class Graph>
void Compute(benchmark::State& state, int command)
{
    ProgramSession session(SmallDatabase());
    if (!StartWith(session, {command})) {
        state.SkipWithError("the graph did not open");
        return;
    }
    Graph* graph = session.Find<Graph>();
    for (auto _ : state) {
        graph->Compute();
        benchmark::ClobberMemory();
    }
}

// Redraw alone, into the graph's canvas: where the cascade's time goes.
template <class Graph>
void Redraw(benchmark::State& state, int command)
{
    ProgramSession session(SmallDatabase());
    if (!StartWith(session, {command})) {
        state.SkipWithError("the graph did not open");
        return;
    }
    Graph* graph = session.Find<Graph>();
    for (auto _ : state)
        graph->Redraw();
}
// One benchmark per graph: Compute alone, then Redraw alone.
template <class Graph>
void RegisterGraph(const std::string& name, int command)
{
    benchmark::RegisterBenchmark(("Compute/" + name).c_str(), Compute<Graph>, command)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Redraw/" + name).c_str(), Redraw<Graph>, command)
        ->Unit(benchmark::kMicrosecond);
}

const bool graphsRegistered = [] {
    RegisterGraph<ClosedBoxAlignmentGraph>("ClosedBoxAlignmentGraph", cmAlignmentGraph);
    RegisterGraph<ClosedBoxResponseGraph>("ClosedBoxResponseGraph", cmClosedResponse);
    RegisterGraph<BassReflexResponseGraph>("BassReflexResponseGraph", cmReflexResponse);
    RegisterGraph<PortLengthGraph>("PortLengthGraph", cmPortLength);
    return true;
}();

} // namespace
