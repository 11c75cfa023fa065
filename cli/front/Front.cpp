#include "cli/front/Front.h"

namespace front {

// The build hands the version in from CMake's PROJECT_VERSION, so that one number in the
// top CMakeLists.txt is the version of every program.
std::string_view Version() { return ZUNDA_VERSION; }

std::string VersionText(std::string_view program)
{
    return std::string(program) + " " + std::string(Version()) + "\n";
}

std::string UsageText(std::string_view program, std::string_view problem)
{
    const std::string name(program);
    return name + ": " + std::string(problem) + "\nTry '" + name + " --help' for more information.\n";
}

std::string GivenTwice(std::string_view option) { return "--" + std::string(option) + " given twice"; }

std::string SyncFailedText(std::string_view what, std::string_view reason)
{
    return "warning: wrote " + std::string(what) + ", but syncing its directory failed (" + std::string(reason)
        + "): the change may not survive a system crash";
}

bool HasExtension(std::string_view path, std::string_view extension)
{
    if (path.size() <= extension.size())
        return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    // ASCII letter case is all of it: besides A to Z only the Kelvin sign and the dotted
    // capital I have an ASCII letter as their lower case, and no extension has a k or an i.
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char c = end[i] >= 'A' && end[i] <= 'Z' ? char(end[i] - 'A' + 'a') : end[i];
        if (c != extension[i])
            return false;
    }
    return true;
}

} // namespace front
