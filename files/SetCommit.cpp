#include "files/SetCommit.h"

#include "files/AtomicFile.h"
#include "files/FileInternals.h"
#include "files/Trust.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {

using namespace detail;

namespace {

constexpr char recordMagic[8] = {'Z', 'U', 'N', 'D', 'A', 'C', '0', '1'};
constexpr char recordMark[] = ".zunda-commit";
// A record names three files or so; anything far larger is no record of ours.
constexpr std::size_t maxRecordBytes = 1 << 20;

// One target of a record as read back.
struct RecordEntry {
    std::uint64_t neverReplace = 0;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::string target;
    std::string staged;
};

void PutNumber(std::string& out, std::uint64_t value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutText(std::string& out, const std::string& text)
{
    PutNumber(out, text.size());
    out += text;
}

bool TakeNumber(std::string_view& in, std::uint64_t& value)
{
    if (in.size() < sizeof value)
        return false;
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

bool TakeText(std::string_view& in, std::string& text)
{
    std::uint64_t size = 0;
    if (!TakeNumber(in, size) || size > in.size())
        return false;
    text.assign(in.substr(0, std::size_t(size)));
    in.remove_prefix(std::size_t(size));
    return true;
}

// The record: its magic, the count, each entry, and the hash of all before it.
std::string RecordText(const std::vector<RecordEntry>& entries)
{
    std::string out(recordMagic, sizeof recordMagic);
    PutNumber(out, entries.size());
    for (const RecordEntry& entry : entries) {
        PutNumber(out, entry.neverReplace);
        PutNumber(out, entry.size);
        PutNumber(out, entry.hash);
        PutText(out, entry.target);
        PutText(out, entry.staged);
    }
    PutNumber(out, HashBytes(hashStart, reinterpret_cast<const unsigned char*>(out.data()), out.size()));
    return out;
}

bool ParseRecord(std::string_view in, std::vector<RecordEntry>& entries)
{
    if (in.size() < sizeof recordMagic + 16 || std::memcmp(in.data(), recordMagic, sizeof recordMagic) != 0)
        return false;
    std::uint64_t stored = 0;
    std::memcpy(&stored, in.data() + in.size() - sizeof stored, sizeof stored);
    const std::string_view covered = in.substr(0, in.size() - sizeof stored);
    if (HashBytes(hashStart, reinterpret_cast<const unsigned char*>(covered.data()), covered.size()) != stored)
        return false;
    std::string_view rest = covered.substr(sizeof recordMagic);
    std::uint64_t count = 0;
    if (!TakeNumber(rest, count) || count == 0 || count > 64)
        return false;
    for (std::uint64_t n = 0; n < count; ++n) {
        RecordEntry entry;
        if (!TakeNumber(rest, entry.neverReplace) || !TakeNumber(rest, entry.size) || !TakeNumber(rest, entry.hash)
            || !TakeText(rest, entry.target) || !TakeText(rest, entry.staged))
            return false;
        // Only a staged file of a save, beside its target, is ever renamed.
        const std::string prefix = "." + NameOf(entry.target) + temporaryMark;
        if (DirectoryOf(entry.staged) != DirectoryOf(entry.target) || !NameOf(entry.staged).starts_with(prefix)
            || NameOf(entry.staged).size() != prefix.size() + 6)
            return false;
        entries.push_back(std::move(entry));
    }
    return rest.empty();
}

bool SyncDirectory(const std::string& directory)
{
    if (Fault(FileOp::DirSync))
        return false;
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    const int number = errno;
    close(fd);
    errno = number;
    return synced;
}

bool SyncDirectories(const std::vector<RecordEntry>& entries)
{
    std::set<std::string> directories;
    for (const RecordEntry& entry : entries)
        directories.insert(DirectoryOf(entry.target));
    bool synced = true;
    for (const std::string& directory : directories)
        synced = SyncDirectory(directory) && synced;
    return synced;
}

// The record under its name, synced with its directory; false with errno set.
bool WriteRecord(const std::string& path, const std::string& text, bool& unsynced)
{
    unsynced = false;
    std::string temporary = path + "-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = fchmod(fd, 0600) == 0 && !Fault(FileOp::Record) && WriteAll(fd, text.data(), text.size())
        && fsync(fd) == 0;
    int number = errno;
    if (close(fd) != 0 && written) {
        written = false;
        number = errno;
    }
    if (written && rename(temporary.c_str(), path.c_str()) == 0) {
        // A directory that may be written but not read cannot be synced at all: the
        // commit goes on there as a single save does, and says so at its end.
        if (SyncDirectory(DirectoryOf(path)) || errno == EACCES) {
            unsynced = errno == EACCES;
            return true;
        }
        // A record whose name may not survive a crash is no commit point.
        number = errno;
        unlink(path.c_str());
        errno = number;
        return false;
    }
    if (written)
        number = errno;
    unlink(temporary.c_str());
    errno = number;
    return false;
}

bool Rename(const RecordEntry& entry)
{
    if (Fault(FileOp::Rename))
        return false;
    return entry.neverReplace ? RenameNoReplace(entry.staged, entry.target)
                              : rename(entry.staged.c_str(), entry.target.c_str()) == 0;
}

SetResult Failed(int number, FileFailure failure, const std::string& path)
{
    SetResult result;
    result.error = number;
    result.failure = failure == FileFailure::None ? FileFailure::Other : failure;
    result.failedPath = path;
    return result;
}

// Every file rewritten where it lies, through one journal; a file that is not there yet
// cannot be.
SetResult ReplaceInPlace(const std::string& anchor, std::span<const SetFile> files,
                         std::vector<std::unique_ptr<AtomicFile>>& staged)
{
    std::vector<int> fds;
    std::vector<InPlaceFile> rewrites;
    const auto closeAll = [&fds] {
        for (const int fd : fds)
            close(fd);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& target = staged[i]->Target();
        const int fd = open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            const int number = errno;
            closeAll();
            return Failed(number, number == ENOENT ? FileFailure::DirectoryNotWritable
                                  : number == EACCES || number == EPERM ? FileFailure::NoPermission
                                                                         : FileFailure::Other,
                          files[i].path);
        }
        fds.push_back(fd);
        rewrites.push_back({fd, target, std::span(reinterpret_cast<const unsigned char*>(files[i].data.data()),
                                                  files[i].data.size())});
    }
    for (auto& file : staged)
        file->Cancel();
    std::string named = anchor;
    ResolveTarget(named);
    const InPlaceResult rewritten = RewriteInPlace(rewrites, named);
    closeAll();
    SetResult result;
    result.replaced = result.synced = rewritten.done;
    result.pending = rewritten.touched && !rewritten.done;
    if (!rewritten.done) {
        result.error = rewritten.error;
        result.failure = rewritten.noJournal ? FileFailure::DirectoryNotWritable
            : rewritten.error == ENOSPC || rewritten.error == EDQUOT ? FileFailure::NoSpace
                                                                     : FileFailure::Other;
    }
    return result;
}

void Tell(std::string* notice, const std::string& text)
{
    if (notice)
        *notice = text;
}

// The whole of a small file, read without waiting on it; false for anything else.
bool ReadRecord(const std::string& path, std::string& text, bool& own)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    own = fstat(fd, &st) == 0 && OwnFile(st);
    bool read = own && std::uint64_t(st.st_size) <= maxRecordBytes;
    text.resize(read ? std::size_t(st.st_size) : 0);
    std::size_t done = 0;
    while (read && done < text.size()) {
        const ssize_t got = pread(fd, text.data() + done, text.size() - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            read = false;
        else
            done += std::size_t(got);
    }
    close(fd);
    return read;
}

// Whether the file holds exactly the content the record names.
bool Holds(const std::string& path, const RecordEntry& entry, bool staged)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) == entry.size
        && (!staged || st.st_nlink == 1);
    std::uint64_t hash = hashStart;
    std::vector<unsigned char> block(1 << 16);
    for (off_t at = 0; same;) {
        const ssize_t got = pread(fd, block.data(), block.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            same = got == 0;
            break;
        }
        hash = HashBytes(hash, block.data(), std::size_t(got));
        at += got;
    }
    close(fd);
    return same && hash == entry.hash;
}

// Records that a crash cut short before they got their name.
void RemoveUnnamedRecords(const std::string& record)
{
    const std::string directory = DirectoryOf(record);
    const std::string prefix = NameOf(record) + "-";
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir))
        if (std::strlen(entry->d_name) == prefix.size() + 6 && std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            unlinkat(dirfd(dir), entry->d_name, 0);
    closedir(dir);
}

} // namespace

std::string CommitRecordPath(const std::string& resolvedAnchor)
{
    return DirectoryOf(resolvedAnchor) + "/." + NameOf(resolvedAnchor) + recordMark;
}

SetResult ReplaceSet(const std::string& anchor, std::span<const SetFile> files, bool neverReplace)
{
    SetResult result;
    if (files.empty()) {
        result.replaced = result.synced = true;
        return result;
    }
    std::vector<std::unique_ptr<AtomicFile>> staged;
    bool inPlace = false;
    for (const SetFile& file : files) {
        staged.push_back(std::make_unique<AtomicFile>(file.path));
        AtomicFile& out = *staged.back();
        if (neverReplace)
            out.NeverReplace();
        if (!out.Create() || !out.Write(file.data.data(), file.data.size()))
            return Failed(out.Error(), out.Failure(), file.path);
        inPlace = inPlace || out.InPlace();
    }
    if (inPlace)
        return ReplaceInPlace(anchor, files, staged);
    std::vector<RecordEntry> entries;
    for (std::size_t i = 0; i < files.size(); ++i) {
        AtomicFile& out = *staged[i];
        if (!out.Stage())
            return Failed(out.Error(), out.Failure(), files[i].path);
        const FileStamp written = out.Written();
        entries.push_back({neverReplace ? 1u : 0u, written.size, written.hash, out.Target(), out.Temporary()});
    }
    std::string resolvedAnchor = anchor;
    if (!ResolveTarget(resolvedAnchor))
        return Failed(errno, FileFailure::Other, anchor);
    const std::string record = CommitRecordPath(resolvedAnchor);
    bool unsynced = false;
    if (!WriteRecord(record, RecordText(entries), unsynced))
        return Failed(errno, errno == ENOSPC || errno == EDQUOT ? FileFailure::NoSpace : FileFailure::Other, record);
    // The set is new from here on.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!Rename(entries[i])) {
            result = Failed(errno, errno == EEXIST ? FileFailure::Exists : FileFailure::Other, files[i].path);
            // Before any target changed, the set is old again without its record.
            if (i == 0 && unlink(record.c_str()) == 0) {
                SyncDirectory(DirectoryOf(record));
                return result;
            }
            // After, the staged files stay for the next start, which finishes the commit.
            for (std::size_t j = i; j < entries.size(); ++j)
                staged[j]->Keep();
            result.pending = true;
            return result;
        }
        staged[i]->Adopted();
    }
    result.replaced = true;
    result.synced = SyncDirectories(entries) && !unsynced;
    if (!result.synced)
        result.error = unsynced ? EACCES : errno;
    if (Fault(FileOp::Record) || unlink(record.c_str()) != 0 || !SyncDirectory(DirectoryOf(record))) {
        // The record left behind names files that hold their new content: the next start
        // finds that and removes it.
        result.synced = false;
        result.error = errno;
    }
    for (const RecordEntry& entry : entries)
        RemoveStaleTemporaries(entry.target);
    return result;
}

Recovery FinishInterruptedCommit(const std::string& anchor, std::string* notice)
{
    std::string target = anchor;
    if (!ResolveTarget(target))
        return Recovery::None;
    const std::string record = CommitRecordPath(target);
    RemoveUnnamedRecords(record);
    struct stat st;
    if (lstat(record.c_str(), &st) != 0)
        return FinishInterruptedSave(anchor, notice);
    std::string text;
    bool own = false;
    std::vector<RecordEntry> entries;
    if (!ReadRecord(record, text, own) || !ParseRecord(text, entries)) {
        Tell(notice, "the commit record " + record
                 + (own ? " is damaged" : " is not the user's own or may be written by others")
                 + ", so it was not used; remove it");
        return Recovery::None;
    }
    // Every staged file still there must hold what was committed, and every target whose
    // staged file is gone already does; otherwise the record is not of these files.
    std::vector<bool> toRename;
    for (const RecordEntry& entry : entries) {
        const bool stagedThere = lstat(entry.staged.c_str(), &st) == 0;
        if (stagedThere ? !Holds(entry.staged, entry, true) : !Holds(entry.target, entry, false)) {
            Tell(notice, "the commit record " + record + " was not used: " + entry.target
                     + " and the file staged for it do not hold what it names; remove it");
            return Recovery::None;
        }
        toRename.push_back(stagedThere);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!toRename[i])
            continue;
        RecordEntry entry = entries[i];
        entry.neverReplace = 0;
        if (!Rename(entry)) {
            Tell(notice, "an interrupted commit of " + entry.target + " could not be finished ("
                     + ErrorText(errno) + "); its record " + record
                     + " is kept, so that the next start finishes it once the cause is mended");
            return Recovery::Failed;
        }
    }
    SyncDirectories(entries);
    if (unlink(record.c_str()) == 0)
        SyncDirectory(DirectoryOf(record));
    FinishInterruptedSave(anchor, notice);
    return Recovery::Finished;
}

} // namespace files
