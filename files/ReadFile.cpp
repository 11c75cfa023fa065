/*
 * Reads a regular file front to back while building up a hash and byte count, so the caller gets
 * the stamp of what it read without a second pass. Open leaves its error in errno, as there is no
 * object yet to hold it; later failures are kept in the object. Close ends the reading, and the
 * destructor covers a reader dropped before that.
 */
#include "files/ReadFile.h"

#include "files/FileInternals.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {

using namespace detail;

std::unique_ptr<ReadFile> ReadFile::Open(const std::string& path)
{
    if (Fault(FileOp::OpenRead))
        return nullptr;
    // Non-blocking only for the open itself: a FIFO would otherwise wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<ReadFile> file(new ReadFile(fd));
    struct stat st;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || flags < 0)
        return nullptr;
    if (!S_ISREG(st.st_mode)) {
        // Closed before errno is set, since close() could overwrite it.
        file.reset();
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    if (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return nullptr;
    file->size = static_cast<std::uint64_t>(st.st_size);
    file->hash = hashStart;
    return file;
}

ReadFile::~ReadFile()
{
    if (fd >= 0)
        close(fd);
}

// Fills the whole request unless the file ends first. An error loses the bytes of this
// call: reading stops at an error anyway.
bool ReadFile::ReadToEnd(std::size_t blockSize,
                         const std::function<void(std::span<const std::uint8_t>)>& take)
{
    std::vector<std::uint8_t> block(blockSize);
    for (;;) {
        const long got = Read(block.data(), block.size());
        if (got < 0)
            return false;
        take(std::span(block.data(), std::size_t(got)));
        // A short block marks the end, so blockSize must be above 0. With blocks of 4096, a file
        // of 8192 bytes gives two full blocks, then an empty one.
        if (std::size_t(got) < block.size())
            return Close();
    }
}

long ReadFile::Read(void* buffer, std::size_t size)
{
    if (Fault(FileOp::Read)) {
        error = errno;
        return -1;
    }
    // Keeps the count within what the long result can hold.
    size = std::min<std::size_t>(size, LONG_MAX);
    char* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, bytes + done, size - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // Reached only when no read failed, so hash and bytesRead always cover the same bytes.
    hash = HashBytes(hash, reinterpret_cast<const unsigned char*>(bytes), done);
    bytesRead += done;
    return static_cast<long>(done);
}

bool ReadFile::Close()
{
    // After a fault here the descriptor is still open, and the destructor closes it.
    if (Fault(FileOp::CloseRead)) {
        error = errno;
        return false;
    }
    if (fd < 0) {
        error = EBADF;
        return false;
    }
    // The descriptor is gone after close() whatever it reports, EINTR included.
    const int result = close(fd);
    // Keeps the destructor from closing a number that may by then belong to another file.
    fd = -1;
    if (result != 0) {
        error = errno;
        return false;
    }
    return true;
}

} // namespace files
