#include "files/File.h"

#include "files/FileInternals.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <locale.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace files {

namespace {

std::function<bool(FileOp)> faultHook;
int faultError = EIO;
long long spaceLeft = -1;

} // namespace

namespace detail {

std::uint64_t HashBytes(std::uint64_t hash, const unsigned char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

void SetFaultHook(std::function<bool(FileOp)> hook)
{
    faultHook = std::move(hook);
    if (!faultHook) {
        faultError = EIO;
        spaceLeft = -1;
    }
}

void SetFaultError(int number)
{
    faultError = number;
}

void SetSpaceLeft(long long bytes)
{
    spaceLeft = bytes;
}

bool Fault(FileOp op)
{
    if (!faultHook || !faultHook(op))
        return false;
    errno = faultError;
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::size_t TakeSpace(std::size_t want)
{
    if (spaceLeft < 0 || want <= std::size_t(spaceLeft)) {
        if (spaceLeft >= 0)
            spaceLeft -= (long long)want;
        return want;
    }
    const std::size_t had = std::size_t(spaceLeft);
    spaceLeft = 0;
    errno = ENOSPC;
    return had;
}

bool WriteAll(int fd, const void* data, std::size_t size, long long at, bool limited)
{
    const char* bytes = static_cast<const char*>(data);
    const std::size_t room = limited ? TakeSpace(size) : size;
    const int full = errno;
    std::size_t done = 0;
    while (done < room) {
        const ssize_t put = at < 0 ? write(fd, bytes + done, room - done)
                                   : pwrite(fd, bytes + done, room - done, off_t(at) + off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    if (room < size) {
        errno = full;
        return false;
    }
    return true;
}

TargetLock::TargetLock(const std::string& path)
    : fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
{
    if (fd >= 0)
        LockWaiting(fd, LOCK_EX, 5000, 10);
}

TargetLock::~TargetLock()
{
    if (fd >= 0)
        close(fd);
}

bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

bool LockWaiting(int fd, int operation, int waitMilliseconds, int stepMilliseconds)
{
    for (int waited = 0;; waited += stepMilliseconds) {
        if (flock(fd, operation | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMilliseconds)
            return false;
        const timespec step{0, stepMilliseconds * 1000000L};
        nanosleep(&step, nullptr);
    }
}

} // namespace detail

using namespace detail;

std::string ErrorText(int number)
{
    static const locale_t english = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return english ? strerror_l(number, english) : std::strerror(number);
}

// A dangling link is followed by hand, so that saving creates the file it names and the
// link stays a link.
bool ResolveTarget(std::string& path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        if (char* real = realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
            return true;
        }
        if (errno != ENOENT)
            return false;
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t length = readlink(path.c_str(), text.data(), text.size() - 1);
        if (length < 0)
            return false;
        const std::string link(text.data(), static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : DirectoryOf(path) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// The check at save time reads past the fault hook: the faults belong to the save.
bool StampOf(const std::string& path, FileStamp& stamp)
{
    stamp = {};
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st;
    bool whole = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    stamp = {true, 0, hashStart};
    std::vector<unsigned char> block(1 << 16);
    while (whole) {
        const ssize_t got = read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        stamp.hash = HashBytes(stamp.hash, block.data(), std::size_t(got));
        stamp.size += std::uint64_t(got);
    }
    close(fd);
    return whole;
}

std::uint64_t MemoryAvailable()
{
    std::uint64_t available = UINT64_MAX;
    std::ifstream info("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    while (info >> key >> kilobytes) {
        if (key == "MemAvailable:") {
            available = kilobytes * 1024;
            break;
        }
        info.ignore(INT_MAX, '\n');
    }
    // A limit counts what the process has taken already: what is left under it is the
    // limit less the size now.
    const auto inUse = [](std::string_view key) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (!line.starts_with(key))
                continue;
            const std::size_t digits = line.find_first_of("0123456789");
            std::uint64_t kilobytes = 0;
            if (digits != std::string::npos)
                std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes);
            return kilobytes * 1024;
        }
        return std::uint64_t(0);
    };
    const std::pair<int, const char*> limits[] = {{RLIMIT_AS, "VmSize:"}, {RLIMIT_DATA, "VmData:"}};
    for (const auto& [resource, key] : limits) {
        struct rlimit limit;
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            const std::uint64_t used = inUse(key);
            const std::uint64_t left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
            available = std::min<std::uint64_t>(available, left);
        }
    }
    return available;
}

void RemoveStaleTemporaries(const std::string& path)
{
    std::string target = path;
    if (!ResolveTarget(target))
        return;
    const std::string directory = DirectoryOf(target);
    const std::string prefix = "." + NameOf(target) + temporaryMark;
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (length != prefix.size() + 6 || std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const std::string name = directory + "/" + entry->d_name;
        const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat info;
        // A save that runs holds its file locked from the moment it is made.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(name.c_str());
        close(fd);
    }
    closedir(dir);
}

} // namespace files
