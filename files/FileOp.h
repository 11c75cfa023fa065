#pragma once
// The steps of reading and replacing files. The seam checks before each one whether a
// test asked it to fail (files/testing/Faults.h).

namespace files {

enum class FileOp {
    OpenRead, Read, CloseRead, Create, Write, Sync, Close, Rename, DirSync,
    Journal, ///< writing the journal of a rewrite in place
    Reserve, ///< reserving the room a rewrite in place grows the file by
    Truncate, ///< giving a file rewritten in place its new length, or its old one back
    Record ///< writing or removing the record of a commit of several files
};

} // namespace files
