#include "cli/store/StorePaths.h"

#include "core/DriverExtras.h"

#include <filesystem>

namespace store {

StorePaths::StorePaths(std::string path)
    : database(std::move(path)), extras(DriverExtrasPath(database)), names(database + "-names.csv")
{
}

std::string BesideName(const std::string& database, int number)
{
    const std::filesystem::path path(database);
    return (path.parent_path() / (path.stem().string() + "-" + std::to_string(number) + path.extension().string()))
        .string();
}

} // namespace store
