#include "cli/db/ZundaDb.h"

#include "cli/db/CommandTable.h"
#include "cli/front/Front.h"
#include "cli/front/QtFront.h"

#include <QCommandLineParser>

#include <optional>
#include <string>

namespace {

constexpr char usageHead[] =
    "Usage: zunda-db [--db FILE] COMMAND [OPTIONS]\n"
    "The driver database of Zunda (data.z20) from the command line.\n"
    "\n"
    "Commands:\n";

constexpr char usageTail[] =
    "  --new-file writes into a new file beside the database (data-1.z20, ...)\n"
    "  and leaves the database as it is\n"
    "\n"
    "Options:\n"
    "  --db FILE     the database (default ./data.z20)\n"
    "  -h, --help    show this help (also after a command)\n"
    "  -V, --version show the version\n"
    "\n"
    "Fields: name fs Qts Vas Pmax sensitivity Rdc Znom Sd Xmax, in Hz, -, l, W, dB (1 W/1 m),\n"
    "ohm, ohm, cm2, mm. Exit status: 0 done, 1 failed (nothing written), 2 usage error.\n"
    "See zunda-db(1).\n";

std::string Usage()
{
    std::string text = usageHead;
    for (const Command& command : AllCommands())
        text += command.help;
    return text + usageTail;
}

void AddHelp(QCommandLineParser& parser)
{
    parser.addOption(QCommandLineOption({"h", "help"}, "Show the help."));
}

/// The options before the command: the database, help and version. Done (with an exit
/// code) for help, version and a usage error; otherwise the command line from the command on.
std::optional<int> ParseGlobal(const QStringList& arguments, CommandContext& ctx, QStringList& rest)
{
    QCommandLineParser global;
    global.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    AddHelp(global);
    const QCommandLineOption db("db", "The database.", "FILE", "data.z20");
    global.addOption(QCommandLineOption({"V", "version"}, "Show the version."));
    global.addOption(db);
    if (!global.parse(arguments))
        return UsageError(ctx, global.errorText().toStdString());
    if (global.isSet("help")) {
        ctx.out << Usage();
        return exitDone;
    }
    if (global.isSet("version")) {
        ctx.out << front::VersionText("zunda-db");
        return exitDone;
    }
    if (const std::optional<std::string> twice = front::RepeatedOption(global, {&db}))
        return UsageError(ctx, *twice);
    rest = global.positionalArguments();
    if (rest.isEmpty())
        return UsageError(ctx, "no command given");
    ctx.database = global.value(db).toStdString();
    return std::nullopt;
}

/// The command's own options, by its row. Done (with an exit code) for help and a usage error.
std::optional<int> ParseCommand(const Command& command, const QStringList& rest, const CommandContext& ctx,
                                QCommandLineParser& parser)
{
    AddHelp(parser);
    std::vector<const QCommandLineOption*> options;
    for (std::string_view name : command.options) {
        parser.addOption(OptionNamed(name));
        options.push_back(&OptionNamed(name));
    }
    const std::string name(command.name);
    if (!parser.parse(QStringList{QString::fromStdString("zunda-db " + name)} + rest))
        return UsageError(ctx, name + ": " + parser.errorText().toStdString());
    if (parser.isSet("help")) {
        ctx.out << Usage();
        return exitDone;
    }
    if (const std::optional<std::string> twice = front::RepeatedOption(parser, options, RepeatableOptions()))
        return UsageError(ctx, name + ": " + *twice);
    return std::nullopt;
}

// What the row says the command needs, for this run of it.
void Prepare(const Command& command, const QCommandLineParser& parser, CommandContext& ctx)
{
    const Needs& needs = command.needs;
    const bool turned = !needs.otherLockWith.empty() && parser.isSet(OptionNamed(needs.otherLockWith));
    ctx.writeLock = needs.writeLock != turned;
    ctx.missingIsEmpty = needs.missingIsEmpty;
    ctx.newFile = needs.newFile && parser.isSet(OptionNamed("new-file"));
}

} // namespace

int RunZundaDb(const QStringList& arguments, std::ostream& out, std::ostream& err, std::istream& in)
{
    CommandContext ctx{"data.z20", out, err, in};
    QStringList rest;
    if (const std::optional<int> done = ParseGlobal(arguments, ctx, rest))
        return *done;
    const QString name = rest.takeFirst();
    const Command* command = FindCommand(name.toStdString());
    if (!command)
        return UsageError(ctx, "unknown command '" + name.toStdString() + "'");
    QCommandLineParser parser;
    if (const std::optional<int> done = ParseCommand(*command, rest, ctx, parser))
        return *done;
    Prepare(*command, parser, ctx);
    const QStringList positional = parser.positionalArguments();
    return command->run(Invocation{ctx, parser, positional});
}
