#include "cli/db/ZundaDb.h"

#include "cli/db/CommandTable.h"
#include "cli/front/CommandLine.h"
#include "cli/front/Front.h"

#include <optional>
#include <string>
#include <vector>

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

void AddHelp(front::CommandLine& parser) { parser.Add(front::Option({"h", "help"})); }

/// The options before the command: the database, help and version. Done (with an exit
/// code) for help, version and a usage error; otherwise the command line from the command on.
std::optional<int> ParseGlobal(const std::vector<std::string>& arguments, CommandContext& ctx,
                               std::vector<std::string>& rest)
{
    front::CommandLine global;
    global.SetAfterArgument(front::CommandLine::AfterArgument::Argument);
    AddHelp(global);
    const front::Option db({"db"}, "FILE", "data.z20");
    global.Add(front::Option({"V", "version"}));
    global.Add(db);
    if (!global.Parse(arguments))
        return UsageError(ctx, global.ErrorText());
    if (global.IsSet("help")) {
        ctx.out << Usage();
        return exitDone;
    }
    if (global.IsSet("version")) {
        ctx.out << front::VersionText("zunda-db");
        return exitDone;
    }
    if (const std::optional<std::string> twice = front::RepeatedOption(global))
        return UsageError(ctx, *twice);
    rest = global.PositionalArguments();
    if (rest.empty())
        return UsageError(ctx, "no command given");
    ctx.database = global.Value(db);
    return std::nullopt;
}

/// The command's own options, by its row. Done (with an exit code) for help and a usage error.
std::optional<int> ParseCommand(const Command& command, const std::vector<std::string>& rest,
                                const CommandContext& ctx, front::CommandLine& parser)
{
    AddHelp(parser);
    for (std::string_view name : command.options)
        parser.Add(OptionNamed(name));
    const std::string name(command.name);
    std::vector<std::string> line{"zunda-db " + name};
    line.insert(line.end(), rest.begin(), rest.end());
    if (!parser.Parse(line))
        return UsageError(ctx, name + ": " + parser.ErrorText());
    if (parser.IsSet("help")) {
        ctx.out << Usage();
        return exitDone;
    }
    if (const std::optional<std::string> twice = front::RepeatedOption(parser, RepeatableOptions()))
        return UsageError(ctx, name + ": " + *twice);
    return std::nullopt;
}

// What the row says the command needs, for this run of it.
void Prepare(const Command& command, const front::CommandLine& parser, CommandContext& ctx)
{
    const Needs& needs = command.needs;
    const bool turned = !needs.otherLockWith.empty() && parser.IsSet(OptionNamed(needs.otherLockWith));
    ctx.writeLock = needs.writeLock != turned;
    ctx.missingIsEmpty = needs.missingIsEmpty;
    ctx.newFile = needs.newFile && parser.IsSet(OptionNamed("new-file"));
}

} // namespace

int RunZundaDb(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, std::istream& in)
{
    CommandContext ctx{"data.z20", out, err, in};
    std::vector<std::string> rest;
    if (const std::optional<int> done = ParseGlobal(arguments, ctx, rest))
        return *done;
    const std::string name = rest.front();
    rest.erase(rest.begin());
    const Command* command = FindCommand(name);
    if (!command)
        return UsageError(ctx, "unknown command '" + name + "'");
    front::CommandLine parser;
    if (const std::optional<int> done = ParseCommand(*command, rest, ctx, parser))
        return *done;
    Prepare(*command, parser, ctx);
    return command->run(Invocation{ctx, parser, parser.PositionalArguments()});
}
