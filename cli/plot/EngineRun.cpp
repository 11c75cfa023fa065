#include "cli/plot/EngineRun.h"

#include "cli/plot/BoxSettings.h"
#include "cli/plot/PlotTable.h"
#include "core/Csv.h"
#include "core/NumberText.h"
#include "core/curves/CurveText.h"
#include "core/sim/Absorption.h"
#include "core/sim/Air.h"
#include "core/sim/Bandpass.h"
#include "core/sim/BoxImpedance.h"
#include "core/sim/DriverArray.h"
#include "core/sim/Electrical.h"
#include "core/sim/ImpedanceInputs.h"
#include "text/CodePage.h"

#include <cmath>
#include <numbers>

namespace {

/// A line of the table holds no line break of the user's.
std::string OneLine(const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return line;
}

std::string Vents(int count, double Sb, double length)
{
    return std::to_string(count) + (count == 1 ? " vent of " : " vents of ") + NumberText(Sb) + " cm2, length "
        + NumberText(length) + " cm";
}

std::string QlText(double ql) { return std::isinf(ql) ? std::string("inf") : NumberText(ql); }

/// The passive-radiator and bandpass boxes with what follows from their values.
std::string OtherBoxText(const EngineResult& r)
{
    const sim::Box& box = r.design.box;
    if (box.kind == sim::BoxKind::PassiveRadiator) {
        const sim::PassiveRadiator& pr = box.radiator;
        const sim::RadiatorTuning t = sim::RadiatorTuningOf(pr, box.Vb / sim::StiffnessRatio(r.design.air));
        std::string text = "passive-radiator box Vb " + NumberText(box.Vb) + " l, fb " + NumberText(t.fB)
            + " Hz, notch " + NumberText(t.fP) + " Hz, delta " + NumberText(t.delta) + ", QL " + QlText(box.ql)
            + "; " + std::to_string(pr.count) + (pr.count == 1 ? " radiator of " : " radiators of ")
            + NumberText(pr.Sd) + " cm2, Mms " + NumberText(pr.Mms) + " g";
        if (pr.addedMass > 0)
            text += " + " + NumberText(pr.addedMass) + " g added";
        text += pr.Cms > 0 ? ", Cms " + NumberText(pr.Cms) + " mm/N" : ", fs " + NumberText(pr.fs) + " Hz";
        text += ", Qmp " + QlText(t.Qmp);
        if (pr.Xmax > 0)
            text += ", Xmax " + NumberText(pr.Xmax) + " mm";
        return text;
    }
    const bool sixth = box.kind == sim::BoxKind::Bandpass6;
    std::string text = std::string(sixth ? "6th" : "4th") + "-order bandpass box";
    if (r.startingDesign)
        text += " (starting design: Dickason's 4th order for no ripple, S 0.7, gain 0 dB; change it with "
                "--vr, --vf, --fb)";
    text += ", rear chamber Vr " + NumberText(box.Vr) + " l";
    if (sixth) {
        text += " fr " + NumberText(box.fr) + " Hz";
        if (box.rearSb > 0)
            text += " (" + Vents(box.rearVents, box.rearSb, r.rearVentLength) + ")";
    } else
        text += " closed";
    text += ", front chamber Vf " + NumberText(box.Vb) + " l fb " + NumberText(box.fb) + " Hz";
    if (box.Sb > 0)
        text += " (" + Vents(box.vents, box.Sb, r.ventLength) + ")";
    return text + ", QL " + QlText(box.ql);
}

std::string ArrayText(const sim::Design& d)
{
    const sim::DriverArray& a = d.drivers;
    const std::string coils = !a.dualCoil ? ""
        : a.coilWiring == sim::Wiring::Series ? "; dual voice coils in series"
                                              : "; dual voice coils in parallel";
    if (a.count == 1 && !a.isobaric)
        return coils + (a.dualCoil ? " (the drive into " + NumberText(d.driver.Znom) + " ohm)" : "");
    std::string text = "; " + std::to_string(a.count) + (a.isobaric ? " isobaric pair" : " driver")
        + (a.count == 1 ? "" : "s") + (a.wiring == sim::Wiring::Series ? " in series" : " in parallel")
        + " (" + std::to_string(sim::DriverCount(a)) + " drivers, the drive into their nominal "
        + NumberText(d.driver.Znom) + " ohm; excursion and Xmax each driver's, Pmax all of theirs)";
    return coils + text;
}

std::string BoxText(const EngineResult& r)
{
    const sim::Design& d = r.design;
    std::string text;
    if (r.freeAir)
        text = "driver in free air";
    else if (d.box.kind != sim::BoxKind::Closed && d.box.kind != sim::BoxKind::Vented)
        text = OtherBoxText(r);
    else if (d.box.kind == sim::BoxKind::Closed) {
        // In the box's air, as the engine takes it.
        const double factor = std::sqrt(d.driver.Vas * sim::StiffnessRatio(d.air) / d.box.Vb + 1.0);
        text = "closed box Vb " + NumberText(d.box.Vb) + " l, fc " + NumberText(d.driver.fs * factor)
            + " Hz, Qtc " + NumberText(d.driver.Qts * factor);
        if (!std::isinf(d.box.qa))
            text += ", Qa " + NumberText(d.box.qa) + " (Qtc with it "
                + NumberText(sim::QtcWithAbsorption(d.driver.Qts * factor, d.box.qa)) + ")";
    } else {
        text = "vented box Vb " + NumberText(d.box.Vb) + " l, fb " + NumberText(d.box.fb) + " Hz, QL "
            + QlText(d.box.ql);
        if (d.box.Sb > 0)
            text += ", " + std::to_string(d.box.vents) + (d.box.vents == 1 ? " vent of " : " vents of ")
                + NumberText(d.box.Sb) + " cm2, length " + NumberText(r.ventLength) + " cm ("
                + sim::VentEndsName(d.box.ventEnds) + " ends), pipe resonance " + NumberText(r.ventResonance) + " Hz";
    }
    text += ArrayText(d);
    if (r.conditions)
        text += "; air at " + NumberText(r.conditions->temperatureC) + " C, "
            + NumberText(r.conditions->pressureKPa) + " kPa, " + NumberText(r.conditions->humidityPercent)
            + " % humidity: " + NumberText(d.air.rho) + " kg/m3, " + NumberText(d.air.c) + " m/s";
    for (const sim::HighPassFilter& hp : d.filters.highPasses)
        text += "; high-pass " + NumberText(hp.f) + " Hz Q " + NumberText(hp.Q);
    if (d.filters.linkwitz) {
        const sim::LinkwitzFilter& lt = *d.filters.linkwitz;
        text += "; Linkwitz transform " + NumberText(lt.f0) + " Hz Q " + NumberText(lt.q0) + " to "
            + NumberText(lt.fp) + " Hz Q " + NumberText(lt.qp);
    }
    return text;
}

/// A bandpass box has no flat passband: its peak and the −3 dB points about it.
std::string CutoffText(const EngineResult& r)
{
    const sim::Cutoffs& c = r.cutoffs;
    if (sim::IsBandpass(r.design.box.kind))
        return "peak_Hz=" + NumberText(c.peak) + " peak_dB=" + NumberText(c.peakDb)
            + " f3_low_Hz=" + NumberText(c.f3Low) + " f3_high_Hz=" + NumberText(c.f3High);
    return "f3_Hz=" + NumberText(c.f3) + " f6_Hz=" + NumberText(c.f6) + " f10_Hz=" + NumberText(c.f10);
}

/// The values the engine takes from the record, within the ranges the speaker window
/// accepts. A value of 0 or less stands for one not known (fs, Qts and Vas are needed and
/// checked before); a value the window would never take describes no driver, and a curve
/// drawn from it (fs 3e38 gives levels of -1400 dB) would be reported as a result.
bool StoredValuesInRange(const SpeakerRecord& record, const std::string& name, std::string& error)
{
    static const struct {
        Param param;
        const char* name;
        const char* unit;
    } used[] = {{Param::fs, "fs", " Hz"},        {Param::Qts, "Qts", ""},
                {Param::Vas, "Vas", " l"},       {Param::Pmax, "Pmax", " W"},
                {Param::sensitivity, "sensitivity", " dB"}, {Param::Znom, "Znom", " ohm"},
                {Param::Sd, "Sd", " cm2"},       {Param::Xmax, "Xmax", " mm"}};
    for (const auto& u : used) {
        const float value = ParamField(record, u.param);
        if (!(value > 0) || InParamRange(u.param, value))
            continue;
        const ParamFormat& range = FormatOf(u.param);
        error = "driver \"" + name + "\" has " + u.name + " " + ShortestText(value) + u.unit
            + ", outside the " + NumberText(range.lower) + " to " + NumberText(range.upper) + u.unit
            + " the speaker window accepts: correct it in Zunda or with zunda-db set";
        return false;
    }
    return true;
}

/// The drive in the user's convention: watts into Znom or into Re, and the voltage.
std::string DriveText(const EngineResult& r)
{
    const sim::Design& d = r.design;
    const bool re = r.driveIntoRe;
    std::string text = "drive " + NumberText(r.driveW) + (re ? " W into Re " : " W into Znom ")
        + NumberText(r.driveOhm) + " ohm (" + NumberText(std::sqrt(d.powerW * d.driver.Znom)) + " V)";
    if (r.electricalFull)
        text += " across the voice coil's impedance";
    return text;
}

/// Where the level is for: the space, the room or cabin, the baffle.
std::string PlaceText(const sim::Design& d)
{
    const sim::Placement& place = d.placement;
    static const char* const spaces[] = {"full", "half", "quarter", "eighth"};
    std::string text = std::string("in ") + spaces[int(place.space)] + " space";
    if (place.space == sim::Space::Half && place.baffleWidth == 0)
        text += " (the sensitivity's)";
    if (place.baffleWidth > 0 && place.driverX >= 0)
        text += " with the edge diffraction of a " + NumberText(place.baffleWidth * 1000) + " x "
            + NumberText(place.baffleHeight * 1000) + " mm front, the driver at " + NumberText(place.driverX * 1000)
            + ":" + NumberText(place.driverY * 1000) + " mm";
    else if (place.baffleWidth > 0)
        text += " with the baffle step of a " + NumberText(place.baffleWidth * 1000) + " mm front (-3 dB at "
            + NumberText(sim::BaffleStepFrequency(place.baffleWidth, d.air)) + " Hz)";
    if (place.roomLength > 0)
        text += ", in a room " + NumberText(place.roomLength) + " m long (pressure zone, +12 dB/octave below "
            + NumberText(sim::LowestAxialMode(place.roomLength, d.air)) + " Hz)";
    if (place.cabinLength > 0)
        text += ", in a cabin " + NumberText(place.cabinLength) + " m long (+12 dB/octave below "
            + NumberText(sim::LowestAxialMode(place.cabinLength, d.air)) + " Hz)";
    return text;
}

} // namespace

sim::Driver EngineDriver(const SpeakerRecord& record)
{
    return {record.fs, record.Qts, record.Vas, record.Pmax, record.sensitivity,
            record.Znom, record.Sd, record.Xmax};
}

bool RunDesign(const EngineDesign& request, const SpeakerRecord& record,
               const std::vector<double>& frequencies, EngineResult& result, std::string& error,
               const DriverExtras* extras)
{
    result = {};
    result.driverName = codepage::AnsiToUtf8(record.Name());
    result.label = request.label.empty() ? DefaultLabel(request) : request.label;
    result.design = request.design;
    result.conditions = request.conditions;
    sim::Design& d = result.design;
    d.driver = sim::ArrayDriver(EngineDriver(record), d.drivers);
    const char* lacking = !sim::Known(d.driver.fs) ? "fs"
        : !sim::Known(d.driver.Qts) ? "Qts"
        : !sim::Known(d.driver.Vas) ? "Vas" : nullptr;
    if (lacking) {
        error = "driver \"" + result.driverName + "\" has no usable " + lacking
            + ": a box cannot be worked out without it";
        return false;
    }
    if (!StoredValuesInRange(record, result.driverName, error))
        return false;
    result.freeAir = request.freeAir;
    if (result.freeAir) {
        // Nothing but the impedance is drawn of a driver that no box holds.
        for (double f : frequencies)
            result.points.push_back(sim::Point{.f = f});
        return true;
    }
    if (!sim::Known(d.driver.Znom) && !request.voltage) {
        error = "driver \"" + result.driverName + "\" has no nominal impedance (Znom "
            + NumberText(record.Znom) + " ohm): a drive in watts is watts into Znom (give it with zunda-db set)";
        return false;
    }
    if (request.voltage) {
        if (!sim::Known(d.driver.Znom)) {
            error = "driver \"" + result.driverName
                + "\" has no nominal impedance to turn --voltage into watts: its sensitivity is for 1 W into "
                  "Znom (give it with zunda-db set)";
            return false;
        }
        d.powerW = *request.voltage * *request.voltage / d.driver.Znom;
    }
    // Watts into Re are a voltage of √(P Re); the sensitivity stays that of 1 W into Znom.
    result.driveOhm = d.driver.Znom;
    if (request.driveIntoRe) {
        if (!sim::Known(record.Rdc) || !InParamRange(Param::Rdc, record.Rdc)) {
            error = "driver \"" + result.driverName + "\" has no usable Re (Rdc " + ShortestText(record.Rdc)
                + " ohm) for a drive into Re (--drive-into re)";
            return false;
        }
        // An array's Re at its terminals is wired as its nominal impedance is.
        result.driveOhm = record.Rdc * sim::ArrayImpedanceFactor(d.drivers);
        result.driveIntoRe = true;
        if (!request.voltage)
            d.powerW = request.design.powerW * result.driveOhm / d.driver.Znom;
    }
    result.driveW = !request.driveIntoRe ? d.powerW
        : request.voltage ? *request.voltage * *request.voltage / result.driveOhm : request.design.powerW;
    if (request.electricalFull) {
        std::vector<std::string> missing;
        const std::optional<sim::ImpedanceInputs> inputs =
            sim::ImpedanceInputsOf(record.fs, record.Rdc, extras ? *extras : DriverExtras{}, missing);
        if (!inputs) {
            std::string names;
            for (const std::string& name : missing)
                names += (names.empty() ? "" : ", ") + name;
            error = "driver \"" + result.driverName + "\" has no " + names
                + " for the voice coil in the response (--electrical full): zunda-db import or zunda-db set "
                  "keeps them beside the database";
            return false;
        }
        result.electricalFull = true;
        d.coilShare = sim::CoilShareOf(inputs->coil, inputs->driver, d);
    }
    if (WantsStartingDesign({request.design, request.given, request.frontChamberGiven})) {
        const sim::BandpassStart start = sim::Bandpass4Start(d.driver.fs, d.driver.Qts, d.driver.Vas);
        if (!start.ok) {
            error = "driver \"" + result.driverName + "\" has Qts " + NumberText(d.driver.Qts)
                + ", too high for a 4th-order bandpass starting design: give --vr, --vf and --fb";
            return false;
        }
        d.box.Vr = start.Vr;
        d.box.Vb = start.Vf;
        d.box.fb = start.fb;
        result.startingDesign = true;
    }
    if (sim::HasVents(d.box.kind) && d.box.Sb > 0) {
        result.ventLength = VentLengthInAir(d);
        // The pipe's resonance moves with the speed of sound as the tuning does.
        sim::Box inDefaultAir = d.box;
        inDefaultAir.fb = sim::TuningInDefaultAir(d.box.fb, d.air);
        result.ventResonance = sim::VentResonance(inDefaultAir) * d.box.fb / inDefaultAir.fb;
    }
    if (d.box.kind == sim::BoxKind::Bandpass6 && d.box.rearSb > 0) {
        // The rear vents tuned in the box's air, as the front ones are.
        sim::Box rear = d.box;
        rear.fr = sim::TuningInDefaultAir(rear.fr, d.air);
        result.rearVentLength = sim::RearVentLength(rear);
    }
    sim::AvailableLimits(d, result.missing);
    result.noVentArea = sim::HasVents(d.box.kind) && !(d.box.Sb > 0);
    if (d.box.kind == sim::BoxKind::Bandpass6 && !(d.box.rearSb > 0))
        result.missing.push_back("rear vent area");
    result.points = sim::Simulate(d, frequencies);
    result.cutoffs = sim::FindCutoffs(d, frequencies);
    // The most the driver takes, in watts of the drive's own convention.
    for (sim::Point& p : result.points)
        p.maxPower *= d.driver.Znom / result.driveOhm;
    return true;
}

bool CoilsAgree(const EngineDesign& design, const SpeakerRecord& record, const DriverExtras* extras, bool impedance,
                std::string& error)
{
    const bool marked = extras && (*extras)[Extra::coils] && *(*extras)[Extra::coils] == 2;
    const std::string name = codepage::AnsiToUtf8(record.Name());
    if (design.design.drivers.dualCoil && !marked) {
        error = "driver \"" + name + "\" is not marked as having two voice coils: zunda-db set \"" + name
            + "\" coils=2 marks it (its Re and Le then each coil's)";
        return false;
    }
    if (impedance && marked && !design.design.drivers.dualCoil) {
        error = "driver \"" + name + "\" has two voice coils: say how they are wired (--dvc parallel|series)";
        return false;
    }
    return true;
}

bool AddImpedance(const SpeakerRecord& record, const DriverExtras& extras, EngineResult& result,
                  std::string& error)
{
    std::vector<std::string> missing;
    const std::optional<sim::ImpedanceInputs> inputs =
        sim::ImpedanceInputsOf(record.fs, record.Rdc, extras, missing);
    if (!inputs) {
        std::string names;
        for (const std::string& name : missing)
            names += (names.empty() ? "" : ", ") + name;
        error = "driver \"" + result.driverName + "\" has no " + names
            + " for its impedance: zunda-db import or zunda-db set keeps them beside the database";
        return false;
    }
    const sim::Design& d = result.design;
    result.impedance.clear();
    // DesignImpedance takes the driver's compliance in the box's air, as the response does.
    for (const sim::Point& p : result.points)
        result.impedance.push_back(result.freeAir
            ? sim::FreeAirImpedance(p.f, inputs->coil, inputs->driver) * sim::ArrayImpedanceFactor(d.drivers)
            : sim::DesignImpedance(p.f, inputs->coil, inputs->driver, d));
    return true;
}

std::string ImpedanceCsv(const std::vector<EngineResult>& results)
{
    std::string text;
    for (const EngineResult& r : results)
        text += "# design " + OneLine(r.label) + ": driver " + OneLine(r.driverName) + "; "
            + BoxText(r) + "; impedance at the driver's terminals\n";
    text += "design,f_Hz,impedance_ohm,phase_deg\n";
    for (const EngineResult& r : results) {
        const std::string label = CsvCell(OneLine(r.label));
        for (std::size_t i = 0; i < r.impedance.size(); ++i)
            text += label + "," + NumberText(r.points[i].f) + ","
                + NumberText(sim::MagnitudeOf(r.impedance[i])) + ","
                + NumberText(sim::PhaseDegreesOf(r.impedance[i])) + "\n";
    }
    return text;
}

std::string ResponseFrd(const EngineResult& r)
{
    // The phase of all that shapes the level, the place and the coil included.
    const sim::TransferFunction h = sim::SystemResponse(r.design);
    std::vector<curves::CurvePoint> points;
    for (const sim::Point& p : r.points) {
        std::complex<double> at = sim::Response(h, 2 * std::numbers::pi * p.f)
            * sim::PlacementAt(r.design.placement, r.design.air, p.f);
        if (r.design.coilShare)
            at *= r.design.coilShare(p.f);
        points.push_back({p.f, p.spl, std::arg(at) * 180 / std::numbers::pi});
    }
    return curves::CurveFileText(points, {"zunda-plot: " + OneLine(r.label) + ", driver " + OneLine(r.driverName),
                                       BoxText(r),
                                       "Hz, dB SPL at 1 m " + PlaceText(r.design) + " for the " + DriveText(r)
                                           + ", phase in degrees"});
}

std::string ImpedanceZma(const EngineResult& r)
{
    std::vector<curves::CurvePoint> points;
    for (std::size_t i = 0; i < r.impedance.size(); ++i)
        points.push_back({r.points[i].f, sim::MagnitudeOf(r.impedance[i]),
                          sim::PhaseDegreesOf(r.impedance[i])});
    return curves::CurveFileText(points, {"zunda-plot: " + OneLine(r.label) + ", driver " + OneLine(r.driverName),
                                       BoxText(r), "Hz, ohm, phase in degrees"});
}

std::string EngineCsv(const std::vector<EngineResult>& results)
{
    std::string text;
    for (const EngineResult& r : results) {
        const sim::Design& d = r.design;
        text += "# design " + OneLine(r.label) + ": driver " + OneLine(r.driverName) + "; "
            + BoxText(r) + "; " + DriveText(r) + "; SPL at 1 m " + PlaceText(d)
            + ", excursion and vent speed peak; " + CutoffText(r);
        // A response that dips under -3 dB and comes back has an f3 that says too little.
        if (std::isfinite(r.cutoffs.sagDb))
            text += " sag_dB=" + NumberText(r.cutoffs.sagDb) + " sag_Hz=" + NumberText(r.cutoffs.sagF);
        text += "\n";
    }
    text += "design,f_Hz,spl_dB,excursion_mm,vent_speed_m_s,group_delay_ms,max_power_W,max_spl_dB,limit,"
            "pr_excursion_mm,rear_vent_speed_m_s\n";
    for (const EngineResult& r : results) {
        const std::string label = CsvCell(OneLine(r.label));
        for (const sim::Point& p : r.points)
            text += label + "," + NumberText(p.f) + "," + NumberText(p.spl) + ","
                + NumberText(p.excursion) + "," + NumberText(p.ventSpeed) + ","
                + NumberText(p.groupDelay) + "," + NumberText(p.maxPower) + ","
                + NumberText(p.maxSpl) + "," + sim::LimitName(p.limit) + "," + NumberText(p.radiatorExcursion)
                + "," + NumberText(p.rearVentSpeed) + "\n";
    }
    return text;
}
