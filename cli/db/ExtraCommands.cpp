// The commands of the extended values: set, orphans and check.

#include "cli/db/Commands.h"

#include "cli/db/Fields.h"
#include "cli/db/NameRules.h"
#include "cli/db/Store.h"
#include "cli/store/DriverLookup.h"
#include "core/check/DriverCheck.h"
#include "text/CodePage.h"

#include <cmath>
#include <optional>

namespace {

struct Assignment {
    std::optional<Param> param;
    std::optional<Extra> extra;
    std::optional<float> value; ///< none: forget the extended value
    std::string text;           ///< as given, for messages
};

// What a person may set an extended value to: Le and K may be 0 (no inductance), n lies
// between 0 (a resistance) and 1 (an inductance), everything else is above 0.
bool Accepts(Extra extra, float value)
{
    if (extra == Extra::coils)
        return value == 1 || value == 2;
    if (extra == Extra::n)
        return value >= 0 && value <= 1;
    if (extra == Extra::Le || extra == Extra::K)
        return value >= 0;
    return value > 0;
}

std::string AcceptedText(Extra extra)
{
    if (extra == Extra::coils)
        return "1 or 2";
    if (extra == Extra::n)
        return "from 0 to 1";
    if (extra == Extra::Le || extra == Extra::K)
        return "0 or more";
    return "above 0";
}

// One key=value; nullopt with the exit code and a message for anything else.
std::optional<Assignment> ParseAssignment(const std::string& text, int& code, std::string& error)
{
    const std::size_t equals = text.find('=');
    code = exitUsage;
    if (equals == std::string::npos) {
        error = "set: \"" + text + "\" is not key=value";
        return std::nullopt;
    }
    const std::string key = text.substr(0, equals);
    const std::string valueText = text.substr(equals + 1);
    Assignment a;
    a.text = text;
    const std::optional<Field> field = FieldByName(key);
    if (field && !field->isName)
        a.param = field->param;
    else if (!(a.extra = ExtraByKey(key))) {
        error = "set: unknown key \"" + key + "\" (keys: fs Qts Vas Pmax sensitivity Rdc Znom Sd Xmax "
                "Qes Qms Re Le K n Bl Mms Cms cutout_mm displacement_l coils depth_mm)";
        return std::nullopt;
    }
    code = exitFailed;
    if (valueText.find_first_not_of(" \t") == std::string::npos) {
        if (a.param) {
            error = "set: " + key + " needs a value: the record has no room for a value not known";
            return std::nullopt;
        }
        return a;
    }
    float value = 0;
    if (!ReadFloat(valueText, value) || !std::isfinite(value)) {
        error = "set: " + key + " \"" + valueText + "\" is not a number";
        return std::nullopt;
    }
    if (a.param && !InParamRange(*a.param, value)) {
        const ParamFormat& format = FormatOf(*a.param);
        error = "set: " + key + " " + ShortestText(value) + " is outside " + ShortestText(format.lower) + " to "
            + ShortestText(format.upper) + " (the driver window's range, both ends excluded)";
        return std::nullopt;
    }
    if (a.extra && !Accepts(*a.extra, value)) {
        error = "set: " + key + " " + ShortestText(value) + " must be " + AcceptedText(*a.extra);
        return std::nullopt;
    }
    a.value = value;
    return a;
}

std::string Quoted(std::string_view ansi) { return "\"" + codepage::AnsiToUtf8(ansi) + "\""; }

std::optional<double> Widened(const std::optional<float>& value)
{
    return value ? std::optional<double>(*value) : std::nullopt;
}

std::optional<double> Positive(float value) { return value > 0 ? std::optional<double>(value) : std::nullopt; }

check::DriverValues ValuesOf(const SpeakerRecord& record, const DriverExtras& extras)
{
    check::DriverValues v;
    v.fs = Positive(record.fs);
    v.Qts = Positive(record.Qts);
    v.Vas = Positive(record.Vas);
    v.sensitivity = Positive(record.sensitivity);
    v.Sd = Positive(record.Sd);
    // The record's Rdc is the same resistance, for drivers that only it knows.
    v.Re = extras[Extra::Re] ? Widened(extras[Extra::Re]) : Positive(record.Rdc);
    v.Qes = Widened(extras[Extra::Qes]);
    v.Qms = Widened(extras[Extra::Qms]);
    v.Bl = Widened(extras[Extra::Bl]);
    v.Mms = Widened(extras[Extra::Mms]);
    v.Cms = Widened(extras[Extra::Cms]);
    return v;
}

std::string Signed(double number, int decimals)
{
    return (number >= 0 ? "+" : "") + FixedText(number, 0, decimals);
}

// By how much a relation misses once each printed value may lie half a unit of its last
// digit either way: a level in dB, any other in per cent of the derived side.
std::string Difference(const check::Relation& r)
{
    if (r.unit == "dB")
        return "misses by " + Signed(check::Miss(r), 2) + " dB beyond rounding";
    return "misses by " + Signed(check::Miss(r) * 100, 1) + " % beyond rounding";
}

std::string Value(double value, std::string_view unit)
{
    // Four significant digits say enough to see the contradiction.
    const int decimals = std::max(0, 3 - int(std::floor(std::log10(std::abs(value) > 0 ? std::abs(value) : 1))));
    return FixedText(value, 0, decimals) + (unit.empty() ? "" : " " + std::string(unit));
}

} // namespace

int SetValues(const CommandContext& ctx, const std::string& name, const std::vector<std::string>& assignments)
{
    std::vector<Assignment> parsed;
    for (const std::string& text : assignments) {
        int code = 0;
        std::string error;
        const std::optional<Assignment> a = ParseAssignment(text, code, error);
        if (!a) {
            ctx.err << (code == exitUsage ? front::UsageText("zunda-db", error) : "zunda-db: " + error + ". Nothing written.\n");
            return code;
        }
        parsed.push_back(*a);
    }
    Store store;
    if (!OpenStoreAsNeeded(ctx, store))
        return exitFailed;
    bool replaced = false;
    const int found = store::FindDriver(store.database, store.names, name, ToAnsiReplacing(name, replaced));
    if (found < 0) {
        ctx.err << "zunda-db: no driver named \"" << name << "\" in " << ctx.database
                << ". Nothing written.\n";
        return exitFailed;
    }
    SpeakerRecord record = store.database.At(found)->record;
    bool recordChanged = false;
    for (const Assignment& a : parsed) {
        if (a.param) {
            recordChanged = true;
            ParamField(record, *a.param) = *a.value;
        } else {
            store.extras.EntryFor(record.NameView())[*a.extra] = a.value;
        }
    }
    store.database.Replace(found, SpeakerItem(record));
    if (!WriteStore(ctx, store, recordChanged))
        return exitFailed;
    std::string list;
    for (const Assignment& a : parsed)
        list += (list.empty() ? "" : " ") + a.text;
    ctx.err << "zunda-db: set " << list << " for " << Quoted(record.NameView()) << " in " << ctx.database << "\n";
    return exitDone;
}

int ReportOrphans(const CommandContext& ctx, bool drop)
{
    // Only a drop writes, and only it needs the lock (the command's row says so).
    Store store;
    if (!OpenStoreAsNeeded(ctx, store))
        return exitFailed;
    const std::vector<int> orphans = store.extras.Orphans(store.database);
    for (int index : orphans)
        ctx.out << store.extras.entries[std::size_t(index)].name << "\n";
    if (!drop) {
        ctx.err << "zunda-db: " << orphans.size() << " entries of " << store.extras.path
                << " name no driver of " << ctx.database << (orphans.empty() ? "" : " (drop them with orphans --drop)")
                << "\n";
        return exitDone;
    }
    store.extras.Erase(orphans);
    if (!orphans.empty() && !WriteStore(ctx, store, false))
        return exitFailed;
    ctx.err << "zunda-db: dropped " << orphans.size() << " entries from " << store.extras.path << "\n";
    return exitDone;
}

int CheckDrivers(const CommandContext& ctx, double tolerance)
{
    Store store;
    if (!OpenStoreAsNeeded(ctx, store))
        return exitFailed;
    const SpeakerDatabase& database = store.database;
    const ExtrasFile& extras = store.extras;
    int checked = 0;
    int contradicting = 0;
    int relations = 0;
    for (const SpeakerItem& item : database.Items()) {
        const int found = extras.Find(item.record.NameView());
        const DriverExtras none;
        const DriverExtras& entry = found >= 0 ? extras.entries[std::size_t(found)] : none;
        const std::vector<check::Relation> driverRelations = check::DriverRelations(ValuesOf(item.record, entry));
        if (driverRelations.empty())
            continue;
        ++checked;
        bool contradicts = false;
        for (const check::Relation& r : driverRelations) {
            ++relations;
            if (!check::Contradicts(r, tolerance))
                continue;
            contradicts = true;
            ctx.out << codepage::AnsiToUtf8(item.record.NameView()) << ": " << r.quantity << " "
                    << Value(r.stated, r.unit) << " against " << Value(r.derived, r.unit) << " from " << r.formula
                    << " (" << Difference(r) << ")\n";
        }
        contradicting += contradicts;
    }
    ctx.out.flush();
    if (!ctx.out) {
        ctx.err << "zunda-db: cannot write to standard output\n";
        return exitFailed;
    }
    if (const std::size_t orphans = extras.Orphans(database).size())
        ctx.err << "zunda-db: " << orphans << " entries of " << extras.path
                << " name no driver and were not checked (see orphans)\n";
    ctx.err << "zunda-db: checked " << relations << " relations of " << checked << " drivers (of "
            << database.Count() << ", each printed value taken to half a unit of its last digit) at "
            << ShortestText(tolerance * 100) << " % (" << FixedText(check::ToleranceInDecibels(tolerance), 0, 3)
            << " dB for a sensitivity) beyond rounding: " << contradicting << " contradict themselves\n";
    return contradicting ? exitFailed : exitDone;
}
