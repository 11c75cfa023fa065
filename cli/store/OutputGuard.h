#pragma once
// Every file a companion program writes as its output (-o, export, the files of a .wdr
// directory) is written here, and never onto the store: a path that is the database or
// one of its companion files, by name, by a hard or symbolic link to it, or by a dangling
// link that would create one of them, is refused before anything is written.

#include <string>
#include <string_view>

namespace store {

/// True when the two paths are one file, or would write one: the same inode, or the same
/// place once every link (a dangling one too) is followed.
bool SamePlace(const std::string& a, const std::string& b);

/// False, with the reason in error, when writing to output would write a file of the
/// store of the database.
bool OutputAllowed(const std::string& output, const std::string& database, std::string& error);

/// Writes the bytes to output through the safe replace, once OutputAllowed; false with
/// the reason in error. True with a warning when they are in but may not survive a crash.
bool WriteOutput(const std::string& output, std::string_view bytes, const std::string& database, std::string& error,
                 std::string& warning);

} // namespace store
