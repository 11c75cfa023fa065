#pragma once
// The studio's one door to the database and the files kept beside it: the drivers with
// their full source names, their extended values, and the one write the studio makes, an
// extended value, as one commit under the database's lock. Everything the window knows of
// the store passes through here, so that the store underneath can change on its own.

#include "cli/store/SourceNames.h"
#include "core/DriverExtras.h"
#include "core/SpeakerDatabase.h"
#include "core/SpeakerRecord.h"

#include <optional>
#include <string>
#include <vector>

struct StudioDriver {
    std::string name;       ///< UTF-8, as the database holds it
    std::string sourceName; ///< UTF-8, the name its source gives, empty where the same
    SpeakerRecord record;
};

class DriverStore {
public:
    /// Reads the database and its companion files; false with the reason said. A missing
    /// database is an error: the studio designs for drivers that exist.
    bool Open(const std::string& database, std::string& error);

    const std::string& Database() const { return database; }
    const std::vector<StudioDriver>& Drivers() const { return drivers; }
    /// The driver of that name as every companion finds it (Zunda's own name search, then
    /// the full names of the sources), or null.
    const StudioDriver* Find(const std::string& utf8) const;
    /// The driver's extended values; none known where the companion file has no entry.
    DriverExtras ExtrasOf(const std::string& utf8) const;
    /// Sets (or, with nullopt, forgets) one extended value of the driver and writes the
    /// companion file through the store; false with the reason, and nothing written, when
    /// the database is in use by a running Zunda or cannot be written.
    bool SetExtra(const std::string& utf8, Extra extra, std::optional<float> value, std::string& error);

private:
    std::string database;
    SpeakerDatabase records;
    SourceNames names;
    std::vector<StudioDriver> drivers;
    std::vector<DriverExtras> extras;
};

/// True when the typed text is empty or found, letter case aside, in the driver's name or
/// its source name.
bool DriverMatches(const StudioDriver& driver, const std::string& typedUtf8);
