#include "files/DatabaseLock.h"

#include "files/File.h"
#include "files/FileInternals.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr off_t lockByte = 0;
constexpr off_t presenceByte = 1;
constexpr int stepMilliseconds = 50;

bool LockByte(int fd, short type, off_t at)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool Busy(int number)
{
    return number == EWOULDBLOCK || number == EAGAIN || number == EACCES || number == EINTR;
}

// The directory that really holds the file: a symlinked database is locked where its
// data live, so that every path to it meets the same lock.
bool Resolve(const std::string& path, std::string& file, std::string& directory)
{
    file = path;
    if (!ResolveTarget(file))
        return false;
    directory = detail::DirectoryOf(file);
    if (char* real = realpath(directory.c_str(), nullptr)) {
        directory = real;
        std::free(real);
    }
    return true;
}

// The file open for its byte locks: for writing where it is to be locked exclusively,
// which only takes a write lock. A file we may not write is one we never write either.
int OpenForLocks(const std::string& file, DatabaseLock::Mode mode)
{
    const int flags = (mode == DatabaseLock::Mode::Exclusive ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int fd = open(file.c_str(), flags);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

bool StillNamed(int fd, const std::string& file)
{
    struct stat open, named;
    return fstat(fd, &open) == 0 && stat(file.c_str(), &named) == 0 && open.st_ino == named.st_ino
        && open.st_dev == named.st_dev;
}

} // namespace

DatabaseLock::~DatabaseLock()
{
    Release();
}

// One attempt at every part not yet held; true once all are. errno tells a part that
// someone else holds (EWOULDBLOCK) from one that failed.
bool DatabaseLock::TryAll()
{
    const bool shared = mode != Mode::Exclusive;
    if (directoryFd >= 0 && !directoryHeld) {
        directoryHeld = flock(directoryFd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
        if (!directoryHeld && !Busy(errno))
            return false;
    }
    if (fileFd >= 0 && !fileHeld) {
        // The file replaced by a writer since it was opened: its successor is the one.
        if (!StillNamed(fileFd, file)) {
            close(fileFd);
            fileFd = OpenForLocks(file, mode);
            if (fileFd >= 0 && mode == Mode::Shared)
                LockByte(fileFd, F_RDLCK, presenceByte);
        }
        fileHeld = fileFd >= 0 && LockByte(fileFd, shared ? F_RDLCK : F_WRLCK, lockByte);
        // A writer also keeps off while a Zunda that has not got the lock yet waits for it.
        if (fileHeld && !shared) {
            if (LockByte(fileFd, F_WRLCK, presenceByte)) {
                LockByte(fileFd, F_UNLCK, presenceByte);
            } else {
                LockByte(fileFd, F_UNLCK, lockByte);
                fileHeld = false;
                errno = EWOULDBLOCK;
            }
        }
    }
    const bool all = (directoryFd < 0 || directoryHeld) && (fileFd < 0 || fileHeld);
    if (!all)
        errno = EWOULDBLOCK;
    return all;
}

bool DatabaseLock::Acquire(const std::string& databasePath, Mode how, int waitMilliseconds)
{
    Release();
    mode = how;
    if (!Resolve(databasePath, file, directory))
        return false;
    // Read-only is enough for flock, so a directory we may not write is locked all the
    // same; one we may not read is locked through its file alone.
    directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd < 0 && errno != EACCES)
        return false;
    fileFd = OpenForLocks(file, mode);
    if (directoryFd < 0 && fileFd < 0) {
        // Nothing to lock: no file yet, in a directory that cannot be read. A writer then
        // goes ahead, as there is no Zunda's data to guard.
        if (mode == Mode::Exclusive && errno == ENOENT)
            return true;
        return false;
    }
    if (fileFd >= 0 && mode == Mode::Shared)
        LockByte(fileFd, F_RDLCK, presenceByte);
    for (int waited = 0;; waited += stepMilliseconds) {
        if (TryAll())
            return true;
        const int failure = errno;
        if (!Busy(failure) || waited >= waitMilliseconds) {
            errno = failure;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMilliseconds));
    }
}

bool DatabaseLock::AcquireForSession(const std::string& databasePath, int waitMilliseconds)
{
    if (Acquire(databasePath, Mode::Shared, waitMilliseconds))
        return true;
    const int failure = errno;
    if (!Busy(failure) || (directoryFd < 0 && fileFd < 0))
        return false;
    // The file still says a Zunda runs on it; the rest is taken the moment it is free.
    stopWaiting = false;
    waiter = std::thread([this] {
        while (!stopWaiting && !TryAll())
            std::this_thread::sleep_for(std::chrono::milliseconds(stepMilliseconds));
    });
    errno = failure;
    return false;
}

void DatabaseLock::Release()
{
    stopWaiting = true;
    if (waiter.joinable())
        waiter.join();
    for (int* fd : {&directoryFd, &fileFd}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    directoryHeld = false;
    fileHeld = false;
}

} // namespace files
