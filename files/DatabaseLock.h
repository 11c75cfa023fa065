#pragma once
// An advisory lock on a driver database. Zunda holds it shared for as long as it runs,
// because it writes the file back when it ends; a companion program that changes the file
// takes it exclusively and so never writes under a running Zunda. The kernel drops the
// lock with the last descriptor, so a killed process cannot leave it behind, and there is
// no lock file to clean up.
//
// Two things are locked. The directory that holds the file, where it can be opened (a
// directory that may be written and searched but not read cannot, and a file that is not
// there yet has nothing else to lock). And the file itself, by a byte-range lock of its
// open file description (not flock, which the saves use to order themselves): its first
// byte is the lock proper, its second says that a Zunda runs on the file, and a writer
// refuses while anyone holds that one, also while that Zunda still waits for the first.

#include <atomic>
#include <string>
#include <thread>

namespace files {

class DatabaseLock {
public:
    /// Shared: a Zunda's session, which keeps writers off for as long as it runs.
    /// Read: a companion's brief read beside it, which says no Zunda runs.
    enum class Mode { Shared, Read, Exclusive };

    DatabaseLock() = default;
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    /// Locks the database the path names, symbolic links followed, trying again for up to
    /// waitMilliseconds while another process holds it. False with errno set when the lock
    /// was not taken: EWOULDBLOCK while someone else holds it.
    bool Acquire(const std::string& databasePath, Mode mode, int waitMilliseconds = 0);
    /// As Acquire shared; when the wait runs out, the lock is taken the moment it is free,
    /// and until then no writer starts, since the file says a Zunda runs on it.
    bool AcquireForSession(const std::string& databasePath, int waitMilliseconds);
    void Release();
    /// The directory locked or last tried.
    const std::string& Directory() const { return directory; }

private:
    bool TryAll();

    int directoryFd = -1;
    int fileFd = -1;
    bool directoryHeld = false;
    bool fileHeld = false;
    std::string directory;
    std::string file;
    Mode mode = Mode::Shared;
    std::atomic<bool> stopWaiting{false};
    std::thread waiter;
};

} // namespace files
