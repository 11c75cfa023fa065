#pragma once
// The full names that imported drivers have in their sources, where the name stored in
// the database differs (shortened, numbered, or written in other letters). They are kept
// beside the database in "<database>-names.csv", a header `name,source_name` and one row
// a driver, both in UTF-8, so that a driver is found by either name.

#include <string>
#include <string_view>
#include <vector>

struct SourceName {
    std::string stored; ///< the name in the database, Windows-1250
    std::string source; ///< the name as the source writes it, UTF-8
};
using SourceNames = std::vector<SourceName>;

/// Where the names of a database's drivers are kept.
std::string SourceNamesPath(const std::string& database);
/// The names kept for a database; none, and true, where there is no file yet. False with
/// a message for a file that cannot be read or is not such a table.
bool ReadSourceNames(const std::string& database, SourceNames& names, std::string& error);
/// The names a file at path holds, from its bytes as read; false with a message as above.
bool ParseSourceNames(const std::string& path, std::string_view bytes, SourceNames& names, std::string& error);
/// Takes the names of one import in: a driver stored under its source name loses its row,
/// any other gets or replaces its own. True when anything changed.
bool MergeSourceNames(SourceNames& names, const SourceNames& imported);
/// The file's text.
std::string SourceNamesText(const SourceNames& names);
/// The stored name of the last driver whose source name is the text, letter case aside;
/// empty when there is none.
std::string StoredNameOf(const SourceNames& names, std::string_view utf8);
