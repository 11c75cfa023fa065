#include "cli/plot/EngineRequest.h"

#include "cli/plot/PlotTable.h"
#include "core/StrictNumber.h"

#include <cmath>
#include <numbers>

namespace {

bool Positive(const std::string& key, const std::string& text, double& value,
              std::string& problem)
{
    if (ReadNumber(text, value) && value > 0)
        return true;
    problem = "--" + key + " takes a positive number, not '" + text + "'";
    return false;
}

/// Numbers separated by colons, each positive.
bool PositiveList(const std::string& key, const std::string& text, std::vector<double>& values,
                  std::string& problem)
{
    values.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        double value = 0;
        if (!ReadNumber(text.substr(start, colon - start), value) || value <= 0) {
            problem = "--" + key + " takes positive numbers separated by ':', not '" + text + "'";
            return false;
        }
        values.push_back(value);
        if (colon == std::string::npos)
            return true;
        start = colon + 1;
    }
}

std::string Short(double value)
{
    // Labels are read by people: four significant figures say enough.
    const double rounded = std::round(value * 100.0) / 100.0;
    return NumberText(rounded);
}

} // namespace

bool IsDesignSetting(const std::string& key)
{
    static const char* const keys[] = {"box", "vb", "fb", "sb", "vent-diameter", "vents", "ql",
                                       "power", "voltage", "highpass", "lt", "vent-limit",
                                       "vent-ends", "label", "driver"};
    for (const char* k : keys)
        if (key == k)
            return true;
    return false;
}

bool ApplyDesignSetting(const std::string& key, const std::string& value, EngineDesign& design,
                        std::string& problem)
{
    design.given.push_back(key);
    sim::Design& d = design.design;
    double number = 0;
    std::vector<double> list;
    if (key == "box") {
        design.freeAir = value == "free-air";
        if (value == "closed" || design.freeAir)
            d.box.kind = sim::BoxKind::Closed;
        else if (value == "vented")
            d.box.kind = sim::BoxKind::Vented;
        else {
            problem = "--box takes closed, vented or free-air, not '" + value + "'";
            return false;
        }
        return true;
    }
    if (key == "label") {
        design.label = value;
        return true;
    }
    if (key == "driver") {
        design.driver = value;
        return true;
    }
    if (key == "vents") {
        int count = 0;
        if (!ReadNumber(value, count) || count < 1 || count > 100) {
            problem = "--vents takes a whole number from 1 to 100, not '" + value + "'";
            return false;
        }
        d.box.vents = count;
        return true;
    }
    if (key == "vent-ends") {
        if (!sim::VentEndsByName(value.c_str(), d.box.ventEnds)) {
            problem = "--vent-ends takes zunda, flanged, flanged-free or free, not '" + value + "'";
            return false;
        }
        return true;
    }
    if (key == "ql") {
        if (value == "inf" || value == "infinity") {
            d.box.ql = std::numeric_limits<double>::infinity();
            return true;
        }
        if (!Positive(key, value, number, problem))
            return false;
        d.box.ql = number;
        return true;
    }
    if (key == "highpass") {
        if (!PositiveList(key, value, list, problem))
            return false;
        if (list.size() > 2) {
            problem = "--highpass takes F or F:Q, not '" + value + "'";
            return false;
        }
        d.filters.highPasses.push_back({list[0], list.size() == 2 ? list[1] : std::sqrt(0.5)});
        return true;
    }
    if (key == "lt") {
        if (!PositiveList(key, value, list, problem))
            return false;
        if (list.size() != 4) {
            problem = "--lt takes F0:Q0:FP:QP, not '" + value + "'";
            return false;
        }
        d.filters.linkwitz = sim::LinkwitzFilter{list[0], list[1], list[2], list[3]};
        return true;
    }
    if (!Positive(key, value, number, problem))
        return false;
    if (key == "vb")
        d.box.Vb = number;
    else if (key == "fb")
        d.box.fb = number;
    else if (key == "sb")
        d.box.Sb = number;
    else if (key == "vent-diameter")
        d.box.Sb = std::numbers::pi * number * number / 4.0; // cm across, cm² of area
    else if (key == "power") {
        d.powerW = number;
        design.voltage.reset();
    } else if (key == "voltage")
        design.voltage = number;
    else if (key == "vent-limit")
        d.ventLimit = number;
    else {
        problem = "unknown setting '" + key + "'";
        return false;
    }
    return true;
}

bool ApplyDesignText(const std::string& text, EngineDesign& design, std::string& problem)
{
    bool filtersCleared = false;
    // What this text leaves unsaid comes from the command line; what belongs to the other
    // kind of box is only wrong when said here.
    design.given.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(start, comma - start);
        start = comma + 1;
        if (item.empty())
            continue;
        const std::size_t equals = item.find('=');
        const std::string key = item.substr(0, equals);
        if (equals == std::string::npos || !IsDesignSetting(key)) {
            problem = "--design takes key=value items separated by commas (box, vb, fb, sb, "
                      "vent-diameter, vents, ql, power, voltage, highpass, lt, vent-limit, "
                      "vent-ends, driver, label), not '" + item + "'";
            return false;
        }
        if (key == "highpass" && !filtersCleared) {
            design.design.filters.highPasses.clear();
            filtersCleared = true;
        }
        if (!ApplyDesignSetting(key, item.substr(equals + 1), design, problem))
            return false;
    }
    return true;
}

bool CheckDesign(const EngineDesign& design, std::string& problem)
{
    const sim::Box& box = design.design.box;
    if (design.freeAir) {
        for (const std::string& key : design.given)
            for (const char* boxed : {"vb", "fb", "sb", "vent-diameter", "vents", "ql", "vent-limit"})
                if (key == boxed) {
                    problem = "--" + key + " belongs to a box: a driver in free air (--box free-air) has none";
                    return false;
                }
        return true;
    }
    if (!(box.Vb > 0)) {
        problem = "no box volume given (--vb LITRES)";
        return false;
    }
    if (box.kind == sim::BoxKind::Closed) {
        for (const std::string& key : design.given)
            for (const char* vented : {"fb", "sb", "vent-diameter", "vents", "ql", "vent-limit", "vent-ends"})
                if (key == vented) {
                    problem = "--" + key + " belongs to a vented box (--box vented)";
                    return false;
                }
        return true;
    }
    if (!(box.fb > 0)) {
        problem = "a vented box needs its tuning (--fb HZ)";
        return false;
    }
    return true;
}

bool CheckFreeAir(const EngineRequest& request, std::string& problem)
{
    if (request.graph == EngineGraph::Impedance)
        return true;
    for (const EngineDesign& design : request.designs)
        if (design.freeAir) {
            problem = "a driver in free air (--box free-air) has an impedance and no response: "
                      "draw the impedance graph";
            return false;
        }
    return true;
}

bool ParseRange(const std::string& text, double& f1, double& f2, std::string& problem)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || !ReadNumber(text.substr(0, colon), f1)
        || !ReadNumber(text.substr(colon + 1), f2) || !(f1 > 0) || !(f2 > f1)) {
        problem = "--range takes F1:F2 in Hz with 0 < F1 < F2, not '" + text + "'";
        return false;
    }
    return true;
}

std::string DefaultLabel(const EngineDesign& design)
{
    const sim::Design& d = design.design;
    std::string label;
    if (design.driver)
        label = *design.driver + " ";
    if (design.freeAir)
        label += "free air";
    else if (d.box.kind == sim::BoxKind::Closed)
        label += "closed " + Short(d.box.Vb) + " l";
    else {
        label += "vented " + Short(d.box.Vb) + " l fb " + Short(d.box.fb) + " Hz";
        if (!std::isinf(d.box.ql))
            label += " QL " + Short(d.box.ql);
    }
    for (const sim::HighPassFilter& hp : d.filters.highPasses)
        label += " HP " + Short(hp.f) + " Hz Q " + Short(hp.Q);
    if (d.filters.linkwitz)
        label += " LT " + Short(d.filters.linkwitz->f0) + ">" + Short(d.filters.linkwitz->fp) + " Hz";
    if (design.voltage)
        label += " " + Short(*design.voltage) + " V";
    else if (d.powerW != 1.0)
        label += " " + Short(d.powerW) + " W";
    return label;
}
