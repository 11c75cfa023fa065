#include "core/DriverExtras.h"

#include "core/Csv.h"
#include "core/NumberText.h"
#include "core/StrictNumber.h"

#include <algorithm>

namespace {

constexpr std::array<std::string_view, extraCount> keys = {
    "Qes", "Qms", "Re", "Le", "K", "n", "Bl", "Mms", "Cms", "cutout_mm", "displacement_l", "coils",
    "depth_mm"};
constexpr std::array<std::string_view, extraCount> units = {
    "", "", "ohm", "mH", "ohm s^n", "", "T m", "g", "mm/N", "mm", "l", "", "mm"};

bool SameWord(std::string_view a, std::string_view b)
{
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

// Which column holds what: -1 for the name, an Extra otherwise.
bool ReadHeader(const CsvRow& header, std::vector<int>& columns, std::string& error)
{
    bool hasName = false;
    std::array<bool, extraCount> seen{};
    for (const std::string& raw : header.cells) {
        const std::string_view word = TrimBlanks(raw);
        const std::string where = "line " + std::to_string(header.line) + ": ";
        if (SameWord(word, "name")) {
            if (hasName) {
                error = where + "the column name appears twice";
                return false;
            }
            hasName = true;
            columns.push_back(-1);
            continue;
        }
        const std::optional<Extra> extra = ExtraByKey(word);
        if (!extra) {
            error = where + "unknown column \"" + std::string(word) + "\" (the header is " + DriverExtrasHeader() + ")";
            return false;
        }
        if (seen[std::size_t(*extra)]) {
            error = where + "the column " + std::string(word) + " appears twice";
            return false;
        }
        seen[std::size_t(*extra)] = true;
        columns.push_back(int(*extra));
    }
    if (!hasName) {
        error = "line " + std::to_string(header.line) + ": the header has no column name (expected "
            + DriverExtrasHeader() + ")";
        return false;
    }
    return true;
}

} // namespace

std::string_view ExtraKey(Extra extra) { return keys[std::size_t(extra)]; }
std::string_view ExtraUnit(Extra extra) { return units[std::size_t(extra)]; }

std::optional<Extra> ExtraByKey(std::string_view word)
{
    for (Extra extra : allExtras)
        if (SameWord(word, ExtraKey(extra)))
            return extra;
    return std::nullopt;
}

bool DriverExtras::Empty() const
{
    return std::none_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); });
}

bool ParseDriverExtras(std::string_view text, std::vector<DriverExtras>& entries, std::string& error)
{
    entries.clear();
    std::vector<CsvRow> rows;
    if (!ParseCsv(text, rows, error))
        return false;
    if (rows.empty())
        return true;
    std::vector<int> columns;
    if (!ReadHeader(rows.front(), columns, error))
        return false;
    std::vector<DriverExtras> found;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const std::string where = "line " + std::to_string(row.line) + ": ";
        if (row.cells.size() != columns.size()) {
            error = where + std::to_string(row.cells.size()) + " cells where the header has "
                + std::to_string(columns.size());
            return false;
        }
        DriverExtras entry;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string& cell = row.cells[c];
            if (columns[c] < 0) {
                entry.name = cell;
                continue;
            }
            if (TrimBlanks(cell).empty())
                continue;
            float value = 0;
            if (!ReadNumber(TrimBlanks(cell), value)) {
                error = where + std::string(ExtraKey(Extra(columns[c]))) + " \"" + cell + "\" is not a number";
                return false;
            }
            entry.values[std::size_t(columns[c])] = value;
        }
        found.push_back(std::move(entry));
    }
    entries = std::move(found);
    return true;
}

std::string DriverExtrasHeader()
{
    std::string line = "name";
    for (Extra extra : allExtras)
        line += "," + std::string(ExtraKey(extra));
    return line;
}

std::string DriverExtrasText(const std::vector<DriverExtras>& entries)
{
    std::string text = DriverExtrasHeader() + "\n";
    for (const DriverExtras& entry : entries) {
        text += CsvCell(entry.name);
        for (const auto& value : entry.values)
            text += "," + (value ? ShortestText(*value) : std::string());
        text += "\n";
    }
    return text;
}

std::string DriverExtrasPath(std::string_view databasePath)
{
    return std::string(databasePath) + "-extra.csv";
}
