#include "cli/db/DriverFile.h"

#include "cli/front/Front.h"
#include "core/DatabaseCodec.h"
#include "files/AtomicFile.h"
#include "files/File.h"
#include "files/ReadFile.h"

#include <cerrno>
#include <memory>
#include <span>
#include <vector>

namespace {

enum class Read { Done, Missing, Failed };

// The whole file, read in the program's blocks.
Read ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::unique_ptr<files::ReadFile> file = files::ReadFile::Open(path);
    if (!file) {
        const int failure = errno;
        error = "cannot open " + path + ": " + files::ErrorText(failure);
        return failure == ENOENT ? Read::Missing : Read::Failed;
    }
    // The size rule of the program itself: a file it would not hold is not read either.
    if (!DatabaseFits(file->Size(), files::MemoryAvailable())) {
        error = path + " is too large to load (" + std::to_string(file->Size() / recordSize)
            + " drivers), as it is for Zunda";
        return Read::Failed;
    }
    bytes.reserve(std::size_t(file->Size()));
    const auto keep = [&bytes](std::span<const std::uint8_t> block) {
        bytes.insert(bytes.end(), block.begin(), block.end());
    };
    if (!file->ReadToEnd(blockBytes, keep)) {
        error = "cannot read " + path + ": " + files::ErrorText(file->LastError());
        return Read::Failed;
    }
    return Read::Done;
}

} // namespace

bool ReadDriverFile(const std::string& path, SpeakerDatabase& database, bool missingIsEmpty,
                    std::string& error, std::size_t* remainder)
{
    std::vector<std::uint8_t> bytes;
    const Read read = ReadWhole(path, bytes, error);
    if (remainder)
        *remainder = bytes.size() % recordSize;
    if (read == Read::Missing && missingIsEmpty) {
        error.clear();
        return true;
    }
    if (read != Read::Done)
        return false;
    // A remainder of less than a record at the end is no record, as for the program.
    AppendRecords(bytes, database);
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, bool& missing, std::string& error)
{
    std::vector<std::uint8_t> read;
    const Read result = ReadWhole(path, read, error);
    missing = result == Read::Missing;
    bytes.assign(read.begin(), read.end());
    return result == Read::Done;
}

bool WriteFile(const std::string& path, std::string_view bytes, std::string& error, std::string& warning)
{
    const files::WholeFileResult result = files::ReplaceWholeFile(path, bytes.data(), bytes.size());
    if (result.synced)
        return true;
    // The directory is synced after the rename: when only that failed, the new content is
    // in place and saying that nothing was written would be wrong.
    if (result.replaced) {
        warning = front::SyncFailedText(path, files::ErrorText(result.error));
        return true;
    }
    error = "cannot write " + path + ": " + files::ErrorText(result.error);
    return false;
}

bool WriteNewFile(const std::string& path, std::string_view bytes, std::string& error, std::string& warning,
                  bool& exists)
{
    files::AtomicFile file(path);
    file.NeverReplace();
    exists = false;
    if (file.Create() && file.Write(bytes.data(), bytes.size()) && file.Commit())
        return true;
    if (file.Replaced()) {
        warning = front::SyncFailedText(path, files::ErrorText(file.Error()));
        return true;
    }
    exists = file.Failure() == files::FileFailure::Exists;
    error = "cannot write " + path + ": " + files::ErrorText(file.Error());
    return false;
}

bool WriteDriverFile(const std::string& path, const SpeakerDatabase& database, std::string& error,
                     std::string& warning)
{
    std::vector<std::uint8_t> bytes;
    AppendRecordBytes(database, 0, database.Count(), bytes);
    return WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error,
                     warning);
}
