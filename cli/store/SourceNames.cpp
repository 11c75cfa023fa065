#include "cli/store/SourceNames.h"

#include "cli/store/BoundedRead.h"
#include "cli/store/Store.h"
#include "cli/store/TextRules.h"
#include "core/Csv.h"
#include "core/SpeakerDatabase.h"
#include "text/CodePage.h"

#include <algorithm>

namespace {

bool SameWord(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

std::string SourceNamesPath(const std::string& database) { return store::StorePaths(database).names; }

bool ReadSourceNames(const std::string& database, SourceNames& names, std::string& error)
{
    const std::string path = SourceNamesPath(database);
    std::string bytes;
    switch (store::ReadBounded(path, store::maxCompanionBytes, "companion file", bytes, error)) {
    case store::ReadStatus::Missing: error.clear(); return true;
    case store::ReadStatus::Failed: return false;
    case store::ReadStatus::Done: break;
    }
    return ParseSourceNames(path, bytes, names, error);
}

bool ParseSourceNames(const std::string& path, std::string_view bytes, SourceNames& names, std::string& error)
{
    std::vector<CsvRow> rows;
    if (!ParseCsv(bytes, rows, error)) {
        error = path + ": " + error;
        return false;
    }
    if (rows.empty() || rows.front().cells.size() != 2 || !SameWord(rows.front().cells[0], "name")
        || !SameWord(rows.front().cells[1], "source_name")) {
        error = path + ":1: the header is not name,source_name";
        return false;
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].cells.size() != 2) {
            error = path + ":" + std::to_string(rows[r].line) + ": not two fields";
            return false;
        }
        names.push_back({codepage::Utf8ToAnsi(rows[r].cells[0]), rows[r].cells[1]});
    }
    return true;
}

bool MergeSourceNames(SourceNames& names, const SourceNames& imported)
{
    bool changed = false;
    for (const SourceName& name : imported) {
        const auto same = [&name](const SourceName& kept) { return SpeakerNamesMatch(kept.stored, name.stored); };
        const bool asStored = codepage::AnsiToUtf8(name.stored) == name.source;
        const auto kept = std::find_if(names.begin(), names.end(), same);
        if (asStored) {
            const auto removed = std::remove_if(names.begin(), names.end(), same);
            changed = changed || removed != names.end();
            names.erase(removed, names.end());
        } else if (kept == names.end()) {
            names.push_back(name);
            changed = true;
        } else if (kept->stored != name.stored || kept->source != name.source) {
            *kept = name;
            changed = true;
        }
    }
    return changed;
}

std::string SourceNamesText(const SourceNames& names)
{
    std::string text = "name,source_name\n";
    for (const SourceName& name : names)
        text += CsvCell(codepage::AnsiToUtf8(name.stored)) + "," + CsvCell(name.source) + "\n";
    return text;
}

std::string StoredNameOf(const SourceNames& names, std::string_view utf8)
{
    const std::u16string wanted = unicode::Trimmed(unicode::Utf16(utf8));
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        if (unicode::CompareIgnoringCase(unicode::Trimmed(unicode::Utf16(it->source)), wanted) == 0)
            return it->stored;
    return {};
}
