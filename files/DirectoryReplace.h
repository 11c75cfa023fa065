#pragma once
// Many files of one directory replaced as a whole each, with a handful of syncs for all of
// them instead of two for every file: the new files are written into a staging directory
// inside the target directory, synced together, then each renamed over its target, and
// the directory is synced once. Until its own rename a target stays byte for byte as it
// was, and a new file keeps the permission bits of the one it replaces; a file whose
// mode grants write to nobody is not replaced.
//
// The staging directory is locked while it exists. One that nobody holds was left by a
// run killed half-way, and the next run removes it: that is the only sweep of the
// directory, once a run, however many files it writes.

#include "files/AtomicFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace files {

class DirectoryReplace {
public:
    explicit DirectoryReplace(std::string directory);
    /// Drops whatever was not committed; the targets stay as they were.
    ~DirectoryReplace();
    DirectoryReplace(const DirectoryReplace&) = delete;
    DirectoryReplace& operator=(const DirectoryReplace&) = delete;

    /// Removes what killed runs left and makes the staging directory.
    bool Begin();
    /// Stages the new content of the file `name` (no slash) of the directory.
    bool Add(const std::string& name, const void* data, std::size_t size);
    /// Syncs the staged files, renames them over their targets in the order added, and
    /// syncs the directory. replaced is true once every target holds its new content.
    WholeFileResult Commit();
    /// How many targets hold their new content.
    std::size_t Renamed() const { return renamed; }
    /// The error number of the step that failed, and the file it failed on (if any).
    int Error() const { return error; }
    const std::string& FailedName() const { return failedName; }

private:
    bool FailWith(int number, const std::string& name = {});
    void RemoveStale();

    std::string directory;
    std::string staging;
    int stagingFd = -1;
    std::vector<std::string> names;
    std::size_t renamed = 0;
    int error = 0;
    std::string failedName;
};

} // namespace files
