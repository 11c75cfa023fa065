#pragma once
// What the studio writes: the graph as zunda-plot draws it, the engine's table, the curve
// files of crossover programs, and the box of the selected design by zunda-box. Each goes
// through the companion's own writer, so that the files are theirs byte for byte.

#include "cli/plot/EngineRequest.h"
#include "studio/DesignCurves.h"

#include <QStringList>

#include <string>
#include <vector>

/// The worked results of the designs that have one on the graph, in order: a driver in free
/// air has only its impedance.
std::vector<EngineResult> Results(const std::vector<WorkedDesign>& worked, EngineGraph graph);

/// PNG, SVG or PDF by the file's extension: zunda-plot's picture of the graph.
bool ExportPicture(const std::vector<WorkedDesign>& worked, EngineGraph graph, const std::string& path,
                   std::string& error);
/// The engine's table of every design (the impedance table on the impedance graph).
bool ExportTable(const std::vector<WorkedDesign>& worked, EngineGraph graph, const std::string& path,
                 std::string& error);
/// The selected design's response (.frd) or impedance (.zma).
bool ExportCurve(const WorkedDesign& worked, bool impedance, const std::string& path, std::string& error);

/// zunda-box's command line for the design's box on the database.
QStringList BoxArguments(const StudioDesign& design, const std::string& database);
/// Runs zunda-box in-process; its exit status, with what it printed.
int RunBox(const QStringList& arguments, std::string& out, std::string& err);
