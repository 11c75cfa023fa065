#pragma once
// What the three companion programs share at their front: the exit codes, the version, the
// wording of a usage error, of an option given twice and of a save whose directory could not
// be synced. One place for each, so that the programs cannot drift apart again.

#include <string>
#include <string_view>

namespace front {

/// Exit codes: done (and, for a command that writes, written); failed with nothing written;
/// a usage error, told before anything was read or written.
inline constexpr int exitDone = 0;
inline constexpr int exitFailed = 1;
inline constexpr int exitUsage = 2;

/// The project's version, as the build names it ("2.0").
std::string_view Version();
/// What -V and --version print: "zunda-db 2.0" and a newline.
std::string VersionText(std::string_view program);
/// The two lines of a usage error: the program, the problem, and where help is.
std::string UsageText(std::string_view program, std::string_view problem);
/// The problem of an option that takes one value given more than once; option is its long
/// name without the dashes.
std::string GivenTwice(std::string_view option);
/// The warning for a file (or a set of files) that replaced its target but whose directory
/// could not be synced afterwards. The data are in place, so the command has not failed; the
/// user is told all the same, since a crash of the system could still lose them.
std::string SyncFailedText(std::string_view what, std::string_view reason);
/// Whether a file's name ends in extension (".png"), letter case aside, with a name before it.
bool HasExtension(std::string_view path, std::string_view extension);

} // namespace front
