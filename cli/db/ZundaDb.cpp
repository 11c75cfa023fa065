#include "cli/db/ZundaDb.h"

#include "cli/db/Commands.h"

#include "cli/db/Fields.h"

#include <QCommandLineParser>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr char version[] = "zunda-db 2.0\n";

constexpr char usage[] =
    "Usage: zunda-db [--db FILE] COMMAND [OPTIONS]\n"
    "The driver database of Zunda (data.z20) from the command line.\n"
    "\n"
    "Commands:\n"
    "  list [--where EXPR]... [--sort [-]FIELD] [--format table|csv]\n"
    "      print the drivers; every EXPR (such as Qts<0.4, fs>=20, name~JBL) must hold;\n"
    "      -FIELD sorts from the top down\n"
    "  import [--new-file] FILE...\n"
    "      add or update drivers from QSpeakers XML, WinISD .wdr or CSV files (- reads\n"
    "      standard input)\n"
    "  export [--format csv|wdr] [-o PATH]\n"
    "      write CSV to standard output or PATH, or one .wdr file a driver into PATH\n"
    "  derive NAME --count N --wiring parallel|series [--as NEWNAME] [--new-file]\n"
    "      add the equivalent driver of N drivers NAME wired together\n"
    "  set NAME KEY=VALUE...\n"
    "      change values of one driver: the fields below, or Qes Qms Re Le K n Bl Mms Cms\n"
    "      cutout_mm displacement_l (kept in FILE-extra.csv beside the database; KEY= forgets one)\n"
    "  check [--tolerance PERCENT]\n"
    "      report every driver whose values contradict each other (default 3 %)\n"
    "  measure FREE.zma (--added-mass GRAMS LOADED.zma | --box-volume LITRES BOXED.zma)\n"
    "          [--re OHM] [--sd CM2] [--name NAME] [--dry-run]\n"
    "      the driver's parameters from impedance sweeps; stored into NAME, or printed\n"
    "  orphans [--drop]\n"
    "      list (or drop) the entries of FILE-extra.csv that name no driver\n"
    "  --new-file writes into a new file beside the database (data-1.z20, ...)\n"
    "  and leaves the database as it is\n"
    "\n"
    "Options:\n"
    "  --db FILE     the database (default ./data.z20)\n"
    "  -h, --help    show this help (also after a command)\n"
    "  --version     show the version\n"
    "\n"
    "Fields: name fs Qts Vas Pmax sensitivity Rdc Znom Sd Xmax, in Hz, -, l, W, dB (1 W/1 m),\n"
    "ohm, ohm, cm2, mm. Exit status: 0 done, 1 failed (nothing written), 2 usage error.\n"
    "See zunda-db(1).\n";

int UsageError(std::ostream& err, const std::string& message)
{
    err << "zunda-db: " << message << "\nTry 'zunda-db --help'.\n";
    return exitUsage;
}

void AddHelp(QCommandLineParser& parser)
{
    parser.addOption(QCommandLineOption({"h", "help"}, "Show the help."));
}

// A positive number given to an option, or nullopt with the usage error said.
std::optional<double> Positive(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    double value = 0;
    if (!ReadDouble(parser.value(option).toStdString(), value) || !(value > 0) || std::isinf(value))
        return std::nullopt;
    return value;
}

int Measure(const CommandContext& ctx, const QCommandLineParser& parser, const QStringList& files,
            const std::array<QCommandLineOption, 6>& o)
{
    const auto& [addedMass, boxVolume, re, sd, name, dryRun] = o;
    if (files.size() != 2)
        return UsageError(ctx.err, "measure: give the free-air sweep and the loaded one (FREE.zma LOADED.zma)");
    if (parser.isSet(addedMass) == parser.isSet(boxVolume))
        return UsageError(ctx.err, "measure: give either --added-mass or --box-volume");
    MeasureRequest request;
    request.freePath = files[0].toStdString();
    request.loadedPath = files[1].toStdString();
    request.closedBox = parser.isSet(boxVolume);
    const QCommandLineOption& amount = request.closedBox ? boxVolume : addedMass;
    const std::optional<double> value = Positive(parser, amount);
    if (!value)
        return UsageError(ctx.err, "measure: --" + amount.names().front().toStdString() + " takes a number above 0");
    (request.closedBox ? request.boxVolume : request.addedMass) = *value;
    for (const auto& [option, target] : {std::pair{&re, &request.Re}, std::pair{&sd, &request.Sd}}) {
        if (!parser.isSet(*option))
            continue;
        if (!(*target = Positive(parser, *option)))
            return UsageError(ctx.err, "measure: --" + option->names().front().toStdString() + " takes a number above 0");
    }
    request.name = parser.value(name).toStdString();
    request.dryRun = parser.isSet(dryRun);
    if (!request.dryRun && request.name.empty())
        return UsageError(ctx.err, "measure: give --name NAME to store the values, or --dry-run to print them");
    if (!request.Sd && request.name.empty())
        return UsageError(ctx.err, "measure: give --sd CM2 or --name NAME for the cone area");
    return MeasureDriverCommand(ctx, request);
}

} // namespace

int RunZundaDb(const QStringList& arguments, std::ostream& out, std::ostream& err, std::istream& in)
{
    QCommandLineParser global;
    global.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    AddHelp(global);
    global.addOption(QCommandLineOption("version", "Show the version."));
    global.addOption(QCommandLineOption("db", "The database.", "FILE", "data.z20"));
    if (!global.parse(arguments))
        return UsageError(err, global.errorText().toStdString());
    if (global.isSet("help")) {
        out << usage;
        return exitDone;
    }
    if (global.isSet("version")) {
        out << version;
        return exitDone;
    }
    QStringList rest = global.positionalArguments();
    if (rest.isEmpty())
        return UsageError(err, "no command given");
    const QString command = rest.takeFirst();
    CommandContext ctx{global.value("db").toStdString(), out, err, in};

    QCommandLineParser parser;
    AddHelp(parser);
    const QCommandLineOption where("where", "", "EXPR");
    const QCommandLineOption sort("sort", "", "FIELD");
    const QCommandLineOption format("format", "", "FORMAT");
    const QCommandLineOption output({"o", "output"}, "", "PATH");
    const QCommandLineOption count("count", "", "N");
    const QCommandLineOption wiring("wiring", "", "WIRING");
    const QCommandLineOption as("as", "", "NEWNAME");
    const QCommandLineOption tolerance("tolerance", "", "PERCENT");
    const QCommandLineOption drop("drop", "");
    const QCommandLineOption addedMass("added-mass", "", "GRAMS");
    const QCommandLineOption boxVolume("box-volume", "", "LITRES");
    const QCommandLineOption re("re", "", "OHM");
    const QCommandLineOption sd("sd", "", "CM2");
    const QCommandLineOption name("name", "", "NAME");
    const QCommandLineOption dryRun("dry-run", "");
    const QCommandLineOption newFile("new-file", "");
    if (command == "list")
        parser.addOptions({where, sort, format});
    else if (command == "export")
        parser.addOptions({format, output});
    else if (command == "derive")
        parser.addOptions({count, wiring, as, newFile});
    else if (command == "import")
        parser.addOption(newFile);
    else if (command == "check")
        parser.addOption(tolerance);
    else if (command == "orphans")
        parser.addOption(drop);
    else if (command == "measure")
        parser.addOptions({addedMass, boxVolume, re, sd, name, dryRun});
    else if (command != "set")
        return UsageError(err, "unknown command '" + command.toStdString() + "'");
    if (!parser.parse(QStringList{"zunda-db " + command} + rest))
        return UsageError(err, command.toStdString() + ": " + parser.errorText().toStdString());
    if (parser.isSet("help")) {
        out << usage;
        return exitDone;
    }
    const QStringList positional = parser.positionalArguments();
    ctx.newFile = (command == "import" || command == "derive") && parser.isSet(newFile);

    if (command == "import") {
        if (positional.isEmpty())
            return UsageError(err, "import: no file given");
        return ImportFiles(ctx, positional);
    }
    if (command == "derive") {
        if (positional.size() != 1)
            return UsageError(err, "derive: give exactly one driver name");
        bool ok = false;
        const int n = parser.value(count).toInt(&ok);
        if (!parser.isSet(count) || !ok || n < 2)
            return UsageError(err, "derive: --count takes a whole number of 2 or more");
        const QString wired = parser.value(wiring);
        if (wired != "parallel" && wired != "series")
            return UsageError(err, "derive: --wiring takes parallel or series");
        return DeriveDriver(ctx, positional.front(), n, wired, parser.value(as));
    }
    if (command == "set") {
        if (positional.size() < 2)
            return UsageError(err, "set: give a driver name and at least one KEY=VALUE");
        return SetValues(ctx, positional.front(), positional.mid(1));
    }
    if (command == "measure")
        return Measure(ctx, parser, positional, {addedMass, boxVolume, re, sd, name, dryRun});
    if (!positional.isEmpty())
        return UsageError(err, command.toStdString() + ": unexpected argument '" + positional.front().toStdString() + "'");
    if (command == "orphans")
        return ReportOrphans(ctx, parser.isSet(drop));
    if (command == "check") {
        double percent = 1;
        if (parser.isSet(tolerance)
            && (!ReadDouble(parser.value(tolerance).toStdString(), percent) || !(percent >= 0) || std::isinf(percent)))
            return UsageError(err, "check: --tolerance takes a percentage of 0 or more");
        return CheckDrivers(ctx, percent / 100);
    }
    if (command == "list") {
        const QString shape = parser.isSet(format) ? parser.value(format) : "table";
        if (shape != "table" && shape != "csv")
            return UsageError(err, "list: --format takes table or csv");
        return ListDrivers(ctx, parser.values(where), parser.value(sort), shape);
    }
    const QString shape = parser.isSet(format) ? parser.value(format) : "csv";
    if (shape != "csv" && shape != "wdr")
        return UsageError(err, "export: --format takes csv or wdr");
    if (shape == "wdr" && !parser.isSet(output))
        return UsageError(err, "export: --format wdr needs -o DIR");
    if (shape == "wdr" && parser.value(output) == "-")
        return UsageError(err, "export: --format wdr writes a directory of files, not standard output");
    return ExportDrivers(ctx, shape, parser.value(output));
}
