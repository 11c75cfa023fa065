// The design engine: a whole sweep of each kind of box with two filters in front, every
// quantity at every frequency and the cutoffs, as zunda-plot works out one design.

#include "core/sim/Design.h"
#include "core/sim/DriverArray.h"

#include <benchmark/benchmark.h>

namespace {

sim::Design BenchDesign(sim::BoxKind kind)
{
    sim::Design design;
    design.driver = {33, 0.34, 39, 80, 88, 8, 130, 3};
    design.box = {sim::BoxKind::Vented, 20, 38, 20, 1, 7};
    design.box.kind = kind;
    design.filters.highPasses = {{20, 0.7071}, {20, 0.7071}};
    switch (kind) {
    case sim::BoxKind::PassiveRadiator:
        design.box.radiator = {200, 60, 0.4, 0, 10, 8, 20, 2};
        break;
    case sim::BoxKind::Bandpass4:
    case sim::BoxKind::Bandpass6:
        design.box.Vr = 15;
        design.box.fr = 30;
        design.box.rearSb = 15;
        design.box.fb = 70;
        break;
    case sim::BoxKind::Closed:
    case sim::BoxKind::Vented:
        break;
    }
    return design;
}

void BM_EngineSweep(benchmark::State& state, sim::Design design)
{
    const std::vector<double> frequencies = sim::LogSweep(10, 1000, 200);
    for (auto _ : state) {
        std::vector<sim::Point> points = sim::Simulate(design, frequencies);
        sim::Cutoffs cutoffs = sim::FindCutoffs(design, frequencies);
        benchmark::DoNotOptimize(points.data());
        benchmark::DoNotOptimize(cutoffs);
    }
}

// The vented box keeps its old name, so that figures stay comparable from run to run.
BENCHMARK_CAPTURE(BM_EngineSweep, vented, BenchDesign(sim::BoxKind::Vented))->Name("BM_EngineSweep")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EngineSweep, closed, BenchDesign(sim::BoxKind::Closed))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EngineSweep, passive_radiator, BenchDesign(sim::BoxKind::PassiveRadiator))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EngineSweep, bandpass4, BenchDesign(sim::BoxKind::Bandpass4))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EngineSweep, bandpass6, BenchDesign(sim::BoxKind::Bandpass6))->Unit(benchmark::kMicrosecond);

sim::Design ArrayDesign()
{
    sim::Design design = BenchDesign(sim::BoxKind::Closed);
    design.drivers = {2, sim::Wiring::Series, true};
    design.driver = sim::ArrayDriver(design.driver, design.drivers);
    return design;
}
BENCHMARK_CAPTURE(BM_EngineSweep, isobaric_array, ArrayDesign())->Unit(benchmark::kMicrosecond);

} // namespace
