#include "cli/store/BoundedRead.h"

#include "files/File.h"
#include "files/ReadFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace store {

std::string SizeText(std::uint64_t bytes)
{
    if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1ull << 10) && bytes % (1ull << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

ReadStatus ReadBounded(const std::string& path, std::uint64_t limit, const std::string& what, std::string& bytes,
                       std::string& error)
{
    bytes.clear();
    limit = std::min(limit, maxReadBytes);
    const std::unique_ptr<files::ReadFile> file = files::ReadFile::Open(path);
    if (!file) {
        const int failure = errno;
        error = "cannot open " + path + ": "
            + (failure == EINVAL ? std::string("it is not a regular file") : files::ErrorText(failure));
        return failure == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    if (file->Size() > limit) {
        error = path + " is larger than the " + SizeText(limit) + " a " + what + " may hold";
        return ReadStatus::Failed;
    }
    bytes.reserve(std::size_t(file->Size()));
    // One byte past the limit tells a file that grew while it was read; nothing more of
    // it is read.
    std::string block(1 << 16, '\0');
    bool grew = false;
    for (;;) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(block.size(), limit + 1 - bytes.size()));
        const long got = file->Read(block.data(), want);
        if (got < 0) {
            error = "cannot read " + path + ": " + files::ErrorText(file->LastError());
            bytes.clear();
            return ReadStatus::Failed;
        }
        bytes.append(block.data(), std::size_t(got));
        if (bytes.size() > limit) {
            grew = true;
            break;
        }
        if (std::size_t(got) < want)
            break;
    }
    if (grew || !file->Close()) {
        error = "cannot read " + path + ": "
            + (grew ? "it grew past the " + SizeText(limit) + " a " + what + " may hold while it was read"
                    : files::ErrorText(file->LastError()));
        bytes.clear();
        return ReadStatus::Failed;
    }
    return ReadStatus::Done;
}

namespace {

// The text with control bytes escaped (and, where quoted, quotes and backslashes too),
// cut at a character's start once it holds maxBytes; clipped tells whether it was.
std::string Escaped(std::string_view text, std::size_t maxBytes, bool quoted, bool& clipped)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    std::size_t i = 0;
    for (; i < text.size() && out.size() < maxBytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (quoted && (c == '"' || c == '\\')) {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    clipped = i < text.size();
    // A character of several bytes cut in the middle is left out whole.
    if (clipped) {
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xc0) == 0x80)
            out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xc0)
            out.pop_back();
    }
    return out;
}

} // namespace

std::string ClippedMessage(std::string_view message, std::size_t maxBytes)
{
    bool clipped = false;
    std::string out = Escaped(message, maxBytes, false, clipped);
    return clipped ? out + "..." : out;
}

std::string Excerpt(std::string_view text, std::size_t maxBytes)
{
    bool clipped = false;
    const std::string escaped = Escaped(text, maxBytes, true, clipped);
    return "\"" + escaped + (clipped ? "\"..." : "\"");
}

} // namespace store
