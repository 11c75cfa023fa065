#include "cli/plot/BoxSettings.h"

#include "cli/plot/PlotTable.h"
#include "core/StrictNumber.h"
#include "core/sim/Air.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using sim::BoxKind;

bool ReadCount(const std::string& key, const std::string& text, int& count, std::string& problem)
{
    int value = 0;
    if (ReadNumber(text, value) && value >= 1 && value <= 100) {
        count = value;
        return true;
    }
    problem = "--" + key + " takes a whole number from 1 to 100, not '" + text + "'";
    return false;
}

enum KindBit : unsigned { closed = 1, vented = 2, radiator = 4, bandpass4 = 8, bandpass6 = 16, any = 31 };

unsigned BitOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Closed: return closed;
    case BoxKind::Vented: return vented;
    case BoxKind::PassiveRadiator: return radiator;
    case BoxKind::Bandpass4: return bandpass4;
    case BoxKind::Bandpass6: return bandpass6;
    }
    return 0;
}

/// Which boxes each setting belongs to, and how to say so.
struct Owner {
    const char* key;
    unsigned kinds;
    const char* says;
};
const char* const ventedOrBandpass = "a vented box or a bandpass box (--box vented, bandpass4 or bandpass6)";
const char* const withLosses =
    "a vented box, a passive-radiator box or a bandpass box (--box vented, passive-radiator, bandpass4 or bandpass6)";
const char* const withRadiator = "a passive-radiator box (--box passive-radiator)";
const char* const withChambers = "a bandpass box (--box bandpass4 or bandpass6)";
const char* const withRearVents = "a 6th-order bandpass box (--box bandpass6)";
const Owner owners[] = {
    {"vb", closed | vented | radiator,
     "a closed, vented or passive-radiator box: a bandpass box takes its chambers as --vr and --vf"},
    {"fb", vented | bandpass4 | bandpass6, ventedOrBandpass},
    {"sb", vented | bandpass4 | bandpass6, ventedOrBandpass},
    {"vent-diameter", vented | bandpass4 | bandpass6, ventedOrBandpass},
    {"vents", vented | bandpass4 | bandpass6, ventedOrBandpass},
    {"vent-limit", vented | bandpass4 | bandpass6, ventedOrBandpass},
    {"vent-ends", vented | bandpass4 | bandpass6, ventedOrBandpass},
    {"ql", vented | radiator | bandpass4 | bandpass6, withLosses},
    {"qa", closed, "a closed box (--box closed): a vented box's losses are --ql"},
    {"pr-sd", radiator, withRadiator},
    {"pr-mms", radiator, withRadiator},
    {"pr-cms", radiator, withRadiator},
    {"pr-fs", radiator, withRadiator},
    {"pr-qms", radiator, withRadiator},
    {"pr-xmax", radiator, withRadiator},
    {"prs", radiator, withRadiator},
    {"pr-added-mass", radiator, withRadiator},
    {"vr", bandpass4 | bandpass6, withChambers},
    {"vf", bandpass4 | bandpass6, withChambers},
    {"fr", bandpass6, withRearVents},
    {"rear-sb", bandpass6, withRearVents},
    {"rear-vent-diameter", bandpass6, withRearVents},
    {"rear-vents", bandpass6, withRearVents},
};

const char* const typeSettings[] = {"pr-sd", "pr-mms", "pr-cms", "pr-fs", "pr-qms", "pr-xmax", "prs",
                                    "pr-added-mass", "vr", "vf", "fr", "rear-sb", "rear-vent-diameter",
                                    "rear-vents", "drivers", "wiring", "isobaric", "dvc"};

bool Given(ConstBoxSettingsOf design, const char* key)
{
    return std::find(design.given.begin(), design.given.end(), key) != design.given.end();
}

std::string Short(double value) { return NumberText(std::round(value * 100.0) / 100.0); }

} // namespace

bool ParseBoxKind(const std::string& name, sim::BoxKind& kind)
{
    for (BoxKind k : {BoxKind::Closed, BoxKind::Vented, BoxKind::PassiveRadiator, BoxKind::Bandpass4,
                      BoxKind::Bandpass6})
        if (name == BoxKindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

const char* BoxKindName(sim::BoxKind kind)
{
    switch (kind) {
    case BoxKind::Closed: return "closed";
    case BoxKind::Vented: return "vented";
    case BoxKind::PassiveRadiator: return "passive-radiator";
    case BoxKind::Bandpass4: return "bandpass4";
    case BoxKind::Bandpass6: return "bandpass6";
    }
    return "";
}

bool IsBoxTypeSetting(const std::string& key)
{
    return std::any_of(std::begin(typeSettings), std::end(typeSettings), [&](const char* k) { return key == k; });
}

bool ApplyBoxTypeSetting(const std::string& key, const std::string& value, BoxSettingsOf design,
                         std::string& problem)
{
    design.given.push_back(key);
    sim::Box& box = design.design.box;
    sim::PassiveRadiator& pr = box.radiator;
    sim::DriverArray& drivers = design.design.drivers;
    if (key == "drivers")
        return ReadCount(key, value, drivers.count, problem);
    if (key == "prs")
        return ReadCount(key, value, pr.count, problem);
    if (key == "rear-vents")
        return ReadCount(key, value, box.rearVents, problem);
    if (key == "wiring") {
        if (value != "parallel" && value != "series") {
            problem = "--wiring takes parallel or series, not '" + value + "'";
            return false;
        }
        drivers.wiring = value == "series" ? sim::Wiring::Series : sim::Wiring::Parallel;
        return true;
    }
    if (key == "dvc") {
        if (value != "parallel" && value != "series") {
            problem = "--dvc takes parallel or series, not '" + value + "'";
            return false;
        }
        drivers.dualCoil = true;
        drivers.coilWiring = value == "series" ? sim::Wiring::Series : sim::Wiring::Parallel;
        return true;
    }
    if (key == "isobaric") {
        if (value != "yes" && value != "no") {
            problem = "isobaric takes yes or no, not '" + value + "'";
            return false;
        }
        drivers.isobaric = value == "yes";
        return true;
    }
    if (key == "pr-qms" && (value == "inf" || value == "infinity")) {
        pr.Qms = std::numeric_limits<double>::infinity();
        return true;
    }
    double number = 0;
    // Added mass may be none; everything else is a positive amount.
    const bool zeroAllowed = key == "pr-added-mass";
    if (!ReadNumber(value, number) || number < 0 || (number == 0 && !zeroAllowed)) {
        problem = "--" + key + (zeroAllowed ? " takes a number of 0 or more, not '" : " takes a positive number, not '")
            + value + "'";
        return false;
    }
    if (key == "pr-sd")
        pr.Sd = number;
    else if (key == "pr-mms")
        pr.Mms = number;
    else if (key == "pr-cms")
        pr.Cms = number;
    else if (key == "pr-fs")
        pr.fs = number;
    else if (key == "pr-qms")
        pr.Qms = number;
    else if (key == "pr-xmax")
        pr.Xmax = number;
    else if (key == "pr-added-mass")
        pr.addedMass = number;
    else if (key == "vr")
        box.Vr = number;
    else if (key == "vf") {
        box.Vb = number;
        design.frontChamberGiven = true;
    } else if (key == "fr")
        box.fr = number;
    else if (key == "rear-sb")
        box.rearSb = number;
    else if (key == "rear-vent-diameter")
        box.rearSb = std::numbers::pi * number * number / 4.0; // cm across, cm² of area
    return true;
}

bool WantsStartingDesign(ConstBoxSettingsOf design)
{
    const sim::Box& box = design.design.box;
    return box.kind == BoxKind::Bandpass4 && !(box.Vr > 0) && !design.frontChamberGiven && !Given(design, "fb");
}

bool CheckBoxKind(ConstBoxSettingsOf design, std::string& problem)
{
    const sim::Box& box = design.design.box;
    const unsigned bit = BitOf(box.kind);
    for (const std::string& key : design.given)
        for (const Owner& owner : owners)
            if (key == owner.key && !(owner.kinds & bit)) {
                problem = "--" + key + " belongs to " + owner.says;
                return false;
            }
    switch (box.kind) {
    case BoxKind::Closed:
    case BoxKind::Vented:
    case BoxKind::PassiveRadiator:
        if (!(box.Vb > 0)) {
            problem = "no box volume given (--vb LITRES)";
            return false;
        }
        break;
    case BoxKind::Bandpass4:
    case BoxKind::Bandpass6:
        break;
    }
    if (box.kind == BoxKind::Vented && !(box.fb > 0)) {
        problem = "a vented box needs its tuning (--fb HZ)";
        return false;
    }
    if (box.kind == BoxKind::PassiveRadiator) {
        const sim::PassiveRadiator& pr = box.radiator;
        if (!(pr.Sd > 0) || !(pr.Mms > 0) || !(pr.Cms > 0 || pr.fs > 0)) {
            problem = "a passive-radiator box needs its radiator's area, moving mass and compliance "
                      "(--pr-sd CM2, --pr-mms G, --pr-cms MM/N or --pr-fs HZ)";
            return false;
        }
    }
    const bool chambers = box.Vr > 0 && design.frontChamberGiven && box.fb > 0;
    if (box.kind == BoxKind::Bandpass4 && !chambers && !WantsStartingDesign(design)) {
        problem = "a 4th-order bandpass box needs --vr, --vf and --fb (or none of them, for a starting design)";
        return false;
    }
    if (box.kind == BoxKind::Bandpass6 && !(chambers && box.fr > 0)) {
        problem = "a 6th-order bandpass box needs --vr, --fr, --vf and --fb";
        return false;
    }
    return true;
}

std::string BoxTypeLabel(ConstBoxSettingsOf design)
{
    const sim::Box& box = design.design.box;
    switch (box.kind) {
    case BoxKind::PassiveRadiator: {
        const sim::RadiatorTuning t = sim::RadiatorTuningOf(box.radiator, box.Vb / sim::StiffnessRatio(design.design.air));
        return "passive-radiator " + Short(box.Vb) + " l fb " + Short(t.fB) + " Hz";
    }
    case BoxKind::Bandpass4:
        if (WantsStartingDesign(design))
            return "bandpass4 starting design";
        return "bandpass4 " + Short(box.Vr) + "+" + Short(box.Vb) + " l fb " + Short(box.fb) + " Hz";
    case BoxKind::Bandpass6:
        return "bandpass6 " + Short(box.Vr) + " l fr " + Short(box.fr) + " Hz + " + Short(box.Vb) + " l fb "
            + Short(box.fb) + " Hz";
    case BoxKind::Closed:
    case BoxKind::Vented:
        break;
    }
    return "";
}

std::string DriversLabel(const sim::DriverArray& drivers)
{
    std::string label;
    if (drivers.count > 1 || drivers.isobaric) {
        label = " ";
        if (drivers.count > 1)
            label += std::to_string(drivers.count) + "x ";
        if (drivers.isobaric)
            label += "isobaric ";
        label += drivers.wiring == sim::Wiring::Series ? "series" : "parallel";
    }
    if (drivers.dualCoil)
        label += drivers.coilWiring == sim::Wiring::Series ? " DVC series" : " DVC parallel";
    return label;
}
