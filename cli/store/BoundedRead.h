#pragma once
// Every file the companions read (the database, its companion files, the sources of an
// import, measured sweeps) is read the one way: opened without waiting (a FIFO never
// hangs the program), only when it is a regular file (a device never ends), only when it
// is no larger than its kind's stated limit, and into memory of its own size alone, so
// that a file that grows while it is read is cut off at the limit and refused.

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

/// The largest companion file of the database (extended values, source names).
inline constexpr std::uint64_t maxCompanionBytes = 64ull << 20;
/// The largest measured sweep or curve file (.zma, .frd) read.
inline constexpr std::uint64_t maxSweepBytes = 64ull << 20;
/// The most any single file is read into memory at, whatever its kind.
inline constexpr std::uint64_t maxReadBytes = 512ull << 20;

enum class ReadStatus { Done, Missing, Failed };

/// The whole file at path, of at most limit bytes (never more than maxReadBytes). error
/// names the file and says why it was not read; what names its kind ("companion file").
ReadStatus ReadBounded(const std::string& path, std::uint64_t limit, const std::string& what, std::string& bytes,
                       std::string& error);

/// At most about maxBytes of text for a message: quoted, with control bytes, quotes and
/// backslashes escaped, and an ellipsis where it was clipped.
std::string Excerpt(std::string_view text, std::size_t maxBytes = 60);

/// A message that may quote a file's text, kept to about maxBytes: control bytes escaped,
/// and an ellipsis where it was clipped.
std::string ClippedMessage(std::string_view message, std::size_t maxBytes = 300);

/// The size in words: "64 MiB", "512 KiB", "100 bytes".
std::string SizeText(std::uint64_t bytes);

} // namespace store
