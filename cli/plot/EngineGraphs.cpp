#include "cli/plot/EngineGraphs.h"

#include <cmath>
#include <cstdlib>

namespace {

template <double sim::Point::*member> double PointValue(const EngineResult& result, std::size_t i)
{
    return result.points[i].*member;
}

double ImpedanceMagnitude(const EngineResult& result, std::size_t i)
{
    return i < result.impedance.size() ? std::abs(result.impedance[i]) : sim::notKnown;
}

// name, title, axis, scale, quantity, says the drive, limited, vent only, impedance.
constexpr EngineGraphRow rows[] = {
    {EngineGraph::Spl, "spl", "Sound pressure at 1 m", "p [dB]", AxisScale::Levels, PointValue<&sim::Point::spl>,
     true, false, false, false},
    {EngineGraph::Excursion, "excursion", "Cone excursion, peak", "x [mm]", AxisScale::FromZero,
     PointValue<&sim::Point::excursion>, true, false, false, false},
    {EngineGraph::VentSpeed, "vent-speed", "Air speed in the vent, peak", "v [m/s]", AxisScale::FromZero,
     PointValue<&sim::Point::ventSpeed>, true, false, true, false},
    {EngineGraph::MaxSpl, "max-spl", "Maximum sound pressure at 1 m", "p max [dB]", AxisScale::Levels,
     PointValue<&sim::Point::maxSpl>, false, true, false, false},
    {EngineGraph::MaxPower, "max-power", "Drive at the first limit", "P max [W]", AxisScale::Logarithmic,
     PointValue<&sim::Point::maxPower>, false, true, false, false},
    {EngineGraph::GroupDelay, "group-delay", "Group delay", "tau [ms]", AxisScale::FromZero,
     PointValue<&sim::Point::groupDelay>, false, false, false, false},
    {EngineGraph::Impedance, "impedance", "Impedance at the terminals (dashed: phase)", "|Z| [ohm]",
     AxisScale::FromZero, ImpedanceMagnitude, false, false, false, true},
};

} // namespace

std::span<const EngineGraphRow> EngineGraphs() { return rows; }

const EngineGraphRow& RowOf(EngineGraph graph)
{
    for (const EngineGraphRow& row : rows)
        if (row.graph == graph)
            return row;
    // Every graph has its row above; one without is a fault of this file.
    std::abort();
}

bool ParseEngineGraph(const std::string& name, EngineGraph& graph)
{
    for (const EngineGraphRow& row : rows)
        if (name == row.name) {
            graph = row.graph;
            return true;
        }
    return false;
}

std::string EngineGraphNames(std::string_view separator, std::string_view lastSeparator, bool withImpedance)
{
    std::vector<std::string_view> names;
    for (const EngineGraphRow& row : rows)
        if (withImpedance || !row.impedance)
            names.push_back(row.name);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? lastSeparator : separator;
        text += names[i];
    }
    return text;
}
