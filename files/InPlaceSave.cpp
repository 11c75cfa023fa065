#include "files/InPlaceSave.h"

#include "files/File.h"
#include "files/FileInternals.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {

using namespace detail;

namespace {

constexpr char journalMagic[8] = {'Z', 'U', 'N', 'D', 'A', 'J', '0', '1'};

// What the journal says about the file it belongs to; the new content follows it. The
// journal never leaves the machine, so the numbers are in its own byte order.
struct JournalHeader {
    char magic[8];
    std::uint64_t device;
    std::uint64_t inode;
    std::uint64_t oldSize;
    std::uint64_t newSize;
    std::uint64_t hash;
};

bool MakeDirectories(const std::string& path)
{
    for (std::size_t slash = 1; slash != std::string::npos;) {
        slash = path.find('/', slash + 1);
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// One journal per file, named by the file's device and inode: a rename over the file
// makes its journal stale by itself.
std::string JournalName(const struct stat& file)
{
    return "journal-" + std::to_string(std::uint64_t(file.st_dev)) + "-" + std::to_string(std::uint64_t(file.st_ino));
}

bool SyncDirectoryOf(const std::string& path)
{
    const int dirFd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    const bool synced = fsync(dirFd) == 0;
    close(dirFd);
    return synced;
}

// The journal under its final name, synced with its directory; empty with errno set when
// none could be made in either place.
std::string WriteJournal(const JournalHeader& header, const std::string& name,
                         std::span<const unsigned char> data)
{
    int failure = EACCES;
    for (const bool cache : {false, true}) {
        const std::string directory = JournalDirectory(cache);
        if (directory.empty())
            continue;
        if (!MakeDirectories(directory)) {
            failure = errno;
            continue;
        }
        const std::string path = directory + "/" + name;
        std::string temporary = directory + "/." + name + ".XXXXXX";
        const int fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) {
            failure = errno;
            continue;
        }
        bool written = !Fault(FileOp::Journal) && WriteAll(fd, &header, sizeof header)
            && WriteAll(fd, data.data(), data.size()) && fsync(fd) == 0;
        failure = errno;
        if (close(fd) != 0 && written) {
            written = false;
            failure = errno;
        }
        if (written && rename(temporary.c_str(), path.c_str()) == 0) {
            if (SyncDirectoryOf(path))
                return path;
            // A journal whose name may not survive a crash guards nothing.
            failure = errno;
            unlink(path.c_str());
            continue;
        }
        if (written)
            failure = errno;
        unlink(temporary.c_str());
    }
    errno = failure;
    return {};
}

void RemoveJournal(const std::string& path)
{
    if (unlink(path.c_str()) == 0)
        SyncDirectoryOf(path);
}

// Room for the bytes from at on. A file system that cannot reserve room leaves it to the
// writes, which then run past the old end only.
bool Reserve(int fd, std::uint64_t at, std::uint64_t length, bool& reserved)
{
    reserved = false;
    if (Fault(FileOp::Reserve))
        return errno == EOPNOTSUPP || errno == ENOSYS;
    const std::size_t room = TakeSpace(std::size_t(length));
    if (room < length) {
        // As a real file system does, the file grows as far as the room goes.
        if (room > 0)
            fallocate(fd, 0, off_t(at), off_t(room));
        errno = ENOSPC;
        return false;
    }
    if (fallocate(fd, 0, off_t(at), off_t(length)) == 0) {
        reserved = true;
        return true;
    }
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

// The file from its length now to the data's: first grown and its new end written, which
// leaves the bytes it has as they are; on a failure cut back to that length. Then the old
// bytes are overwritten and the file given its new length.
InPlaceResult Apply(int fd, std::uint64_t oldSize, std::span<const unsigned char> data)
{
    InPlaceResult result;
    const std::uint64_t newSize = data.size();
    if (newSize > oldSize) {
        bool reserved = false;
        const bool grown = Reserve(fd, oldSize, newSize - oldSize, reserved) && !Fault(FileOp::Write)
            && WriteAll(fd, data.data() + oldSize, std::size_t(newSize - oldSize), (long long)oldSize, !reserved)
            && !Fault(FileOp::Sync) && fsync(fd) == 0;
        if (!grown) {
            result.error = errno;
            // Shrinking needs no room: the old content is whole again.
            if (ftruncate(fd, off_t(oldSize)) == 0)
                fsync(fd);
            return result;
        }
    }
    result.touched = true;
    const std::size_t overlap = std::size_t(std::min(oldSize, newSize));
    result.done = !Fault(FileOp::Write) && WriteAll(fd, data.data(), overlap, 0)
        && (newSize >= oldSize || (!Fault(FileOp::Truncate) && ftruncate(fd, off_t(newSize)) == 0))
        && !Fault(FileOp::Sync) && fsync(fd) == 0;
    result.error = result.done ? 0 : errno;
    return result;
}

} // namespace

std::string JournalDirectory(bool cache)
{
    const char* own = std::getenv(cache ? "XDG_CACHE_HOME" : "XDG_STATE_HOME");
    if (own && own[0] == '/')
        return std::string(own) + "/zunda";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + (cache ? "/.cache/zunda" : "/.local/state/zunda");
    return {};
}

InPlaceResult RewriteInPlace(int fd, std::span<const unsigned char> data)
{
    InPlaceResult result;
    struct stat file;
    if (fstat(fd, &file) != 0) {
        result.error = errno;
        return result;
    }
    JournalHeader header{};
    std::memcpy(header.magic, journalMagic, sizeof header.magic);
    header.device = std::uint64_t(file.st_dev);
    header.inode = std::uint64_t(file.st_ino);
    header.oldSize = std::uint64_t(file.st_size);
    header.newSize = data.size();
    header.hash = HashBytes(hashStart, data.data(), data.size());
    const std::string journal = WriteJournal(header, JournalName(file), data);
    if (journal.empty()) {
        result.error = errno;
        result.noJournal = true;
        return result;
    }
    result = Apply(fd, header.oldSize, data);
    // A file whose old bytes were overwritten only in part keeps its journal for the next
    // start; one that is whole, old or new, needs it no more.
    if (result.done || !result.touched)
        RemoveJournal(journal);
    return result;
}

Recovery FinishInterruptedSave(const std::string& path)
{
    std::string target = path;
    struct stat file;
    if (!ResolveTarget(target) || stat(target.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return Recovery::None;
    for (const bool cache : {false, true}) {
        const std::string directory = JournalDirectory(cache);
        if (directory.empty())
            continue;
        DIR* entries = opendir(directory.c_str());
        if (!entries)
            continue;
        // A save of this file that still runs finishes first; its journal is gone then.
        TargetLock lock(target);
        // Journals that a crash cut short never got their name and are of no use.
        const std::string unfinished = "." + JournalName(file) + ".";
        while (const dirent* entry = readdir(entries))
            if (std::string_view(entry->d_name).starts_with(unfinished))
                unlinkat(dirfd(entries), entry->d_name, 0);
        closedir(entries);
        const std::string journal = directory + "/" + JournalName(file);
        const int in = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (in < 0)
            continue;
        JournalHeader header{};
        std::vector<unsigned char> data;
        struct stat st;
        bool whole = fstat(in, &st) == 0 && std::uint64_t(st.st_size) >= sizeof header
            && read(in, &header, sizeof header) == ssize_t(sizeof header)
            && std::memcmp(header.magic, journalMagic, sizeof header.magic) == 0
            && header.newSize == std::uint64_t(st.st_size) - sizeof header;
        if (whole) {
            data.resize(std::size_t(header.newSize));
            std::size_t done = 0;
            while (done < data.size()) {
                const ssize_t got = read(in, data.data() + done, data.size() - done);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    break;
                done += std::size_t(got);
            }
            whole = done == data.size() && HashBytes(hashStart, data.data(), data.size()) == header.hash;
        }
        close(in);
        struct stat now;
        if (stat(target.c_str(), &now) != 0 || now.st_dev != file.st_dev || now.st_ino != file.st_ino)
            return Recovery::None;
        // Only a complete journal ever gets its name: a damaged one is of no use.
        if (!whole || header.device != std::uint64_t(now.st_dev) || header.inode != std::uint64_t(now.st_ino)) {
            RemoveJournal(journal);
            return Recovery::None;
        }
        FileStamp stamp;
        if (StampOf(target, stamp) && stamp.size == header.newSize && stamp.hash == header.hash) {
            RemoveJournal(journal);
            return Recovery::Finished;
        }
        // A length no step of the rewrite gives means another program has changed the
        // file since: its content is not ours to overwrite.
        const std::uint64_t size = std::uint64_t(now.st_size);
        if (size < std::min(header.oldSize, header.newSize) || size > std::max(header.oldSize, header.newSize))
            return Recovery::Failed;
        const int out = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (out < 0)
            return Recovery::Failed;
        const InPlaceResult result = Apply(out, size, data);
        close(out);
        if (!result.done)
            return Recovery::Failed;
        RemoveJournal(journal);
        return Recovery::Finished;
    }
    return Recovery::None;
}

} // namespace files
