#include "cli/db/ExtrasFile.h"

#include "cli/db/NameRules.h"
#include "cli/store/BoundedRead.h"
#include "text/CodePage.h"

const std::vector<std::string>& ExtrasFile::AnsiNames() const
{
    // The file holds UTF-8; the driver window compares the Windows-1250 bytes. Entries
    // are only ever appended (EntryFor) or erased (Erase), so the names made so far stand.
    for (std::size_t i = ansiNames.size(); i < entries.size(); ++i) {
        bool replaced = false;
        ansiNames.push_back(ToAnsiReplacing(entries[i].name, replaced));
    }
    return ansiNames;
}

int ExtrasFile::Find(std::string_view ansiName) const
{
    const std::vector<std::string>& names = AnsiNames();
    for (std::size_t i = names.size(); i-- > 0;)
        if (SpeakerNamesMatch(names[i], ansiName))
            return int(i);
    return -1;
}

void ExtrasFile::Erase(const std::vector<int>& indices)
{
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        entries.erase(entries.begin() + *it);
    ansiNames.clear();
}

DriverExtras& ExtrasFile::EntryFor(std::string_view ansiName)
{
    const int found = Find(ansiName);
    if (found >= 0)
        return entries[std::size_t(found)];
    DriverExtras entry;
    entry.name = codepage::AnsiToUtf8(ansiName);
    entries.push_back(std::move(entry));
    return entries.back();
}

bool ExtrasFile::Empty() const
{
    for (const DriverExtras& entry : entries)
        if (!entry.Empty())
            return false;
    return true;
}

std::vector<int> ExtrasFile::Orphans(const SpeakerDatabase& database) const
{
    std::vector<int> orphans;
    const std::vector<std::string>& names = AnsiNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (FindLastMatch(database, names[i]) < 0)
            orphans.push_back(int(i));
    return orphans;
}

bool ReadExtrasFile(const std::string& databasePath, ExtrasFile& file, std::string& error)
{
    const std::string path = DriverExtrasPath(databasePath);
    std::string bytes;
    switch (store::ReadBounded(path, store::maxCompanionBytes, "companion file", bytes, error)) {
    case store::ReadStatus::Missing: error.clear(); return ParseExtrasFile({path, false, {}}, file, error);
    case store::ReadStatus::Failed: return false;
    case store::ReadStatus::Done: break;
    }
    return ParseExtrasFile({path, true, std::move(bytes)}, file, error);
}

bool ParseExtrasFile(const store::StoredFile& stored, ExtrasFile& file, std::string& error)
{
    file = ExtrasFile{};
    file.path = stored.path;
    if (!stored.existed)
        return true;
    file.existed = true;
    file.bytes = stored.bytes;
    if (ParseDriverExtras(file.bytes, file.entries, error))
        return true;
    error = file.path + ": " + error;
    return false;
}

std::string ExtrasText(const ExtrasFile& file)
{
    std::vector<DriverExtras> kept;
    for (const DriverExtras& entry : file.entries)
        if (!entry.Empty())
            kept.push_back(entry);
    return DriverExtrasText(kept);
}
