#include "files/DirectoryReplace.h"

#include "files/FileInternals.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

using detail::Fault;

namespace {

// The staging directories: a name no person gives a directory, and six random characters.
constexpr char stagingMark[] = ".zunda-staging-";

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t done = write(fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        size -= std::size_t(done);
    }
    return true;
}

// Removes a staging directory and what it holds; it holds files only.
void RemoveTree(const std::string& path)
{
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                unlink((path + "/" + entry->d_name).c_str());
        closedir(dir);
    }
    rmdir(path.c_str());
}

} // namespace

DirectoryReplace::DirectoryReplace(std::string directory) : directory(std::move(directory)) {}

DirectoryReplace::~DirectoryReplace()
{
    if (!staging.empty())
        RemoveTree(staging);
    if (stagingFd >= 0)
        close(stagingFd);
}

bool DirectoryReplace::FailWith(int number, const std::string& name)
{
    error = number;
    failedName = name;
    return false;
}

void DirectoryReplace::RemoveStale()
{
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return;
    const std::size_t markLength = std::strlen(stagingMark);
    while (const dirent* entry = readdir(dir)) {
        if (std::strlen(entry->d_name) != markLength + 6 || std::strncmp(entry->d_name, stagingMark, markLength) != 0)
            continue;
        const std::string path = directory + "/" + entry->d_name;
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A run that goes on holds its staging directory locked.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            RemoveTree(path);
        close(fd);
    }
    closedir(dir);
}

bool DirectoryReplace::Begin()
{
    RemoveStale();
    if (Fault(FileOp::Create))
        return FailWith(errno);
    std::string pattern = directory + "/" + stagingMark + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return FailWith(errno);
    staging = pattern;
    stagingFd = open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (stagingFd < 0 || flock(stagingFd, LOCK_EX | LOCK_NB) != 0)
        return FailWith(errno);
    return true;
}

bool DirectoryReplace::Add(const std::string& name, const void* data, std::size_t size)
{
    if (stagingFd < 0)
        return FailWith(EBADF, name);
    const std::string target = directory + "/" + name;
    mode_t mode = 0666;
    struct stat old;
    if (lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Nobody may write it: it is not ours to replace.
        if ((old.st_mode & 0222) == 0)
            return FailWith(EACCES, name);
        mode = old.st_mode & 07777;
    }
    if (Fault(FileOp::Create))
        return FailWith(errno, name);
    const int fd = openat(stagingFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return FailWith(errno, name);
    // The mode asked for passes the umask; the old file's bits are kept as they were.
    const bool written = (mode == 0666 || fchmod(fd, mode) == 0) && !Fault(FileOp::Write)
        && WriteAll(fd, data, size);
    const int number = errno;
    if (close(fd) != 0 || Fault(FileOp::Close))
        return FailWith(errno, name);
    if (!written)
        return FailWith(number, name);
    names.push_back(name);
    return true;
}

WholeFileResult DirectoryReplace::Commit()
{
    WholeFileResult result;
    // Every new file is on disk before the first target is replaced.
    if (stagingFd < 0 || Fault(FileOp::Sync) || syncfs(stagingFd) != 0) {
        FailWith(stagingFd < 0 ? EBADF : errno);
        result.error = error;
        return result;
    }
    for (const std::string& name : names) {
        if (Fault(FileOp::Rename)
            || rename((staging + "/" + name).c_str(), (directory + "/" + name).c_str()) != 0) {
            FailWith(errno, name);
            result.error = error;
            return result;
        }
        ++renamed;
    }
    result.replaced = true;
    RemoveTree(staging);
    staging.clear();
    // From here on the new content is in place; a failed sync only means the renames may
    // not survive a crash, and the caller hears of it.
    const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fault(FileOp::DirSync) || dirFd < 0 || fsync(dirFd) != 0) {
        FailWith(errno);
        result.error = error;
    } else {
        result.synced = true;
    }
    if (dirFd >= 0)
        close(dirFd);
    return result;
}

} // namespace files
