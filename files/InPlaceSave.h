#pragma once
// A file rewritten where it lies, for when no file can be made beside it. The new content
// goes to a journal in the user's state directory first, synced and put under its final
// name, before the file itself changes; the file then grows to its new length (and is cut
// back to its old one when that fails), and only then are its old bytes overwritten. A
// crash at any byte leaves the old content, or a complete journal that the next start
// rolls forward to the new one.

#include <cstddef>
#include <span>
#include <string>

namespace files {

struct InPlaceResult {
    bool done = false;    ///< the file holds the new content, synced
    bool touched = false; ///< its old bytes were overwritten in part: the journal stays
    bool noJournal = false; ///< no journal could be written: the file was not touched
    int error = 0;
};

/// Rewrites the file open for writing as fd with data.
InPlaceResult RewriteInPlace(int fd, std::span<const unsigned char> data);

enum class Recovery {
    None,     ///< no rewrite of this file was cut short
    Finished, ///< one was, and the file now holds what it was to hold
    Failed,   ///< one was, and it could not be finished: the file may hold a mix
};

/// Finishes a rewrite in place of the file at path that a crash cut short. Run before the
/// file is read, by every program that may write it, under its lock.
Recovery FinishInterruptedSave(const std::string& path);

/// Where the journals go: the user's state directory, or the cache directory where that
/// cannot be made; each empty when the environment names none.
std::string JournalDirectory(bool cache);

} // namespace files
