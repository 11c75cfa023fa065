#pragma once
// What the engine makes of the studio's designs, and the curves a graph draws of them:
// the same values zunda-plot's pictures and tables draw, the same limits.

#include "cli/plot/EngineRun.h"
#include "studio/DriverStore.h"
#include "studio/StudioDesign.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string>
#include <vector>

/// The frequencies every graph of the studio is drawn at: zunda-plot's own default sweep.
std::vector<double> StudioSweep();

struct WorkedDesign {
    bool ok = false;
    std::string problem;          ///< why there is no result, in words
    EngineResult result;
    std::string impedanceProblem; ///< why the impedance is missing, where it is
};

/// Works the design out for its driver in the store, the impedance with it where the
/// driver's extended values allow.
WorkedDesign WorkDesign(const StudioDesign& design, const DriverStore& store,
                        const std::vector<double>& frequencies);

/// One design's curve of one graph: every point the engine gave, NaN where a value does
/// not exist, and what the graph marks beside it.
struct PlotCurve {
    QString label;
    QColor colour;
    std::vector<double> f;      ///< Hz
    std::vector<double> value;  ///< in the graph's unit
    std::vector<double> phase;  ///< degrees, the impedance graph only
    double f3 = 0;              ///< Hz, NaN where the range holds none
    std::optional<double> limit; ///< the design's limit line where the graph has one
};

/// The value a graph draws at one point of a result (|Z| for the impedance).
double GraphValue(const EngineResult& result, std::size_t point, EngineGraph graph);

/// The curve of a worked design, or nullopt where it has nothing to draw on that graph.
std::optional<PlotCurve> CurveOf(const WorkedDesign& worked, EngineGraph graph, const QColor& colour);

/// The limit line of the graph for the design: Xmax for the excursion, Pmax for the most
/// drive, the vent's speed limit for a vented box's air speed.
std::optional<double> LimitOf(const sim::Design& design, EngineGraph graph);
