#pragma once
// Several files replaced as one: after a crash at any point, the next start finds every
// one of them old, or every one new.
//
// The commit runs in four steps. (1) Each new file is written beside its target (the
// temporary file of AtomicFile, with the target's owner, group, mode, ACL and attributes)
// and synced; a crash here leaves only temporary files, which no save holds locked and the
// next start removes: the set is old. (2) A commit record is written beside the anchor (the
// database), synced and put under its name, and the directory synced: the
// record names every target with its staged file and the size and hash of the new content.
// From the moment the record has its name the set is new. (3) Each staged file is renamed
// over its target and the directories synced. (4) The record is removed.
//
// Every program that reads the set runs FinishInterruptedCommit first, under the set's
// lock: a record found finishes step 3 from the staged files still there (each checked
// against the size and hash the record holds, so that only the content committed is ever
// put in) and then removes the record; without a record, the staged files of a commit cut
// short are removed. A record is used only when it is the user's own and writable by
// nobody else; one that is not, or that names staged files gone and targets that do not
// hold what it says, changes nothing and is named in the notice. (Whoever may write the
// directory can replace the targets themselves, so the hash guards against accidents, a
// stale record over a restored backup, not against them.)
//
// Where a file cannot be replaced by a new one (the directory may not be written, or the
// target's owner cannot be kept), every file of the set is rewritten in place through one
// journal (InPlaceSave.h), with the same promise.

#include "files/File.h"
#include "files/InPlaceSave.h"

#include <span>
#include <string>
#include <string_view>

namespace files {

/// One file of a set and its new content.
struct SetFile {
    std::string path;
    std::string_view data;
};

struct SetResult {
    bool replaced = false; ///< every file holds its new content
    bool synced = false;   ///< and the directories were synced: it survives a crash
    /// the commit was cut short after its record: the next start finishes it
    bool pending = false;
    int error = 0;
    FileFailure failure = FileFailure::None;
    std::string failedPath; ///< the file the failed step was on, if any
};

/// Replaces the files as one. The anchor (the database, whether or not it is among the
/// files) is the file whose recovery finishes the set: the record lies beside it and the
/// journal is named after it. With neverReplace every file is to be new: the commit fails
/// with Exists when a name is taken.
SetResult ReplaceSet(const std::string& anchor, std::span<const SetFile> files, bool neverReplace = false);

/// Finishes or undoes a commit of a set anchored at path that a crash cut short, and a
/// rewrite in place of it (FinishInterruptedSave). notice as for FinishInterruptedSave.
Recovery FinishInterruptedCommit(const std::string& anchor, std::string* notice = nullptr);

/// Where the commit record of a set anchored at the file really named (links followed) is.
std::string CommitRecordPath(const std::string& resolvedAnchor);

} // namespace files
