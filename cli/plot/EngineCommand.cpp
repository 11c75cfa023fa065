#include "cli/plot/EngineCommand.h"

#include "cli/plot/EngineGraphs.h"
#include "cli/plot/EnginePicture.h"
#include "cli/plot/EngineRun.h"
#include "cli/plot/PlotSession.h"
#include "cli/plot/PlotTable.h"
#include "cli/db/ExtrasFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

int RunEngineCommand(const PlotOptions& options)
{
    const EngineRequest& engine = *options.engine;
    const EngineGraphRow& graph = RowOf(engine.graph);
    std::string error;
    // The extended values live beside the database.
    const bool impedance = graph.impedance || options.format == PlotFormat::Zma;
    const bool coil = std::any_of(engine.designs.begin(), engine.designs.end(),
                                  [](const EngineDesign& d) { return d.electricalFull; });
    // Whether a driver has two voice coils is kept there too.
    const bool dualCoils = std::any_of(engine.designs.begin(), engine.designs.end(),
                                       [](const EngineDesign& d) { return d.design.drivers.dualCoil; });
    // The session works in a directory of its own: the path is taken before it starts.
    std::error_code unknown;
    const std::string database = std::filesystem::absolute(options.request.db, unknown).string();
    PlotSession session;
    if (!session.StartWithoutGraph(options.request, error)) {
        std::cerr << "zunda-plot: " << error << "\n";
        return 1;
    }
    // Read while the session holds the store's shared lock, so that the extended values are
    // of the same commit as the database it copied.
    ExtrasFile extras;
    if ((impedance || coil || dualCoils) && !ReadExtrasFile(database, extras, error)) {
        std::cerr << "zunda-plot: " << error << "\n";
        return 1;
    }
    for (const std::string& remark : session.Remarks())
        std::cerr << "zunda-plot: " << remark << "\n";
    const SpeakerRecord commandLineDriver = session.CurrentDriver();
    const std::vector<double> frequencies = sim::LogSweep(engine.f1, engine.f2, engine.points);
    std::vector<EngineResult> results;
    for (const EngineDesign& design : engine.designs) {
        SpeakerRecord driver = commandLineDriver;
        if (design.driver) {
            if (!session.ChooseDriver(*design.driver, error)) {
                std::cerr << "zunda-plot: " << error << "\n";
                return 1;
            }
            driver = session.CurrentDriver();
        }
        const int coilEntry = extras.Find(driver.Name());
        if (!CoilsAgree(design, driver, coilEntry < 0 ? nullptr : &extras.entries[std::size_t(coilEntry)], impedance,
                        error)) {
            std::cerr << "zunda-plot: " << error << "\n";
            return 1;
        }
        EngineResult result;
        const int found = extras.Find(driver.Name());
        if (!RunDesign(design, driver, frequencies, result, error,
                       found < 0 ? nullptr : &extras.entries[std::size_t(found)])) {
            std::cerr << "zunda-plot: " << error << "\n";
            return 1;
        }
        if (impedance) {
            const int entry = extras.Find(driver.Name());
            const DriverExtras none;
            if (!AddImpedance(driver, entry < 0 ? none : extras.entries[std::size_t(entry)], result, error)) {
                std::cerr << "zunda-plot: " << error << "\n";
                return 1;
            }
        }
        // What the maximum output leaves out is said where it is shown.
        if ((graph.limited || (options.format == PlotFormat::Csv && !impedance)) && !result.missing.empty()) {
            std::string names;
            for (const std::string& name : result.missing)
                names += (names.empty() ? "" : ", ") + name;
            std::vector<std::string> ignored;
            const bool anyLeft = !sim::AvailableLimits(result.design, ignored).empty();
            std::cerr << "zunda-plot: note: " << result.label << ": driver \"" << result.driverName
                      << "\" has no " << names << ": "
                      << (anyLeft ? "its limit is left out of the maximum output"
                                  : "no limit is left, the maximum output is empty")
                      << "\n";
        }
        // Near a quarter of its first pipe resonance the vent no longer acts as one lumped
        // mass, which the response assumes.
        if (result.ventResonance > 0 && result.ventResonance < 4 * result.design.box.fb)
            std::cerr << "zunda-plot: warning: " << result.label << ": the vent's first pipe resonance, "
                      << NumberText(result.ventResonance) << " Hz, is below four times the tuning\n";
        if ((graph.limited || graph.ventOnly || (options.format == PlotFormat::Csv && !impedance))
            && result.noVentArea)
            std::cerr << "zunda-plot: note: " << result.label
                      << ": no vent area given (--sb or --vent-diameter): the vent's air speed and its "
                         "limit are left out\n";
        if (graph.ventOnly && !sim::HasVents(result.design.box.kind))
            std::cerr << "zunda-plot: note: " << result.label << " is a "
                      << (result.design.box.kind == sim::BoxKind::Closed ? "closed" : "passive-radiator")
                      << " box: it has no vent\n";
        if (result.startingDesign)
            std::cerr << "zunda-plot: note: " << result.label << ": starting design Vr "
                      << NumberText(result.design.box.Vr) << " l, Vf " << NumberText(result.design.box.Vb)
                      << " l, fb " << NumberText(result.design.box.fb)
                      << " Hz (Dickason's 4th order, no ripple): change it with --vr, --vf and --fb\n";
        results.push_back(std::move(result));
    }
    bool written = false;
    switch (options.format) {
    case PlotFormat::Csv:
        written = WriteText(graph.impedance ? ImpedanceCsv(results) : EngineCsv(results),
                            options.output, error);
        break;
    case PlotFormat::Frd:
        if (!std::isfinite(results.front().points.front().spl)) {
            error = "driver \"" + results.front().driverName + "\" has no sensitivity for a response file";
            break;
        }
        written = WriteText(ResponseFrd(results.front()), options.output, error);
        break;
    case PlotFormat::Zma:
        written = WriteText(ImpedanceZma(results.front()), options.output, error);
        break;
    default:
        written = WriteEnginePicture(results, engine.graph, options.format, options.output, error);
        break;
    }
    if (!written) {
        std::cerr << "zunda-plot: " << error << "\n";
        return 1;
    }
    return 0;
}
