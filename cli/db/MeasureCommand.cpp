// zunda-db measure: a driver's parameters from impedance sweeps, printed or stored.

#include "cli/db/Commands.h"

#include "cli/db/Fields.h"
#include "cli/db/NameRules.h"
#include "cli/db/Store.h"
#include "cli/store/BoundedRead.h"
#include "cli/store/DriverLookup.h"
#include "core/NumberText.h"
#include "core/curves/CurveText.h"
#include "core/sim/Measure.h"
#include "text/CodePage.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Each value as the database or its companion file will hold it: rounded to a float (one
// beyond a float's range, which the range checks then refuse, as it is).
std::string Stored(double value)
{
    return std::abs(value) <= std::numeric_limits<float>::max() ? ShortestText(float(value)) : ShortestText(value);
}

bool ReadSweep(const CommandContext& ctx, const std::string& path, sim::MeasureSweep& sweep)
{
    std::string bytes;
    std::string error;
    curves::Curve curve;
    if (store::ReadBounded(path, store::maxSweepBytes, "sweep file", bytes, error) != store::ReadStatus::Done
        || !curves::ReadCurve(bytes, curves::CurveKind::impedance, curve, error)) {
        ctx.err << "zunda-db: " << (error.starts_with("cannot ") || error.starts_with(path) ? "" : path + ": ")
                << store::ClippedMessage(error) << ". Nothing written.\n";
        return false;
    }
    if (const std::string notes = curves::ReadingNotes(curve); !notes.empty())
        ctx.err << "zunda-db: " << path << ": read with " << notes << "\n";
    sweep.points = std::move(curve.points);
    sweep.hasPhase = curve.hasPhase;
    return true;
}

std::string Percent(double fraction) { return FixedText(fraction * 100, 0, 2) + " %"; }

// A model that misses the sweep by more than this is no measurement to rely on.
constexpr double largeResidual = 0.05;

void ReportFit(const CommandContext& ctx, const char* which, const sim::SweepFit& fit)
{
    ctx.err << "zunda-db: the " << which << " sweep against the model, " << FixedText(fit.low, 0, 1) << " to "
            << FixedText(fit.high, 0, 1) << " Hz: off by " << Percent(fit.rms) << " RMS, at most " << Percent(fit.max)
            << " (at " << FixedText(fit.maxAt, 0, 1) << " Hz)\n";
    if (fit.rms > largeResidual)
        ctx.err << "zunda-db: warning: the model misses the " << which << " sweep by more than " << Percent(largeResidual)
                << " RMS; the values may be off (is it a sweep of one driver, at a low level, without noise?)\n";
}

std::string CoilText(const sim::MeasuredDriver& m)
{
    const sim::LossyCoil& c = m.coil;
    if (c.model == sim::CoilModel::lr2 && c.R2 == 0)
        return "a plain inductance, Le " + FixedText(c.Le * 1e3, 0, 3) + " mH";
    if (c.model == sim::CoilModel::lr2)
        return "LR-2, Le " + FixedText(c.Le * 1e3, 0, 3) + " mH in series with L2 " + FixedText(c.L2 * 1e3, 0, 3)
            + " mH parallel R2 " + FixedText(c.R2, 0, 2) + " ohm";
    return "Wright, Z_L = " + Stored(c.Kr) + " w^" + FixedText(c.Xr, 0, 3) + " + j " + Stored(c.Ki) + " w^"
        + FixedText(c.Xi, 0, 3);
}


std::vector<std::pair<std::string, std::optional<double>>> Lines(const sim::MeasuredDriver& m)
{
    return {{"fs", m.fs}, {"Qts", m.Qts}, {"Qes", m.Qes}, {"Qms", m.Qms}, {"Vas", m.Vas}, {"Re", m.Re},
            {"Le", m.Le}, {"K", m.K},     {"n", m.n},     {"Bl", m.Bl},   {"Mms", m.Mms}, {"Cms", m.Cms},
            {"Qa", m.Qa}};
}

std::optional<float> AsFloat(const std::optional<double>& value)
{
    return value ? std::optional<float>(float(*value)) : std::nullopt;
}

} // namespace

int MeasureDriverCommand(const CommandContext& ctx, const MeasureRequest& request)
{
    sim::MeasureInput input;
    if (!ReadSweep(ctx, request.freePath, input.free) || !ReadSweep(ctx, request.loadedPath, input.loaded))
        return exitFailed;
    input.closedBox = request.closedBox;
    input.addedMass = request.addedMass;
    input.boxVolume = request.boxVolume;
    input.Re = request.Re;

    Store store;
    int found = -1;
    std::string ansi;
    if (!request.name.empty()) {
        // Only storing needs the lock (the command's row says so).
        if (!OpenStoreAsNeeded(ctx, store))
            return exitFailed;
        bool replaced = false;
        found = store::FindDriver(store.database, store.names, request.name, ToAnsiReplacing(request.name, replaced));
        ansi = found < 0 ? std::string() : std::string(store.database.At(found)->record.NameView());
        if (found < 0) {
            ctx.err << "zunda-db: no driver named \"" << request.name << "\" in " << ctx.database
                    << " (add it first, with import or in Zunda). Nothing written.\n";
            return exitFailed;
        }
    }
    const SpeakerRecord* record = found >= 0 ? &store.database.At(found)->record : nullptr;
    input.Sd = request.Sd ? *request.Sd : record ? record->Sd : 0;
    if (!(input.Sd > 0)) {
        ctx.err << "zunda-db: measure: the driver \"" << request.name << "\" has no cone area; give --sd. Nothing written.\n";
        return exitFailed;
    }

    sim::MeasuredDriver m;
    std::string error;
    if (!sim::MeasureDriver(input, m, error)) {
        const bool free = error.starts_with("free-air sweep: ");
        const bool loaded = error.starts_with("loaded sweep: ");
        ctx.err << "zunda-db: " << (free ? request.freePath + ": " : loaded ? request.loadedPath + ": " : "")
                << (free || loaded ? error.substr(error.find(": ") + 2) : "measure: " + error) << ". Nothing written.\n";
        return exitFailed;
    }
    for (const auto& [key, value] : Lines(m))
        if (value)
            ctx.out << key << "=" << Stored(*value) << "\n";
    ctx.out.flush();
    ctx.err << "zunda-db: units as the database and its extended values hold them: fs Hz, Vas l, Re ohm, Le mH, "
               "K ohm s^n, Bl T m, Mms g, Cms mm/N; sweeps at the driver's terminals, voltage over current\n";
    const std::string ReFrom = m.ReSource == sim::MeasuredDriver::ReFrom::given
        ? "as given with --re"
        : m.ReSource == sim::MeasuredDriver::ReFrom::lowEnd
        ? "from the bottom of the free-air sweep, its resistance up to " + FixedText(m.lowEndTop, 0, 1)
            + " Hz taken to 0 Hz (a DC measurement given with --re is better still)"
        : std::string("fitted from the free-air sweep, which does not reach far enough below its resonance to show "
                      "it (give the DC resistance with --re)");
    ctx.err << "zunda-db: Re " << FixedText(m.Re, 0, 3) << " ohm " << ReFrom << "; the sweep's least |Z| below resonance is "
            << FixedText(m.lowestBelowResonance, 0, 3) << " ohm at " << FixedText(m.lowestBelowResonanceAt, 0, 1)
            << " Hz\n";
    ctx.err << "zunda-db: voice coil: " << CoilText(m) << "; suspension creep "
            << (m.creep > 0 ? "lambda " + FixedText(m.creep, 0, 4) : std::string("none needed")) << "\n";
    ReportFit(ctx, "free-air", m.freeFit);
    ReportFit(ctx, request.closedBox ? "boxed" : "loaded", m.loadedFit);
    if (request.closedBox)
        ctx.err << "zunda-db: the test box's losses: "
                << (m.Qa ? "Qa " + FixedText(*m.Qa, 0, 2) + " (fc " + FixedText(m.loadedFs, 0, 2) + " Hz, Qmc "
                               + FixedText(m.loadedQms, 0, 3) + ")"
                         : std::string("none shown by the boxed sweep"))
                << "; Qa is reported, not stored\n";
    if (!ctx.out) {
        ctx.err << "zunda-db: cannot write to standard output\n";
        return exitFailed;
    }
    if (request.dryRun)
        return exitDone;

    SpeakerRecord changed = *record;
    const std::pair<Param, double> base[] = {
        {Param::fs, m.fs}, {Param::Qts, m.Qts}, {Param::Vas, m.Vas}, {Param::Rdc, m.Re}, {Param::Sd, input.Sd}};
    for (const auto& [param, value] : base) {
        const float stored = float(value);
        if (!InParamRange(param, stored)) {
            const ParamFormat& format = FormatOf(param);
            ctx.err << "zunda-db: the measured " << HeaderOf(param) << " " << ShortestText(stored)
                    << " is outside " << ShortestText(format.lower) << " to " << ShortestText(format.upper)
                    << ", which the driver window refuses. Nothing written.\n";
            return exitFailed;
        }
        ParamField(changed, param) = stored;
    }
    store.database.Replace(found, SpeakerItem(changed));
    DriverExtras& entry = store.extras.EntryFor(changed.NameView());
    const std::pair<Extra, std::optional<double>> extras[] = {
        {Extra::Qes, m.Qes}, {Extra::Qms, m.Qms}, {Extra::Re, m.Re}, {Extra::Le, m.Le}, {Extra::K, m.K},
        {Extra::n, m.n},     {Extra::Bl, m.Bl},   {Extra::Mms, m.Mms}, {Extra::Cms, m.Cms}};
    // A coil term this sweep did not give is not left standing beside the new values.
    for (const auto& [extra, value] : extras)
        entry[extra] = AsFloat(value);
    if (!WriteStore(ctx, store, true))
        return exitFailed;
    ctx.err << "zunda-db: stored the measured values of \"" << codepage::AnsiToUtf8(changed.NameView()) << "\" in "
            << ctx.database << " and " << store.extras.path << "\n";
    return exitDone;
}
