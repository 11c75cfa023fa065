#pragma once
// What the file seam's own sources share: the fault check, the content hash and the parts
// of a path.

#include "files/FileOp.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace files::detail {

// The temporary files of saves: ".NAME" plus this and six random characters, a name no
// person gives a file, so that removing stale ones never takes one of the user's.
inline constexpr char temporaryMark[] = ".zunda-save-";

inline constexpr std::uint64_t hashStart = 14695981039346656037ull;

// FNV-1a: the hash of the bytes does not depend on how they were split into reads.
std::uint64_t HashBytes(std::uint64_t hash, const unsigned char* bytes, std::size_t size);

// True when a test asked this operation to fail; the caller then skips the system call
// and reports the test's error as if the call itself had failed.
bool Fault(FileOp op);
// What the test seam sets: the hook, the error it reports, the room left.
void SetFaultHook(std::function<bool(FileOp)> hook);
void SetFaultError(int number);
void SetSpaceLeft(long long bytes);

std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);

// Writes all the bytes, at an offset or (at negative) where the descriptor stands; false
// with errno set. Writes to a file rewritten in place (limited true) obey the space a test
// left.
bool WriteAll(int fd, const void* data, std::size_t size, long long at = -1, bool limited = false);

// The space a test left for files rewritten in place, taken as it is used: the bytes of
// want that fit; with errno ENOSPC set when they are fewer. Without a limit, all of them.
std::size_t TakeSpace(std::size_t want);

// Holds an exclusive lock on the file at a path, the one to be replaced, for as long as
// it lives: of two saves of the same file, the second takes the lock only once the first
// has put its data in, and then finds the file changed. The directory is not locked, as a
// running program holds a lock on it of its own. The wait is bounded; a file that cannot
// be opened or stays locked goes unlocked, since the lock only orders saves and guards
// nothing else.
class TargetLock {
public:
    explicit TargetLock(const std::string& path);
    ~TargetLock();
    TargetLock(const TargetLock&) = delete;
    TargetLock& operator=(const TargetLock&) = delete;

private:
    int fd;
};

// Renames without ever replacing a file; where the file system cannot do that in one
// step, a hard link does it. False with errno set when the name is taken or the rename failed.
bool RenameNoReplace(const std::string& from, const std::string& to);

// flock with LOCK_NB, tried again every step while another holds the lock, for at most
// the wait; false with errno set when the lock was not had.
bool LockWaiting(int fd, int operation, int waitMilliseconds, int stepMilliseconds);

} // namespace files::detail
