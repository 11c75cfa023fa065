#include "cli/plot/EngineRun.h"

#include "cli/plot/PlotTable.h"
#include "core/Csv.h"
#include "core/sim/CurveText.h"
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

std::string BoxText(const EngineResult& r)
{
    const sim::Design& d = r.design;
    std::string text;
    if (r.freeAir)
        text = "driver in free air";
    else if (d.box.kind == sim::BoxKind::Closed) {
        const double factor = std::sqrt(d.driver.Vas / d.box.Vb + 1.0);
        text = "closed box Vb " + NumberText(d.box.Vb) + " l, fc " + NumberText(d.driver.fs * factor)
            + " Hz, Qtc " + NumberText(d.driver.Qts * factor);
    } else {
        text = "vented box Vb " + NumberText(d.box.Vb) + " l, fb " + NumberText(d.box.fb) + " Hz, QL "
            + (std::isinf(d.box.ql) ? std::string("inf") : NumberText(d.box.ql));
        if (d.box.Sb > 0)
            text += ", " + std::to_string(d.box.vents) + (d.box.vents == 1 ? " vent of " : " vents of ")
                + NumberText(d.box.Sb) + " cm2, length " + NumberText(r.ventLength) + " cm ("
                + sim::VentEndsName(d.box.ventEnds) + " ends), pipe resonance " + NumberText(r.ventResonance) + " Hz";
    }
    for (const sim::HighPassFilter& hp : d.filters.highPasses)
        text += "; high-pass " + NumberText(hp.f) + " Hz Q " + NumberText(hp.Q);
    if (d.filters.linkwitz) {
        const sim::LinkwitzFilter& lt = *d.filters.linkwitz;
        text += "; Linkwitz transform " + NumberText(lt.f0) + " Hz Q " + NumberText(lt.q0) + " to "
            + NumberText(lt.fp) + " Hz Q " + NumberText(lt.qp);
    }
    return text;
}

} // namespace

sim::Driver EngineDriver(const SpeakerRecord& record)
{
    return {record.fs, record.Qts, record.Vas, record.Pmax, record.sensitivity,
            record.Znom, record.Sd, record.Xmax};
}

bool RunDesign(const EngineDesign& request, const SpeakerRecord& record,
               const std::vector<double>& frequencies, EngineResult& result, std::string& error)
{
    result = {};
    result.driverName = codepage::AnsiToUtf8(record.Name());
    result.label = request.label.empty() ? DefaultLabel(request) : request.label;
    result.design = request.design;
    sim::Design& d = result.design;
    d.driver = EngineDriver(record);
    const char* lacking = !sim::Known(d.driver.fs) ? "fs"
        : !sim::Known(d.driver.Qts) ? "Qts"
        : !sim::Known(d.driver.Vas) ? "Vas" : nullptr;
    if (lacking) {
        error = "driver \"" + result.driverName + "\" has no usable " + lacking
            + ": a box cannot be worked out without it";
        return false;
    }
    if (request.voltage) {
        if (!sim::Known(d.driver.Znom)) {
            error = "driver \"" + result.driverName
                + "\" has no nominal impedance to turn --voltage into watts: give --power";
            return false;
        }
        d.powerW = *request.voltage * *request.voltage / d.driver.Znom;
    }
    result.freeAir = request.freeAir;
    if (result.freeAir) {
        // Nothing but the impedance is drawn of a driver that no box holds.
        for (double f : frequencies)
            result.points.push_back(sim::Point{.f = f});
        return true;
    }
    if (d.box.kind == sim::BoxKind::Vented && d.box.Sb > 0)
    {
        result.ventLength = sim::VentLength(d.box);
        result.ventResonance = sim::VentResonance(d.box);
    }
    sim::AvailableLimits(d, result.missing);
    if (d.box.kind == sim::BoxKind::Vented && !(d.box.Sb > 0))
        result.missing.push_back("vent area");
    result.points = sim::Simulate(d, frequencies);
    result.cutoffs = sim::FindCutoffs(d, frequencies);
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
    for (const sim::Point& p : result.points)
        result.impedance.push_back(result.freeAir
            ? sim::FreeAirImpedance(p.f, inputs->coil, inputs->driver)
            : d.box.kind == sim::BoxKind::Closed
            ? sim::ClosedBoxImpedance(p.f, inputs->coil, inputs->driver, d.driver.Vas, d.box.Vb)
            : sim::VentedBoxImpedance(p.f, inputs->coil, inputs->driver, d.driver.Vas, d.box.Vb,
                                      d.box.fb, d.box.ql));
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
    const sim::TransferFunction h = sim::SystemResponse(r.design);
    std::vector<sim::CurvePoint> points;
    for (const sim::Point& p : r.points)
        points.push_back({p.f, p.spl,
                          std::arg(sim::Response(h, 2 * std::numbers::pi * p.f)) * 180 / std::numbers::pi});
    return sim::CurveFileText(points, {"zunda-plot: " + OneLine(r.label) + ", driver " + OneLine(r.driverName),
                                       BoxText(r),
                                       "Hz, dB SPL at 1 m for " + NumberText(r.design.powerW)
                                           + " W into Znom, phase in degrees"});
}

std::string ImpedanceZma(const EngineResult& r)
{
    std::vector<sim::CurvePoint> points;
    for (std::size_t i = 0; i < r.impedance.size(); ++i)
        points.push_back({r.points[i].f, sim::MagnitudeOf(r.impedance[i]),
                          sim::PhaseDegreesOf(r.impedance[i])});
    return sim::CurveFileText(points, {"zunda-plot: " + OneLine(r.label) + ", driver " + OneLine(r.driverName),
                                       BoxText(r), "Hz, ohm, phase in degrees"});
}

std::string EngineCsv(const std::vector<EngineResult>& results)
{
    std::string text;
    for (const EngineResult& r : results) {
        const sim::Design& d = r.design;
        text += "# design " + OneLine(r.label) + ": driver " + OneLine(r.driverName) + "; "
            + BoxText(r) + "; drive " + NumberText(d.powerW) + " W into Znom "
            + NumberText(d.driver.Znom) + " ohm (" + NumberText(std::sqrt(d.powerW * d.driver.Znom))
            + " V); SPL at 1 m, excursion and vent speed peak; f3_Hz=" + NumberText(r.cutoffs.f3)
            + " f6_Hz=" + NumberText(r.cutoffs.f6) + " f10_Hz=" + NumberText(r.cutoffs.f10) + "\n";
    }
    text += "design,f_Hz,spl_dB,excursion_mm,vent_speed_m_s,group_delay_ms,max_power_W,max_spl_dB,limit\n";
    for (const EngineResult& r : results) {
        const std::string label = CsvCell(OneLine(r.label));
        for (const sim::Point& p : r.points)
            text += label + "," + NumberText(p.f) + "," + NumberText(p.spl) + ","
                + NumberText(p.excursion) + "," + NumberText(p.ventSpeed) + ","
                + NumberText(p.groupDelay) + "," + NumberText(p.maxPower) + ","
                + NumberText(p.maxSpl) + "," + sim::LimitName(p.limit) + "\n";
    }
    return text;
}
