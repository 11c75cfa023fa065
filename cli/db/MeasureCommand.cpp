// zunda-db measure: a driver's parameters from impedance sweeps, printed or stored.

#include "cli/db/Commands.h"

#include "cli/db/DriverFile.h"
#include "cli/db/Fields.h"
#include "cli/db/NameRules.h"
#include "cli/db/Store.h"
#include "cli/store/BoundedRead.h"
#include "cli/store/DriverLookup.h"
#include "core/NumberText.h"
#include "core/sim/Measure.h"
#include "text/CodePage.h"

#include <optional>
#include <utility>

namespace {

bool ReadSweep(const CommandContext& ctx, const std::string& path, std::vector<sim::CurvePoint>& points)
{
    std::string bytes;
    std::string error;
    if (store::ReadBounded(path, store::maxSweepBytes, "sweep file", bytes, error) != store::ReadStatus::Done
        || !sim::ParseZma(bytes, points, error)) {
        ctx.err << "zunda-db: " << (error.starts_with("cannot ") || error.starts_with(path) ? "" : path + ": ")
                << store::ClippedMessage(error) << ". Nothing written.\n";
        return false;
    }
    return true;
}

// Each value as the database or its companion file will hold it: rounded to a float.
std::string Stored(double value) { return ShortestText(float(value)); }

std::vector<std::pair<std::string, std::optional<double>>> Lines(const sim::MeasuredDriver& m)
{
    return {{"fs", m.fs},   {"Qts", m.Qts}, {"Qes", m.Qes}, {"Qms", m.Qms}, {"Vas", m.Vas}, {"Re", m.Re},
            {"Le", m.Le},   {"K", m.K},     {"n", m.n},     {"Bl", m.Bl},   {"Mms", m.Mms}, {"Cms", m.Cms}};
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
        ctx.err << "zunda-db: " << (free ? request.freePath : request.loadedPath) << ": "
                << error.substr(error.find(": ") + 2) << ". Nothing written.\n";
        return exitFailed;
    }
    for (const auto& [key, value] : Lines(m))
        if (value)
            ctx.out << key << "=" << Stored(*value) << "\n";
    ctx.out.flush();
    ctx.err << "zunda-db: units as the database and its extended values hold them: fs Hz, Vas l, Re ohm, Le mH, "
               "K ohm s^n, Bl T m, Mms g, Cms mm/N\n";
    ctx.err << "zunda-db: the free-air sweep against the model of these values: |Z| off by "
            << FixedText(m.fitRms * 100, 0, 2) << " % RMS, at most " << FixedText(m.fitMax * 100, 0, 2) << " % (at "
            << FixedText(m.fitMaxAt, 0, 1) << " Hz)\n";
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
