#include "speaker/DatabaseFile.h"

#include "core/DatabaseCodec.h"
#include "core/SpeakerDatabase.h"
#include "files/AtomicFile.h"
#include "files/File.h"
#include "files/InPlaceSave.h"
#include "files/SetCommit.h"
#include "files/ReadFile.h"
#include "platform/ComboBox.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "resources/Texts.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The driver that stands in for a database not there or not read.
SpeakerRecord ExampleRecord()
{
    SpeakerRecord example;
    example.SetName(text::exampleName);
    example.fs = 30;
    example.Qts = 0.27f;
    example.Vas = 255;
    example.Pmax = 300;
    example.sensitivity = 99;
    example.Rdc = 6;
    example.Znom = 8;
    example.Sd = 855;
    example.Xmax = 7;
    return example;
}

void AddExampleRecord(SpeakerDatabase& database, platform::ComboBox& names)
{
    const SpeakerRecord example = ExampleRecord();
    database.Append(SpeakerItem(example));
    names.AddString(example.Name());
}

void ReportCannotLoad()
{
    platform::MessageBox(nullptr, text::cannotLoadText, text::databaseTitle,
                         platform::MB_ICONHAND | platform::MB_OK);
}

// A file that opened but cannot be read to its end: what was read is dropped, the error
// is reported and the program ends. The file state remembers it, so that nothing is
// saved over a file that was only half read.
void FailRead(SpeakerDatabase& database, DatabaseFile& state, int error)
{
    while (database.Count() > 0)
        database.RemoveAt(database.Count() - 1);
    state.loadFailed = true;
    char message[sizeof text::readErrorText + 16];
    std::snprintf(message, sizeof message, text::readErrorText, error);
    platform::MessageBox(nullptr, message, text::databaseTitle,
                         platform::MB_SYSTEMMODAL | platform::MB_ICONHAND | platform::MB_OK);
    platform::PostQuitMessage(2);
}

// The file exists but is not loaded: it stays as it is, and saving puts the database
// into a new file beside it.
void KeepUnloaded(SpeakerDatabase& database, platform::ComboBox& names, DatabaseFile& state,
                  const char* message)
{
    state.fileNotLoaded = true;
    platform::MessageBox(nullptr, message, text::databaseTitle,
                         platform::MB_ICONHAND | platform::MB_OK);
    AddExampleRecord(database, names);
}

// True while the database is still just the example that stood in for an unread file,
// byte for byte as it would be saved.
bool OnlyTheStandIn(const SpeakerDatabase& database)
{
    const SpeakerRecord example = ExampleRecord();
    return database.Count() == 1 && std::memcmp(&database.At(0)->record, &example, sizeof example) == 0;
}

// data-1.z20, data-2.z20, ...: the first name that no file in the directory has. Where
// the directory cannot be looked into, the first name is as good as any: writing it
// fails, and says why.
std::string FreeCopyName(const std::string& directory)
{
    for (int number = 1;; ++number) {
        std::string name = "data-" + std::to_string(number) + ".z20";
        struct stat st;
        if (lstat((directory + "/" + name).c_str(), &st) != 0)
            return name;
    }
}

// Asks whether the database goes to a new file beside data.z20; the name chosen, or
// empty when the user keeps the program running instead.
std::string AskSaveBeside(platform::Window& owner, const char* reason, const std::string& directory)
{
    const std::string name = FreeCopyName(directory);
    std::string message = reason;
    message += "\r\n";
    message += text::saveBesidePrefix;
    message += name;
    message += '?';
    const int answer = platform::MessageBox(&owner, message, text::savingTitle,
                                            platform::MB_ICONEXCLAMATION | platform::MB_OKCANCEL);
    return answer == platform::IDOK ? name : std::string();
}

// Puts a written database under a new name beside data.z20, trying the next name when
// another program took the one offered.
bool CommitBeside(files::AtomicFile& file, std::string name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Once the name holds the data, a directory that could not be synced fails nothing.
        if (file.CommitAs(name) || file.Replaced())
            return true;
        if (file.Failure() != files::FileFailure::Exists)
            return false;
        name = FreeCopyName(file.Directory());
    }
    return false;
}

// The records into a file made for them, the example left out where the database has
// outgrown it, and the user told so.
bool WriteRecords(const SpeakerDatabase& database, files::AtomicFile& file, platform::Window& owner)
{
    const int count = database.Count();
    int first = 0;
    if (SaveDropsExample(database, text::exampleName)) {
        platform::MessageBox(&owner, text::exampleDroppedText, text::savingTitle,
                             platform::MB_ICONASTERISK | platform::MB_OK);
        first = 1;
    }
    std::vector<std::uint8_t> block;
    block.reserve(blockBytes);
    for (int index = first; index < count; index += recordsPerBlock) {
        block.clear();
        AppendRecordBytes(database, index, std::min(count, index + recordsPerBlock), block);
        if (!file.Write(block.data(), block.size()))
            return false;
    }
    return true;
}

} // namespace

void LoadDatabase(SpeakerDatabase& database, platform::ComboBox& names, DatabaseFile& state)
{
    // A commit of the database with its companion files, or a rewrite in place, that a
    // crash cut short is finished before the file is read; one that cannot be finished
    // leaves a file that may be neither old nor new, kept as it is.
    if (files::FinishInterruptedCommit(databaseName) == files::Recovery::Failed) {
        KeepUnloaded(database, names, state, text::cannotLoadText);
        return;
    }
    // Temporary files of saves that were killed half-way, once nothing needs them to
    // finish a commit; a running save keeps its own.
    files::RemoveStaleTemporaries(databaseName);
    std::unique_ptr<files::ReadFile> file = files::ReadFile::Open(databaseName);
    if (!file) {
        // Only a missing file is no database; one that is there stays the user's.
        if (errno == ENOENT) {
            ReportCannotLoad();
            AddExampleRecord(database, names);
        } else {
            KeepUnloaded(database, names, state, text::cannotLoadText);
        }
        return;
    }
    const std::uint64_t drivers = file->Size() / recordSize;
    if (!DatabaseFits(file->Size(), files::MemoryAvailable())) {
        KeepUnloaded(database, names, state, text::tooLargeText);
        return;
    }
    database.Reserve(int(drivers));
    // Blocks of whole records: only the last can end in a part of one.
    const auto append = [&database](std::span<const std::uint8_t> block) { AppendRecords(block, database); };
    if (!file->ReadToEnd(blockBytes, append)) {
        FailRead(database, state, file->LastError());
        return;
    }
    // No complete record counts as no file. An empty file holds nothing to lose; a part
    // of a record is kept.
    if (database.Count() == 0) {
        if (file->Stamp().size != 0) {
            KeepUnloaded(database, names, state, text::cannotLoadText);
            return;
        }
        ReportCannotLoad();
        AddExampleRecord(database, names);
    } else {
        // The names go to the sorted list in one go, straight from the records: one
        // sorted insertion per record would make a large database slow to load.
        names.AddStrings(std::size_t(database.Count()), [&database](std::size_t i) {
            return database.At(int(i))->record.NameView();
        });
    }
    state.loadedStamp = file->Stamp();
}

bool SaveDatabase(const SpeakerDatabase& database, DatabaseFile& state, platform::Window& owner)
{
    state.saveFailure = files::FileFailure::Other;
    state.saveError = 0;
    if (state.loadFailed || database.Count() == 0)
        return false;
    // A file that was never read is never replaced: the database goes beside it.
    std::string besideName;
    if (state.fileNotLoaded) {
        // Nothing was stored or changed: there is nothing to keep, and the file stays.
        if (OnlyTheStandIn(database)) {
            state.saveFailure = files::FileFailure::None;
            return true;
        }
        besideName = AskSaveBeside(owner, text::notLoadedText, ".");
        if (besideName.empty()) {
            state.saveFailure = files::FileFailure::None;
            return false;
        }
    }
    // The old file stays whole until the new one is complete and renamed over it.
    files::AtomicFile file(besideName.empty() ? databaseName : besideName);
    if (!besideName.empty())
        file.NeverReplace();
    const auto failed = [&state](const files::AtomicFile& failing) {
        state.saveFailure = failing.Failure();
        state.saveError = failing.Error();
        return false;
    };
    if (!file.Create()) {
        // data.z20 replaced by a directory or another kind of node since the start: it
        // has changed as much as a file written over, and ours goes beside it.
        if (!besideName.empty() || (file.Error() != EISDIR && file.Error() != EINVAL))
            return failed(file);
        besideName = AskSaveBeside(owner, text::changedText, ".");
        if (besideName.empty()) {
            state.saveFailure = files::FileFailure::None;
            return false;
        }
        files::AtomicFile beside(besideName);
        beside.NeverReplace();
        if (!beside.Create() || !WriteRecords(database, beside, owner))
            return failed(beside);
        return CommitBeside(beside, besideName) || failed(beside);
    }
    if (!WriteRecords(database, file, owner))
        return failed(file);
    if (!besideName.empty())
        return CommitBeside(file, besideName) || failed(file);
    // Another program (or another Zunda) may have written the file since it was read.
    const bool committed = file.Commit(&state.loadedStamp);
    // What is on disk now is ours, even when a step after the rename failed: then only the
    // directory could not be synced (a directory that may be written but not read), the
    // data are in place, and the save is not reported as failed.
    if (file.Replaced()) {
        state.loadedStamp = file.Written();
        state.saveFailure = files::FileFailure::None;
        return true;
    }
    if (committed)
        return true;
    if (file.Failure() != files::FileFailure::Changed)
        return failed(file);
    besideName = AskSaveBeside(owner, text::changedText, file.Directory());
    if (besideName.empty()) {
        state.saveFailure = files::FileFailure::None;
        return false;
    }
    return CommitBeside(file, besideName) || failed(file);
}

std::string CannotSaveText(const DatabaseFile& state)
{
    using files::FileFailure;
    std::string message = text::cannotSavePrefix;
    switch (state.saveFailure) {
    case FileFailure::ReadOnly: return text::cannotSaveText;
    case FileFailure::NoSpace: return message + text::noSpaceText;
    case FileFailure::NoPermission: return message + text::noPermissionText;
    case FileFailure::DirectoryNotWritable: return message + text::directoryNotWritableText;
    case FileFailure::TooManyFiles: return message + text::tooManyFilesText;
    default: break;
    }
    char cause[sizeof text::writeErrorText + 16];
    std::snprintf(cause, sizeof cause, text::writeErrorText, state.saveError);
    return message + cause;
}
