#include "cli/plot/PlotTable.h"

#include "cli/db/NameRules.h"
#include "cli/plot/Limits.h"
#include "core/NumberText.h"
#include "core/PlotRows.h"
#include "text/CodePage.h"

#include <algorithm>
#include <cmath>

namespace {

/// The samples of a graph: the first column and the two curves' values in their units.
struct Samples {
    std::vector<double> x;
    std::vector<double> first;
    std::vector<double> second; ///< empty when the graph draws no second curve
    std::vector<float> relativeSquare; ///< (f / fb)^2 as the bass-reflex graph holds it
};

bool Sample(const PlotDesign& design, Samples& samples)
{
    const SpeakerRecord& driver = design.driver;
    const BoxValues& box = design.box;
    CurveValues first{}, second{};
    // As in the windows, a driver without a usable cone area has no excursion curve.
    bool hasSecond = true;
    switch (design.graph) {
    case PlotGraph::Alignment:
        if (!ComputeAlignmentValues(driver, first, second))
            return false;
        for (int i = 0; i < curveSamples; ++i)
            samples.x.push_back(20 + i);
        break;
    case PlotGraph::Closed:
        if (!ComputeClosedLevelValues(box.fc, box.Qtc, first))
            return false;
        hasSecond = ComputeClosedExcursionValues(box.fc, box.Qtc, driver.Sd, second);
        break;
    case PlotGraph::Reflex:
        if (!ComputeReflexLevelValues(box.fb, driver.fs, design.k, first))
            return false;
        hasSecond = ComputeReflexExcursionValues(box.fb, driver.fs, design.k, driver.Sd, second);
        for (int i = 0; i < curveSamples; ++i) {
            float X = 0;
            RelativeFrequency(i, box.fb, X);
            samples.relativeSquare.push_back(X);
        }
        break;
    case PlotGraph::Port: {
        PortLengthValues length{};
        if (!ComputePortLengthValues(box.Vb, box.Sb, length))
            return false;
        for (int i = 0; i < portLengthSamples; ++i) {
            samples.x.push_back(float(SampleFrequency(i)));
            samples.first.push_back(length[i]);
        }
        return true;
    }
    }
    if (samples.x.empty())
        for (int i = 0; i < curveSamples; ++i)
            samples.x.push_back(SampleFrequency(i));
    samples.first.assign(first.begin(), first.end());
    if (hasSecond)
        samples.second.assign(second.begin(), second.end());
    if (design.graph == PlotGraph::Closed || design.graph == PlotGraph::Reflex)
        for (double& level : samples.first)
            level += design.reference;
    return true;
}

std::string DesignComment(const PlotDesign& design)
{
    const BoxValues& box = design.box;
    // A control character in a name would end the comment line early.
    bool blanked = false;
    std::string text = "# driver " + BlankControls(codepage::AnsiToUtf8(design.driver.Name()), blanked);
    text += "; Vb " + NumberText(box.Vb) + " l; fc " + NumberText(box.fc) + " Hz; Qtc "
        + NumberText(box.Qtc) + "; fb " + NumberText(box.fb) + " Hz; Sb " + NumberText(box.Sb)
        + " cm2; vent length " + NumberText(box.portLength) + " cm";
    // The bass-reflex graph keeps the last vent length that made sense when its design's
    // lies outside the range.
    if (design.graph == PlotGraph::Reflex) {
        const SpeakerRecord& d = design.driver;
        const float L = DesignReflexBox(d.fs, d.Qts, d.Vas, box.Sb, design.k).L;
        if (!PortLengthInRange(L))
            text += " (not this box's: its vent would be " + NumberText(L) + " cm, outside 0.2 to 500 cm)";
    }
    if (design.graph == PlotGraph::Reflex)
        text += "; alignment factor " + NumberText(design.k) + "; fdol " + NumberText(design.fdol)
            + " Hz";
    return text + "\n";
}

const char* Header(PlotGraph graph)
{
    switch (graph) {
    case PlotGraph::Alignment: return "Vb_l,fc_Hz,Qtc";
    case PlotGraph::Port: return "fb_Hz,length_cm";
    default: return "f_Hz,spl_dB,excursion_mm";
    }
}

/// The limit columns of one sample of a response graph, each behind a comma. The
/// excursion curve y is for the drive that gives 97 dB in the passband; at this frequency
/// that drive gives 97 + L, L the response relative to the passband. A limit whose driver
/// value is missing is an empty cell, and so is all that needs it.
std::string LimitCells(const PlotDesign& design, const Samples& samples, std::size_t i)
{
    const SpeakerRecord& driver = design.driver;
    const double level = samples.first[i] - design.reference;
    const bool hasPmax = std::isfinite(driver.Pmax) && driver.Pmax > 0;
    const bool hasXmax = std::isfinite(driver.Xmax) && driver.Xmax > 0 && !samples.second.empty();
    const double atPmax = hasPmax ? SplAtPmax(driver.sensitivity, driver.Pmax, level) : NAN;
    const double excursionMm = samples.second.empty() ? NAN : samples.second[i] * 1000.0;
    const double atXmax = hasXmax ? SplAtXmax(excursionMm, driver.Xmax) + level : NAN;
    const double highest = hasPmax && hasXmax ? std::min(atXmax, atPmax) : NAN;
    std::string cells = "," + NumberText(atXmax) + "," + NumberText(atPmax) + "," + NumberText(highest);
    if (design.graph != PlotGraph::Reflex)
        return cells;
    const double xRms = excursionMm * std::pow(10.0, (highest - 97.0 - level) / 20.0);
    const double v = VentVelocity(samples.x[i], samples.relativeSquare[i], driver.Sd,
                                  design.box.Sb, xRms);
    if (!std::isfinite(v))
        return cells + ",,";
    return cells + "," + NumberText(v) + (v > noisyVentVelocity ? ",1" : ",0");
}

} // namespace

std::string NumberText(double value) { return std::isfinite(value) ? ShortestText(value) : std::string(); }
std::string NumberText(float value) { return std::isfinite(value) ? ShortestText(value) : std::string(); }

std::vector<CurveLine> CurveLines(const PlotDesign& design)
{
    Samples samples;
    if (!Sample(design, samples))
        return {};
    CurveLine red{true, {}};
    CurveLine green{false, {}};
    for (std::size_t i = 0; i < samples.x.size(); ++i) {
        switch (design.graph) {
        case PlotGraph::Alignment:
            red.rowValues.push_back(FcRowValue(samples.first[i]));
            green.rowValues.push_back(QtcRowValue(samples.second[i]));
            break;
        case PlotGraph::Port:
            red.rowValues.push_back(LengthRowValue(samples.first[i]));
            break;
        default:
            red.rowValues.push_back(SplRowValue(samples.first[i]));
            if (!samples.second.empty())
                green.rowValues.push_back(ExcursionRowValue(samples.second[i]));
            break;
        }
    }
    if (green.rowValues.empty())
        return {red};
    return {red, green};
}

std::string CsvTable(const PlotDesign& design, bool limits)
{
    Samples samples;
    std::string text = DesignComment(design);
    text += Header(design.graph);
    const bool withLimits =
        limits && (design.graph == PlotGraph::Closed || design.graph == PlotGraph::Reflex);
    if (withLimits)
        text += ",spl_xmax_dB,spl_thermal_dB,spl_max_dB";
    if (withLimits && design.graph == PlotGraph::Reflex)
        text += ",vent_velocity_m_s,vent_noisy";
    text += "\n";
    if (!Sample(design, samples))
        return text;
    for (std::size_t i = 0; i < samples.x.size(); ++i) {
        switch (design.graph) {
        case PlotGraph::Alignment:
            text += NumberText(samples.x[i]) + "," + NumberText(samples.first[i]) + ","
                + NumberText(samples.second[i]);
            break;
        case PlotGraph::Port:
            text += NumberText(samples.x[i]) + "," + NumberText(samples.first[i]);
            break;
        default:
            text += NumberText(samples.x[i]) + "," + NumberText(samples.first[i]) + ",";
            if (!samples.second.empty())
                text += NumberText(samples.second[i] * 1000.0);
            if (withLimits)
                text += LimitCells(design, samples, i);
            break;
        }
        text += "\n";
    }
    return text;
}
