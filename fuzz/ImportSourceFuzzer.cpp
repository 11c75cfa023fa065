// Any bytes as an import source for zunda-db: whatever format the content looks like, the
// reader either fails with a message and adds nothing, or gives drivers that merge into a
// database whose every name fits 19 bytes and is unique under the driver window's own
// comparison, however long, clashing or foreign the source's names are. Merging the same
// drivers again changes nothing.

#include "cli/db/Importer.h"
#include "cli/db/SourceDriver.h"
#include "core/SpeakerDatabase.h"
#include "Require.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<SourceDriver> drivers;
    std::string error;
    if (!ReadSource(std::string_view(reinterpret_cast<const char*>(data), size), "in", drivers, error)) {
        Require(drivers.empty() && !error.empty());
        return 0;
    }
    SpeakerDatabase database;
    std::ostringstream notes;
    MergeDrivers(drivers, database, notes);
    for (int i = 0; i < database.Count(); ++i) {
        const SpeakerRecord& record = database.At(i)->record;
        Require(std::memchr(record.speakerName.data(), 0, record.speakerName.size()) != nullptr);
        for (int j = 0; j < i; ++j)
            Require(!SpeakerNamesMatch(database.At(j)->record.Name(), record.Name()));
    }
    std::vector<SpeakerRecord> once;
    for (int i = 0; i < database.Count(); ++i)
        once.push_back(database.At(i)->record);
    MergeDrivers(drivers, database, notes);
    Require(database.Count() == int(once.size()));
    for (int i = 0; i < database.Count(); ++i)
        Require(std::memcmp(&once[std::size_t(i)], &database.At(i)->record, sizeof(SpeakerRecord)) == 0);
    return 0;
}
