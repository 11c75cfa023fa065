#pragma once
// The driver database and its companion files as one store, as every companion program
// (and, for its start, Zunda itself) reads and writes them.
//
// The set: the database "data.z20" (the 56-byte records Zunda loads), "data.z20-extra.csv"
// (the extended values, by driver name) and "data.z20-names.csv" (the full names the
// drivers have in their sources). A companion row names its driver; a row whose driver is
// gone is an orphan, never an error, since Zunda itself changes the database alone.
//
// Opening takes the database's lock first: shared for reading (beside a running Zunda and
// other readers), exclusive for writing (never under a running Zunda, nor beside a reader
// that might see half a change). A commit or a rewrite in place that a crash cut short is
// finished, or undone when it had not reached its commit point, with the files to itself:
// a writer under its lock, a reader that can have the lock exclusively for a moment (one
// that cannot, and finds a commit record, waits for the other readers to be done). Only
// then are the files read, each bounded (BoundedRead.h).
//
// Writing is one commit of every file that changes (files/SetCommit.h): the new files are
// staged beside their targets and synced, a commit record beside the database names them
// with their hashes, then they are renamed and the record removed. A crash at any point
// leaves, after the next start of Zunda or any companion, the whole set old or the whole
// set new: no extended value beside a record it was not written with, no source name of a
// driver the database never got. Where no file can be made beside them, all of them are
// rewritten in place through one journal with the same promise.

#include "cli/store/StorePaths.h"
#include "files/DatabaseLock.h"
#include "files/InPlaceSave.h"

#include <optional>
#include <string>
#include <vector>

namespace store {

/// A file of the store as it was read.
struct StoredFile {
    std::string path;
    bool existed = false;
    std::string bytes;
};

/// The new content of the files that change; a file left out stays as it is.
struct StoreChange {
    std::optional<std::string> database;
    std::optional<std::string> extras;
    std::optional<std::string> names;
};

/// Finishes or undoes what a crash cut short in the store of the database, as every
/// program does before it reads any file of it. Journals and records found and not used
/// are named in notices.
files::Recovery Recover(const StorePaths& paths, std::vector<std::string>& notices);

class Store {
public:
    /// The store locked shared, recovered and read; false with the reason in error.
    bool OpenRead(const std::string& database, std::string& error);
    /// The store locked exclusively, recovered and read; false with the reason in error.
    bool OpenWrite(const std::string& database, std::string& error);
    /// The store locked shared and recovered, for a program that reads its files its own
    /// way while it holds the lock.
    bool LockRead(const std::string& database, std::string& error);

    const StorePaths& Paths() const { return *paths; }
    const StoredFile& Database() const { return files[0]; }
    const StoredFile& Extras() const { return files[1]; }
    const StoredFile& Names() const { return files[2]; }
    /// What recovery had to say (a journal or record not used), for the user.
    const std::vector<std::string>& Notices() const { return notices; }

    /// The change as one commit. False with error when the store is as it was; true with
    /// a warning when the change is in but may not survive a system crash.
    bool Commit(const StoreChange& change, std::string& error, std::string& warning);
    /// The whole set (database and both companions, each as the change gives it or as
    /// it is) into the first number N beside the database ("data-N.z20") of which no file
    /// of the set exists, as one commit; written gets the new database's path.
    bool CommitBeside(const StoreChange& change, std::string& written, std::string& error, std::string& warning);

private:
    bool Open(const std::string& database, files::DatabaseLock::Mode mode, bool readFiles, std::string& error);
    bool ReadAll(std::string& error);

    files::DatabaseLock lock;
    std::optional<StorePaths> paths;
    StoredFile files[3];
    std::vector<std::string> notices;
};

} // namespace store
