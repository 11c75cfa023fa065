#include "studio/StudioExport.h"

#include "cli/box/ZundaBox.h"
#include "cli/plot/EnginePicture.h"
#include "cli/plot/EngineRun.h"
#include "cli/plot/PlotFiles.h"

#include <QFileInfo>

#include <cmath>
#include <sstream>

std::vector<EngineResult> Results(const std::vector<WorkedDesign>& worked, EngineGraph graph)
{
    std::vector<EngineResult> results;
    for (const WorkedDesign& w : worked)
        if (w.ok && (!w.result.freeAir || graph == EngineGraph::Impedance))
            results.push_back(w.result);
    return results;
}

bool ExportPicture(const std::vector<WorkedDesign>& worked, EngineGraph graph, const std::string& path,
                   std::string& error)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    const PlotFormat format = suffix == QLatin1String("svg") ? PlotFormat::Svg
        : suffix == QLatin1String("pdf")                      ? PlotFormat::Pdf
                                                              : PlotFormat::Png;
    std::vector<EngineResult> results = Results(worked, graph);
    if (graph == EngineGraph::Impedance)
        for (const EngineResult& r : results)
            if (r.impedance.empty()) {
                error = "driver \"" + r.driverName + "\" has no extended values for its impedance";
                return false;
            }
    return WriteEnginePicture(results, graph, format, path, error);
}

bool ExportTable(const std::vector<WorkedDesign>& worked, EngineGraph graph, const std::string& path,
                 std::string& error)
{
    const std::vector<EngineResult> results = Results(worked, graph);
    if (results.empty()) {
        error = "nothing to write";
        return false;
    }
    if (graph == EngineGraph::Impedance) {
        for (const EngineResult& r : results)
            if (r.impedance.empty()) {
                error = "driver \"" + r.driverName + "\" has no extended values for its impedance";
                return false;
            }
        return WriteText(ImpedanceCsv(results), path, error);
    }
    return WriteText(EngineCsv(results), path, error);
}

bool ExportCurve(const WorkedDesign& worked, bool impedance, const std::string& path, std::string& error)
{
    if (!worked.ok) {
        error = worked.problem;
        return false;
    }
    if (impedance) {
        if (worked.result.impedance.empty()) {
            error = worked.impedanceProblem;
            return false;
        }
        return WriteText(ImpedanceZma(worked.result), path, error);
    }
    if (worked.result.freeAir) {
        error = "a driver in free air has an impedance and no response";
        return false;
    }
    if (!std::isfinite(worked.result.points.front().spl)) {
        error = "driver \"" + worked.result.driverName + "\" has no sensitivity for a response file";
        return false;
    }
    return WriteText(ResponseFrd(worked.result), path, error);
}

QStringList BoxArguments(const StudioDesign& design, const std::string& database)
{
    QStringList arguments{QStringLiteral("zunda-box"), QStringLiteral("--db"), QString::fromStdString(database)};
    if (!design.driver.empty())
        arguments << QStringLiteral("--driver") << QString::fromStdString(design.driver);
    // The box's own keys are zunda-box's options too; the drive and filters are no part
    // of the carpentry.
    for (const char* key : {"box", "vb", "fb", "sb", "vent-diameter", "vents"})
        if (const auto value = design.Setting(key))
            arguments << QStringLiteral("--") + QLatin1String(key) << QString::fromStdString(*value);
    return arguments;
}

int RunBox(const QStringList& arguments, std::string& out, std::string& err)
{
    std::ostringstream o, e;
    std::vector<std::string> line;
    for (const QString& argument : arguments)
        line.push_back(argument.toStdString());
    const int status = RunZundaBox(line, o, e);
    out = o.str();
    err = e.str();
    return status;
}
