#include "studio/DesignCurves.h"

#include "cli/plot/EngineGraphs.h"

#include <cmath>
#include <complex>
#include <numbers>

std::vector<double> StudioSweep()
{
    const EngineRequest defaults;
    return sim::LogSweep(defaults.f1, defaults.f2, defaults.points);
}

WorkedDesign WorkDesign(const StudioDesign& design, const DriverStore& store,
                        const std::vector<double>& frequencies)
{
    WorkedDesign worked;
    EngineDesign engine;
    if (!ToEngineDesign(design, engine, worked.problem))
        return worked;
    const StudioDriver* driver = design.driver.empty() ? nullptr : store.Find(design.driver);
    if (!driver) {
        worked.problem = design.driver.empty() ? "no driver chosen"
                                               : "no driver named \"" + design.driver + "\" in " + store.Database();
        return worked;
    }
    if (!RunDesign(engine, driver->record, frequencies, worked.result, worked.problem))
        return worked;
    worked.ok = true;
    EngineResult withImpedance = worked.result;
    if (AddImpedance(driver->record, store.ExtrasOf(design.driver), withImpedance, worked.impedanceProblem))
        worked.result = std::move(withImpedance);
    return worked;
}

double GraphValue(const EngineResult& r, std::size_t i, EngineGraph graph)
{
    // The quantity of zunda-plot's own table of graphs, so that a curve here is its curve.
    return RowOf(graph).quantity(r, i);
}

std::optional<double> LimitOf(const sim::Design& d, EngineGraph graph)
{
    switch (graph) {
    case EngineGraph::Excursion:
        if (sim::Known(d.driver.Xmax))
            return d.driver.Xmax;
        break;
    case EngineGraph::MaxPower:
        if (sim::Known(d.driver.Pmax))
            return d.driver.Pmax;
        break;
    case EngineGraph::VentSpeed:
        if (d.box.kind == sim::BoxKind::Vented)
            return d.ventLimit;
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<PlotCurve> CurveOf(const WorkedDesign& worked, EngineGraph graph, const QColor& colour)
{
    if (!worked.ok || (graph == EngineGraph::Impedance && worked.result.impedance.empty()))
        return std::nullopt;
    // A driver that no box holds has an impedance, and nothing else the engine draws.
    if (worked.result.freeAir && graph != EngineGraph::Impedance)
        return std::nullopt;
    const EngineResult& r = worked.result;
    PlotCurve curve;
    curve.label = QString::fromStdString(r.label);
    curve.colour = colour;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        curve.f.push_back(r.points[i].f);
        curve.value.push_back(GraphValue(r, i, graph));
        if (graph == EngineGraph::Impedance)
            curve.phase.push_back(std::arg(r.impedance[i]) * 180.0 / std::numbers::pi);
    }
    curve.f3 = r.cutoffs.f3;
    curve.limit = LimitOf(r.design, graph);
    return curve;
}
