// The commands that only read the database: list and export.

#include "cli/db/Commands.h"

#include "cli/db/CsvFormat.h"
#include "cli/db/ExtrasFile.h"
#include "cli/db/Fields.h"
#include "cli/db/NameRules.h"
#include "cli/db/Query.h"
#include "cli/store/SourceNames.h"
#include "cli/db/WdrFormat.h"
#include "files/DatabaseLock.h"
#include "cli/db/Store.h"
#include "cli/store/OutputGuard.h"
#include "cli/store/TextRules.h"
#include "files/DirectoryReplace.h"
#include "files/File.h"
#include "files/InPlaceSave.h"
#include "text/CodePage.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

// Every driver with its extended values and full source name, in database order, read
// from the store under its shared lock.
bool ReadDrivers(const CommandContext& ctx, std::vector<ListedDriver>& drivers)
{
    Store store;
    if (!ReadStore(ctx, store))
        return false;
    std::unordered_map<std::string, std::string> sourceOf;
    for (const SourceName& name : store.names)
        sourceOf[name.stored] = name.source;
    for (int i = 0; i < store.database.Count(); ++i) {
        ListedDriver driver{store.database.At(i)->record, {}, {}};
        if (const int found = store.extras.Find(driver.record.NameView()); found >= 0)
            driver.extras = store.extras.entries[std::size_t(found)];
        if (const auto source = sourceOf.find(std::string(driver.record.NameView())); source != sourceOf.end())
            driver.sourceName = source->second;
        drivers.push_back(driver);
    }
    return true;
}

std::size_t Columns(const std::string& utf8)
{
    return unicode::Utf16(utf8).size();
}

std::string Padded(const std::string& text, std::size_t width, bool right)
{
    const std::string fill(width > Columns(text) ? width - Columns(text) : 0, ' ');
    return right ? fill + text : text + fill;
}

// The table shows every number of the record as the driver window does, and behind them
// the extended values that any driver listed has, in their shortest form ("-" where a
// driver does not know one).
void PrintTable(std::ostream& out, const std::vector<ListedDriver>& drivers)
{
    std::vector<Extra> shown;
    for (Extra extra : allExtras)
        if (std::any_of(drivers.begin(), drivers.end(), [extra](const ListedDriver& d) { return d.extras[extra]; }))
            shown.push_back(extra);
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header{"name"};
    for (Param param : allParams) {
        const std::string unit(UnitOf(param));
        header.push_back(std::string(HeaderOf(param)) + (unit.empty() ? "" : " " + unit));
    }
    for (Extra extra : shown) {
        const std::string unit(ExtraUnit(extra));
        const std::string key(ExtraKey(extra));
        // A key that already says its unit does not say it twice.
        header.push_back(key + (unit.empty() || key.find('_') != std::string::npos ? "" : " " + unit));
    }
    cells.push_back(header);
    for (const ListedDriver& driver : drivers) {
        const SpeakerRecord& record = driver.record;
        // A name imported before control characters were refused still keeps to its line.
        bool blanked = false;
        std::vector<std::string> row{BlankControls(codepage::AnsiToUtf8(record.Name()), blanked)};
        for (Param param : allParams) {
            const float value = ParamField(record, param);
            row.push_back(IsMissing(value) ? std::string() : FormatNumber(value, 0, FormatOf(param).decimals));
        }
        for (Extra extra : shown)
            row.push_back(driver.extras[extra] ? ShortestText(*driver.extras[extra]) : "-");
        cells.push_back(row);
    }
    std::vector<std::size_t> widths(header.size());
    for (const auto& row : cells)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], Columns(row[c]));
    for (const auto& row : cells) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += (c ? "  " : "") + Padded(row[c], widths[c], c > 0);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << "\n";
    }
}

std::string CsvText(const std::vector<ListedDriver>& drivers)
{
    std::string text = CsvHeaderLine();
    for (const ListedDriver& driver : drivers)
        text += CsvLine(driver.record, &driver.extras);
    return text;
}

// Standard output may be a full disk or a closed pipe: that is a failure too.
int Flushed(const CommandContext& ctx)
{
    ctx.out.flush();
    if (ctx.out)
        return exitDone;
    ctx.err << "zunda-db: cannot write to standard output\n";
    return exitFailed;
}

// A driver's name as a file name: path separators, control characters and the characters
// Windows refuses become '_', and no name is hidden or a directory's own.
std::string FileNameOf(const std::string& utf8)
{
    std::string name;
    for (unsigned char c : utf8)
        name += c < 0x20 || std::string_view("/\\:*?\"<>|").find(char(c)) != std::string_view::npos ? '_' : char(c);
    if (name.empty() || name.front() == '.')
        name.insert(name.begin(), '_');
    return name;
}

int ExportWdr(const CommandContext& ctx, const std::vector<ListedDriver>& drivers, const std::string& directory)
{
    std::error_code failure;
    std::filesystem::create_directory(directory, failure);
    if (failure || !std::filesystem::is_directory(directory)) {
        ctx.err << "zunda-db: cannot make the directory " << directory << ": "
                << (failure ? failure.message() : "a file of that name exists") << "\n";
        return exitFailed;
    }
    // One sweep and a few syncs for the whole export, however many drivers it holds.
    files::DirectoryReplace files(directory);
    const auto failed = [&](std::size_t written) {
        const std::string name = files.FailedName().empty() ? directory : directory + "/" + files.FailedName();
        ctx.err << "zunda-db: cannot write " << name << ": " << files::ErrorText(files.Error()) << " ("
                << written << " of " << drivers.size() << " driver files written)\n";
        return exitFailed;
    };
    if (!files.Begin())
        return failed(0);
    std::set<std::u32string> used; // letter case aside, for file systems that ignore it
    for (const ListedDriver& driver : drivers) {
        const SpeakerRecord& record = driver.record;
        const std::string base = FileNameOf(codepage::AnsiToUtf8(record.Name()));
        std::string name = base;
        const auto folded = [](const std::string& utf8) {
            return unicode::CaseFolded(unicode::CodePoints(unicode::Utf16(utf8)));
        };
        for (int number = 2; used.count(folded(name)); ++number)
            name = base + "~" + std::to_string(number);
        used.insert(folded(name));
        // A link in the directory would take the driver elsewhere, over whatever it names.
        const std::string file = directory + "/" + name + ".wdr";
        std::error_code ignored;
        std::string refusal;
        if (!store::OutputAllowed(file, ctx.database, refusal)) {
            ctx.err << "zunda-db: " << refusal << " (0 of " << drivers.size() << " driver files written)\n";
            return exitFailed;
        }
        if (std::filesystem::is_symlink(file, ignored)) {
            ctx.err << "zunda-db: refusing to write " << file << ": it is a symbolic link (0 of " << drivers.size()
                    << " driver files written)\n";
            return exitFailed;
        }
        const std::string text = WdrText(record);
        if (!files.Add(name + ".wdr", text.data(), text.size()))
            return failed(0);
    }
    const files::WholeFileResult result = files.Commit();
    if (!result.replaced)
        return failed(files.Renamed());
    const std::size_t written = files.Renamed();
    if (!result.synced)
        ctx.err << "zunda-db: " << front::SyncFailedText("the driver files into " + directory, files::ErrorText(result.error))
                << "\n";
    ctx.err << "zunda-db: exported " << written << " drivers to " << directory << "\n";
    return exitDone;
}

} // namespace

int ListDrivers(const CommandContext& ctx, const std::vector<std::string>& conditions, const std::string& sortField,
                const std::string& format)
{
    std::vector<Condition> parsed;
    for (const std::string& expression : conditions) {
        std::string error;
        const std::optional<Condition> condition = ParseCondition(expression, error);
        if (!condition) {
            ctx.err << front::UsageText("zunda-db", error);
            return exitUsage;
        }
        parsed.push_back(*condition);
    }
    std::optional<Column> order;
    const bool descending = sortField.starts_with('-');
    const std::string sortName = descending ? sortField.substr(1) : sortField;
    if (!sortField.empty() && !(order = ColumnByName(sortName))) {
        ctx.err << front::UsageText("zunda-db", "--sort: unknown field \"" + sortName + "\"");
        return exitUsage;
    }
    std::vector<ListedDriver> records;
    if (!ReadDrivers(ctx, records))
        return exitFailed;
    std::erase_if(records, [&](const ListedDriver& driver) {
        return !std::all_of(parsed.begin(), parsed.end(), [&](const Condition& c) { return Holds(c, driver); });
    });
    if (order)
        SortBy(records, *order, descending);
    if (format == "csv")
        ctx.out << CsvText(records);
    else
        PrintTable(ctx.out, records);
    return Flushed(ctx);
}

int ExportDrivers(const CommandContext& ctx, const std::string& format, const std::string& output)
{
    // Refused before the store is even read: the output is no file of it.
    std::string refusal;
    if (format != "wdr" && !output.empty() && output != "-" && !store::OutputAllowed(output, ctx.database, refusal)) {
        ctx.err << "zunda-db: " << refusal << ". Nothing written.\n";
        return exitFailed;
    }
    std::vector<ListedDriver> records;
    if (!ReadDrivers(ctx, records))
        return exitFailed;
    if (format == "wdr")
        return ExportWdr(ctx, records, output);
    const std::string text = CsvText(records);
    if (output.empty() || output == "-") {
        ctx.out << text;
        return Flushed(ctx);
    }
    std::string error;
    std::string warning;
    if (!store::WriteOutput(output, text, ctx.database, error, warning)) {
        ctx.err << "zunda-db: " << error << ". Nothing written.\n";
        return exitFailed;
    }
    if (!warning.empty())
        ctx.err << "zunda-db: " << warning << "\n";
    ctx.err << "zunda-db: exported " << records.size() << " drivers to " << output << "\n";
    return exitDone;
}
