#pragma once
// What every command that changes the database holds from start to end: the database's
// lock, taken exclusively so that no running Zunda writes its own copy over ours at its
// end, the database as it was read, and its companion file of extended values.

#include "cli/db/Commands.h"
#include "cli/db/ExtrasFile.h"
#include "core/SpeakerDatabase.h"
#include "files/DatabaseLock.h"

struct Store {
    files::DatabaseLock lock;
    SpeakerDatabase database;
    ExtrasFile extras;
};

/// The lock, then the database and its companion file as they are now, after finishing a
/// rewrite in place that a crash cut short, as Zunda does at start. False, with the reason
/// said, when any of them cannot be had, and for a file Zunda would not load or whose last
/// record is cut short (a write would drop it), unless the command writes a new file.
bool OpenStore(const CommandContext& ctx, Store& store, bool missingIsEmpty);

/// The database and its companion file without the lock, for a command that only reads.
/// False, with the reason said, when either cannot be read.
bool ReadStore(const CommandContext& ctx, Store& store);

/// The store as the command's row needs it (ctx.writeLock, ctx.missingIsEmpty): OpenStore
/// for a command that writes, ReadStore for one that only reads.
bool OpenStoreAsNeeded(const CommandContext& ctx, Store& store);

/// Writes the companion file where its entries changed, then the database where
/// databaseChanged, each through the safe replace. When the database cannot be written the
/// companion file gets its old content back, so that a failure writes nothing. False, with
/// the reason said, when nothing was written. With ctx.newFile the database goes into the
/// first free name beside it (data-1.z20, ...) with its own companion file, and the old
/// ones stay as they are. written, when given, gets the database file written.
bool WriteStore(const CommandContext& ctx, const Store& store, bool databaseChanged,
                std::string* written = nullptr);
