#include "cli/store/OutputGuard.h"

#include "cli/front/Front.h"
#include "cli/store/StorePaths.h"
#include "files/AtomicFile.h"
#include "files/File.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace store {

namespace {

// The file a path really names, links followed (a dangling one by hand), with its
// directory made absolute: two paths to one place, existing or not, come out alike.
std::string Place(const std::string& path)
{
    std::string target = path;
    if (!files::ResolveTarget(target))
        return {};
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    char* real = realpath(directory.c_str(), nullptr);
    if (!real)
        return target;
    const std::string place = std::string(real) + (std::string_view(real) == "/" ? "" : "/") + name;
    std::free(real);
    return place;
}

bool SameInode(const std::string& a, const std::string& b)
{
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

} // namespace

bool SamePlace(const std::string& a, const std::string& b)
{
    if (SameInode(a, b))
        return true;
    const std::string first = Place(a);
    return !first.empty() && first == Place(b);
}

bool OutputAllowed(const std::string& output, const std::string& database, std::string& error)
{
    const StorePaths paths(database);
    const std::string out = Place(output);
    for (const std::string* protectedFile : {&paths.database, &paths.extras, &paths.names}) {
        if (SamePlace(output, *protectedFile)) {
            error = "refusing to write " + output + ": it is "
                + (*protectedFile == paths.database ? "the database " + database
                                                    : *protectedFile + ", a companion file of the database " + database);
            return false;
        }
    }
    if (out.empty()) {
        error = "cannot write " + output + ": " + files::ErrorText(errno);
        return false;
    }
    return true;
}

bool WriteOutput(const std::string& output, std::string_view bytes, const std::string& database, std::string& error,
                 std::string& warning)
{
    if (!OutputAllowed(output, database, error))
        return false;
    const files::WholeFileResult result = files::ReplaceWholeFile(output, bytes.data(), bytes.size());
    if (result.synced)
        return true;
    if (result.replaced) {
        warning = front::SyncFailedText(output, files::ErrorText(result.error));
        return true;
    }
    error = "cannot write " + output + ": " + files::ErrorText(result.error);
    return false;
}

} // namespace store
