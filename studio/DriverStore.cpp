#include "studio/DriverStore.h"

#include "cli/db/ExtrasFile.h"
#include "cli/db/NameRules.h"
#include "cli/db/Store.h"
#include "cli/store/DriverLookup.h"
#include "cli/store/SourceNames.h"
#include "core/SpeakerDatabase.h"
#include "text/CodePage.h"

#include <QString>

#include <sstream>

namespace {

/// The store's messages speak for zunda-db; the studio says them as its own.
std::string Unprefixed(std::string text)
{
    const std::string prefix = "zunda-db: ";
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        out += (out.empty() ? "" : "\n") + (line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
    return out;
}

} // namespace

bool DriverStore::Open(const std::string& path, std::string& error)
{
    // The store under its shared lock, after what a crash cut short is finished.
    std::ostringstream out, err;
    std::istringstream in;
    const CommandContext ctx{path, out, err, in};
    Store store;
    if (!ReadStore(ctx, store)) {
        error = Unprefixed(err.str());
        return false;
    }
    database = path;
    records = std::move(store.database);
    names = std::move(store.names);
    extras = std::move(store.extras.entries);
    drivers.clear();
    for (int i = 0; i < records.Count(); ++i) {
        StudioDriver driver;
        driver.record = records.At(i)->record;
        driver.name = codepage::AnsiToUtf8(driver.record.Name());
        for (const SourceName& source : names)
            if (source.stored == driver.record.Name())
                driver.sourceName = source.source;
        drivers.push_back(std::move(driver));
    }
    return true;
}

const StudioDriver* DriverStore::Find(const std::string& utf8) const
{
    const int found = store::FindDriver(records, names, utf8);
    return found < 0 ? nullptr : &drivers[std::size_t(found)];
}

DriverExtras DriverStore::ExtrasOf(const std::string& utf8) const
{
    const StudioDriver* driver = Find(utf8);
    DriverExtras found;
    if (!driver)
        return found;
    // The last entry of a name counts, as the last driver of a name does.
    for (const DriverExtras& entry : extras) {
        bool replaced = false;
        if (SpeakerNamesMatch(ToAnsiReplacing(entry.name, replaced), driver->record.NameView()))
            found = entry;
    }
    return found;
}

bool DriverStore::SetExtra(const std::string& utf8, Extra extra, std::optional<float> value, std::string& error)
{
    const StudioDriver* driver = Find(utf8);
    if (!driver) {
        error = "no driver named \"" + utf8 + "\" in " + database;
        return false;
    }
    std::ostringstream out, err;
    std::istringstream in;
    const CommandContext ctx{database, out, err, in};
    Store store;
    if (!OpenStore(ctx, store, false)) {
        error = Unprefixed(err.str());
        return false;
    }
    store.extras.EntryFor(driver->record.NameView())[extra] = value;
    if (!WriteStore(ctx, store, false)) {
        error = Unprefixed(err.str());
        return false;
    }
    extras = store.extras.entries;
    return true;
}

bool DriverMatches(const StudioDriver& driver, const std::string& typedUtf8)
{
    const QString typed = QString::fromStdString(typedUtf8).trimmed();
    return typed.isEmpty() || QString::fromStdString(driver.name).contains(typed, Qt::CaseInsensitive)
        || QString::fromStdString(driver.sourceName).contains(typed, Qt::CaseInsensitive);
}
