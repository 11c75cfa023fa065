#pragma once
// The commands of zunda-db, each on the database path and the parsed options.

#include "cli/front/Front.h"

#include <optional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

struct CommandContext {
    std::string database; ///< the --db path
    std::ostream& out;
    std::ostream& err;
    std::istream& in;     ///< standard input, for a source named "-"
    /// import and derive write into a new file beside the database, which stays as it is
    bool newFile = false;
    /// The command writes: the database's lock is held from reading to writing (CommandTable.h)
    bool writeLock = false;
    /// A database that is not there yet is an empty one
    bool missingIsEmpty = false;
};

using front::exitDone;
using front::exitFailed;
using front::exitUsage;

/// Each returns an exit code and reports on ctx.err.
/// A sort field with a leading minus sign sorts from the top down.
int ListDrivers(const CommandContext& ctx, const std::vector<std::string>& conditions, const std::string& sortField,
                const std::string& format);
int ImportFiles(const CommandContext& ctx, const std::vector<std::string>& files);
int ExportDrivers(const CommandContext& ctx, const std::string& format, const std::string& output);
int DeriveDriver(const CommandContext& ctx, const std::string& name, int count, const std::string& wiring,
                 const std::string& newName);
/// Sets key=value pairs of one driver: the nine values of the record, in the driver window's
/// ranges, and the extended values (an empty value forgets one).
int SetValues(const CommandContext& ctx, const std::string& name, const std::vector<std::string>& assignments);
/// Lists the companion file's entries that name no driver; with drop, removes them.
int ReportOrphans(const CommandContext& ctx, bool drop);
/// Reports every relation a driver's values break by more than tolerance (a fraction).
int CheckDrivers(const CommandContext& ctx, double tolerance);

/// What `zunda-db measure` was asked for.
struct MeasureRequest {
    std::string freePath;
    std::string loadedPath;
    bool closedBox = false;
    double addedMass = 0; ///< g
    double boxVolume = 0; ///< l
    std::optional<double> Re;
    std::optional<double> Sd;
    std::string name; ///< UTF-8; empty: store nothing
    bool dryRun = false;
};
/// Measures a driver from a free-air and a loaded sweep; prints the values, and stores them
/// into the driver named unless dryRun.
int MeasureDriverCommand(const CommandContext& ctx, const MeasureRequest& request);
