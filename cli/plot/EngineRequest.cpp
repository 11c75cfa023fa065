#include "cli/plot/EngineRequest.h"

#include "cli/plot/BoxSettings.h"
#include "cli/plot/PlotTable.h"
#include "core/StrictNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <tuple>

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

/// A vent that a builder can cut: a positive length, and no more air in the vents than
/// half the box. Beyond that the vent is no lumped mass beside a box of air but most of
/// the box, which the model does not describe.
bool CheckVent(const sim::Design& design, std::string& problem)
{
    const sim::Box& box = design.box;
    if (!(box.Sb > 0))
        return true;
    const double length = VentLengthInAir(design);
    if (!(length > 0)) {
        problem = "no vent of " + Short(box.Sb) + " cm2 tunes " + Short(box.Vb) + " l to "
            + Short(box.fb) + " Hz: its length would be " + Short(length)
            + " cm (give a lower --fb or a smaller --sb)";
        return false;
    }
    const double ventLitres = box.vents * box.Sb * length / 1000.0;
    if (ventLitres > box.Vb / 2) {
        problem = "the vents would hold " + Short(ventLitres) + " l of air (" + std::to_string(box.vents)
            + " x " + Short(box.Sb) + " cm2 x " + Short(length) + " cm), more than half the "
            + Short(box.Vb) + " l box (give a smaller --sb, fewer --vents or a higher --fb)";
        return false;
    }
    return true;
}

/// One of the air's conditions: a number within its open range (the humidity's ends
/// included), in the units the option names.
bool AirCondition(const std::string& key, const std::string& text, sim::AirConditions& conditions,
                  std::string& problem)
{
    static const struct {
        const char* key;
        double sim::AirConditions::*field;
        double lower, upper;
        bool endsIncluded;
        const char* says;
    } conditionsOf[] = {
        {"temperature", &sim::AirConditions::temperatureC, -50, 60, false, "degrees Celsius above -50 and below 60"},
        {"pressure", &sim::AirConditions::pressureKPa, 50, 120, false, "kPa above 50 and below 120"},
        {"humidity", &sim::AirConditions::humidityPercent, 0, 100, true, "per cent from 0 to 100"},
    };
    for (const auto& c : conditionsOf) {
        if (key != c.key)
            continue;
        double value = 0;
        const bool inside = ReadNumber(text, value)
            && (c.endsIncluded ? value >= c.lower && value <= c.upper : value > c.lower && value < c.upper);
        if (!inside) {
            problem = "--" + key + " takes " + c.says + ", not '" + text + "'";
            return false;
        }
        conditions.*c.field = value;
        return true;
    }
    return false;
}

/// Sizes separated by x (or ×), each positive: "5x4x2.5".
bool Sizes(const std::string& key, const std::string& text, std::size_t count, const char* unit,
           std::vector<double>& sizes, std::string& problem)
{
    std::string plain = text;
    for (std::size_t at; (at = plain.find("\xc3\x97")) != std::string::npos;)
        plain.replace(at, 2, "x");
    sizes.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t x = plain.find('x', start);
        double value = 0;
        if (!ReadNumber(plain.substr(start, x - start), value) || value <= 0)
            break;
        sizes.push_back(value);
        if (x == std::string::npos) {
            if (sizes.size() == count)
                return true;
            break;
        }
        start = x + 1;
    }
    static const char* const shapes[] = {"", "L", "WxH", "LxWxH"};
    problem = "--" + key + " takes " + shapes[count] + " in " + unit + ", each positive, not '" + text + "'";
    return false;
}

bool ApplyPlacement(const std::string& key, const std::string& value, bool spaceSaid,
                    sim::Placement& place, std::string& problem)
{
    std::vector<double> sizes;
    if (key == "space") {
        static const struct {
            const char* name;
            sim::Space space;
        } spaces[] = {{"full", sim::Space::Full}, {"half", sim::Space::Half},
                      {"quarter", sim::Space::Quarter}, {"eighth", sim::Space::Eighth}};
        for (const auto& s : spaces)
            if (value == s.name) {
                place.space = s.space;
                // A box in a boundary has no baffle step of its own.
                if (s.space != sim::Space::Full)
                    place.baffleWidth = 0;
                return true;
            }
        problem = "--space takes full, half, quarter or eighth, not '" + value + "'";
        return false;
    }
    if (key == "room") {
        if (!Sizes(key, value, 3, "metres", sizes, problem))
            return false;
        place.roomLength = *std::max_element(sizes.begin(), sizes.end());
        place.cabinLength = 0;
        return true;
    }
    if (key == "cabin") {
        if (!Sizes(key, value, 1, "metres", sizes, problem))
            return false;
        place.cabinLength = sizes[0];
        place.roomLength = 0;
        return true;
    }
    if (key == "baffle-driver") {
        double x = -1, y = -1;
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos || !ReadNumber(value.substr(0, colon), x)
            || !ReadNumber(value.substr(colon + 1), y) || x < 0 || y < 0) {
            problem = "--baffle-driver takes X:Y in mm from the front's left and top edges, not '" + value + "'";
            return false;
        }
        place.driverX = x / 1000.0;
        place.driverY = y / 1000.0;
        return true;
    }
    // The baffle: a box standing free, whose front is W mm wide and H mm high.
    if (!Sizes(key, value, 2, "mm", sizes, problem))
        return false;
    place.baffleWidth = sizes[0] / 1000.0;
    place.baffleHeight = sizes[1] / 1000.0;
    if (!spaceSaid)
        place.space = sim::Space::Full;
    return true;
}

} // namespace

double VentLengthInAir(const sim::Design& design)
{
    sim::Box box = design.box;
    box.fb = sim::TuningInDefaultAir(box.fb, design.air);
    return sim::VentLength(box);
}

bool IsDesignSetting(const std::string& key)
{
    static const char* const keys[] = {"box", "vb", "fb", "sb", "vent-diameter", "vents", "ql",
                                       "power", "voltage", "highpass", "lt", "vent-limit",
                                       "label", "driver", "temperature", "pressure", "humidity",
                                       "space", "room", "cabin", "baffle", "baffle-driver", "qa", "electrical",
                                       "drive-into", "vent-ends"};
    for (const char* k : keys)
        if (key == k)
            return true;
    return IsBoxTypeSetting(key);
}

bool ApplyDesignSetting(const std::string& key, const std::string& value, EngineDesign& design,
                        std::string& problem)
{
    if (IsBoxTypeSetting(key))
        return ApplyBoxTypeSetting(key, value, {design.design, design.given, design.frontChamberGiven}, problem);
    design.given.push_back(key);
    sim::Design& d = design.design;
    double number = 0;
    std::vector<double> list;
    if (key == "box") {
        design.freeAir = value == "free-air";
        if (design.freeAir)
            d.box.kind = sim::BoxKind::Closed;
        else if (!ParseBoxKind(value, d.box.kind)) {
            problem = "--box takes closed, vented, passive-radiator, bandpass4, bandpass6 or free-air, not '"
                + value + "'";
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
    if (key == "electrical" || key == "drive-into") {
        const bool electrical = key == "electrical";
        const char* const choices[2] = {electrical ? "ideal" : "znom", electrical ? "full" : "re"};
        if (value != choices[0] && value != choices[1]) {
            problem = "--" + key + " takes " + choices[0] + " or " + choices[1] + ", not '" + value + "'";
            return false;
        }
        (electrical ? design.electricalFull : design.driveIntoRe) = value == choices[1];
        return true;
    }
    if (key == "qa") {
        if (value == "inf" || value == "infinity") {
            d.box.qa = std::numeric_limits<double>::infinity();
            return true;
        }
        if (!Positive(key, value, number, problem))
            return false;
        d.box.qa = number;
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
    if (key == "temperature" || key == "pressure" || key == "humidity") {
        sim::AirConditions conditions = design.conditions.value_or(sim::AirConditions{});
        if (!AirCondition(key, value, conditions, problem))
            return false;
        design.conditions = conditions;
        d.air = sim::AirOf(conditions);
        return true;
    }
    if (key == "space" || key == "room" || key == "cabin" || key == "baffle" || key == "baffle-driver")
        return ApplyPlacement(key, value,
                              std::count(design.given.begin(), design.given.end(), "space") > 0,
                              d.placement, problem);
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
                      "qa, temperature, pressure, humidity, space, room, cabin, baffle, baffle-driver, "
                      "electrical, drive-into, vent-ends, driver, label; pr-sd, pr-mms, pr-cms, pr-fs, "
                      "pr-qms, pr-xmax, prs, pr-added-mass; vr, vf, fr, rear-sb, rear-vent-diameter, "
                      "rear-vents; drivers, wiring, isobaric=yes|no, dvc), not '" + item + "'";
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
    // Two ways of saying one thing, both said: which one was meant is a guess.
    const auto said = [&](const char* key) {
        return std::find(design.given.begin(), design.given.end(), key) != design.given.end();
    };
    for (const auto& [one, other, what] : {std::tuple{"power", "voltage", "the drive"},
                                           std::tuple{"sb", "vent-diameter", "the vent's area"},
                                           std::tuple{"room", "cabin", "the space the box plays in"}})
        if (said(one) && said(other)) {
            problem = std::string("--") + one + " and --" + other + " both give " + what + ": give one";
            return false;
        }
    const sim::Placement& place = design.design.placement;
    if (place.driverX >= 0 && !(place.baffleWidth > 0)) {
        problem = "--baffle-driver places the driver on a front: give the front (--baffle WxH)";
        return false;
    }
    if (place.driverX >= 0 && !(place.driverX < place.baffleWidth && place.driverY < place.baffleHeight)) {
        problem = "--baffle-driver " + Short(place.driverX * 1000) + ":" + Short(place.driverY * 1000)
            + " lies outside the " + Short(place.baffleWidth * 1000) + " x " + Short(place.baffleHeight * 1000)
            + " mm front (--baffle)";
        return false;
    }
    if (said("baffle") && design.design.placement.space != sim::Space::Full) {
        problem = "--baffle is the front of a box standing free (--space full): a box in a "
                  "boundary has no baffle step";
        return false;
    }
    if (design.freeAir) {
        for (const std::string& key : design.given) {
            bool boxed = IsBoxTypeSetting(key) && key != "drivers" && key != "wiring" && key != "isobaric"
                && key != "dvc";
            for (const char* k : {"vb", "fb", "sb", "vent-diameter", "vents", "ql", "qa", "vent-limit"})
                boxed = boxed || key == k;
            if (boxed) {
                problem = "--" + key + " belongs to a box: a driver in free air (--box free-air) has none";
                return false;
            }
        }
        return true;
    }
    if (!CheckBoxKind({design.design, design.given, design.frontChamberGiven}, problem))
        return false;
    return box.kind != sim::BoxKind::Vented || CheckVent(design.design, problem);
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
        label += "closed " + Short(d.box.Vb) + " l" + (std::isinf(d.box.qa) ? "" : " Qa " + Short(d.box.qa));
    else if (d.box.kind != sim::BoxKind::Vented)
        label += BoxTypeLabel({design.design, design.given, design.frontChamberGiven});
    else
        label += "vented " + Short(d.box.Vb) + " l fb " + Short(d.box.fb) + " Hz";
    if (d.box.kind != sim::BoxKind::Closed && !std::isinf(d.box.ql))
        label += " QL " + Short(d.box.ql);
    label += DriversLabel(d.drivers);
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
