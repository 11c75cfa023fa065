#include "cli/db/CsvFormat.h"

#include "core/Csv.h"
#include "cli/db/Fields.h"
#include "cli/db/SourceDriver.h"
#include "text/CodePage.h"

#include <cmath>
#include <optional>
#include <utility>

std::string CsvHeaderLine()
{
    std::string line = "name";
    for (Param param : allParams)
        line += "," + std::string(HeaderOf(param));
    for (Extra extra : allExtras)
        line += "," + std::string(ExtraKey(extra));
    return line + "\n";
}

std::string CsvLine(const SpeakerRecord& record, const DriverExtras* extras)
{
    std::string line = CsvCell(codepage::AnsiToUtf8(record.Name()));
    for (Param param : allParams) {
        const float value = ParamField(record, param);
        line += "," + (IsMissing(value) ? std::string() : ShortestText(value));
    }
    for (Extra extra : allExtras) {
        const std::optional<float> value = extras ? (*extras)[extra] : std::nullopt;
        line += "," + (value ? ShortestText(*value) : std::string());
    }
    return line + "\n";
}

bool ReadCsv(std::string_view text, const std::string& file, std::vector<SourceDriver>& out,
             std::string& error)
{
    std::vector<CsvRow> rows;
    if (!ParseCsv(text, rows, error)) {
        error = file + ": " + error;
        return false;
    }
    if (rows.empty()) {
        error = file + ": no header line";
        return false;
    }
    // Which column holds which field; columns of other names are passed over.
    std::vector<std::optional<Field>> columns;
    std::vector<std::optional<Extra>> extraColumns;
    bool hasName = false;
    std::array<bool, 9> seen{};
    std::array<bool, extraCount> seenExtra{};
    for (const std::string& word : rows.front().cells) {
        std::optional<Field> field = FieldByName(word);
        const std::optional<Extra> extra = field ? std::nullopt : ExtraByKey(word);
        extraColumns.push_back(extra);
        if (extra && std::exchange(seenExtra[std::size_t(*extra)], true)) {
            error = file + ":1: the column " + word + " appears twice";
            return false;
        }
        if (field && field->isName) {
            if (hasName) {
                error = file + ":1: the column name appears twice";
                return false;
            }
            hasName = true;
        } else if (field) {
            if (seen[std::size_t(field->param)]) {
                error = file + ":1: the column " + word + " appears twice";
                return false;
            }
            seen[std::size_t(field->param)] = true;
        }
        columns.push_back(field);
    }
    if (!hasName) {
        std::string expected = CsvHeaderLine();
        expected.pop_back();
        error = file + ":1: the header has no column name (expected " + expected + ")";
        return false;
    }
    std::vector<SourceDriver> found;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const std::string where = file + ":" + std::to_string(row.line);
        if (row.cells.size() != columns.size()) {
            error = where + ": " + std::to_string(row.cells.size()) + " fields where the header has "
                + std::to_string(columns.size());
            return false;
        }
        SourceDriver driver;
        driver.where = where;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (const std::optional<Extra> extra = extraColumns[c]) {
                const std::string& cell = row.cells[c];
                if (cell.find_first_not_of(" \t") == std::string::npos)
                    continue;
                float value = 0;
                if (!ReadFloat(cell, value) || !std::isfinite(value)) {
                    error = where + ": " + std::string(ExtraKey(*extra)) + " \"" + cell + "\" is not a number";
                    return false;
                }
                driver.extras[std::size_t(*extra)] = value;
                if (*extra == Extra::Qes)
                    driver.Qes = value;
                if (*extra == Extra::Qms)
                    driver.Qms = value;
                continue;
            }
            if (!columns[c])
                continue;
            const std::string& cell = row.cells[c];
            if (columns[c]->isName) {
                driver.model = cell;
                continue;
            }
            if (cell.find_first_not_of(" \t") == std::string::npos)
                continue;
            float value = 0;
            if (!ReadFloat(cell, value)) {
                error = where + ": " + std::string(HeaderOf(columns[c]->param)) + " \"" + cell + "\" is not a number";
                return false;
            }
            driver.values[std::size_t(columns[c]->param)] = value;
        }
        found.push_back(std::move(driver));
    }
    out.insert(out.end(), found.begin(), found.end());
    return true;
}
