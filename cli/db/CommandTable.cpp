#include "cli/db/CommandTable.h"

#include "cli/front/Front.h"
#include "core/StrictNumber.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Every option a command takes, once: its names and what its value is called.
struct OptionRow {
    std::string_view longName;
    std::string_view shortName;
    std::string_view valueName; ///< empty for a flag
};

constexpr OptionRow optionRows[] = {
    {"where", "", "EXPR"},      {"sort", "", "FIELD"},         {"format", "", "FORMAT"},
    {"output", "o", "PATH"},    {"count", "", "N"},            {"wiring", "", "WIRING"},
    {"as", "", "NEWNAME"},      {"tolerance", "", "PERCENT"},  {"drop", "", ""},
    {"added-mass", "", "GRAMS"}, {"box-volume", "", "LITRES"}, {"re", "", "OHM"},
    {"sd", "", "CM2"},          {"name", "", "NAME"},          {"dry-run", "", ""},
    {"new-file", "", ""},
};

const std::vector<std::pair<std::string_view, front::Option>>& Options()
{
    static const auto options = [] {
        std::vector<std::pair<std::string_view, front::Option>> made;
        for (const OptionRow& row : optionRows) {
            std::vector<std::string> names;
            if (!row.shortName.empty())
                names.emplace_back(row.shortName);
            names.emplace_back(row.longName);
            made.emplace_back(row.longName, front::Option(names, std::string(row.valueName)));
        }
        return made;
    }();
    return options;
}

int NoArguments(const Invocation& run, std::string_view command)
{
    if (run.arguments.empty())
        return exitDone;
    return UsageError(run.ctx, std::string(command) + ": unexpected argument '" + run.arguments.front() + "'");
}

// A positive number given to an option, or nullopt.
std::optional<double> Positive(const Invocation& run, std::string_view name)
{
    double value = 0;
    if (!ReadNumber(run.parser.Value(run.Option(name)), value) || !(value > 0))
        return std::nullopt;
    return value;
}

int List(const Invocation& run)
{
    if (const int code = NoArguments(run, "list"))
        return code;
    const std::string shape = run.parser.IsSet(run.Option("format")) ? run.parser.Value(run.Option("format")) : "table";
    if (shape != "table" && shape != "csv")
        return UsageError(run.ctx, "list: --format takes table or csv");
    return ListDrivers(run.ctx, run.parser.Values(run.Option("where")), run.parser.Value(run.Option("sort")), shape);
}

int Import(const Invocation& run)
{
    if (run.arguments.empty())
        return UsageError(run.ctx, "import: no file given");
    return ImportFiles(run.ctx, run.arguments);
}

int Export(const Invocation& run)
{
    if (const int code = NoArguments(run, "export"))
        return code;
    const front::Option& format = run.Option("format");
    const front::Option& output = run.Option("output");
    const std::string shape = run.parser.IsSet(format) ? run.parser.Value(format) : "csv";
    if (shape != "csv" && shape != "wdr")
        return UsageError(run.ctx, "export: --format takes csv or wdr");
    if (shape == "wdr" && !run.parser.IsSet(output))
        return UsageError(run.ctx, "export: --format wdr needs -o DIR");
    if (shape == "wdr" && run.parser.Value(output) == "-")
        return UsageError(run.ctx, "export: --format wdr writes a directory of files, not standard output");
    return ExportDrivers(run.ctx, shape, run.parser.Value(output));
}

int Derive(const Invocation& run)
{
    if (run.arguments.size() != 1)
        return UsageError(run.ctx, "derive: give exactly one driver name");
    int n = 0;
    const front::Option& count = run.Option("count");
    if (!run.parser.IsSet(count) || !ReadNumber(run.parser.Value(count), n) || n < 2)
        return UsageError(run.ctx, "derive: --count takes a whole number of 2 or more");
    const std::string wired = run.parser.Value(run.Option("wiring"));
    if (wired != "parallel" && wired != "series")
        return UsageError(run.ctx, "derive: --wiring takes parallel or series");
    return DeriveDriver(run.ctx, run.arguments.front(), n, wired, run.parser.Value(run.Option("as")));
}

int Set(const Invocation& run)
{
    if (run.arguments.size() < 2)
        return UsageError(run.ctx, "set: give a driver name and at least one KEY=VALUE");
    return SetValues(run.ctx, run.arguments.front(), {run.arguments.begin() + 1, run.arguments.end()});
}

int Check(const Invocation& run)
{
    if (const int code = NoArguments(run, "check"))
        return code;
    double percent = 1;
    const front::Option& tolerance = run.Option("tolerance");
    if (run.parser.IsSet(tolerance) && (!ReadNumber(run.parser.Value(tolerance), percent) || !(percent >= 0)))
        return UsageError(run.ctx, "check: --tolerance takes a percentage of 0 or more");
    return CheckDrivers(run.ctx, percent / 100);
}

int Measure(const Invocation& run)
{
    const front::CommandLine& parser = run.parser;
    if (run.arguments.size() != 2)
        return UsageError(run.ctx, "measure: give the free-air sweep and the loaded one (FREE.zma LOADED.zma)");
    if (parser.IsSet(run.Option("added-mass")) == parser.IsSet(run.Option("box-volume")))
        return UsageError(run.ctx, "measure: give either --added-mass or --box-volume");
    MeasureRequest request;
    request.freePath = run.arguments[0];
    request.loadedPath = run.arguments[1];
    request.closedBox = parser.IsSet(run.Option("box-volume"));
    const std::string_view amount = request.closedBox ? "box-volume" : "added-mass";
    const std::optional<double> value = Positive(run, amount);
    if (!value)
        return UsageError(run.ctx, "measure: --" + std::string(amount) + " takes a number above 0");
    (request.closedBox ? request.boxVolume : request.addedMass) = *value;
    for (const auto& [option, target] : {std::pair{"re", &request.Re}, std::pair{"sd", &request.Sd}}) {
        if (!parser.IsSet(run.Option(option)))
            continue;
        if (!(*target = Positive(run, option)))
            return UsageError(run.ctx, "measure: --" + std::string(option) + " takes a number above 0");
    }
    request.name = parser.Value(run.Option("name"));
    request.dryRun = parser.IsSet(run.Option("dry-run"));
    if (!request.dryRun && request.name.empty())
        return UsageError(run.ctx, "measure: give --name NAME to store the values, or --dry-run to print them");
    if (!request.Sd && request.name.empty())
        return UsageError(run.ctx, "measure: give --sd CM2 or --name NAME for the cone area");
    return MeasureDriverCommand(run.ctx, request);
}

int Orphans(const Invocation& run)
{
    if (const int code = NoArguments(run, "orphans"))
        return code;
    return ReportOrphans(run.ctx, run.parser.IsSet(run.Option("drop")));
}

constexpr std::string_view listOptions[] = {"where", "sort", "format"};
constexpr std::string_view importOptions[] = {"new-file"};
constexpr std::string_view exportOptions[] = {"format", "output"};
constexpr std::string_view deriveOptions[] = {"count", "wiring", "as", "new-file"};
constexpr std::string_view checkOptions[] = {"tolerance"};
constexpr std::string_view measureOptions[] = {"added-mass", "box-volume", "re", "sd", "name", "dry-run"};
constexpr std::string_view orphansOptions[] = {"drop"};

// Every row spells out its needs in the order of Needs: write lock, the flag that turns it,
// store, --new-file, a missing database as an empty one.
constexpr Needs reads{false, "", true, false, false};
constexpr Needs writes{true, "", true, false, false};

const Command commands[] = {
    {"list",
     "  list [--where EXPR]... [--sort [-]FIELD] [--format table|csv]\n"
     "      print the drivers; every EXPR (such as Qts<0.4, fs>=20, name~JBL) must hold;\n"
     "      -FIELD sorts from the top down\n",
     listOptions, reads, List},
    {"import",
     "  import [--new-file] FILE...\n"
     "      add or update drivers from QSpeakers XML, WinISD .wdr or CSV files (- reads\n"
     "      standard input)\n",
     importOptions, {true, "", true, true, true}, Import},
    {"export",
     "  export [--format csv|wdr] [-o PATH]\n"
     "      write CSV to standard output or PATH, or one .wdr file a driver into PATH\n",
     exportOptions, reads, Export},
    {"derive",
     "  derive NAME --count N --wiring parallel|series [--as NEWNAME] [--new-file]\n"
     "      add the equivalent driver of N drivers NAME wired together\n",
     deriveOptions, {true, "", true, true, false}, Derive},
    {"set",
     "  set NAME KEY=VALUE...\n"
     "      change values of one driver: the fields below, or Qes Qms Re Le K n Bl Mms Cms\n"
     "      cutout_mm displacement_l coils depth_mm (kept in FILE-extra.csv beside the database;\n"
     "      KEY= forgets one)\n",
     {}, writes, Set},
    {"check",
     "  check [--tolerance PERCENT]\n"
     "      report every driver whose values contradict each other beyond the rounding of\n"
     "      each printed value (by more than 1 %, or PERCENT)\n",
     checkOptions, reads, Check},
    {"measure",
     "  measure FREE.zma (--added-mass GRAMS LOADED.zma | --box-volume LITRES BOXED.zma)\n"
     "          [--re OHM] [--sd CM2] [--name NAME] [--dry-run]\n"
     "      the driver's parameters from impedance sweeps; stored into NAME, or printed\n",
     measureOptions, {true, "dry-run", true, false, false}, Measure},
    {"orphans",
     "  orphans [--drop]\n"
     "      list (or drop) the entries of FILE-extra.csv that name no driver\n",
     orphansOptions, {false, "drop", true, false, false}, Orphans},
};

} // namespace

const front::Option& Invocation::Option(std::string_view name) const { return OptionNamed(name); }

std::span<const Command> AllCommands() { return commands; }

const Command* FindCommand(std::string_view name)
{
    for (const Command& command : commands)
        if (command.name == name)
            return &command;
    return nullptr;
}

const front::Option& OptionNamed(std::string_view name)
{
    for (const auto& [longName, option] : Options())
        if (longName == name)
            return option;
    // Every name in the table has its row above; a name that has none is a fault of this file.
    std::abort();
}

std::span<const std::string_view> RepeatableOptions()
{
    static constexpr std::string_view adding[] = {"where"};
    return adding;
}

int UsageError(const CommandContext& ctx, const std::string& problem)
{
    ctx.err << front::UsageText("zunda-db", problem);
    return exitUsage;
}
