#pragma once
// What every command of zunda-db holds from start to end: the store (the database's lock,
// shared for a command that only reads and exclusive for one that writes, so that no
// running Zunda writes its own copy over ours at its end), and the database with its
// companion files as they were read.

#include "cli/db/Commands.h"
#include "cli/db/ExtrasFile.h"
#include "cli/store/SourceNames.h"
#include "cli/store/Store.h"
#include "core/SpeakerDatabase.h"

struct Store {
    store::Store files;
    SpeakerDatabase database;
    ExtrasFile extras;
    SourceNames names;
    /// Set by a command that changed the source names, to be written with the rest.
    bool namesChanged = false;
};

/// The lock, then the database and its companion files as they are now, after finishing
/// a commit or a rewrite in place that a crash cut short, as Zunda does at start. False,
/// with the reason said, when any of them cannot be had, and for a file Zunda would not
/// load or whose last record is cut short (a write would drop it), unless the command
/// writes a new file.
bool OpenStore(const CommandContext& ctx, Store& store, bool missingIsEmpty);

/// The same for a command that only reads, under the shared lock. False, with the reason
/// said, when any of them cannot be read.
bool ReadStore(const CommandContext& ctx, Store& store);

/// The store as the command's row needs it (ctx.writeLock, ctx.missingIsEmpty): OpenStore
/// for a command that writes, ReadStore for one that only reads.
bool OpenStoreAsNeeded(const CommandContext& ctx, Store& store);

/// Writes whatever changed of the set (the database where databaseChanged, the companion
/// files where their entries changed) as one commit: a crash leaves all old or all new.
/// False, with the reason said, when nothing was written. With ctx.newFile the whole set
/// goes into the first free number beside the database (data-1.z20, ...) and the old one
/// stays as it is. written, when given, gets the database file written.
bool WriteStore(const CommandContext& ctx, Store& store, bool databaseChanged, std::string* written = nullptr);
