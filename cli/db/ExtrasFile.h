#pragma once
// The companion file of extended driver values as zunda-db reads and writes it: beside the
// database, matched to its drivers by name as the driver window matches names, and written
// only through the same safe replace as the database.

#include "core/DriverExtras.h"
#include "cli/store/Store.h"
#include "core/SpeakerDatabase.h"

#include <string>
#include <string_view>
#include <vector>

/// The entries of a database's companion file, and the file's bytes as read so that a
/// failed later write can put them back.
struct ExtrasFile {
    std::string path;
    std::vector<DriverExtras> entries;
    bool existed = false;
    std::string bytes;

    /// The index of the last entry whose name matches the Windows-1250 driver name, or -1.
    int Find(std::string_view ansiName) const;
    /// The entry of a driver, made (empty) at the end when there is none.
    DriverExtras& EntryFor(std::string_view ansiName);
    /// True when no entry holds a value.
    bool Empty() const;
    /// The entries that name no driver of the database, in file order.
    std::vector<int> Orphans(const SpeakerDatabase& database) const;
    /// Removes the entries at the indices, which rise.
    void Erase(const std::vector<int>& indices);

private:
    /// The entries' names in Windows-1250, converted once, not at every search.
    const std::vector<std::string>& AnsiNames() const;
    mutable std::vector<std::string> ansiNames;
};

/// Reads the companion file of the database at databasePath; a missing file has no entries.
/// False with a message naming the file and line on any other failure.
bool ReadExtrasFile(const std::string& databasePath, ExtrasFile& file, std::string& error);

/// The entries of a companion file as the store read it.
bool ParseExtrasFile(const store::StoredFile& stored, ExtrasFile& file, std::string& error);

/// The text the entries make, entries without any value left out.
std::string ExtrasText(const ExtrasFile& file);
