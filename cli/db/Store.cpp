#include "cli/db/Store.h"

#include "cli/store/BoundedRead.h"
#include "core/DatabaseCodec.h"
#include "files/File.h"

#include <cerrno>

#include <cstdint>
#include <span>
#include <vector>

namespace {

void Warn(const CommandContext& ctx, const std::string& warning)
{
    if (!warning.empty())
        ctx.err << "zunda-db: " << warning << "\n";
}

// The database, the extended values and the source names from the bytes the store read.
bool Parse(const CommandContext& ctx, Store& store, bool missingIsEmpty, std::size_t* remainder)
{
    const store::StoredFile& database = store.files.Database();
    std::string error;
    if (!database.existed && !missingIsEmpty) {
        error = "cannot open " + ctx.database + ": " + files::ErrorText(ENOENT);
    } else {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(database.bytes.data());
        AppendRecords(std::span(bytes, database.bytes.size()), store.database);
        if (remainder)
            *remainder = database.bytes.size() % recordSize;
        if (ParseExtrasFile(store.files.Extras(), store.extras, error)) {
            const store::StoredFile& names = store.files.Names();
            if (!names.existed || ParseSourceNames(names.path, names.bytes, store.names, error))
                return true;
        }
    }
    // A cell quoted in the message may be as long as the file: a piece of it is enough.
    ctx.err << "zunda-db: " << store::ClippedMessage(error) << (remainder ? ". Nothing written.\n" : "\n");
    return false;
}

void TellNotices(const CommandContext& ctx, const Store& store)
{
    for (const std::string& notice : store.files.Notices())
        Warn(ctx, notice);
}

} // namespace

bool OpenStore(const CommandContext& ctx, Store& store, bool missingIsEmpty)
{
    std::string error;
    if (!store.files.OpenWrite(ctx.database, error)) {
        ctx.err << "zunda-db: " << error << ". Nothing written.\n";
        return false;
    }
    TellNotices(ctx, store);
    std::size_t remainder = 0;
    if (!Parse(ctx, store, missingIsEmpty, &remainder))
        return false;
    // A file Zunda would not load, or whose end a write would drop, stays as it is.
    if (remainder != 0 && !ctx.newFile) {
        ctx.err << "zunda-db: " << ctx.database
                << (store.database.Count() == 0 ? " holds no whole driver record, so Zunda does not load it"
                                                : " ends in " + std::to_string(remainder)
                                                      + " bytes of an incomplete driver record, which a write would drop")
                << "; it is left as it is (--new-file writes into a new file beside it). Nothing written.\n";
        return false;
    }
    return true;
}

bool OpenStoreAsNeeded(const CommandContext& ctx, Store& store)
{
    return ctx.writeLock ? OpenStore(ctx, store, ctx.missingIsEmpty) : ReadStore(ctx, store);
}

bool ReadStore(const CommandContext& ctx, Store& store)
{
    std::string error;
    if (!store.files.OpenRead(ctx.database, error)) {
        ctx.err << "zunda-db: " << error << "\n";
        return false;
    }
    TellNotices(ctx, store);
    return Parse(ctx, store, false, nullptr);
}

bool WriteStore(const CommandContext& ctx, Store& store, bool databaseChanged, std::string* written)
{
    std::vector<std::uint8_t> records;
    AppendRecordBytes(store.database, 0, store.database.Count(), records);
    const std::string databaseBytes(reinterpret_cast<const char*>(records.data()), records.size());
    const std::string extrasText = ExtrasText(store.extras);
    const std::string namesText = SourceNamesText(store.names);
    store::StoreChange change;
    std::string error;
    std::string warning;
    if (ctx.newFile) {
        // The whole set, so that no file of another number is ever taken for part of it.
        change = {databaseBytes, extrasText, namesText};
        std::string path;
        if (!store.files.CommitBeside(change, path, error, warning)) {
            ctx.err << "zunda-db: " << error << ". Nothing written.\n";
            return false;
        }
        Warn(ctx, warning);
        if (written)
            *written = path;
        return true;
    }
    if (written)
        *written = ctx.database;
    const ExtrasFile& extras = store.extras;
    // No companion file is made for nothing but its header.
    if (extras.existed ? extrasText != extras.bytes : !extras.Empty())
        change.extras = extrasText;
    if (store.namesChanged && (store.files.Names().existed || !store.names.empty()))
        change.names = namesText;
    if (databaseChanged)
        change.database = databaseBytes;
    if (!store.files.Commit(change, error, warning)) {
        ctx.err << "zunda-db: " << error << ". Nothing written.\n";
        return false;
    }
    Warn(ctx, warning);
    return true;
}
