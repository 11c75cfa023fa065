#pragma once
// The names of the files of a store: the database and its two companion files beside it.

#include <string>

namespace store {

/// The files of the store beside its database.
struct StorePaths {
    explicit StorePaths(std::string database);
    std::string database;
    std::string extras; ///< the extended values
    std::string names;  ///< the drivers' full source names
};

/// "data-N.z20" beside "data.z20".
std::string BesideName(const std::string& database, int number);

} // namespace store
