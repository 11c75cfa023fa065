// The commands that change the database: import and derive. Both hold the database's lock
// exclusively from reading the file to its replacement (Store).

#include "cli/db/Commands.h"

#include "cli/db/Derive.h"
#include "cli/db/Importer.h"
#include "cli/db/NameRules.h"
#include "cli/db/Store.h"
#include "cli/store/DriverLookup.h"
#include "files/File.h"
#include "files/ReadFile.h"
#include "text/CodePage.h"

#include "core/DatabaseCodec.h"

#include <algorithm>

#include <cerrno>
#include <iterator>
#include <memory>
#include <span>

namespace {

// No driver source comes near this size: QSpeakers' whole database is about a megabyte.
constexpr std::uint64_t maxSourceBytes = 64ull << 20;

// What goes to standard error of a source's own text stays one readable line: its start
// and its end, where the reason is.
std::string Clipped(const std::string& text)
{
    constexpr std::size_t head = 240;
    constexpr std::size_t tail = 160;
    if (text.size() <= head + tail)
        return text;
    const auto boundary = [&text](std::size_t at) {
        while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            --at;
        return at;
    };
    const std::size_t end = boundary(head);
    const std::size_t start = boundary(text.size() - tail);
    return text.substr(0, end) + " ... (" + std::to_string(start - end) + " bytes left out) ... " + text.substr(start);
}

// A source is a regular file of a bounded size: a device or a FIFO could be read forever.
// Standard input ("-") is read to the same bound.
bool ReadSourceFile(const CommandContext& ctx, const std::string& path, std::vector<SourceDriver>& drivers,
                    std::string& error)
{
    if (path == "-") {
        std::string bytes;
        char block[1 << 16];
        while (ctx.in.read(block, sizeof block) || ctx.in.gcount() > 0) {
            bytes.append(block, std::size_t(ctx.in.gcount()));
            if (bytes.size() > maxSourceBytes) {
                error = "cannot read standard input: more than " + std::to_string(maxSourceBytes >> 20)
                    + " MB, which no driver source is";
                return false;
            }
        }
        if (ctx.in.bad()) {
            error = "cannot read standard input";
            return false;
        }
        return ReadSource(bytes, "standard input", drivers, error);
    }
    const std::unique_ptr<files::ReadFile> file = files::ReadFile::Open(path);
    if (!file) {
        error = "cannot read " + path + ": "
            + (errno == EINVAL ? std::string("it is not a regular file") : files::ErrorText(errno));
        return false;
    }
    if (file->Size() > maxSourceBytes) {
        error = "cannot read " + path + ": larger than " + std::to_string(maxSourceBytes >> 20)
            + " MB, which no driver source is";
        return false;
    }
    std::string bytes;
    bytes.reserve(std::size_t(file->Size()));
    const auto keep = [&bytes](std::span<const std::uint8_t> block) {
        if (bytes.size() <= maxSourceBytes)
            bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
    };
    if (!file->ReadToEnd(1 << 16, keep) || bytes.size() > maxSourceBytes) {
        error = "cannot read " + path + ": "
            + (bytes.size() > maxSourceBytes ? std::string("it grew while it was read") : files::ErrorText(file->LastError()));
        return false;
    }
    return ReadSource(bytes, path, drivers, error);
}

void Summarise(const CommandContext& ctx, const ImportCounts& c, const std::string& written)
{
    ctx.err << "zunda-db: imported " << c.imported << " into " << written << " (new " << c.added
            << ", updated " << c.updated << "), shortened or renamed " << c.renamed << ", sensitivity derived "
            << c.derived << ", incomplete " << c.incomplete << ", out of range " << c.outOfRange
            << ", characters replaced " << c.replaced << ", skipped " << c.skippedNoName
            << (c.skippedNoName ? " (no name)" : "") << "\n";
}

// The extended values of each imported driver go into its entry; a value the source does
// not give keeps the one stored, as the record's values do.
int MergeExtras(const std::vector<std::pair<const SourceDriver*, std::string>>& placed, ExtrasFile& extras)
{
    int merged = 0;
    for (const auto& [source, name] : placed) {
        const bool any = std::any_of(source->extras.begin(), source->extras.end(),
                                     [](const auto& value) { return value.has_value(); });
        if (!any)
            continue;
        DriverExtras& entry = extras.EntryFor(name);
        for (Extra extra : allExtras)
            if (const auto& value = source->extras[std::size_t(extra)])
                entry[extra] = value;
        ++merged;
    }
    return merged;
}

} // namespace

int ImportFiles(const CommandContext& ctx, const std::vector<std::string>& files)
{
    Store store;
    if (!OpenStoreAsNeeded(ctx, store))
        return exitFailed;
    SpeakerDatabase& database = store.database;
    std::string error;
    // Every source is read whole before anything changes: one damaged file and nothing
    // of the others goes in either.
    std::vector<SourceDriver> drivers;
    for (const std::string& file : files) {
        if (!ReadSourceFile(ctx, file, drivers, error)) {
            ctx.err << "zunda-db: " << Clipped(error) << ". Nothing written.\n";
            return exitFailed;
        }
    }
    SourceNames imported;
    std::vector<std::pair<const SourceDriver*, std::string>> placed;
    const ImportCounts counts = MergeDrivers(drivers, database, ctx.err, &imported, &placed);
    const int extended = MergeExtras(placed, store.extras);
    if (counts.imported == 0) {
        Summarise(ctx, counts, ctx.database);
        ctx.err << "zunda-db: no driver to import. Nothing written.\n";
        return exitFailed;
    }
    // The drivers' full source names go in with the drivers, in the same commit.
    store.namesChanged = MergeSourceNames(store.names, imported);
    std::string written;
    if (!WriteStore(ctx, store, true, &written))
        return exitFailed;
    if (extended > 0)
        ctx.err << "zunda-db: extended values (Qes, Qms, Re, Le, Bl, Mms, Cms) of " << extended << " drivers into "
                << DriverExtrasPath(written) << "\n";
    Summarise(ctx, counts, written);
    return exitDone;
}

int DeriveDriver(const CommandContext& ctx, const std::string& name, int count, const std::string& wiring,
                 const std::string& newName)
{
    Store store;
    if (!OpenStoreAsNeeded(ctx, store))
        return exitFailed;
    SpeakerDatabase& database = store.database;
    bool replaced = false;
    const int found = store::FindDriver(database, store.names, name, ToAnsiReplacing(name, replaced));
    if (found < 0) {
        ctx.err << "zunda-db: no driver named \"" << name << "\" in " << ctx.database
                << ". Nothing written.\n";
        return exitFailed;
    }
    const SpeakerRecord& source = database.At(found)->record;
    const Wiring wired = wiring == "parallel" ? Wiring::Parallel : Wiring::Series;
    std::string target;
    if (newName.empty()) {
        target = WithSuffix(source.Name(), " " + std::to_string(count) + (wired == Wiring::Parallel ? "xP" : "xS"));
    } else {
        target = ToAnsiReplacing(newName, replaced);
        if (replaced)
            ctx.err << "zunda-db: characters of \"" << newName
                    << "\" without a Windows-1250 form replaced by '?'\n";
        if (target.size() > maxNameBytes) {
            ctx.err << "zunda-db: the name \"" << newName << "\" is longer than "
                    << maxNameBytes << " bytes. Nothing written.\n";
            return exitFailed;
        }
    }
    if (FindLastMatch(database, target) >= 0) {
        ctx.err << "zunda-db: a driver named \"" << codepage::AnsiToUtf8(target)
                << "\" already exists; choose another name with --as. Nothing written.\n";
        return exitFailed;
    }
    SpeakerRecord array = DeriveArray(source, count, wired);
    array.SetName(target);
    database.Append(SpeakerItem(array));
    std::string written;
    if (!WriteStore(ctx, store, true, &written))
        return exitFailed;
    ctx.err << "zunda-db: added \"" << codepage::AnsiToUtf8(target) << "\", " << count << " x \""
            << codepage::AnsiToUtf8(source.Name()) << "\" in " << wiring << ", to "
            << written << "\n";
    return exitDone;
}
