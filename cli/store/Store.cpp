#include "cli/store/Store.h"

#include "cli/front/Front.h"
#include "cli/store/BoundedRead.h"
#include "cli/store/OutputGuard.h"
#include "core/DatabaseCodec.h"
#include "core/DriverExtras.h"
#include "files/File.h"
#include "files/SetCommit.h"
#include "files/Trust.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <filesystem>
#include <sys/stat.h>

namespace store {

namespace {

// A reader waits out a writer's commit; a writer waits out the readers, which are brief,
// but never a Zunda, whose session says so on the file.
constexpr int readerWaitMilliseconds = 5000;
constexpr int writerWaitMilliseconds = 1000;
constexpr int pendingStepMilliseconds = 50;

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Whether the three names are three files: none the same inode as another, nor a link
// that names another one's place.
bool Distinct(const StorePaths& paths, std::string& error)
{
    const std::string* names[3] = {&paths.database, &paths.extras, &paths.names};
    for (int i = 1; i < 3; ++i)
        for (int j = 0; j < i; ++j) {
            if (SamePlace(*names[i], *names[j])) {
                error = *names[i] + " is the same file as " + *names[j]
                    + " (a link to it): each file of the store must be a file of its own";
                return false;
            }
        }
    return true;
}

// A record of a commit cut short that recovery would use, which a reader under the
// shared lock may not finish: the set may be half renamed.
bool PendingCommit(const std::string& database)
{
    std::string target = database;
    if (!files::ResolveTarget(target))
        return false;
    struct stat st;
    return lstat(files::CommitRecordPath(target).c_str(), &st) == 0 && files::OwnFile(st);
}

} // namespace

files::Recovery Recover(const StorePaths& paths, std::vector<std::string>& notices)
{
    std::string notice;
    const files::Recovery recovery = files::FinishInterruptedCommit(paths.database, &notice);
    if (!notice.empty())
        notices.push_back(notice);
    if (recovery == files::Recovery::Failed)
        return recovery;
    // Journals of the companions written alone, by an older program.
    for (const std::string* companion : {&paths.extras, &paths.names}) {
        notice.clear();
        if (files::FinishInterruptedSave(*companion, &notice) == files::Recovery::Failed) {
            notices.push_back(notice);
            return files::Recovery::Failed;
        }
        if (!notice.empty())
            notices.push_back(notice);
    }
    // What commits cut short before their record left beside the files: the set is old.
    for (const std::string* path : {&paths.database, &paths.extras, &paths.names})
        files::RemoveStaleTemporaries(*path);
    return recovery;
}

bool Store::OpenRead(const std::string& database, std::string& error)
{
    return Open(database, files::DatabaseLock::Mode::Read, true, error);
}

bool Store::LockRead(const std::string& database, std::string& error)
{
    return Open(database, files::DatabaseLock::Mode::Read, false, error);
}

bool Store::OpenWrite(const std::string& database, std::string& error)
{
    return Open(database, files::DatabaseLock::Mode::Exclusive, true, error);
}

bool Store::Open(const std::string& database, files::DatabaseLock::Mode mode, bool readFiles, std::string& error)
{
    paths.emplace(database);
    notices.clear();
    const bool writing = mode == files::DatabaseLock::Mode::Exclusive;
    // A commit or rewrite that a crash cut short is finished where nobody else is at the
    // files: a reader that finds others at them leaves it to a writer, or to the reader
    // that finds them free.
    bool recover = writing;
    for (int waited = 0;; waited += pendingStepMilliseconds) {
        // A record left after our own recovery is one that was not used, and named.
        bool recovered = false;
        if (!writing && lock.Acquire(database, files::DatabaseLock::Mode::Exclusive, 0)) {
            recovered = true;
            notices.clear();
            if (!Distinct(*paths, error))
                return false;
            if (Recover(*paths, notices) == files::Recovery::Failed) {
                error = notices.back() + "; " + database
                    + " may hold neither its old drivers nor the new ones and is left as it is";
                notices.pop_back();
                return false;
            }
            lock.Release();
        }
        if (!lock.Acquire(database, mode, writing ? writerWaitMilliseconds : readerWaitMilliseconds)) {
            const int failure = errno;
            // Nothing to lock and nothing to read: the database is missing, which the reader
            // hears of from the read.
            if (failure == EWOULDBLOCK)
                error = database
                    + (writing ? " is in use by a running Zunda (or another zunda-db) in " + lock.Directory()
                               + "; close it first"
                               : " is being written by another program in " + lock.Directory()
                               + "; try again once it is done");
            else if (!(failure == ENOENT && !writing))
                error = "cannot lock " + (lock.Directory().empty() ? database : lock.Directory()) + ": "
                    + files::ErrorText(failure);
            if (!error.empty())
                return false;
        }
        // A companion that is the database (or the other companion) under another name, by
        // a link or a dangling link to it, would be written over it.
        if (!Distinct(*paths, error))
            return false;
        // Another reader may be finishing it this moment; else one finishes it once the
        // others are done.
        if (!writing && !recovered && PendingCommit(database)) {
            if (waited < readerWaitMilliseconds) {
                lock.Release();
                std::this_thread::sleep_for(std::chrono::milliseconds(pendingStepMilliseconds));
                continue;
            }
            error = "a change of " + database + " that was cut short waits to be finished, which needs the files to"
                " itself; try again once no other program reads them";
            return false;
        }
        break;
    }
    if (recover && Recover(*paths, notices) == files::Recovery::Failed) {
        error = notices.back() + "; " + database
            + " may hold neither its old drivers nor the new ones and is left as it is";
        notices.pop_back();
        return false;
    }
    return readFiles ? ReadAll(error) : true;
}

bool Store::ReadAll(std::string& error)
{
    const std::string* names[3] = {&paths->database, &paths->extras, &paths->names};
    for (int i = 0; i < 3; ++i) {
        StoredFile& file = files[i];
        file = StoredFile{*names[i], false, {}};
        std::string bytes;
        // The size rule of Zunda itself for the database: a file it would not hold is not
        // read either.
        std::uint64_t limit = maxCompanionBytes;
        if (i == 0) {
            struct stat st;
            if (stat(file.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                && !DatabaseFits(std::uint64_t(st.st_size), files::MemoryAvailable())) {
                error = file.path + " is too large to load (" + std::to_string(std::uint64_t(st.st_size) / recordSize)
                    + " drivers), as it is for Zunda";
                return false;
            }
            limit = maxReadBytes;
        }
        const ReadStatus read = ReadBounded(file.path, limit, i == 0 ? "database" : "companion file", bytes, error);
        if (read == ReadStatus::Failed)
            return false;
        if (read == ReadStatus::Missing) {
            // A missing database is the caller's to judge; a missing companion holds nothing.
            if (i == 0)
                file.bytes.clear();
            error.clear();
            continue;
        }
        file.existed = true;
        file.bytes = std::move(bytes);
    }
    return true;
}

namespace {

bool Report(const files::SetResult& result, const std::vector<files::SetFile>& set, std::string& error,
            std::string& warning)
{
    if (result.replaced) {
        if (!result.synced) {
            std::string written;
            for (const files::SetFile& file : set)
                written += (written.empty() ? "" : ", ") + file.path;
            warning = front::SyncFailedText(written, files::ErrorText(result.error));
        }
        return true;
    }
    const std::string on = result.failedPath.empty() ? std::string() : result.failedPath + ": ";
    error = "cannot write " + on + files::ErrorText(result.error);
    if (result.pending)
        error += "; the change is finished at the next start of Zunda or a companion program";
    return false;
}

} // namespace

bool Store::Commit(const StoreChange& change, std::string& error, std::string& warning)
{
    std::vector<files::SetFile> set;
    const std::optional<std::string>* parts[3] = {&change.database, &change.extras, &change.names};
    for (int i = 0; i < 3; ++i)
        if (*parts[i])
            set.push_back({files[i].path, **parts[i]});
    return Report(files::ReplaceSet(paths->database, set), set, error, warning);
}

bool Store::CommitBeside(const StoreChange& change, std::string& written, std::string& error, std::string& warning)
{
    const std::optional<std::string>* parts[3] = {&change.database, &change.extras, &change.names};
    for (int number = 1; number < 10000; ++number) {
        const StorePaths beside(BesideName(paths->database, number));
        const std::string* names[3] = {&beside.database, &beside.extras, &beside.names};
        // A set of this number that a crash cut short is finished or undone first, under
        // the lock of the directory that holds them all.
        std::vector<std::string> ignored;
        if (Recover(beside, ignored) == files::Recovery::Failed)
            continue;
        // A number of which any file is there, whole set or part of one, stays as it is.
        if (Exists(beside.database) || Exists(beside.extras) || Exists(beside.names)
            || Exists(files::CommitRecordPath(beside.database)))
            continue;
        std::vector<files::SetFile> set;
        for (int i = 0; i < 3; ++i)
            set.push_back({*names[i], *parts[i] ? std::string_view(**parts[i]) : std::string_view(files[i].bytes)});
        const files::SetResult result = files::ReplaceSet(beside.database, set, true);
        // Taken by another program since we looked: the next number.
        if (!result.replaced && !result.pending && result.failure == files::FileFailure::Exists)
            continue;
        written = beside.database;
        return Report(result, set, error, warning);
    }
    error = "no free name beside " + paths->database;
    return false;
}

} // namespace store
