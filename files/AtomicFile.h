#pragma once

#include "files/File.h"

#include <cstddef>
#include <string>
#include <vector>

namespace files {

/// Replaces a file as a whole: the data go to a temporary file in the same directory,
/// which is synced and renamed over the target, and the directory is synced after it.
/// Until Commit succeeds the old file stays byte for byte as it was. A target that is a
/// symbolic link keeps the link and gets its target replaced. A file or directory whose mode grants write to nobody is never
/// replaced, whoever runs the program.
///
/// The temporary file is locked while it exists, so that RemoveStaleTemporaries in another
/// process never takes it. The check that the target is still the file that was read and
/// the rename run under a lock on the target file itself: of two saves at the same moment,
/// the second sees the first one's file. Where there was no file, the rename refuses one
/// that appeared meanwhile.
///
/// The new file keeps the old one's owner, group, mode, ACL and extended attributes; where
/// any of them cannot be kept, or no file can be made in the directory, but the target
/// itself may be written, the data are gathered in memory and the target is rewritten in
/// place at Commit, through a journal (InPlaceSave.h): a failure leaves it as it was, a
/// crash leaves it old or, at the next start, new.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// A new file is to be made: Commit fails with Exists when the name is taken.
    void NeverReplace() { noReplace = true; }
    bool Create();
    bool Write(const void* data, std::size_t size);
    /// Sync, rename and directory sync; false when any of them failed. With expected, the
    /// target is replaced only while it still holds what expected describes; otherwise
    /// Commit fails with Changed and keeps the data for CommitAs or Cancel.
    bool Commit(const FileStamp* expected = nullptr);
    /// Puts the data under another name in the target's directory, never over a file.
    bool CommitAs(const std::string& name);
    /// Drops the temporary file; the target is untouched.
    void Cancel();
    FileFailure Failure() const { return failure; }
    /// The error number of the failed step.
    int Error() const { return error; }
    /// True once the target (or, after CommitAs, the other name) holds the data, even when
    /// a later step failed.
    bool Replaced() const { return replaced; }
    /// The stamp of the data written.
    FileStamp Written() const { return written; }
    /// The directory that holds the file really replaced (a link's target's).
    std::string Directory() const;

    /// For a commit of several files as one (SetCommit.h): after Create and Write, syncs
    /// the temporary file and leaves it for the caller to rename. False when that failed,
    /// or when the file is to be rewritten in place instead (InPlace).
    bool Stage();
    bool InPlace() const { return inPlace; }
    /// The file really replaced, links followed, and the staged temporary file.
    const std::string& Target() const { return target; }
    const std::string& Temporary() const { return temporary; }
    /// The caller renamed the staged file over the target: it is ours no more.
    void Adopted();
    /// The staged file stays where it is for a later recovery to rename.
    void Keep();

private:
    bool Fail(FileFailure why);
    bool FailWith(int number);
    bool NotReady();
    bool MakeTemporary();
    bool CommitInPlace(const FileStamp* expected);
    bool Unchanged(const FileStamp& expected);
    bool SyncDirectory();

    std::string target;
    std::string temporary;
    std::vector<unsigned char> memory; ///< the data of a rewrite in place
    int fd = -1;
    bool failed = false;
    bool inPlace = false;
    bool noReplace = false;
    bool replaced = false;
    FileStamp written;
    FileFailure failure = FileFailure::None;
    int error = 0;
};

/// What replacing a file as a whole came to.
struct WholeFileResult {
    bool replaced = false; ///< the file holds the new data
    bool synced = false;   ///< and its directory was synced after: the data survive a crash
    int error = 0;         ///< the error number of the step that failed
};

/// Replaces the file with data through an AtomicFile.
WholeFileResult ReplaceWholeFile(const std::string& path, const void* data, std::size_t size);

} // namespace files
