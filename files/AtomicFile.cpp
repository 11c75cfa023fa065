#include "files/AtomicFile.h"

#include "files/FileInternals.h"
#include "files/InPlaceSave.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files {

using namespace detail;

namespace {

// The mode a newly created file would get. umask() itself cannot be read without
// changing it for a moment under every other thread, so the kernel's report comes first.
mode_t NewFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:"))
            return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

FileFailure FailureOf(int number)
{
    switch (number) {
    case ENOSPC:
    case EDQUOT: return FileFailure::NoSpace;
    case EMFILE:
    case ENFILE: return FileFailure::TooManyFiles;
    case EROFS: return FileFailure::ReadOnly;
    case EEXIST: return FileFailure::Exists;
    default: return FileFailure::Other;
    }
}

// A file that is gone holds nothing to lose; one that cannot be read counts as changed,
// unless only a descriptor to read it with was missing.
FileFailure CheckUnchanged(const std::string& path, const FileStamp& expected)
{
    FileStamp now;
    if (StampOf(path, now))
        return now.exists && now != expected ? FileFailure::Changed : FileFailure::None;
    return errno == EMFILE || errno == ENFILE ? FileFailure::TooManyFiles : FileFailure::Changed;
}

// The new file gets the old one's owner, group, mode, ACL and extended attributes. Only
// root may give a file away, and the owner may give it any group of their own; a file
// that is someone else's (saved by a member of its group, say), or whose group, ACL or
// attributes cannot be carried over, is not taken over at all.
bool KeepOwnerAndPermissions(const std::string& target, const struct stat& old, const std::string& temporary, int fd)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // The mode with the ACL, then every other attribute the system lets a copy keep; by
    // the path, since a file we may write need not be one we may read.
    return perm_copy_file(target.c_str(), temporary.c_str(), nullptr) == 0
        && attr_copy_file(target.c_str(), temporary.c_str(), nullptr, nullptr) == 0;
}

} // namespace

AtomicFile::AtomicFile(std::string path) : target(std::move(path)) {}

AtomicFile::~AtomicFile()
{
    Cancel();
}

std::string AtomicFile::Directory() const
{
    return DirectoryOf(target);
}

// Records why the save failed and drops the temporary file, keeping errno as the failed
// step left it.
bool AtomicFile::Fail(FileFailure why)
{
    const int number = errno;
    failed = true;
    failure = why;
    error = number;
    Cancel();
    errno = number;
    return false;
}

bool AtomicFile::FailWith(int number)
{
    errno = number;
    return Fail(FailureOf(number));
}

bool AtomicFile::Create()
{
    Cancel();
    failed = false;
    replaced = false;
    written = {true, 0, hashStart};
    failure = FileFailure::None;
    error = 0;
    if (Fault(FileOp::Create))
        return FailWith(errno);
    if (!ResolveTarget(target))
        return FailWith(errno);

    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return FailWith(errno);
    if (exists) {
        // Only a plain file is ever replaced: renaming over a device or a FIFO would
        // swap the node away instead of writing the data.
        if (!S_ISREG(old.st_mode))
            return FailWith(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        if (noReplace)
            return FailWith(EEXIST);
        // Root could rename over a read-only file; the mode is the user's word.
        if ((old.st_mode & 0222) == 0) {
            errno = EACCES;
            return Fail(FileFailure::ReadOnly);
        }
        // The rename needs only the directory's permission, but a file we may not
        // write stays another person's to change.
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return errno == EACCES || errno == EPERM ? Fail(FileFailure::NoPermission) : FailWith(errno);
    }
    struct stat dir;
    if (stat(DirectoryOf(target).c_str(), &dir) != 0)
        return FailWith(errno);
    if ((dir.st_mode & 0222) == 0)
        errno = EACCES;
    else if (MakeTemporary())
        return true;
    const int why = errno;
    // Nothing can be made beside the file, but the file itself may be written.
    if (exists && !noReplace && (why == EACCES || why == EPERM || why == ENOSPC || why == EDQUOT)) {
        inPlace = true;
        return true;
    }
    return why == EACCES || why == EPERM ? Fail(FileFailure::DirectoryNotWritable) : FailWith(why);
}

// A fresh temporary file, locked and still under its name: a stale-file sweep of another
// process that took it before the lock leaves it unlinked, and then another one is made.
bool AtomicFile::MakeTemporary()
{
    const std::string pattern = DirectoryOf(target) + "/." + NameOf(target) + temporaryMark + "XXXXXX";
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = pattern;
        const int created = mkostemp(name.data(), O_CLOEXEC);
        if (created < 0)
            return false;
        struct stat mine, named;
        if (flock(created, LOCK_EX | LOCK_NB) == 0 && fstat(created, &mine) == 0
            && stat(name.c_str(), &named) == 0 && mine.st_ino == named.st_ino
            && mine.st_dev == named.st_dev) {
            fd = created;
            temporary = name;
            break;
        }
        close(created);
    }
    if (fd < 0) {
        errno = EAGAIN;
        return false;
    }
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    const bool kept = exists ? KeepOwnerAndPermissions(target, old, temporary, fd) : fchmod(fd, NewFileMode()) == 0;
    if (kept)
        return true;
    // What cannot be kept on a new file is kept by rewriting the old one in place.
    const int number = errno;
    Cancel();
    errno = exists ? EPERM : number;
    return false;
}

// A write or commit without a file made, or after a failed step, fails and leaves the
// failure already recorded.
bool AtomicFile::NotReady()
{
    if (!failed && (fd >= 0 || inPlace))
        return false;
    failed = true;
    if (failure == FileFailure::None)
        failure = FileFailure::Other;
    return true;
}

bool AtomicFile::Write(const void* data, std::size_t size)
{
    if (NotReady())
        return false;
    if (Fault(FileOp::Write))
        return FailWith(errno);
    written.hash = HashBytes(written.hash, static_cast<const unsigned char*>(data), size);
    written.size += size;
    if (inPlace) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        memory.insert(memory.end(), bytes, bytes + size);
        return true;
    }
    return WriteAll(fd, data, size) || FailWith(errno);
}

bool AtomicFile::SyncDirectory()
{
    // The new content is in place from here on; a failed directory sync only means the
    // rename may not survive a crash, and the caller hears of it all the same.
    if (Fault(FileOp::DirSync))
        return FailWith(errno);
    const int dirFd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return FailWith(errno);
    const bool synced = fsync(dirFd) == 0;
    const int number = errno;
    close(dirFd);
    return synced || FailWith(number);
}

bool AtomicFile::Commit(const FileStamp* expected)
{
    if (NotReady())
        return false;
    if (inPlace)
        return CommitInPlace(expected);
    // Until the rename, every failure leaves the target as it was. The descriptor stays
    // open until then: it holds the lock that keeps the file from other sweeps.
    if (Fault(FileOp::Sync) || fsync(fd) != 0 || Fault(FileOp::Close))
        return FailWith(errno);
    {
        TargetLock lock(target);
        if (expected && !Unchanged(*expected))
            return false;
        if (Fault(FileOp::Rename))
            return FailWith(errno);
        // Where there was no file, one that another save made in the meantime is not
        // replaced: the rename itself refuses.
        const bool fresh = noReplace || (expected && !expected->exists);
        const bool renamed = fresh ? RenameNoReplace(temporary, target)
                                   : rename(temporary.c_str(), target.c_str()) == 0;
        if (!renamed) {
            if (errno == EEXIST && !noReplace) {
                failure = FileFailure::Changed;
                error = 0;
                return false;
            }
            return FailWith(errno);
        }
    }
    replaced = true;
    temporary.clear();
    const int result = close(fd);
    fd = -1;
    RemoveStaleTemporaries(target);
    if (result != 0)
        return FailWith(errno);
    return SyncDirectory();
}

// A changed target keeps the data for CommitAs; a check that could not be made fails the
// save.
bool AtomicFile::Unchanged(const FileStamp& expected)
{
    const FileFailure check = CheckUnchanged(target, expected);
    if (check == FileFailure::None)
        return true;
    if (check == FileFailure::TooManyFiles)
        return FailWith(EMFILE);
    failure = FileFailure::Changed;
    error = 0;
    return false;
}

bool AtomicFile::CommitAs(const std::string& name)
{
    if (fd < 0 || temporary.empty()) {
        errno = inPlace ? EACCES : EBADF;
        return Fail(inPlace ? FileFailure::DirectoryNotWritable : FileFailure::Other);
    }
    failed = false;
    failure = FileFailure::None;
    if (!RenameNoReplace(temporary, DirectoryOf(target) + "/" + name)) {
        // The data stay for another name.
        error = errno;
        failure = FailureOf(errno);
        return false;
    }
    temporary.clear();
    close(fd);
    fd = -1;
    replaced = true;
    return SyncDirectory();
}

// The file is rewritten where it lies, through a journal: a failure before its old bytes
// change leaves it byte for byte as it was, so that the next save still finds the file it
// read; a crash after that is finished by the next start.
bool AtomicFile::CommitInPlace(const FileStamp* expected)
{
    TargetLock lock(target);
    if (expected && !Unchanged(*expected))
        return false;
    // Read as well as written: the journal keeps the old bytes beside the new.
    const int out = open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (out < 0)
        return errno == EACCES || errno == EPERM ? Fail(FileFailure::NoPermission) : FailWith(errno);
    const InPlaceResult result = RewriteInPlace(out, target, memory);
    const bool closed = close(out) == 0;
    const int closeError = errno;
    memory.clear();
    inPlace = false;
    if (!result.done) {
        errno = result.error;
        if (result.noJournal && (result.error == EACCES || result.error == EPERM || result.error == EROFS))
            return Fail(FileFailure::DirectoryNotWritable);
        return FailWith(result.error);
    }
    replaced = true;
    errno = closeError;
    return closed || FailWith(errno);
}

bool AtomicFile::Stage()
{
    if (NotReady() || inPlace)
        return false;
    if (Fault(FileOp::Sync) || fsync(fd) != 0)
        return FailWith(errno);
    return true;
}

void AtomicFile::Adopted()
{
    temporary.clear();
    replaced = true;
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

void AtomicFile::Keep()
{
    temporary.clear();
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

void AtomicFile::Cancel()
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        unlink(temporary.c_str());
        temporary.clear();
    }
    memory.clear();
    inPlace = false;
}

WholeFileResult ReplaceWholeFile(const std::string& path, const void* data, std::size_t size)
{
    AtomicFile file(path);
    const bool synced = file.Create() && file.Write(data, size) && file.Commit();
    return {file.Replaced(), synced, synced ? 0 : file.Error()};
}

} // namespace files
