#pragma once
// The driver database file "data.z20": fixed 56-byte records in list order, read once at
// start and written when the program closes.

class SpeakerWindow;

/// Records read or written per file call: one call per record would make loading and
/// saving a large database slow.
inline constexpr int recordsPerBlock = 1024;

/// Fills the window's empty database and its list of names from the file, or with the
/// example driver when the file cannot be read.
void LoadDatabase(SpeakerWindow& window);
/// Appends the example driver to the database and its name to the list.
void AddExampleRecord(SpeakerWindow& window);
/// Replaces the file with the database; false when nothing was written, and then the old
/// file is as it was.
bool SaveDatabase(SpeakerWindow& window);
