#pragma once
// Files rewritten where they lie, for when no file can be made beside them. The old and
// the new content of every file go to one journal in the user's state directory first,
// synced and put under its final name, before any file changes; each file then grows to
// its new length (and all are cut back to their old ones when that fails), and only then
// are their old bytes overwritten. A crash at any byte leaves the old content of every
// file, or a complete journal that the next start rolls forward to the new content of all.
//
// A journal is trusted only where nobody else could have put it: the journal and the
// directory that holds it belong to the user who runs the program, and neither grants
// write to anyone else. And it is applied only to a file whose bytes are, position by
// position, what an interrupted rewrite by that very journal leaves (the old byte, the
// new byte, or the zeros of the room reserved past the old end): a file that reused the
// inode of the one the journal was written for, a backup restored over it, or a journal
// forged to fit, never receives bytes that were not already on their way into it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace files {

struct InPlaceResult {
    bool done = false;    ///< every file holds its new content, synced
    bool touched = false; ///< old bytes were overwritten in part: the journal stays
    bool noJournal = false; ///< no journal could be written: no file was touched
    int error = 0;
};

/// One file of a rewrite in place: open for writing as fd, found again at path.
struct InPlaceFile {
    int fd;
    std::string path;
    std::span<const unsigned char> data;
};

/// Rewrites the file open for writing as fd, which path names, with data.
InPlaceResult RewriteInPlace(int fd, const std::string& path, std::span<const unsigned char> data);
/// Rewrites the files as one: a crash leaves all of them old or, at the next start, new.
/// The journal is named after the anchor (the first file where the anchor is not there),
/// whose recovery finishes all of them; the anchor need not be one of the files.
InPlaceResult RewriteInPlace(std::span<const InPlaceFile> files, const std::string& anchor);

enum class Recovery {
    None,     ///< no rewrite of this file was cut short, or its journal was not used
    Finished, ///< one was, and the files now hold what they were to hold
    Failed,   ///< one was, and it could not be finished: the files may hold a mix
};

/// Finishes a rewrite in place of the file at path (and the files rewritten with it) that
/// a crash cut short. Run before the file is read, by every program that may write it,
/// under its lock. notice, when given, gets what the user needs to know of a journal that
/// was found and not used, or that could not be finished: its path and what to do.
Recovery FinishInterruptedSave(const std::string& path, std::string* notice = nullptr);

/// Where the journals go: the user's state directory, or the cache directory where that
/// cannot be made; each empty when the environment names none.
std::string JournalDirectory(bool cache);

/// The largest journal written or read back, old and new content of every file together:
/// recovery holds a journal and the files it checks, within twice this.
inline constexpr std::uint64_t maxJournalBytes = 256ull << 20;

} // namespace files
