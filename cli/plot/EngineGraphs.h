#pragma once
// The graphs the design engine draws, as one table: each row names a graph on the command
// line and says what its picture shows (title, axis, scale) and which quantity of a design
// it draws. A new graph is one row here, its quantity in sim::Point, and nothing else.

#include "cli/plot/EngineRequest.h"
#include "cli/plot/EngineRun.h"

#include <span>
#include <string>
#include <string_view>

/// How the value axis of a graph is laid out.
enum class AxisScale {
    Levels,      ///< decibels: 60 dB down from the top curve's decade
    FromZero,    ///< linear from 0 (or the lowest value below it) in steps of 1, 2 or 5
    Logarithmic, ///< whole decades around the values
};

struct EngineGraphRow {
    EngineGraph graph;
    std::string_view name;  ///< on the command line
    std::string_view title; ///< above the plot, and the picture's title
    std::string_view axis;  ///< the value axis, with its unit
    AxisScale scale;
    /// The value the curve of a design draws at its point i; not finite where it has none.
    double (*quantity)(const EngineResult& result, std::size_t i);
    bool saysDrive;   ///< the title names the drive the curves are for
    bool limited;     ///< the maximum output: what it leaves out of the limits is said
    bool ventOnly;    ///< a quantity of the vent: a closed box is said to have none
    bool impedance;   ///< |Z| with its phase: the driver's extended values, a phase axis, no f3
};

/// Every engine graph, in the order of the help.
std::span<const EngineGraphRow> EngineGraphs();
/// The row of a graph.
const EngineGraphRow& RowOf(EngineGraph graph);
/// The engine graph of that name ("spl", "excursion", ...).
bool ParseEngineGraph(const std::string& name, EngineGraph& graph);
/// The names of the engine graphs, parted by separator and the last by lastSeparator;
/// withImpedance false leaves out the graphs of the impedance.
std::string EngineGraphNames(std::string_view separator, std::string_view lastSeparator, bool withImpedance = true);
