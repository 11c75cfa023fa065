#pragma once
// The driver database file "data.z20": read once at start into the driver list and the
// drop-down list of names, and written back when the program closes, with the messages
// of a failed load or save. The file format needs no window: the lists, the owner of the
// save's messages and what the load learnt of the file are handed in.

#include "files/File.h"

#include <string>

class SpeakerDatabase;
namespace platform {
class ComboBox;
class Window;
} // namespace platform

/// The database's file name, in the working directory.
inline constexpr char databaseName[] = "data.z20";

/// What a save must know of the load, and why the last save failed.
struct DatabaseFile {
    /// Set when reading the file failed after it was opened: the program is ending and
    /// the file must not be written.
    bool loadFailed = false;
    /// data.z20 exists but was not read (unreadable, no whole record, too large): it is
    /// never replaced, the database goes to a new file beside it.
    bool fileNotLoaded = false;
    /// What data.z20 held when it was read (exists false: there was none). A save
    /// replaces the file only while it still holds that.
    files::FileStamp loadedStamp;
    /// Why the last save failed; None when the user chose not to save.
    files::FileFailure saveFailure = files::FileFailure::None;
    int saveError = 0;
};

/// Fills the empty database and its list of names from the file, or with the example
/// driver when the file cannot be read.
void LoadDatabase(SpeakerDatabase& database, platform::ComboBox& names, DatabaseFile& state);
/// Replaces the file with the database; false when nothing was written, and then the old
/// file is as it was. True without writing when data.z20 was not read and the database
/// still holds only the example that stood in for it. The save's questions and messages
/// belong to owner.
bool SaveDatabase(const SpeakerDatabase& database, DatabaseFile& state, platform::Window& owner);
/// The message for the last failed save, naming its cause.
std::string CannotSaveText(const DatabaseFile& state);
