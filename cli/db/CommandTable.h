#pragma once
// zunda-db's commands as one table: each row names a command, its lines in the help, the
// options it takes and what it needs of the database, and points at its own code. A new
// command is one row here and its code in CommandTable.cpp; the front (ZundaDb.cpp) parses,
// locks as the row says and dispatches, the same for every row.

#include "cli/db/Commands.h"

#include "cli/front/CommandLine.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// What a command needs of the database before its own code runs.
struct Needs {
    /// The database's lock, taken exclusively from reading to writing (a write); without
    /// it the database and its companion file are read as they are.
    bool writeLock = false;
    /// The flag that turns the lock around for one run: `orphans --drop` writes, `measure
    /// --dry-run` only reads.
    std::string_view otherLockWith;
    /// Reads the database and its companion file as one store (Store.h); every command of
    /// today does, a command that works on other files alone would not.
    bool store = false;
    /// Takes --new-file: the database, with the change, goes into a new file beside it.
    bool newFile = false;
    /// A database that is not there yet is an empty one (import makes the first).
    bool missingIsEmpty = false;
};

/// What a command's own code gets: the context, the parsed options and the arguments.
struct Invocation {
    const CommandContext& ctx;
    const front::CommandLine& parser;
    const std::vector<std::string>& arguments;
    /// An option of the command by its long name.
    const front::Option& Option(std::string_view name) const;
};

struct Command {
    std::string_view name;
    std::string_view help;                  ///< its lines in the help, each with its newline
    std::span<const std::string_view> options; ///< long names, of OptionNamed
    Needs needs;
    int (*run)(const Invocation&);
};

/// Every command, in the order of the help.
std::span<const Command> AllCommands();
/// The command of a name, or null.
const Command* FindCommand(std::string_view name);
/// An option of some command by its long name (every name the table lists has one).
const front::Option& OptionNamed(std::string_view name);
/// The options that add up when given again.
std::span<const std::string_view> RepeatableOptions();

/// A usage error said on ctx.err, and its exit code.
int UsageError(const CommandContext& ctx, const std::string& problem);
