// Saves a database of 10,000 drivers over and over, the way the program saves data.z20
// (atomically, in blocks of 1024 records), so that a test can kill it at any moment. The
// two contents alternate, B first.
// Usage: save_loop DIRECTORY [SAVES]   (SAVES 0, the default, runs until killed)
// Prints "ready" once both contents are built and "saved N" after every save.

#include "files/AtomicFile.h"
#include "tests/tools/DriverContents.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr std::size_t blockSize = 1024 * recordSize;

bool Save(const std::vector<std::uint8_t>& bytes)
{
    files::AtomicFile file("data.z20");
    if (!file.Create())
        return false;
    for (std::size_t at = 0; at < bytes.size(); at += blockSize) {
        const std::size_t size = bytes.size() - at < blockSize ? bytes.size() - at : blockSize;
        if (!file.Write(bytes.data() + at, size))
            return false;
    }
    return file.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: save_loop DIRECTORY [SAVES]\n");
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror("save_loop: directory");
        return 2;
    }
    const long saves = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    const std::vector<std::uint8_t> contents[2] = {LoopContent('B'), LoopContent('A')};
    std::printf("ready\n");
    std::fflush(stdout);
    for (long n = 0; saves == 0 || n < saves; ++n) {
        if (!Save(contents[n % 2])) {
            std::perror("save_loop: save");
            return 1;
        }
        std::printf("saved %ld\n", n + 1);
        std::fflush(stdout);
    }
    return 0;
}
