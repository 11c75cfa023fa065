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

} // namespace front
