#include "cli/db/Store.h"

#include "cli/db/DriverFile.h"
#include "core/DatabaseCodec.h"
#include "files/File.h"
#include "files/InPlaceSave.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

bool LockForWriting(const CommandContext& ctx, files::DatabaseLock& lock)
{
    if (lock.Acquire(ctx.database, files::DatabaseLock::Mode::Exclusive))
        return true;
    if (errno == EWOULDBLOCK)
        ctx.err << "zunda-db: " << ctx.database << " is in use by a running Zunda (or another zunda-db) in "
                << lock.Directory() << "; close it first. Nothing written.\n";
    else
        ctx.err << "zunda-db: cannot lock " << (lock.Directory().empty() ? ctx.database : lock.Directory())
                << ": " << files::ErrorText(errno) << ". Nothing written.\n";
    return false;
}

// data-1.z20, data-2.z20, ... beside a database data.z20: the name Zunda gives its copy.
std::string BesideName(const std::string& database, int number)
{
    const std::filesystem::path path(database);
    return (path.parent_path() / (path.stem().string() + "-" + std::to_string(number) + path.extension().string()))
        .string();
}

void Warn(const CommandContext& ctx, const std::string& warning)
{
    if (!warning.empty())
        ctx.err << "zunda-db: " << warning << "\n";
}

} // namespace

bool OpenStore(const CommandContext& ctx, Store& store, bool missingIsEmpty)
{
    if (!LockForWriting(ctx, store.lock))
        return false;
    std::string notice;
    if (files::FinishInterruptedSave(ctx.database, &notice) == files::Recovery::Failed) {
        ctx.err << "zunda-db: " << notice << "; " << ctx.database
                << " may hold neither its old drivers nor the new ones and is left as it is. Nothing written.\n";
        return false;
    }
    Warn(ctx, notice);
    std::string error;
    std::size_t remainder = 0;
    if (!ReadDriverFile(ctx.database, store.database, missingIsEmpty, error, &remainder)
        || !ReadExtrasFile(ctx.database, store.extras, error)) {
        ctx.err << "zunda-db: " << error << ". Nothing written.\n";
        return false;
    }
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
    if (ReadDriverFile(ctx.database, store.database, false, error) && ReadExtrasFile(ctx.database, store.extras, error))
        return true;
    ctx.err << "zunda-db: " << error << "\n";
    return false;
}

namespace {

// The database and its companion file into the first free names beside the database.
bool WriteBeside(const CommandContext& ctx, const Store& store, std::string* written)
{
    std::vector<std::uint8_t> bytes;
    AppendRecordBytes(store.database, 0, store.database.Count(), bytes);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string error;
    std::string warning;
    std::string path;
    bool done = false;
    bool exists = true;
    for (int number = 1; !done && exists && number < 10000; ++number) {
        path = BesideName(ctx.database, number);
        done = WriteNewFile(path, view, error, warning, exists);
    }
    if (!done) {
        ctx.err << "zunda-db: " << error << ". Nothing written.\n";
        return false;
    }
    Warn(ctx, warning);
    if (!store.extras.Empty()) {
        warning.clear();
        if (!WriteFile(DriverExtrasPath(path), ExtrasText(store.extras), error, warning)) {
            ctx.err << "zunda-db: " << error << ". Nothing written.\n";
            std::remove(path.c_str());
            return false;
        }
        Warn(ctx, warning);
    }
    if (written)
        *written = path;
    return true;
}

} // namespace

bool WriteStore(const CommandContext& ctx, const Store& store, bool databaseChanged, std::string* written)
{
    if (ctx.newFile)
        return WriteBeside(ctx, store, written);
    if (written)
        *written = ctx.database;
    const ExtrasFile& extras = store.extras;
    const std::string text = ExtrasText(extras);
    // No companion file is made for nothing but its header.
    const bool extrasChanged = extras.existed ? text != extras.bytes : !extras.Empty();
    std::string error;
    std::string warning;
    if (extrasChanged && !WriteFile(extras.path, text, error, warning)) {
        ctx.err << "zunda-db: " << error << ". Nothing written.\n";
        return false;
    }
    Warn(ctx, warning);
    warning.clear();
    if (!databaseChanged || WriteDriverFile(ctx.database, store.database, error, warning)) {
        Warn(ctx, warning);
        return true;
    }
    ctx.err << "zunda-db: " << error << ". Nothing written.\n";
    if (!extrasChanged)
        return false;
    std::string undoError;
    std::string undoWarning;
    const bool undone = extras.existed ? WriteFile(extras.path, extras.bytes, undoError, undoWarning)
                                       : std::remove(extras.path.c_str()) == 0;
    if (!undone)
        ctx.err << "zunda-db: and " << extras.path << " could not get its old content back"
                << (undoError.empty() ? "" : " (" + undoError + ")") << ": it holds the new values\n";
    return false;
}
