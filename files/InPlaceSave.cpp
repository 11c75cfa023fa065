#include "files/InPlaceSave.h"

#include "files/File.h"
#include "files/FileInternals.h"
#include "files/Trust.h"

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

constexpr char journalMagic[8] = {'Z', 'U', 'N', 'D', 'A', 'J', '0', '2'};

// What leads the journal; the entries follow it, each a JournalEntry, its path, the old
// content and the new. The journal never leaves the machine, so the numbers are in its
// own byte order. The hash covers everything after the header.
struct JournalHeader {
    char magic[8];
    std::uint64_t anchorDevice; ///< the file the journal is named after
    std::uint64_t anchorInode;
    std::uint64_t count;
    std::uint64_t bodySize;
    std::uint64_t hash;
};

struct JournalEntry {
    std::uint64_t device;
    std::uint64_t inode;
    std::uint64_t oldSize;
    std::uint64_t newSize;
    std::uint64_t pathSize;
};

// One file of a journal as read back.
struct Entry {
    JournalEntry head;
    std::string path;
    std::span<const unsigned char> old;
    std::span<const unsigned char> fresh;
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

// One journal per first file, named by its device and inode: a rename over the file makes
// its journal stale by itself.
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

void Append(std::vector<unsigned char>& body, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    body.insert(body.end(), bytes, bytes + size);
}

// The journal under its final name, synced with its directory; empty with errno set when
// none could be made in either place. Only a directory of our own that nobody else may
// write takes it: a journal anyone else could change is no journal.
std::string WriteJournal(const struct stat& anchor, std::span<const unsigned char> body, std::uint64_t count)
{
    const std::string name = JournalName(anchor);
    JournalHeader header{};
    std::memcpy(header.magic, journalMagic, sizeof header.magic);
    header.anchorDevice = std::uint64_t(anchor.st_dev);
    header.anchorInode = std::uint64_t(anchor.st_ino);
    header.count = count;
    header.bodySize = body.size();
    header.hash = HashBytes(hashStart, body.data(), body.size());
    int failure = EACCES;
    for (const bool cache : {false, true}) {
        const std::string directory = JournalDirectory(cache);
        if (directory.empty())
            continue;
        if (!MakeDirectories(directory)) {
            failure = errno;
            continue;
        }
        if (!OwnDirectory(directory)) {
            failure = EACCES;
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
            && WriteAll(fd, body.data(), body.size()) && fsync(fd) == 0;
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

// The file from its old length to the data's: grown and its new end written, which leaves
// the bytes it has as they are.
bool Grow(int fd, std::uint64_t oldSize, std::span<const unsigned char> data)
{
    const std::uint64_t newSize = data.size();
    if (newSize <= oldSize)
        return true;
    bool reserved = false;
    return Reserve(fd, oldSize, newSize - oldSize, reserved) && !Fault(FileOp::Write)
        && WriteAll(fd, data.data() + oldSize, std::size_t(newSize - oldSize), (long long)oldSize, !reserved)
        && !Fault(FileOp::Sync) && fsync(fd) == 0;
}

// The old bytes overwritten and the file given its new length.
bool Overwrite(int fd, std::uint64_t oldSize, std::span<const unsigned char> data)
{
    const std::uint64_t newSize = data.size();
    const std::size_t overlap = std::size_t(std::min(oldSize, newSize));
    return !Fault(FileOp::Write) && WriteAll(fd, data.data(), overlap, 0)
        && (newSize >= oldSize || (!Fault(FileOp::Truncate) && ftruncate(fd, off_t(newSize)) == 0))
        && !Fault(FileOp::Sync) && fsync(fd) == 0;
}

// Whether the bytes are what a rewrite from old to fresh leaves when cut short anywhere:
// a length between the two, and at every position the old byte, the new one, or a zero
// of the room reserved past the old end.
bool PossibleState(std::span<const unsigned char> now, std::span<const unsigned char> old,
                   std::span<const unsigned char> fresh)
{
    if (now.size() < std::min(old.size(), fresh.size()) || now.size() > std::max(old.size(), fresh.size()))
        return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const unsigned char byte = now[i];
        const bool asOld = i < old.size() && byte == old[i];
        const bool asNew = i < fresh.size() && byte == fresh[i];
        const bool reserved = i >= old.size() && byte == 0;
        if (!asOld && !asNew && !reserved)
            return false;
    }
    return true;
}

// The whole of a descriptor's file, at most limit bytes; false with errno set.
bool ReadAll(int fd, std::uint64_t limit, std::vector<unsigned char>& bytes)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    if (std::uint64_t(st.st_size) > limit) {
        errno = EFBIG;
        return false;
    }
    bytes.resize(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    bytes.resize(done);
    return true;
}

bool ParseJournal(std::span<const unsigned char> bytes, const struct stat& anchor, std::vector<Entry>& entries)
{
    JournalHeader header;
    if (bytes.size() < sizeof header)
        return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    const std::span<const unsigned char> body = bytes.subspan(sizeof header);
    if (std::memcmp(header.magic, journalMagic, sizeof header.magic) != 0 || header.bodySize != body.size()
        || HashBytes(hashStart, body.data(), body.size()) != header.hash || header.count == 0
        || header.anchorDevice != std::uint64_t(anchor.st_dev) || header.anchorInode != std::uint64_t(anchor.st_ino))
        return false;
    std::size_t at = 0;
    for (std::uint64_t n = 0; n < header.count; ++n) {
        Entry entry;
        if (body.size() - at < sizeof entry.head)
            return false;
        std::memcpy(&entry.head, body.data() + at, sizeof entry.head);
        at += sizeof entry.head;
        const JournalEntry& head = entry.head;
        const std::uint64_t left = body.size() - at;
        if (head.pathSize > left || head.oldSize > left - head.pathSize
            || head.newSize > left - head.pathSize - head.oldSize)
            return false;
        entry.path.assign(reinterpret_cast<const char*>(body.data() + at), std::size_t(head.pathSize));
        at += std::size_t(head.pathSize);
        entry.old = body.subspan(at, std::size_t(head.oldSize));
        at += std::size_t(head.oldSize);
        entry.fresh = body.subspan(at, std::size_t(head.newSize));
        at += std::size_t(head.newSize);
        entries.push_back(std::move(entry));
    }
    return at == body.size();
}

void Tell(std::string* notice, const std::string& text)
{
    if (notice)
        *notice = text;
}

// A journal of a crash found for the file: checked, and applied where it may be.
Recovery UseJournal(const std::string& journal, const struct stat& target, std::string* notice)
{
    const int in = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return Recovery::None;
    struct stat st;
    std::vector<unsigned char> bytes;
    const bool own = fstat(in, &st) == 0 && OwnFile(st);
    const bool read = own && ReadAll(in, maxJournalBytes, bytes);
    close(in);
    if (!own) {
        Tell(notice, "the journal " + journal
                 + " is not the user's own or may be written by others, so it was not used; remove it");
        return Recovery::None;
    }
    std::vector<Entry> entries;
    if (!read || !ParseJournal(bytes, target, entries)) {
        Tell(notice, "the journal " + journal + " is damaged or too large, so it was not used; remove it");
        return Recovery::None;
    }
    // Every file first checked, then any changed: a journal that fits only some of them
    // belongs to none.
    std::vector<int> fds;
    const auto closeAll = [&fds] {
        for (const int fd : fds)
            close(fd);
    };
    bool allNew = true;
    for (const Entry& entry : entries) {
        const int fd = open(entry.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        std::vector<unsigned char> now;
        struct stat file;
        const bool fits = fd >= 0 && fstat(fd, &file) == 0 && S_ISREG(file.st_mode)
            && std::uint64_t(file.st_dev) == entry.head.device && std::uint64_t(file.st_ino) == entry.head.inode
            && ReadAll(fd, std::max(entry.head.oldSize, entry.head.newSize), now)
            && PossibleState(now, entry.old, entry.fresh);
        if (fd >= 0)
            fds.push_back(fd);
        if (!fits) {
            closeAll();
            Tell(notice, "the journal " + journal + " was not used: " + entry.path
                     + " holds bytes that an interrupted save with it cannot leave (a file restored or made anew"
                       " since), and is left as it is; remove the journal");
            return Recovery::None;
        }
        allNew = allNew && std::equal(now.begin(), now.end(), entry.fresh.begin(), entry.fresh.end());
    }
    if (!allNew) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::span<const unsigned char> fresh = entries[i].fresh;
            const bool done = WriteAll(fds[i], fresh.data(), fresh.size(), 0)
                && ftruncate(fds[i], off_t(fresh.size())) == 0 && fsync(fds[i]) == 0;
            if (!done) {
                const int failure = errno;
                closeAll();
                Tell(notice, "an interrupted save of " + entries[i].path + " could not be finished ("
                         + ErrorText(failure) + "); its journal " + journal
                         + " is kept, so that the next start finishes it once the cause is mended");
                return Recovery::Failed;
            }
        }
    }
    closeAll();
    RemoveJournal(journal);
    return Recovery::Finished;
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

InPlaceResult RewriteInPlace(int fd, const std::string& path, std::span<const unsigned char> data)
{
    const InPlaceFile file{fd, path, data};
    return RewriteInPlace(std::span(&file, 1), path);
}

InPlaceResult RewriteInPlace(std::span<const InPlaceFile> files, const std::string& anchor)
{
    InPlaceResult result;
    std::vector<unsigned char> body;
    std::vector<std::uint64_t> oldSizes;
    struct stat named;
    bool haveName = stat(anchor.c_str(), &named) == 0;
    for (const InPlaceFile& file : files) {
        struct stat st;
        std::vector<unsigned char> old;
        if (fstat(file.fd, &st) != 0 || !ReadAll(file.fd, maxJournalBytes, old)) {
            result.error = errno;
            result.noJournal = true;
            return result;
        }
        if (!haveName) {
            named = st;
            haveName = true;
        }
        const JournalEntry head{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), old.size(), file.data.size(),
                                file.path.size()};
        Append(body, &head, sizeof head);
        Append(body, file.path.data(), file.path.size());
        Append(body, old.data(), old.size());
        Append(body, file.data.data(), file.data.size());
        oldSizes.push_back(old.size());
        if (body.size() > maxJournalBytes) {
            result.error = EFBIG;
            result.noJournal = true;
            return result;
        }
    }
    const std::string journal = WriteJournal(named, body, files.size());
    if (journal.empty()) {
        result.error = errno;
        result.noJournal = true;
        return result;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (Grow(files[i].fd, oldSizes[i], files[i].data))
            continue;
        result.error = errno;
        // Shrinking needs no room: the old content of every file is whole again.
        for (std::size_t j = 0; j <= i; ++j)
            if (ftruncate(files[j].fd, off_t(oldSizes[j])) == 0)
                fsync(files[j].fd);
        RemoveJournal(journal);
        return result;
    }
    result.touched = true;
    result.done = true;
    for (std::size_t i = 0; i < files.size() && result.done; ++i)
        result.done = Overwrite(files[i].fd, oldSizes[i], files[i].data);
    result.error = result.done ? 0 : errno;
    // Files whose old bytes were overwritten only in part keep the journal for the next
    // start; once all are new, it is needed no more.
    if (result.done)
        RemoveJournal(journal);
    return result;
}

Recovery FinishInterruptedSave(const std::string& path, std::string* notice)
{
    std::string target = path;
    struct stat file;
    if (!ResolveTarget(target) || stat(target.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return Recovery::None;
    const std::string name = JournalName(file);
    for (const bool cache : {false, true}) {
        const std::string directory = JournalDirectory(cache);
        if (directory.empty())
            continue;
        const std::string journal = directory + "/" + name;
        struct stat st;
        const bool found = lstat(journal.c_str(), &st) == 0;
        if (!OwnDirectory(directory)) {
            if (found)
                Tell(notice, "the journal " + journal + " lies in " + directory
                         + ", which is not the user's own or may be written by others, so it was not used;"
                           " make that directory the user's alone, or remove the journal");
            continue;
        }
        // A save of this file that still runs finishes first; its journal is gone then.
        TargetLock lock(target);
        // Journals that a crash cut short never got their name and are of no use.
        if (DIR* entries = opendir(directory.c_str())) {
            const std::string unfinished = "." + name + ".";
            while (const dirent* entry = readdir(entries))
                if (std::string_view(entry->d_name).starts_with(unfinished))
                    unlinkat(dirfd(entries), entry->d_name, 0);
            closedir(entries);
        }
        if (!found)
            continue;
        struct stat now;
        if (stat(target.c_str(), &now) != 0 || now.st_dev != file.st_dev || now.st_ino != file.st_ino)
            return Recovery::None;
        return UseJournal(journal, now, notice);
    }
    return Recovery::None;
}

} // namespace files
