#pragma once
// Whether a file that steers what the program writes (a journal, a commit record) can
// only have been put there by the user who runs the program.

#include <string>
#include <sys/stat.h>

namespace files {

/// A directory of the user's own that grants write to nobody else.
bool OwnDirectory(const std::string& path);
/// A regular file of the user's own that grants write to nobody else.
bool OwnFile(const struct stat& file);

} // namespace files
