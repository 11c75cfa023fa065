#pragma once

#include "files/File.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace files {

/// A file opened for reading. Only regular files open: a directory, a FIFO or a device
/// counts as a file that cannot be opened.
class ReadFile {
public:
    static std::unique_ptr<ReadFile> Open(const std::string& path);
    ~ReadFile();
    /// Reads up to size bytes; the count read, 0 at the end, -1 on an error.
    long Read(void* buffer, std::size_t size);
    /// False when closing reported an error.
    bool Close();
    /// Reads the rest of the file in blocks of blockSize bytes, each handed to take (only
    /// the last one may be short), then closes it; false when a read or the close failed.
    bool ReadToEnd(std::size_t blockSize, const std::function<void(std::span<const std::uint8_t>)>& take);
    /// The error number of the last failed operation.
    int LastError() const { return error; }
    /// The size the file had when it was opened.
    std::uint64_t Size() const { return size; }
    /// The stamp of everything read so far; the file's own once it was read to its end.
    FileStamp Stamp() const { return {true, bytesRead, hash}; }

private:
    explicit ReadFile(int fd) : fd(fd) {}
    int fd;
    int error = 0;
    std::uint64_t size = 0;
    std::uint64_t bytesRead = 0;
    std::uint64_t hash;
};

} // namespace files
