#pragma once
// Files, behind a seam through which tests inject faults into any single operation
// (files/testing/Faults.h).

#include <cstddef>
#include <cstdint>
#include <string>

namespace files {

/// The system's text for an error number in English (the C locale), whatever language the
/// program's locale speaks: the command-line companions report in English.
std::string ErrorText(int number);

/// Follows symbolic links to the file a path really names, also when that file does not
/// exist yet; false (with errno) when a link cannot be read or the chain loops.
bool ResolveTarget(std::string& path);

/// True when both paths name one file that exists (the same device and inode), links
/// followed: a hard or symbolic link to a file is that file.
bool SameFile(const std::string& a, const std::string& b);

/// What a file held when it was read: a file on disk is still the one that was read when
/// it holds the same bytes (whether it is the same inode or a copy of it).
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at path now; exists is false when there is none. False when the
/// file exists but cannot be read to its end.
bool StampOf(const std::string& path, FileStamp& stamp);

/// Why replacing a file failed, in the words the user needs.
enum class FileFailure {
    None,
    ReadOnly,             ///< the file's mode or its file system allows no writing
    NoPermission,         ///< the file may be written, but not by us
    DirectoryNotWritable, ///< no new file can be made beside it
    NoSpace,              ///< no room or no free inode left
    TooManyFiles,         ///< the process or the system ran out of descriptors
    Changed,              ///< the file on disk is no longer the one that was read
    Exists,               ///< a new file was to be made, and the name is taken
    Other,
};

/// The memory the process may still take, in bytes: what the system has available, or
/// less where a resource limit says so.
std::uint64_t MemoryAvailable();

/// Removes what saves killed half-way left beside a target: only files named the way
/// AtomicFile names its temporary files, and only those no running save holds.
void RemoveStaleTemporaries(const std::string& target);

} // namespace files
